/*
 * Keeps an ellipse or elliptical arc as a centre, major axis vector, normal and ratio, with a
 * start and end parameter in radians. The minor axis is not stored: minorAxis derives it on each
 * call, and points, derivatives and transforms build on it. sweep turns the two parameters into
 * one positive span, on which isClosed, the sampling and the quadrant snaps rely.
 */
#include "platform/drawing/db/OdDbEllipse.h"

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <algorithm>
#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbEllipse, OdDbCurve, "ELLIPSE")

OdGeVector3d OdDbEllipse::minorAxis() const
{
    const OdGeVector3d across = m_normal.crossProduct(m_majorAxis);
    const double length = across.length();
    // A major axis of no length, or one parallel to the normal, leaves no direction across it.
    if (length == 0.0)
        return OdGeVector3d(0, 0, 0);
    // Dividing by the length cancels the normal's own length. Normal (0,0,1), major axis (4,0,0)
    // and ratio 0.5 give across (0,4,0) and a minor axis of (0,2,0).
    return across * (m_ratio * m_majorAxis.length() / length);
}

void OdDbEllipse::set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& majorAxis,
                      double ratio, double startParam, double endParam)
{
    assertWriteEnabled();
    m_center = center;
    m_normal = normal;
    m_majorAxis = majorAxis;
    m_ratio = ratio;
    m_startParam = startParam;
    m_endParam = endParam;
}

OdResult OdDbEllipse::getGeomExtents(OdGeExtents3d& extents) const
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    // Without the application: the box of the whole ellipse's axes.
    const OdGeVector3d minor = minorAxis();
    // The corners enclose the ellipse but can overshoot it: a circle with major axis (1,1,0) has
    // radius 1.414, yet its box reaches 2.
    extents = OdGeExtents3d();
    for (int i : {-1, 1})
        for (int j : {-1, 1})
            extents.addPoint(m_center + m_majorAxis * double(i) + minor * double(j));
    return eOk;
}

double OdDbEllipse::sweep() const
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // fmod keeps the sign, so an arc from 3pi/2 to pi/2 gives -pi, which a turn makes pi. Equal
    // parameters, or ones a whole turn apart, count as the full ellipse.
    double sweep = std::fmod(m_endParam - m_startParam, kTurn);
    if (sweep <= 1e-12)
        sweep += kTurn;
    return sweep;
}

bool OdDbEllipse::isClosed() const
{
    return sweep() >= 2.0 * std::numbers::pi - 1e-12;
}

OdGePoint3d OdDbEllipse::pointAt(double param) const
{
    // The parameter is not the angle seen from the centre: with axes 4 and 2, pi/4 gives (2.83,
    // 1.41), at about 27 degrees.
    return m_center + m_majorAxis * std::cos(param) + minorAxis() * std::sin(param);
}

OdGeVector3d OdDbEllipse::derivAt(double param) const
{
    return m_majorAxis * -std::sin(param) + minorAxis() * std::cos(param);
}

std::vector<double> OdDbEllipse::sampleParams() const
{
    // 64 steps for a whole turn, at least 4 for the shortest arc.
    const double span = sweep();
    const int steps = std::max(4, int(std::ceil(64.0 * span / (2.0 * std::numbers::pi))));
    std::vector<double> params;
    // Both ends are included, so a quarter turn of 16 steps gives 17 values. The last can exceed
    // m_endParam by whole turns.
    for (int i = 0; i <= steps; ++i)
        params.push_back(m_startParam + span * i / steps);
    return params;
}

OdResult OdDbEllipse::transformBy(const OdGeMatrix3d& transform)
{
    // Only a transform that keeps the ellipse an ellipse with the same
    // parameters: one that keeps right angles and scales evenly.
    const OdGeVector3d major = transform.transformVector(m_majorAxis);
    const OdGeVector3d minor = transform.transformVector(minorAxis());
    const double majorScale = m_majorAxis.length() > 0 ? major.length() / m_majorAxis.length() : 0.0;
    const double minorLength = minorAxis().length();
    const double minorScale = minorLength > 0 ? minor.length() / minorLength : majorScale;
    // Refusing comes before any change, so the ellipse stays as it was. Doubling x alone with the
    // major axis along x gives scales 2 and 1, which fails.
    if (majorScale == 0.0 || std::fabs(majorScale - minorScale) > 1e-10 * majorScale ||
        std::fabs(major.dotProduct(minor)) > 1e-10 * major.length() * std::max(minor.length(), 1e-300))
        return eNotApplicable;
    assertWriteEnabled();
    // Taking the normal from the moved axes keeps the parameters running the same way after a
    // mirror: major (-4,0,0) and minor (0,2,0) turn it to (0,0,-1).
    OdGeVector3d normal = major.crossProduct(minor);
    if (normal.isZeroLength())
        normal = transform.transformVector(m_normal);
    m_center = transform.transformPoint(m_center);
    m_majorAxis = major;
    if (!normal.isZeroLength())
        m_normal = normal.normal();
    return eOk;
}

OdResult OdDbEllipse::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                     const OdGePoint3d& last, const OdGeMatrix3d& worldToEye,
                                     OdGePoint3dArray& points) const
{
    if (mode == OdDb::kOsModeCen) {
        points.push_back(m_center);
        return eOk;
    }
    if (mode == OdDb::kOsModeQuad) {
        // The ends of the axes that lie on the arc.
        constexpr double kTurn = 2.0 * std::numbers::pi;
        for (int q = 0; q < 4; ++q) {
            const double angle = q * std::numbers::pi / 2.0;
            // How far the axis end lies past the start, brought into 0 to 2pi. On an arc from
            // 3pi/2 to pi/2, angle 0 lies pi/2 along and is kept; pi lies 3pi/2 along, beyond the
            // sweep.
            const double from = std::fmod(std::fmod(angle - m_startParam, kTurn) + kTurn, kTurn);
            if (isClosed() || from <= sweep() + 1e-12)
                points.push_back(pointAt(angle));
        }
        return eOk;
    }
    if (osnapPoints(mode, pick, last, worldToEye, isClosed(), points))
        return eOk;
    return OdDbCurve::getOsnapPoints(mode, marker, pick, last, worldToEye, points);
}

void OdDbEllipse::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbEllipse"));
    filer->wrPoint3d(10, m_center);
    // The major axis is filed as an offset from the centre, not as a position.
    filer->wrPoint3d(11, OdGePoint3d(m_majorAxis.x, m_majorAxis.y, m_majorAxis.z));
    filer->wrVector3d(210, m_normal);
    filer->wrDouble(40, m_ratio);
    filer->wrDouble(41, m_startParam);
    filer->wrDouble(42, m_endParam);
}

bool OdDbEllipse::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_center = filer->rdPoint3d();
        return true;
    case 11: {
        const OdGePoint3d p = filer->rdPoint3d();
        m_majorAxis = OdGeVector3d(p.x, p.y, p.z);
        return true;
    }
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    case 40:
        m_ratio = filer->rdDouble();
        return true;
    case 41:
        m_startParam = filer->rdDouble();
        return true;
    case 42:
        m_endParam = filer->rdDouble();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}
