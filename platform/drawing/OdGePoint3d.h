/*
 * Gives positions in space as a value type that works with OdGeVector3d for displacements and
 * drops to OdGePoint2d for plane work. Moving a point by a vector gives a point, and subtracting
 * two points gives a vector.
 */
#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGeVector3d.h"

// Declared only, because the matrix header includes this one; references need no more.
class OdGeMatrix3d;

class OdGePoint3d
{
public:
    constexpr OdGePoint3d() = default;
    constexpr OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    double distanceTo(const OdGePoint3d& p) const;
    bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
    OdGePoint3d& transformBy(const OdGeMatrix3d& m);
    // Drops z without projecting along any other direction.
    OdGePoint2d convert2d() const { return {x, y}; }
    OdGeVector3d asVector() const { return {x, y, z}; }
    OdGePoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGePoint3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    // Scales about the origin, so (1, 2, 3) * 2 is (2, 4, 6).
    OdGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
    OdGePoint3d& operator+=(const OdGeVector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    OdGePoint3d& operator-=(const OdGeVector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // Exact comparison; use isEqualTo for a tolerant one.
    bool operator==(const OdGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
    // An index other than 0 or 1 answers z, so callers keep to 0 .. 2.
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    static const OdGePoint3d kOrigin;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p);
