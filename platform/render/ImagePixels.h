#pragma once

#include <QPointF>
#include <QRgb>
#include <QTransform>

#include <cmath>
#include <cstdint>

class QPainter;

// Lines of a few pixels written straight into the pixels of the image a
// painter draws on. A large drawing seen whole is mostly such lines, and the
// painter's path for each (smoothing, clipping, spans) costs many times what
// the few pixels themselves do. They are drawn without smoothing: at that
// size smoothing only spreads a line's colour thinner over the same place.
//
// Usable only where the result is what the painter itself would put there
// without smoothing: an image in a 32-bit format, a painter mapping by scale
// and move alone (a device pixel ratio), a clip that is one rectangle or
// none, plain source-over drawing at full opacity, and opaque colours.
class ImagePixels
{
public:
    // A line is short while it spans fewer device pixels than this both ways.
    static constexpr double kShortPixels = 4.0;

    // Takes the painter's target and state as they are now: a caller sets
    // the clip before and keeps it while these pixels are written.
    explicit ImagePixels(QPainter& painter);

    bool Usable() const { return m_bits != nullptr; }

    // Whether a line between two points of the painter's own coordinates
    // is short enough to be written here.
    bool IsShort(const QPointF& a, const QPointF& b) const
    {
        return std::fabs(a.x() - b.x()) * m_scaleX < kShortPixels && std::fabs(a.y() - b.y()) * m_scaleY < kShortPixels;
    }

    // One pixel: the one under the point.
    void Point(double x, double y, QRgb colour)
    {
        Put(Device(x, m_scaleX, m_moveX), Device(y, m_scaleY, m_moveY), colour);
    }

    // A short line from pixel to pixel, every pixel it passes through once;
    // the pixels at both ends are always among them.
    void Line(double x0, double y0, double x1, double y1, QRgb colour);

private:
    static std::int64_t Device(double v, double scale, double move)
    {
        const double d = std::floor(v * scale + move);
        // Far outside: any value outside the clip does.
        return d > -1e9 && d < 1e9 ? std::int64_t(d) : std::int64_t(-1);
    }
    void Put(std::int64_t x, std::int64_t y, QRgb colour)
    {
        if (x < m_left || x >= m_right || y < m_top || y >= m_bottom)
            return;
        reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x] = colour;
    }

    unsigned char* m_bits = nullptr;
    std::int64_t m_stride = 0;
    // Device pixels that may be written: [left, right) x [top, bottom).
    std::int64_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    double m_scaleX = 1, m_scaleY = 1, m_moveX = 0, m_moveY = 0;
};
