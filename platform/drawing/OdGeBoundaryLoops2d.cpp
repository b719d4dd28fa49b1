/*
 * Finds the closed loop of lines and arcs around a point, with the islands inside it, and tests
 * points against loops. FindAround turns the segments into edges, splits them where they meet and
 * builds a graph of shared ends in which an edge can be walked both ways. A ray from the point
 * picks an edge, and walking the face beside it gives a loop, counter-clockwise for the region and
 * clockwise for an island. Splitting and joining share one tolerance scaled to the coordinates.
 * LoopOfCurve needs no graph, as its segments must already form a chain.
 */
#include "platform/drawing/OdGeBoundaryLoops2d.h"

#include "platform/drawing/OdGeCurveIntersect2d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <set>

namespace BoundaryLoops {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Positive when b points to the left of a. The choice of which way to walk an edge rests on this
// sign.
double Cross(const OdGeVector2d& a, const OdGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// A piece in the plan: a segment from a to b, or an arc about c turning
// `sweep` radians (counter-clockwise positive) from the angle `from`.
struct Edge
{
    // For an arc, a and b must stay at the two ends of the sweep, and the sweep must not be zero,
    // because parameterOf and box divide by it. The source survives splitting, so a loop can tell
    // which input curves bound it.
    bool isArc = false;
    OdGePoint2d a, b, c;
    double radius = 0.0;
    double from = 0.0;
    double sweep = 0.0;
    std::size_t source = 0;

    // The parameter runs from 0 at a to 1 at b, evenly in length for both kinds, so the code that
    // cuts edges need not know which kind it has.
    OdGePoint2d at(double t) const
    {
        if (!isArc)
            return a + (b - a) * t;
        const double angle = from + sweep * t;
        return {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
    }
    // The direction of travel at t.
    OdGeVector2d tangent(double t) const
    {
        // A line's direction is not of unit length, unlike an arc's, so use only where it points
        // and not its size.
        if (!isArc)
            return b - a;
        const double angle = from + sweep * t;
        const double sign = sweep >= 0 ? 1.0 : -1.0;
        return OdGeVector2d(-std::sin(angle), std::cos(angle)) * sign;
    }
    double length() const { return isArc ? std::fabs(sweep) * radius : a.distanceTo(b); }
    // The parameter of a point on the edge.
    double parameterOf(const OdGePoint2d& p) const
    {
        if (!isArc) {
            // The projection onto the line is not clamped: from (0,0) to (10,0), the point (5,3)
            // gives 0.5 and (12,0) gives 1.2. The caller has to check the range and the distance.
            const OdGeVector2d d = b - a;
            const double dd = d.dotProduct(d);
            return dd > 0 ? (p - a).dotProduct(d) / dd : 0.0;
        }
        // The turn is brought to the sign of the sweep, so the quotient grows along the direction
        // of travel: from 0 with sweep -pi/2, a point at -pi/4 gives 0.5.
        double turn = std::atan2(p.y - c.y, p.x - c.x) - from;
        if (sweep >= 0) {
            turn = std::fmod(turn, kTwoPi);
            if (turn < 0)
                turn += kTwoPi;
        } else {
            turn = std::fmod(turn, kTwoPi);
            if (turn > 0)
                turn -= kTwoPi;
        }
        // A point just before the start reads as a whole turn away.
        if (std::fabs(turn) > std::fabs(sweep) && std::fabs(turn) - std::fabs(sweep) > kPi)
            turn = 0.0;
        return turn / sweep;
    }
    // Needs t0 below t1 to keep the direction of travel. Centre, radius and source come with the
    // copy. The second half of an arc from 0 with sweep pi starts at pi/2 and sweeps pi/2.
    Edge part(double t0, double t1) const
    {
        Edge e = *this;
        e.a = at(t0);
        e.b = at(t1);
        if (isArc) {
            e.from = from + sweep * t0;
            e.sweep = sweep * (t1 - t0);
        }
        return e;
    }
    OdGeCurveSeg2d segment() const
    {
        return isArc ? OdGeCurveSeg2d::Arc(c, radius, from, sweep) : OdGeCurveSeg2d::Line(a, b);
    }
    void box(OdGePoint2d& low, OdGePoint2d& high) const
    {
        low = OdGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y));
        high = OdGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y));
        if (!isArc)
            return;
        // The quadrant points the arc passes.
        for (int k = -4; k <= 4; ++k) {
            const double angle = k * kPi / 2;
            const double t = (angle - from) / sweep;
            // The ends are in the box already, so 0 and 1 are left out. Dividing by the signed
            // sweep makes one test serve both directions.
            if (t > 0 && t < 1) {
                const OdGePoint2d p = at(t);
                low = OdGePoint2d(std::min(low.x, p.x), std::min(low.y, p.y));
                high = OdGePoint2d(std::max(high.x, p.x), std::max(high.y, p.y));
            }
        }
    }
};

