/*
 * Gives plane geometry two small value types, a displacement and a position. The operators keep
 * them apart: a point moved by a vector is a point, and the difference of two points is a vector.
 */
#pragma once

#include "platform/drawing/OdGeTol.h"

class OdGeVector2d
{
public:
    constexpr OdGeVector2d() = default;
    constexpr OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}
    double length() const;
    double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
    double angle() const;
    OdGeVector2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
    OdGeVector2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
    OdGeVector2d operator*(double s) const { return {x * s, y * s}; }
    OdGeVector2d operator-() const { return {-x, -y}; }
    // Exact comparison, so a sum such as 0.1 + 0.2 does not equal 0.3.
    bool operator==(const OdGeVector2d& v) const { return x == v.x && y == v.y; }

    static const OdGeVector2d kXAxis;
    static const OdGeVector2d kYAxis;

    double x = 0.0;
    double y = 0.0;
};

class OdGePoint2d
{
public:
    constexpr OdGePoint2d() = default;
    constexpr OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    double distanceTo(const OdGePoint2d& p) const;
    bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;
    // Returns the point itself, so calls can be chained.
    OdGePoint2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    OdGePoint2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
    OdGePoint2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
    // The vector leads from p to this point: (5, 3) - (2, 1) is (3, 2).
    OdGeVector2d operator-(const OdGePoint2d& p) const { return {x - p.x, y - p.y}; }
    OdGePoint2d& operator+=(const OdGeVector2d& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    // Exact comparison; use isEqualTo for a tolerant one.
    bool operator==(const OdGePoint2d& p) const { return x == p.x && y == p.y; }

    static const OdGePoint2d kOrigin;

    // Both coordinates start at 0, so a default point lies at the origin.
    double x = 0.0;
    double y = 0.0;
};
