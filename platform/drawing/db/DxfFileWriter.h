#pragma once

#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <QByteArray>

#include <functional>
#include <unordered_set>
#include <vector>

class OdDbDatabase;
class OdDbObject;
class DxfStreamFiler;
class OdDbObjectId;
class OdRxClass;
class OdDbPolyline;
class OdDbBlockTableRecord;
class OdDbViewport;
class OdDbEntityIdList;

// Writes a database as an ASCII DXF drawing: HEADER, CLASSES, TABLES,
// BLOCKS, ENTITIES, OBJECTS, EOF; an R12 drawing has only HEADER, TABLES,
// BLOCKS and ENTITIES.
class DxfFileWriter
{
public:
    // Versions below 16 (R12) are the native one; precision is clamped to 0..16.
    DxfFileWriter(OdDbDatabase* db, OdDb::DwgVersion version, int precision);

    // Hands the text to `sink` a piece at a time, in order, so that a large
    // drawing is never held whole as text. A piece lives only during the call.
    void write(const std::function<void(const QByteArray& piece)>& sink);
    // A preview picture (a device-independent bitmap) written after the
    // objects; none when empty.
    void setThumbnail(const QByteArray& bitmap) { m_thumbnail = bitmap; }
    OdDb::DwgVersion version() const { return m_version; }

private:
    void writeHeader(DxfStreamFiler& f);
    void writeClasses(DxfStreamFiler& f);
    void writeTables(DxfStreamFiler& f);
    void writeBlocks(DxfStreamFiler& f);
    void writeEntities(DxfStreamFiler& f);
    // A space's entities in chunks, the text of most made on worker threads
    // (DxfEntityTextWorkers), handed on in order.
    void writeEntitiesWithWorkers(DxfStreamFiler& f, const OdDbEntityIdList& ids, std::size_t chunks,
                                  std::size_t workers);
    // Large enough that a chunk's hand-over costs nothing beside its text,
    // small enough that the rooms of the chunks ahead (DxfEntityTextWorkers)
    // are few pages, which every save touches afresh.
    static constexpr std::size_t kEntitiesInChunk = 1024;
    // A space of fewer chunks is written on the writer's thread alone.
    static constexpr std::size_t kChunksForWorkers = 16;
    void writeObjects(DxfStreamFiler& f);
    void writeThumbnail(DxfStreamFiler& f);
    void writeDataStorage(DxfStreamFiler& f);
    void writeObject(DxfStreamFiler& f, const OdDbObject* object);
    // Every block record of the drawing, in table order.
    void forEachBlock(const std::function<void(OdDbObjectId, const OdDbBlockTableRecord&)>& visit) const;
    void writeObjectTree(DxfStreamFiler& f, const OdDbObjectId& id);
    // R12 output: refuses (OdError naming them) entities that format has no
    // kind for; writes a light-weight polyline and a viewport in the R12 form.
    void refuseWhatR12CannotHold() const;
    void writeR12Polyline(DxfStreamFiler& f, const OdDbPolyline& polyline);
    void writeR12Viewport(DxfStreamFiler& f, const OdDbViewport& viewport);
    // Whether the drawing's header turns handles on ($HANDLING 1), which an
    // R12 file then carries; and the handles the R12 form of light-weight
    // polylines needs for its vertices and sequence ends, given from the
    // drawing's seed up, so that every handle in the file is unique.
    bool headerTurnsHandlesOn() const;
    std::uint64_t handlesForR12Polylines() const;
    void writeR12Handle(DxfStreamFiler& f);
    // Passes the text so far on once it fills a piece.
    void passOnFullPiece(DxfStreamFiler& f);
    void passOn(DxfStreamFiler& f);
    // The release the version is known by ("R12", "R2000" ...).
    const char* releaseName() const;
    // What the OBJECTS section needs to know of an object's class, worked out
    // once per class rather than once per object.
    struct ClassKind
    {
        const OdRxClass* cls;
        bool entity;
        bool tableOrRecord;
    };
    const ClassKind& classKindOf(const OdDbObject* object);

    OdDbDatabase* m_db;
    OdDb::DwgVersion m_version;
    int m_precision;
    int m_formatYear; // 9, 12, 14, 15, 18, 21, 24, 27, 32: what the header table's SINCE column compares with
    bool m_r12 = false;
    // The code page an older file is written in when not the drawing's own.
    OdString m_codePage;
    bool m_r12Handles = false;
    std::uint64_t m_nextR12Handle = 0; // for what the R12 form adds
    // Objects other than entities already written (entities are written once
    // by construction and never looked up).
    std::unordered_set<const OdDbObject*> m_written;
    std::vector<ClassKind> m_classKinds;
    // The kind found last: a space's entities run in long stretches of one
    // class, and the search through every class met cost more than the rest
    // of the OBJECTS section's pass over them.
    std::size_t m_lastClassKind = 0;
    const std::function<void(const QByteArray&)>* m_sink = nullptr;
    QByteArray m_thumbnail;
};
