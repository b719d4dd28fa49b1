#pragma once

#include <QPen>
#include <QPixmap>
#include <QSize>

#include <functional>

class QPainter;

// A transparent pixmap of `size` that `draw` paints, antialiased, starting
// with `pen`. The small images of buttons and cursors are drawn by the
// program rather than shipped as image files.
QPixmap DrawnPixmap(const QSize& size, const QPen& pen, const std::function<void(QPainter&)>& draw);
