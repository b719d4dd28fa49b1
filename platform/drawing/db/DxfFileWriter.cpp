#include "platform/drawing/db/DxfFileWriter.h"

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/DxfStreamFiler.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbStub.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/DxfItemFiler.h"

#include <algorithm>

namespace OdDb {
const char* dxfVersionString(DwgVersion version)
{
  if (version < vAC12)
    version = kDHL_CURRENT;
  if (version <= vAC15)
    return "AC1015";
  if (version <= vAC18)
    return "AC1018";
  if (version <= vAC21)
    return "AC1021";
  if (version <= vAC24)
    return "AC1024";
  return "AC1027";
}

DwgVersion dwgVersionFromDxfString(const char* acadver)
{
  const QByteArray v(acadver);
  if (v == "AC1009" || v == "AC1006" || v == "AC1004" || v == "AC1003" || v == "AC1002")
    return vAC12;
  if (v == "AC1012")
    return vAC13;
  if (v == "AC1014")
    return vAC14;
  if (v == "AC1015")
    return vAC15;
  if (v == "AC1018")
    return vAC18;
  if (v == "AC1021")
    return vAC21;
  if (v == "AC1024")
    return vAC24;
  if (v.startsWith("AC10") && v.size() == 6 && v.mid(4).toInt() >= 27)
    return vAC27;
  return kDHL_CURRENT;
}
} // namespace OdDb

namespace {
int formatYearOf(OdDb::DwgVersion version)
{
  const QByteArray v(OdDb::dxfVersionString(version));
  return v.mid(4).toInt(); // AC1015 -> 15 ...
}

bool isLayoutBlock(OdDbDatabase* db, OdDbObjectId id)
{
  return id == db->getModelSpaceId() || id == db->getPaperSpaceId();
}
} // namespace

DxfFileWriter::DxfFileWriter(OdDbDatabase* db, OdDb::DwgVersion version, int precision)
  : m_db(db),
    m_version(version < OdDb::vAC12 ? OdDb::kDHL_CURRENT : version),
    m_precision(std::clamp(precision, 0, 16))
{
  // Only the formats written here exist as output; older requests get the
  // oldest of them.
  if (m_version < OdDb::vAC15)
    m_version = OdDb::vAC15;
  m_formatYear = formatYearOf(m_version);
}

namespace {
constexpr qsizetype kPiece = 1024 * 1024;
}

void DxfFileWriter::passOn(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  if (g.size() == 0)
    return;
  (*m_sink)(QByteArray::fromRawData(g.data(), static_cast<qsizetype>(g.size())));
  g.clear(); // keeps the room for the next piece
}

void DxfFileWriter::passOnFullPiece(DxfStreamFiler& f)
{
  if (f.groups().size() >= static_cast<std::size_t>(kPiece))
    passOn(f);
}

const DxfFileWriter::ClassKind& DxfFileWriter::classKindOf(const OdDbObject* object)
{
  const OdRxClass* cls = object->isA();
  for (const ClassKind& known : m_classKinds) {
    if (known.cls == cls)
      return known;
  }
  m_classKinds.push_back({cls, object->isKindOf(OdDbEntity::desc()),
                          object->isKindOf(OdDbSymbolTable::desc()) || object->isKindOf(OdDbSymbolTableRecord::desc())});
  return m_classKinds.back();
}

void DxfFileWriter::write(const std::function<void(const QByteArray& piece)>& sink)
{
  m_sink = &sink;
  DxfStreamFiler f(m_db, m_version, m_precision);
  m_written.clear();
  m_classKinds.clear();
  writeHeader(f);
  writeClasses(f);
  writeTables(f);
  writeBlocks(f);
  writeEntities(f);
  writeObjects(f);
  writeThumbnail(f);
  f.groups().writeString(0, "EOF");
  passOn(f);
  m_sink = nullptr;
}

