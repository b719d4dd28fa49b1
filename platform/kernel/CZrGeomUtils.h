#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbFullSubentPath.h"

// Geometry over entity paths.
class CZrGeomUtils
{
public:
    // Block to world: the transforms of the block references a path passes
    // through, outermost first (identity for an entity of the space itself).
    // A path that starts at a sheet's floating viewport also maps model space
    // onto the sheet's paper as that viewport shows it.
    static OdGeMatrix3d GetTransform(const OdDbFullSubentPath& path);
    // The entity a path names, in world coordinates: the path's last object
    // (its sub-entity when the path names one), a transformed copy when it sits
    // in block references. An empty path throws the invalid-index error, an
    // object that is no entity the not-that-kind-of-class error.
    static OdDbEntityPtr OpenEntityAtPath(const OdDbFullSubentPath& path);
    // The part of a curve a pick means: a polyline's segment nearest the pick
    // (as a line or an arc); any other entity is itself.
    static OdDbEntityPtr GetPolySegment(const OdDbEntity* entity, const OdGePoint3d& pick);
};
