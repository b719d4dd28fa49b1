#pragma once

#include "platform/commandsbase/CZrUserIOTrackers.h"

// A dashed rubber rectangle from an anchored corner to the cursor, shown
// while the opposite corner of a window is asked for.
class CZrRectTracker : public CZrFrameTracker
{
public:
    explicit CZrRectTracker(const OdGePoint3d& anchor) : CZrFrameTracker(0, -1, {anchor}) {}
};
