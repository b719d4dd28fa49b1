#pragma once

#include "platform/kernel/CZrOsnapPoint.h"

// A snap point as the input-point manager holds it.
class CZrOsnapPointImpl : public CZrOsnapPoint
{
public:
    CZrOsnapPointImpl(int mode, const OdGePoint3d& point, const OdDbFullSubentPath& first = OdDbFullSubentPath(),
                      const OdDbFullSubentPath& second = OdDbFullSubentPath())
        : m_mode(mode), m_point(point), m_first(first), m_second(second)
    {}
    int GetMode() const override { return m_mode; }
    OdGePoint3d GetPoint() const override { return m_point; }
    const OdDbFullSubentPath& GetFirstPath() const override { return m_first; }
    const OdDbFullSubentPath& GetSecondPath() const override { return m_second; }

private:
    int m_mode;
    OdGePoint3d m_point;
    OdDbFullSubentPath m_first;
    OdDbFullSubentPath m_second;
};

// A line object tracking runs along: from a point in a direction, found by a
// snap mode (extension 13, parallel 14).
struct CZrOtrackCurve
{
    int mode = 0;
    OdGePoint3d from;
    OdGeVector3d direction;
    int GetMode() const { return mode; }
};
