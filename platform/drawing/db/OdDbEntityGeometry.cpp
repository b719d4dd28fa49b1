// The geometric answers every entity shares, worked out on the straight and
// circular pieces a curve breaks into: intersections and object snaps.
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/SmoothCurve.h"

#include "platform/drawing/OdGeCurve3d.h"

#include <cmath>
#include <numbers>

namespace {

void AddUnique(OdGePoint3dArray& points, const OdGePoint3d& p)
{
    const double tol = PieceTolerance(p);
    for (const OdGePoint3d& q : points)
        if (q.distanceTo(p) <= tol)
            return;
    points.push_back(p);
}

// The pieces a marker names (a polyline's edge n is piece n - 1), or all.
std::vector<CurvePiece> MarkedPieces(const OdDbEntity* entity, OdGsMarker marker)
{
    std::vector<CurvePiece> pieces;
    if (!entity || !entity->getCurvePieces(pieces))
        return {};
    if (marker > 0 && pieces.size() > 1 && std::size_t(marker) <= pieces.size())
        return {pieces[std::size_t(marker - 1)]};
    return pieces;
}

// A curve taken beyond its ends: the first piece backwards, the last forwards.
// A closed chain has no ends to extend.
void Extend(std::vector<CurvePiece>& pieces)
{
    if (pieces.empty())
        return;
    const OdGePoint3d first = pieces.front().startPoint();
    const OdGePoint3d last = pieces.back().endPoint();
    if (pieces.size() > 1 && first.distanceTo(last) <= PieceTolerance(first))
        return;
    pieces.front().extendStart = true;
    pieces.back().extendEnd = true;
}

// Back from a projected piece to the real one: lines keep their parameter,
// arcs square to the plane keep their angle.
OdGePoint3d Unproject(const CurvePiece& flat, const CurvePiece& real, const OdGePoint3d& p)
{
    if (real.isArc)
        return real.pointAtAngle(flat.angleOf(p));
    const OdGeVector3d d = flat.end - flat.start;
    const double dd = d.dotProduct(d);
    const double t = dd > 0 ? (p - flat.start).dotProduct(d) / dd : 0.0;
    return real.start + (real.end - real.start) * t;
}

// A smooth curve's pieces are chords: a crossing found on them is moved onto
// the curves themselves.
OdGePoint3d OnTheCurves(const OdGePoint3d& p, const CurvePiece& mine, const CurvePiece& theirs,
                        const SmoothCurve* mineSmooth, const SmoothCurve* theirSmooth)
{
    if (mineSmooth)
        return mineSmooth->refineCrossing(p, theirSmooth, theirSmooth ? nullptr : &theirs);
    if (theirSmooth)
        return theirSmooth->refineCrossing(p, nullptr, &mine);
    return p;
}

void Intersect(std::vector<CurvePiece> mine, std::vector<CurvePiece> theirs, OdDb::Intersect type,
               OdGePoint3dArray& points, const SmoothCurve* mineSmooth, const SmoothCurve* theirSmooth)
{
    if (type == OdDb::kExtendThis || type == OdDb::kExtendBoth)
        Extend(mine);
    if (type == OdDb::kExtendArg || type == OdDb::kExtendBoth)
        Extend(theirs);
    for (std::size_t i = 0; i < mine.size(); ++i)
        for (const CurvePiece& other : theirs)
            for (const OdGePoint3d& p : IntersectPieces(mine[i], other))
                AddUnique(points, OnTheCurves(p, mine[i], other, mineSmooth, theirSmooth));
}

} // namespace

bool OdDbEntity::getCurvePieces(std::vector<CurvePiece>&) const
{
    return false;
}

OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                   OdGsMarker thisMarker, OdGsMarker otherMarker) const
{
    if (!other)
        return eInvalidInput;
    Intersect(MarkedPieces(this, thisMarker), MarkedPieces(other, otherMarker), type, points,
              dynamic_cast<const SmoothCurve*>(this), dynamic_cast<const SmoothCurve*>(other));
    return eOk;
}

namespace {

// One piece of a curve flattened onto the projection plane, with the real
// piece it came from and, for a smooth curve's chord, the curve and the
// parameters of the chord's ends.
struct SeenPiece
{
    CurvePiece flat;
    CurvePiece real;
    const SmoothCurve* smooth = nullptr;
    double fromParam = 0.0;
    double toParam = 0.0;
};

std::vector<SeenPiece> SeenPieces(const OdDbEntity* entity, OdGsMarker marker, const OdGePoint3d& origin,
                                  const OdGeVector3d& normal)
{
    const std::vector<CurvePiece> pieces = MarkedPieces(entity, marker);
    const SmoothCurve* smooth = dynamic_cast<const SmoothCurve*>(entity);
    std::vector<double> params;
    if (smooth)
        params = smooth->sampleParams();
    // The chords stand for stretches of the curve only when all of them are here.
    if (params.size() != pieces.size() + 1)
        smooth = nullptr;
    std::vector<SeenPiece> seen;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SeenPiece piece;
        if (!pieces[i].projectedOnto(origin, normal, piece.flat))
            continue;
        piece.real = pieces[i];
        if (smooth) {
            piece.smooth = smooth;
            piece.fromParam = params[i];
            piece.toParam = params[i + 1];
        }
        seen.push_back(piece);
    }
    return seen;
}

