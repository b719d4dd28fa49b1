#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbCurve.h"

class OdDbCircle : public OdDbCurve
{
    ODDB_DECLARE_MEMBERS(OdDbCircle);

public:
    OdDbCircle() = default;

    OdGePoint3d center() const { return m_center; }
    void setCenter(const OdGePoint3d& p);
    double radius() const { return m_radius; }
    // A radius that is not positive throws OdError(eInvalidInput).
    void setRadius(double r);
    double thickness() const { return m_thickness; }
    void setThickness(double t);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& n);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    bool isClosed() const override { return true; }
    bool isPeriodic() const override { return true; }

protected:
    // One piece; the parameter is the angle from the plane's X axis.
    std::vector<CurvePiece> curvePieces() const override;
    OdGeVector3d curveNormal() const override { return m_normal; }
    double pieceStartParam(std::size_t) const override { return 0.0; }
    double pieceParamSpan(std::size_t) const override;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    // The circle's own fields, shared with arcs (which write them under
    // their own subclass order).
    void writeCircleFields(OdDbDxfFiler* filer) const;

    OdGePoint3d m_center{0, 0, 0};
    double m_radius = 1.0;
    double m_thickness = 0.0;
    OdGeVector3d m_normal{0, 0, 1};
};
using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;
