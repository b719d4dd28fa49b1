// End-to-end: the real program answers its prompts from a script. The
// script's answers go through the document's input engine: a point typed
// relative to the last point, a refused answer that is asked again, and a
// transparent command inside a waiting point prompt.
#include "tests/support/DxfText.h"
#include "tests/support/FileContents.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineF>
#include <QPointF>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <iterator>

namespace {

class InputEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the program on a script (with a drawing to open first, if given);
    // true when it ended by itself with 0.
    bool RunScript(const QString& text, const QString& drawing = QString())
    {
        const QString script = Script(QStringLiteral("answers.scr"), text);
        QStringList arguments = {"-nologo"};
        if (!drawing.isEmpty())
            arguments << drawing;
        arguments << "-b" << script;
        return RunProgram(OrvelProgramPath(), arguments, {}, &errors);
    }
    // Runs `text`, a script that saves the drawing as %1, on `drawing` (see
    // RunScript); the saved drawing's DXF text. Empty, with the test failed,
    // when the program failed or saved nothing.
    QString SavedByScript(const QString& text, const QString& drawing = QString())
    {
        const QString saved = Path(QStringLiteral("work/saved.dxf"));
        if (!RunScript(text.arg(saved), drawing) || !QFile::exists(saved)) {
            ADD_FAILURE() << "nothing saved: " << errors.toStdString();
            return {};
        }
        return QString::fromUtf8(ReadAll(saved));
    }

    QString errors;
};

TEST_F(InputEndToEnd, AScriptAnswersPointPromptsAndIsAskedAgainAfterABadAnswer)
{
    const QString dxf = SavedByScript(QStringLiteral("SETVAR INSBASE @3,4\n"
                                                     "SETVAR LIMMAX abc 20,30\n"
                                                     // a transparent command inside the waiting point prompt
                                                     "SETVAR LIMMIN 'SETVAR LTSCALE 2 @-1,-2\n"
                                                     "_SAVE %1\n_EXIT\n"));
    ASSERT_FALSE(dxf.isEmpty());
    // Relative to the last point, which starts at the origin.
    const QMap<int, QString> insbase = DxfGroupsAfter(dxf, QStringLiteral("$INSBASE"));
    EXPECT_EQ(insbase.value(10).toDouble(), 3.0);
    EXPECT_EQ(insbase.value(20).toDouble(), 4.0);
    // "abc" was refused and the next answer taken.
    const QMap<int, QString> limmax = DxfGroupsAfter(dxf, QStringLiteral("$LIMMAX"));
    EXPECT_EQ(limmax.value(10).toDouble(), 20.0);
    EXPECT_EQ(limmax.value(20).toDouble(), 30.0);
    // The transparent command ran, and the point prompt then took its answer,
    // relative to the point given last (20,30).
    EXPECT_EQ(DxfGroupsAfter(dxf, QStringLiteral("$LTSCALE")).value(40).toDouble(), 2.0);
    const QMap<int, QString> limmin = DxfGroupsAfter(dxf, QStringLiteral("$LIMMIN"));
    EXPECT_EQ(limmin.value(10).toDouble(), 19.0);
    EXPECT_EQ(limmin.value(20).toDouble(), 28.0);
}

TEST_F(InputEndToEnd, ScriptsSelectAndDeleteByWindowPickFirstSmartSelectAndPSelect)
{
    // Three lines along y = 0, 10 and 20, and two circles.
    QString entities;
    const auto line = [&](int y) { entities += DxfLine(0, y, 10, y); };
    const auto circle = [&](int x, int r) {
        entities += QStringLiteral("0\nCIRCLE\n8\n0\n10\n%1\n20\n%1\n30\n0\n40\n%2\n").arg(x).arg(r);
    };
    line(0);
    line(10);
    line(20);
    circle(50, 5);
    circle(80, 2);
    const QString input = Path("work/in.dxf");
    ASSERT_NO_FATAL_FAILURE(WriteAll(input, DxfDrawingOf(entities).toUtf8()));
    const QString dxf = SavedByScript(QStringLiteral( // a window at the selection prompt, then Enter
                                          "_DELETE W -1,-1 11,1\n\n"
                                          // a pick into the pick-first set, the same kind and
                                          // layer added, and DELETE takes the set without asking
                                          "_MAINSELECT 55,50\n_SMARTSELECT\n_DELETE\n"
                                          "_PSELECT 5,10\n\n_DELETE\n"
                                          "_SAVE %1\n_EXIT\n"),
                                      input);
    ASSERT_FALSE(dxf.isEmpty());
    QStringList lines = dxf.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    EXPECT_EQ(lines.count(QStringLiteral("LINE")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("CIRCLE")), 0);
    EXPECT_EQ(DxfGroupsAfter(dxf, QStringLiteral("LINE")).value(20).toDouble(), 20.0);
}

