/*
 * Builds and evaluates B-spline curves, from given control data or by interpolating fit points.
 * setFitPoints turns the points and optional end tangents into a square linear system, solves it
 * for the control points and hands these to set. set checks the data, stores the points multiplied
 * by their weights and prepares the derivative's control points. Evaluation finds the knot span,
 * blends the degree + 1 control points acting there and divides by the weight. A degree of 0 marks
 * an unset curve, which the evaluators test before reading the knots.
 */
#include "platform/drawing/OdGeNurbCurve3d.h"
#include "platform/drawing/OdGeGoldenMinimum.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The knot span holding `param`: knots[span] <= param < knots[span + 1], kept
// within degree .. count - 1 so that the end of the range belongs to the last.
int FindSpan(const std::vector<double>& knots, int degree, int count, double param)
{
    // With degree 3, 5 control points and knots 0 0 0 0 0.5 1 1 1 1, a param of 0.5 gives span 4,
    // and so does 1, because the search stops at count - 1. A param below the range gives span =
    // degree.
    int span = degree;
    while (span + 1 < count && param >= knots[std::size_t(span + 1)])
        ++span;
    // Skip empty spans at the end: the last non-empty one holds the end.
    while (span > degree && knots[std::size_t(span)] == knots[std::size_t(span + 1)])
        --span;
    return span;
}

// The degree + 1 basis functions that are not zero at `param` (those of
// control points span - degree .. span).
std::vector<double> BasisFunctions(const std::vector<double>& knots, int degree, int span, double param)
{
    // Builds the functions up one degree at a time in the same array. For degree 1 on knots 0 0 1
    // 1 at 0.25, left is 0.25 and right 0.75, so the result is 0.75 and 0.25.
    std::vector<double> basis(std::size_t(degree + 1), 0.0);
    std::vector<double> left(std::size_t(degree + 1)), right(std::size_t(degree + 1));
    basis[0] = 1.0;
    for (int j = 1; j <= degree; ++j) {
        left[std::size_t(j)] = param - knots[std::size_t(span + 1 - j)];
        right[std::size_t(j)] = knots[std::size_t(span + j)] - param;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[std::size_t(r + 1)] + left[std::size_t(j - r)];
            // Repeated knots can make the denominator zero; such a term counts as zero instead of
            // dividing.
            const double temp = denominator != 0.0 ? basis[std::size_t(r)] / denominator : 0.0;
            // saved carries the share that belongs to the next function, so the old basis[r] is
            // read into temp before it is overwritten here.
            basis[std::size_t(r)] = saved + right[std::size_t(r + 1)] * temp;
            saved = left[std::size_t(j - r)] * temp;
        }
        basis[std::size_t(j)] = saved;
    }
    return basis;
}

// Solves a x = b in place by Gaussian elimination with partial pivoting, for
// each of the three right-hand columns; false when the matrix is singular.
bool Solve(std::vector<std::vector<double>> a, std::vector<OdGePoint3d>& b)
{
    // The matrix comes by value, so the caller's copy survives, while b ends up holding the
    // solution. b needs one entry per matrix row.
    const std::size_t n = a.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        // The limit is absolute, not relative to the size of the entries.
        if (std::fabs(a[pivot][col]) < 1e-14)
            return false;
        // Both swaps are needed: a row and its right-hand side form one equation.
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = col + 1; row < n; ++row) {
            const double factor = a[row][col] / a[col][col];
            if (factor == 0.0)
                continue;
            for (std::size_t k = col; k < n; ++k)
                a[row][k] -= factor * a[col][k];
            b[row] =
                OdGePoint3d(b[row].x - factor * b[col].x, b[row].y - factor * b[col].y, b[row].z - factor * b[col].z);
        }
    }
    // Back substitution from the last row up, since each unknown needs those after it. The test
    // decrements i afterwards, so the unsigned index ends cleanly at 0.
    for (std::size_t i = n; i-- > 0;) {
        OdGePoint3d sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            sum = OdGePoint3d(sum.x - a[i][k] * b[k].x, sum.y - a[i][k] * b[k].y, sum.z - a[i][k] * b[k].z);
        b[i] = OdGePoint3d(sum.x / a[i][i], sum.y / a[i][i], sum.z / a[i][i]);
    }
    return true;
}

} // namespace

