#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbCurve.h"

#include <memory>

class OdDbLine : public OdDbCurve
{
  ODDB_DECLARE_MEMBERS(OdDbLine);

public:
  OdDbLine() = default;

  OdGePoint3d startPoint() const { return m_start; }
  void setStartPoint(const OdGePoint3d& p);
  OdGePoint3d endPoint() const { return m_end; }
  void setEndPoint(const OdGePoint3d& p);
  double thickness() const { return m_extrusion ? m_extrusion->thickness : 0.0; }
  void setThickness(double t);
  OdGeVector3d normal() const { return m_extrusion ? m_extrusion->normal : OdGeVector3d(0, 0, 1); }
  void setNormal(const OdGeVector3d& n);

  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  OdResult transformBy(const OdGeMatrix3d& transform) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  // One piece; the parameter is the length from the start point.
  std::vector<CurvePiece> curvePieces() const override;
  OdGeVector3d curveNormal() const override { return normal(); }
  double pieceStartParam(std::size_t) const override { return 0.0; }
  double pieceParamSpan(std::size_t) const override { return m_start.distanceTo(m_end); }
  bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
  // Thickness and normal, held only while either differs from its default
  // (0 and the Z axis): nearly every line of a drawing has both.
  struct Extrusion
  {
    double thickness = 0.0;
    OdGeVector3d normal{0, 0, 1};
  };
  void keepExtrusion(double thickness, const OdGeVector3d& normal);

  OdGePoint3d m_start{0, 0, 0};
  OdGePoint3d m_end{0, 0, 0};
  std::unique_ptr<Extrusion> m_extrusion;
};
using OdDbLinePtr = OdSmartPtr<OdDbLine>;
