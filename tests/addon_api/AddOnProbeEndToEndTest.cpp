// End-to-end: the real `orvel` loads the probe add-on through a -b script
// ((addon-load ...) reaches the application registry through the document's
// interface object), runs its command and calls its LISP functions; values
// come back through the saved drawing and the command window's log.
#include "tests/support/DxfText.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Adds nothing of its own to the helper base. TEST_F derives each test body from this class, so
// protected inheritance is enough for the body to call the base's helpers.
class AddOnProgram : public ::testing::Test, protected PrivateProgramHome
{};

// The program runs once, and all checks come after it has ended, on what it left behind: the saved
// drawing, the command log and the settings file. A new check needs its script line placed with
// care, because later lines depend on the state earlier ones leave.
TEST_F(AddOnProgram, TheProbeLoadsRunsItsCommandAndServesItsFunctions)
{
    // Goes into the script as %4 for _SAVE and is read back below for the header variables and the
    // application name.
    const QString drawing = Path("work/probe.dxf");
    // The start of a 32-bit ELF file: a library this process cannot load.
    const QString otherArchitecture = Path("work/libold.so");
    {
        // The inner scope destroys the QFile before the program starts, which closes it and
        // flushes the bytes the add-on loader is to read.
        QFile old(otherArchitecture);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        QByteArray header(64, '\0');
        // Six bytes replace six, so the length stays 64 and the rest stays zero. The literal is
        // split after \x7f because E is a hex digit: joined, the compiler would read \x7fE as one
        // escape.
        header.replace(0, 6,
                       QByteArray("\x7f"
                                  "ELF\x01\x01",
                                  6));
        old.write(header);
    }
    // Length definitions for the probe-units calls, so the file must exist before the run. A unit
    // is defined through another one: an inch is 2.54 centimeter, a centimeter 10 millimeter, so 1
    // inch gives 2.54 * 10 = 25.4. Back through the abbreviation "in", 25.4 millimeter gives 1.
    // Asking for "Millimeter" also covers a name in different case.
    Write(QStringLiteral("work/wolb.unt"),
          QStringLiteral("; lengths\n%meter,meters,m\n$inch,inches,in\n=2.54 centimeter\n"
                         "$centimeter,centimeters,cm\n=10 millimeter\n"
                         "$millimeter,millimeters,mm\n=0.001 meter\n"));
    // Logging is switched on first, since results are printed and read from the log. Each value is
    // printed behind its own label so the checks can tell them apart. USERI2 is set to 17 before
    // the refused attempts on it, so the later get= shows that these left it alone. ERRNO is read
    // straight after the refused registration, and again after the reset. The unload follows the
    // last probe- call. %3 is the script itself, an existing file that is no library. The
    // multi-argument arg() fills every place in one pass, so a percent sign inside a path is not
    // taken for a place.
    const QString script = Write(
        QStringLiteral("work/probe.scr"),
        QStringLiteral("SETVAR LOGFILEMODE 1\n"
                       "(princ (strcat \"load=\" (itoa (addon-load \"%1\"))))\n"
                       "ADDONPROBE\n"
                       "(princ (strcat \"sum=\" (rtos (probe-add 1.5 2.25))))\n"
                       "(princ (strcat \"again=\" (if (probe-regapp \"addonprobe\") \"ok\" \"refused\")))\n"
                       "(princ (strcat \"errno=\" (itoa (getvar \"ERRNO\"))))\n"
                       "(probe-reset-errno)\n"
                       "(princ (strcat \"reset=\" (itoa (getvar \"ERRNO\"))))\n"
                       "(princ (strcat \"ro=\" (itoa (probe-setvar \"DWGNAME\" 5005 \"x\"))))\n"
                       "(princ (strcat \"set=\" (itoa (probe-setvar \"USERI2\" 5003 17))))\n"
                       "(princ (strcat \"range=\" (itoa (probe-setvar \"OSMODE\" 5003 -1))))\n"
                       "(princ (strcat \"kind=\" (itoa (probe-setvar \"USERI2\" 5005 \"x\"))))\n"
                       "(princ (strcat \"wide=\" (itoa (probe-setvar \"USERI2\" 5010 70000))))\n"
                       "(princ (strcat \"byte=\" (itoa (probe-setvar \"OLEFRAME\" 5003 258))))\n"
                       "(princ (strcat \"get=\" (itoa (probe-getvar \"USERI2\"))))\n"
                       "(princ (strcat \"cmd=\" (itoa (probe-command 5005 \"SETVAR\" 5005 \"USERI3\" 5005 \"9\"))))\n"
                       "(princ (strcat \"mm=\" (rtos (probe-units 1.0 \"inch\" \"Millimeter\"))))\n"
                       "(princ (strcat \"in=\" (rtos (probe-units 25.4 \"millimeter\" \"in\"))))\n"
                       "(princ (strcat \"badcfg=\" (itoa (probe-setcfg \"Colors/Back\" \"x\"))))\n"
                       "(princ (strcat \"setcfg=\" (itoa (probe-setcfg \"APPDATA/Colors/Back\" \"blue\"))))\n"
                       "(princ (strcat \"getcfg=\" (probe-getcfg \"appdata/colors/back\")))\n"
                       "(princ (strcat \"cfg=\" (itoa (probe-getcfg \"Colors/Back\"))))\n"
                       "(probe-print-error)\n"
                       "(probe-print-error \"<disk> full\")\n"
                       "(princ (strcat \"noentry=\" (itoa (addon-load \"%5\"))))\n"
                       "(princ (strcat \"otherarch=\" (itoa (addon-load \"%6\"))))\n"
                       "(princ (strcat \"unload=\" (itoa (addon-unload \"%1\"))))\n"
                       "(princ (strcat \"missing=\" (itoa (addon-load \"%2\"))))\n"
                       "(princ (strcat \"notlib=\" (itoa (addon-load \"%3\"))))\n"
                       "_SAVE %4\n_EXIT\n")
            .arg(QStringLiteral(ADDON_PROBE_PATH), Path("work/nosuch.so"), Path("work/probe.scr"), drawing,
                 QStringLiteral(ORVEL_BUILD_BIN_DIR "/libVIVORO.so"), otherArchitecture));
    // Fatal, because everything below reads files that exist only after a completed run.
    ASSERT_TRUE(RunScript(script));
    // The script does not name USERI1 anywhere, so 4242 has to come from the add-on's own code.
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("4242"));
    // A command list from the add-on ran as tokens of the document's runner.
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI3")), QStringLiteral("9"));
    const QString log = CommandLog();
    // {kNormal} and {kError} stand for result codes, which the script prints as numbers through
    // itoa. "again" is refused because the name is already registered, though it is given in lower
    // case here. The quotes around in=1 pin its end; without them in=10 or in=1.5 would match too.
    // "noentry" and "notlib" are different failures: the first file is a library without the entry
    // function, the second a text file.
    ExpectLogShows(log, {"load={kNormal}",
                         "sum=3.75",
                         "again=refused",
                         "errno=35",
                         "reset=0",
                         "ro=5019",
                         "DWGNAME is read only.",
                         "set={kNormal}",
                         "range={kError}",
                         "kind={kError}",
                         "wide={kError}", // not cut to 16 bits (4464)
                         "byte={kError}", // not cut to 8 bits (2)
                         "get=17",
                         "cmd={kNormal}",
                         "cfg={kError}",
                         "mm=25.4",
                         "\"in=1\"",
                         "badcfg={kError}",
                         "setcfg={kNormal}",
                         "getcfg=blue",
                         "***** ERROR *****",
                         "***** ERROR: <disk> full *****",
                         "noentry={kError}",
                         "has no entry hrt_addon_entry",
                         "otherarch={kError}",
                         "unload={kNormal}",
                         "missing={kError}",
                         "notlib={kError}"});
    // The settings file holds the key in the section before the last "/".
    QDirIterator settings(Path("config"), {QStringLiteral("APPDATA.INI")}, QDir::Files, QDirIterator::Subdirectories);
    // The search goes through all folders under config, so the test does not depend on where in
    // there the file is kept. next() needs an entry to return, hence the fatal check.
    ASSERT_TRUE(settings.hasNext());
    QFile ini(settings.next());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // "APPDATA/Colors/Back" splits at its last slash into section "APPDATA/Colors" and key "Back".
    // Comparing the whole content also proves that the refused "Colors/Back" wrote nothing, and
    // that the lower-case read added no second key.
    EXPECT_EQ(QString::fromUtf8(ini.readAll()), QStringLiteral("[APPDATA/Colors]\nBack=blue\n"));
    // The registered application reached the drawing.
    QFile file(drawing);
    // Read as plain text: the name has to turn up somewhere in the drawing, whichever record holds
    // it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("ADDONPROBE")));
}

} // namespace

