#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <cmath>
#include <cstddef>
#include <limits>

// Entities that lie in a plane of their own (circles, arcs, texts, block
// references) file their point in that plane's coordinates, the axes their
// normal gives, as other programs write and read them; in memory the point is
// a world point. An entity flat on the world's plane files the world point
// as it is.

// Also true for a normal of no length (a broken file's), which gives no
// plane: its point is taken as it is.
inline bool LiesFlatOnWorld(const OdGeVector3d& normal)
{
    return (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0) || normal.isZeroLength();
}

// The turn from the plane of `normal` to the world; none for a plane flat on
// the world's or a normal of no length.
inline OdGeMatrix3d PlaneToWorld(const OdGeVector3d& normal)
{
    return LiesFlatOnWorld(normal) ? OdGeMatrix3d() : OdGeMatrix3d::planeToWorld(normal);
}

// The turn from the world to the plane of `normal`.
inline OdGeMatrix3d WorldToPlane(const OdGeVector3d& normal)
{
    return LiesFlatOnWorld(normal) ? OdGeMatrix3d() : OdGeMatrix3d::worldToPlane(normal);
}

// The point as filed, for the world point `world`.
inline OdGePoint3d FiledInPlane(const OdGeVector3d& normal, const OdGePoint3d& world)
{
    if (LiesFlatOnWorld(normal))
        return world;
    const OdGePoint3d filed = OdGeMatrix3d::worldToPlane(normal).transformPoint(world);
    // Adding zero turns a negative zero of the turn into a plain one.
    return OdGePoint3d(filed.x + 0.0, filed.y + 0.0, filed.z + 0.0);
}

// The world point of the point filed as `filed`.
inline OdGePoint3d WorldFromPlane(const OdGeVector3d& normal, const OdGePoint3d& filed)
{
    return LiesFlatOnWorld(normal) ? filed : PlaneToWorld(normal).transformPoint(filed);
}

// Reads an entity's fields with `readFields`, its points `points` among them
// as filed in the plane of `normal`, read with them, and leaves each point
// read a world point. A point its fields lack (a change of layer) stays as it
// was, also when the read throws.
template <std::size_t N, typename ReadFields>
auto ReadFieldsWithPlanePoints(OdGePoint3d* const (&points)[N], const OdGeVector3d& normal, ReadFields readFields)
{
    OdGePoint3d before[N];
    const double unread = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < N; ++i) {
        before[i] = *points[i];
        *points[i] = OdGePoint3d(unread, unread, unread);
    }
    try {
        auto result = readFields();
        for (std::size_t i = 0; i < N; ++i)
            *points[i] = std::isnan(points[i]->x) ? before[i] : WorldFromPlane(normal, *points[i]);
        return result;
    } catch (...) {
        for (std::size_t i = 0; i < N; ++i)
            if (std::isnan(points[i]->x))
                *points[i] = before[i];
        throw;
    }
}

// The same for an entity with one such point.
template <typename ReadFields>
auto ReadFieldsWithPlanePoint(OdGePoint3d& point, const OdGeVector3d& normal, ReadFields readFields)
{
    OdGePoint3d* const points[] = {&point};
    return ReadFieldsWithPlanePoints(points, normal, readFields);
}
