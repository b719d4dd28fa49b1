#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/OdGeBoundaryLoops2d.h"
#include "platform/drawing/db/DxfItem.h"

#include <vector>

class DraftingSession;
class OdDbDatabase;

// How a hatch fills: its pattern (SOLID fills), scale and angle, the
// pattern's origin, and how nested loops count.
struct HatchLook
{
    OdString pattern = OdString(u"ANSI31");
    double scale = 1.0;
    double angle = 0.0; // radians
    OdGePoint2d origin{0, 0};
    BoundaryLoops::Islands islands = BoundaryLoops::Islands::Nested;

    bool solid() const;
};

// One loop of a hatch and the entities it came from.
struct HatchLoop
{
    BoundaryLoops::Loop loop;
    std::vector<OdDbObjectId> sources;
    bool outermost = false;
};

// The groups that say how the hatch fills, from the style on: style,
// pattern type, angle, scale and the pattern's lines with them applied.
// False, with nothing written, when the pattern cannot be found.
bool AppendPatternGroups(OdDbDatabase& database, const HatchLook& look, DxfItemList& groups, OdString& failure);

// Adds a HATCH of these loops to the space the user works in; null, after
// telling why, when its pattern cannot be found.
OdDbObjectId AddHatch(const DraftingSession& session, const HatchLook& look, const std::vector<HatchLoop>& loops,
                      const std::vector<OdGePoint2d>& seeds);
