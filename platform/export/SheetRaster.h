#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QImage>

// A layout's sheet as a picture of width × height pixels on white paper,
// drawn by the bitmap device of the drawing's host services. A null picture
// when the host has no bitmap device or the device draws nothing.
QImage SheetRaster(const OdDbObjectId& layoutId, int width, int height);
