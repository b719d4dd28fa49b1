/*
 * Paints the icon of a property kind on a transparent 20 by 20 image and returns it as a QIcon.
 * Nothing is kept between calls, so each call paints anew; Kind::None gives a null icon before any
 * painting starts.
 */
#include "platform/kernel/PropertyIcons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace PropertyIcons {

QIcon Draw(Kind kind)
{
    if (kind == Kind::None)
        return QIcon();
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::Color:
        painter.fillRect(QRect(2, 2, 8, 8), QColor(220, 40, 40));
        painter.fillRect(QRect(10, 2, 8, 8), QColor(40, 170, 60));
        painter.fillRect(QRect(2, 10, 8, 8), QColor(40, 80, 220));
        painter.fillRect(QRect(10, 10, 8, 8), QColor(240, 210, 40));
        painter.setPen(Qt::black);
        painter.drawRect(QRect(2, 2, 16, 16));
        break;
    case Kind::Layer:
        // Three sheets lying on each other.
        painter.setPen(Qt::black);
        // The sheets start at y 4, 9 and 14, each drawn over the one above; the last reaches 14 +
        // 6 = 20, the image's lower edge.
        for (int i = 0; i < 3; ++i) {
            const double y = 4 + i * 5;
            painter.setBrush(QColor(255 - i * 50, 230 - i * 40, 120 + i * 40));
            painter.drawPolygon(QPolygonF({QPointF(2, y + 3), QPointF(10, y), QPointF(18, y + 3), QPointF(10, y + 6)}));
        }
        break;
    case Kind::Linetype: {
        QPen pen(Qt::black, 2);
        // Dash lengths count in pen widths: at width 2 the pattern covers (3 + 2 + 1 + 2) * 2 = 16
        // pixels, the line's whole length.
        pen.setDashPattern({3, 2, 1, 2});
        painter.setPen(pen);
        painter.drawLine(QPointF(2, 10), QPointF(18, 10));
        break;
    }
    case Kind::Lineweight:
        for (int i = 0; i < 3; ++i)
            painter.fillRect(QRectF(2, 3 + i * 6, 16, 1 + i), Qt::black);
        break;
    case Kind::None:
        break;
    }
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace PropertyIcons
