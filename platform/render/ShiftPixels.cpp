#include "platform/render/ShiftPixels.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool ShiftPixels(QImage& image, int dx, int dy, QRgb fill)
{
    if (image.depth() != 32)
        return false;
    const int width = image.width(), height = image.height();
    if (width <= 0 || height <= 0)
        return true;
    uchar* bits = image.bits(); // a shared image becomes its own first
    const qsizetype stride = image.bytesPerLine();
    const auto fillPixels = [fill](QRgb* from, int count) { std::fill(from, from + std::max(count, 0), fill); };
    const int kept = width - std::min(std::abs(dx), width); // pixels of a row that stay in view
    // Rows are moved in the order that never writes over a row still to be
    // read: from the bottom up when moving down, from the top otherwise.
    for (int i = 0; i < height; ++i) {
        const int y = dy > 0 ? height - 1 - i : i;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        const int source = y - dy;
        if (source < 0 || source >= height || kept == 0) {
            fillPixels(row, width);
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(bits + source * stride);
        // memmove: the same row when nothing moves up or down.
        if (dx >= 0) {
            std::memmove(row + dx, from, std::size_t(kept) * sizeof(QRgb));
            fillPixels(row, dx);
        } else {
            std::memmove(row, from - dx, std::size_t(kept) * sizeof(QRgb));
            fillPixels(row + kept, -dx);
        }
    }
    return true;
}
