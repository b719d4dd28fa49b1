/*
 * Packs an image's pixels into an uncompressed 24-bit bitmap in memory, a 40-byte header followed
 * by the padded rows.
 */
#include "platform/drawing/db/ThumbnailBitmap.h"

#include "platform/drawing/OdGiRasterImage.h"

#include <cstdint>

namespace {
// Writes the lowest byte first whatever the host's byte order: 40 in four bytes becomes 28 00 00
// 00 in hexadecimal.
void PutLittleEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}
} // namespace

QByteArray ThumbnailBitmap(const OdGiRasterImage& image)
{
    const std::uint32_t width = image.pixelWidth();
    const std::uint32_t height = image.pixelHeight();
    // The upper limit keeps the sizes below inside an int: 4096 by 4096 needs 12288 * 4096 + 40 =
    // 50331688 bytes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096)
        return QByteArray();
    // Rounds up to a multiple of four: width 5 gives 15 bytes, so a stride of 16 and one pad byte.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    QByteArray out;
    out.reserve(int(40 + stride * height));
    PutLittleEndian(out, 40, 4); // header size
    PutLittleEndian(out, width, 4);
    PutLittleEndian(out, height, 4); // positive: rows from the bottom up
    PutLittleEndian(out, 1, 2);      // planes
    PutLittleEndian(out, 24, 2);     // bits per pixel
    PutLittleEndian(out, 0, 4);      // no compression
    PutLittleEndian(out, stride * height, 4);
    PutLittleEndian(out, 2835, 4); // 72 dots per inch, as metres
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 0, 4); // no palette
    PutLittleEndian(out, 0, 4);
    // The test comes before the decrement, so the unsigned counter still reaches row 0 and stops.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t argb = image.pixelAt(x, row);
            out.append(char(argb & 0xFF));
            out.append(char((argb >> 8) & 0xFF));
            out.append(char((argb >> 16) & 0xFF));
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}
