#pragma once

#include "platform/drawing/OdGePoint3d.h"

class OdGeMatrix3d;

// An axis-aligned box. Empty: minimum (1e20, 1e20, 1e20), maximum -1e20.
class OdGeExtents3d
{
public:
    OdGeExtents3d();
    OdGeExtents3d(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) : m_min(minPoint), m_max(maxPoint) {}

    static const OdGeExtents3d kInvalid;

    const OdGePoint3d& minPoint() const { return m_min; }
    const OdGePoint3d& maxPoint() const { return m_max; }
    void set(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint)
    {
        m_min = minPoint;
        m_max = maxPoint;
    }
    OdGeExtents3d& addPoint(const OdGePoint3d& p);
    OdGeExtents3d& addExt(const OdGeExtents3d& other);
    // True when minimum <= maximum on every axis.
    bool isValidExtents() const;
    bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
    OdGePoint3d center() const;
    // The box around the eight transformed corners.
    OdGeExtents3d& transformBy(const OdGeMatrix3d& m);
    bool operator==(const OdGeExtents3d& other) const { return m_min == other.m_min && m_max == other.m_max; }

private:
    OdGePoint3d m_min;
    OdGePoint3d m_max;
};
