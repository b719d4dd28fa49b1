#pragma once

#include "platform/drawing/OdGeNurbCurve3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/SampledCurve.h"

#include <vector>

// A spline as filed: its control data (degree, knots, control points and
// weights) and/or its fit data (fit points, end tangents, tolerance), with
// the flags, tolerances and normal as they came, so that a drawing read and
// written again loses none of them. Its shape comes from the control data,
// or, for a spline filed with fit data alone, from a curve through the fit
// points.
class OdDbSpline : public SampledCurve
{
    ODDB_DECLARE_MEMBERS(OdDbSpline);

public:
    enum Flags
    {
        kClosed = 1,
        kPeriodic = 2,
        kRational = 4,
        kPlanar = 8,
        kLinear = 16
    };

    OdDbSpline() = default;

    int degree() const { return m_degree; }
    int flags() const { return m_flags; }
    bool isRational() const { return (m_flags & kRational) != 0; }
    bool isClosed() const override { return (m_flags & kClosed) != 0; }
    bool isPeriodic() const override { return (m_flags & kPeriodic) != 0; }
    const std::vector<double>& knots() const { return m_knots; }
    const std::vector<double>& weights() const { return m_weights; }
    const std::vector<OdGePoint3d>& controlPoints() const { return m_controlPoints; }
    const std::vector<OdGePoint3d>& fitPoints() const { return m_fitPoints; }
    // Control data; weights empty for a non-rational spline.
    void setNurbsData(int degree, const std::vector<double>& knots, const std::vector<OdGePoint3d>& controlPoints,
                      const std::vector<double>& weights = {}, int flags = kPlanar);
    // A spline through fit points: the fit data with the control data of the
    // curve through them, so that readers that draw only either draw the
    // same curve. False (nothing changed) when the points make no curve.
    bool setFitData(const std::vector<OdGePoint3d>& fitPoints, int degree = 3);
    // The curve the spline draws; not valid when the data make no curve.
    const OdGeNurbCurve3d& curve() const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    OdGePoint3d pointAt(double param) const override { return curve().evalPoint(param); }
    OdGeVector3d derivAt(double param) const override { return curve().evalDeriv(param); }
    std::vector<double> sampleParams() const override;

protected:
    OdGeVector3d curveNormal() const override { return m_normal; }
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    void dataChanged();

    int m_flags = kPlanar;
    int m_degree = 3;
    // Tolerances, tangents and the normal are written back only when given.
    double m_knotTolerance = 1e-10;
    bool m_hasKnotTolerance = false;
    double m_controlTolerance = 1e-10;
    bool m_hasControlTolerance = false;
    double m_fitTolerance = 1e-10;
    bool m_hasFitTolerance = false;
    bool m_hasNormal = false;
    OdGeVector3d m_normal{0, 0, 1};
    bool m_hasStartTangent = false;
    OdGeVector3d m_startTangent{0, 0, 0};
    bool m_hasEndTangent = false;
    OdGeVector3d m_endTangent{0, 0, 0};
    std::vector<double> m_knots;
    std::vector<double> m_weights;
    std::vector<OdGePoint3d> m_controlPoints;
    std::vector<OdGePoint3d> m_fitPoints;
    // Made from the data when first asked for, dropped when they change.
    mutable bool m_curveMade = false;
    mutable OdGeNurbCurve3d m_curve;
};
using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;
