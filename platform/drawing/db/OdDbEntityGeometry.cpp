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
               OdGePoint3dArray& points, const std::vector<CurvePiece>* originals,
               const SmoothCurve* mineSmooth = nullptr, const SmoothCurve* theirSmooth = nullptr)
{
  if (type == OdDb::kExtendThis || type == OdDb::kExtendBoth)
    Extend(mine);
  if (type == OdDb::kExtendArg || type == OdDb::kExtendBoth)
    Extend(theirs);
  for (std::size_t i = 0; i < mine.size(); ++i)
    for (const CurvePiece& other : theirs)
      for (const OdGePoint3d& p : IntersectPieces(mine[i], other)) {
        if (!originals)
          AddUnique(points, OnTheCurves(p, mine[i], other, mineSmooth, theirSmooth));
        else
          AddUnique(points, Unproject(mine[i], (*originals)[i], p));
      }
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
  Intersect(MarkedPieces(this, thisMarker), MarkedPieces(other, otherMarker), type, points, nullptr,
            dynamic_cast<const SmoothCurve*>(this), dynamic_cast<const SmoothCurve*>(other));
  return eOk;
}

OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane& projection,
                                   OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const
{
  if (!other)
    return eInvalidInput;
  const OdGePoint3d origin = projection.pointOnPlane();
  const OdGeVector3d normal = projection.normal();
  std::vector<CurvePiece> mine;
  std::vector<CurvePiece> originals;
  for (const CurvePiece& piece : MarkedPieces(this, thisMarker)) {
    CurvePiece flat;
    if (piece.projectedOnto(origin, normal, flat)) {
      mine.push_back(flat);
      originals.push_back(piece);
    }
  }
  std::vector<CurvePiece> theirs;
  for (const CurvePiece& piece : MarkedPieces(other, otherMarker)) {
    CurvePiece flat;
    if (piece.projectedOnto(origin, normal, flat))
      theirs.push_back(flat);
  }
  Intersect(mine, theirs, type, points, &originals);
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
