#pragma once

// How screen tests tell the drawing's index colours apart in a shot of the
// dark view: each colour by the channels that must stand out, loose enough
// for the smoothing at a line's edges.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

inline bool IsIndexYellow(const QColor& c)
{
    return c.red() > 110 && c.green() > 110 && c.blue() < c.red() / 2;
}

inline bool IsIndexGreen(const QColor& c)
{
    return c.green() > 110 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
}

inline bool IsIndexCyan(const QColor& c)
{
    return c.green() > 110 && c.blue() > 110 && c.red() < c.green() / 2;
}

inline bool IsIndexMagenta(const QColor& c)
{
    return c.red() > 110 && c.blue() > 110 && c.green() < c.red() / 2;
}

// The smallest rectangle holding every pixel given.
inline QRect BoxOf(const std::vector<QPoint>& pixels)
{
    QRect box;
    for (const QPoint& p : pixels)
        box |= QRect(p, QSize(1, 1));
    return box;
}

// The dark view's own ground, which model space is drawn on.
inline bool IsModelSpaceGround(const QColor& c)
{
    return c.red() == 33 && c.green() == 40 && c.blue() == 48;
}

// The view in a shot of model space: the box of its ground's pixels.
inline QRect ModelSpaceViewIn(const QImage& shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsModelSpaceGround(shot.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Those of `pixels` that lie in the view of `shot`: the tool bars' icons
// hold reds, yellows, greens and blues of their own.
inline std::vector<QPoint> InTheView(const QImage& shot, std::vector<QPoint> pixels)
{
    const QRect view = ModelSpaceViewIn(shot);
    std::erase_if(pixels, [&](const QPoint& p) { return !view.contains(p); });
    return pixels;
}
