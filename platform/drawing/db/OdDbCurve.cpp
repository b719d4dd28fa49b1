/*
 * Answers questions about a curve by parameter, point or distance, along with its derivatives,
 * nearest points and area. A class that is also a SmoothCurve is asked for exact values; other
 * curves are worked out from the lines and arcs of curvePieces, with pieceStartParam and
 * pieceParamSpan tying each piece to its share of the parameter range. Parameter queries meet in
 * answerAtParam, and those by distance or point first find a parameter and go on from there. A
 * query that returns an error leaves its result argument untouched. Pieces are built anew on each
 * request, so nothing is cached between calls.
 */
#include "platform/drawing/db/OdDbCurve.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/SmoothCurve.h"

#include <algorithm>
#include <cmath>

ODDB_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)

namespace {
OdGePoint3d PointAlong(const CurvePiece& piece, double fraction)
{
    // The fraction is not held to 0..1: on a line from (0, 0, 0) to (10, 0, 0), 1.2 gives (12, 0,
    // 0), which is how points beyond the end of an extended piece are reached.
    if (piece.isArc)
        return piece.pointAtAngle(piece.startAngle + piece.sweep * fraction);
    return piece.start + (piece.end - piece.start) * fraction;
}

double FractionOf(const CurvePiece& piece, const OdGePoint3d& point)
{
    if (piece.isArc) {
        if (piece.sweep <= 0)
            return 0.0;
        // The angle turned from the start is brought into one positive turn; fmod keeps the sign,
        // hence the added turn. With the start at 350 degrees and a sweep of 40, a point at 10
        // degrees gives -340, then 20, so the fraction is 0.5.
        double turned = piece.angleOf(point) - piece.startAngle;
        const double twoPi = 2.0 * 3.14159265358979323846;
        turned = std::fmod(turned, twoPi);
        if (turned < 0)
            turned += twoPi;
        // The point lies in the gap the arc leaves open. A hair before the start counts as the
        // start, since rounding can put the start point itself there; anything else counts as the
        // end.
        if (turned > piece.sweep) // just before the start
            turned = turned - twoPi > -1e-9 ? 0.0 : piece.sweep;
        return turned / piece.sweep;
    }
    // The projection onto the line is left unclamped, so a point beyond an end gives a fraction
    // below 0 or above 1. A line of no length answers 0 instead of dividing by zero.
    const OdGeVector3d d = piece.end - piece.start;
    const double dd = d.dotProduct(d);
    return dd > 0 ? (point - piece.start).dotProduct(d) / dd : 0.0;
}
// eInvalidInput for a curve of no pieces; else `answer` reads them.
template <class Answer>
OdResult FromPieces(const std::vector<CurvePiece>& pieces, Answer answer)
{
    if (pieces.empty())
        return eInvalidInput;
    answer(pieces);
    return eOk;
}

// The pieces a closest point is looked for on: with `extend`, an open
// curve's first and last pieces run on beyond its ends.
std::vector<CurvePiece> ReachablePieces(const OdDbCurve& curve, bool extend)
{
    std::vector<CurvePiece> pieces;
    curve.getCurvePieces(pieces);
    // A closed curve has no ends to run on from. With a single piece, front and back are the same
    // one and it is extended both ways.
    if (!pieces.empty() && extend && !curve.isClosed()) {
        pieces.front().extendStart = true;
        pieces.back().extendEnd = true;
    }
    return pieces;
}

// A point of a piece and how far it is from where the caller asked.
struct PieceCandidate
{
    OdGePoint3d point;
    double distance;
};

// The piece's own point nearest `given`.
PieceCandidate NearestOn(const CurvePiece& piece, const OdGePoint3d& given)
{
    const OdGePoint3d point = piece.closestPoint(given);
    return {point, point.distanceTo(given)};
}

// The nearest of the candidates the pieces give (the first of equals);
// eInvalidInput where there are no pieces.
template <class Candidate>
OdResult NearestOfPieces(const std::vector<CurvePiece>& pieces, OdGePoint3d& closest, Candidate candidate)
{
    if (pieces.empty())
        return eInvalidInput;
    // A negative value marks that nothing has been found yet, as no distance can be below zero.
    double best = -1;
    for (const CurvePiece& piece : pieces) {
        const PieceCandidate found = candidate(piece);
        if (best < 0 || found.distance < best) {
            best = found.distance;
            closest = found.point;
        }
    }
    return eOk;
}

// A curve known exactly (an ellipse, a spline) is asked itself; its pieces
// are only chords.
const SmoothCurve* SmoothOf(const OdDbCurve* curve)
{
    return dynamic_cast<const SmoothCurve*>(curve);
}

// The smooth curve's parameter range, or false when it has none.
bool SmoothRange(const SmoothCurve* smooth, double& from, double& to)
{
    const std::vector<double> params = smooth->sampleParams();
    if (params.size() < 2)
        return false;
    from = params.front();
    to = params.back();
    return true;
}

// Whether `param` lies in the range, allowing for rounding at its ends.
bool RangeHolds(double from, double to, double param)
{
    // The slack grows with the size of the parameters: 1e-10 for a range of 0 to 1, but 1e-7 for 0
    // to 1000, where rounding errors are larger too.
    const double slack = 1e-10 * std::max(1.0, std::fabs(from) + std::fabs(to));
    return param >= from - slack && param <= to + slack;
}
} // namespace

