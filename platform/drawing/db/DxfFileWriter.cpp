#include "platform/drawing/db/DxfFileWriter.h"

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/DxfEntityTextWorkers.h"
#include "platform/drawing/db/DxfStreamFiler.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbStub.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/DxfNamePage.h"
#include "platform/drawing/db/DxfR12Format.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <QString>
#include <QStringList>
#include <set>

#include <algorithm>

namespace OdDb {
const char* dxfVersionString(DwgVersion version)
{
    if (version < vAC12)
        version = kDHL_CURRENT;
    if (version < vAC13)
        return "AC1009";
    if (version < vAC14)
        return "AC1012";
    if (version < vAC15)
        return "AC1014";
    if (version <= vAC15)
        return "AC1015";
    if (version <= vAC18)
        return "AC1018";
    if (version <= vAC21)
        return "AC1021";
    if (version <= vAC24)
        return "AC1024";
    if (version <= vAC27)
        return "AC1027";
    return "AC1032";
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
    if (v == "AC1027")
        return vAC27;
    if (v.startsWith("AC10") && v.size() == 6 && v.mid(4).toInt() > 27)
        return vAC32;
    return kDHL_CURRENT;
}
} // namespace OdDb

namespace {

// Whether an owner up the object's chain is erased: what an erased entity
// owns (its extension dictionary and what that holds) goes with it, not
// into the file with an owner no reader finds.
bool OwnedByErased(const OdDbObject& object)
{
    OdDbObjectId owner = object.ownerId();
    for (int depth = 0; depth < 64 && !owner.isNull(); ++depth) {
        if (owner.isErased())
            return true;
        OdDbObjectPtr up = owner.openObject(OdDb::kForRead, true);
        if (up.isNull())
            return false;
        owner = up->ownerId();
    }
    return false;
}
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
    : m_db(db), m_version(version < OdDb::vAC12 ? OdDb::kDHL_CURRENT : version),
      m_precision(std::clamp(precision, 0, 16))
{
    m_formatYear = formatYearOf(m_version);
    m_r12 = m_version < OdDb::vAC13;
}

namespace {
// Small enough that the writer's buffer stays in the cache and in memory it
// already has; each piece is one write to the file.
constexpr qsizetype kPiece = 64 * 1024;
} // namespace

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
    if (m_lastClassKind < m_classKinds.size() && m_classKinds[m_lastClassKind].cls == cls)
        return m_classKinds[m_lastClassKind];
    for (std::size_t i = 0; i < m_classKinds.size(); ++i) {
        if (m_classKinds[i].cls == cls) {
            m_lastClassKind = i;
            return m_classKinds[i];
        }
    }
    m_lastClassKind = m_classKinds.size();
    m_classKinds.push_back(
        {cls, object->isKindOf(OdDbEntity::desc()),
         object->isKindOf(OdDbSymbolTable::desc()) || object->isKindOf(OdDbSymbolTableRecord::desc())});
    return m_classKinds.back();
}

void DxfFileWriter::write(const std::function<void(const QByteArray& piece)>& sink)
{
    if (m_r12)
        refuseWhatR12CannotHold();
    // Older formats write names in one code page, which may have to be
    // another than the drawing's own.
    if (m_version < OdDb::vAC21)
        m_codePage = DxfPageForNames(*m_db, releaseName());
    m_sink = &sink;
    DxfStreamFiler f(m_db, m_version, m_precision, m_codePage);
    m_r12Handles = m_r12 && headerTurnsHandlesOn();
    f.setR12Handles(m_r12Handles);
    m_nextR12Handle = m_db->handseed().value();
    m_written.clear();
    m_classKinds.clear();
    m_lastClassKind = 0;
    writeHeader(f);
    if (!m_r12)
        writeClasses(f);
    writeTables(f);
    writeBlocks(f);
    writeEntities(f);
    if (!m_r12) {
        writeObjects(f);
        writeDataStorage(f);
        writeThumbnail(f);
    }
    f.groups().writeString(0, "EOF");
    passOn(f);
    m_sink = nullptr;
}

