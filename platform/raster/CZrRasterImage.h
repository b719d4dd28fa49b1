/*
 * Keeps a raster image as one QImage with a depth and a palette beside it. Width and height come
 * from the QImage, so they are 0 until a picture is set. Depth and palette are only stored and
 * handed back.
 */
#pragma once

#include "platform/drawing/OdGiRasterImage.h"

#include <QImage>

#include <vector>

// The raster services' image: a QImage in 32-bit ARGB, its nominal colour
// depth and the palette it was given.
class CZrRasterImage : public OdGiRasterImage
{
    ODRX_DECLARE_MEMBERS(CZrRasterImage);

public:
    static OdSmartPtr<CZrRasterImage> createObject();

    std::uint32_t pixelWidth() const override { return static_cast<std::uint32_t>(m_picture.width()); }
    std::uint32_t pixelHeight() const override { return static_cast<std::uint32_t>(m_picture.height()); }
    std::uint32_t colorDepth() const override { return m_colorDepth; }
    std::uint32_t pixelAt(std::uint32_t x, std::uint32_t y) const override;

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture, std::uint32_t colorDepth);
    const std::vector<std::uint32_t>& palette() const { return m_palette; }
    void setPalette(const std::vector<std::uint32_t>& palette) { m_palette = palette; }

private:
    QImage m_picture;
    // Independent of the storage: setPicture with depth 8 reports 8 here although each kept pixel
    // takes 32 bits.
    std::uint32_t m_colorDepth = 32;
    std::vector<std::uint32_t> m_palette;
};
using CZrRasterImagePtr = OdSmartPtr<CZrRasterImage>;