template <class Answer, class OnSmooth, class OnPiece>
OdResult OdDbCurve::answerAtParam(double param, Answer& answer, OnSmooth onSmooth, OnPiece onPiece) const
{
    // The smooth route comes first because such a curve has pieces as well, and they would give a
    // coarser answer. The parameter passed the test with slack, so it may lie just outside
    // from..to; that is why the range is handed on to the callbacks, which clamp where it matters.
    if (const SmoothCurve* smooth = SmoothOf(this)) {
        double from = 0;
        double to = 0;
        if (!SmoothRange(smooth, from, to) || !RangeHolds(from, to, param))
            return eInvalidInput;
        answer = onSmooth(*smooth, from, to);
        return eOk;
    }
    std::size_t index = 0;
    double fraction = 0;
    if (!locateParam(param, index, fraction))
        return eInvalidInput;
    answer = onPiece(index, fraction);
    return eOk;
}

bool OdDbCurve::getCurvePieces(std::vector<CurvePiece>& pieces) const
{
    // Replaces what the caller's vector held; it does not append.
    pieces = curvePieces();
    return !pieces.empty();
}

bool OdDbCurve::locateParam(double param, std::size_t& index, double& fraction) const
{
    const std::vector<CurvePiece> pieces = curvePieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double from = pieceStartParam(i);
        const double span = pieceParamSpan(i);
        const double slack = 1e-10 * std::max(1.0, std::fabs(from) + std::fabs(span));
        // An endless piece (a ray, a construction line) holds parameters
        // beyond its ends.
        const bool before = pieces[i].extendStart && param < from;
        const bool after = pieces[i].extendEnd && param > from + span;
        // The first piece that holds the parameter wins, so at a joint the earlier one answers.
        // With pieces over 0..1 and 1..2, parameter 1 gives index 0 and fraction 1, and a
        // derivative there is that of the piece coming in.
        if (before || after || (param >= from - slack && param <= from + span + slack)) {
            index = i;
            // An extended piece over 0..1 asked for parameter 5 keeps fraction 5. Elsewhere the
            // clamp takes back what the slack let through, so an ordinary piece is never run past
            // its ends.
            fraction = span > 0 ? (param - from) / span : 0.0;
            if (!before && !after)
                fraction = std::clamp(fraction, 0.0, 1.0);
            return true;
        }
    }
    return false;
}

OdResult OdDbCurve::getStartParam(double& param) const
{
    // The pieces are fetched just to learn whether there are any, so that pieceStartParam is not
    // asked about a piece that does not exist.
    return FromPieces(curvePieces(), [&](const std::vector<CurvePiece>&) { param = pieceStartParam(0); });
}

