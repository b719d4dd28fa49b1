#pragma once

#include <QByteArray>

class OdGiRasterImage;

// A drawing's preview picture as a DXF file keeps it: a device-independent
// bitmap (the information header, then 24-bit rows from the bottom up, each
// padded to four bytes) without the file header. Empty for an image without
// pixels.
QByteArray ThumbnailBitmap(const OdGiRasterImage& image);