void DxfFileWriter::writeObject(DxfStreamFiler& f, const OdDbObject* object)
{
  f.groups().writeText(0, object->dxfName().text(), false);
  object->dxfOut(&f);
  passOnFullPiece(f);
  // A complex entity's attributes or vertices and its sequence end follow it.
  const OdDbEntity* entity = classKindOf(object).entity ? dynamic_cast<const OdDbEntity*>(object) : nullptr;
  if (!entity) {
    m_written.insert(object);
    return;
  }
  for (OdDbObjectId id : entity->subentityIds()) {
    OdDbObjectPtr sub = id.openObject();
    if (!sub.isNull())
      writeObject(f, sub);
  }
}

void DxfFileWriter::writeHeader(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "HEADER");
  g.writeString(9, "$ACADVER");
  g.writeString(1, OdDb::dxfVersionString(m_version));
  for (int i = 0; i < OdDbHeaderVar::kCount; ++i) {
    const OdDbHeaderVarInfo& info = oddbHeaderVarInfo(i);
    if (info.since > m_formatYear)
      continue;
    DxfItem item;
    m_db->getHeaderItem(i, item);
    g.writeString(9, std::string("$") + info.name);
    switch (info.kind) {
    case OdDbHeaderKind::Int16: f.wrInt16(info.code, static_cast<std::int16_t>(item.integer)); break;
    case OdDbHeaderKind::Double:
    case OdDbHeaderKind::Date: f.wrDouble(info.code, item.x); break;
    case OdDbHeaderKind::String: f.wrString(info.code, item.text); break;
    case OdDbHeaderKind::Point2d: f.wrPoint2d(info.code, OdGePoint2d(item.x, item.y)); break;
    case OdDbHeaderKind::Point3d: f.wrPoint3d(info.code, OdGePoint3d(item.x, item.y, item.z)); break;
    case OdDbHeaderKind::Color: {
      // The header holds an index only: a true colour (kept in memory as its
      // RGB under 420) is written as its nearest index.
      std::int16_t index = static_cast<std::int16_t>(item.integer);
      if (item.code == 420) {
        const auto rgb = static_cast<std::uint32_t>(item.integer);
        index = OdCmEntityColor::lookUpACI(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                           static_cast<std::uint8_t>(rgb));
      }
      f.wrInt16(info.code, index);
      break;
    }
    default: {
      OdString name = item.text;
      if (item.kind == DxfValueKind::Handle) {
        const OdDbObjectId id = m_db->getOdDbObjectId(OdDbHandle(item.handle()));
        OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
        name = rec.isNull() ? OdString() : rec->getName();
      }
      f.wrString(info.code, name);
      break;
    }
    }
  }
  for (const auto& [name, values] : m_db->m_extraHeader) {
    g.writeString(9, name.toUtf8());
    for (const DxfItem& item : values)
      dxfWriteItem(&f, item);
  }
  g.writeString(9, "$HANDSEED");
  g.writeHandle(5, m_db->handseed().value());
  g.writeString(0, "ENDSEC");
}

void DxfFileWriter::writeClasses(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "CLASSES");
  for (const DxfItemList& record : m_db->m_dxfClasses) {
    g.writeString(0, "CLASS");
    for (const DxfItem& item : record)
      dxfWriteItem(&f, item);
  }
  g.writeString(0, "ENDSEC");
}

void DxfFileWriter::writeTables(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "TABLES");
  const OdDbObjectId tables[] = {m_db->getViewportTableId(), m_db->getLinetypeTableId(), m_db->getLayerTableId(),
                                 m_db->getTextStyleTableId(), m_db->getViewTableId(),     m_db->getUCSTableId(),
                                 m_db->getRegAppTableId(),    m_db->getDimStyleTableId(), m_db->getBlockTableId()};
  for (OdDbObjectId tableId : tables) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (table.isNull())
      continue;
    g.writeString(0, "TABLE");
    g.writeString(2, table->tableName().toUtf8());
    table->dxfOut(&f);
    m_written.insert(table.get());
    for (OdDbObjectId id : table->recordIds()) {
      OdDbObjectPtr rec = id.openObject();
      if (!rec.isNull())
        writeObject(f, rec);
    }
    g.writeString(0, "ENDTAB");
  }
  g.writeString(0, "ENDSEC");
}

