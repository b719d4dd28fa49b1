#include "platform/kernel/ZrCurvesHelper.h"

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/WrappedAngle.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

} // namespace

void ZrCurvesHelper::AddCircularArcExtents(const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                           double startAngle, double sweep, OdGeExtents3d& box)
{
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
    AddEllipticalArcExtents(center, toWorld.transformVector(OdGeVector3d(radius, 0, 0)),
                            toWorld.transformVector(OdGeVector3d(0, radius, 0)), startAngle, sweep, box);
}

void ZrCurvesHelper::AddEllipticalArcExtents(const OdGePoint3d& center, const OdGeVector3d& major,
                                             const OdGeVector3d& minor, double startParam, double sweep,
                                             OdGeExtents3d& box)
{
    if (sweep < 0) {
        startParam += sweep;
        sweep = -sweep;
    }
    const bool full = sweep >= kTwoPi;
    const auto pointAt = [&](double t) { return center + major * std::cos(t) + minor * std::sin(t); };
    box.addPoint(pointAt(startParam));
    box.addPoint(pointAt(startParam + sweep));
    const double uc[3] = {major.x, major.y, major.z};
    const double vc[3] = {minor.x, minor.y, minor.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (uc[axis] == 0.0 && vc[axis] == 0.0)
            continue; // the curve is flat along this axis
        // The coordinate's derivative -u·sin t + v·cos t vanishes here.
        const double t0 = std::atan2(vc[axis], uc[axis]);
        for (double t : {t0, t0 + std::numbers::pi}) {
            if (full || WrappedAngle(t - startParam) <= sweep)
                box.addPoint(pointAt(t));
        }
    }
}

void ZrCurvesHelper::AddBulgeSegmentExtents(const OdGePoint2d& from, const OdGePoint2d& to, double bulge,
                                            double elevation, const OdGeVector3d& normal, OdGeExtents3d& box)
{
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
    const OdGePoint3d a = toWorld.transformPoint(OdGePoint3d(from.x, from.y, elevation));
    const OdGePoint3d b = toWorld.transformPoint(OdGePoint3d(to.x, to.y, elevation));
    box.addPoint(a);
    box.addPoint(b);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0.0 || chord == 0.0)
        return;
    const double sweep = 4.0 * std::atan(bulge); // signed: a negative bulge turns clockwise
    // The centre lies on the chord's perpendicular bisector, at a signed
    // distance that puts the arc on the bulge's side.
    const double h = chord * (1.0 - bulge * bulge) / (4.0 * bulge);
    const double cx = (from.x + to.x) / 2 - dy / chord * h;
    const double cy = (from.y + to.y) / 2 + dx / chord * h;
    const double radius = std::hypot(from.x - cx, from.y - cy);
    const double start = std::atan2(from.y - cy, from.x - cx);
    AddCircularArcExtents(toWorld.transformPoint(OdGePoint3d(cx, cy, elevation)), normal, radius, start, sweep, box);
}

bool ZrCurvesHelper::CreateSislObjectFromDbObject(const OdDbSpline* spline, CZrSislCurveAutoPtr& curve, bool)
{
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
