#include "platform/drawing/db/SmoothCurve.h"

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdGeGoldenMinimum.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

void AddSmoothPoint(OdGePoint3dArray& points, const OdGePoint3d& p)
{
    const double tol = PieceTolerance(p);
    for (const OdGePoint3d& q : points)
        if (q.distanceTo(p) <= tol)
            return;
    points.push_back(p);
}

// The parameter in [a, b] where f, of the sign of `fa` at a, changes sign,
// found by halving the bracket.
double HalveBracket(const std::function<double(double)>& f, double a, double b, double fa)
{
    for (int k = 0; k < 200 && b - a > 1e-15 * std::max(1.0, std::fabs(a) + std::fabs(b)); ++k) {
        const double m = (a + b) / 2.0;
        const double fm = f(m);
        if (fm == 0.0)
            return m;
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2.0;
}

// The roots of f inside a step whose ends have the same sign: f may dip
// through zero and back between two samples (two roots closer together than
// the step) or just touch it. Only a step where f heads towards zero at its
// start and away from it at its end can hold such a dip; its extreme is
// found and the roots on either side of it bracketed from there.
void RootsInsideStep(const std::function<double(double)>& f, double a, double b, double fa, double fb,
                     std::vector<double>& roots)
{
    const double h = 1e-6 * (b - a);
    const double sign = fa < 0.0 ? -1.0 : 1.0;
    const double slopeAtStart = sign * (f(a + h) - fa);
    const double slopeAtEnd = sign * (fb - f(b - h));
    if (!(slopeAtStart < 0.0 && slopeAtEnd > 0.0))
        return;
    const double m = odGeGoldenMinimum([&](double t) { return sign * f(t); }, a, b);
    const double fm = f(m);
    if (fm == 0.0 || (fm < 0.0) != (fa < 0.0)) {
        if (fm == 0.0) {
            roots.push_back(m);
            return;
        }
        roots.push_back(HalveBracket(f, a, m, fa));
        roots.push_back(HalveBracket(f, m, b, fm));
    } else if (std::fabs(fm) <= 1e-9 * std::max(std::fabs(fa), std::fabs(fb))) {
        roots.push_back(m); // f touches zero: a double root
    }
}

// Every parameter where f is zero: a change of sign between samples (or a
// zero at one) bracketed and halved, and the pairs of roots a step hides.
std::vector<double> SignChanges(const std::vector<double>& params, const std::function<double(double)>& f)
{
    std::vector<double> roots;
    if (params.empty())
        return roots;
    double previous = f(params[0]);
    if (previous == 0.0)
        roots.push_back(params[0]);
    for (std::size_t i = 1; i < params.size(); ++i) {
        const double value = f(params[i]);
        if (value == 0.0)
            roots.push_back(params[i]);
        else if (previous != 0.0 && (value < 0.0) != (previous < 0.0))
            roots.push_back(HalveBracket(f, params[i - 1], params[i], previous));
        else if (previous != 0.0)
            RootsInsideStep(f, params[i - 1], params[i], previous, value, roots);
        previous = value;
    }
    return roots;
}

// The parameter among the samples (refined between their neighbours) where
// `distance` is least. A golden-section search only finds the least to the
// square root of the rounding error; where `slope` turns from falling to
// rising, halving on its sign pins it to full precision.
double LeastBetweenSamples(const std::vector<double>& params, const std::function<double(double)>& distance,
                           const std::function<double(double)>& slope)
{
    std::size_t best = 0;
    double bestValue = distance(params[0]);
    for (std::size_t i = 1; i < params.size(); ++i) {
        const double value = distance(params[i]);
        if (value < bestValue) {
            best = i;
            bestValue = value;
        }
    }
    const double from = params[best > 0 ? best - 1 : 0];
    const double to = params[std::min(best + 1, params.size() - 1)];
    if (to <= from)
        return params[best];
    double refined = odGeGoldenMinimum(distance, from, to);
    if (slope) {
        double a = std::max(from, refined - 1e-6 * (to - from));
        double b = std::min(to, refined + 1e-6 * (to - from));
        if (slope(a) < 0.0 && slope(b) > 0.0) {
            for (int k = 0; k < 100 && b - a > 1e-16 * std::max(1.0, std::fabs(a) + std::fabs(b)); ++k) {
                const double m = (a + b) / 2.0;
                (slope(m) < 0.0 ? a : b) = m;
            }
            refined = (a + b) / 2.0;
        }
    }
    return distance(refined) <= bestValue ? refined : params[best];
}

} // namespace

std::vector<CurvePiece> SmoothCurve::chords() const
{
    const std::vector<double> params = sampleParams();
    std::vector<CurvePiece> pieces;
    for (std::size_t i = 0; i + 1 < params.size(); ++i)
        pieces.push_back(CurvePiece::Line(pointAt(params[i]), pointAt(params[i + 1])));
    return pieces;
}

double SmoothCurve::length(double from, double to) const
{
    return integrate(from, to, [this](double t) { return derivAt(t).length(); });
}

double SmoothCurve::integrate(double from, double to, const std::function<double(double)>& f) const
{
    if (!(to > from))
        return 0.0;
    static const double nodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                    0.9061798459386640};
    static const double weights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                      0.2369268850561891};
    std::vector<double> cuts{from};
    for (double t : sampleParams())
        if (t > from && t < to)
            cuts.push_back(t);
    cuts.push_back(to);
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double half = (cuts[i + 1] - cuts[i]) / 2.0;
        const double middle = (cuts[i + 1] + cuts[i]) / 2.0;
        for (int k = 0; k < 5; ++k)
            total += weights[k] * half * f(middle + half * nodes[k]);
    }
    return total;
}