// A piece as a curve of one parameter: its point and first derivative, and
// the parameter at a point of its flattened form. A smooth curve's chord
// stands for the stretch of the curve between the chord's ends.
struct PieceCurve
{
    const SeenPiece& piece;

    OdGePoint3d pointAt(double t) const
    {
        if (piece.smooth)
            return piece.smooth->pointAt(t);
        if (piece.real.isArc)
            return piece.real.pointAtAngle(t);
        return piece.real.start + (piece.real.end - piece.real.start) * t;
    }
    OdGeVector3d derivAt(double t) const
    {
        if (piece.smooth)
            return piece.smooth->derivAt(t);
        if (piece.real.isArc)
            return (piece.real.yAxis() * std::cos(t) - piece.real.xAxis * std::sin(t)) * piece.real.radius;
        return piece.real.end - piece.real.start;
    }
    double paramAtFlat(const OdGePoint3d& p) const
    {
        if (piece.real.isArc && !piece.smooth)
            return piece.flat.angleOf(p);
        const OdGeVector3d d = piece.flat.end - piece.flat.start;
        const double dd = d.dotProduct(d);
        const double t = dd > 0 ? (p - piece.flat.start).dotProduct(d) / dd : 0.0;
        return piece.smooth ? piece.fromParam + (piece.toParam - piece.fromParam) * t : t;
    }
    // Whether a parameter lies on the smooth curve itself (an extended end
    // chord runs past it).
    bool holds(double t) const
    {
        if (!piece.smooth)
            return true;
        const std::vector<double> params = piece.smooth->sampleParams();
        const double slack = 1e-9 * std::max(1.0, std::fabs(params.front()) + std::fabs(params.back()));
        return t >= params.front() - slack && t <= params.back() + slack;
    }
};

// Where two curves seem to cross as seen along the plane's normal, moved
// from the crossing of their flattened pieces onto the curves themselves:
// Newton's method on the two parameters, the difference of the two curve
// points measured across the plane. The answer is the point on the first
// curve, at its own height; the chord's crossing is kept when the curves
// do not settle (they touch there, or the crossing lies past a smooth end).
OdGePoint3d SeenCrossing(const SeenPiece& mine, const SeenPiece& theirs, const OdGePoint3d& flatCrossing,
                         const OdGeVector3d& normal)
{
    const PieceCurve a{mine};
    const PieceCurve b{theirs};
    const OdGePoint3d fallback = a.pointAt(a.paramAtFlat(flatCrossing));
    if (!mine.smooth && !theirs.smooth)
        return fallback; // lines and arcs are crossed exactly already
    const OdGeVector3d n = normal.normal();
    const OdGeVector3d e1 = n.perpVector().normal();
    const OdGeVector3d e2 = n.crossProduct(e1);
    double s = a.paramAtFlat(flatCrossing);
    double t = b.paramAtFlat(flatCrossing);
    const double scale =
        std::max(1.0, std::fabs(flatCrossing.x) + std::fabs(flatCrossing.y) + std::fabs(flatCrossing.z));
    for (int k = 0; k < 50; ++k) {
        const OdGeVector3d gap = a.pointAt(s) - b.pointAt(t);
        const double f1 = gap.dotProduct(e1);
        const double f2 = gap.dotProduct(e2);
        if (std::hypot(f1, f2) <= 1e-14 * scale)
            break;
        const OdGeVector3d da = a.derivAt(s);
        const OdGeVector3d db = b.derivAt(t) * -1.0;
        const double j11 = da.dotProduct(e1), j12 = db.dotProduct(e1);
        const double j21 = da.dotProduct(e2), j22 = db.dotProduct(e2);
        const double det = j11 * j22 - j12 * j21;
        if (det == 0.0 || !std::isfinite(det))
            return fallback;
        s -= (f1 * j22 - f2 * j12) / det;
        t -= (j11 * f2 - j21 * f1) / det;
        if (!std::isfinite(s) || !std::isfinite(t))
            return fallback;
    }
    const OdGeVector3d gap = a.pointAt(s) - b.pointAt(t);
    const double across = (gap - n * gap.dotProduct(n)).length();
    const double pieceSize = std::max(mine.flat.length(), theirs.flat.length());
    if (across > 1e-9 * scale || !a.holds(s) || !b.holds(t) ||
        a.pointAt(s).distanceTo(fallback) > std::max(pieceSize, 1e-9 * scale) * 4.0)
        return fallback;
    return a.pointAt(s);
}

} // namespace

OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane& projection,
                                   OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const
{
    if (!other)
        return eInvalidInput;
    const OdGePoint3d origin = projection.pointOnPlane();
    const OdGeVector3d normal = projection.normal();
    std::vector<SeenPiece> mine = SeenPieces(this, thisMarker, origin, normal);
    std::vector<SeenPiece> theirs = SeenPieces(other, otherMarker, origin, normal);
    std::vector<CurvePiece> mineFlat;
    std::vector<CurvePiece> theirFlat;
    for (const SeenPiece& piece : mine)
        mineFlat.push_back(piece.flat);
    for (const SeenPiece& piece : theirs)
        theirFlat.push_back(piece.flat);
    if (type == OdDb::kExtendThis || type == OdDb::kExtendBoth)
        Extend(mineFlat);
    if (type == OdDb::kExtendArg || type == OdDb::kExtendBoth)
        Extend(theirFlat);
    for (std::size_t i = 0; i < mine.size(); ++i)
        for (std::size_t j = 0; j < theirs.size(); ++j)
            for (const OdGePoint3d& p : IntersectPieces(mineFlat[i], theirFlat[j]))
                AddUnique(points, SeenCrossing(mine[i], theirs[j], p, normal));
    return eOk;
}

OdResult OdDbEntity::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                    const OdGePoint3d& last, const OdGeMatrix3d& worldToEye,
                                    OdGePoint3dArray& points) const
{
    const std::vector<CurvePiece> pieces = MarkedPieces(this, marker);
    if (pieces.empty())
        return eOk;
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    switch (mode) {
    case OdDb::kOsModeEnd:
        for (const CurvePiece& piece : pieces)
            if (!piece.isFullCircle()) {
                AddUnique(points, piece.startPoint());
                AddUnique(points, piece.endPoint());
            }
        break;
    case OdDb::kOsModeMid:
        for (const CurvePiece& piece : pieces)
            if (!piece.isFullCircle() && piece.length() > 0)
                AddUnique(points, piece.midPoint());
        break;
    case OdDb::kOsModeCen:
        for (const CurvePiece& piece : pieces)
            if (piece.isArc)
                AddUnique(points, piece.center);
        break;
    case OdDb::kOsModeQuad:
        for (const CurvePiece& piece : pieces)
            if (piece.isArc)
                for (int q = 0; q < 4; ++q) {
                    const OdGePoint3d p = piece.pointAtAngle(q * kHalfPi);
                    if (piece.contains(p, PieceTolerance(p)))
                        AddUnique(points, p);
                }
        break;
    case OdDb::kOsModePerp:
        for (const CurvePiece& piece : pieces) {
            if (!piece.isArc) {
                if (piece.length() > 0)
                    AddUnique(points, piece.closestPoint(last, true));
                continue;
            }
            const OdGeVector3d v = last - piece.center;
            OdGeVector3d inPlane = v - piece.normal * v.dotProduct(piece.normal);
            if (inPlane.length() == 0.0 || piece.radius <= 0)
                continue;
            inPlane = inPlane / inPlane.length();
            for (const OdGePoint3d& p : {piece.center + inPlane * piece.radius, piece.center - inPlane * piece.radius})
                if (piece.contains(p, PieceTolerance(p)))
                    AddUnique(points, p);
        }
        break;
    case OdDb::kOsModeTan:
        for (const CurvePiece& piece : pieces) {
            if (!piece.isArc || piece.radius <= 0)
                continue;
            const OdGeVector3d v = last - piece.center;
            const OdGeVector3d inPlane = v - piece.normal * v.dotProduct(piece.normal);
            const double d = inPlane.length();
            if (d <= piece.radius)
                continue; // from inside or on the circle there is no tangent
            const double towards = std::atan2(inPlane.dotProduct(piece.yAxis()), inPlane.dotProduct(piece.xAxis));
            const double spread = std::acos(piece.radius / d);
            for (const double a : {towards + spread, towards - spread}) {
                const OdGePoint3d p = piece.pointAtAngle(a);
                if (piece.contains(p, PieceTolerance(p)))
                    AddUnique(points, p);
            }
        }
        break;
    case OdDb::kOsModeNear: {
        // Nearest as seen: along the eye's line of sight through the pick, which
        // in a turned view is not the nearest point in space.
        const OdGeVector3d sight = worldToEye.inverse().transformVector(OdGeVector3d(0, 0, 1));
        const OdGePoint3d seenPick = worldToEye.transformPoint(pick);
        OdGePoint3d best;
        double bestDistance = -1;
        for (const CurvePiece& piece : pieces) {
            OdGePoint3d p = piece.closestPoint(pick);
            CurvePiece flat;
            if (!sight.isZeroLength() && piece.projectedOnto(pick, sight.normal(), flat))
                p = Unproject(flat, piece, flat.closestPoint(pick));
            const OdGePoint3d seen = worldToEye.transformPoint(p);
            const double d = std::hypot(seen.x - seenPick.x, seen.y - seenPick.y);
            if (bestDistance < 0 || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        if (bestDistance >= 0)
            AddUnique(points, best);
        break;
    }
    default:
        break; // node, insertion, intersection, parallel: not a curve's own points
    }
    return eOk;
}

OdSmartPtr<OdDbEntity> OdDbEntity::subentPtr(const OdDbFullSubentPath&) const
{
    return OdSmartPtr<OdDbEntity>();
}
