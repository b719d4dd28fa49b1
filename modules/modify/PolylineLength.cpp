/*
 * Moves one end of an open polyline by rewriting the end vertex and the bulge of the segment
 * beside it. Both functions read the old geometry from `shape` and write only to `poly`, so
 * `shape` must match the polyline on entry and is out of date after a call that returns true. Each
 * works out the new end segment before its first write, so a refusal leaves the polyline as it
 * was.
 */
#include "modules/modify/PolylineLength.h"

#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <cmath>
#include <numeric>

bool SetPolylineLength(OdDbPolyline* poly, const PlanShape& shape, bool atStart, double wanted)
{
    const std::vector<OdGeCurveSeg2d>& segs = shape.segs;
    // Segment i must run from vertex i to vertex i + 1, as the indices below rely on it. `!(wanted
    // > 0.0)` turns away NaN as well as zero and negative lengths.
    if (shape.closed || segs.empty() || segs.size() + 1 != poly->numVerts() || !(wanted > 0.0))
        return false;
    const double total = std::accumulate(segs.begin(), segs.end(), 0.0,
                                         [](double sum, const OdGeCurveSeg2d& s) { return sum + s.length(); });
    const unsigned int last = poly->numVerts() - 1;
    if (wanted >= total) {
        // The end segment runs on; an arc's parameter, like a line's, goes
        // with its length.
        const OdGeCurveSeg2d& end = atStart ? segs.front() : segs.back();
        if (!(end.length() > 0.0))
            return false;
        // Extra length as a fraction of the end segment: lengths 4 and 5 with `wanted` 12 give 3 /
        // 5 = 0.6, so the last segment runs from 0 to 1.6.
        const double more = (wanted - total) / end.length();
        if (end.isArc && (1.0 + more) * std::fabs(end.sweep) >= kOdGeTwoPi)
            return false;
        const OdGeCurveSeg2d longer = atStart ? end.between(-more, 1.0) : end.between(0.0, 1.0 + more);
        if (atStart) {
            poly->setPointAt(0, longer.startPoint());
            poly->setBulgeAt(0, longer.bulge());
        } else {
            poly->setPointAt(last, longer.endPoint());
            poly->setBulgeAt(last - 1, longer.bulge());
        }
        return true;
    }
    // Shorter: walk from the end that stays to where the new end falls.
    double kept = 0.0;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const std::size_t i = atStart ? segs.size() - 1 - k : k;
        const double length = segs[i].length();
        // A segment of no length is passed over here, since `kept` stays below `wanted`, so the
        // division below never meets zero.
        if (kept + length < wanted) {
            kept += length;
            continue;
        }
        const double share = (wanted - kept) / length;
        const OdGeCurveSeg2d cut = atStart ? segs[i].between(1.0 - share, 1.0) : segs[i].between(0.0, share);
        if (atStart) {
            for (std::size_t j = 0; j < i; ++j)
                poly->removeVertexAt(0);
            poly->setPointAt(0, cut.startPoint());
            poly->setBulgeAt(0, cut.bulge());
        } else {
            // Going from the back keeps the lower indices valid; vertex i + 1 stays to become the
            // new end.
            for (unsigned int j = last; j > i + 1; --j)
                poly->removeVertexAt(j);
            poly->setPointAt(unsigned(i) + 1, cut.endPoint());
            poly->setBulgeAt(unsigned(i), cut.bulge());
            poly->setBulgeAt(unsigned(i) + 1, 0.0); // an open polyline's last vertex starts no segment
        }
        return true;
    }
    // Walking from the back adds the lengths in another order than `total`, so rounding may leave
    // no segment to cut.
    return false;
}

bool SetPolylineEnd(OdDbPolyline* poly, const PlanShape& shape, bool atStart, const OdGePoint2d& toward)
{
    const std::vector<OdGeCurveSeg2d>& segs = shape.segs;
    if (shape.closed || segs.empty() || segs.size() + 1 != poly->numVerts())
        return false;
    const std::optional<OdGeCurveSeg2d> moved =
        OdGeWithEndMovedTo(atStart ? segs.front() : segs.back(), !atStart, toward);
    if (!moved)
        return false;
    const unsigned int last = poly->numVerts() - 1;
    if (atStart) {
        poly->setPointAt(0, moved->startPoint());
        poly->setBulgeAt(0, moved->bulge());
    } else {
        poly->setPointAt(last, moved->endPoint());
        poly->setBulgeAt(last - 1, moved->bulge());
    }
    return true;
}