// The edges of the segments; segments of no length give none. A full
// circle becomes two halves so that every edge has two ends.
std::vector<Edge> PlanEdges(const std::vector<OdGeCurveSeg2d>& segments, const std::vector<std::size_t>& sources)
{
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const OdGeCurveSeg2d& segment = segments[i];
        // A segment without an entry in the list goes by its own index.
        const std::size_t source = i < sources.size() ? sources[i] : i;
        Edge e;
        e.source = source;
        if (!segment.isArc) {
            e.a = segment.start;
            e.b = segment.end;
            if (e.a.distanceTo(e.b) > 0)
                edges.push_back(e);
            continue;
        }
        // The negated comparisons turn away NaN as well as zero.
        if (!(segment.radius > 0) || !(std::fabs(segment.sweep) > 0))
            continue;
        e.isArc = true;
        e.c = segment.center;
        e.radius = segment.radius;
        if (segment.isFullCircle()) {
            // Both halves keep the circle's direction and source: a start of 0 and a positive
            // sweep give 0 to pi and pi to 2pi. The angles must be set before at() can work out
            // the ends.
            for (double from : {segment.startAngle, segment.startAngle + kPi}) {
                e.from = from;
                e.sweep = segment.sweep > 0 ? kPi : -kPi;
                e.a = e.at(0);
                e.b = e.at(1);
                edges.push_back(e);
            }
            continue;
        }
        e.from = segment.startAngle;
        e.sweep = segment.sweep;
        e.a = e.at(0);
        e.b = e.at(1);
        edges.push_back(e);
    }
    return edges;
}

