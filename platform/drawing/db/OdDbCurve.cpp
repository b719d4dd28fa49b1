#include "platform/drawing/db/OdDbCurve.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CurvePiece.h"

#include <algorithm>
#include <cmath>

ODDB_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)

namespace {
OdGePoint3d PointAlong(const CurvePiece& piece, double fraction)
{
  if (piece.isArc)
    return piece.pointAtAngle(piece.startAngle + piece.sweep * fraction);
  return piece.start + (piece.end - piece.start) * fraction;
}

double FractionOf(const CurvePiece& piece, const OdGePoint3d& point)
{
  if (piece.isArc) {
    if (piece.sweep <= 0)
      return 0.0;
    double turned = piece.angleOf(point) - piece.startAngle;
    const double twoPi = 2.0 * 3.14159265358979323846;
    turned = std::fmod(turned, twoPi);
    if (turned < 0)
      turned += twoPi;
    if (turned > piece.sweep) // just before the start
      turned = turned - twoPi > -1e-9 ? 0.0 : piece.sweep;
    return turned / piece.sweep;
  }
  const OdGeVector3d d = piece.end - piece.start;
  const double dd = d.dotProduct(d);
  return dd > 0 ? (point - piece.start).dotProduct(d) / dd : 0.0;
}
} // namespace

bool OdDbCurve::getCurvePieces(std::vector<CurvePiece>& pieces) const
{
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
    if (param >= from - slack && param <= from + span + slack) {
      index = i;
      fraction = span > 0 ? std::clamp((param - from) / span, 0.0, 1.0) : 0.0;
      return true;
    }
  }
  return false;
}

OdResult OdDbCurve::getStartParam(double& param) const
{
  if (curvePieces().empty())
    return eInvalidInput;
  param = pieceStartParam(0);
  return eOk;
}

OdResult OdDbCurve::getEndParam(double& param) const
{
  const std::size_t count = curvePieces().size();
  if (count == 0)
    return eInvalidInput;
  param = pieceStartParam(count - 1) + pieceParamSpan(count - 1);
  return eOk;
}

OdResult OdDbCurve::getStartPoint(OdGePoint3d& point) const
{
  const std::vector<CurvePiece> pieces = curvePieces();
  if (pieces.empty())
    return eInvalidInput;
  point = pieces.front().startPoint();
  return eOk;
}

