// End-to-end: dimensions and grid inserts of the real program as data lists.
// The probe add-on reads them from an opened DXF drawing, makes them from
// lists and changes them; the saved drawing shows what the program kept.
#include "tests/support/DxfText.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace {

// Runs the program on a drawing with a probe script, then reads the results from two places: the
// command log for what the add-on saw, and the saved DXF for what the program kept.
class AddOnDimensionLists : public ::testing::Test, protected PrivateProgramHome
{
protected:
    bool RunOn(const QString& drawing, const QString& lines)
    {
        return RunTextOn(drawing, QStringLiteral("dims.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), lines));
    }

    // The groups of the entity with `handle` in a saved DXF drawing, one
    // "code value" line each.
    static QStringList EntityGroups(const QString& drawing, const QString& handle)
    {
        // Group code 0 starts a new entity, so on meeting one the groups gathered so far form a
        // complete entity and can be tested for the handle. The last entity is tested when the
        // closing EOF group arrives, as that has code 0 too. Whole lines are compared, so handle
        // 60 matches "5 60" but not "5 600". An unknown handle gives an empty list.
        QStringList entity, found;
        for (const auto& [code, value] : DxfFileGroups(drawing)) {
            if (code == 0) {
                if (entity.contains(QStringLiteral("5 ") + handle))
                    found = entity;
                entity.clear();
            }
            entity.append(QStringLiteral("%1 %2").arg(code).arg(value));
        }
        return found;
    }
    // The text printed after "key=" up to the next blank.
    static QString Printed(const QString& log, const QString& key)
    {
        // The last occurrence counts, so an earlier mention of the key does not win. For
        // "gridhandle=2F " the key has 10 characters, the value starts 11 after the match, and the
        // blank ends it at "2F".
        const qsizetype at = log.lastIndexOf(key + u'=');
        if (at < 0)
            return QString();
        const qsizetype from = at + key.size() + 1;
        qsizetype to = from;
        while (to < log.size() && !log[to].isSpace())
            ++to;
        return log.mid(from, to - from);
    }
};

// One run covers everything, and its order matters: the lists are printed before the radial
// dimension is changed, and the save comes last. The log therefore shows the text R<> and the
// value 2.5, while the saved drawing must show R=<> and 4.0.
TEST_F(AddOnDimensionLists, DimensionsAndGridInsertsAreReadMadeChangedAndSaved)
{
    // A radial dimension drawn by the anonymous block *D1, and block B
    // inserted as three columns and two rows.
    const QString input = Write(
        QStringLiteral("work/dims.dxf"),
        QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
                       "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
                       "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n"
                       "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n"
                       "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n3\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n"
                       "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                       "0\nDIMENSION\n5\n60\n8\n0\n100\nAcDbEntity\n100\nAcDbDimension\n2\n*D1\n10\n0\n20\n0\n30\n0\n"
                       "11\n1.5\n21\n0\n31\n0\n70\n4\n1\nR<>\n100\nAcDbRadialDimension\n15\n3\n25\n0\n35\n0\n40\n2.5\n"
                       "0\nINSERT\n5\n70\n8\n0\n2\nB\n10\n0\n20\n0\n30\n0\n70\n3\n71\n2\n44\n5\n45\n7\n"
                       "0\nENDSEC\n0\nEOF\n"));
    const QString output = Path("work/dims-out.dxf");
    // The lists are flat runs of code and value, so (nth 5 ...) is the value of the third pair,
    // used here as the handle. The blank printed after each handle is what ends it for Printed.
    // Dimension type 38 is 32 + 6, an ordinate dimension with the block flag, while 7 is no
    // dimension type and must be refused with a number.
    ASSERT_TRUE(RunOn(
        input, QStringLiteral(
                   "(setq d (probe-handent \"60\") g (probe-handent \"70\"))\n"
                   "(progn (princ \"radial=\") (prin1 (probe-entget d)))\n"
                   "(progn (princ \"grid=\") (prin1 (probe-entget g)))\n"
                   "(setq o (probe-make 0 \"DIMENSION\" 70 38 10 1.0 2.0 0.0 13 0.0 0.0 0.0 14 4.0 5.0 0.0 1 \"<>\"))\n"
                   "(progn (princ \"ordinate=\") (prin1 (probe-entget o)))\n"
                   "(princ (strcat \"ordinatehandle=\" (nth 5 (probe-entget o)) \" \"))\n"
                   "(princ (strcat \"badtype=\" (itoa (probe-make 0 \"DIMENSION\" 70 7)) \" \"))\n"
                   "(setq m (probe-make 0 \"INSERT\" 2 \"B\" 10 10.0 0.0 0.0 70 2 71 4 44 1.5 45 2.5))\n"
                   "(princ (strcat \"gridhandle=\" (nth 5 (probe-entget m)) \" \"))\n"
                   "(setq p (probe-make 0 \"INSERT\" 2 \"B\" 10 20.0 0.0 0.0 70 1))\n"
                   "(princ (strcat \"plainhandle=\" (nth 5 (probe-entget p)) \" \"))\n"
                   "(probe-entmod d 1 \"R=<>\" 40 4.0)\n"
                   "_SAVE %1\n")
                   .arg(output)));
    // Several expected pieces span neighbouring groups, so they check the order as well as the
    // values. The trailing blank in "70 4 " keeps a longer number such as 40 from matching.
    const QString log = CommandLog();
    // Read from the file: the radial dimension's own subclass and groups, the
    // grid's counts and spacings.
    ExpectLogShows(log, {"\"AcDbDimension\" 2 \"*D1\"", "70 4 ", "1 \"R<>\"",
                         "\"AcDbRadialDimension\" 15 (3.0 0.0 0.0)", "40 2.5", "70 3 71 2 44 5.0 45 7.0", "70 38 ",
                         "\"AcDbOrdinateDimension\" 13 (0.0 0.0 0.0) 14 (4.0 5.0 0.0)", "badtype=-5001 "});

    const QStringList radial = EntityGroups(output, QStringLiteral("60"));
    EXPECT_TRUE(radial.contains(QStringLiteral("100 AcDbRadialDimension"))) << radial.join(u'|').toStdString();
    EXPECT_TRUE(radial.contains(QStringLiteral("1 R=<>")));
    EXPECT_TRUE(radial.contains(QStringLiteral("40 4.0")));
    // The change did not name the block, so this group must come through it untouched.
    EXPECT_TRUE(radial.contains(QStringLiteral("2 *D1")));
    // The handles of the new entities are not known beforehand, which is why the script prints
    // them.
    const QStringList ordinate = EntityGroups(output, Printed(log, QStringLiteral("ordinatehandle")));
    EXPECT_TRUE(ordinate.contains(QStringLiteral("0 DIMENSION"))) << ordinate.join(u'|').toStdString();
    EXPECT_TRUE(ordinate.contains(QStringLiteral("100 AcDbOrdinateDimension")));
    EXPECT_TRUE(ordinate.contains(QStringLiteral("70 38")));
    const QStringList grid = EntityGroups(output, Printed(log, QStringLiteral("gridhandle")));
    EXPECT_TRUE(grid.contains(QStringLiteral("71 4"))) << grid.join(u'|').toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("45 2.5")));
    // The grid insert from the input was only read, so its column spacing must survive the save.
    EXPECT_TRUE(EntityGroups(output, QStringLiteral("70")).contains(QStringLiteral("44 5.0")));
    const QStringList plain = EntityGroups(output, Printed(log, QStringLiteral("plainhandle")));
    // This has to hold for the next check to mean anything: an empty list, from a handle that was
    // not found, would also lack the spacing group.
    EXPECT_TRUE(plain.contains(QStringLiteral("0 INSERT"))) << plain.join(u'|').toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("44 0.0")));
}

} // namespace
