// Under a virtual X server: MOVE as a drafter drags it in the real program.
// While the second point is asked, the moved line is drawn at the cursor's
// displacement; the click puts it there, and the saved drawing read back
// with ezdxf holds it moved by what the click gave, its shape exact (skipped
// where Xvfb, xdotool, import or ezdxf is missing).
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/ViewScaleOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <vector>

namespace {

class MoveDragOnScreen : public ViewScaleOnScreen<ProgramOnScreen>
{
protected:
    // Red along the line from (x, y) 40 units to the right, at its quarter,
    // half and three-quarter points.
    bool RedLineAt(const QImage& shot, double x, double y) const
    {
        return RedNear(shot, x + 10, y) && RedNear(shot, x + 20, y) && RedNear(shot, x + 30, y);
    }
};

TEST_F(MoveDragOnScreen, TheMovedLineFollowsTheCursorAndLandsWhereTheClickPutsIt)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    // A green line from (0, 60) to (100, 60) shows the view's scale and where
    // the origin lies; the red one from (10, 10) to (50, 10) is moved.
    const QString drawing =
        Write(QStringLiteral("work/move.dxf"), DxfDrawingOf(DxfLine(0, 60, 100, 60, 3) + DxfLine(10, 10, 50, 10, 1)));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    for (const char* line : {"SETVAR FILEDIA 0", "SETVAR OSMODE 0", "_ZOOM _W -20,-20 200,80"})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line << CommandLog().toStdString();
    ASSERT_TRUE(MeasureFromGreenLine(QStringLiteral("move-green.png"), 3.0, 220));

    // The red line picked, its start the base point; the cursor at (110, 30).
    ASSERT_TRUE(TypeLine(QStringLiteral("MOVE")));
    ASSERT_TRUE(TypeLine(QStringLiteral("30,10")));
    ASSERT_TRUE(TypeLine(QString()));
    ASSERT_TRUE(TypeLine(QStringLiteral("10,10")));
    EXPECT_FALSE(RedLineAt(Screenshot(QStringLiteral("move-before-drag.png")), 110, 30));
    MoveTo(At(110, 30));
    bool dragged = false;
    ScreenShows(QStringLiteral("move-dragged.png"),
                [&](const QImage& shot) { return dragged = RedLineAt(shot, 110, 30); });
    ASSERT_TRUE(dragged) << "no moved line at the cursor (screenshot move-dragged.png)\n" << CommandLog().toStdString();

    // The click moves it there: the red line is there alone.
    Click(At(110, 30));
    bool moved = false;
    ScreenShows(QStringLiteral("move-done.png"),
                [&](const QImage& shot) { return moved = RedLineAt(shot, 110, 30) && !RedLineAt(shot, 10, 10); });
    ASSERT_TRUE(moved) << "the line did not move (screenshot move-done.png)\n" << CommandLog().toStdString();

    const QString saved = Path(QStringLiteral("work/moved.dxf"));
    ASSERT_TRUE(TypeLine(QStringLiteral("_SAVE ") + saved));
    ASSERT_TRUE(TypeExitAndWait());
    const QString printed = PythonCodePrinted(
        QStringLiteral("import sys, ezdxf\n"
                       "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE[color==1]'):\n"
                       "    print(repr(e.dxf.start.x), repr(e.dxf.start.y), repr(e.dxf.end.x), repr(e.dxf.end.y))\n"),
        {saved}, Path(QStringLiteral("work")));
    const QStringList v = printed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_EQ(v.size(), 4) << printed.toStdString();
    // Moved by the click's displacement, within a pixel; still level and 40 long.
    const double pixel = 1.0 / pixelsPerUnit;
    EXPECT_NEAR(v[0].toDouble(), 110, 1.5 * pixel);
    EXPECT_NEAR(v[1].toDouble(), 30, 1.5 * pixel);
    EXPECT_EQ(v[1].toDouble(), v[3].toDouble());
    EXPECT_NEAR(v[2].toDouble() - v[0].toDouble(), 40, 1e-9);
}

} // namespace