namespace {

// Shared by the tests that let the probe work on entities and dictionaries. Both readers treat a
// DXF file as a flat run of code and value pairs in which code 0 opens the next record; they
// differ in how they pick the record.
class AddOnEntityData : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the real program on `drawing` with a -b script.
    bool RunOn(const QString& drawing, const QString& text)
    {
        return RunTextOn(drawing, QStringLiteral("entities.scr"), text);
    }

    // The groups of the first entity of `type` in a saved DXF drawing, as
    // (code, trimmed value); empty when there is none.
    static QList<QPair<int, QString>> EntityGroups(const QString& drawing, const QString& type)
    {
        // Collects from the matching code 0 up to the next one, so extended data, which stands at
        // the end of an entity, is included. The opening group itself is not: 0 LINE, 5 2A, 0
        // ENDSEC gives just (5, 2A). The whole file is searched, so an entity inside a block
        // definition counts if it comes first.
        QList<QPair<int, QString>> groups;
        bool inside = false;
        for (const auto& [code, value] : DxfFileGroups(drawing)) {
            // Tested before the type, so that a second entity of the same type ends the list
            // instead of being merged into it.
            if (code == 0 && inside)
                break;
            if (code == 0 && value == type)
                inside = true;
            else if (inside)
                groups.append({code, value});
        }
        return groups;
    }

