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

// Which snap points of the entities under the aperture box count. A point
// typed with a snap names the entity by a place in drawing units, and any of
// its points answers; the cursor's picks take only what the box shows around
// the cursor, where the user points.
enum class OsnapReach
{
    AnyPointOfTheEntities,
    InsideTheAperture
};

class ZrCurvePointsHelper
{
public:
    // The snap point of the modes in `mask` (OSMODE bits) on the entities the
    // paths name that lies nearest `pick` as the view shows it (`worldToEye`):
    // every entity's own points of each mode (perpendicular and tangent from
    // `lastPoint`), and where two of the entities meet (intersection) or seem
    // to meet along the view (apparent intersection). The aperture box is
    // `aperture` drawing units across and up from the pick, as the view shows
    // them: crossings count only inside it, and with `reach` InsideTheAperture
    // so do ends, midpoints, quadrants, nodes and nearest points (a centre,
    // an insertion point, a perpendicular foot or a tangent point is what the
    // user asks of the entity under the box, wherever it lies). 0 when a point
    // was found (in `node`), -1 when none was or the mask holds the suppression
    // bit. Every candidate that counts goes to `nodes` when it is not null.
    static int GetClosestOsnapPoint(const OdGeMatrix3d& worldToEye, int mask,
                                    const std::vector<OdDbFullSubentPath>& paths, ZrOsnapNode& node,
                                    std::vector<ZrOsnapNode>* nodes, const OdGePoint3d& pick,
                                    const OdGePoint3d& lastPoint, double aperture, OsnapReach reach);
};