OdResult OdDbCurve::getEndPoint(OdGePoint3d& point) const
{
  const std::vector<CurvePiece> pieces = curvePieces();
  if (pieces.empty())
    return eInvalidInput;
  point = pieces.back().endPoint();
  return eOk;
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const
{
  std::size_t index = 0;
  double fraction = 0;
  if (!locateParam(param, index, fraction))
    return eInvalidInput;
  point = PointAlong(curvePieces()[index], fraction);
  return eOk;
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const
{
  const std::vector<CurvePiece> pieces = curvePieces();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const OdGePoint3d on = pieces[i].closestPoint(point);
    if (on.distanceTo(point) <= PieceTolerance(point) * std::max(1.0, pieces[i].length())) {
      param = pieceStartParam(i) + pieceParamSpan(i) * FractionOf(pieces[i], on);
      return eOk;
    }
  }
  return eInvalidInput;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const
{
  std::size_t index = 0;
  double fraction = 0;
  if (!locateParam(param, index, fraction))
    return eInvalidInput;
  const std::vector<CurvePiece> pieces = curvePieces();
  dist = 0;
  for (std::size_t i = 0; i < index; ++i)
    dist += pieces[i].length();
  dist += pieces[index].length() * fraction;
  return eOk;
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const
{
  const std::vector<CurvePiece> pieces = curvePieces();
  if (dist < 0)
    return eInvalidInput;
  double walked = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const double length = pieces[i].length();
    if (dist <= walked + length + 1e-10 * std::max(1.0, walked + length)) {
      const double fraction = length > 0 ? std::clamp((dist - walked) / length, 0.0, 1.0) : 0.0;
      param = pieceStartParam(i) + pieceParamSpan(i) * fraction;
      return eOk;
    }
    walked += length;
  }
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
  std::size_t index = 0;
  double fraction = 0;
  if (!locateParam(param, index, fraction))
    return eInvalidInput;
  const CurvePiece piece = curvePieces()[index];
  const double span = pieceParamSpan(index);
  if (!piece.isArc) {
    deriv = span > 0 ? (piece.end - piece.start) / span : OdGeVector3d(0, 0, 0);
    return eOk;
  }
  const double a = piece.startAngle + piece.sweep * fraction;
  const double rate = span > 0 ? piece.sweep / span : 0.0;
  deriv = (piece.yAxis() * std::cos(a) - piece.xAxis * std::sin(a)) * (piece.radius * rate);
  return eOk;
}

OdResult OdDbCurve::getSecondDeriv(double param, OdGeVector3d& deriv) const
{
  std::size_t index = 0;
  double fraction = 0;
  if (!locateParam(param, index, fraction))
    return eInvalidInput;
  const CurvePiece piece = curvePieces()[index];
  if (!piece.isArc) {
    deriv = OdGeVector3d(0, 0, 0);
    return eOk;
  }
  const double span = pieceParamSpan(index);
  const double rate = span > 0 ? piece.sweep / span : 0.0;
  deriv = (piece.center - PointAlong(piece, fraction)) * (rate * rate);
  return eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& closest, bool extend) const
{
  std::vector<CurvePiece> pieces = curvePieces();
  if (pieces.empty())
    return eInvalidInput;
  if (extend && !isClosed()) {
    pieces.front().extendStart = true;
    pieces.back().extendEnd = true;
  }
  double best = -1;
  for (const CurvePiece& piece : pieces) {
    const OdGePoint3d p = piece.closestPoint(given);
    if (best < 0 || p.distanceTo(given) < best) {
      best = p.distanceTo(given);
      closest = p;
    }
  }
  return eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction, OdGePoint3d& closest,
                                      bool extend) const
{
  if (direction.isZeroLength())
    return eInvalidInput;
  std::vector<CurvePiece> pieces = curvePieces();
  if (pieces.empty())
    return eInvalidInput;
  if (extend && !isClosed()) {
    pieces.front().extendStart = true;
    pieces.back().extendEnd = true;
  }
  double best = -1;
  for (const CurvePiece& piece : pieces) {
    CurvePiece flat;
    if (!piece.projectedOnto(given, direction, flat)) {
      const OdGePoint3d p = piece.closestPoint(given);
      if (best < 0 || p.distanceTo(given) < best) {
        best = p.distanceTo(given);
        closest = p;
      }
      continue;
    }
    const OdGePoint3d seen = flat.closestPoint(given);
    const double d = seen.distanceTo(given);
    if (best < 0 || d < best) {
      best = d;
      closest = PointAlong(piece, FractionOf(flat, seen));
      if (piece.extendStart || piece.extendEnd) {
        // An extended line keeps the parameter beyond its ends.
        if (!piece.isArc) {
          const OdGeVector3d fd = flat.end - flat.start;
          const double dd = fd.dotProduct(fd);
          const double t = dd > 0 ? (seen - flat.start).dotProduct(fd) / dd : 0.0;
          closest = piece.start + (piece.end - piece.start) * t;
        }
      }
    }
  }
  return eOk;
}

OdResult OdDbCurve::getArea(double& area) const
{
  const std::vector<CurvePiece> pieces = curvePieces();
  if (pieces.empty())
    return eInvalidInput;
  OdGeVector3d n = curveNormal();
  n = n / n.length();
  double twice = 0;
  for (const CurvePiece& piece : pieces) {
    const OdGeVector3d s = piece.startPoint() - OdGePoint3d::kOrigin;
    const OdGeVector3d e = piece.endPoint() - OdGePoint3d::kOrigin;
    twice += s.crossProduct(e).dotProduct(n);
    if (piece.isArc) {
      const double segment = piece.radius * piece.radius * (piece.sweep - std::sin(piece.sweep));
      twice += piece.normal.dotProduct(n) >= 0 ? segment : -segment;
    }
  }
  const OdGeVector3d first = pieces.front().startPoint() - OdGePoint3d::kOrigin;
  const OdGeVector3d last = pieces.back().endPoint() - OdGePoint3d::kOrigin;
  twice += last.crossProduct(first).dotProduct(n);
  area = std::fabs(twice) / 2.0;
  return eOk;
}