    // The groups of the object with `handle` in a saved DXF drawing.
    static QList<QPair<int, QString>> GroupsOfHandle(const QString& drawing, const QString& handle)
    {
        // The handle comes after the code 0 that opens a record, so a record is gathered whole and
        // judged when the next one starts. Unlike EntityGroups, the result includes the opening
        // group 0.
        QList<QPair<int, QString>> current;
        for (const auto& [code, value] : DxfFileGroups(drawing)) {
            if (code == 0) {
                // Code 5 is part of the comparison, so a record that merely points to the handle,
                // say through 330, does not match. The handle must be spelled as in the file. The
                // last record is not tested, which does no harm as a DXF file closes with EOF.
                if (current.contains(QPair<int, QString>(5, handle)))
                    return current;
                current.clear();
            }
            current.append({code, value});
        }
        return {};
    }
};

// probe-handent turns a handle into the number the other calls take as the entity's name. The
// number is fetched once and kept in a LISP variable, which is how the erased circle can still be
// asked for after its deletion.
TEST_F(AddOnEntityData, TheProbeReadsChangesAndDeletesEntitiesByTheirDataLists)
{
    // A circle, and a line with the extended data of two applications.
    const QString input =
        Write(QStringLiteral("work/in.dxf"),
              QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n2\n"
                             "0\nAPPID\n2\nAPP1\n70\n0\n0\nAPPID\n2\nOTHER\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n"
                             "0\nCIRCLE\n5\n2B\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n"
                             "0\nLINE\n5\n2A\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
                             "1001\nAPP1\n1000\nfirst\n1001\nOTHER\n1070\n7\n"
                             "0\nENDSEC\n0\nEOF\n"));
    const QString output = Path("work/out.dxf");
    // An entity's list starts -1, name, 0, type, 5, handle, so (nth 3 ...) is its type and (nth 5
    // ...) its handle; later tests count on the same order. The handle is given as "2a" to cover
    // lower case. prin1 keeps the quotes around strings, which the expected texts contain, while
    // princ drops them. The erased circle is asked for twice: without a flag it yields nil, with
    // the flag 1 it still yields its list.
    ASSERT_TRUE(RunOn(
        input,
        AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                        QStringLiteral("(setq line (probe-handent \"2a\"))\n"
                                       "(princ (strcat \"nohandle=\" (itoa (probe-handent \"FFFF\"))))\n"
                                       "(progn (princ \"plain=\") (prin1 (probe-entget line)))\n"
                                       "(progn (princ \"apps=\") (prin1 (probe-entget line 0 \"app*\")))\n"
                                       "(progn (princ \"none=\") (prin1 (probe-entget line 0 \"nomatch\")))\n"
                                       "(princ (strcat \"mod=\" (itoa (probe-entmod line 10 7.0 8.0 9.0 62 3))))\n"
                                       "(princ (strcat \"badmod=\" (itoa (probe-entmod 99999 62 1))))\n"
                                       "(setq circle (probe-handent \"2B\"))\n"
                                       "(princ (strcat \"del=\" (itoa (probe-entdel circle))))\n"
                                       "(progn (princ \"gone=\") (princ (probe-entget circle)))\n"
                                       "(progn (princ \"erased=\") (princ (nth 3 (probe-entget circle 1))))\n"
                                       "(progn (princ \"pieces=\") (princ (probe-text-pieces 600)))\n"
                                       "_SAVE %1\n")
                            .arg(output))));
    const QString log = CommandLog();
    // The 600 characters come back in pieces of at most 250: two full ones under code 3, then the
    // remaining 100 under code 1.
    ExpectLogShows(log, {"nohandle={kError}", "plain=(-1 ", " 0 \"LINE\" 5 \"2A\"", "10 (1.0 2.0 3.0) 11 (4.0 5.0 6.0)",
                         "-3 1001 \"APP1\" 1000 \"first\")", "none=(-1 ", "mod={kNormal}", "badmod={kError}",
                         "del={kNormal}", "gone=nil", "erased=CIRCLE", "pieces=(3 250 3 250 1 100)"});
    // 199 leaves the extended data out; 201 keeps the sections asked for.
    const qsizetype plain = log.indexOf(QStringLiteral("plain="));
    const qsizetype apps = log.indexOf(QStringLiteral("apps="));
    const qsizetype none = log.indexOf(QStringLiteral("none="));
    // The slices below run from one label to the next, so they mean something only if all three
    // labels are there and in this order.
    ASSERT_TRUE(plain >= 0 && apps > plain && none > apps) << log.toStdString();
    EXPECT_FALSE(log.mid(plain, apps - plain).contains(QStringLiteral("-3 ")));
    // "app*" has to match APP1 regardless of case and leave OTHER out. With "nomatch", checked
    // next, even the -3 that introduces extended data must be missing.
    EXPECT_FALSE(log.mid(apps, none - apps).contains(QStringLiteral("OTHER")));
    EXPECT_FALSE(log.mid(none, log.indexOf(QStringLiteral("mod="), none) - none).contains(QStringLiteral("-3 ")));

    // The change reached the saved drawing and kept both applications' data;
    // the deleted circle is gone.
    const QList<QPair<int, QString>> line = EntityGroups(output, QStringLiteral("LINE"));
    // The script passed one point under code 10; the file holds it as 10, 20 and 30. The four
    // extended data groups were not part of the change, so finding them shows that entmod left
    // them in place.
    for (const QPair<int, QString>& group : QList<QPair<int, QString>>{{10, "7.0"},
                                                                       {20, "8.0"},
                                                                       {30, "9.0"},
                                                                       {62, "3"},
                                                                       {1001, "APP1"},
                                                                       {1000, "first"},
                                                                       {1001, "OTHER"},
                                                                       {1070, "7"}})
        EXPECT_TRUE(line.contains(group)) << group.first << " " << group.second.toStdString();
    EXPECT_TRUE(EntityGroups(output, QStringLiteral("CIRCLE")).isEmpty());
}

