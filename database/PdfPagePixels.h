#pragma once

#include "platform/drawing/OdBinaryData.h"

#include <cstdint>
#include <limits>

// A rendered page arrives as rows of 3-byte pixels, each row padded to four
// bytes, and leaves as 4-byte pixels without padding, in the same place: the
// block is grown to 4 × width × height and converted from its last pixel
// backwards, so no result overwrites a source pixel not yet read.
// `convert(s1, s2, s3, d)` writes the four result bytes d[0..3]. False (and
// the block untouched) for a size that is not positive, overflows, or that the
// block is too short to hold.
template <typename Convert>
bool ExpandPagePixels(OdBinaryData& pixels, int width, int height, Convert convert)
{
    if (width <= 0 || height <= 0)
        return false;
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t h = static_cast<std::uint64_t>(height);
    const std::uint64_t padding = (4 - (3 * w) % 4) % 4;
    const std::uint64_t sourceRow = 3 * w + padding;
    const std::uint64_t resultSize = 4 * w * h; // width and height below 2^31: no overflow in 64 bits
    if (resultSize > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return false;
    if (pixels.size() < sourceRow * h)
        return false;
    pixels.makeUnique();
    pixels.resize(static_cast<std::size_t>(resultSize));
    std::uint8_t* bytes = pixels.data();
    std::int64_t source = static_cast<std::int64_t>(sourceRow * (h - 1) + 3 * (w - 1));
    std::int64_t target = static_cast<std::int64_t>(resultSize) - 4;
    for (std::uint64_t row = 0; row < h; ++row) {
        for (std::uint64_t x = 0; x < w; ++x) {
            const std::uint8_t s1 = bytes[source];
            const std::uint8_t s2 = bytes[source + 1];
            const std::uint8_t s3 = bytes[source + 2];
            convert(s1, s2, s3, bytes + target);
            source -= 3;
            target -= 4;
        }
        source -= static_cast<std::int64_t>(padding);
    }
    return true;
}
