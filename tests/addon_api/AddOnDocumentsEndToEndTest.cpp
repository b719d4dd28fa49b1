// End-to-end: the real `orvel` loads the probe add-on in a -b script and
// calls the geometry, document and view positions through it; answers come
// back through the command window's log and the saved drawings.
#include "platform/drawing/OdResult.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class AddOnDocumentsProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs `lines` after loading the probe, with the log on, on `drawing`
    // when one is given; the log's text.
    QString RunProbe(const QString& lines, const QString& drawing = QString())
    {
        const QString script =
            Write(QStringLiteral("work/documents.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), lines));
        QProcess process;
        process.setProcessEnvironment(ProgramEnvironment(true));
        process.setWorkingDirectory(Path("work"));
        QStringList arguments{QStringLiteral("-nologo")};
        if (!drawing.isEmpty())
            arguments << drawing;
        process.start(OrvelProgramPath(), arguments << QStringLiteral("-b") << script);
        const bool finished = process.waitForFinished(60000);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_TRUE(finished && process.exitCode() == 0) << process.readAllStandardError().constData();
        return CommandLog();
    }

    // The text printed after "tag=" up to the end of its line.
    static QString Value(const QString& log, const QString& tag)
    {
        const QRegularExpression pattern(QRegularExpression::escape(tag + QLatin1Char('=')) +
                                         QStringLiteral("([^\\n]*)"));
        const QRegularExpressionMatch match = pattern.match(log);
        return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<missing>");
    }

    // The numbers of a printed LISP list.
    static std::vector<double> Numbers(const QString& text)
    {
        std::vector<double> numbers;
        QString cleaned = text;
        cleaned.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        for (const QString& part : cleaned.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            numbers.push_back(part.toDouble());
        return numbers;
    }

    static void ExpectNumbers(const QString& log, const QString& tag, const std::vector<double>& expected)
    {
        const std::vector<double> got = Numbers(Value(log, tag));
        ASSERT_EQ(got.size(), expected.size()) << tag.toStdString() << ": " << Value(log, tag).toStdString();
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-9 * std::max(1.0, std::abs(expected[i])))
                << tag.toStdString() << " [" << i << "]: " << Value(log, tag).toStdString();
    }
};

// Shows a value as "tag=value" on a line of its own.
const char* const kShow = "(defun show (tag value) (princ (strcat \"\\n\" tag \"=\")) (princ value) (princ))\n";

TEST_F(AddOnDocumentsProgram, GeometryIntersectsMeasuresAndTransformsThroughTheDrawing)
{
    const QString log = RunProbe(
        QString::fromLatin1(kShow) +
        QStringLiteral("(show \"angle-left\" (- (probe-angle 0 0 -1 1e-11) 3.141592653589793))\n"
                       "(show \"angle-down\" (- (probe-angle 0 0 1e-11 -1) 4.71238898038469))\n"
                       "(show \"angle-diagonal\" (- (probe-angle 0 0 -1 -1) 3.926990816987241))\n"
                       "(show \"segments\" (probe-intersect 0 0 1 0 2 -1 2 1 1))\n"
                       "(show \"lines\" (probe-intersect 0 0 1 0 2 -1 2 1 0))\n"
                       "(show \"parallel\" (probe-intersect 0 0 1 0 0 1 1 1 0))\n"
                       "(show \"on-segment\" (probe-intersect 1 0 1 0 0 0 2 0 1))\n"
                       "(show \"beyond-segment\" (probe-intersect 3 0 3 0 0 0 2 0 0))\n"
                       "(show \"world-world\" (probe-trans 1 2 3 0 0 0))\n"
                       "(show \"bad-code\" (probe-trans 1 2 3 0 3 0))\n"
                       "(show \"extrusion-up\" (probe-trans 1 2 3 '(0 0 2) 0 0))\n"
                       "(show \"zero-extrusion\" (probe-trans 1 2 3 '(0 0 0) 0 0))\n"
                       "(setq circle (probe-make 0 \"CIRCLE\" 10 1 2 0 40 1 210 0 0 -1))\n"
                       "(show \"circle-system\" (probe-trans 1 2 3 (strcat \"e\" (itoa circle)) 0 0))\n"
                       "(setq shown (probe-trans 5 6 0 0 2 0))\n"
                       "(show \"from-display\" (probe-trans (nth 1 shown) (nth 2 shown) (nth 3 shown) 2 0 0))\n"
                       "(setq dictionary (probe-dict 452 0))\n"
                       "(show \"record-system\" (probe-trans 1 2 3 (strcat \"e\" (itoa dictionary)) 0 0))\n"
                       "(probe-trans 1 2 3 (strcat \"e\" (itoa dictionary)) 0 0 1)\n"
                       "(show \"record-errno\" (getvar \"ERRNO\"))\n"
                       "(show \"empty-space\" (probe-extents 0))\n"
                       "(setq line (probe-make 0 \"LINE\" 10 -1 2 0 11 3 4 5))\n"
                       "(show \"line-box\" (probe-extents line))\n"
                       "(show \"unknown-box\" (probe-extents 99999))\n"
                       "(show \"text-box\" (probe-textbox 1 \"ABCD\"))\n"
                       "(show \"named-text-box\" (probe-textbox -1 line 5 \"FF\" 330 line 1 \"ABCD\" 40 2.0))\n"));
    // Each angle less its expected value: a direction tilted 1e-11 off an axis
    // still answers the axis' angle.
    for (const char* tag : {"angle-left", "angle-down", "angle-diagonal"})
        ExpectNumbers(log, QString::fromLatin1(tag), {0});
    // Segments that meet only when extended: refused as segments, crossed as lines.
    EXPECT_EQ(Value(log, QStringLiteral("segments")), WithResults(QStringLiteral("{kError}")));
    ExpectNumbers(log, QStringLiteral("lines"), {2, 0, 0});
    EXPECT_EQ(Value(log, QStringLiteral("parallel")), WithResults(QStringLiteral("{kError}")));
    ExpectNumbers(log, QStringLiteral("on-segment"), {1, 0, 0});
    EXPECT_EQ(Value(log, QStringLiteral("beyond-segment")), WithResults(QStringLiteral("{kError}")));
    // (result x y z): the out point is (0, 0, 0) after a failure.
    ExpectNumbers(log, QStringLiteral("world-world"), {OdRoadResult::kNormal, 1, 2, 3});
    ExpectNumbers(log, QStringLiteral("bad-code"), {OdRoadResult::kError, 0, 0, 0});
    ExpectNumbers(log, QStringLiteral("extrusion-up"), {OdRoadResult::kNormal, 1, 2, 3});
    ExpectNumbers(log, QStringLiteral("zero-extrusion"), {OdRoadResult::kError, 0, 0, 0});
    // A circle drawn with its normal down keeps its points in that system.
    ExpectNumbers(log, QStringLiteral("circle-system"), {OdRoadResult::kNormal, -1, 2, -3});
    // Into the view's system and back again.
    ExpectNumbers(log, QStringLiteral("from-display"), {OdRoadResult::kNormal, 5, 6, 0});
    // A record that is neither an entity nor a block is no coordinate system.
    ExpectNumbers(log, QStringLiteral("record-system"), {OdRoadResult::kError, 0, 0, 0});
    EXPECT_EQ(Value(log, QStringLiteral("record-errno")), QStringLiteral("2"));
    // An empty model space answers its extents as the drawing holds them.
    ExpectNumbers(log, QStringLiteral("empty-space"), {1e20, 1e20, 1e20, -1e20, -1e20, -1e20});
    ExpectNumbers(log, QStringLiteral("line-box"), {-1, 2, 0, 3, 4, 5});
    EXPECT_EQ(Value(log, QStringLiteral("unknown-box")), WithResults(QStringLiteral("{kError}")));
    // Texts are measured by their glyphs, which come from the fonts the
    // machine has: the box starts at the insertion point, rises about the
    // height above the base (TEXTSIZE of the metric drawing is 2.5) and is
    // wider than high for "ABCD"; the same text 2.0 high is the same box
    // scaled by 0.8.
    const std::vector<double> box = Numbers(Value(log, QStringLiteral("text-box")));
    ASSERT_EQ(box.size(), 6u) << Value(log, QStringLiteral("text-box")).toStdString();
    EXPECT_NEAR(box[0], 0.0, 0.25);
    EXPECT_NEAR(box[1], 0.0, 0.25);
    EXPECT_NEAR(box[4], 2.5, 0.5);
    EXPECT_GT(box[3], box[4]);
    EXPECT_EQ(box[2], 0.0);
    EXPECT_EQ(box[5], 0.0);
    const std::vector<double> named = Numbers(Value(log, QStringLiteral("named-text-box")));
    ASSERT_EQ(named.size(), 6u) << Value(log, QStringLiteral("named-text-box")).toStdString();
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(named[i], box[i] * 0.8, 1e-4 * std::max(1.0, std::abs(box[i]))) << "[" << i << "]";
}

TEST_F(AddOnDocumentsProgram, DocumentsAreSavedListedAndTheirViewsAndSpacesChanged)
{
    // Saving under a path needs a file there already; it is replaced whole.
    const QString target = Write(QStringLiteral("work/target.DXF"), QStringLiteral("old"));
    const QString missing = Path("work/missing.dxf");
    const QString log = RunProbe(QString::fromLatin1(kShow) +
                                 QStringLiteral("(setq line (probe-make 0 \"LINE\" 10 0 0 0 11 30 40 0))\n"
                                                "(show \"saveas-missing\" (probe-saveas \"%1\"))\n"
                                                "(show \"saveas\" (probe-saveas \"%2\"))\n"
                                                "(show \"dbmod\" (getvar \"DBMOD\"))\n"
                                                "(show \"active\" (probe-doc 334))\n"
                                                "(show \"list\" (probe-doc 319))\n"
                                                "(show \"rgb\" (probe-doc 332 1))\n"
                                                "(show \"rgb-bylayer\" (probe-doc 332 256))\n"
                                                "(show \"template\" (probe-doc 306 \"\" \"x.dwt\"))\n"
                                                "(show \"screen-red\" (probe-doc 328 1))\n"
                                                "(show \"screen-layer\" (probe-doc 328 256))\n"
                                                "(show \"screen-beyond\" (probe-doc 328 300))\n"
                                                "(show \"display-fixed\" (probe-doc 330 5))\n"
                                                "(show \"display-set\" (probe-doc 331 2 1))\n"
                                                "(show \"display-read\" (probe-doc 330 2))\n"
                                                "(show \"display-beyond\" (probe-doc 331 0 257))\n"
                                                "(show \"found\" (probe-doc 268 \"%3\"))\n"
                                                "(show \"not-found\" (probe-doc 268 \"no-such-file.lin\"))\n"
                                                "(show \"viewport\" (probe-doc 338))\n"
                                                "(setq number (nth 1 (probe-doc 338)))\n"
                                                "(show \"set-viewport\" (probe-doc 339 number 0))\n"
                                                "(show \"cvport\" (getvar \"CVPORT\"))\n"
                                                "(show \"zoom\" (probe-doc 340 number))\n"
                                                "(show \"zoom-nobody\" (probe-doc 340 999))\n"
                                                "(show \"camera\" (probe-doc 335 number 50.0 0 0 2))\n"
                                                "(show \"viewsize\" (getvar \"VIEWSIZE\"))\n"
                                                "(show \"push\" (probe-doc 573 7))\n"
                                                "(show \"pop\" (probe-doc 574))\n"
                                                "(show \"pop-empty\" (probe-doc 574))\n"
                                                "(show \"untrack\" (probe-doc 395))\n"
                                                "(show \"erase\" (probe-doc 386))\n"
                                                "(show \"undo\" (probe-doc 387))\n"
                                                "(show \"after-erase\" (probe-extents line))\n"
                                                "(show \"close-self\" (probe-doc 316 0))\n"
                                                "(princ \"after-close\")\n")
                                     .arg(missing, target, target.section(QLatin1Char('/'), -1)));
    EXPECT_EQ(Value(log, QStringLiteral("saveas-missing")), WithResults(QStringLiteral("{kError}")));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(Value(log, QStringLiteral("saveas")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_EQ(Value(log, QStringLiteral("dbmod")), QStringLiteral("0"));
    // The suffix in capitals still chose the DXF writer: the old text is gone.
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("SECTION"))) << written.left(200).toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("LINE")));
    const QString active = Value(log, QStringLiteral("active"));
    EXPECT_TRUE(active.contains(QStringLiteral("target.DXF"))) << active.toStdString();
    EXPECT_TRUE(Value(log, QStringLiteral("list")).contains(QStringLiteral("target.DXF")));
    EXPECT_EQ(Value(log, QStringLiteral("rgb")), QString::number(0xFF0000));
    EXPECT_EQ(Value(log, QStringLiteral("rgb-bylayer")), WithResults(QStringLiteral("{kError}")));
    EXPECT_EQ(Value(log, QStringLiteral("template")), WithResults(QStringLiteral("{kError}")));
    // Screen colours in the order red, green, blue from the lowest byte.
    EXPECT_EQ(Value(log, QStringLiteral("screen-red")), QString::number(0x0000FF));
    EXPECT_EQ(Value(log, QStringLiteral("screen-layer")), QString::number(0xFFFFFF));
    EXPECT_EQ(Value(log, QStringLiteral("screen-beyond")), WithResults(QStringLiteral("{kError}")));
    EXPECT_EQ(Value(log, QStringLiteral("display-fixed")), QStringLiteral("7"));
    EXPECT_EQ(Value(log, QStringLiteral("display-set")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_EQ(Value(log, QStringLiteral("display-read")), QStringLiteral("1"));
    EXPECT_EQ(Value(log, QStringLiteral("display-beyond")), WithResults(QStringLiteral("{kError}")));
    EXPECT_TRUE(log.contains(QStringLiteral("Template \"x.dwt\" cannot be loaded."))) << log.toStdString();
    EXPECT_TRUE(Value(log, QStringLiteral("found")).endsWith(QStringLiteral("target.DXF")));
    EXPECT_EQ(Value(log, QStringLiteral("not-found")), WithResults(QStringLiteral("{kError}")));
    EXPECT_EQ(Numbers(Value(log, QStringLiteral("viewport"))).front(), OdRoadResult::kNormal);
    EXPECT_EQ(Value(log, QStringLiteral("set-viewport")), WithResults(QStringLiteral("{kNormal}")));
    // Model space numbers its viewports from 2.
    EXPECT_EQ(Value(log, QStringLiteral("cvport")), QStringLiteral("2"));
    EXPECT_EQ(Value(log, QStringLiteral("zoom")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_EQ(Value(log, QStringLiteral("zoom-nobody")), WithResults(QStringLiteral("{kError}")));
    // The camera moves the view and still answers a failure.
    EXPECT_EQ(Value(log, QStringLiteral("camera")), WithResults(QStringLiteral("{kError}")));
    EXPECT_NEAR(Value(log, QStringLiteral("viewsize")).toDouble(), 50.0, 1e-6) << log.toStdString();
    EXPECT_EQ(Value(log, QStringLiteral("push")), QStringLiteral("0"));
    EXPECT_EQ(Value(log, QStringLiteral("pop")), QStringLiteral("0"));
    EXPECT_EQ(Value(log, QStringLiteral("pop-empty")), QStringLiteral("0"));
    EXPECT_EQ(Value(log, QStringLiteral("untrack")), WithResults(QStringLiteral("{kError}")))
        << "only pictures it made are taken back";
    EXPECT_EQ(Value(log, QStringLiteral("erase")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_EQ(Value(log, QStringLiteral("undo")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_EQ(Value(log, QStringLiteral("after-erase")), WithResults(QStringLiteral("{kError}")));
    // The drawing running the add-on's call closes once the call is over.
    EXPECT_EQ(Value(log, QStringLiteral("close-self")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_TRUE(log.contains(QStringLiteral("after-close"))) << log.toStdString();
}

TEST_F(AddOnDocumentsProgram, DrawingsAreLoadedReplacedKeptFromSavingWhenReadOnlyAndMadeNew)
{
    Write(QStringLiteral("work/other.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    const QString log = RunProbe(QString::fromLatin1(kShow) +
                                 QStringLiteral("(setq line (probe-make 0 \"LINE\" 10 0 0 0 11 3 4 0))\n"
                                                "(show \"load-missing\" (probe-doc 312 \"no-such.dxf\" 1))\n"
                                                "(show \"kept\" (probe-extents line))\n"
                                                "(show \"load\" (probe-doc 312 \"other.dxf\" 1))\n"
                                                "(show \"loaded\" (probe-doc 334))\n"
                                                "(show \"save-read-only\" (probe-doc 313))\n"
                                                "(show \"close-read-only\" (probe-doc 316 1))\n"
                                                "(show \"still-open\" (probe-doc 334))\n"
                                                "(show \"replace\" (probe-doc 308 \"renamed.dxf\" \"no-such.dwt\"))\n"
                                                "(show \"replaced\" (probe-doc 334))\n"
                                                "(show \"replaced-space\" (probe-extents 0))\n"
                                                "(show \"handles\" (probe-doc 341))\n"
                                                "(show \"new\" (probe-doc 306 \"\" \"\"))\n"));
    // A drawing that does not read leaves the document its own.
    EXPECT_EQ(Value(log, QStringLiteral("load-missing")), WithResults(QStringLiteral("{kError}")));
    EXPECT_EQ(Numbers(Value(log, QStringLiteral("kept"))).size(), 6u);
    EXPECT_EQ(Value(log, QStringLiteral("load")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_TRUE(Value(log, QStringLiteral("loaded")).endsWith(QStringLiteral("other.dxf)")));
    // Read-only drawings are never saved, and closing with a save keeps them open.
    EXPECT_EQ(Value(log, QStringLiteral("save-read-only")), WithResults(QStringLiteral("{kError}")));
    EXPECT_EQ(Value(log, QStringLiteral("close-read-only")), WithResults(QStringLiteral("{kError}")));
    EXPECT_TRUE(Value(log, QStringLiteral("still-open")).endsWith(QStringLiteral("other.dxf)")));
    // A template that is not found gives a default drawing under the new name.
    EXPECT_EQ(Value(log, QStringLiteral("replace")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_TRUE(Value(log, QStringLiteral("replaced")).endsWith(QStringLiteral("renamed.dxf)")));
    ExpectNumbers(log, QStringLiteral("replaced-space"), {1e20, 1e20, 1e20, -1e20, -1e20, -1e20});
    EXPECT_EQ(Value(log, QStringLiteral("handles")), WithResults(QStringLiteral("{kNormal}")));
    EXPECT_EQ(Value(log, QStringLiteral("new")), WithResults(QStringLiteral("{kNormal}")));
}

TEST_F(AddOnDocumentsProgram, ADrawingLoadedIntoTheDocumentStartsWithAPromptLine)
{
    Write(QStringLiteral("work/other.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    const QString log = RunProbe(QStringLiteral(
        "(progn (princ \"\\nbefore-load\") (probe-doc 312 \"other.dxf\" 0) (princ \"\\nafter-load\") (princ))\n"));
    // The prompt comes with the drawing, before the add-on's call is over.
    EXPECT_TRUE(log.contains(QStringLiteral("before-load\nCommand:\nafter-load"))) << log.toStdString();
}

TEST_F(AddOnDocumentsProgram, TheTemplateOfTheLastNewDrawingStartsTheNextRunsDrawing)
{
    const QString base = Path("work/base.dxf");
    const QString log =
        RunProbe(QString::fromLatin1(kShow) +
                 QStringLiteral("SETVAR LTSCALE 3\n_SAVE %1\n(show \"new\" (probe-doc 306 \"\" \"%1\"))\n").arg(base));
    ASSERT_EQ(Value(log, QStringLiteral("new")), WithResults(QStringLiteral("{kNormal}")));
    // The next start without a drawing makes its first one from that template.
    const QString second = Path("work/second.dxf");
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/second.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(second))));
    EXPECT_EQ(DxfHeaderValue(second, QStringLiteral("$LTSCALE")), QStringLiteral("3.0"));
}

TEST_F(AddOnDocumentsProgram, SavingInPlaceKeepsTheOldFileAsABackupBesideIt)
{
    // A dot in the folder's name does not cut the backup's name.
    QDir().mkpath(Path("work/site.v2"));
    const QString drawing =
        Write(QStringLiteral("work/site.v2/plan"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    QFile::rename(drawing, drawing + QStringLiteral(".dxf"));
    const QString log =
        RunProbe(QString::fromLatin1(kShow) + QStringLiteral("(probe-make 0 \"LINE\" 10 0 0 0 11 3 4 0)\n"
                                                             "(show \"save\" (probe-doc 313))\n"),
                 drawing + QStringLiteral(".dxf"));
    EXPECT_EQ(Value(log, QStringLiteral("save")), WithResults(QStringLiteral("{kNormal}")));
    QFile backup(Path("work/site.v2/plan.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly)) << log.toStdString();
    EXPECT_FALSE(backup.readAll().contains("LINE"));
    QFile saved(drawing + QStringLiteral(".dxf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("LINE"));
    EXPECT_FALSE(QFile::exists(Path("work/site.bak")));
}

// With ISAVEBAK on, an in-place save of a drawing named as its own backup
// (plan.bak) keeps the drawing and the change: there is no older backup to
// replace, and the drawing is never removed as one.
TEST_F(AddOnDocumentsProgram, SavingInPlaceADrawingNamedAsItsBackupKeepsIt)
{
    const QString drawing = Path("work/plan.bak");
    const QString log =
        RunProbe(QStringLiteral("SETVAR ISAVEBAK 1\n_SAVE %1\n").arg(drawing) + QString::fromLatin1(kShow) +
                 QStringLiteral("(probe-make 0 \"LINE\" 10 0 0 0 11 3 4 0)\n"
                                "(show \"save\" (probe-doc 313))\n"));
    EXPECT_EQ(Value(log, QStringLiteral("save")), WithResults(QStringLiteral("{kNormal}")));
    QFile saved(drawing);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << log.toStdString();
    EXPECT_TRUE(saved.readAll().contains("LINE"));
}

} // namespace
