#pragma once

#include "platform/drawing/OdGePoint3d.h"

class CZrInputPointManagerImpl;

// The cursor of a document's views.
class CZrCursor
{
public:
    // The point a pick settles on after the latest input event of the
    // manager's views (the cursor point; object snaps come later).
    static OdGePoint3d GetFinalPoint(const CZrInputPointManagerImpl* manager);
};