bool OdGeNurbCurve3d::set(int degree, const std::vector<double>& knots, const std::vector<OdGePoint3d>& controlPoints,
                          const std::vector<double>& weights)
{
    // Unset first, so that every early return below leaves isValid() false.
    m_degree = 0;
    const std::size_t count = controlPoints.size();
    if (degree < 1 || count < std::size_t(degree + 1) || knots.size() != count + std::size_t(degree) + 1)
        return false;
    if (!weights.empty() && weights.size() != count)
        return false;
    // Written as a negated comparison so that a NaN knot is refused too.
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return false;
    if (!(knots[count] > knots[std::size_t(degree)]))
        return false;
    std::vector<Homogeneous> points;
    for (std::size_t i = 0; i < count; ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        // Positive weights keep the blended weight above zero, which evalPoint and evalDeriv
        // divide by.
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
        const OdGePoint3d& p = controlPoints[i];
        points.push_back({p.x * w, p.y * w, p.z * w, w});
    }
    // The derivative of the homogeneous curve: degree - 1 on the knots less
    // their first and last.
    std::vector<Homogeneous> derivative;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // With degree 2, knots 0 0 0 1 1 1 and x values 0, 1, 3, the two derivative points get x =
        // 2 * 1 / 1 = 2 and 2 * 2 / 1 = 4. Where the knots coincide the span is zero and the point
        // stays zero, as its basis function has no width.
        const double span = knots[i + std::size_t(degree) + 1] - knots[i + 1];
        Homogeneous q{0, 0, 0, 0};
        if (span > 0.0)
            for (int k = 0; k < 4; ++k)
                q[std::size_t(k)] = degree * (points[i + 1][std::size_t(k)] - points[i][std::size_t(k)]) / span;
        derivative.push_back(q);
    }
    m_knots = knots;
    m_points = std::move(points);
    m_derivKnots.assign(knots.begin() + 1, knots.end() - 1);
    m_derivPoints = std::move(derivative);
    // Set last, once all the data it vouches for is in place.
    m_degree = degree;
    return true;
}

