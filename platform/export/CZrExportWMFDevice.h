#pragma once

#include "platform/com/OleData.h"
#include "platform/drawing/OdDbObjectId.h"

#include <QPicture>

// The metafile device: draws a drawing's block (a layout) into a recorded
// picture, black on white, fitted to the drawing's extents with a small
// margin. The picture's bytes are what the metafile handles carry, for both
// the enhanced and the Windows form.
class CZrExportWMFDevice
{
public:
    enum Type : int
    {
        kWindowsMetafile = 0,
        kEnhancedMetafile = 1
    };
    explicit CZrExportWMFDevice(int type) : m_type(type) {}

    // Draws the entities of `blockId` into a picture `width` by `height`
    // logical units large (the y axis down, as on paper); false when the
    // block cannot be read or a side is not positive.
    bool DrawBlock(const OdDbObjectId& blockId, int width, int height);

    // The picture as a metafile of the device's type; the caller owns it.
    // Null when the device is of the other type or nothing was drawn.
    HENHMETAFILE GetEnhMetaFileW() const;
    HMETAFILE GetWinMetaFile() const;

private:
    int m_type;
    QByteArray m_bits;
};
