#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrString.h"

// The main frame's status bar as the rest of the program reaches it: the
// progress meter, the left and right labels and the cursor coordinates.
class CZrStatusBar
{
public:
    virtual ~CZrStatusBar() = default;
    virtual void BeginProgress(const CZrString& text) = 0;
    virtual void EndProgress() = 0;
    virtual void SetProgress(double percent) = 0;
    virtual CZrString LabelText(bool left) = 0;
    virtual void UpdateRefEditLabel(const CZrString& text, bool left) = 0;
    // Shows the point, relative to the base point when asked and COORDS is 2.
    virtual void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* basePoint) = 0;
};
