#pragma once

#include <QRgb>

class QImage;

// Moves the pixels of a 32-bit image by whole pixels in its own memory
// (right and down for positive steps), and fills what the move uncovers with
// `fill`. A pan of a large view keeps most of its picture this way at the
// cost of one pass over it, with no second picture to make and clear.
// False, with the image unchanged, for other formats.
bool ShiftPixels(QImage& image, int dx, int dy, QRgb fill);
