#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbFullSubentPath.h"

// A snap point the input-point manager found: its mode, its position and the
// curves it was found on (two for an intersection, else one or none).
class CZrOsnapPoint
{
public:
    // Snap modes; a mode's OSMODE bit is CZrUtils::ConvertToOSMODE(mode).
    enum OsnapMode : int
    {
        kNone = 0,
        kEnd = 1,
        kMid = 2,
        kCenter = 3,
        kNode = 4,
        kQuadrant = 5,
        kIntersection = 6,
        kInsertion = 7,
        kPerpendicular = 8,
        kTangent = 9,
        kNearest = 10,
        kApparentIntersection = 12,
        kExtension = 13,
        kParallel = 14
    };

    virtual ~CZrOsnapPoint() = default;
    virtual int GetMode() const = 0;
    virtual OdGePoint3d GetPoint() const = 0;
    virtual const OdDbFullSubentPath& GetFirstPath() const = 0;
    virtual const OdDbFullSubentPath& GetSecondPath() const = 0;

    // The size of a snap marker in pixels.
    static int GetOsnapSize() { return 10; }
};
