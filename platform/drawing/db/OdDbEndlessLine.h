#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbEntity.h"

// What a ray and a construction line share: a base point and a unit direction,
// filed under their own subclass marker. Endless, so neither has a box of its
// own: the drawing's extents leave them out unless a box is asked for.
class OdDbEndlessLine : public OdDbEntity
{
public:
  OdGePoint3d basePoint() const { return m_basePoint; }
  void setBasePoint(const OdGePoint3d& p);
  OdGeVector3d unitDir() const { return m_unitDir; }
  // Kept as a unit vector; a zero direction is refused.
  void setUnitDir(const OdGeVector3d& direction);

  OdResult getGeomExtents(OdGeExtents3d& extents) const override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  explicit OdDbEndlessLine(const char16_t* subclassMarker) : m_subclassMarker(subclassMarker) {}
  bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
  const char16_t* m_subclassMarker;
  OdGePoint3d m_basePoint{0, 0, 0};
  OdGeVector3d m_unitDir{1, 0, 0};
};
