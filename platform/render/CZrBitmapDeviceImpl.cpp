/*
 * Paints a layout into a picture in memory. The setters only record layout, size and background;
 * update does the painting and must follow them, and picture hands out its last result.
 */
#include "platform/render/CZrBitmapDeviceImpl.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/render/SheetDrawing.h"

#include <QPainter>

namespace {

// A picture larger than this many pixels is refused rather than attempted.
constexpr qint64 kLargestBitmap = 256ll * 1024 * 1024;

} // namespace

CZrBitmapDevicePtr CZrBitmapDeviceImpl::createObject()
{
    return OdRxObjectImpl<CZrBitmapDeviceImpl, CZrBitmapDevice>::createObject();
}

void CZrBitmapDeviceImpl::onSize(int width, int height)
{
    // The product is taken in 64 bits. 16384 by 16384 is exactly the limit and passes; a refused
    // size zeroes both sides, so update need only test the width.
    const bool usable = width > 0 && height > 0 && qint64(width) * height <= kLargestBitmap;
    m_width = usable ? width : 0;
    m_height = usable ? height : 0;
}

void CZrBitmapDeviceImpl::update()
{
    if (m_width == 0 || m_layout.isNull()) {
        m_picture = QImage();
        return;
    }
    QImage picture(m_width, m_height, QImage::Format_RGB32);
    if (picture.isNull()) {
        m_picture = QImage();
        return;
    }
    {
        // The painter must end before the picture is moved away.
        QPainter painter(&picture);
        DrawSheet(painter, QRectF(picture.rect()), m_layout, QColor(QRgb(m_background)));
    }
    m_picture = std::move(picture);
}

bool CZrBitmapDeviceImpl::picture(QImage& picture) const
{
    if (m_picture.isNull())
        return false;
    picture = m_picture;
    return true;
}
