#pragma once

#include "platform/drawing/OdGeCircleConstruction.h"
#include "platform/drawing/OdGePoint3d.h"

#include <optional>

class OdDbDatabase;

// The line, circle or arc of the space the user works in that passes nearest
// a picked point, within `aperture`, as the object a tangent circle touches;
// none when no such entity lies that near. Lines and arcs count as their
// whole line and circle.
std::optional<OdGeCircleConstruction::TangentObject> TangentObjectNear(OdDbDatabase& database, const OdGePoint3d& pick,
                                                                       double aperture);
