/*
 * Finds where plan curves cross and which point of a curve is nearest to a given one. Lines and
 * circles are solved in closed form as unbounded shapes, and Within then drops the points outside
 * the segments. Curves known only by evaluation are replaced by chords between their samples; the
 * closed-form routine crosses those chords for a first guess, and Newton's method refines it on
 * the true curve. Refined hits are tested again, since a guess may fail to converge, and
 * SortAndMerge removes crossings found from more than one chord. Samples must be in ascending
 * order, because they also bound the parameters.
 */
#include "platform/drawing/OdGeCurveIntersect2d.h"

#include "platform/drawing/OdGeGoldenMinimum.h"

#include <algorithm>
#include <cmath>

namespace {

// A point known to lie on an axis-parallel line takes that line's coordinate
// exactly, so that lines cut along the axes end on round figures.
void SnapToAxisLine(const OdGeCurveSeg2d& seg, OdGePoint2d& point)
{
    // The comparisons are exact: a nearly level line is not snapped, and a segment of no length
    // has no axis to snap to.
    if (seg.isArc)
        return;
    if (seg.start.y == seg.end.y && seg.start.x != seg.end.x)
        point.y = seg.start.y;
    else if (seg.start.x == seg.end.x && seg.start.y != seg.end.y)
        point.x = seg.start.x;
}

// The floor of 1 keeps relative tolerances from shrinking to nothing near the origin.
double Magnitude(const OdGePoint2d& p)
{
    return std::max({std::fabs(p.x), std::fabs(p.y), 1.0});
}

// The largest of position, extent and 1. Tolerances scale with it because rounding errors grow
// with the coordinates.
double Size(const OdGeCurveSeg2d& seg)
{
    const OdGePoint2d& p = seg.isArc ? seg.center : seg.start;
    return std::max({std::fabs(p.x), std::fabs(p.y), seg.isArc ? seg.radius : seg.length(), 1.0});
}

// The parameter of a point of the segment's line or circle when it lies on
// the segment itself (within `tol` of its ends), else false. An arc's point
// just before its start answers 0.
bool Within(const OdGeCurveSeg2d& seg, bool extended, double tol, double& t)
{
    const double length = seg.isArc ? seg.radius * std::fabs(seg.sweep) : seg.length();
    // `tol` is a distance while `t` is a fraction of the length, so it is divided by the length:
    // 1e-8 on a segment 10 long allows 1e-9.
    const double slack = length > 0.0 ? tol / length : 0.0;
    if (seg.isArc) {
        if (seg.isFullCircle() || extended)
            return true;
        // An arc's parameter counts onward from its start, so a point just before the start reads
        // as nearly a whole turn. On a quarter arc a whole turn is 4: a reading within the slack
        // of 4 is a start hit, and taking 4 off leaves a value close to 0.
        const double wrap = kOdGeTwoPi / std::fabs(seg.sweep);
        if (t >= wrap - slack) {
            t -= wrap;
            return true;
        }
        return t <= 1.0 + slack;
    }
    return extended || (t >= -slack && t <= 1.0 + slack);
}

std::vector<OdGePoint2d> LineLine(const OdGeCurveSeg2d& a, const OdGeCurveSeg2d& b)
{
    const OdGeVector2d d1 = a.end - a.start;
    const OdGeVector2d d2 = b.end - b.start;
    const double den = OdGeCross(d1, d2);
    // The cross product is the two lengths times the sine of the angle between them, so this
    // limits the sine whatever the lengths. A segment of no length gives 0 and also ends here,
    // before the division.
    if (std::fabs(den) <= 1e-12 * d1.length() * d2.length())
        return {};
    const double t = OdGeCross(b.start - a.start, d2) / den;
    OdGePoint2d p = a.start + d1 * t;
    // Snapping to both lines makes a level and an upright line meet at exactly the y of one and
    // the x of the other.
    SnapToAxisLine(a, p);
    SnapToAxisLine(b, p);
    return {p};
}

std::vector<OdGePoint2d> LineCircle(const OdGeCurveSeg2d& line, const OdGePoint2d& c, double r, double tol)
{
    const OdGeVector2d d = line.end - line.start;
    const double l = d.length();
    if (l == 0.0)
        return {};
    const OdGeVector2d u = d * (1.0 / l);
    // Distance along the line from its start to the point nearest the centre; negative when that
    // lies before the start.
    const double s = (c - line.start).dotProduct(u);
    OdGePoint2d foot = line.start + u * s;
    SnapToAxisLine(line, foot);
    const double dist = (c - foot).length();
    if (dist > r + tol)
        return {};
    // Touching within the tolerance counts as one meeting at the foot, rather than two points very
    // close together.
    if (std::fabs(dist - r) <= tol)
        return {foot};
    // Half the chord cut from the line: radius 5 at distance 3 gives 4.
    const double h = std::sqrt(std::max(0.0, r * r - dist * dist));
    OdGePoint2d p1 = foot - u * h;
    OdGePoint2d p2 = foot + u * h;
    SnapToAxisLine(line, p1);
    SnapToAxisLine(line, p2);
    return {p1, p2};
}

std::vector<OdGePoint2d> CircleCircle(const OdGePoint2d& c1, double r1, const OdGePoint2d& c2, double r2, double tol)
{
    const OdGeVector2d between = c2 - c1;
    const double d = between.length();
    // No meeting for concentric circles, circles too far apart, or one inside the other. The first
    // test also keeps `d` from being 0 in the divisions below.
    if (d <= tol || d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol)
        return {};
    // Distance from the first centre to the line through both crossings. Radii 5 and 5 with
    // centres 8 apart give a = 64 / 16 = 4, so h2 = 25 - 16 = 9 and the points lie 3 to either
    // side.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const OdGeVector2d u = between * (1.0 / d);
    OdGePoint2d foot = c1 + u * a;
    // Centres on one level or upright line keep that coordinate free of rounding.
    if (c1.y == c2.y)
        foot.y = c1.y;
    if (c1.x == c2.x)
        foot.x = c1.x;
    const double h2 = r1 * r1 - a * a;
    // Close to touching, the square of the half chord grows in proportion to radius times overlap,
    // so the tolerance is applied to the square. Slightly negative values from circles just apart
    // end here too, before the root.
    if (h2 <= 2.0 * std::max(r1, r2) * tol)
        return {foot};
    const double h = std::sqrt(h2);
    const OdGeVector2d across = OdGeLeftOf(u) * h;
    return {foot - across, foot + across};
}

// How far `p` is from the segment's whole line (positive to the left) or circle (positive
// outside). `slope` is the rate at which that changes as the curve moves by `dp`, which is what a
// Newton step divides by.
double SignedGap(const OdGeCurveSeg2d& seg, const OdGePoint2d& p, const OdGeVector2d& dp, double& slope)
{
    if (seg.isArc) {
        const OdGeVector2d radial = p - seg.center;
        const double l = radial.length();
        slope = l > 0.0 ? radial.dotProduct(dp) / l : 0.0;
        return l - seg.radius;
    }
    const OdGeVector2d d = seg.end - seg.start;
    const double l = d.length();
    const OdGeVector2d u = l > 0.0 ? d * (1.0 / l) : OdGeVector2d(1.0, 0.0);
    slope = OdGeCross(u, dp);
    return OdGeCross(u, p - seg.start);
}

void SortAndMerge(std::vector<OdGeCurveHit2d>& hits)
{
    std::sort(hits.begin(), hits.end(),
              [](const OdGeCurveHit2d& l, const OdGeCurveHit2d& r) { return l.paramA < r.paramA; });
    std::vector<OdGeCurveHit2d> kept;
    // Only the last kept hit is compared, which is enough for neighbouring chords that found the
    // same crossing. The merge distance is a thousand times the plan tolerance because two
    // refinements may stop at slightly different points.
    for (const OdGeCurveHit2d& hit : hits)
        if (kept.empty() || kept.back().point.distanceTo(hit.point) > 1e3 * OdGePlanTolerance(hit.point))
            kept.push_back(hit);
    hits = std::move(kept);
}

} // namespace

