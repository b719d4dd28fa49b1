#include "platform/drawing/db/DxfStreamFiler.h"

#include <cstdio>

DxfStreamFiler::DxfStreamFiler(OdDbDatabase* db, QByteArray& out, OdDb::DwgVersion version, int precision)
  : m_db(db), m_writer(out, precision), m_version(version), m_escapes(version < OdDb::vAC21)
{
}

OdDb::DwgVersion DxfStreamFiler::dwgVersion(OdDb::MaintReleaseVer* pMaintVer) const
{
  if (pMaintVer)
    *pMaintVer = OdDb::kMRelease0;
  return m_version;
}

std::string DxfStreamFiler::encodeText(const OdString& text, bool unicodeEscapes)
{
  if (!unicodeEscapes)
    return text.toUtf8();
  std::string out;
  out.reserve(static_cast<std::size_t>(text.getLength()));
  for (int i = 0; i < text.getLength(); ++i) {
    const char16_t c = text.getAt(i);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

void DxfStreamFiler::wrString(int groupCode, const OdString& value)
{
  m_writer.writeString(groupCode, encodeText(value, m_escapes));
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
