#pragma once

// Whether a stretch of a screen shot holds writing: text is drawn dark on
// the light faces of tool bars and panels.
#include <QColor>
#include <QImage>
#include <QRect>

inline bool HasDarkPixel(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 80)
                return true;
    return false;
}
