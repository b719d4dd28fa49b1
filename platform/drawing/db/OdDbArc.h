#pragma once

#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbCircle.h"

// An arc: a circle's centre, radius, thickness and normal with a start and
// an end angle (radians, counter-clockwise about the normal).
class OdDbArc : public OdDbCircle
{
    ODDB_DECLARE_MEMBERS(OdDbArc);

public:
    OdDbArc() = default;

    double startAngle() const { return m_startAngle.radians(); }
    void setStartAngle(double angle);
    double endAngle() const { return m_endAngle.radians(); }
    void setEndAngle(double angle);
    OdGePoint3d startPoint() const;
    OdGePoint3d endPoint() const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    bool isClosed() const override { return false; }
    bool isPeriodic() const override { return false; }

protected:
    // One piece from the start angle to the end angle (the end parameter
    // passes 2 pi when the arc crosses the X axis).
    std::vector<CurvePiece> curvePieces() const override;
    double pieceStartParam(std::size_t) const override { return startAngle(); }
    double pieceParamSpan(std::size_t) const override;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdGePoint3d pointAt(double angle) const;

    DxfAngle m_startAngle;
    DxfAngle m_endAngle;
};
using OdDbArcPtr = OdSmartPtr<OdDbArc>;
