#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

class CZrDocument;
class CZrHitTestInfoImpl;
class CZrOsnapPoint;
class CZrView;

// The eye's coordinate system of a view: the target as origin, the screen's
// right and up directions and the direction towards the viewer.
struct CZrViewCoords
{
    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d yAxis;
    OdGeVector3d zAxis;
};

// The render library's object tracking as libraries below it reach it: the
// views, hit-test information and input-point managers are the render
// library's, and the headless libraries (the system services) only hold
// pointers to them. The render library registers its gate while the program
// runs; without one nothing can be offered to tracking.
class CZrObjectTrackingGate
{
public:
    virtual ~CZrObjectTrackingGate() = default;
    // The view's eye coordinates; false for no view or one whose directions
    // do not make a coordinate system.
    virtual bool GetViewCoords(const CZrView* view, CZrViewCoords& coords) const = 0;
    // Whether the hit-test information wants no points acquired now.
    virtual bool IsOtrackSuppressed(const CZrHitTestInfoImpl& hitTest) const = 0;
    // Acquires a base point in the object tracking of the input-point manager
    // the hit-test information belongs to.
    virtual void AddOtrackBasePoint(CZrHitTestInfoImpl& hitTest, const CZrOsnapPoint& point, bool show) const = 0;
    // The hit-test information of a document's input-point manager; null for a
    // document without one.
    virtual CZrHitTestInfoImpl* GetHitTestInfo(CZrDocument* document) const = 0;
};

// Registered by the render library while the program runs; null otherwise.
CZrObjectTrackingGate* GetZrObjectTrackingGate();
void SetZrObjectTrackingGate(CZrObjectTrackingGate* gate);
