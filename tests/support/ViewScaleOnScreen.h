#pragma once

#include "tests/support/IndexColourPixels.h"
#include "tests/support/VirtualDisplay.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Where a drawing's points lie in a screenshot of the program's view, once a
// test has measured the view's scale and origin from a line it knows: a green
// line (colour 3) from (0, 60) to (100, 60). Laid over the screen fixture the
// test starts from.
template <class ScreenFixture>
class ViewScaleOnScreen : public ScreenFixture
{
protected:
    // Finds the green line in a shot named `shot` and takes the view's scale
    // and origin from its ends, once the view shows the zoom the test asked
    // for: a window `unitsAcross` wide, at most the screen's width over that
    // many pixels a unit. A loaded machine may echo the zoom's command before
    // it repaints the view, and a shot of the view before it would give a
    // wrong scale. False, with the test failed, when the line does not show
    // so or the view is too far out for a pixel to tell points apart.
    bool MeasureFromGreenLine(const QString& shot, double leastPixelsPerUnit, double unitsAcross)
    {
        const double mostPixelsPerUnit = VirtualDisplay::kScreenWidth / unitsAcross;
        const auto scaleOf = [](const std::vector<QPoint>& green) {
            const auto [left, right] = ScreenFixture::Ends(green);
            return (right.x() - left.x()) / 100.0;
        };
        const std::vector<QPoint> green = this->PixelsWhen(shot, &IsIndexGreen, [&](const std::vector<QPoint>& found) {
            return found.size() > 300 && scaleOf(found) <= mostPixelsPerUnit;
        });
        if (green.size() <= 300) {
            ADD_FAILURE() << "the green line is not on the screen";
            return false;
        }
        pixelsPerUnit = scaleOf(green);
        const auto [left, right] = ScreenFixture::Ends(green);
        origin = QPointF(left.x(), left.y() + 60 * pixelsPerUnit);
        if (pixelsPerUnit > leastPixelsPerUnit && pixelsPerUnit <= mostPixelsPerUnit)
            return true;
        ADD_FAILURE() << "the view shows " << pixelsPerUnit << " pixels a unit, not between " << leastPixelsPerUnit
                      << " and " << mostPixelsPerUnit;
        return false;
    }
    // Where the drawing's point (x, y) lies on the screen.
    QPoint At(double x, double y) const
    {
        return QPoint(int(std::lround(origin.x() + x * pixelsPerUnit)),
                      int(std::lround(origin.y() - y * pixelsPerUnit)));
    }
    // Whether the shot holds red (colour 1) within a pixel of the drawing's (x, y).
    bool RedNear(const QImage& shot, double x, double y) const
    {
        const QPoint p = At(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (ScreenFixture::IsColourOneRed(shot.pixelColor(p.x() + dx, p.y() + dy)))
                    return true;
        return false;
    }

    QPointF origin;
    double pixelsPerUnit = 0.0;
};
