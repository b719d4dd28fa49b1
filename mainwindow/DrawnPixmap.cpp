/*
 * Lends the callback a painter that lives only for this call.
 */
#include "mainwindow/DrawnPixmap.h"

#include <QPainter>

QPixmap DrawnPixmap(const QSize& size, const QPen& pen, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(size);
    // A new pixmap's pixels start out undefined.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    draw(painter);
    // Ends painting before the pixmap is returned.
    painter.end();
    return pixmap;
}