const char* DxfFileWriter::releaseName() const
{
    switch (m_version) {
    case OdDb::vAC12:
        return "R12";
    case OdDb::vAC13:
        return "R13";
    case OdDb::vAC14:
        return "R14";
    case OdDb::vAC15:
        return "R2000";
    case OdDb::vAC18:
        return "R2004";
    default:
        return OdDb::dxfVersionString(m_version);
    }
}

void DxfFileWriter::writeObject(DxfStreamFiler& f, const OdDbObject* object)
{
    if (m_r12) {
        if (const OdDbPolyline* polyline = dynamic_cast<const OdDbPolyline*>(object)) {
            writeR12Polyline(f, *polyline);
            return;
        }
        if (const OdDbViewport* viewport = dynamic_cast<const OdDbViewport*>(object)) {
            writeR12Viewport(f, *viewport);
            return;
        }
    }
    f.writeKind(object->dxfName());
    object->dxfOut(&f);
    passOnFullPiece(f);
    // A complex entity's attributes or vertices and its sequence end follow it.
    // The class says it is an entity, as the platform's own casts take it.
    const OdDbEntity* entity = classKindOf(object).entity ? static_cast<const OdDbEntity*>(object) : nullptr;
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
        // R13 and R14 files keep what an R2000 file keeps (their readers pass
        // over what they do not know); R12 only the groups it has.
        if (info.since > std::max(m_formatYear, 15) || !f.writes(info.code))
            continue;
        DxfItem item;
        m_db->getHeaderItem(i, item);
        if (!m_codePage.isEmpty() && std::string_view(info.name) == "DWGCODEPAGE")
            item.text = m_codePage;
        g.writeString(9, std::string("$") + info.name);
        switch (info.kind) {
        case OdDbHeaderKind::Int16:
            f.wrInt16(info.code, static_cast<std::int16_t>(item.integer));
            break;
        case OdDbHeaderKind::Double:
        case OdDbHeaderKind::Date:
            f.wrDouble(info.code, item.x);
            break;
        case OdDbHeaderKind::String:
            f.wrString(info.code, item.text);
            break;
        case OdDbHeaderKind::Point2d:
            f.wrPoint2d(info.code, OdGePoint2d(item.x, item.y));
            break;
        case OdDbHeaderKind::Point3d:
            f.wrPoint3d(info.code, OdGePoint3d(item.x, item.y, item.z));
            break;
        case OdDbHeaderKind::Color: {
            // The header holds an index only: a true colour (kept in memory as its
            // RGB under 420) is written as its nearest index.
            std::int16_t index = static_cast<std::int16_t>(item.integer);
            if (item.code == 420) {
                const auto rgb = static_cast<std::uint32_t>(item.integer);
                index = OdCmEntityColor::lookUpACI(static_cast<std::uint8_t>(rgb >> 16),
                                                   static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
            }
            f.wrInt16(info.code, index);
            break;
        }
        default: {
            OdString name = item.text;
            if (item.kind == DxfValueKind::Handle) {
                name = symbolRecordName(m_db->getOdDbObjectId(OdDbHandle(item.handle())));
            }
            f.wrString(info.code, name);
            break;
        }
        }
    }
    for (const auto& [name, values] : m_db->m_extraHeader) {
        if (values.empty() || !f.writes(values.front().code))
            continue;
        g.writeString(9, name.toUtf8());
        for (const DxfItem& item : values)
            dxfWriteItem(&f, item);
    }
    if (!m_r12) {
        g.writeString(9, "$HANDSEED");
        g.writeHandle(5, m_db->handseed().value());
    } else if (m_r12Handles) {
        g.writeString(9, "$HANDSEED");
        g.writeHandle(5, m_db->handseed().value() + handlesForR12Polylines());
    }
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
    const OdDbObjectId tables[] = {m_db->getViewportTableId(),  m_db->getLinetypeTableId(), m_db->getLayerTableId(),
                                   m_db->getTextStyleTableId(), m_db->getViewTableId(),     m_db->getUCSTableId(),
                                   m_db->getRegAppTableId(),    m_db->getDimStyleTableId(), m_db->getBlockTableId()};
    for (OdDbObjectId tableId : tables) {
        if (m_r12 && tableId == m_db->getBlockTableId())
            continue; // R12 knows blocks only by their BLOCK entities
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
        if (table.isNull())
            continue;
        g.writeString(0, "TABLE");
        g.writeString(2, table->tableName().toUtf8());
        f.setR12Handles(false); // an R12 table head has none
        table->dxfOut(&f);
        f.setR12Handles(m_r12Handles);
        m_written.insert(table.get());
        f.setR12DimensionStyles(m_r12 && tableId == m_db->getDimStyleTableId());
        for (OdDbObjectId id : table->recordIds()) {
            OdDbObjectPtr rec = id.openObject();
            if (!rec.isNull())
                writeObject(f, rec);
        }
        f.setR12DimensionStyles(false);
        g.writeString(0, "ENDTAB");
    }
    g.writeString(0, "ENDSEC");
}

