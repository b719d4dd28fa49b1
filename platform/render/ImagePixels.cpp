#include "platform/render/ImagePixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>

ImagePixels::ImagePixels(QPainter& painter)
{
    if (!painter.isActive() || !painter.device() || painter.device()->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(painter.device());
    const QImage::Format format = image->format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
        return;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() < 1.0)
        return;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return;
    QRect allowed = image->rect();
    if (painter.hasClipping()) {
        // The clip in device pixels; anything but one rectangle is left to the painter.
        const QRegion clip = device.map(painter.clipRegion());
        if (clip.rectCount() > 1)
            return;
        allowed &= clip.boundingRect();
    }
    m_scaleX = device.m11();
    m_scaleY = device.m22();
    m_moveX = device.dx();
    m_moveY = device.dy();
    m_left = allowed.left();
    m_top = allowed.top();
    m_right = std::int64_t(allowed.left()) + allowed.width();
    m_bottom = std::int64_t(allowed.top()) + allowed.height();
    m_stride = image->bytesPerLine();
    // Where the painter itself writes: asking for writable bits could detach
    // the image from the buffer the painter holds.
    m_bits = const_cast<unsigned char*>(image->constBits());
}
