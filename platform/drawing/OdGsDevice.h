#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdSmartPtr.h"

#include <cstdint>

class QImage;

// A graphics device: when updated it draws the views of a drawing's layout
// into its output. The stand-in's devices draw the layout's sheet, its
// entities fitted into the output.
class OdGsDevice : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdGsDevice);

public:
    // The layout (model space's or a sheet's) whose views the device draws.
    virtual void setupLayoutViews(const OdDbObjectId& layoutId) = 0;
    // The output's size in pixels.
    virtual void onSize(int width, int height) = 0;
    // The colour behind the drawing, 0x00RRGGBB.
    virtual void setBackgroundColor(std::uint32_t colour) = 0;
    // Draws the views anew.
    virtual void update() = 0;
    // A device that draws into memory gives the picture of its last update;
    // false when it has none.
    virtual bool picture(QImage& picture) const = 0;
};
using OdGsDevicePtr = OdSmartPtr<OdGsDevice>;
