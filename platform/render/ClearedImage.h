#pragma once

#include <QImage>
#include <QSize>

// A new 32-bit image of `size` whose every pixel is 0 (transparent in the
// premultiplied format), its memory taken already cleared: memory fresh from
// the system is zero without being written, so a picture the size of the
// window needs no pass over it before drawing, and only the pages drawn on
// are ever written. Where that memory cannot be had, an image cleared the
// usual way (or a null one, as QImage gives when it has no memory).
QImage NewClearedImage(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
