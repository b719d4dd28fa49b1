#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/SampledCurve.h"

#include <numbers>

// An ellipse or elliptical arc: centre, major axis (from the centre, in world
// coordinates), the plane's normal, the minor-to-major ratio and the start
// and end parameters in radians (0 to 2 pi for the whole ellipse).
// As a curve its parameter is the ellipse's own angle parameter.
class OdDbEllipse : public SampledCurve
{
    ODDB_DECLARE_MEMBERS(OdDbEllipse);

public:
    OdDbEllipse() = default;

    OdGePoint3d center() const { return m_center; }
    OdGeVector3d majorAxis() const { return m_majorAxis; }
    // The minor axis: the normal across the major axis, scaled by the ratio.
    OdGeVector3d minorAxis() const;
    OdGeVector3d normal() const { return m_normal; }
    double radiusRatio() const { return m_ratio; }
    double startParam() const { return m_startParam; }
    double endParam() const { return m_endParam; }
    void set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& majorAxis, double ratio,
             double startParam = 0.0, double endParam = 2.0 * std::numbers::pi);

    // The parameter range as the curve runs: the end past the start.
    double sweep() const;
    bool isClosed() const override;
    bool isPeriodic() const override { return isClosed(); }

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

    OdGePoint3d pointAt(double param) const override;
    OdGeVector3d derivAt(double param) const override;
    std::vector<double> sampleParams() const override;

protected:
    OdGeVector3d curveNormal() const override { return m_normal; }
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdGePoint3d m_center{0, 0, 0};
    OdGeVector3d m_majorAxis{1, 0, 0};
    OdGeVector3d m_normal{0, 0, 1};
    double m_ratio = 1.0;
    double m_startParam = 0.0;
    double m_endParam = 2.0 * std::numbers::pi;
};
using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;