void DxfFileWriter::forEachBlock(const std::function<void(OdDbObjectId, const OdDbBlockTableRecord&)>& visit) const
{
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject());
    if (blocks.isNull())
        return;
    for (OdDbObjectId id : blocks->recordIds()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
        if (!block.isNull())
            visit(id, *block);
    }
}

void DxfFileWriter::writeBlocks(DxfStreamFiler& f)
{
    DxfGroupWriter& g = f.groups();
    g.writeString(0, "SECTION");
    g.writeString(2, "BLOCKS");
    forEachBlock([&](OdDbObjectId id, const OdDbBlockTableRecord& block) {
        // R12 has no blocks for the layouts: model and paper space entities
        // are all in ENTITIES.
        if (m_r12 && isLayoutBlock(m_db, id))
            return;
        OdDbObjectPtr begin = block.blockBeginId().openObject();
        OdDbObjectPtr end = block.blockEndId().openObject();
        if (begin.isNull() || end.isNull())
            return;
        writeObject(f, begin);
        if (!isLayoutBlock(m_db, id)) {
            for (OdDbObjectId entId : block.entityIds()) {
                OdDbObjectPtr ent = entId.openObject();
                if (!ent.isNull())
                    writeObject(f, ent);
            }
        }
        writeObject(f, end);
    });
    g.writeString(0, "ENDSEC");
}

namespace {
// A space's entity as the writer reads it: nothing is made, erased or
// changed while a drawing is written, and writing only reads an entity, so
// it is looked at in its slot rather than opened. Opening and closing each
// one wrote its open state and reference count, on a worker from another
// processor's cache, for nothing the writing needs. Null for an erased one.
const OdDbObject* EntityToWrite(OdDbObjectId id)
{
    const OdDbStub* slot = id.stub();
    return slot && !slot->isErased() ? slot->object() : nullptr;
}
} // namespace

void DxfFileWriter::writeEntities(DxfStreamFiler& f)
{
    DxfGroupWriter& g = f.groups();
    g.writeString(0, "SECTION");
    g.writeString(2, "ENTITIES");
    for (OdDbObjectId blockId : {m_db->getModelSpaceId(), m_db->getPaperSpaceId()}) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (block.isNull())
            continue;
        const OdDbEntityIdList& ids = block->entityIds();
        const std::size_t chunks = (ids.size() + kEntitiesInChunk - 1) / kEntitiesInChunk;
        const std::size_t workers = m_r12 ? 0 : DxfEntityTextWorkers::workersFor(chunks);
        if (workers == 0 || chunks < kChunksForWorkers) {
            for (OdDbObjectId entId : ids) {
                if (const OdDbObject* ent = EntityToWrite(entId))
                    writeObject(f, ent);
            }
            continue;
        }
        writeEntitiesWithWorkers(f, ids, chunks, workers);
    }
    g.writeString(0, "ENDSEC");
}

