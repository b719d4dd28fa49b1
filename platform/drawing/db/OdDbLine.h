#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbCurve.h"

class OdDbLine : public OdDbCurve
{
    ODDB_DECLARE_MEMBERS(OdDbLine);

public:
    OdDbLine() = default;

    OdGePoint3d startPoint() const;
    void setStartPoint(const OdGePoint3d& p);
    OdGePoint3d endPoint() const;
    void setEndPoint(const OdGePoint3d& p);
    double thickness() const;
    void setThickness(double t);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& n);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    // One piece; the parameter is the length from the start point.
    std::vector<CurvePiece> curvePieces() const override;
    OdGeVector3d curveNormal() const override { return normal(); }
    double pieceStartParam(std::size_t) const override { return 0.0; }
    double pieceParamSpan(std::size_t) const override { return startPoint().distanceTo(endPoint()); }
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    // Thickness and normal live in the object's extras while either differs
    // from its default (0 and the Z axis): nearly every line has both.
    void keepExtrusion(double thickness, const OdGeVector3d& normal);
    // The ends' heights live there too while either differs from 0: a
    // drawing of a million lines in the plan keeps 16 bytes less a line.
    void keepHeights(double startZ, double endZ);

    double m_startX = 0, m_startY = 0;
    double m_endX = 0, m_endY = 0;
};
using OdDbLinePtr = OdSmartPtr<OdDbLine>;
