#include "platform/drawing/db/DxfStreamFiler.h"

DxfStreamFiler::DxfStreamFiler(OdDbDatabase* db, OdDb::DwgVersion version, int precision)
  : m_db(db), m_writer(precision), m_version(version), m_escapes(version < OdDb::vAC21)
{
}

OdDb::DwgVersion DxfStreamFiler::dwgVersion(OdDb::MaintReleaseVer* pMaintVer) const
{
  if (pMaintVer)
    *pMaintVer = OdDb::kMRelease0;
  return m_version;
}

void DxfStreamFiler::wrString(int groupCode, const OdString& value)
{
  writeText(groupCode, value);
}

void DxfStreamFiler::wrInt64(int groupCode, std::int64_t value)
{
  m_writer.writeInt(groupCode, value);
}

void DxfStreamFiler::wrHandle(int groupCode, OdDbHandle value)
{
  m_writer.writeHandle(groupCode, value.value());
}

void DxfStreamFiler::wrDouble(int groupCode, double value, int)
{
  m_writer.writeDouble(groupCode, value);
}

void DxfStreamFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int)
{
  m_writer.writePoint2d(groupCode, value.x, value.y);
}

void DxfStreamFiler::wrPoint3d(int groupCode, const OdGePoint3d& value, int)
{
  m_writer.writePoint(groupCode, value.x, value.y, value.z);
}
