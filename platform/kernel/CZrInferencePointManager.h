#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdString.h"

class OdDbDatabase;
class CZrView;
class CZrHitTestInfoImpl;

// Temporary reference points the user places in a drawing (the temporary-point
// modifier at a point prompt), kept as point entities on a reserved locked
// layer, marked with extended data of a reserved application, and offered to
// object-snap tracking. Saving a drawing erases them first.
class CZrInferencePointManager
{
public:
    static const OdString ZR_POINTS_LAYER;
    static const OdString ZR_POINTS_XDATA_APP;
    static const OdString ZR_INFERENCE_POINTS;

    virtual void AddPoint(OdDbDatabase* database, const OdGePoint3d& point) = 0;
    virtual void CollectSnapPoints(OdDbDatabase* database, const CZrView* view, CZrHitTestInfoImpl* hitTest) = 0;
    virtual void RemoveAllPoints(OdDbDatabase* database) = 0;
    virtual void ShowPoints(OdDbDatabase* database, const CZrView* view) = 0;
    virtual void HidePoints(OdDbDatabase* database) = 0;

protected:
    virtual ~CZrInferencePointManager() = default;
};