// Splits every edge where another crosses, touches or overlaps it.
std::vector<Edge> SplitEdges(const std::vector<Edge>& edges, double tol)
{
    // Cuts are gathered as parameters of the unsplit edges and applied at the end, so indices and
    // parameters stay valid while pairs are compared.
    std::vector<std::vector<double>> cuts(edges.size());
    std::vector<OdGePoint2d> lows(edges.size()), highs(edges.size());
    std::vector<OdGeCurveSeg2d> segments;
    segments.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        edges[i].box(lows[i], highs[i]);
        segments.push_back(edges[i].segment());
    }
    std::vector<std::size_t> order(edges.size());
    std::iota(order.begin(), order.end(), 0);
    // With the edges in order of their left sides, the inner loop can stop at the first one that
    // starts beyond the right side of edge i, since the rest start no further left.
    std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return lows[l].x < lows[r].x; });
    auto cutAtParameter = [&](std::size_t i, double t) {
        // The margin is the tolerance as a share of the length: a tolerance of 1e-8 on a length of
        // 10 gives 1e-9. A cut nearer to an end would only split off a piece shorter than the
        // tolerance. For an edge no longer than the tolerance the margin is 1, so it is not cut.
        const double margin = tol / std::max(edges[i].length(), tol);
        if (t > margin && t < 1 - margin)
            cuts[i].push_back(t);
    };
    auto cutAt = [&](std::size_t i, const OdGePoint2d& p) { cutAtParameter(i, edges[i].parameterOf(p)); };
    auto endOn = [&](std::size_t i, const OdGePoint2d& p) {
        const Edge& e = edges[i];
        // Clamping measures the distance to the edge itself and not to its extension, so an end
        // lying in line with the edge but beyond it makes no cut.
        const double t = std::clamp(e.parameterOf(p), 0.0, 1.0);
        if (e.at(t).distanceTo(p) <= tol)
            cutAt(i, p);
    };
    for (std::size_t oi = 0; oi < order.size(); ++oi) {
        const std::size_t i = order[oi];
        for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
            const std::size_t j = order[oj];
            if (lows[j].x > highs[i].x + tol)
                break;
            if (lows[j].y > highs[i].y + tol || highs[j].y < lows[i].y - tol)
                continue;
            for (const OdGeCurveHit2d& hit : OdGeIntersect(segments[i], segments[j])) {
                cutAtParameter(i, hit.paramA);
                cutAtParameter(j, hit.paramB);
            }
            // Touching and overlapping ends, which parallel lines and
            // circles of one centre do not report as crossings.
            endOn(i, edges[j].a);
            endOn(i, edges[j].b);
            endOn(j, edges[i].a);
            endOn(j, edges[i].b);
        }
    }
    std::vector<Edge> split;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        std::vector<double>& t = cuts[i];
        // With 0 and 1 added, an edge without cuts comes back whole. The same crossing may be
        // reported several times, and the threshold below drops the empty pieces between equal
        // cuts.
        t.push_back(0.0);
        t.push_back(1.0);
        std::sort(t.begin(), t.end());
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k + 1] - t[k] > 1e-12)
                split.push_back(edges[i].part(t[k], t[k + 1]));
    }
    return split;
}

// The edges joined at shared ends, with the faces they bound.
class PlanGraph
{
public:
    // The steps depend on their order. Repeats go before dangling edges, because a loose line
    // drawn twice would give each of its ends two edges and would not look loose. The leaving
    // lists come last so that they hold only active edges. Edges are switched off and not erased,
    // which keeps their indices valid in the parallel vectors.
    PlanGraph(std::vector<Edge> edges, double tol) : m_edges(std::move(edges)), m_tol(tol)
    {
        joinEnds();
        dropRepeats();
        dropDanglingEdges();
        orderAroundVertices();
    }

    const std::vector<Edge>& edges() const { return m_edges; }
    bool active(std::size_t edge) const { return m_active[edge]; }
    // Meaningful only for active edges. The number is a vertex that stands for the group, so
    // numbers may have gaps and serve only for comparing.
    std::size_t component(std::size_t edge) const { return m_component[edge]; }