void DxfFileWriter::writeBlocks(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "BLOCKS");
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject());
  if (!blocks.isNull()) {
    for (OdDbObjectId id : blocks->recordIds()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
      if (block.isNull())
        continue;
      OdDbObjectPtr begin = block->blockBeginId().openObject();
      OdDbObjectPtr end = block->blockEndId().openObject();
      if (begin.isNull() || end.isNull())
        continue;
      writeObject(f, begin);
      if (!isLayoutBlock(m_db, id)) {
        for (OdDbObjectId entId : block->entityIds()) {
          OdDbObjectPtr ent = entId.openObject();
          if (!ent.isNull())
            writeObject(f, ent);
        }
      }
      writeObject(f, end);
    }
  }
  g.writeString(0, "ENDSEC");
}

void DxfFileWriter::writeEntities(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "ENTITIES");
  for (OdDbObjectId blockId : {m_db->getModelSpaceId(), m_db->getPaperSpaceId()}) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (block.isNull())
      continue;
    for (OdDbObjectId entId : block->entityIds()) {
      OdDbObjectPtr ent = entId.openObject();
      if (!ent.isNull())
        writeObject(f, ent);
    }
  }
  g.writeString(0, "ENDSEC");
}

void DxfFileWriter::writeObjectTree(DxfStreamFiler& f, const OdDbObjectId& root)
{
  // Depth first, parents before what they own, without recursion: a
  // drawing may nest dictionaries deeply.
  std::vector<OdDbObjectId> pending{root};
  while (!pending.empty()) {
    const OdDbObjectId id = pending.back();
    pending.pop_back();
    OdDbObjectPtr obj = id.openObject();
    if (obj.isNull() || m_written.count(obj.get()))
      continue;
    writeObject(f, obj);
    OdDbDictionaryPtr dict = OdDbDictionary::cast(obj);
    if (dict.isNull())
      continue;
    const auto& entries = dict->entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      OdDbObjectPtr child = it->id.openObject();
      if (!child.isNull() && child->ownerId() == id)
        pending.push_back(it->id);
    }
  }
}

void DxfFileWriter::writeObjects(DxfStreamFiler& f)
{
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "OBJECTS");
  writeObjectTree(f, m_db->getNamedObjectsDictionaryId());
  // Then every other object that is no table, record or entity, in handle
  // order (extension dictionaries, objects owned elsewhere). Only those are
  // sorted: a large drawing is nearly all entities.
  std::vector<std::pair<std::uint64_t, OdDbObjectId>> rest;
  for (const auto& [handle, stub] : m_db->m_stubs) {
    const OdDbObject* obj = stub->m_object.get();
    if (!obj || stub->m_erased || m_written.count(obj))
      continue;
    const ClassKind& kind = classKindOf(obj);
    if (kind.entity || kind.tableOrRecord)
      continue;
    rest.emplace_back(handle, OdDbObjectId(stub.get()));
  }
  std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [handle, id] : rest)
    writeObjectTree(f, id);
  g.writeString(0, "ENDSEC");
}

void DxfFileWriter::writeThumbnail(DxfStreamFiler& f)
{
  if (m_thumbnail.isEmpty())
    return;
  DxfGroupWriter& g = f.groups();
  g.writeString(0, "SECTION");
  g.writeString(2, "THUMBNAILIMAGE");
  g.writeInt(90, m_thumbnail.size());
  // Binary data goes in lines of at most 127 bytes as hexadecimal digits.
  for (qsizetype at = 0; at < m_thumbnail.size(); at += 127) {
    const QByteArray hex = m_thumbnail.mid(at, 127).toHex().toUpper();
    g.writeString(310, std::string_view(hex.constData(), std::size_t(hex.size())));
  }
  g.writeString(0, "ENDSEC");
  passOnFullPiece(f);
}