// Covers reading in drawing order and building from lists in one run. The walk comes first in the
// script, since entities made later would otherwise appear in it.
TEST_F(AddOnEntityData, TheProbeWalksTheDrawingAndMakesEntitiesAndSequencesFromLists)
{
    // A paper-space circle made before the model-space line, and an insert
    // with two attributes.
    const QString input =
        Write(QStringLiteral("work/walk.dxf"),
              QStringLiteral("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n30\n0\n"
                             "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\n3\nP\n2\nT\n70\n0\n"
                             "0\nENDBLK\n8\n0\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n"
                             "0\nCIRCLE\n5\n20\n67\n1\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n"
                             "0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                             "0\nINSERT\n5\n40\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n30\n0\n"
                             "0\nATTRIB\n5\n41\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\none\n2\nT\n70\n0\n"
                             "0\nATTRIB\n5\n42\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\ntwo\n2\nU\n70\n0\n"
                             "0\nSEQEND\n5\n43\n8\n0\n"
                             "0\nENDSEC\n0\nEOF\n"));
    const QString output = Path("work/made.dxf");
    // The walk starts from 0 and goes on while the name is positive, so the error code at the end
    // also stops the loop. Parts of a sequence are handed over one call at a time: POLYLINE and
    // VERTEX answer 0, as no entity exists yet, and SEQEND answers with the name of the finished
    // polyline. A sequence without vertices and a vertex without an open sequence are both
    // refused. Every BLOCK needs its ENDBLK before the LINE that follows, or that line would
    // belong to the block.
    ASSERT_TRUE(RunOn(
        input,
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral(
                // The walk, by handles; the last entity is the last of a space, so an
                // insert rather than its sequence end.
                "(setq e (probe-walk 0) walk \"\")\n"
                "(while (> e 0) (setq walk (strcat walk \" \" (nth 5 (probe-entget e)))) (setq e (probe-walk e)))\n"
                "(princ (strcat \"walk=\" walk \" end=\" (itoa e)))\n"
                "(princ (strcat \"last=\" (nth 5 (probe-entget (probe-last)))))\n"
                // A 3D polyline exists only after its SEQEND.
                "(princ (strcat \"poly=\" (itoa (probe-make 0 \"POLYLINE\" 70 8))))\n"
                "(princ (strcat \" v=\" (itoa (probe-make 0 \"VERTEX\" 70 32 10 0.0 0.0 0.0))))\n"
                "(probe-make 0 \"VERTEX\" 70 32 10 1.0 0.0 0.0)\n"
                "(probe-make 0 \"VERTEX\" 70 32 10 1.0 1.0 5.0)\n"
                "(setq p (probe-make 0 \"SEQEND\"))\n"
                "(princ (strcat \" made=\" (nth 3 (probe-entget p))))\n"
                "(princ (strcat \" first=\" (nth 5 (probe-entget (probe-step 0)))))\n"
                "(probe-make 0 \"POLYLINE\" 70 8)\n"
                "(princ (strcat \" empty=\" (itoa (probe-make 0 \"SEQEND\"))))\n"
                "(princ (strcat \" loose=\" (itoa (probe-make 0 \"VERTEX\" 70 32))))\n"
                // A block definition from lists goes into the block table only.
                "(princ (strcat \" block=\" (itoa (probe-make 0 \"BLOCK\" 2 \"NEWB\" 70 0 10 0.0 0.0 0.0))))\n"
                "(probe-make 0 \"CIRCLE\" 10 5.0 5.0 0.0 40 1.5)\n"
                "(princ (strcat \" endblk=\" (itoa (probe-make 0 \"ENDBLK\"))))\n"
                "(princ (strcat \" line=\" (nth 3 (probe-entget (probe-make 0 \"LINE\" 10 0.0 0.0 0.0 11 3.0 4.0 "
                "0.0 62 5)))))\n"
                "(princ (strcat \" unknown=\" (itoa (probe-make 0 \"NOSUCHTHING\" 8 \"0\"))))\n"
                "(princ (strcat \" notype=\" (itoa (probe-make 8 \"0\"))))\n"
                "_SAVE %1\n")
                .arg(output))));
    const QString log = CommandLog();
    // The walk visits the insert's attributes 41 and 42 and its sequence end 43 as entities of
    // their own, and begins with the paper-space circle 20. probe-step from 0 gives 30 instead,
    // passing over that circle. The blank before a label keeps it apart from the output printed
    // just before it.
    ExpectLogShows(log, {"walk= 20 30 40 41 42 43 end={kError}", "last=40", "poly=0", " v=0", " made=POLYLINE",
                         " first=30", " empty={kError}", " loose={kError}", " block=0", " endblk=-5005", " line=LINE",
                         " unknown={kError}", " notype={kError}"});

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Trimming removes padding and carriage returns. The counts below compare whole lines, so a
    // longer text that merely contains one of these words is not counted.
    for (QString& line : lines)
        line = line.trimmed();
    // The finished polyline has three vertices. The empty sequence and the loose vertex were
    // refused and must have left nothing, or this count or the next would be higher.
    EXPECT_EQ(lines.count(QStringLiteral("VERTEX")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("POLYLINE")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("NEWB")));
    // The block's circle is in the block, not in the drawing's spaces.
    EXPECT_EQ(lines.count(QStringLiteral("CIRCLE")), 2);
}