namespace {
// Entities whose groups are their own fields and the names of the records
// they use (layer, linetype, text style), looked up read-only: their text may
// be made on a worker thread while the records are held open (see below).
// Other kinds may reach shared state as they write (a name looked up through
// a table's cache, a curve made on first use), and their chunks are made on
// the writer's own thread.
bool MayBeWrittenByWorkers(const OdRxClass* cls)
{
    return cls == OdDbLine::desc() || cls == OdDbCircle::desc() || cls == OdDbArc::desc() ||
           cls == OdDbPolyline::desc() || cls == OdDbText::desc() || cls == OdDbPoint::desc();
}
} // namespace

void DxfFileWriter::writeEntitiesWithWorkers(DxfStreamFiler& f, const OdDbEntityIdList& ids, std::size_t chunks,
                                             std::size_t workers)
{
    auto chunkBegin = [&ids](std::size_t chunk) { return ids.begin() + std::ptrdiff_t(chunk * kEntitiesInChunk); };
    auto chunkEnd = [&ids](std::size_t chunk) {
        return ids.begin() + std::ptrdiff_t(std::min(ids.size(), (chunk + 1) * kEntitiesInChunk));
    };
    // Only the classes are looked at, through the slots, by the worker that
    // claims the chunk: opening each entity would write its reference count,
    // which the worker formatting it then has to fetch from another cache, and
    // on the writer's thread the look at every entity of a large space held
    // the first byte of the section back (some 10 ms at 1M lines).
    const auto mayFormat = [&](std::size_t chunk) {
        for (auto it = chunkBegin(chunk), end = chunkEnd(chunk); it != end; ++it) {
            const OdDbStub* slot = (*it).stub();
            const OdDbObject* ent = slot && !slot->isErased() ? slot->object() : nullptr;
            if (ent && !MayBeWrittenByWorkers(ent->isA()))
                return false;
        }
        return true;
    };
    // The records the workers' entities name stay open here while they write:
    // a worker then only reads them and counts its references, and never
    // closes one another thread has open.
    std::vector<OdDbObjectPtr> heldOpen;
    for (OdDbObjectId tableId : {m_db->getLayerTableId(), m_db->getLinetypeTableId(), m_db->getTextStyleTableId()}) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
        if (table.isNull())
            continue;
        for (OdDbObjectId recordId : table->recordIds()) {
            OdDbObjectPtr record = recordId.openObject(OdDb::kForRead, true);
            if (!record.isNull())
                heldOpen.push_back(record);
        }
    }
    std::vector<std::unique_ptr<DxfStreamFiler>> filers;
    for (std::size_t i = 0; i < workers; ++i) {
        filers.push_back(std::make_unique<DxfStreamFiler>(m_db, m_version, m_precision, m_codePage));
        filers.back()->setR12Handles(m_r12Handles);
    }
    DxfEntityTextWorkers text(chunks, std::move(filers), mayFormat, [&](DxfStreamFiler& filer, std::size_t chunk) {
        for (auto it = chunkBegin(chunk), end = chunkEnd(chunk); it != end; ++it) {
            const OdDbObject* ent = EntityToWrite(*it);
            if (!ent)
                continue;
            filer.writeKind(ent->dxfName());
            ent->dxfOut(&filer);
        }
    });
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        if (const std::optional<std::string_view> made = text.take(chunk)) {
            passOn(f);
            if (!made->empty())
                (*m_sink)(QByteArray::fromRawData(made->data(), static_cast<qsizetype>(made->size())));
            continue;
        }
        for (auto it = chunkBegin(chunk), end = chunkEnd(chunk); it != end; ++it) {
            if (const OdDbObject* ent = EntityToWrite(*it))
                writeObject(f, ent);
        }
    }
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
        const OdDbObject* obj = stub->object();
        if (!obj || stub->isErased())
            continue;
        // The class first: it passes over the entities, nearly every object of
        // a large drawing, without looking each one up among those written.
        const ClassKind& kind = classKindOf(obj);
        if (kind.entity || kind.tableOrRecord || m_written.count(obj) || OwnedByErased(*obj))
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