    // The edges a ray from `origin` along `direction` meets, nearest first:
    // (distance, edge, point).
    struct Hit
    {
        double distance;
        std::size_t edge;
        OdGePoint2d point;
    };
    // The direction must have unit length: the distances rely on it, and the quadratic for arcs
    // leaves out its leading coefficient.
    std::vector<Hit> hits(const OdGePoint2d& origin, const OdGeVector2d& direction) const
    {
        std::vector<Hit> found;
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            if (!m_active[i])
                continue;
            const Edge& e = m_edges[i];
            if (!e.isArc) {
                const OdGeVector2d d = e.b - e.a;
                const double denominator = Cross(direction, d);
                if (denominator == 0)
                    continue;
                // Solves origin + direction·s = a + d·u. From (0,0) along (1,0), a line from
                // (2,-1) to (2,1) gives a denominator of 2, s = 2 and u = 0.5.
                const OdGeVector2d w = e.a - origin;
                const double s = Cross(w, d) / denominator;
                const double u = Cross(w, direction) / denominator;
                if (s > 0 && u >= 0 && u <= 1)
                    found.push_back({s, i, origin + direction * s});
                continue;
            }
            const OdGeVector2d w = origin - e.c;
            // The distances are the roots of s² + 2bs + cc = 0. From (0,0) along (1,0), a circle
            // about (5,0) of radius 2 gives b = -5, cc = 21 and disc = 4, so s is 3 and 7.
            const double b = w.dotProduct(direction);
            const double cc = w.dotProduct(w) - e.radius * e.radius;
            const double disc = b * b - cc;
            if (disc < 0)
                continue;
            for (double s : {-b - std::sqrt(disc), -b + std::sqrt(disc)}) {
                if (!(s > 0))
                    continue;
                const OdGePoint2d p = origin + direction * s;
                const double t = e.parameterOf(p);
                if (t >= 0 && t <= 1)
                    found.push_back({s, i, p});
            }
        }
        std::sort(found.begin(), found.end(), [](const Hit& l, const Hit& r) { return l.distance < r.distance; });
        return found;
    }

    // The face on the left of the half edge (edge, forward) as a loop; an
    // empty loop when the walk does not close.
    std::vector<std::pair<std::size_t, bool>> face(std::size_t edge, bool forward) const
    {
        // Follows next() until it is back at the first half edge. A walk that repeats nothing has
        // at most two half edges per edge, so the limit ends one that circles without meeting its
        // start again.
        std::vector<std::pair<std::size_t, bool>> walk;
        const std::size_t first = halfEdge(edge, forward);
        std::size_t h = first;
        const std::size_t limit = 2 * m_edges.size() + 2;
        do {
            walk.emplace_back(h / 2, h % 2 == 0);
            h = next(h);
            if (walk.size() > limit || h == kNone)
                return {};
        } while (h != first);
        return walk;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Half edge 2e runs along edge e and 2e + 1 runs against it. So h / 2 is the edge, h % 2 the
    // direction and h ^ 1 the same edge the other way; next() and face() rely on this numbering.
    static std::size_t halfEdge(std::size_t edge, bool forward) { return 2 * edge + (forward ? 0 : 1); }
    std::size_t tail(std::size_t h) const { return h % 2 == 0 ? m_ends[h / 2].first : m_ends[h / 2].second; }
    std::size_t head(std::size_t h) const { return h % 2 == 0 ? m_ends[h / 2].second : m_ends[h / 2].first; }

    // The direction a half edge leaves its tail in, taken a little way along
    // it: an arc leaving along a line's direction then turns off to the side
    // it bends to, so the two still have an order.
    double leavingAngle(std::size_t h) const
    {
        const Edge& e = m_edges[h / 2];
        const bool forward = h % 2 == 0;
        if (!e.isArc) {
            const OdGeVector2d d = forward ? e.b - e.a : e.a - e.b;
            return std::atan2(d.y, d.x);
        }
        // The step covers 1e-4 radians, or half of an arc shorter than 2e-4. A counter-clockwise
        // arc starting at angle 0 leaves at about pi/2 + 0.00005, just to the left of a line going
        // straight up.
        const double step = std::min(0.5, 1e-4 / std::fabs(e.sweep));
        const OdGePoint2d from = forward ? e.at(0) : e.at(1);
        const OdGePoint2d to = forward ? e.at(step) : e.at(1 - step);
        return std::atan2(to.y - from.y, to.x - from.x);
    }

    void joinEnds()
    {
        // Ends within the tolerance are one vertex.
        std::vector<OdGePoint2d> points;
        for (const Edge& e : m_edges) {
            points.push_back(e.a);
            points.push_back(e.b);
        }
        // Points 2i and 2i + 1 are the ends of edge i. Nearness is passed on: if A is near B and B
        // is near C, all three become one vertex, even when A and C are further apart than the
        // tolerance.
        std::vector<std::size_t> parent(points.size());
        std::iota(parent.begin(), parent.end(), 0);
        auto find = [&](std::size_t i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        std::vector<std::size_t> order(points.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return points[l].x < points[r].x; });
        for (std::size_t k = 0; k < order.size(); ++k)
            for (std::size_t m = k + 1; m < order.size() && points[order[m]].x - points[order[k]].x <= m_tol; ++m)
                if (points[order[m]].distanceTo(points[order[k]]) <= m_tol)
                    parent[find(order[m])] = find(order[k]);
        std::map<std::size_t, std::size_t> numbers;
        // emplace leaves a root's first number in place, so vertices are numbered from 0 without
        // gaps, as the vectors indexed by them require.
        for (std::size_t i = 0; i < points.size(); ++i)
            numbers.emplace(find(i), numbers.size());
        m_vertexCount = numbers.size();
        m_ends.resize(m_edges.size());
        m_active.assign(m_edges.size(), true);
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            m_ends[i] = {numbers[find(2 * i)], numbers[find(2 * i + 1)]};
            // A line whose ends fell together bounds nothing. An arc can leave a vertex and return
            // to it around an area, so it stays.
            if (m_ends[i].first == m_ends[i].second && !m_edges[i].isArc)
                m_active[i] = false;
        }
    }

    // Two edges along the same path (a line drawn twice, overlapping lines
    // split at each other's ends) bound nothing between them.
    void dropRepeats()
    {
        std::set<std::tuple<std::size_t, std::size_t, long long, long long>> seen;
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            if (!m_active[i])
                continue;
            // The midpoint tells apart edges that share both ends but not the path: from (0,0) to
            // (2,0) a line has (1,0) and a half circle (1,1) or (1,-1). Sorting the ends gives a
            // reversed copy the same key. The first edge stays, and the source of a dropped one
            // does not reach the loops.
            const OdGePoint2d mid = m_edges[i].at(0.5);
            const auto ends = std::minmax(m_ends[i].first, m_ends[i].second);
            const auto key = std::make_tuple(ends.first, ends.second, std::llround(mid.x / (m_tol * 16)),
                                             std::llround(mid.y / (m_tol * 16)));
            if (!seen.insert(key).second)
                m_active[i] = false;
        }
    }

    void dropDanglingEdges()
    {
        // A vertex with one edge cannot lie on a closed loop. Removing that edge may leave its
        // neighbour with one, so the neighbour joins the list and a whole tail is eaten away from
        // its tip. An edge that links two closed loops stays, since its ends keep a degree above
        // one.
        std::vector<int> degree(m_vertexCount, 0);
        std::vector<std::vector<std::size_t>> at(m_vertexCount);
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            if (!m_active[i])
                continue;
            ++degree[m_ends[i].first];
            ++degree[m_ends[i].second];
            at[m_ends[i].first].push_back(i);
            at[m_ends[i].second].push_back(i);
        }
        std::vector<std::size_t> loose;
        for (std::size_t v = 0; v < m_vertexCount; ++v)
            if (degree[v] == 1)
                loose.push_back(v);
        while (!loose.empty()) {
            const std::size_t v = loose.back();
            loose.pop_back();
            for (std::size_t i : at[v]) {
                // The lists are not updated when an edge goes, so it may already be off by the
                // time its other end is handled.
                if (!m_active[i])
                    continue;
                m_active[i] = false;
                const std::size_t other = m_ends[i].first == v ? m_ends[i].second : m_ends[i].first;
                --degree[v];
                if (--degree[other] == 1)
                    loose.push_back(other);
            }
        }
        // Components, for telling islands apart.
        std::vector<std::size_t> parent(m_vertexCount);
        std::iota(parent.begin(), parent.end(), 0);
        auto find = [&](std::size_t i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        // Runs after the removal, so edges that are switched off join no groups.
        for (std::size_t i = 0; i < m_edges.size(); ++i)
            if (m_active[i])
                parent[find(m_ends[i].first)] = find(m_ends[i].second);
        m_component.resize(m_edges.size());
        for (std::size_t i = 0; i < m_edges.size(); ++i)
            m_component[i] = find(m_ends[i].first);
    }

    void orderAroundVertices()
    {
        m_leaving.assign(m_vertexCount, {});
        m_angle.assign(2 * m_edges.size(), 0.0);
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            if (!m_active[i])
                continue;
            // Each direction is filed under the vertex it leaves. The lists stay unsorted, as
            // next() searches them by angle.
            for (std::size_t h : {2 * i, 2 * i + 1}) {
                m_angle[h] = leavingAngle(h);
                m_leaving[tail(h)].push_back(h);
            }
        }
    }

    // Keeping the face on the left: at the head of h, the half edge that
    // leaves first clockwise from the way back.
    std::size_t next(std::size_t h) const
    {
        const std::size_t twin = h ^ 1;
        // Arriving eastwards, the way back points west, at pi. An edge going north then has a turn
        // of pi/2 and one going east a turn of pi, so north is chosen: the sharpest left turn
        // keeps the face on the left.
        const double back = m_angle[twin];
        std::size_t best = kNone;
        double bestTurn = 0;
        for (std::size_t candidate : m_leaving[head(h)]) {
            double turn = std::fmod(back - m_angle[candidate], kTwoPi);
            // Makes every turn positive. A candidate lying exactly along the way back counts as a
            // whole turn and not as none, so it comes after the other directions.
            if (turn <= 1e-12)
                turn += kTwoPi;
            if (candidate == twin)
                turn = kTwoPi + 1; // back the same way only at a dead end
            if (best == kNone || turn < bestTurn) {
                best = candidate;
                bestTurn = turn;
            }
        }
        return best;
    }

    std::vector<Edge> m_edges;
    double m_tol;
    std::size_t m_vertexCount = 0;
    std::vector<std::pair<std::size_t, std::size_t>> m_ends;
    std::vector<bool> m_active;
    std::vector<std::size_t> m_component;
    std::vector<std::vector<std::size_t>> m_leaving;
    std::vector<double> m_angle;
};

