/*
 * Takes zeroed memory from calloc and hands it to a QImage that frees it, falling back to an
 * ordinary image filled with zeros.
 */
#include "platform/render/ClearedImage.h"

#include <cstdlib>
#include <limits>

QImage NewClearedImage(QSize size, QImage::Format format)
{
    const bool wordPixels = format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
                            format == QImage::Format_RGB32;
    const qsizetype width = size.width(), height = size.height();
    // The bounds keep width * 4 within an int and the bytes of all rows within qsizetype, so
    // neither product overflows.
    if (wordPixels && width > 0 && height > 0 && width <= std::numeric_limits<int>::max() / 4 &&
        height <= std::numeric_limits<qsizetype>::max() / (width * 4)) {
        // calloc hands out fresh pages as they come (zero) and clears only
        // memory it takes back from earlier use.
        if (void* pixels = std::calloc(static_cast<std::size_t>(height), static_cast<std::size_t>(width) * 4)) {
            QImage image(
                static_cast<uchar*>(pixels), size.width(), size.height(), width * 4, format,
                [](void* memory) { std::free(memory); }, pixels);
            if (!image.isNull())
                return image;
            // A null image has not taken the buffer over, so it is released here.
            std::free(pixels);
        }
    }
    QImage image(size, format);
    image.fill(0);
    return image;
}