bool OdGeNurbCurve3d::setFitPoints(const std::vector<OdGePoint3d>& fitPoints, int degree,
                                   const OdGeVector3d& startTangent, const OdGeVector3d& endTangent)
{
    m_degree = 0;
    std::vector<OdGePoint3d> points;
    // Drops only exact repeats of the preceding point; a zero chord would give two points the same
    // parameter and the system two equal rows. A closed outline keeps its last point, as it does
    // not follow the first directly.
    for (const OdGePoint3d& p : fitPoints)
        if (points.empty() || p.distanceTo(points.back()) > 0.0)
            points.push_back(p);
    if (points.size() < 2)
        return false;
    const int n = int(points.size()) - 1;
    const bool startGiven = !startTangent.isZeroLength();
    const bool endGiven = !endTangent.isZeroLength();
    // One control point per condition: every fit point and every end tangent.
    const int count = n + 1 + int(startGiven) + int(endGiven);
    // Lowers the degree when there are too few conditions: two points without tangents give a
    // straight line of degree 1, and with both tangents there are 4 conditions, enough for a
    // cubic.
    const int p = std::clamp(degree, 1, count - 1);
    // Chord-length parameters from 0 to 1.
    std::vector<double> params(points.size(), 0.0);
    double total = 0.0;
    for (int k = 1; k <= n; ++k)
        total += points[std::size_t(k)].distanceTo(points[std::size_t(k - 1)]);
    for (int k = 1; k <= n; ++k)
        params[std::size_t(k)] =
            params[std::size_t(k - 1)] + points[std::size_t(k)].distanceTo(points[std::size_t(k - 1)]) / total;
    // Pins the end exactly, as the summed fractions may round to slightly off 1.
    params[std::size_t(n)] = 1.0;
    // A tangent is a condition at its end's parameter: the parameter counts
    // twice when the knots are averaged, so every row of the system stays
    // solvable.
    std::vector<double> conditions;
    if (startGiven)
        conditions.push_back(0.0);
    conditions.insert(conditions.end(), params.begin(), params.end());
    if (endGiven)
        conditions.push_back(1.0);
    // The first p + 1 knots stay 0 and the last p + 1 become 1, which clamps the curve to its end
    // control points. Each inner knot averages p conditions: five evenly spaced points with p = 3
    // give (0.25 + 0.5 + 0.75) / 3 = 0.5.
    std::vector<double> knots(std::size_t(count + p + 1), 0.0);
    for (int j = 1; j <= count - 1 - p; ++j) {
        double sum = 0.0;
        for (int i = j; i < j + p; ++i)
            sum += conditions[std::size_t(i)];
        knots[std::size_t(j + p)] = sum / p;
    }
    for (int j = count; j <= count + p; ++j)
        knots[std::size_t(j)] = 1.0;
    std::vector<std::vector<double>> matrix;
    std::vector<OdGePoint3d> values;
    const auto pointRow = [&](int k) {
        std::vector<double> row(std::size_t(count), 0.0);
        const int span = FindSpan(knots, p, count, params[std::size_t(k)]);
        const std::vector<double> basis = BasisFunctions(knots, p, span, params[std::size_t(k)]);
        for (int j = 0; j <= p; ++j)
            row[std::size_t(span - p + j)] = basis[std::size_t(j)];
        matrix.push_back(std::move(row));
        values.push_back(points[std::size_t(k)]);
    };
    // The derivative of a clamped curve at an end depends on the two control
    // points there: p / (first inner knot span) times their difference.
    const auto tangentRow = [&](bool atStart, const OdGeVector3d& tangent) {
        std::vector<double> row(std::size_t(count), 0.0);
        // Without inner knots, count - 1 equals p, so that knot is 0 and the span is the whole
        // range, 1.
        const double span = atStart ? knots[std::size_t(p + 1)] : 1.0 - knots[std::size_t(count - 1)];
        const double factor = p / span;
        const std::size_t first = atStart ? 0 : std::size_t(count - 2);
        row[first] = -factor;
        row[first + 1] = factor;
        matrix.push_back(std::move(row));
        // Only the tangent's direction counts; its given length is replaced by the total chord
        // length.
        const OdGeVector3d speed = tangent.normal() * total;
        values.push_back(OdGePoint3d(speed.x, speed.y, speed.z));
    };
    // Each call appends one row and its right-hand side together. The calls add up to count rows,
    // which keeps the matrix square.
    pointRow(0);
    if (startGiven)
        tangentRow(true, startTangent);
    for (int k = 1; k < n; ++k)
        pointRow(k);
    if (endGiven)
        tangentRow(false, endTangent);
    pointRow(n);
    // On success values no longer holds the conditions but the control points, which set then
    // takes with every weight 1.
    if (!Solve(matrix, values))
        return false;
    return set(p, knots, values);
}

double OdGeNurbCurve3d::startParam() const
{
    return isValid() ? m_knots[std::size_t(m_degree)] : 0.0;
}

double OdGeNurbCurve3d::endParam() const
{
    // m_points.size() is the control point count, so this is the knot where the last span ends.
    return isValid() ? m_knots[m_points.size()] : 0.0;
}

