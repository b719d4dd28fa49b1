#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <cmath>

// Where a drawing's points lie in a screenshot of the program's view, once a
// test has measured the view's scale and origin from a line it knows. Laid
// over the screen fixture the test starts from.
template <class ScreenFixture>
class ViewScaleOnScreen : public ScreenFixture
{
protected:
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