// The first number of each probe-curve call selects the question, the second argument is the
// entity. A line, a circle and a text are asked, the text to cover an entity that is no curve.
TEST_F(AddOnEntityData, TheProbeAsksCurvesAboutTheirParametersPointsAndShape)
{
    // The drawing starts empty because the script makes the entities it asks about.
    const QString input =
        Write(QStringLiteral("work/empty.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    ASSERT_TRUE(
        RunOn(input, AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                                     QStringLiteral("(setq l (probe-make 0 \"LINE\" 10 0.0 0.0 0.0 11 10.0 0.0 0.0))\n"
                                                    "(setq c (probe-make 0 \"CIRCLE\" 10 0.0 0.0 0.0 40 2.0))\n"
                                                    "(setq tx (probe-make 0 \"TEXT\" 10 0.0 0.0 0.0 40 1.0 1 \"x\"))\n"
                                                    "(progn (princ \"at5=\") (princ (probe-curve 464 l 5.0)))\n"
                                                    "(progn (princ \"at11=\") (princ (probe-curve 464 l 11.0)))\n"
                                                    "(progn (princ \"end=\") (princ (probe-curve 458 l)))\n"
                                                    "(progn (princ \"dist=\") (princ (probe-curve 463 l 2.5)))\n"
                                                    "(progn (princ \"lineclosed=\") (princ (probe-curve 468 l)))\n"
                                                    "(progn (princ \"circleclosed=\") (princ (probe-curve 468 c)))\n"
                                                    "(progn (princ \"area=\") (princ (probe-curve 453 c)))\n"
                                                    "(progn (princ \"text=\") (princ (probe-curve 460 tx)))\n"
                                                    "(progn (princ \"stale=\") (princ (probe-curve 460 99999)))\n"))));
    const QString log = CommandLog();
    // The line runs from x = 0 to x = 10 and its parameter is the length along it: 5.0 gives the
    // middle, the end is 10.0, and 11.0 lies beyond it and is an error. The circle of radius 2 has
    // the area 4 * pi, about 12.566. A text answers 0.0, whereas a name that belongs to no entity
    // is an error.
    ExpectLogShows(log, {"at5=(5.0 0.0 0.0)", "at11={kError}", "end=10.0", "dist=(2.5 0.0 0.0)", "lineclosed=0",
                         "circleclosed=1", "area=12.566", "text=0.0", "stale={kError}"});
}

