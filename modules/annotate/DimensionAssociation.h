#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"

#include <optional>
#include <vector>

class OdDbDatabase;
class OdDbObject;

// A point of a dimension tied to a point of another entity, filed as peers
// file it: a DIMASSOC object in the dimension's extension dictionary under
// ACAD_DIMASSOC, one point reference for each tied point, and the object
// among the persistent reactors of every entity it refers to.
struct DimensionPointRef
{
    // Which point of the dimension: 0 the first (group 13 of a linear
    // dimension, 10 of a radial one), 1 the second (14, or 15).
    int slot = 0;
    // How the point sits on the entity, by the object-snap numbers peers
    // file: 1 end, 2 middle, 3 centre, 4 node, 10 a point on a circle or an
    // arc at the angle `parameter`.
    int snap = 1;
    OdDbObjectId source;
    // Which end or vertex, for an end point (0 the start).
    int vertex = 0;
    double parameter = 0.0;
    OdGePoint3d point{0, 0, 0};
};

// The entity of the space whose end, middle, centre or node is `point`
// (within a hair of it, as a snap or a typed coordinate gives it), one of
// `preferred` first; none when no entity has that point.
std::optional<DimensionPointRef> SnapSourceAt(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint3d& point,
                                              const std::vector<OdDbObjectId>& preferred = {});

// Where the reference's point lies on its entity now; none when the entity
// is gone or no longer has such a point.
std::optional<OdGePoint3d> CurrentPoint(const DimensionPointRef& ref);

// Ties the dimension to its references (which the caller found for this
// dimension's kind); nothing when there are none.
void AssociateDimension(OdDbObjectId dimensionId, const std::vector<DimensionPointRef>& refs);

// The dimension and references a DIMASSOC object holds; false for any other
// object.
bool ReadAssociation(const OdDbObject& object, OdDbObjectId& dimensionId, std::vector<DimensionPointRef>& refs);

// Brings the dimension that the DIMASSOC object `assocId` ties back onto the
// points of its entities and measures it again; nothing when they already
// agree, or when the object or dimension is gone.
void FollowAssociation(OdDbObjectId assocId);