void DxfFileWriter::writeDataStorage(DxfStreamFiler& f)
{
    // The section came with R2013: earlier versions keep modeler data in
    // the entities themselves, which readers of those versions look for.
    const DxfItemList& kept = m_db->m_dataStorageSection;
    if (kept.empty() || m_version < OdDb::vAC27)
        return;
    DxfGroupWriter& g = f.groups();
    g.writeString(0, "SECTION");
    g.writeString(2, "ACDSDATA");
    for (const DxfItem& item : kept)
        dxfWriteItem(&f, item);
    g.writeString(0, "ENDSEC");
    passOnFullPiece(f);
}

void DxfFileWriter::refuseWhatR12CannotHold() const
{
    // Every entity of every block, and the paper layouts beyond the active
    // one, which R12 has no place for.
    std::set<QString> missing;
    forEachBlock([&](OdDbObjectId id, const OdDbBlockTableRecord& block) {
        if (block.isLayout() && !isLayoutBlock(m_db, id) && !block.entityIds().empty())
            missing.insert(QStringLiteral("more than one paper layout"));
        for (OdDbObjectId entId : block.entityIds()) {
            OdDbObjectPtr entity = entId.openObject();
            if (entity.isNull())
                continue;
            const QString name = entity->dxfName().toQString();
            if (!DxfR12::hasEntity(name.toStdString()))
                missing.insert(name);
        }
    });
    if (missing.empty())
        return;
    const QStringList names(missing.begin(), missing.end());
    const OdString text(QStringLiteral("An R12 drawing cannot hold %1; save it in a later version.")
                            .arg(names.join(QStringLiteral(", "))));
    // The save that fails says only that it failed: the user learns why here,
    // as for the other drawings this writer refuses.
    if (m_db->appServices())
        m_db->appServices()->warning(text);
    throw OdError(text);
}

void DxfFileWriter::writeR12Polyline(DxfStreamFiler& f, const OdDbPolyline& polyline)
{
    // The light-weight polyline came with R14; R12 has the polyline with
    // its vertices and sequence end.
    DxfGroupWriter& g = f.groups();
    // A polyline read without a layer lies on layer 0, as every entity's
    // writing says; an empty layer name is no name another reader takes.
    const OdString layer = polyline.layer().isEmpty() ? OdString(u"0") : polyline.layer();
    const bool paper = polyline.ownerId() == m_db->getPaperSpaceId();
    bool first = true;
    const auto common = [&](const char* type) {
        g.writeString(0, type);
        if (first)
            f.wrHandle(5, polyline.objectId().getHandle());
        else
            writeR12Handle(f);
        first = false;
        f.wrString(8, layer);
        if (paper)
            f.wrInt16(67, 1);
    };
    common("POLYLINE");
    const OdString linetype = polyline.linetype();
    if (!linetype.isEmpty() && linetype.toQString().compare(QStringLiteral("ByLayer"), Qt::CaseInsensitive) != 0)
        f.wrString(6, linetype);
    if (polyline.colorIndex() != 256)
        f.wrInt16(62, polyline.colorIndex());
    f.wrInt16(66, 1);
    f.wrPoint3d(10, OdGePoint3d(0.0, 0.0, polyline.elevation()));
    if (polyline.thickness() != 0.0)
        f.wrDouble(39, polyline.thickness());
    f.wrInt16(70, polyline.isClosed() ? 1 : 0);
    if (polyline.getConstantWidth() != 0.0) {
        f.wrDouble(40, polyline.getConstantWidth());
        f.wrDouble(41, polyline.getConstantWidth());
    }
    const OdGeVector3d normal = polyline.normal();
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        f.wrPoint3d(210, OdGePoint3d(normal.x, normal.y, normal.z));
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
        common("VERTEX");
        OdGePoint2d point;
        polyline.getPointAt(i, point);
        f.wrPoint3d(10, OdGePoint3d(point.x, point.y, polyline.elevation()));
        double startWidth = 0.0;
        double endWidth = 0.0;
        polyline.getWidthsAt(i, startWidth, endWidth);
        if (startWidth != 0.0)
            f.wrDouble(40, startWidth);
        if (endWidth != 0.0)
            f.wrDouble(41, endWidth);
        if (polyline.getBulgeAt(i) != 0.0)
            f.wrDouble(42, polyline.getBulgeAt(i));
        f.wrInt16(70, 0);
    }
    common("SEQEND");
    passOnFullPiece(f);
}