std::vector<OdGeCurveHit2d> OdGeIntersect(const OdGeCurveSeg2d& a, const OdGeCurveSeg2d& b, bool extendA, bool extendB)
{
    const double tol = 1e-9 * std::max(Size(a), Size(b));
    std::vector<OdGePoint2d> points;
    if (!a.isArc && !b.isArc)
        points = LineLine(a, b);
    else if (!a.isArc)
        points = LineCircle(a, b.center, b.radius, tol);
    else if (!b.isArc)
        points = LineCircle(b, a.center, a.radius, tol);
    else
        points = CircleCircle(a.center, a.radius, b.center, b.radius, tol);
    std::vector<OdGeCurveHit2d> hits;
    for (const OdGePoint2d& p : points) {
        OdGeCurveHit2d hit{p, a.paramOf(p), b.paramOf(p)};
        // Within may shift the parameters it is given, so the hits are sorted only afterwards.
        if (Within(a, extendA, tol, hit.paramA) && Within(b, extendB, tol, hit.paramB))
            hits.push_back(hit);
    }
    // The helpers answer points in their own order, for instance along `b` when only `b` is a
    // line.
    std::sort(hits.begin(), hits.end(),
              [](const OdGeCurveHit2d& l, const OdGeCurveHit2d& r) { return l.paramA < r.paramA; });
    return hits;
}

