#include "platform/render/WidePolylineBands.h"

#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <algorithm>
#include <cmath>

namespace {

// A point along a segment's middle line and the half width there; `across`
// is the unit vector to the band's left edge.
struct BandStation
{
    OdGePoint2d at;
    double half = 0.0;
    OdGePoint2d across;
};

// The stations of the segment from `from` to `to` with `bulge`: its two
// ends for a straight one, samples along the arc for a curved one.
std::vector<BandStation> SegmentStations(const OdGePoint2d& from, const OdGePoint2d& to, double bulge, double startHalf,
                                         double endHalf, double pixelsPerUnit)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return {};
    if (bulge == 0.0) {
        const OdGePoint2d left(-dy / length, dx / length);
        return {{from, startHalf, left}, {to, endHalf, left}};
    }
    const OdGeCurveSeg2d arc = OdGeCurveSeg2d::FromBulge(from, to, bulge);
    // Clamped before it becomes a whole number: an arc of a far-off vertex
    // is longer in pixels than an int holds.
    const double pixels = arc.length() * pixelsPerUnit / 4.0;
    const int steps = std::isfinite(pixels) ? int(std::clamp(pixels, 4.0, 360.0)) : 4;
    std::vector<BandStation> stations;
    for (int k = 0; k <= steps; ++k) {
        const double a = arc.startAngle + arc.sweep * k / steps;
        const OdGePoint2d outward(std::cos(a), std::sin(a));
        // Left of the way the arc runs: towards the centre when it turns left.
        const OdGePoint2d left = arc.sweep > 0.0 ? OdGePoint2d(-outward.x, -outward.y) : outward;
        stations.push_back({arc.pointAt(double(k) / steps), startHalf + (endHalf - startHalf) * k / steps, left});
    }
    return stations;
}

OdGePoint2d Beside(const BandStation& station, double side)
{
    return OdGePoint2d(station.at.x + side * station.half * station.across.x,
                       station.at.y + side * station.half * station.across.y);
}

} // namespace

std::vector<std::vector<OdGePoint3d>> WidePolylineBands(const OdDbPolyline& polyline, double pixelsPerUnit)
{
    const unsigned count = polyline.numVerts();
    const unsigned segments = polyline.isClosed() ? count : (count > 0 ? count - 1 : 0);
    const double constant = polyline.getConstantWidth();
    std::vector<std::vector<BandStation>> pieces;
    bool wide = false;
    for (unsigned i = 0; i < segments; ++i) {
        double start = 0.0, end = 0.0;
        polyline.getWidthsAt(i, start, end);
        if (!(start > 0.0) && !(end > 0.0))
            start = end = constant;
        start = std::isfinite(start) ? std::max(start, 0.0) : 0.0;
        end = std::isfinite(end) ? std::max(end, 0.0) : 0.0;
        wide = wide || start > 0.0 || end > 0.0;
        OdGePoint2d from, to;
        polyline.getPointAt(i, from);
        polyline.getPointAt((i + 1) % count, to);
        pieces.push_back(
            SegmentStations(from, to, polyline.getBulgeAt(i), start / 2.0, end / 2.0, std::max(pixelsPerUnit, 1e-9)));
    }
    if (!wide)
        return {};
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(polyline.normal());
    const double elevation = polyline.elevation();
    const auto world = [&](const OdGePoint2d& p) { return toWorld.transformPoint(OdGePoint3d(p.x, p.y, elevation)); };
    std::vector<std::vector<OdGePoint3d>> bands;
    for (const std::vector<BandStation>& stations : pieces) {
        if (stations.empty())
            continue;
        std::vector<OdGePoint3d> ring;
        for (const BandStation& station : stations)
            ring.push_back(world(Beside(station, 1.0)));
        for (auto it = stations.rbegin(); it != stations.rend(); ++it)
            ring.push_back(world(Beside(*it, -1.0)));
        bands.push_back(std::move(ring));
    }
    // The wedges: where one segment's end edge meets the next one's start
    // edge at a corner, both sides, so the outside of the corner is filled.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t next = i + 1;
        if (next == pieces.size() && !polyline.isClosed())
            break;
        const std::vector<BandStation>& a = pieces[i];
        const std::vector<BandStation>& b = pieces[next % pieces.size()];
        if (a.empty() || b.empty())
            continue;
        const BandStation& end = a.back();
        const BandStation& start = b.front();
        for (const double side : {1.0, -1.0})
            bands.push_back({world(end.at), world(Beside(end, side)), world(Beside(start, side))});
    }
    return bands;
}
