/*
 * Alters and orders runs of line and arc segments laid end to end. Offsetting first moves the
 * segments one by one, then finds the joints between surviving neighbours with OdGeIntersect on
 * their whole lines and circles, and lets OdGeWithEnds rebuild each segment between its joints.
 * Moving a single end goes through the same rebuild. Joining moves no geometry: it answers indices
 * into the given pieces and whether each runs backwards.
 */
#include "platform/drawing/OdGeCurveChain2d.h"

#include "platform/drawing/OdGeCurveIntersect2d.h"

#include <limits>

OdGeCurveSeg2d OdGeWithEnds(const OdGeCurveSeg2d& seg, const OdGePoint2d& from, const OdGePoint2d& to)
{
    if (!seg.isArc)
        return OdGeCurveSeg2d::Line(from, to);
    const double a0 = (from - seg.center).angle();
    const double a1 = (to - seg.center).angle();
    // The turn is measured in the segment's own sense: a clockwise arc from 90 to 0 degrees gets
    // -90, not +270.
    double sweep = seg.sweep >= 0.0 ? OdGeNormalizeAngle(a1 - a0) : -OdGeNormalizeAngle(a0 - a1);
    // Equal ends give a turn of 0, which for a full circle has to mean the whole turn.
    if (sweep == 0.0 && seg.isFullCircle())
        sweep = seg.sweep;
    OdGeCurveSeg2d arc = OdGeCurveSeg2d::Arc(seg.center, seg.radius, a0, sweep);
    // The given points replace those computed from the angles, so neighbours handed the same joint
    // share it exactly.
    arc.start = from;
    arc.end = to;
    return arc;
}

std::optional<OdGeCurveSeg2d> OdGeWithEndMovedTo(const OdGeCurveSeg2d& seg, bool atEnd, const OdGePoint2d& toward)
{
    const OdGePoint2d kept = atEnd ? seg.startPoint() : seg.endPoint();
    const OdGePoint2d moved = seg.closestPoint(toward, true);
    if (moved.distanceTo(kept) <= OdGePlanTolerance(kept))
        return std::nullopt;
    if (!seg.isArc) {
        // A line keeps its direction: the new end lies ahead of the end kept.
        const double t = seg.paramOf(moved);
        // Written as negations so that a parameter that is not a number is refused too.
        if (atEnd ? !(t > 0.0) : !(t < 1.0))
            return std::nullopt;
    }
    return atEnd ? OdGeWithEnds(seg, kept, moved) : OdGeWithEnds(seg, moved, kept);
}

std::vector<OdGeCurveSeg2d> OdGeOffsetChain(const std::vector<OdGeCurveSeg2d>& chain, bool closed, double distance)
{
    std::vector<OdGeCurveSeg2d> moved;
    std::vector<OdGePoint2d> vertices; // the original start of each kept segment
    for (const OdGeCurveSeg2d& seg : chain) {
        // When a segment drops out its neighbours become adjacent, and their joint is judged by
        // the start of the later one.
        if (std::optional<OdGeCurveSeg2d> off = seg.offset(distance)) {
            moved.push_back(*off);
            vertices.push_back(seg.startPoint());
        }
    }
    const std::size_t n = moved.size();
    if (n < 2)
        return moved;
    // Joints are gathered apart from `moved`, so each crossing is computed on uncut offsets.
    std::vector<OdGePoint2d> starts(n);
    std::vector<OdGePoint2d> ends(n);
    for (std::size_t i = 0; i < n; ++i) {
        starts[i] = moved[i].startPoint();
        ends[i] = moved[i].endPoint();
    }
    const std::size_t joints = closed ? n : n - 1;
    for (std::size_t i = 0; i < joints; ++i) {
        const std::size_t next = (i + 1) % n;
        const OdGeCurveSeg2d& a = moved[i];
        const OdGeCurveSeg2d& b = moved[next];
        // Tangent or collinear neighbours still touch after the offset; for collinear lines
        // OdGeIntersect would find no crossing.
        if (a.endPoint().isEqualTo(b.startPoint(), OdGeTol(OdGePlanTolerance(a.endPoint()))))
            continue;
        // Neighbours meet where their offsets cross nearest the vertex they shared.
        const OdGePoint2d vertex = vertices[next];
        double best = std::numeric_limits<double>::infinity();
        OdGePoint2d meet;
        // Lines (0,0)-(10,0) and (10,0)-(10,10) offset by 1 become y = 1 and x = 9, which meet at
        // (9,1).
        for (const OdGeCurveHit2d& hit : OdGeIntersect(a, b, true, true)) {
            const double d = hit.point.distanceTo(vertex);
            if (d < best) {
                best = d;
                meet = hit.point;
            }
        }
        // Without a crossing both keep their plain offset ends and the gap stays open.
        if (best == std::numeric_limits<double>::infinity())
            continue;
        ends[i] = meet;
        starts[next] = meet;
    }
    std::vector<OdGeCurveSeg2d> answer;
    for (std::size_t i = 0; i < n; ++i)
        answer.push_back(OdGeWithEnds(moved[i], starts[i], ends[i]));
    return answer;
}

std::vector<OdGeChainLink> OdGeJoinChain(const std::vector<OdGeCurveSeg2d>& pieces, std::size_t first, double tolerance)
{
    std::vector<OdGeChainLink> chain;
    if (first >= pieces.size())
        return chain;
    std::vector<bool> used(pieces.size(), false);
    used[first] = true;
    chain.push_back({first, false});
    OdGePoint2d head = pieces[first].startPoint();
    OdGePoint2d tail = pieces[first].endPoint();
    const OdGeTol tol(tolerance);
    // Passes repeat because a piece skipped early may fit once the chain has grown. Each piece is
    // used once, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (used[i])
                continue;
            const OdGePoint2d s = pieces[i].startPoint();
            const OdGePoint2d e = pieces[i].endPoint();
            if (s.isEqualTo(tail, tol) || e.isEqualTo(tail, tol)) {
                // A piece that fits both ways is taken unreversed. The tail then moves to the
                // piece's far end.
                const bool reversed = !s.isEqualTo(tail, tol);
                chain.push_back({i, reversed});
                tail = reversed ? s : e;
            } else if (e.isEqualTo(head, tol) || s.isEqualTo(head, tol)) {
                const bool reversed = !e.isEqualTo(head, tol);
                chain.insert(chain.begin(), {i, reversed});
                head = reversed ? e : s;
            } else {
                continue;
            }
            used[i] = true;
            grew = true;
        }
    }
    return chain;
}