// Needs a closed walk, since each vertex holds only its start and takes its end from the next one.
// The area is signed, positive for counter-clockwise, and FaceAround relies on that sign.
Loop MakeLoop(const std::vector<Edge>& edges, const std::vector<std::pair<std::size_t, bool>>& walk)
{
    Loop loop;
    std::set<std::size_t> sources;
    bool first = true;
    for (const auto& [index, forward] : walk) {
        const Edge& e = edges[index];
        const OdGePoint2d from = forward ? e.a : e.b;
        const OdGePoint2d to = forward ? e.b : e.a;
        const double sweep = e.isArc ? (forward ? e.sweep : -e.sweep) : 0.0;
        // The bulge is the tangent of a quarter of the sweep, so a counter-clockwise half circle
        // has 1. Walking an edge backwards swaps its ends and flips the sign.
        loop.vertices.push_back({from, e.isArc ? std::tan(sweep / 4) : 0.0});
        loop.area += (from.x * to.y - to.x * from.y) / 2;
        // The chord's share misses the area between chord and arc, which is added here with the
        // sign of the sweep. For a unit circle in two halves the chords give 0 and each half adds
        // pi/2, making pi.
        if (e.isArc)
            loop.area += e.radius * e.radius / 2 * (sweep - std::sin(sweep));
        sources.insert(e.source);
        OdGePoint2d low, high;
        e.box(low, high);
        if (first) {
            loop.low = low;
            loop.high = high;
            first = false;
        } else {
            loop.low = OdGePoint2d(std::min(loop.low.x, low.x), std::min(loop.low.y, low.y));
            loop.high = OdGePoint2d(std::max(loop.high.x, high.x), std::max(loop.high.y, high.y));
        }
    }
    loop.sources.assign(sources.begin(), sources.end());
    return loop;
}