TEST_F(InputEndToEnd, ZoomAndPanMoveTheViewAndTheSavedViewportFollows)
{
    const QString input = Path("work/view.dxf");
    ASSERT_NO_FATAL_FAILURE(WriteAll(input, DxfDrawingOf(DxfLine(0, 0, 300, 200)).toUtf8()));
    const QString window = Path("work/window.dxf");
    const QString moved = Path("work/moved.dxf");
    const QString fitted = Path("work/fitted.dxf");
    ASSERT_TRUE(RunScript(QStringLiteral("'_ZOOM _W 0,0 100,50\n_SAVE %1\n"
                                         // twice as large, then the drawing dragged 10 to the right
                                         "'_ZOOM 2x\n'_PAN 0,0 10,0\n_SAVE %2\n"
                                         // a word that is no scale changes nothing
                                         "_ZOOM nonsense\n"
                                         "_ZOOM _E\n_SAVE %3\n_EXIT\n")
                              .arg(window, moved, fitted),
                          input))
        << errors.toStdString();
    const auto view = [](const QString& path) {
        return DxfGroupsAfter(QString::fromUtf8(ReadAll(path)), QStringLiteral("*ACTIVE"));
    };
    const QMap<int, QString> a = view(window);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(a.value(12).toDouble(), 50.0, 1e-6);
    EXPECT_NEAR(a.value(22).toDouble(), 25.0, 1e-6);
    const double height = a.value(40).toDouble();
    const double width = height * a.value(41).toDouble();
    EXPECT_GE(height, 50.0 - 1e-6);
    EXPECT_GE(width, 100.0 - 1e-6);
    EXPECT_TRUE(std::abs(height - 50.0) < 1e-6 || std::abs(width - 100.0) < 1e-6) << height << " " << width;

    const QMap<int, QString> b = view(moved);
    EXPECT_NEAR(b.value(12).toDouble(), 40.0, 1e-6);
    EXPECT_NEAR(b.value(22).toDouble(), 25.0, 1e-6);
    EXPECT_NEAR(b.value(40).toDouble(), height / 2.0, 1e-6);

    // Extents: the whole line in view, centred on it.
    const QMap<int, QString> c = view(fitted);
    EXPECT_NEAR(c.value(12).toDouble(), 150.0, 1e-6);
    EXPECT_NEAR(c.value(22).toDouble(), 100.0, 1e-6);
    EXPECT_GE(c.value(40).toDouble(), 200.0 - 1e-6);
}

