#include "platform/drawing/db/OdDbEndlessLine.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

void OdDbEndlessLine::setBasePoint(const OdGePoint3d& p)
{
  assertWriteEnabled();
  m_basePoint = p;
}

void OdDbEndlessLine::setUnitDir(const OdGeVector3d& direction)
{
  if (direction.isZeroLength())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_unitDir = direction.normal();
}

OdResult OdDbEndlessLine::getGeomExtents(OdGeExtents3d& extents) const
{
  if (CZrDbExtension* hook = GetZrDbExtension())
    return hook->GetCurveExtents(this, extents, false, true);
  extents = OdGeExtents3d();
  return eInvalidExtents;
}

void OdDbEndlessLine::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(m_subclassMarker));
  filer->wrPoint3d(10, m_basePoint);
  filer->wrVector3d(11, m_unitDir);
}

bool OdDbEndlessLine::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
  switch (code) {
  case 10: m_basePoint = filer->rdPoint3d(); return true;
  case 11: {
    const OdGeVector3d direction = filer->rdVector3d();
    if (!direction.isZeroLength())
      m_unitDir = direction.normal();
    return true;
  }
  default: return OdDbEntity::dxfInField(filer, code, subclass);
  }
}