// The points of a loop with its arcs in short chords.
std::vector<OdGePoint2d> Outline(const Loop& loop)
{
    std::vector<OdGePoint2d> points;
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& v = loop.vertices[i];
        const OdGePoint2d& to = loop.vertices[(i + 1) % n].start;
        points.push_back(v.start);
        const OdGeCurveSeg2d arc = OdGeCurveSeg2d::FromBulge(v.start, to, v.bulge);
        if (!arc.isArc)
            continue;
        // One chord for each degree or part of one: 10.5 degrees makes 11 chords with 10 points
        // between the ends. The arc's own ends come from the loop's vertices.
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(arc.sweep) / (kPi / 180))));
        for (int k = 1; k < steps; ++k)
            points.push_back(arc.pointAt(double(k) / steps));
    }
    return points;
}

// The face around a point: the nearest edge a ray meets, walked with the
// point on its left. A walk that runs clockwise went round the outside of a
// group of edges the point lies outside of: the next group the ray meets is
// tried.
bool FaceAround(const PlanGraph& graph, const OdGePoint2d& seed, const std::set<std::size_t>* onlyComponent,
                bool wantCounterClockwise, Loop& found, std::size_t* foundComponent = nullptr)
{
    // An odd direction, so the ray passes through no vertex of a drawing
    // laid out along the axes.
    const double angle = 0.2617993877991494 + 0.0123456789;
    const OdGeVector2d direction(std::cos(angle), std::sin(angle));
    // Groups already ruled out by a walk. Further hits on them are passed over, so a group is
    // walked at most once.
    std::set<std::size_t> passed;
    for (const PlanGraph::Hit& hit : graph.hits(seed, direction)) {
        const std::size_t component = graph.component(hit.edge);
        if (onlyComponent && !onlyComponent->count(component))
            continue;
        if (passed.count(component))
            continue;
        const Edge& e = graph.edges()[hit.edge];
        // With the ray going east and the edge running north, the product is positive and the
        // origin, to the west, lies on the left: the edge is walked forward. For an edge running
        // south it is walked backward.
        const bool forward = Cross(direction, e.tangent(e.parameterOf(hit.point))) > 0;
        const auto walk = graph.face(hit.edge, forward);
        if (walk.empty()) {
            passed.insert(component);
            continue;
        }
        Loop loop = MakeLoop(graph.edges(), walk);
        if ((loop.area > 0) == wantCounterClockwise) {
            found = std::move(loop);
            if (foundComponent)
                *foundComponent = component;
            return true;
        }
        passed.insert(component);
    }
    return false;
}

} // namespace