// ZOOM Center: each answer sequence against the view's centre and height it
// leaves (VIEWCTR, VIEWSIZE), one case after the other in one run; an answer
// that is neither a height nor a magnification leaves the view as it was.
TEST_F(InputEndToEnd, ZoomCenterPutsTheCentreAndTheHeightAsAnswered)
{
    struct Case
    {
        const char* answers;
        double x, y, height;
    };
    const Case cases[] = {
        {"_ZOOM _C 100,50 40", 100, 50, 40},             // a height in drawing units
        {"_ZOOM _C 10,20 2X", 10, 20, 20},               // the view before, twice as large
        {"'_ZOOM _C -5,7\n", -5, 7, 20},                 // Enter keeps the height
        {"_ZOOM _C\n\n0.5x", -5, 7, 40},                 // and the centre
        {"_ZOOM _C 1,1 abc", -5, 7, 40},                 // refused: the view stays
        {"_ZOOM _C 3.25,-1.5 0.125", 3.25, -1.5, 0.125}, // far in
    };
    QString script;
    for (const Case& c : cases)
        script += QString::fromLatin1(c.answers) +
                  QStringLiteral("\n(princ (strcat \"\\nVIEW \" (rtos (car (getvar \"VIEWCTR\")) 2 8) \" \" "
                                 "(rtos (cadr (getvar \"VIEWCTR\")) 2 8) \" \" (rtos (getvar \"VIEWSIZE\") 2 8)))\n");
    ASSERT_TRUE(RunScript(QStringLiteral("SETVAR LOGFILEMODE 1\n") + script + QStringLiteral("_EXIT\n")))
        << errors.toStdString();
    const QString log = CommandLog();
    QList<QStringList> views;
    for (const QString& line : log.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("VIEW ")))
            views << line.trimmed().split(QLatin1Char(' ')).mid(1);
    ASSERT_EQ(views.size(), qsizetype(std::size(cases))) << log.toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(views[i].size(), 3) << c.answers;
        EXPECT_NEAR(views[i][0].toDouble(), c.x, 1e-8) << c.answers;
        EXPECT_NEAR(views[i][1].toDouble(), c.y, 1e-8) << c.answers;
        EXPECT_NEAR(views[i][2].toDouble(), c.height, 1e-8 * c.height) << c.answers;
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Requires a height or a magnification (nX)."))) << log.toStdString();
}

// A zoom in further than the drawing's coordinates resolve once made the view
// collapse: its field came out as nothing, the drawing kept a view of height
// 0, and no scale zoomed it back. The view stays one that shows a field and
// zooms on.
TEST_F(InputEndToEnd, AZoomBeyondWhatCoordinatesResolveKeepsAViewThatZoomsOn)
{
    const QString input = Path("work/view.dxf");
    ASSERT_NO_FATAL_FAILURE(WriteAll(input, DxfDrawingOf(DxfLine(0, 0, 300, 200)).toUtf8()));
    const QString deep = Path("work/deep.dxf");
    const QString back = Path("work/back.dxf");
    ASSERT_TRUE(RunScript(QStringLiteral("'_ZOOM _W 0,0 100,50\n'_ZOOM 1e300x\n_SAVE %1\n"
                                         "'_ZOOM 0.5x\n_SAVE %2\n_EXIT\n")
                              .arg(deep, back),
                          input))
        << errors.toStdString();
    const auto view = [](const QString& path) {
        return DxfGroupsAfter(QString::fromUtf8(ReadAll(path)), QStringLiteral("*ACTIVE"));
    };
    const QMap<int, QString> a = view(deep);
    const QMap<int, QString> b = view(back);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const double height = a.value(40).toDouble();
    EXPECT_TRUE(height > 0 && std::isfinite(height)) << height;
    EXPECT_GT(a.value(41).toDouble() * height, 0.0) << "a field with no width";
    // Still about the window's centre, and a zoom out by one half doubles it.
    EXPECT_NEAR(a.value(12).toDouble(), 50.0, 1e-6);
    EXPECT_NEAR(a.value(22).toDouble(), 25.0, 1e-6);
    EXPECT_NEAR(b.value(40).toDouble(), 2.0 * height, 1e-6 * height);
}

