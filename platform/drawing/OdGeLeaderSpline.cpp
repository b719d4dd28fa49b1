#include "platform/drawing/OdGeLeaderSpline.h"

#include "platform/drawing/OdGeNurbCurve3d.h"

#include <algorithm>

namespace {

constexpr std::size_t kMostSolvedVertices = 1000;

} // namespace

std::vector<OdGePoint3d> LeaderSplinePoints(const std::vector<OdGePoint3d>& vertices, int perSpan)
{
    std::vector<OdGePoint3d> distinct;
    for (const OdGePoint3d& p : vertices)
        if (distinct.empty() || p.distanceTo(distinct.back()) > 0.0)
            distinct.push_back(p);
    const std::size_t last = distinct.size() - 1;
    OdGeNurbCurve3d curve;
    // The curve is solved for as a whole, at a cost that grows with the
    // square of the vertices; vertices as dense as these already show the
    // curve joined straight.
    if (distinct.size() < 2 || distinct.size() > kMostSolvedVertices || perSpan < 2 ||
        !curve.setFitPoints(distinct, 3, distinct[1] - distinct[0], distinct[last] - distinct[last - 1]))
        return distinct;
    // The curve passes through the vertices at their chord-length parameters,
    // as the curve was made; the vertices themselves are kept exact.
    double total = 0.0;
    for (std::size_t k = 1; k <= last; ++k)
        total += distinct[k].distanceTo(distinct[k - 1]);
    std::vector<OdGePoint3d> points{distinct.front()};
    double from = 0.0;
    for (std::size_t k = 1; k <= last; ++k) {
        const double to = k == last ? 1.0 : std::min(1.0, from + distinct[k].distanceTo(distinct[k - 1]) / total);
        for (int step = 1; step < perSpan; ++step)
            points.push_back(curve.evalPoint(from + (to - from) * step / perSpan));
        points.push_back(distinct[k]);
        from = to;
    }
    return points;
}
