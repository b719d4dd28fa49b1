#pragma once

#include "platform/drawing/OdGePoint3d.h"

// The point halfway between two picked points: a circle's centre from its diameter's ends, an
// ellipse's centre from one axis.
inline OdGePoint3d MidPoint(const OdGePoint3d& a, const OdGePoint3d& b)
{
    return OdGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}
