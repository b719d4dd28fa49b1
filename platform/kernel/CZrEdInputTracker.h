#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"

class OdEdPreviewView;

// The kernel form of a caller's tracker: it hears the tentative value of a
// request while the user moves the cursor, and the final value when a point
// request succeeds.
class CZrEdInputTracker
{
public:
    virtual ~CZrEdInputTracker() = default;
    virtual void SetPointValue(const OdGePoint3d& /*point*/) {}
    virtual void SetRealValue(double /*value*/) {}
    virtual void SetIntValue(int /*value*/) {}
    virtual void SetStringValue(const CZrString& /*value*/) {}
    // What the caller shows while the request waits (what it is making, as
    // it would be at the cursor): it adds its entities to `view`.
    virtual void AddDrawables(OdEdPreviewView& /*view*/) {}
};
