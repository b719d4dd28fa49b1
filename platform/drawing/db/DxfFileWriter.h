#pragma once

#include "platform/drawing/db/OdDbEnums.h"

#include <QByteArray>

#include <set>

class OdDbDatabase;
class OdDbObject;
class DxfStreamFiler;
class OdDbObjectId;

// Writes a database as an ASCII DXF drawing: HEADER, CLASSES, TABLES,
// BLOCKS, ENTITIES, OBJECTS, EOF.
class DxfFileWriter
{
public:
  // Versions below 16 are the native one; precision is clamped to 0..16.
  DxfFileWriter(OdDbDatabase* db, OdDb::DwgVersion version, int precision);

  QByteArray write();
  OdDb::DwgVersion version() const { return m_version; }

private:
  void writeHeader(DxfStreamFiler& f);
  void writeClasses(DxfStreamFiler& f);
  void writeTables(DxfStreamFiler& f);
  void writeBlocks(DxfStreamFiler& f);
  void writeEntities(DxfStreamFiler& f);
  void writeObjects(DxfStreamFiler& f);
  void writeObject(DxfStreamFiler& f, const OdDbObject* object);
  void writeObjectTree(DxfStreamFiler& f, const OdDbObjectId& id);

  OdDbDatabase* m_db;
  OdDb::DwgVersion m_version;
  int m_precision;
  int m_formatYear; // 15, 18, 21, 24, 27: what the header table's SINCE column compares with
  std::set<const OdDbObject*> m_written;
};