// The segments must come in order, each starting where the last one ended, and the end must meet
// the start. If not, the result is false and the loop stays untouched. Segments of no length are
// dropped first and do not break the chain. Crossings are not looked for.
bool LoopOfCurve(const std::vector<OdGeCurveSeg2d>& segments, std::size_t source, Loop& loop)
{
    const std::vector<Edge> edges = PlanEdges(segments, std::vector<std::size_t>(segments.size(), source));
    if (edges.empty())
        return false;
    // The tolerance follows the largest coordinate among the edge ends and does not fall below
    // 1e-9: coordinates up to 5000 give 5e-6.
    double size = 1.0;
    for (const Edge& e : edges)
        size = std::max({size, std::fabs(e.a.x), std::fabs(e.a.y), std::fabs(e.b.x), std::fabs(e.b.y)});
    const double tol = size * 1e-9;
    std::vector<std::pair<std::size_t, bool>> walk;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (i > 0 && edges[i].a.distanceTo(edges[i - 1].b) > tol)
            return false;
        walk.emplace_back(i, true);
    }
    if (edges.back().b.distanceTo(edges.front().a) > tol)
        return false;
    loop = MakeLoop(edges, walk);
    return true;
}

bool Contains(const Loop& loop, const OdGePoint2d& point)
{
    // The box settles distant points before the costlier outline is built.
    if (point.x < loop.low.x || point.x > loop.high.x || point.y < loop.low.y || point.y > loop.high.y)
        return false;
    const std::vector<OdGePoint2d> outline = Outline(loop);
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const OdGePoint2d& p = outline[i];
        const OdGePoint2d& q = outline[j];
        // Counts the sides that cross the level line to the right of the point; an odd count means
        // inside. Comparing with > on both ends counts a corner at the point's height once for a
        // passing boundary, and rules out level sides, whose division would be by zero. In a unit
        // square, (0.5, 0.5) has just the side at x = 1 to its right.
        if ((p.y > point.y) != (q.y > point.y) && point.x < (q.x - p.x) * (point.y - p.y) / (q.y - p.y) + p.x)
            inside = !inside;
    }
    return inside;
}

