#pragma once

#include "platform/drawing/OdGsDevice.h"

// The kernel's bitmap device: a graphics device whose output is a picture in
// memory. The render library makes the objects (through its gate).
class CZrBitmapDevice : public OdGsDevice
{
    ODRX_DECLARE_MEMBERS(CZrBitmapDevice);
};
using CZrBitmapDevicePtr = OdSmartPtr<CZrBitmapDevice>;
