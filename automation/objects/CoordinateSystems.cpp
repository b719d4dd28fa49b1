#include "automation/objects/CoordinateSystems.h"

#include "automation/objects/PointConversions.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrUnitsFormatter.h"

namespace {
// A view's eye system in world coordinates: its origin is the target, its Z
// axis the viewing direction, its X axis the plane's X axis turned against the
// view's twist.
OdGeMatrix3d EyeToWorld(const OdGePoint3d& target, const OdGeVector3d& direction, double twist)
{
    const OdGeVector3d normal = direction.isZeroLength() ? OdGeVector3d(0, 0, 1) : direction.normal();
    return OdGeMatrix3d::translation(target - OdGePoint3d::kOrigin) * OdGeMatrix3d::planeToWorld(normal) *
           OdGeMatrix3d::rotation(-twist, OdGeVector3d(0, 0, 1));
}

// The viewport of paper space's layout that is active; null when there is none.
OdDbViewportPtr ActivePaperViewport(CZrDatabase& database)
{
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(database.getPaperSpaceId().openObject());
    OdDbLayoutPtr layout = paper.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(paper->getLayoutId().openObject());
    return layout.isNull() ? OdDbViewportPtr() : OdDbViewport::cast(layout->activeViewportId().openObject());
}

// The user coordinate system as the drawing's units formatter places it.
HRESULT UcsToWorld(CZrDatabase& database, OdGeMatrix3d* matrix)
{
    CZrUnitsFormatter* formatter = database.GetUnitsFormatter();
    if (!formatter)
        return E_FAIL;
    OdGePoint3d origin;
    OdGePoint3d x;
    OdGePoint3d y;
    if (formatter->PointFromUCS(origin, OdGePoint3d(0, 0, 0)) != OdRoadResult::kNormal ||
        formatter->PointFromUCS(x, OdGePoint3d(1, 0, 0)) != OdRoadResult::kNormal ||
        formatter->PointFromUCS(y, OdGePoint3d(0, 1, 0)) != OdRoadResult::kNormal)
        return E_FAIL;
    const OdGeVector3d xAxis = x - origin;
    const OdGeVector3d yAxis = y - origin;
    matrix->setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
    return S_OK;
}

// The display system of the current space's active view.
HRESULT DisplayToWorld(CZrDatabase& database, OdGeMatrix3d* matrix)
{
    if (database.getTILEMODE() != 0) {
        OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(database.activeViewportId().openObject());
        if (record.isNull())
            return E_FAIL;
        const OdDbViewParameters& view = record->view();
        *matrix = EyeToWorld(view.target, view.viewDirection, view.viewTwist);
        return S_OK;
    }
    OdDbViewportPtr viewport = ActivePaperViewport(database);
    if (viewport.isNull())
        return E_FAIL;
    *matrix = EyeToWorld(viewport->viewTarget(), viewport->viewDirection(), viewport->twistAngle());
    return S_OK;
}

// Paper space's display system, through the active viewport of the layout:
// the paper viewport itself (number 1) shows paper space one to one.
HRESULT PaperDisplayToWorld(CZrDatabase& database, OdGeMatrix3d* matrix)
{
    if (database.getTILEMODE() != 0)
        return E_FAIL;
    OdDbViewportPtr viewport = ActivePaperViewport(database);
    if (viewport.isNull())
        return E_FAIL;
    if (viewport->number() == 1) {
        matrix->setToIdentity();
        return S_OK;
    }
    if (viewport->height() == 0.0)
        return E_FAIL;
    const OdGePoint3d centre = viewport->centerPoint();
    const OdGePoint2d viewCentre = viewport->viewCenter();
    *matrix = EyeToWorld(viewport->viewTarget(), viewport->viewDirection(), viewport->twistAngle()) *
              OdGeMatrix3d::translation(OdGeVector3d(viewCentre.x, viewCentre.y, 0)) *
              OdGeMatrix3d::scaling(viewport->viewHeight() / viewport->height()) *
              OdGeMatrix3d::translation(OdGePoint3d::kOrigin - centre);
    return S_OK;
}

} // namespace

HRESULT CoordinateSystemToWorld(int32_t code, CZrDatabase& database, const VARIANT& ocsNormal, OdGeMatrix3d* matrix)
{
    try {
        switch (code) {
        case kCoordinatesWorld:
            matrix->setToIdentity();
            return S_OK;
        case kCoordinatesUcs:
            return UcsToWorld(database, matrix);
        case kCoordinatesDisplay:
            return DisplayToWorld(database, matrix);
        case kCoordinatesPaperDisplay:
            return PaperDisplayToWorld(database, matrix);
        case kCoordinatesObject: {
            OdGeVector3d normal(0, 0, 1);
            if (ocsNormal.vt != VT_EMPTY && ocsNormal.vt != VT_ERROR) {
                double x = 0, y = 0, z = 0;
                if (const HRESULT hr = Point3dFromDoubleArray(ocsNormal, &x, &y, &z); FAILED(hr))
                    return hr;
                normal = OdGeVector3d(x, y, z);
            }
            // A zero normal has no plane.
            if (normal.isZeroLength())
                return E_INVALIDARG;
            matrix->setToPlaneToWorld(normal.normal());
            return S_OK;
        }
        default:
            return E_FAIL;
        }
    } catch (const OdError&) {
        return E_FAIL;
    }
}
