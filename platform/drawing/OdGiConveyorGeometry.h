#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

// Where drawn geometry goes, in world coordinates: open outlines as
// polylines, closed areas as polygons. The contours of one filled shape (a
// glyph with its holes) arrive as polygons one after another and are filled
// together by the non-zero winding rule.
class OdGiConveyorGeometry
{
public:
    virtual ~OdGiConveyorGeometry() = default;
    virtual void polylineProc(int count, const OdGePoint3d* points, const OdGeVector3d* normal = nullptr,
                              const OdGeVector3d* extrusion = nullptr) = 0;
    virtual void polygonProc(int count, const OdGePoint3d* points, const OdGeVector3d* normal = nullptr,
                             const OdGeVector3d* extrusion = nullptr) = 0;
};

// What an entity draws itself into: the conveyor its geometry goes down.
class OdGiCommonDraw
{
public:
    virtual ~OdGiCommonDraw() = default;
    virtual OdGiConveyorGeometry* rawGeometry() const = 0;
};
