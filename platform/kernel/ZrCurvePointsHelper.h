#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbFullSubentPath.h"

#include <vector>

// One snap candidate: the mode that found it, where, and on which curves.
struct ZrOsnapNode
{
    int mode = 0;
    OdGePoint3d point;
    OdDbFullSubentPath first;
    OdDbFullSubentPath second;
};

class ZrCurvePointsHelper
{
public:
    // The snap point of the modes in `mask` (OSMODE bits) on the entities the
    // paths name that lies nearest `pick` as the view shows it (`worldToEye`):
    // every entity's own points of each mode (perpendicular and tangent from
    // `lastPoint`), and where two of the entities meet (intersection) or seem
    // to meet along the view (apparent intersection). Only points in the
    // aperture box count: `aperture` drawing units across and up from the
    // pick, as the view shows them. 0 when a point was found (in `node`), -1
    // when none was or the mask holds the suppression bit. Every candidate in
    // the box goes to `nodes` when it is not null.
    static int GetClosestOsnapPoint(const OdGeMatrix3d& worldToEye, int mask,
                                    const std::vector<OdDbFullSubentPath>& paths, ZrOsnapNode& node,
                                    std::vector<ZrOsnapNode>* nodes, const OdGePoint3d& pick,
                                    const OdGePoint3d& lastPoint, double aperture);
};
