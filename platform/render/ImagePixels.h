#pragma once

#include <QPointF>
#include <QRgb>
#include <QTransform>

#include <algorithm>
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

    // The device row of a logical Y, and the logical Y of a device row.
    std::int64_t DeviceRow(double y) const { return Device(y * m_scaleY + m_moveY); }
    double LogicalY(double row) const { return (row - m_moveY) / m_scaleY; }
    // The same pixels, written only in device rows [top, bottom).
    ImagePixels Rows(std::int64_t top, std::int64_t bottom) const
    {
        ImagePixels rows = *this;
        rows.m_top = std::max(m_top, top);
        rows.m_bottom = std::min(m_bottom, bottom);
        return rows;
    }

    // One pixel: the one under the point.
    void Point(double x, double y, QRgb colour) { PointAt(x * m_scaleX + m_moveX, y * m_scaleY + m_moveY, colour); }

    // A short line from pixel to pixel, every pixel it passes through once;
    // the pixels at both ends are always among them.
    void Line(double x0, double y0, double x1, double y1, QRgb colour)
    {
        LineBetween(x0 * m_scaleX + m_moveX, y0 * m_scaleY + m_moveY, x1 * m_scaleX + m_moveX, y1 * m_scaleY + m_moveY,
                    colour);
    }

    // The painter's mapping to device pixels: device = logical * scale + move.
    double ScaleX() const { return m_scaleX; }
    double ScaleY() const { return m_scaleY; }
    double MoveX() const { return m_moveX; }
    double MoveY() const { return m_moveY; }

    // Point and Line for callers that place their points in device pixels
    // themselves (a mapping folded into one multiply and add per coordinate).
    void PointAt(double deviceX, double deviceY, QRgb colour)
    {
        // Compared before converting, so that far or undefined points are
        // never made into integers; inside, truncation is the floor.
        if (deviceX >= double(m_left) && deviceX < double(m_right) && deviceY >= double(m_top) &&
            deviceY < double(m_bottom))
            reinterpret_cast<QRgb*>(m_bits + std::int64_t(deviceY) * m_stride)[std::int64_t(deviceX)] = colour;
    }
    void LineBetween(double deviceX0, double deviceY0, double deviceX1, double deviceY1, QRgb colour)
    {
        const std::int64_t fromX = Device(deviceX0), fromY = Device(deviceY0);
        const std::int64_t toX = Device(deviceX1), toY = Device(deviceY1);
        const std::int64_t spanX = toX - fromX, spanY = toY - fromY;
        const std::int64_t steps = std::max(spanX < 0 ? -spanX : spanX, spanY < 0 ? -spanY : spanY);
        if (steps > std::int64_t(kShortPixels) + 1)
            return; // not short (or far outside): never asked of this
        Put(fromX, fromY, colour);
        // From the centre of the first pixel to the centre of the last, one
        // pixel a step along the longer way.
        const double stepX = double(spanX) / double(steps), stepY = double(spanY) / double(steps);
        for (std::int64_t i = 1; i <= steps; ++i)
            Put(fromX + Floor(0.5 + stepX * double(i)), fromY + Floor(0.5 + stepY * double(i)), colour);
    }

private:
    // The device pixel a device coordinate falls in; any pixel outside
    // every clip for coordinates far outside the image.
    static std::int64_t Device(double d)
    {
        if (!(d > -1e9 && d < 1e9))
            return -(std::int64_t(1) << 40);
        return Floor(d);
    }
    // For values well inside the range of 64-bit integers.
    static std::int64_t Floor(double d)
    {
        const std::int64_t t = std::int64_t(d);
        return double(t) > d ? t - 1 : t;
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
