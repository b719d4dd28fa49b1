#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <optional>

class OdDbDatabase;

// A straight piece of the drawing: a point on it and its unit direction.
struct LineObject
{
    OdGePoint3d point;
    OdGeVector3d direction;
};

// The line, ray, construction line or straight polyline segment of the
// space the user works in that passes nearest a picked point, within
// `aperture`, as the line a parallel construction line follows; none when no
// such piece lies that near.
std::optional<LineObject> LineObjectNear(OdDbDatabase& database, const OdGePoint3d& pick, double aperture);