OdResult OdDbCurve::getEndParam(double& param) const
{
    return FromPieces(curvePieces(), [&](const std::vector<CurvePiece>& pieces) {
        param = pieceStartParam(pieces.size() - 1) + pieceParamSpan(pieces.size() - 1);
    });
}

OdResult OdDbCurve::getStartPoint(OdGePoint3d& point) const
{
    return FromPieces(curvePieces(),
                      [&](const std::vector<CurvePiece>& pieces) { point = pieces.front().startPoint(); });
}

OdResult OdDbCurve::getEndPoint(OdGePoint3d& point) const
{
    return FromPieces(curvePieces(), [&](const std::vector<CurvePiece>& pieces) { point = pieces.back().endPoint(); });
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const
{
    return answerAtParam(
        param, point, [&](const SmoothCurve& smooth, double, double) { return smooth.pointAt(param); },
        [&](std::size_t index, double fraction) { return PointAlong(curvePieces()[index], fraction); });
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const
{
    if (const SmoothCurve* smooth = SmoothOf(this)) {
        // The search yields a nearest parameter even for a point far from the curve, so the
        // distance is what decides whether the point is on it.
        const double t = smooth->closestParamTo(point);
        if (smooth->pointAt(t).distanceTo(point) > PieceTolerance(point) * 10.0)
            return eInvalidInput;
        param = t;
        return eOk;
    }
    const std::vector<CurvePiece> pieces = curvePieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const OdGePoint3d on = pieces[i].closestPoint(point);
        // The allowance grows with the piece's length once that exceeds 1. Pieces are tried in
        // order, so where a curve crosses itself the lower piece's parameter is returned.
        if (on.distanceTo(point) <= PieceTolerance(point) * std::max(1.0, pieces[i].length())) {
            param = pieceStartParam(i) + pieceParamSpan(i) * FractionOf(pieces[i], on);
            return eOk;
        }
    }
    return eInvalidInput;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const
{
    return answerAtParam(
        param, dist,
        [&](const SmoothCurve& smooth, double from, double to) {
            // Clamped because the accepted parameter may lie a rounding error outside the range.
            return smooth.length(from, std::clamp(param, from, to));
        },
        [&](std::size_t index, double fraction) {
            const std::vector<CurvePiece> pieces = curvePieces();
            // Whole pieces before the one found, then part of it: with lengths 3 and 4, the middle
            // of the second piece lies at 3 + 2 = 5.
            double along = 0;
            for (std::size_t i = 0; i < index; ++i)
                along += pieces[i].length();
            return along + pieces[index].length() * fraction;
        });
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const
{
    if (const SmoothCurve* smooth = SmoothOf(this)) {
        double from = 0;
        double to = 0;
        if (dist < 0 || !SmoothRange(smooth, from, to))
            return eInvalidInput;
        const double total = smooth->length(from, to);
        // A distance past the end by no more than rounding counts as the end, so that a total
        // length computed elsewhere can be passed back in.
        if (dist > total + 1e-10 * std::max(1.0, total))
            return eInvalidInput;
        param = smooth->paramAtLength(std::min(dist, total));
        return eOk;
    }
    const std::vector<CurvePiece> pieces = curvePieces();
    if (dist < 0)
        return eInvalidInput;
    double walked = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double length = pieces[i].length();
        // The inverse of getDistAtParam: with lengths 3 and 4, distance 5 passes the first piece,
        // leaves 2 of 4 in the second and gives fraction 0.5. A distance that falls on a joint is
        // answered by the earlier piece.
        if (dist <= walked + length + 1e-10 * std::max(1.0, walked + length)) {
            const double fraction = length > 0 ? std::clamp((dist - walked) / length, 0.0, 1.0) : 0.0;
            param = pieceStartParam(i) + pieceParamSpan(i) * fraction;
            return eOk;
        }
        walked += length;
    }
    // The distance is longer than all the pieces together, or there are none. Extended pieces
    // count with their own length here too.
    return eInvalidInput;
}

OdResult OdDbCurve::getDistAtPoint(const OdGePoint3d& point, double& dist) const
{
    double param = 0;
    const OdResult res = getParamAtPoint(point, param);
    return res == eOk ? getDistAtParam(param, dist) : res;
}

OdResult OdDbCurve::getPointAtDist(double dist, OdGePoint3d& point) const
{
    double param = 0;
    const OdResult res = getParamAtDist(dist, param);
    return res == eOk ? getPointAtParam(param, point) : res;
}

OdResult OdDbCurve::getFirstDeriv(double param, OdGeVector3d& deriv) const
{
    return answerAtParam(
        param, deriv, [&](const SmoothCurve& smooth, double, double) { return smooth.derivAt(param); },
        [&](std::size_t index, double fraction) {
            const CurvePiece piece = curvePieces()[index];
            const double span = pieceParamSpan(index);
            if (!piece.isArc)
                return span > 0 ? (piece.end - piece.start) / span : OdGeVector3d(0, 0, 0);
            const double a = piece.startAngle + piece.sweep * fraction;
            // Radians turned per unit of parameter. For a circle the sweep equals the span, so the
            // rate is 1 and the derivative is as long as the radius.
            const double rate = span > 0 ? piece.sweep / span : 0.0;
            return (piece.yAxis() * std::cos(a) - piece.xAxis * std::sin(a)) * (piece.radius * rate);
        });
}

OdResult OdDbCurve::getSecondDeriv(double param, OdGeVector3d& deriv) const
{
    return answerAtParam(
        param, deriv,
        [&](const SmoothCurve& smooth, double from, double to) {
            // The change of the exact first derivative over a short step, kept
            // within the curve.
            const double h = 1e-5 * (to - from);
            // At an end the step is cut to one side, and dividing by the real b - a keeps the
            // result in scale: over 0..1 at parameter 0 it runs from 0 to 1e-5.
            const double a = std::max(from, param - h);
            const double b = std::min(to, param + h);
            return (smooth.derivAt(b) - smooth.derivAt(a)) / (b - a);
        },
        [&](std::size_t index, double fraction) {
            const CurvePiece piece = curvePieces()[index];
            if (!piece.isArc)
                return OdGeVector3d(0, 0, 0);
            const double span = pieceParamSpan(index);
            const double rate = span > 0 ? piece.sweep / span : 0.0;
            // On an arc the second derivative points from the curve to the centre and is radius
            // times rate squared long, so 2 for a full circle of radius 2.
            return (piece.center - PointAlong(piece, fraction)) * (rate * rate);
        });
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& closest, bool extend) const
{
    // Extension is a property of the pieces, so an open smooth curve asked to extend is searched
    // by its chords. A closed one has nothing to extend and keeps the exact search.
    if (const SmoothCurve* smooth = SmoothOf(this); smooth && (!extend || isClosed())) {
        if (smooth->sampleParams().size() < 2)
            return eInvalidInput;
        closest = smooth->pointAt(smooth->closestParamTo(given));
        return eOk;
    }
    return NearestOfPieces(ReachablePieces(*this, extend), closest,
                           [&](const CurvePiece& piece) { return NearestOn(piece, given); });
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction, OdGePoint3d& closest,
                                      bool extend) const
{
    if (direction.isZeroLength())
        return eInvalidInput;
    if (const SmoothCurve* smooth = SmoothOf(this); smooth && (!extend || isClosed())) {
        if (smooth->sampleParams().size() < 2)
            return eInvalidInput;
        // Least distance from the line through the given point along the direction.
        const OdGeVector3d unit = direction.normal();
        // Removes the part of a vector that runs along the direction. Looking along (0, 0, 1), an
        // offset of (3, 4, 9) becomes (3, 4, 0) and counts as distance 5.
        const auto across = [&](const OdGeVector3d& v) { return v - unit * v.dotProduct(unit); };
        // The second function is half the derivative of the squared distance by the parameter; it
        // is zero where the curve passes nearest to the line of sight.
        closest = smooth->pointAt(smooth->closestParamBy(
            [&](const OdGePoint3d& p) { return across(p - given).length(); },
            [&](const OdGePoint3d& p, const OdGeVector3d& d) { return across(p - given).dotProduct(across(d)); }));
        return eOk;
    }
    return NearestOfPieces(ReachablePieces(*this, extend), closest, [&](const CurvePiece& piece) {
        CurvePiece flat;
        // A piece that gives no projection is ranked by its plain distance in space instead.
        if (!piece.projectedOnto(given, direction, flat))
            return NearestOn(piece, given);
        // Ranked by how near the piece seen along the direction comes.
        const OdGePoint3d seen = flat.closestPoint(given);
        // The place is found on the projection and carried back to the real piece by its fraction,
        // so the point returned lies on the curve while the distance is the one seen. A line from
        // (0, 0, 0) to (10, 0, 10) seen along Z from (5, 0, 0) gives fraction 0.5, the point (5,
        // 0, 5) and distance 0.
        PieceCandidate found{PointAlong(piece, FractionOf(flat, seen)), seen.distanceTo(given)};
        if ((piece.extendStart || piece.extendEnd) && !piece.isArc) {
            // An extended line keeps the parameter beyond its ends.
            const OdGeVector3d fd = flat.end - flat.start;
            const double dd = fd.dotProduct(fd);
            const double t = dd > 0 ? (seen - flat.start).dotProduct(fd) / dd : 0.0;
            found.point = piece.start + (piece.end - piece.start) * t;
        }
        return found;
    });
}

OdResult OdDbCurve::getArea(double& area) const
{
    if (const SmoothCurve* smooth = SmoothOf(this)) {
        double from = 0;
        double to = 0;
        if (!SmoothRange(smooth, from, to))
            return eInvalidInput;
        // Half the integral of p x p' about the normal, closed by the chord.
        OdGeVector3d n = curveNormal();
        n = n / n.length();
        double twice = smooth->integrate(from, to, [&](double t) {
            return (smooth->pointAt(t) - OdGePoint3d::kOrigin).crossProduct(smooth->derivAt(t)).dotProduct(n);
        });
        const OdGeVector3d first = smooth->pointAt(from) - OdGePoint3d::kOrigin;
        const OdGeVector3d last = smooth->pointAt(to) - OdGePoint3d::kOrigin;
        // An open curve is closed by the straight line from its end to its start. Without this
        // term the sum would depend on where the origin lies; for a closed curve it is zero.
        twice += last.crossProduct(first).dotProduct(n);
        area = std::fabs(twice) / 2.0;
        return eOk;
    }
    const std::vector<CurvePiece> pieces = curvePieces();
    if (pieces.empty())
        return eInvalidInput;
    OdGeVector3d n = curveNormal();
    n = n / n.length();
    double twice = 0;
    for (const CurvePiece& piece : pieces) {
        const OdGeVector3d s = piece.startPoint() - OdGePoint3d::kOrigin;
        const OdGeVector3d e = piece.endPoint() - OdGePoint3d::kOrigin;
        // Twice the signed area of the triangle from the origin to the piece's ends. Corners (0,
        // 0), (4, 0) and (0, 3) joined by two lines add 0 and 12, and the closing chord adds 0, so
        // the area is 6.
        twice += s.crossProduct(e).dotProduct(n);
        if (piece.isArc) {
            // Twice the area between an arc and its chord, added or taken away by which way the
            // arc turns about the curve's normal. For a full circle of radius 2 the chord adds
            // nothing and this gives 4 times 2 pi, so the area is 4 pi.
            const double segment = piece.radius * piece.radius * (piece.sweep - std::sin(piece.sweep));
            twice += piece.normal.dotProduct(n) >= 0 ? segment : -segment;
        }
    }
    const OdGeVector3d first = pieces.front().startPoint() - OdGePoint3d::kOrigin;
    const OdGeVector3d last = pieces.back().endPoint() - OdGePoint3d::kOrigin;
    twice += last.crossProduct(first).dotProduct(n);
    // The sum is negative for a curve running clockwise about its normal, so the sign is dropped.
    area = std::fabs(twice) / 2.0;
    return eOk;
}
