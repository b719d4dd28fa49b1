/*
 * Keeps a spline's filed data and the curve made from it in step. The setters, transformBy and
 * dxfInFields change the data and call dataChanged, which only marks the curve as stale; curve()
 * builds it again at the next request, and sampling and the extents work from that. Control points
 * take precedence over fit points when both are present. Writing and reading use the raw data and
 * never the built curve, so data that make no curve are still filed.
 */
#include "platform/drawing/db/OdDbSpline.h"

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbSpline, OdDbCurve, "SPLINE")

void OdDbSpline::setNurbsData(int degree, const std::vector<double>& knots,
                              const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& weights,
                              int flags)
{
    assertWriteEnabled();
    m_degree = degree;
    m_knots = knots;
    m_controlPoints = controlPoints;
    m_weights = weights;
    // The weights decide the rational bit, whatever the caller passed: flags 8 with weights become
    // 12, and flags 12 without weights become 8.
    m_flags = weights.empty() ? (flags & ~kRational) : (flags | kRational);
    // Fit points, fit tolerance and end tangents would describe the former curve, so they go; the
    // knot and control tolerances stay.
    m_fitPoints.clear();
    m_hasFitTolerance = m_hasStartTangent = m_hasEndTangent = false;
    dataChanged();
}

bool OdDbSpline::setFitData(const std::vector<OdGePoint3d>& fitPoints, int degree)
{
    // Built in a local first, so that a failure returns before any member has changed.
    OdGeNurbCurve3d through;
    if (!through.setFitPoints(fitPoints, degree))
        return false;
    assertWriteEnabled();
    // Taken from the curve made, not from the argument, so that the degree agrees with the knots
    // and control points stored with it.
    m_degree = through.degree();
    m_knots = through.knots();
    m_controlPoints = through.controlPoints();
    m_weights.clear();
    m_fitPoints = fitPoints;
    // Replaces the whole flag word, so earlier closed, periodic and rational bits are dropped.
    m_flags = kPlanar;
    m_fitTolerance = 1e-10;
    m_hasFitTolerance = true;
    m_knotTolerance = 1e-10;
    m_hasKnotTolerance = true;
    m_controlTolerance = 1e-10;
    m_hasControlTolerance = true;
    m_hasStartTangent = m_hasEndTangent = false;
    dataChanged();
    return true;
}

void OdDbSpline::dataChanged()
{
    m_curveMade = false;
}

const OdGeNurbCurve3d& OdDbSpline::curve() const
{
    if (!m_curveMade) {
        // Set before the build, so that data which make no curve are tried once and not at every
        // call. Any change to the data must therefore go through dataChanged, or the old curve
        // stays in use.
        m_curveMade = true;
        m_curve = OdGeNurbCurve3d();
        if (!m_controlPoints.empty()) {
            // A weight list that does not match the points is filed data the
            // curve cannot use; the spline is then drawn unweighted.
            const bool weighted = m_weights.size() == m_controlPoints.size();
            m_curve.set(m_degree, m_knots, m_controlPoints, weighted ? m_weights : std::vector<double>());
        } else if (!m_fitPoints.empty()) {
            // A zero vector is passed for an end whose tangent was not given.
            const OdGeVector3d none(0, 0, 0);
            // A filed degree of zero or less falls back to 3.
            m_curve.setFitPoints(m_fitPoints, m_degree > 0 ? m_degree : 3, m_hasStartTangent ? m_startTangent : none,
                                 m_hasEndTangent ? m_endTangent : none);
        }
    }
    return m_curve;
}

std::vector<double> OdDbSpline::sampleParams() const
{
    const OdGeNurbCurve3d& nurb = curve();
    if (!nurb.isValid())
        return {};
    // A straight-sided spline is exact on its spans; curved ones are split so
    // that no two turns of the curve fall between neighbouring samples.
    return nurb.sampleParams(nurb.degree() == 1 ? 1 : 16);
}

OdResult OdDbSpline::getGeomExtents(OdGeExtents3d& extents) const
{
    // The hook is asked before the curve is checked, so when there is one its result is returned
    // even for a spline without a valid curve.
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    extents = OdGeExtents3d();
    if (!curve().isValid())
        return eInvalidExtents;
    curve().addExtents(extents);
    return eOk;
}

OdResult OdDbSpline::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // Control and fit points both move, so the two descriptions stay in agreement. Knots and
    // weights need no change: moving the control points by an affine transform moves the whole
    // curve.
    for (OdGePoint3d& p : m_controlPoints)
        p = transform.transformPoint(p);
    for (OdGePoint3d& p : m_fitPoints)
        p = transform.transformPoint(p);
    m_startTangent = transform.transformVector(m_startTangent);
    m_endTangent = transform.transformVector(m_endTangent);
    const OdGeVector3d n = transform.transformVector(m_normal);
    // A transform that flattens the normal to nothing leaves the old one, as a zero vector cannot
    // be made unit length.
    if (!n.isZeroLength())
        m_normal = n.normal();
    dataChanged();
    return eOk;
}