// Names are matched without regard to case but keep the spelling they were added with. A refused
// call must change nothing, which the steps after it rely on.
TEST_F(AddOnEntityData, TheProbeKeepsItsDataInDictionaries)
{
    const QString input =
        Write(QStringLiteral("work/dicts.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    const QString output = Path("work/dicts-out.dxf");
    // Record b is first refused under the taken name "probe_a" and then added as PROBE_B. The
    // lookup of "probe_a" with the last argument 1 places the step position, so the 447 call has
    // to follow directly to get the entry behind it. Removing PROBE_B returns the record's name,
    // so the difference from b is 0, and a second removal fails. Renaming inside an XRECORD, which
    // is no dictionary, answers 0 and not the error code.
    ASSERT_TRUE(RunOn(
        input,
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral("(setq nod (probe-dict 452 0))\n"
                           "(setq a (probe-make 0 \"XRECORD\" 1 \"first\") b (probe-make 0 \"XRECORD\" 1 \"second\")"
                           " c (probe-make 0 \"XRECORD\" 1 \"third\"))\n"
                           "(princ (strcat \"add=\" (itoa (probe-dict 443 nod \"PROBE_A\" a))))\n"
                           "(princ (strcat \" taken=\" (itoa (probe-dict 443 nod \"probe_a\" b))))\n"
                           "(probe-dict 443 nod \"PROBE_B\" b)\n"
                           "(probe-dict 443 nod \"PROBE_C\" c)\n"
                           "(princ (strcat \" found=\" (nth 3 (probe-dict 449 nod \"probe_a\" 1))))\n"
                           "(princ (strcat \" next=\" (itoa (nth 1 (probe-dict 447 nod 0)))))\n"
                           "(princ (strcat \" b=\" (itoa b)))\n"
                           "(princ (strcat \" renamed=\" (itoa (probe-dict 451 nod \"PROBE_C\" \"PROBE_D\"))))\n"
                           "(princ (strcat \" clash=\" (itoa (probe-dict 451 nod \"PROBE_D\" \"PROBE_A\"))))\n"
                           "(princ (strcat \" notdict=\" (itoa (probe-dict 451 a \"X\" \"Y\"))))\n"
                           "(princ (strcat \" removed=\" (itoa (- (probe-dict 445 nod \"PROBE_B\") b))))\n"
                           "(princ (strcat \" gone=\" (itoa (probe-dict 445 nod \"PROBE_B\"))))\n"
                           "_SAVE %1\n")
                .arg(output))));
    const QString log = CommandLog();
    ExpectLogShows(log, {"add={kNormal}", " taken={kError}", " found=XRECORD", " renamed={kNormal}", " clash={kError}",
                         " notdict=0", " removed=0", " gone={kError}"});
    // The step after the entry found with the set-next flag is the next entry.
    const QRegularExpressionMatch next = QRegularExpression(QStringLiteral(" next=(\\d+)")).match(log);
    // Entity names are numbers that differ from run to run, so the two printed ones are compared
    // with each other and not with a fixed value. Requiring digits after the label also passes
    // over any echo of the script text, where a quote follows it.
    const QRegularExpressionMatch b = QRegularExpression(QStringLiteral(" b=(\\d+)")).match(log);
    ASSERT_TRUE(next.hasMatch() && b.hasMatch()) << log.toStdString();
    EXPECT_EQ(next.captured(1), b.captured(1));

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString dxf = QString::fromUtf8(file.readAll());
    // PROBE_A survives both the refused add and the refused rename onto it, PROBE_D is the new
    // name of PROBE_C, and PROBE_B was removed.
    EXPECT_TRUE(dxf.contains(QStringLiteral("PROBE_A")));
    EXPECT_TRUE(dxf.contains(QStringLiteral("PROBE_D")));
    EXPECT_FALSE(dxf.contains(QStringLiteral("PROBE_B")));
}

// Most lines of a drawing have no thickness, extrusion, linetype scale,
// extended data, reactors, extension dictionary or groups no class reads;
// the drawing makes room for those only on the lines that have them. Opening
// and saving keeps them, a change through a data list gives them to a plain
// line, and one that brings them back to their defaults leaves the rest.
TEST_F(AddOnEntityData, PartsFewLinesHaveAreKeptGivenAndTakenBack)
{
    const QString rich =
        QStringLiteral("0\nLINE\n5\n%1\n102\n{ACAD_REACTORS\n330\n2A\n102\n}\n102\n{ACAD_XDICTIONARY\n360\n%2\n102\n}\n"
                       "100\nAcDbEntity\n8\n0\n48\n3.0\n420\n255\n100\nAcDbLine\n39\n2.5\n"
                       "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n210\n0\n220\n0\n230\n-1\n1001\nAPP1\n1000\nkept\n");
    const QString ownedDictionary = QStringLiteral("0\nDICTIONARY\n5\n%1\n330\n%2\n100\nAcDbDictionary\n");
    // Three lines with separate parts to play: 2A starts plain and is given parts, 2C starts rich
    // and is set back to defaults, and 2D is rich and left alone to show what opening and saving
    // do by themselves.
    const QString input = Write(
        QStringLiteral("work/rich.dxf"),
        QStringLiteral(
            "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nAPP1\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n"
            "0\nLINE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n") +
            rich.arg(QStringLiteral("2C"), QStringLiteral("2E")) +
            rich.arg(QStringLiteral("2D"), QStringLiteral("2F")) +
            QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n") +
            ownedDictionary.arg(QStringLiteral("2E"), QStringLiteral("2C")) +
            ownedDictionary.arg(QStringLiteral("2F"), QStringLiteral("2D")) + QStringLiteral("0\nENDSEC\n0\nEOF\n"));
    const QString output = Path("work/rich-out.dxf");
    ASSERT_TRUE(RunOn(
        input,
        AddOnScriptText(
            QStringLiteral(ADDON_PROBE_PATH),
            QStringLiteral("(princ (strcat \"given=\" (itoa (probe-entmod (probe-handent \"2A\") 48 2.0 39 1.5))))\n"
                           "(princ (strcat \" back=\" (itoa (probe-entmod (probe-handent \"2C\") 48 1.0 39 0.0 "
                           "210 0.0 0.0 1.0))))\n"
                           "_SAVE %1\n")
                .arg(output))));
    const QString log = CommandLog();
    ExpectLogShows(log, {"given={kNormal}", " back={kNormal}"});

    using Groups = QList<QPair<int, QString>>;
    // A data list applied to an entity stands for its groups: the true colour
    // it leaves out is gone, while reactors, dictionary and extended data stay.
    const Groups kept = {
        {102, "{ACAD_REACTORS"}, {330, "2A"}, {102, "{ACAD_XDICTIONARY"}, {1001, "APP1"}, {1000, "kept"}};
    // One row for each line of the output. A pair matches by code and text together, so the values
    // are spelled as the program writes them, "2.0" and not "2".
    const struct
    {
        const char* handle;
        Groups present;
        // Besides old values, this names values given to other lines: 2D must not show the scale
        // 1.0 or the extrusion 1.0 that were sent to 2C.
        Groups absent;
    } cases[] = {
        // Values back at their default are left out of the file.
        {"2A", {{48, "2.0"}, {39, "1.5"}}, {{1001, "APP1"}, {420, "255"}, {48, "1.0"}, {230, "-1.0"}}},
        {"2C", kept + Groups{{360, "2E"}}, {{39, "2.5"}, {48, "3.0"}, {230, "-1.0"}}},
        {"2D",
         kept + Groups{{360, "2F"}, {420, "255"}, {48, "3.0"}, {39, "2.5"}, {230, "-1.0"}},
         {{48, "1.0"}, {230, "1.0"}}},
    };
    for (const auto& line : cases) {
        const Groups groups = GroupsOfHandle(output, QString::fromLatin1(line.handle));
        // Without this, a line missing from the output would pass all the checks for absent
        // groups.
        ASSERT_FALSE(groups.isEmpty()) << line.handle;
        for (const auto& group : line.present)
            EXPECT_TRUE(groups.contains(group))
                << line.handle << ": " << group.first << " " << group.second.toStdString();
        for (const auto& group : line.absent)
            EXPECT_FALSE(groups.contains(group))
                << line.handle << ": " << group.first << " " << group.second.toStdString();
    }
}

} // namespace

