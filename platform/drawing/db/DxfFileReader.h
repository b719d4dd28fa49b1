#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/DxfItemReader.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbAuditInfo;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbEntity;
class OdDbHostAppServices;
class OdDbObject;
class OdDbSymbolTable;
class OdRxClass;

// A DXF text that cannot be read: one of the DXF reading codes and the line
// of the offending text (1-based).
class OdError_DxfRead : public OdError
{
public:
    OdError_DxfRead(OdResult code, int line);
    int line() const { return m_line; }
    OdString description() const override;

private:
    int m_line;
};

// Reads an ASCII DXF drawing into an empty database. Sections it does not
// know are skipped; classes it does not know are kept as proxies.
class DxfFileReader
{
public:
    explicit DxfFileReader(OdDbDatabase* db) : m_db(db) {}

    // Reads a whole drawing into an empty database: `readText` runs the
    // reader it is given over the text; the database's reading events, its
    // standard contents and its text alignment follow.
    static void readDatabase(OdDbDatabase* db, const std::function<void(DxfFileReader&)>& readText,
                             const std::function<void(qsizetype, qsizetype)>& progress, bool recover,
                             OdDbAuditInfo* auditInfo);
    // The same in two halves, for a read on another thread: readUntold reads
    // the text into a database nobody else holds and no host services bind
    // yet, telling no one (no event, no meter but `progress`); what the read
    // says goes to `standIn`. tellRead then tells the read on the caller's
    // thread as readDatabase does, `build` standing for the reading (it may
    // throw what the read threw), once the host services bind the database.
    static void readUntold(OdDbDatabase* db, OdDbHostAppServices* standIn,
                           const std::function<void(DxfFileReader&)>& readText,
                           const std::function<void(qsizetype, qsizetype)>& progress);
    static void tellRead(OdDbDatabase* db, const std::function<void()>& build);
    // The database attachment that remembers table names while a file is read.
    static constexpr const char* kNamesWhileLoading = "DxfFileReader.NamesWhileLoading";
    // Whether the read of `db` just made no text of any kind (no text,
    // attribute definition or attribute), forgetting it: what places texts
    // after a read has nothing to look for then, where it would otherwise
    // open every entity of a large drawing of lines on the window's thread.
    // False for a drawing not read by this reader.
    static bool takeNoTextRead(OdDbDatabase* db);

    // Throws OdError_DxfRead on malformed text.
    void read(const QByteArray& bytes);
    // The same, reading the text piece by piece from `source`.
    void read(DxfByteSource source, qsizetype totalSize);
    OdDb::DwgVersion version() const { return m_version; }

    // Tolerant reading: a bad group skips to the next object, and each
    // repair is reported through `auditInfo` (may be null).
    void setRecovery(bool recover, OdDbAuditInfo* auditInfo)
    {
        m_recover = recover;
        m_audit = auditInfo;
    }
    int objectsRead() const { return m_objectsRead; }
    // The header variables that came with a value.
    int headerValuesRead() const { return m_headerValuesRead; }
    int repairs() const { return m_repairs; }

    // Called once per object read (progress).
    void setProgress(std::function<void(qsizetype position, qsizetype size)> progress)
    {
        m_progress = std::move(progress);
    }

private:
    struct ObjectText
    {
        OdString dxfName;
        int line = 0;
        DxfItemList items;
    };