bool DxfFileWriter::headerTurnsHandlesOn() const
{
    for (const auto& [name, values] : m_db->m_extraHeader) {
        if (name.iCompare(OdString(u"$HANDLING")) == 0)
            return !values.empty() && values.front().kind == DxfValueKind::Integer && values.front().integer != 0;
    }
    return false;
}

std::uint64_t DxfFileWriter::handlesForR12Polylines() const
{
    std::uint64_t count = 0;
    forEachBlock([&](OdDbObjectId, const OdDbBlockTableRecord& block) {
        for (OdDbObjectId id : block.entityIds()) {
            OdDbObjectPtr entity = id.openObject();
            if (const OdDbPolyline* polyline = dynamic_cast<const OdDbPolyline*>(entity.get()))
                count += polyline->numVerts() + 1; // its vertices and sequence end
        }
    });
    return count;
}

void DxfFileWriter::writeR12Handle(DxfStreamFiler& f)
{
    if (m_r12Handles)
        f.groups().writeHandle(5, m_nextR12Handle++);
}

void DxfFileWriter::writeR12Viewport(DxfStreamFiler& f, const OdDbViewport& viewport)
{
    // R12 keeps a viewport's view in the "MVIEW" data of the application
    // "ACAD": target, direction, twist, height and centre of the view, then
    // the settings this program keeps no value of, at their defaults.
    DxfGroupWriter& g = f.groups();
    g.writeString(0, "VIEWPORT");
    f.wrHandle(5, viewport.objectId().getHandle());
    f.wrString(8, viewport.layer());
    f.wrInt16(67, 1);
    f.wrPoint3d(10, viewport.centerPoint());
    f.wrDouble(40, viewport.width());
    f.wrDouble(41, viewport.height());
    f.wrInt16(68, 1);
    f.wrInt16(69, viewport.number());
    f.wrString(1001, OdString(u"ACAD"));
    f.wrString(1000, OdString(u"MVIEW"));
    f.wrString(1002, OdString(u"{"));
    f.wrInt16(1070, 16);
    f.wrPoint3d(1010, viewport.viewTarget());
    const OdGeVector3d direction = viewport.viewDirection();
    f.wrPoint3d(1010, OdGePoint3d(direction.x, direction.y, direction.z));
    f.wrDouble(1040, viewport.twistAngle() * 180.0 / 3.14159265358979323846);
    f.wrDouble(1040, viewport.viewHeight());
    f.wrDouble(1040, viewport.viewCenter().x);
    f.wrDouble(1040, viewport.viewCenter().y);
    for (double value : {50.0, 0.0, 0.0}) // lens length, front and back clip
        f.wrDouble(1040, value);
    for (int value :
         {0, 100, 1, 3, 0, 0, 0, 0}) // view mode, circle zoom, fast zoom, UCS icon, snap, grid, snap style and pair
        f.wrInt16(1070, static_cast<std::int16_t>(value));
    for (double value : {0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0}) // snap angle, base, spacing; grid spacing
        f.wrDouble(1040, value);
    f.wrInt16(1070, 0);               // hidden lines not removed in plots
    f.wrString(1002, OdString(u"{")); // no frozen layers
    f.wrString(1002, OdString(u"}"));
    f.wrString(1002, OdString(u"}"));
    passOnFullPiece(f);
}
