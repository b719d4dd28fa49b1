#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <vector>

// What a command's point tracker may also be: entities of the drawing to
// show placed by the point under the cursor (MOVE's moved entities, MIRROR's
// mirrored ones), or shapes the command makes for that point (STRETCH's
// entities stretched), and the point the rubber band runs from. The input
// engine draws them over the view while the point is asked; the drawing
// itself changes only when the command takes the point.
class OdEdEntityDrag
{
public:
    virtual ~OdEdEntityDrag() = default;
    virtual const std::vector<OdDbObjectId>& draggedIds() const = 0;
    // One transform for each copy to show with the cursor at `point`.
    virtual std::vector<OdGeMatrix3d> placementsAt(const OdGePoint3d& point) const = 0;
    // The rubber band's start, or null for none.
    virtual const OdGePoint3d* dragBasePoint() const = 0;
    // Entities outside the drawing to show as they are with the cursor at
    // `point`, made afresh for each point the cursor comes to: for a change
    // that no transform gives. None by default.
    virtual std::vector<OdDbEntityPtr> shapesAt(const OdGePoint3d& /*point*/) const { return {}; }
};