TEST_F(InputEndToEnd, GripsStretchEndsChangeARadiusAndMoveTheSet)
{
    const QString input = Path("work/grips.dxf");
    ASSERT_NO_FATAL_FAILURE(WriteAll(
        input, DxfDrawingOf(DxfLine(0, 0, 10, 0) + "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n30\n0\n40\n5\n").toUtf8()));
    const QString dxf = SavedByScript(QStringLiteral("_MAINSELECT 5,0\n"
                                                     // the line's end goes elsewhere, then the whole set moves up
                                                     "._SNAPGRIP 10,0 20,5\n._GRIP_MOVE 0,0 0,10\n"
                                                     // the circle joins the set; its right quadrant sets the radius
                                                     "_MAINSELECT 50,45\n._SNAPGRIP 55,50 58,50\n"
                                                     "_SAVE %1\n_EXIT\n"),
                                      input);
    ASSERT_FALSE(dxf.isEmpty());
    const QMap<int, QString> line = DxfGroupsAfter(dxf, QStringLiteral("LINE"));
    EXPECT_DOUBLE_EQ(line.value(10).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(line.value(20).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(line.value(11).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(line.value(21).toDouble(), 15.0);
    const QMap<int, QString> circle = DxfGroupsAfter(dxf, QStringLiteral("CIRCLE"));
    EXPECT_DOUBLE_EQ(circle.value(10).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(circle.value(40).toDouble(), 8.0);
}

// An arc's end or middle grip goes where it is dropped and its other two
// grips stay: dragging one end used to change only the radius, so that the
// other end moved away too.
TEST_F(InputEndToEnd, AnArcStretchedByAGripKeepsItsOtherGripsAndGoesThroughTheDropPoint)
{
    // A quarter circle about the origin of radius 10, from (10,0) to (0,10).
    const QString input = Path("work/arc.dxf");
    ASSERT_NO_FATAL_FAILURE(
        WriteAll(input, DxfDrawingOf("0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n10\n50\n0\n51\n90\n").toUtf8()));
    const double h = 10.0 / std::sqrt(2.0); // the middle grip at 45 degrees
    struct Row
    {
        const char* grip;
        const char* to;
        QList<QPointF> through; // the ends (either way round), then the middle
    };
    const Row rows[] = {
        {"10,0", "20,0", {{20, 0}, {0, 10}, {h, h}}},
        {"0,10", "-10,0", {{10, 0}, {-10, 0}, {h, h}}},
        {"7.0710678118654755,7.0710678118654755", "0,0", {{10, 0}, {0, 10}, {0, 0}}},
    };
    for (const Row& row : rows) {
        const QString dxf = SavedByScript(
            QStringLiteral("_MAINSELECT 0,10\n._SNAPGRIP %2 %3\n_SAVE %1\n_EXIT\n").arg("%1", row.grip, row.to), input);
        ASSERT_FALSE(dxf.isEmpty());
        const QMap<int, QString> arc = DxfGroupsAfter(dxf, QStringLiteral("ARC"));
        const QPointF centre(arc.value(10).toDouble(), arc.value(20).toDouble());
        const double radius = arc.value(40).toDouble();
        const auto at = [&](int code) {
            const double angle = arc.value(code).toDouble() * M_PI / 180.0;
            return centre + radius * QPointF(std::cos(angle), std::sin(angle));
        };
        const auto near = [](const QPointF& a, const QPointF& b) { return QLineF(a, b).length() < 1e-6; };
        const QPointF start = at(50);
        const QPointF end = at(51);
        EXPECT_TRUE((near(start, row.through[0]) && near(end, row.through[1])) ||
                    (near(start, row.through[1]) && near(end, row.through[0])))
            << row.grip << " to " << row.to << ": from " << start.x() << "," << start.y() << " to " << end.x() << ","
            << end.y();
        EXPECT_NEAR(QLineF(centre, row.through[2]).length(), radius, 1e-6) << row.grip << " to " << row.to;
        // The middle lies on the counter-clockwise way from the start to the end.
        const double a = std::atan2(row.through[2].y() - centre.y(), row.through[2].x() - centre.x()) * 180.0 / M_PI;
        const auto sweep = [](double from, double to) { return std::fmod(std::fmod(to - from, 360.0) + 360.0, 360.0); };
        EXPECT_LT(sweep(arc.value(50).toDouble(), a), sweep(arc.value(50).toDouble(), arc.value(51).toDouble()))
            << row.grip << " to " << row.to;
    }
}

// A polyline's vertex goes where its grip is dropped, also when the polyline
// lies in a plane of its own: one drawn mirrored (its normal pointing down,
// as mirrored polylines are filed) took the drop point as its own
// coordinates and put the vertex at the mirror image of it.
TEST_F(InputEndToEnd, APolylinesGripPutsItsVertexAtTheDropPointWhateverItsPlane)
{
    // (0,0), (50,0), (50,50) in the polyline's own coordinates, with the
    // normal up and down: the second vertex lies at (50,0) and (-50,0).
    for (const int normal : {1, -1}) {
        const QString input = Path("work/polyline.dxf");
        // Of a version with light-weight polylines, which it saves as such.
        ASSERT_NO_FATAL_FAILURE(WriteAll(
            input, QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                  "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n0\n10\n50\n20\n0\n10\n50\n20\n50\n"
                                  "210\n0\n220\n0\n230\n%1\n0\nENDSEC\n0\nEOF\n")
                       .arg(normal)
                       .toUtf8()));
        const QString dxf =
            SavedByScript(QStringLiteral("_MAINSELECT %2,25\n._SNAPGRIP %2,0 %3,-10\n_SAVE %1\n_EXIT\n")
                              .arg(QStringLiteral("%1"), QString::number(50 * normal), QString::number(60 * normal)),
                          input);
        ASSERT_FALSE(dxf.isEmpty());
        // The second vertex, in the polyline's own coordinates.
        QStringList lines = dxf.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = line.trimmed();
        const qsizetype polyline = lines.indexOf(QStringLiteral("LWPOLYLINE"));
        ASSERT_GE(polyline, 0);
        QList<QPointF> vertices;
        for (qsizetype i = polyline + 1; i + 3 < lines.size() && lines[i] != QStringLiteral("0"); i += 2)
            if (lines[i] == QStringLiteral("10") && lines[i + 2] == QStringLiteral("20"))
                vertices << QPointF(lines[i + 1].toDouble(), lines[i + 3].toDouble());
        ASSERT_EQ(vertices.size(), 3) << dxf.toStdString();
        // Seen from below, x runs the other way.
        EXPECT_EQ(vertices[1], QPointF(60, -10)) << "normal " << normal;
        EXPECT_EQ(vertices[2], QPointF(50, 50)) << "normal " << normal;
    }
}

// An old-style polyline lying in a plane of its own (its normal down, as a
// mirrored one is filed) keeps its vertices in that plane's coordinates: it
// is picked and moved where it lies, and saved in its plane, where another
// program reads it. A pick where it lies missed it (its vertices were taken
// as world points), and a move ran the other way.
TEST_F(InputEndToEnd, AnOldStylePolylineWithItsNormalDownIsPickedAndMovedWhereItLies)
{
    // (50, 0), (50, -30), (20, -30) in its plane: (-50, 0), (-50, -30),
    // (-20, -30) in the world, left of the origin.
    const QString input = Path("work/old-polyline.dxf");
    QString vertices;
    for (const auto& [x, y] : {std::pair{50, 0}, {50, -30}, {20, -30}})
        vertices += QStringLiteral("0\nVERTEX\n8\n0\n10\n%1\n20\n%2\n30\n0\n").arg(x).arg(y);
    ASSERT_NO_FATAL_FAILURE(
        WriteAll(input, DxfDrawingOf(QStringLiteral("0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n"
                                                    "210\n0\n220\n0\n230\n-1\n") +
                                     vertices + QStringLiteral("0\nSEQEND\n8\n0\n"))
                            .toUtf8()));
    const QString dxf =
        SavedByScript(QStringLiteral("_PSELECT -50,-15\n\n._GRIP_MOVE 0,0 10,0\n_SAVE %1\n_EXIT\n"), input);
    ASSERT_FALSE(dxf.isEmpty());
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    // Ten to the right in the world is ten to the left in its plane.
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("VERTEX"), 10),
              (QStringList{QStringLiteral("40.0"), QStringLiteral("40.0"), QStringLiteral("10.0")}));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("POLYLINE"), 230), QStringList{QStringLiteral("-1.0")});
    const QString read = PythonCodePrinted(
        QStringLiteral("import sys, ezdxf\n"
                       "p = ezdxf.readfile(sys.argv[1]).modelspace().query('POLYLINE')[0]\n"
                       "print(' '.join('%g,%g' % (v.x, v.y) for v in p.ocs().points_to_wcs(p.points())))\n"),
        {saved});
    if (!read.isNull()) {
        EXPECT_EQ(read.trimmed(), QStringLiteral("-40,0 -40,-30 -10,-30")) << "as another program reads it";
    }
}

} // namespace
