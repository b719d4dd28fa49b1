#pragma once

#include "platform/drawing/OdGeTol.h"

class OdGeMatrix3d;

class OdGeVector3d
{
public:
    constexpr OdGeVector3d() = default;
    constexpr OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
    // The unit vector in this direction; a vector too short to normalise
    // answers itself unchanged.
    OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const;
    // Normalises in place. `ok` (when given) says whether the vector was long
    // enough; a too-short vector is left unchanged.
    OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol, bool* ok = nullptr);
    OdGeVector3d crossProduct(const OdGeVector3d& v) const;
    double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    // Rotates counter-clockwise by `angle` radians about `axis`.
    OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);
    // Angle to `v` in [0, pi].
    double angleTo(const OdGeVector3d& v) const;
    // Angle from this vector to `v`, counter-clockwise seen from the tip of
    // `reference`, in [0, 2pi).
    double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const;
    bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    OdGeVector3d perpVector() const;
    OdGeVector3d& transformBy(const OdGeMatrix3d& m);
    OdGeVector3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    OdGeVector3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGeVector3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    OdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    OdGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    OdGeVector3d operator-() const { return {-x, -y, -z}; }
    OdGeVector3d& operator+=(const OdGeVector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    OdGeVector3d& operator-=(const OdGeVector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    OdGeVector3d& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison; use isEqualTo for a tolerant one.
    bool operator==(const OdGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    static const OdGeVector3d kIdentity;
    static const OdGeVector3d kXAxis;
    static const OdGeVector3d kYAxis;
    static const OdGeVector3d kZAxis;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v)
{
    return v * s;
}