namespace {

// Separate from the entity fixture because this test needs just the base's helpers and reads its
// results from the header and the log.
class AddOnVariables : public ::testing::Test, protected PrivateProgramHome
{};

// Each variable is taken through read, valid set and refused set in the program, then checked
// twice: by the answers in the log and by the header of the saved drawing.
TEST_F(AddOnVariables, RecordsReadAndSetByNameTheColourByItsMethodAndUnholdableValuesRefused)
{
    // A drawing with a layer and a text style beside the standard ones.
    const QString start =
        Write(QStringLiteral("work/records.dxf"),
              QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n2000\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
                             "0\nTABLE\n2\nLAYER\n0\nLAYER\n5\nF02\n2\nDOORS\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n"
                             "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n5\nF04\n2\nNotes\n70\n0\n40\n0\n41\n1\n3\ntxt\n0\nENDTAB\n"
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    const QString drawing = Path("work/variables.dxf");
    // One variable that names a record: its value on opening, the name handed to the set call, and
    // the spelling expected in the saved header.
    struct Case
    {
        const char* variable;
        const char* standard;
        const char* typed;
        const char* saved;
    };
    // "notes" and "BYBLOCK" are typed in another case than the saved text, so a program that
    // stored the typed name unchanged would fail. DIMSTYLE is set to the value it has, as the
    // start drawing brings no second dimension style.
    const Case cases[] = {
        {"CLAYER", "0", "DOORS", "DOORS"},
        {"CELTYPE", "ByLayer", "BYBLOCK", "ByBlock"},
        {"TEXTSTYLE", "Standard", "notes", "Notes"},
        {"DIMSTYLE", "Standard", "Standard", "Standard"},
    };
    QString text;
    // The read comes before the set, so it sees the opening value. The unknown name comes last, so
    // the header check also shows that the refusal kept the valid value: CLAYER reads 0, is set to
    // DOORS, refuses NOSUCH and is saved as DOORS.
    for (const Case& c : cases)
        text += QStringLiteral("(princ (strcat \"[%1=\" (probe-getvar \"%1\") \"]\"))\n"
                               "(princ (strcat \"[set %1=\" (itoa (probe-setvar \"%1\" 5005 \"%2\")) \"]\"))\n"
                               "(princ (strcat \"[bad %1=\" (itoa (probe-setvar \"%1\" 5005 \"NOSUCH\")) \"]\"))\n")
                    .arg(QLatin1String(c.variable), QLatin1String(c.typed));
    // The colour is read and set as a whole number, unlike the names above, and read again to show
    // the change within the session. The scale 0.0 and the ORTHOMODE value 4 must be refused.
    text += QStringLiteral("(princ (strcat \"[colour=\" (itoa (probe-getvar \"CECOLOR\")) \"]\"))\n"
                           "(princ (strcat \"[set colour=\" (itoa (probe-setvar \"CECOLOR\" 5003 3)) \"]\"))\n"
                           "(princ (strcat \"[now colour=\" (itoa (probe-getvar \"CECOLOR\")) \"]\"))\n"
                           "(princ (strcat \"[ltscale=\" (itoa (probe-setvar \"LTSCALE\" 5001 0.0)) \"]\"))\n"
                           "(princ (strcat \"[orthomode=\" (itoa (probe-setvar \"ORTHOMODE\" 5003 4)) \"]\"))\n"
                           "_SAVE %1\n")
                .arg(drawing);
    ASSERT_TRUE(RunScriptOn(
        start, Write(QStringLiteral("work/variables.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), text))));
    const QString log = CommandLog();
    // The closing bracket ends each value, so [now colour=3] cannot be satisfied by a longer
    // number such as 30.
    QStringList expected = {QStringLiteral("[colour=256]"), WithResults(QStringLiteral("[set colour={kNormal}]")),
                            QStringLiteral("[now colour=3]"), WithResults(QStringLiteral("[ltscale={kError}]")),
                            WithResults(QStringLiteral("[orthomode={kError}]"))};
    for (const Case& c : cases) {
        EXPECT_EQ(DxfHeaderValue(drawing, QLatin1Char('$') + QLatin1String(c.variable)), QLatin1String(c.saved))
            << c.variable;
        // WithResults runs before arg() here: it replaces the result names in braces and leaves %1
        // for the variable's name.
        expected << QStringLiteral("[%1=%2]").arg(QLatin1String(c.variable), QLatin1String(c.standard))
                 << WithResults(QStringLiteral("[set %1={kNormal}]")).arg(QLatin1String(c.variable))
                 << WithResults(QStringLiteral("[bad %1={kError}]")).arg(QLatin1String(c.variable));
    }
    for (const QString& line : expected)
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$CECOLOR")), QStringLiteral("3"));
    // Compared as a number, so the check does not depend on how many decimals the file has. It is
    // still 1.0, and ORTHOMODE still 0, because the refused values were not stored.
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 1.0);
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$ORTHOMODE")), QStringLiteral("0"));
}

} // namespace