double SmoothCurve::paramAtLength(double distance) const
{
    const std::vector<double> params = sampleParams();
    if (params.empty())
        return 0.0;
    double a = params.front();
    double b = params.back();
    for (int k = 0; k < 100 && b - a > 1e-15 * std::max(1.0, std::fabs(a) + std::fabs(b)); ++k) {
        const double m = (a + b) / 2.0;
        if (length(params.front(), m) < distance)
            a = m;
        else
            b = m;
    }
    return (a + b) / 2.0;
}

double SmoothCurve::closestParam(const OdGePoint3d& given, const OdGeMatrix3d& worldToEye) const
{
    const std::vector<double> params = sampleParams();
    if (params.empty())
        return 0.0;
    const OdGePoint3d seenGiven = worldToEye.transformPoint(given);
    return LeastBetweenSamples(
        params,
        [&](double t) {
            const OdGePoint3d seen = worldToEye.transformPoint(pointAt(t));
            return std::hypot(seen.x - seenGiven.x, seen.y - seenGiven.y);
        },
        [&](double t) {
            const OdGePoint3d seen = worldToEye.transformPoint(pointAt(t));
            const OdGeVector3d along = worldToEye.transformVector(derivAt(t));
            return (seen.x - seenGiven.x) * along.x + (seen.y - seenGiven.y) * along.y;
        });
}

double SmoothCurve::closestParamTo(const OdGePoint3d& given) const
{
    return closestParamBy([&](const OdGePoint3d& p) { return p.distanceTo(given); },
                          [&](const OdGePoint3d& p, const OdGeVector3d& d) { return (p - given).dotProduct(d); });
}

double SmoothCurve::closestParamBy(const std::function<double(const OdGePoint3d&)>& distance,
                                   const std::function<double(const OdGePoint3d&, const OdGeVector3d&)>& slope) const
{
    const std::vector<double> params = sampleParams();
    if (params.empty())
        return 0.0;
    return LeastBetweenSamples(
        params, [&](double t) { return distance(pointAt(t)); },
        [&](double t) { return slope(pointAt(t), derivAt(t)); });
}

OdGePoint3d SmoothCurve::refineCrossing(const OdGePoint3d& near, const SmoothCurve* other,
                                        const CurvePiece* otherPiece) const
{
    const std::vector<double> params = sampleParams();
    if (params.empty() || (!other && !otherPiece))
        return near;
    const auto closestOnThis = [&](const OdGePoint3d& p) { return pointAt(closestParamTo(p)); };
    const auto closestOnOther = [&](const OdGePoint3d& p) {
        if (otherPiece)
            return otherPiece->closestPoint(p);
        return other->pointAt(other->closestParamTo(p));
    };
    // Stepping from one curve to the other closes in on where they cross.
    OdGePoint3d mine = closestOnThis(near);
    const double tol = 1e-13 * std::max(1.0, std::fabs(near.x) + std::fabs(near.y) + std::fabs(near.z));
    for (int i = 0; i < 200; ++i) {
        const OdGePoint3d theirs = closestOnOther(mine);
        const OdGePoint3d next = closestOnThis(theirs);
        const double moved = next.distanceTo(mine);
        mine = next;
        if (moved <= tol)
            break;
    }
    return mine;
}

bool SmoothCurve::osnapPoints(OdDb::OsnapMode mode, const OdGePoint3d& pick, const OdGePoint3d& last,
                              const OdGeMatrix3d& worldToEye, bool closed, OdGePoint3dArray& points) const
{
    const std::vector<double> params = sampleParams();
    if (params.size() < 2)
        return mode == OdDb::kOsModeEnd || mode == OdDb::kOsModeMid || mode == OdDb::kOsModeNear ||
               mode == OdDb::kOsModePerp || mode == OdDb::kOsModeTan;
    switch (mode) {
    case OdDb::kOsModeEnd:
        if (!closed) {
            AddSmoothPoint(points, pointAt(params.front()));
            AddSmoothPoint(points, pointAt(params.back()));
        }
        return true;
    case OdDb::kOsModeMid:
        if (!closed)
            AddSmoothPoint(points, pointAt(paramAtLength(length(params.front(), params.back()) / 2.0)));
        return true;
    case OdDb::kOsModeNear:
        AddSmoothPoint(points, pointAt(closestParam(pick, worldToEye)));
        return true;
    case OdDb::kOsModePerp:
        // Where the way from the last point meets the curve square to it.
        for (double t : SignChanges(params, [&](double u) { return (pointAt(u) - last).dotProduct(derivAt(u)); }))
            AddSmoothPoint(points, pointAt(t));
        return true;
    case OdDb::kOsModeTan: {
        // Where the line from the last point touches the curve, as seen.
        const OdGePoint3d seenLast = worldToEye.transformPoint(last);
        for (double t : SignChanges(params, [&](double u) {
                 const OdGePoint3d seen = worldToEye.transformPoint(pointAt(u));
                 const OdGeVector3d along = worldToEye.transformVector(derivAt(u));
                 return (seen.x - seenLast.x) * along.y - (seen.y - seenLast.y) * along.x;
             }))
            AddSmoothPoint(points, pointAt(t));
        return true;
    }
    default:
        return false;
    }
}
