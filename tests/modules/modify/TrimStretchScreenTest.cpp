// Under a virtual X server, as a drafter works: TRIM and EXTEND by clicking,
// a click with Shift held doing the other command's work against the same
// edge, the saved lines read back with ezdxf on exact figures; and STRETCH
// drawing the stretched line at the cursor while its second point is asked
// (skipped where Xvfb, xdotool, import or ezdxf is missing).
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/UnhurriedGestures.h"
#include "tests/support/ViewScaleOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>

#include <cmath>
#include <vector>

namespace {

class EditingClicksOnScreen : public ViewScaleOnScreen<ProgramOnScreen>
{
protected:
    // Starts the program on `entities` and a green line from (0, 60) to
    // (100, 60), which shows the view's scale and where the origin lies once
    // the view shows (-20,-20) to (200,80). False, with the test failed, when
    // the program or the line never showed.
    bool StartOn(const QString& name, const QString& entities)
    {
        const QString drawing =
            Write(QStringLiteral("work/") + name, DxfDrawingOf(DxfLine(0, 60, 100, 60, 3) + entities));
        // A Shift-click's press and release stay one click however late the
        // release comes on a loaded machine.
        if (!UseUnhurriedGestures(*this)) {
            ADD_FAILURE() << "the profile's gesture times could not be set";
            return false;
        }
        if (StartForTyping(drawing).isEmpty())
            return false;
        for (const char* line : {"SETVAR FILEDIA 0", "SETVAR OSMODE 0", "_ZOOM _W -20,-20 200,80"})
            if (!TypeLine(QString::fromLatin1(line))) {
                ADD_FAILURE() << line << CommandLog().toStdString();
                return false;
            }
        return MeasureFromGreenLine(QStringLiteral("green.png"), 3.0, 220);
    }
    // Clicks at (x, y), with Shift held when asked, and waits until the
    // command asks `prompt` once more than before.
    bool ClickAndWaitFor(double x, double y, bool shift, const QString& prompt)
    {
        const qsizetype asked = CommandLog().count(prompt);
        if (shift)
            Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift")});
        Click(At(x, y));
        if (shift)
            Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("shift")});
        return WaitUntil([&] { return CommandLog().count(prompt) > asked; });
    }
};

TEST_F(EditingClicksOnScreen, AShiftClickTrimsInExtendAndExtendsInTrim)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    // The edge: an upright at x 120. Red lines: two crossing it (y 0 and 30), two short of it (y 20 and 40).
    ASSERT_TRUE(StartOn(QStringLiteral("edges.dxf"), DxfLine(120, -10, 120, 50, 7) + DxfLine(0, 0, 160, 0, 1) +
                                                         DxfLine(0, 20, 90, 20, 1) + DxfLine(0, 30, 160, 30, 1) +
                                                         DxfLine(0, 40, 90, 40, 1)));
    const QString trimPrompt = QStringLiteral("Select entity to trim");
    const QString extendPrompt = QStringLiteral("Select entity to extend");
    // TRIM against the upright: a click cuts the line at y 0 beyond it, a Shift-click runs the one at y 20
    // on to it.
    for (const char* line : {"_TRIM", "120,45", ""})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line;
    ASSERT_TRUE(ClickAndWaitFor(150, 0, false, trimPrompt)) << CommandLog().toStdString();
    ASSERT_TRUE(ClickAndWaitFor(85, 20, true, trimPrompt)) << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QString()));
    // EXTEND to it: a click runs the line at y 40 on, a Shift-click cuts the one at y 30.
    for (const char* line : {"_EXTEND", "120,45", ""})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line;
    ASSERT_TRUE(ClickAndWaitFor(85, 40, false, extendPrompt)) << CommandLog().toStdString();
    ASSERT_TRUE(ClickAndWaitFor(150, 30, true, extendPrompt)) << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QString()));

    const QString saved = Path(QStringLiteral("work/edges-saved.dxf"));
    ASSERT_TRUE(TypeLine(QStringLiteral("_SAVE ") + saved));
    ASSERT_TRUE(TypeExitAndWait());
    const QString printed = PythonCodePrinted(
        QStringLiteral(
            "import sys, ezdxf\n"
            "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE[color==1]'):\n"
            "    print('%.17g,%.17g %.17g,%.17g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n"),
        {saved});
    EXPECT_EQ(printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"0,0 120,0", "0,20 120,20", "0,30 120,30", "0,40 120,40"}))
        << printed.toStdString() << CommandLog().toStdString();
}

TEST_F(EditingClicksOnScreen, StretchDrawsTheStretchedLineAtTheCursor)
{
    // A red line from (0, 0) to (100, 0); a crossing window round its right end, which is the base point.
    ASSERT_TRUE(StartOn(QStringLiteral("stretch.dxf"), DxfLine(0, 0, 100, 0, 1)));
    for (const char* line : {"_STRETCH", "_C", "90,-10", "110,10", "100,0"})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line;
    // With the cursor at (100, 50) the line is drawn from (0, 0) up to the cursor, where a moved copy
    // would lie level at y 50.
    MoveTo(At(100, 50));
    bool stretched = false;
    ScreenShows(QStringLiteral("stretch-dragged.png"), [&](const QImage& shot) {
        return stretched = RedNear(shot, 25, 12.5) && RedNear(shot, 50, 25) && RedNear(shot, 75, 37.5) &&
                           !RedNear(shot, 50, 50);
    });
    ASSERT_TRUE(stretched) << "no stretched line at the cursor (screenshot stretch-dragged.png)\n"
                           << CommandLog().toStdString();
    // The click stretches it there: the level line is gone.
    Click(At(100, 50));
    bool done = false;
    ScreenShows(QStringLiteral("stretch-done.png"),
                [&](const QImage& shot) { return done = RedNear(shot, 50, 25) && !RedNear(shot, 50, 0); });
    EXPECT_TRUE(done) << "the line was not stretched (screenshot stretch-done.png)\n" << CommandLog().toStdString();
    EXPECT_TRUE(TypeExitAndWait());
}

} // namespace