std::vector<OdGeCurveHit2d> OdGeIntersect(const OdGeParamCurve2d& a, const OdGeCurveSeg2d& b, bool extendSeg)
{
    std::vector<OdGeCurveHit2d> hits;
    // Written as i + 1 < size so that an empty sample list does not wrap below zero.
    for (std::size_t i = 0; i + 1 < a.samples.size(); ++i) {
        const double t0 = a.samples[i];
        const double t1 = a.samples[i + 1];
        const OdGeCurveSeg2d chord = OdGeCurveSeg2d::Line(a.point(t0), a.point(t1));
        // The chord a little longer, so a crossing at a sample is not lost.
        const OdGeVector2d along = (chord.end - chord.start) * 0.01;
        const OdGeCurveSeg2d wider = OdGeCurveSeg2d::Line(chord.start - along, chord.end + along);
        // The segment is extended here even when the caller did not ask: the chord may pass just
        // beyond its end where the true curve meets it. The real extent is tested on the refined
        // point.
        for (const OdGeCurveHit2d& rough : OdGeIntersect(wider, b, false, true)) {
            // Converts from the lengthened chord, 1.02 times as long and starting 0.01 early, to
            // the original span: 0 becomes -0.01, 0.5 stays 0.5 and 1 becomes 1.01.
            double t = t0 + (t1 - t0) * (rough.paramA * 1.02 - 0.01);
            for (int step = 0; step < 40; ++step) {
                double slope = 0.0;
                const double gap = SignedGap(b, a.point(t), a.derivative(t), slope);
                if (std::fabs(gap) <= 1e-3 * kOdGeNumericTolerance * Magnitude(a.point(t)) || slope == 0.0)
                    break;
                // Clamped to the whole curve, not this span, so a step may leave the span; the
                // range test below deals with that.
                t = std::clamp(t - gap / slope, a.samples.front(), a.samples.back());
            }
            const OdGePoint2d p = a.point(t);
            double slope = 0.0;
            // The loop also ends on a zero slope or after 40 steps, so the gap is measured afresh.
            if (std::fabs(SignedGap(b, p, a.derivative(t), slope)) > kOdGeNumericTolerance * std::max(1.0, Size(b)))
                continue;
            OdGeCurveHit2d hit{p, t, b.paramOf(p)};
            const double tol = 1e-9 * Size(b);
            // A refinement that wandered off to another span's crossing is dropped. The 2 percent
            // margin covers the lengthened chord.
            if (t >= t0 - (t1 - t0) * 0.02 && t <= t1 + (t1 - t0) * 0.02 && Within(b, extendSeg, tol, hit.paramB))
                hits.push_back(hit);
        }
    }
    SortAndMerge(hits);
    return hits;
}

