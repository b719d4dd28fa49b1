// End-to-end under Xvfb: the status bar's Grid toggle shows the grid in the
// view as soon as it is clicked on, and takes it away as soon as it is
// clicked off, without waiting for the view to change.
#include "tests/support/ProgramOnScreen.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

using GridShown = ProgramOnScreenOf<ProgramHomeTest>;

// The grey the view draws its grid points in.
bool IsGridGrey(const QColor& c)
{
    return c.red() == 90 && c.green() == 100 && c.blue() == 110;
}

// The grey of the status bar toggles' frames.
bool IsToggleFrame(QRgb pixel)
{
    return qRed(pixel) == 171 && qGreen(pixel) == 171 && qBlue(pixel) == 171;
}

// The middle of the second toggle of the status bar (Snap, Grid, Ortho, ...)
// in `shot`, the bar lying along the foot of the window at `origin`, `height`
// high: on a row across the toggles their frames come in pairs, left and
// right side. (-1, -1) when no such row is found.
QPoint GridToggle(const QImage& shot, const QPoint& origin, int height)
{
    for (int y = origin.y() + height - 1; y > origin.y() + height - 40 && y >= 0; --y) {
        if (y >= shot.height())
            continue;
        std::vector<int> sides;
        for (int x = origin.x(); x < shot.width(); ++x)
            if (IsToggleFrame(shot.pixel(x, y)))
                sides.push_back(x);
        if (sides.size() >= 6 && sides[1] - sides[0] >= 20 && sides[3] - sides[2] >= 20)
            return QPoint((sides[2] + sides[3]) / 2, y);
    }
    return QPoint(-1, -1);
}

TEST_F(GridShown, TheGridToggleShowsAndTakesAwayTheGridAtOnce)
{
    const QString window = StartForTyping(RedLineDrawing(QStringLiteral("line.dxf")));
    ASSERT_FALSE(window.isEmpty());
    const QPoint origin = Origin(window);
    // The line fills the view's width; points 10 apart are far apart there.
    ASSERT_TRUE(TypeLine(QStringLiteral("_ZOOM E")));
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR GRIDUNIT 10,10")));
    const QPoint toggle = GridToggle(Screenshot(QStringLiteral("grid_toggle.png")), origin, 900);
    ASSERT_GE(toggle.x(), 0) << "no status bar toggles found (screenshot grid_toggle.png)";
    // After each click the pointer rests off the view: what follows it over
    // the view would repaint the view.
    const QPoint away = origin + QPoint(5, 5);

    Click(toggle);
    MoveTo(away);
    const auto on = PixelsWhen(QStringLiteral("grid_on.png"), IsGridGrey,
                               [](const std::vector<QPoint>& found) { return found.size() >= 20; });
    EXPECT_GE(on.size(), 20u) << "no grid in the view after the Grid toggle (screenshot grid_on.png)";

    Click(toggle);
    MoveTo(away);
    const auto off = PixelsWhen(QStringLiteral("grid_off.png"), IsGridGrey,
                                [](const std::vector<QPoint>& found) { return found.empty(); });
    EXPECT_TRUE(off.empty()) << "the grid stays after the Grid toggle again (screenshot grid_off.png)";
}

} // namespace