OdGeNurbCurve3d::Homogeneous OdGeNurbCurve3d::evalHomogeneous(const std::vector<Homogeneous>& points,
                                                              const std::vector<double>& knots, int degree,
                                                              double param) const
{
    // Works on its arguments rather than the members, so the same code serves the curve and its
    // derivative, whose degree is one lower.
    const int count = int(points.size());
    if (degree == 0) {
        // The derivative of a straight-sided curve: constant over each span.
        const int span = FindSpan(knots, 0, count, param);
        return points[std::size_t(span)];
    }
    const int span = FindSpan(knots, degree, count, param);
    const std::vector<double> basis = BasisFunctions(knots, degree, span, param);
    Homogeneous sum{0, 0, 0, 0};
    for (int j = 0; j <= degree; ++j)
        for (int k = 0; k < 4; ++k)
            sum[std::size_t(k)] += basis[std::size_t(j)] * points[std::size_t(span - degree + j)][std::size_t(k)];
    return sum;
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double param) const
{
    if (!isValid())
        return OdGePoint3d(0, 0, 0);
    param = std::clamp(param, startParam(), endParam());
    const Homogeneous h = evalHomogeneous(m_points, m_knots, m_degree, param);
    // For a line from x = 0 to 4 with weights 1 and 3, the middle blends to 12 / 2 = 6 over a
    // weight of 2, giving x = 3.
    return OdGePoint3d(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
}

OdGeVector3d OdGeNurbCurve3d::evalDeriv(double param) const
{
    if (!isValid())
        return OdGeVector3d(0, 0, 0);
    param = std::clamp(param, startParam(), endParam());
    const Homogeneous a = evalHomogeneous(m_points, m_knots, m_degree, param);
    // At an inner knot FindSpan picks the span to the right, so where the slope jumps this is the
    // slope after the knot.
    const Homogeneous d = evalHomogeneous(m_derivPoints, m_derivKnots, m_degree - 1, param);
    // (A / w)' = (A' - w' C) / w
    const double w = a[3];
    const OdGePoint3d c(a[0] / w, a[1] / w, a[2] / w);
    return OdGeVector3d((d[0] - d[3] * c.x) / w, (d[1] - d[3] * c.y) / w, (d[2] - d[3] * c.z) / w);
}

std::vector<double> OdGeNurbCurve3d::spanBreaks() const
{
    std::vector<double> breaks;
    if (!isValid())
        return breaks;
    const double from = startParam();
    const double to = endParam();
    // The strict comparison drops repeats: 0 0 0 0 0.5 1 1 1 1 gives 0, 0.5, 1.
    for (double knot : m_knots)
        if (knot >= from && knot <= to && (breaks.empty() || knot > breaks.back()))
            breaks.push_back(knot);
    return breaks;
}

std::vector<double> OdGeNurbCurve3d::sampleParams(int perSpan) const
{
    std::vector<double> params;
    const std::vector<double> breaks = spanBreaks();
    // Each span leaves out its end, which the next one starts with; the final end is added after
    // the loop. Breaks 0, 0.5, 1 with perSpan 2 give 0, 0.25, 0.5, 0.75, 1.
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int k = 0; k < perSpan; ++k)
            params.push_back(breaks[i] + (breaks[i + 1] - breaks[i]) * k / perSpan);
    if (!breaks.empty())
        params.push_back(breaks.back());
    return params;
}

void OdGeNurbCurve3d::addExtents(OdGeExtents3d& box) const
{
    if (!isValid())
        return;
    // The step count grows with the degree, as a higher degree allows more turns in a span; a
    // cubic gets 32 steps.
    const std::vector<double> params = sampleParams(8 * (m_degree + 1));
    std::vector<OdGePoint3d> points;
    for (double t : params)
        points.push_back(evalPoint(t));
    for (const OdGePoint3d& p : points)
        box.addPoint(p);
    // Where a sampled coordinate turns, the exact turning point lies between
    // the samples either side; find it there.
    for (int axis = 0; axis < 3; ++axis) {
        const auto coordinate = [axis](const OdGePoint3d& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const double before = coordinate(points[i - 1]);
            const double here = coordinate(points[i]);
            const double after = coordinate(points[i + 1]);
            for (const double sign : {1.0, -1.0}) {
                // Sign 1 looks for a maximum and -1 for a minimum. Three equal samples are
                // skipped, so a coordinate that stays constant costs no searches.
                if (!(sign * here >= sign * before && sign * here >= sign * after) || (here == before && here == after))
                    continue;
                const double t = odGeGoldenMinimum([&](double u) { return -sign * coordinate(evalPoint(u)); },
                                                   params[i - 1], params[i + 1]);
                // Adds a point of the curve itself, so control points lying off the curve never
                // widen the box.
                box.addPoint(evalPoint(t));
            }
        }
    }
}

std::vector<OdGePoint3d> OdGeNurbCurve3d::controlPoints() const
{
    std::vector<OdGePoint3d> points;
    points.reserve(m_points.size());
    // Undoes the multiplication by the weight made in set.
    for (const Homogeneous& h : m_points)
        points.emplace_back(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    return points;
}
