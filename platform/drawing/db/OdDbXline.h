#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbEntity.h"

// A construction line through a base point along a unit direction, endless both ways.
class OdDbXline : public OdDbEntity
{
  ODDB_DECLARE_MEMBERS(OdDbXline);

public:
  OdDbXline() = default;

  OdGePoint3d basePoint() const { return m_basePoint; }
  void setBasePoint(const OdGePoint3d& p);
  OdGeVector3d unitDir() const { return m_unitDir; }
  // Kept as a unit vector; a zero direction is refused.
  void setUnitDir(const OdGeVector3d& direction);

  // Endless, so no box of its own: the drawing's extents leave it out.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
  OdGePoint3d m_basePoint{0, 0, 0};
  OdGeVector3d m_unitDir{1, 0, 0};
};
using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