std::vector<OdGeCurveHit2d> OdGeIntersect(const OdGeParamCurve2d& a, const OdGeParamCurve2d& b)
{
    std::vector<OdGeCurveHit2d> hits;
    for (std::size_t i = 0; i + 1 < a.samples.size(); ++i) {
        const OdGeCurveSeg2d chordA = OdGeCurveSeg2d::Line(a.point(a.samples[i]), a.point(a.samples[i + 1]));
        for (std::size_t j = 0; j + 1 < b.samples.size(); ++j) {
            const OdGeCurveSeg2d chordB = OdGeCurveSeg2d::Line(b.point(b.samples[j]), b.point(b.samples[j + 1]));
            for (const OdGeCurveHit2d& rough : OdGeIntersect(chordA, chordB)) {
                double t = a.samples[i] + (a.samples[i + 1] - a.samples[i]) * rough.paramA;
                double s = b.samples[j] + (b.samples[j + 1] - b.samples[j]) * rough.paramB;
                // Newton's method on A(t) - B(s) = 0.
                for (int step = 0; step < 40; ++step) {
                    const OdGeVector2d f = a.point(t) - b.point(s);
                    if (f.length() <= kOdGeNumericTolerance * 1e-3 * std::max(1.0, Magnitude(a.point(t))))
                        break;
                    // Both unknowns are solved together by Cramer's rule, with the second curve's
                    // derivative negated because B is subtracted. Parallel tangents make the
                    // determinant 0 and stop the steps; the distance test after the loop then
                    // decides.
                    const OdGeVector2d da = a.derivative(t);
                    const OdGeVector2d db = b.derivative(s) * -1.0;
                    const double det = OdGeCross(da, db);
                    if (det == 0.0)
                        break;
                    t -= OdGeCross(f, db) / det;
                    s -= OdGeCross(da, f) / det;
                    t = std::clamp(t, a.samples.front(), a.samples.back());
                    s = std::clamp(s, b.samples.front(), b.samples.back());
                }
                const OdGePoint2d p = a.point(t);
                if (p.distanceTo(b.point(s)) <= kOdGeNumericTolerance * std::max(1.0, Magnitude(p)))
                    hits.push_back({p, t, s});
            }
        }
    }
    SortAndMerge(hits);
    return hits;
}

double OdGeClosestParam(const OdGeParamCurve2d& curve, const OdGePoint2d& point)
{
    if (curve.samples.empty())
        return 0.0;
    // The nearest sample chooses which dip of the distance is searched, so samples that are too
    // sparse can lead to a merely local minimum.
    std::size_t best = 0;
    double bestDist = curve.point(curve.samples[0]).distanceTo(point);
    for (std::size_t i = 1; i < curve.samples.size(); ++i) {
        const double d = curve.point(curve.samples[i]).distanceTo(point);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    // The bracket runs from the sample before to the one after, cut short at either end of the
    // curve.
    const double lo = curve.samples[best == 0 ? 0 : best - 1];
    const double hi = curve.samples[std::min(best + 1, curve.samples.size() - 1)];
    double t = odGeGoldenMinimum([&](double u) { return curve.point(u).distanceTo(point); }, lo, hi);
    // Newton's method on the derivative of the squared distance, to the
    // numeric tolerance the golden search alone does not reach cheaply.
    for (int step = 0; step < 20; ++step) {
        const OdGeVector2d d = curve.derivative(t);
        const double h = 1e-7 * std::max(1.0, std::fabs(hi - lo));
        // The second derivative is estimated from two first derivatives. At an end of the curve
        // this evaluates `derivative` up to `h` outside the sampled range.
        const OdGeVector2d dd = (curve.derivative(t + h) - curve.derivative(t - h)) * (1.0 / (2.0 * h));
        const OdGeVector2d off = curve.point(t) - point;
        const double g = off.dotProduct(d);
        const double gp = d.dotProduct(d) + off.dotProduct(dd);
        // Without upward curvature a Newton step could head for a farthest point, so the golden
        // search result is kept.
        if (gp <= 0.0)
            break;
        const double next = std::clamp(t - g / gp, curve.samples.front(), curve.samples.back());
        if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t)))
            break;
        t = next;
    }
    return t;
}
