#include "platform/drawing/db/OdDbEllipse.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbEllipse, OdDbEntity, "ELLIPSE")

OdGeVector3d OdDbEllipse::minorAxis() const
{
  const OdGeVector3d across = m_normal.crossProduct(m_majorAxis);
  const double length = across.length();
  if (length == 0.0)
    return OdGeVector3d(0, 0, 0);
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
  extents = OdGeExtents3d();
  for (int i : {-1, 1})
    for (int j : {-1, 1})
      extents.addPoint(m_center + m_majorAxis * double(i) + minor * double(j));
  return eOk;
}

void OdDbEllipse::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbEllipse"));
  filer->wrPoint3d(10, m_center);
  filer->wrPoint3d(11, OdGePoint3d(m_majorAxis.x, m_majorAxis.y, m_majorAxis.z));
  filer->wrVector3d(210, m_normal);
  filer->wrDouble(40, m_ratio);
  filer->wrDouble(41, m_startParam);
  filer->wrDouble(42, m_endParam);
}

bool OdDbEllipse::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  switch (code) {
  case 10: m_center = filer->rdPoint3d(); return true;
  case 11: {
    const OdGePoint3d p = filer->rdPoint3d();
    m_majorAxis = OdGeVector3d(p.x, p.y, p.z);
    return true;
  }
  case 210: m_normal = filer->rdVector3d(); return true;
  case 40: m_ratio = filer->rdDouble(); return true;
  case 41: m_startParam = filer->rdDouble(); return true;
  case 42: m_endParam = filer->rdDouble(); return true;
  default: return OdDbEntity::dxfInField(filer, code, subclass);
  }
}
