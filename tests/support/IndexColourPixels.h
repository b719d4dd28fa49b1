#pragma once

// How screen tests tell the drawing's index colours apart in a shot of the
// dark view: each colour by the channels that must stand out, loose enough
// for the smoothing at a line's edges.
#include <QColor>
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
