/*
 * Measures circular arcs and spline curves by handing them to the geometry classes, and copies a
 * spline's curve for its caller. Boxes are added to, so one box can gather several curves.
 */
#include "platform/kernel/ZrCurvesHelper.h"

#include "platform/drawing/OdGeArcExtents.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbSpline.h"

void ZrCurvesHelper::AddCircularArcExtents(const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                           double startAngle, double sweep, OdGeExtents3d& box)
{
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
    // A circle is passed as an ellipse whose two perpendicular half axes both have the radius as
    // length.
    OdGeAddEllipticalArcExtents(center, toWorld.transformVector(OdGeVector3d(radius, 0, 0)),
                                toWorld.transformVector(OdGeVector3d(0, radius, 0)), startAngle, sweep, box);
}

bool ZrCurvesHelper::CreateSislObjectFromDbObject(const OdDbSpline* spline, CZrSislCurveAutoPtr& curve, bool)
{
    // Cleared first, so a false result leaves no earlier curve behind.
    curve.reset();
    if (!spline || !spline->curve().isValid())
        return false;
    curve = std::make_unique<OdGeNurbCurve3d>(spline->curve());
    return true;
}

bool ZrCurvesHelper::GetSislObjectExtents(const OdGeNurbCurve3d& curve, OdGeExtents3d& box, bool)
{
    // Both requests get the exact box: the curve has no cheaper honest one.
    if (!curve.isValid())
        return false;
    curve.addExtents(box);
    return true;
}