Region FindAround(const std::vector<OdGeCurveSeg2d>& segments, const std::vector<std::size_t>& sources,
                  const OdGePoint2d& seed, Islands islands)
{
    Region region;
    std::vector<Edge> edges = PlanEdges(segments, sources);
    if (edges.empty())
        return region;
    double size = 1.0;
    for (const Edge& e : edges)
        size = std::max({size, std::fabs(e.a.x), std::fabs(e.a.y), std::fabs(e.b.x), std::fabs(e.b.y)});
    const double tol = size * 1e-9;
    // The pieces on either side of a crossing compute their ends separately and may differ by
    // rounding, so the graph joins them within the tolerance used for the cuts.
    const PlanGraph graph(SplitEdges(edges, tol), tol);

    std::size_t outerComponent = 0;
    // Without a loop around the seed, the region goes back with found not set by this function.
    if (!FaceAround(graph, seed, nullptr, true, region.outer, &outerComponent))
        return region;
    region.found = true;
    if (islands == Islands::Ignored)
        return region;

    // Every other group of edges inside the region is an island, bounded by
    // the outside of the group.
    std::map<std::size_t, std::size_t> firstEdgeOf;
    // emplace keeps the first active edge of each group, which then stands for the group below.
    for (std::size_t i = 0; i < graph.edges().size(); ++i)
        if (graph.active(i))
            firstEdgeOf.emplace(graph.component(i), i);
    std::vector<Loop> found;
    for (const auto& [component, edge] : firstEdgeOf) {
        if (component == outerComponent)
            continue;
        const Edge& e = graph.edges()[edge];
        // One point speaks for the whole group: an edge meeting the outer loop would have been
        // split there and joined to its component, so a separate group lies on one side of it.
        if (!Contains(region.outer, e.at(0.5)))
            continue;
        // Just left of the group's leftmost point, its outside is met first.
        OdGePoint2d leftmost, low, high;
        bool first = true;
        for (std::size_t i = 0; i < graph.edges().size(); ++i) {
            if (!graph.active(i) || graph.component(i) != component)
                continue;
            const Edge& candidate = graph.edges()[i];
            OdGePoint2d l, h;
            candidate.box(l, h);
            // The lower of two ends at the same left side: the ray rises.
            const OdGePoint2d end =
                candidate.a.x < candidate.b.x || (candidate.a.x == candidate.b.x && candidate.a.y < candidate.b.y)
                    ? candidate.a
                    : candidate.b;
            if (first || l.x < leftmost.x || (end.x == leftmost.x && end.y < leftmost.y)) {
                leftmost = end;
                if (candidate.isArc && l.x < leftmost.x)
                    leftmost = OdGePoint2d(candidate.c.x - candidate.radius, candidate.c.y);
            }
            low = first ? l : OdGePoint2d(std::min(low.x, l.x), std::min(low.y, l.y));
            high = first ? h : OdGePoint2d(std::max(high.x, h.x), std::max(high.y, h.y));
            first = false;
        }
        const double margin = std::max(tol * 1000, std::max(high.x - low.x, high.y - low.y) * 1e-3);
        const OdGePoint2d outside(leftmost.x - margin, leftmost.y - margin * 0.05);
        const std::set<std::size_t> only{component};
        Loop island;
        // Asking for a clockwise walk means an island's area is not positive and its bulges carry
        // the signs of that direction. A group that yields no such walk adds nothing.
        if (FaceAround(graph, outside, &only, false, island))
            found.push_back(std::move(island));
    }
    // An island is nested when another one contains its first vertex; one vertex is enough because
    // separate groups do not cross. With a small square inside a larger one, Nested returns both,
    // and the remaining mode only the larger.
    for (std::size_t i = 0; i < found.size(); ++i) {
        bool nested = false;
        for (std::size_t j = 0; j < found.size() && !nested; ++j)
            nested = j != i && Contains(found[j], found[i].vertices.front().start);
        if (islands == Islands::Nested || !nested)
            region.islands.push_back(found[i]);
    }
    return region;
}

} // namespace BoundaryLoops
