/*
 * Works out transforms, snap points and DXF groups for a line held as a base point and a unit
 * direction. setUnitDir, transformBy and dxfInField all normalise a direction before storing it
 * and never store a zero one, so the other methods can use the parameter as a true distance. The
 * flag m_bothWays separates the two kinds: where it is false, no snap point may lie at a negative
 * parameter.
 */
#include "platform/drawing/db/OdDbEndlessLine.h"

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <algorithm>

void OdDbEndlessLine::setBasePoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_basePoint = p;
}

void OdDbEndlessLine::setUnitDir(const OdGeVector3d& direction)
{
    if (direction.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_unitDir = direction.normal();
}

OdResult OdDbEndlessLine::getGeomExtents(OdGeExtents3d& extents) const
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, false, true);
    // Without a hook the caller's box is reset too, so no stale extents survive the error.
    extents = OdGeExtents3d();
    return eInvalidExtents;
}

OdResult OdDbEndlessLine::transformBy(const OdGeMatrix3d& transform)
{
    // The direction is tried first, so a matrix that flattens it to zero is refused with the line
    // unchanged. Only the heading is kept: under a scale of 2, (1,0,0) becomes (2,0,0) and is
    // stored as (1,0,0) again.
    const OdGeVector3d direction = transform.transformVector(m_unitDir);
    if (direction.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    m_basePoint = transform.transformPoint(m_basePoint);
    m_unitDir = direction.normal();
    return eOk;
}

std::vector<CurvePiece> OdDbEndlessLine::curvePieces() const
{
    CurvePiece piece = CurvePiece::Line(m_basePoint, m_basePoint + m_unitDir);
    piece.extendStart = m_bothWays;
    piece.extendEnd = true;
    return {piece};
}

double OdDbEndlessLine::seenParam(const OdGePoint3d& given, const OdGeMatrix3d& worldToEye) const
{
    const OdGePoint3d base = worldToEye.transformPoint(m_basePoint);
    const OdGeVector3d along = worldToEye.transformVector(m_unitDir);
    const OdGePoint3d seen = worldToEye.transformPoint(given);
    // Squared length of the direction as seen in the eye's XY plane; dividing by it gives a
    // distance along the line in world units. With along (0.6, 0, 0.8), the base at the origin and
    // the pick seen at (3, 0), t is 1.8 / 0.36 = 5.
    const double across = along.x * along.x + along.y * along.y;
    double t = 0.0;
    if (across > 0.0)
        t = ((seen.x - base.x) * along.x + (seen.y - base.y) * along.y) / across;
    else // seen end on: every point of it shows at the base point
        t = 0.0;
    return m_bothWays ? t : std::max(t, 0.0);
}

OdResult OdDbEndlessLine::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                         const OdGePoint3d& last, const OdGeMatrix3d& worldToEye,
                                         OdGePoint3dArray& points) const
{
    switch (mode) {
    case OdDb::kOsModeEnd:
        if (!m_bothWays)
            points.push_back(m_basePoint);
        return eOk;
    case OdDb::kOsModeMid:
        return eOk;
    case OdDb::kOsModeNear:
        points.push_back(m_basePoint + m_unitDir * seenParam(pick, worldToEye));
        return eOk;
    case OdDb::kOsModePerp: {
        // Measured in world space, unlike the nearest point; the unit direction makes the dot
        // product the distance itself.
        double t = (last - m_basePoint).dotProduct(m_unitDir);
        if (!m_bothWays && t < 0.0)
            return eOk; // the foot lies behind the ray's start
        points.push_back(m_basePoint + m_unitDir * t);
        return eOk;
    }
    default:
        return OdDbCurve::getOsnapPoints(mode, marker, pick, last, worldToEye, points);
    }
}

void OdDbEndlessLine::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(m_subclassMarker));
    filer->wrPoint3d(10, m_basePoint);
    filer->wrVector3d(11, m_unitDir);
}

bool OdDbEndlessLine::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_basePoint = filer->rdPoint3d();
        return true;
    case 11: {
        const OdGeVector3d direction = filer->rdVector3d();
        // A zero direction leaves the earlier one in place, yet the group still counts as read.
        if (!direction.isZeroLength())
            m_unitDir = direction.normal();
        return true;
    }
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}
