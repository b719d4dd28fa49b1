#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"

// A curve in space.
class OdGeCurve3d
{
public:
    virtual ~OdGeCurve3d() = default;
    virtual OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;
    double distanceTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const
    {
        return closestPointTo(point, tol).distanceTo(point);
    }
    bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const
    {
        return distanceTo(point, tol) <= tol.equalPoint();
    }
};

// A straight curve: a point and a direction, bounded or not.
class OdGeLinearEnt3d : public OdGeCurve3d
{
public:
    OdGePoint3d pointOnLine() const { return m_point; }
    // Not normalised: for a segment, from its start to its end.
    OdGeVector3d direction() const { return m_direction; }

    bool isParallelTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
    // The one point both share. False for parallel, skew, or bounded
    // entities whose lines meet outside them.
    bool intersectWith(const OdGeLinearEnt3d& other, OdGePoint3d& intersection,
                       const OdGeTol& tol = OdGeContext::gTol) const;
    OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

protected:
    OdGeLinearEnt3d(const OdGePoint3d& point, const OdGeVector3d& direction) : m_point(point), m_direction(direction) {}
    // Parameters along the direction that belong to the entity.
    virtual bool containsParameter(double t, const OdGeTol& tol) const = 0;
    virtual double clampParameter(double t) const = 0;

    OdGePoint3d m_point;
    OdGeVector3d m_direction;
};

// An unbounded line.
class OdGeLine3d : public OdGeLinearEnt3d
{
public:
    OdGeLine3d() : OdGeLinearEnt3d(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0)) {}
    OdGeLine3d(const OdGePoint3d& point, const OdGeVector3d& direction) : OdGeLinearEnt3d(point, direction) {}
    OdGeLine3d& set(const OdGePoint3d& point, const OdGeVector3d& direction);

protected:
    bool containsParameter(double, const OdGeTol&) const override { return true; }
    double clampParameter(double t) const override { return t; }
};

// A segment between two points.
class OdGeLineSeg3d : public OdGeLinearEnt3d
{
public:
    OdGeLineSeg3d() : OdGeLinearEnt3d(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0)) {}
    OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end) : OdGeLinearEnt3d(start, end - start) {}
    OdGeLineSeg3d& set(const OdGePoint3d& start, const OdGePoint3d& end);

    OdGePoint3d startPoint() const { return m_point; }
    OdGePoint3d endPoint() const { return m_point + m_direction; }
    OdGePoint3d midPoint() const { return m_point + m_direction * 0.5; }
    double length() const { return m_direction.length(); }

protected:
    bool containsParameter(double t, const OdGeTol& tol) const override;
    double clampParameter(double t) const override;
};

// A plane surface and its coordinate system.
class OdGePlanarEnt
{
public:
    virtual ~OdGePlanarEnt() = default;
    OdGeVector3d normal() const { return m_normal; }
    OdGePoint3d pointOnPlane() const { return m_origin; }
    // The origin and two in-plane axes (the arbitrary-axis rule).
    void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const;

protected:
    OdGePlanarEnt(const OdGePoint3d& origin, const OdGeVector3d& normal);
    OdGePoint3d m_origin;
    OdGeVector3d m_normal;
};

class OdGePlane : public OdGePlanarEnt
{
public:
    OdGePlane() : OdGePlanarEnt(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1)) {}
    // A zero normal throws OdError(eInvalidInput).
    OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) : OdGePlanarEnt(origin, normal) {}
    OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal);

    static const OdGePlane kXYPlane;

    double signedDistanceTo(const OdGePoint3d& point) const;
    OdGePoint3d closestPointTo(const OdGePoint3d& point) const;
    // False when the entity is parallel to the plane or a bounded entity
    // ends before it.
    bool intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& intersection,
                       const OdGeTol& tol = OdGeContext::gTol) const;
};

// Defaults use literals, not the axis constants: they may back statics of
// other files, whose initialisation order is not fixed.
// A circular arc (a full circle from 0 to 2 pi); angles counter-clockwise
// about the normal from the reference vector.
class OdGeCircArc3d : public OdGeCurve3d
{
public:
    OdGeCircArc3d() = default;
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);

    OdGePoint3d center() const { return m_center; }
    OdGeVector3d normal() const { return m_normal; }
    OdGeVector3d refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAngle; }
    double endAng() const { return m_endAngle; }
    bool isClosed() const;
    OdGePoint3d evalPoint(double angle) const;
    OdGePoint3d startPoint() const { return evalPoint(m_startAngle); }
    OdGePoint3d endPoint() const { return evalPoint(m_endAngle); }
    OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal{0, 0, 1};
    OdGeVector3d m_refVec{1, 0, 0};
    double m_radius = 1.0;
    double m_startAngle = 0.0;
    double m_endAngle = 6.283185307179586;
};