OdResult OdDbSpline::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                    const OdGePoint3d& last, const OdGeMatrix3d& worldToEye,
                                    OdGePoint3dArray& points) const
{
    // The sampled curve's own snaps come first; the base class is asked only when they give no
    // answer.
    if (osnapPoints(mode, pick, last, worldToEye, isClosed(), points))
        return eOk;
    return OdDbCurve::getOsnapPoints(mode, marker, pick, last, worldToEye, points);
}

void OdDbSpline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbSpline"));
    if (m_hasNormal)
        filer->wrVector3d(210, m_normal);
    filer->wrInt16(70, std::int16_t(m_flags));
    filer->wrInt16(71, std::int16_t(m_degree));
    // The three counts are taken from the lists themselves, so they cannot disagree with what is
    // stored.
    filer->wrInt16(72, std::int16_t(m_knots.size()));
    filer->wrInt16(73, std::int16_t(m_controlPoints.size()));
    filer->wrInt16(74, std::int16_t(m_fitPoints.size()));
    if (m_hasKnotTolerance)
        filer->wrDouble(42, m_knotTolerance);
    if (m_hasControlTolerance)
        filer->wrDouble(43, m_controlTolerance);
    if (m_hasFitTolerance)
        filer->wrDouble(44, m_fitTolerance);
    // Both tangents are written as points, and dxfInField reads them back in the same way.
    if (m_hasStartTangent)
        filer->wrPoint3d(12, OdGePoint3d(m_startTangent.x, m_startTangent.y, m_startTangent.z));
    if (m_hasEndTangent)
        filer->wrPoint3d(13, OdGePoint3d(m_endTangent.x, m_endTangent.y, m_endTangent.z));
    for (double knot : m_knots)
        filer->wrDouble(40, knot);
    for (double weight : m_weights)
        filer->wrDouble(41, weight);
    for (const OdGePoint3d& p : m_controlPoints)
        filer->wrPoint3d(10, p);
    for (const OdGePoint3d& p : m_fitPoints)
        filer->wrPoint3d(11, p);
}

OdResult OdDbSpline::dxfInFields(OdDbDxfFiler* filer)
{
    // The lists are emptied because dxfInField appends to them; a second read would otherwise add
    // its knots and points to the first. Flags, degree and tolerance values are not reset and keep
    // what they held when their group is absent.
    m_knots.clear();
    m_weights.clear();
    m_controlPoints.clear();
    m_fitPoints.clear();
    m_hasNormal = m_hasKnotTolerance = m_hasControlTolerance = m_hasFitTolerance = false;
    m_hasStartTangent = m_hasEndTangent = false;
    // Done once, before the groups arrive. dxfInField does not mark the curve stale itself, so
    // curve() must not be called until reading has ended.
    dataChanged();
    return OdDbEntity::dxfInFields(filer);
}

bool OdDbSpline::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Groups are recognised by code alone; `subclass` is only handed on to the base class.
    switch (code) {
    case 210:
        m_normal = filer->rdVector3d();
        m_hasNormal = true;
        return true;
    case 70:
        m_flags = filer->rdInt16();
        return true;
    case 71:
        m_degree = filer->rdInt16();
        return true;
    case 72:
    case 73:
    case 74:
        // The value is still read, to take it off the filer.
        filer->rdInt16();
        return true; // the counts follow from the lists
    case 42:
        m_knotTolerance = filer->rdDouble();
        m_hasKnotTolerance = true;
        return true;
    case 43:
        m_controlTolerance = filer->rdDouble();
        m_hasControlTolerance = true;
        return true;
    case 44:
        m_fitTolerance = filer->rdDouble();
        m_hasFitTolerance = true;
        return true;
    case 12: {
        const OdGePoint3d p = filer->rdPoint3d();
        m_startTangent = OdGeVector3d(p.x, p.y, p.z);
        m_hasStartTangent = true;
        return true;
    }
    case 13: {
        const OdGePoint3d p = filer->rdPoint3d();
        m_endTangent = OdGeVector3d(p.x, p.y, p.z);
        m_hasEndTangent = true;
        return true;
    }
    case 40:
        // Each group 40 adds one knot, so the order in the file becomes the order of the list;
        // weights and both kinds of points are gathered likewise.
        m_knots.push_back(filer->rdDouble());
        return true;
    case 41:
        m_weights.push_back(filer->rdDouble());
        return true;
    case 10:
        m_controlPoints.push_back(filer->rdPoint3d());
        return true;
    case 11:
        m_fitPoints.push_back(filer->rdPoint3d());
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}
