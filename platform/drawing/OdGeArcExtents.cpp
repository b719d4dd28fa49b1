/*
 * Grows a box by the ends of an arc and by the points where one of its coordinates turns back. The
 * bulge function carries a segment from its plane into world space and adds its ends. If the
 * segment is curved, it passes the arc on to the elliptical function, which searches each axis.
 */
#include "platform/drawing/OdGeArcExtents.h"

#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/WrappedAngle.h"

#include <cmath>
#include <numbers>

void OdGeAddEllipticalArcExtents(const OdGePoint3d& center, const OdGeVector3d& major, const OdGeVector3d& minor,
                                 double startParam, double sweep, OdGeExtents3d& box)
{
    // A backward arc covers the same points as a forward one from its other end: start 90° with
    // sweep -90° becomes start 0° with sweep 90°.
    if (sweep < 0) {
        startParam += sweep;
        sweep = -sweep;
    }
    const bool full = sweep >= 2.0 * std::numbers::pi;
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
        // The two turning points lie half a turn apart. With major (2,0,0), minor (0,1,0) and t
        // from 0 to pi, the y axis adds t = pi/2, where y is 1.
        for (double t : {t0, t0 + std::numbers::pi}) {
            if (full || WrappedAngle(t - startParam) <= sweep)
                box.addPoint(pointAt(t));
        }
    }
}

void OdGeAddBulgeExtents(const OdGePoint2d& from, const OdGePoint2d& to, double bulge, double elevation,
                         const OdGeVector3d& normal, OdGeExtents3d& box)
{
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
    box.addPoint(toWorld.transformPoint(OdGePoint3d(from.x, from.y, elevation)));
    box.addPoint(toWorld.transformPoint(OdGePoint3d(to.x, to.y, elevation)));
    const OdGeCurveSeg2d seg = OdGeCurveSeg2d::FromBulge(from, to, bulge);
    if (!seg.isArc)
        return;
    OdGeAddEllipticalArcExtents(toWorld.transformPoint(OdGePoint3d(seg.center.x, seg.center.y, elevation)),
                                toWorld.transformVector(OdGeVector3d(seg.radius, 0, 0)),
                                toWorld.transformVector(OdGeVector3d(0, seg.radius, 0)), seg.startAngle, seg.sweep,
                                box);
}
