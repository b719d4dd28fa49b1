/*
 * Holds whatever picture it is given as ARGB32, so pixel reads need not care about the source
 * format.
 */
#include "platform/raster/CZrRasterImage.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CZrRasterImage, OdGiRasterImage)

OdSmartPtr<CZrRasterImage> CZrRasterImage::createObject()
{
    return OdRxObjectImpl<CZrRasterImage>::createObject();
}

std::uint32_t CZrRasterImage::pixelAt(std::uint32_t x, std::uint32_t y) const
{
    // QImage::pixel has no defined result outside the picture; 0 reads as transparent black.
    if (x >= pixelWidth() || y >= pixelHeight())
        return 0;
    return m_picture.pixel(static_cast<int>(x), static_cast<int>(y));
}

void CZrRasterImage::setPicture(const QImage& picture, std::uint32_t colorDepth)
{
    m_picture = picture.convertToFormat(QImage::Format_ARGB32);
    m_colorDepth = colorDepth;
}