    static void buildDatabase(OdDbDatabase* db, const std::function<void(DxfFileReader&)>& readText,
                              const std::function<void(qsizetype, qsizetype)>& progress, bool recover,
                              OdDbAuditInfo* auditInfo);
    void readAll(DxfItemReader& reader);
    ObjectText readObjectText(DxfItemReader& reader, const DxfItem& start);
    void readHeader(DxfItemReader& reader);
    void readClasses(DxfItemReader& reader);
    void readTables(DxfItemReader& reader);
    OdDbSymbolTable* tableFor(const QString& tableName, ObjectText& tableText);
    void readBlocks(DxfItemReader& reader);
    void readEntities(DxfItemReader& reader);
    void readObjects(DxfItemReader& reader);
    void skipSection(DxfItemReader& reader);
    void readDataStorage(DxfItemReader& reader);
    void raiseHandseedToHeader();
    // The version of a file without $ACADVER, once it is read.
    OdDb::DwgVersion versionOfUnversionedFile() const;

public:
    // Whether the header named the file's version.
    bool versionGiven() const { return m_versionGiven; }

private:
    void keepHandlesOfR12File();
    // Room in the handle table for the objects the file will bring, made once.
    void sizeHandleTable();
    // Dimension styles that named records where handles belong get the
    // records' handles; reported once.
    void resolveReferencesByName();
    // Layouts whose block record link is broken: an error, which recovery
    // mends (DxfLayoutLinks).
    void mendLayoutLinks();
    // Throws, with a message said, when the blocks nest deeper than a drawing is read with.
    void refuseDeepNesting();
    // In recovery: reports the error and moves to the next object; false
    // when nothing follows. Outside recovery: rethrows.
    bool recoverFrom(const DxfSyntaxError& error, DxfItemReader& reader);
    // Calls `readOne` until it answers false (the section has ended); a
    // syntax error inside one object goes through recoverFrom.
    template <typename ReadOne>
    void readRecovering(DxfItemReader& reader, ReadOne readOne);
    // The sections that are a run of objects, each starting with a 0 group:
    // hands every object's text to `take`. `rejectEof`: an end marker inside
    // the section is out of sequence rather than an object.
    template <typename Take>
    void readObjectRun(DxfItemReader& reader, bool rejectEof, Take take);
    // In recovery, a section ends at the next section or the end marker too.
    bool endsSection(const DxfItem& item, DxfItemReader& reader);
    // Makes the object resident with its handle and reads its fields.
    // The items are lent to the object's reading and handed back.
    OdDbObject* materialise(ObjectText& text, OdRxClass* cls, bool entity);
    void appendToBlock(OdDbObject* entity, const ObjectText& text, bool inBlocksSection);
    // The live block record `id` names, else null; the last one found is
    // kept, as runs of entities share their block.
    OdDbBlockTableRecord* blockRecord(const OdDbObjectId& id);
    // An entity of the BLOCKS or ENTITIES section: a complex entity's
    // attributes, vertices and sequence end go to it, the rest to a block.
    void takeEntity(ObjectText& text, bool inBlocksSection);
    // An entity read whole (a complex one with its sub-entities), for the
    // database's reactors; tellFinishedEntities tells those gathered so far.
    void finishEntity(const OdDbEntity* entity);
    void tellFinishedEntities();
    // Ends the open complex entity, if any, where no sequence end came.
    void closeComplexEntity(int line);
    // The bits of a whole-number group (8 or 16) that cannot hold its
    // number; 0 when they can, or the group is no such number.
    static int bitsTooFew(const DxfItem& item);
    void reportOutOfRange(const OdString& where, const DxfItem& item, int bits);
    // The same for a value whose place in a list counts (extended data, a
    // record's values): it keeps its place, made the nearest its group
    // holds (a 16-bit one of extended data becomes the 32-bit group 1071
    // with its number), and the open says so.
    void keepOutOfRangeInPlace(const OdString& where, DxfItem& item, int bits);
    // The values out of range of the object text read last wait for its
    // class: a kind this reader knows keeps its defaults, while the groups of
    // one it does not know are kept as they came, each in its place, so they
    // go back in the place the application that wrote them reads them from.
    void placeHeldOutOfRange(ObjectText& text, bool keepInPlace);
    // The values out of range beyond those reported one by one.
    void tellValuesOutOfRange();
    // Reports the values repaired since the last report (one line).
    void reportRepairedValues(DxfItemReader& reader, const OdString& where);
    void reportRepair(const OdString& what, const OdString& value, const OdString& validation, const OdString& fix);
    // Adds an object read or made; one without a handle takes a new one.
    void addObject(OdDbObject* object, const OdDbObjectId& owner, const OdDbHandle& handle);
    // A handle the file gives that the reader already gave an object that came
    // without one: that object moves to a new handle, so the file's keeps its own.
    void freeHandleGivenEarlier(const OdDbHandle& handle);

    OdDbDatabase* m_db;
    OdDb::DwgVersion m_version = OdDb::kDHL_CURRENT;
    bool m_versionGiven = false; // the header named it
    bool m_sawObjects = false;   // a CLASSES or OBJECTS section came
    bool m_sawHandles = false;   // an object came with its handle
    bool m_madeText = false;     // a text, attribute definition or attribute was made
    // The class of the object made last, and whether it is a text's: objects
    // come in runs of one kind.
    const OdRxClass* m_lastMadeClass = nullptr;
    bool m_lastMadeIsText = false;
    std::uint64_t m_headerHandseed = 0;
    qsizetype m_textSize = 0;
    bool m_handleTableSized = false;
    bool m_haveNamedObjects = false;
    OdDbObject* m_currentBlock = nullptr;
    OdDbEntity* m_complexOwner = nullptr; // awaiting its sub-entities
    int m_lastLine = 0;
    std::function<void(qsizetype, qsizetype)> m_progress;
    bool m_recover = false;
    OdDbAuditInfo* m_audit = nullptr;
    int m_objectsRead = 0;
    int m_headerValuesRead = 0;
    int m_repairs = 0;
    int m_repairedValuesReported = 0;
    int m_valuesOutOfRange = 0;
    int m_untoldKeptInPlace = 0; // of those beyond the ones told one by one
    struct HeldOutOfRange
    {
        std::size_t place; // the number of the text's items before it
        DxfItem item;
        int bits;
    };
    std::vector<HeldOutOfRange> m_heldOutOfRange;
    OdString m_heldFor;                        // the kind of the object text they came in
    std::vector<const OdDbEntity*> m_finished; // read whole, not yet told
    // The last object's item list, handed to the next one: a million objects
    // then cost no allocation of their list each.
    DxfItemList m_spareItems;
    std::unordered_set<std::uint64_t> m_handlesGiven; // to objects made while reading, not read
    // The owner of the last object read, and the blocks of the two spaces for
    // entities that name no owner.
    std::uint64_t m_lastOwnerHandle = 0;
    OdDbObjectId m_lastOwner;
    OdDbObjectId m_spaceBlockIds[2];
    OdDbObjectId m_lastBlockId;
    OdDbBlockTableRecord* m_lastBlock = nullptr;
    // The block table's live records by case-folded name, for blocks found by
    // name (files without a BLOCK_RECORD table): records added since the last
    // look-up are entered first, so each block costs the same however many
    // came before it.
    std::unordered_map<std::u16string, OdDbObjectId> m_blocksByName;
    std::size_t m_blocksIndexed = 0; // of the block table's records
    OdDbObjectId blockNamed(const OdString& name);
};
