#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdCodePageId.h"
#include <QByteArray>
#include "platform/drawing/OdDbDate.h"
#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbUndoController.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbEnums.h"
#include "platform/drawing/db/OdDbStubTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbAuditInfo;
class OdDbDatabaseSummaryInfo;
class OdDbDatabaseReactor;
class OdDbDwgFiler;
class OdDbEntity;
class OdDbHostAppServices;
class OdDbObject;
class OdDbStub;
class OdDbUndoController;
class OdRxClass;
class DxfFileReader;
class DxfFileWriter;
class OdDbUndoStep;

// How a header variable is held and filed (OdDbHeaderVariables.def).
enum class OdDbHeaderKind : std::uint8_t
{
    Int16,
    Double,
    String,
    Point2d,
    Point3d,
    Date,
    Color, // an index (group 62) or, for a true colour, its RGB (group 420)
    LayerRef,
    LinetypeRef,
    TextStyleRef,
    DimStyleRef,
    UcsRef
};

namespace OdDbHeaderVar {
// One enumerator per header variable, in the table's order.
enum Index : int
{
#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE) k##NAME,
#include "platform/drawing/db/OdDbHeaderVariables.def"
    kCount
};
} // namespace OdDbHeaderVar

template <OdDbHeaderKind K>
struct OdDbHeaderValueType;
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::Int16>
{
    using type = std::int16_t;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::Double>
{
    using type = double;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::String>
{
    using type = OdString;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::Point2d>
{
    using type = OdGePoint2d;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::Point3d>
{
    using type = OdGePoint3d;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::Date>
{
    using type = OdDbDate;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::Color>
{
    using type = OdCmColor;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::LayerRef>
{
    using type = OdDbObjectId;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::LinetypeRef>
{
    using type = OdDbObjectId;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::TextStyleRef>
{
    using type = OdDbObjectId;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::DimStyleRef>
{
    using type = OdDbObjectId;
};
template <>
struct OdDbHeaderValueType<OdDbHeaderKind::UcsRef>
{
    using type = OdDbObjectId;
};

// Facts about one header variable, from the table.
struct OdDbHeaderVarInfo
{
    const char* name; // without "$"
    int code;
    OdDbHeaderKind kind;
    const char* imperialDefault;
    const char* metricDefault;
    int since; // 15, 18, 21; 99: kept in memory, never written
};
const OdDbHeaderVarInfo& oddbHeaderVarInfo(int index);
// -1 when the name is not a header variable. Case is ignored; a leading "$"
// is allowed.
int oddbHeaderVarIndex(const OdString& name);

// A drawing: an in-memory store of objects with handles, owners, symbol
// tables, dictionaries, layouts, header variables and undo.
//
// Every database is created through the host services' databaseClass(), so
// the program's own class (derived from this one) is what every read or new
// drawing is. The host services then call initialize().
class OdDbDatabase : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDatabase);

public:
    OdDbDatabase();
    ~OdDbDatabase() override;
    OdDbDatabase(const OdDbDatabase&) = delete;
    OdDbDatabase& operator=(const OdDbDatabase&) = delete;

    // Binds the host services and, with createDefault, builds the standard
    // contents with imperial or metric defaults. Called once, by the host
    // services, right after creation.
    void initialize(OdDbHostAppServices* services, bool createDefault,
                    OdDb::MeasurementValue measurement = OdDb::kEnglish);
    OdDbHostAppServices* appServices() const { return m_services; }

    // ---- files and versions
    virtual OdString getFilename() const;
    void setFilename(const OdString& name) { m_filename = name; }
    OdDb::DwgVersion originalFileVersion() const { return m_originalVersion; }
    OdDb::DwgVersion lastSavedAsVersion() const { return m_lastSavedVersion; }
    void closeInput() {}
    // Writes the drawing as ASCII DXF (kDxf) or binary DXF (kDxb): saveType
    // kDwg (also templates) refuses with OdError(eNotImplementedYet) after a
    // warning.
    void writeFile(OdStreamBuf* stream, OdDb::SaveType saveType, OdDb::DwgVersion version, bool saveThumbnail = false,
                   int dxfPrecision = 16);
    // Reads a DXF drawing into this (empty, uninitialised-contents) database;
    // the host services' readFile calls it.
    // `progress` hears the position reached and the size, object by object.
    // With `recover`, bad groups are skipped to the next object and each
    // repair is reported through `auditInfo`.
    void readDxf(const QByteArray& bytes, const std::function<void(qsizetype, qsizetype)>& progress = {},
                 bool recover = false, OdDbAuditInfo* auditInfo = nullptr);

    // ---- header variables: getNAME()/setNAME() for every row of the table.
    // Setters record the old value for undo and tell the database reactors.
#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE)                                                          \
    virtual OdDbHeaderValueType<OdDbHeaderKind::KIND>::type get##NAME() const;                                         \
    virtual void set##NAME(const OdDbHeaderValueType<OdDbHeaderKind::KIND>::type& value);
#include "platform/drawing/db/OdDbHeaderVariables.def"

    // Lower-camel forms the callers use.
    std::int16_t dimfit() const
    {
        return getDIMFIT();
    }
    void setDimfit(std::int16_t value)
    {
        setDIMFIT(value);
    }
    OdString getMENUNAME() const
    {
        return getMENU();
    }
    OdDbHandle handseed() const
    {
        return m_handseed;
    }
    // True once an object holds the last handle (FFFFFFFFFFFFFFFF): no new
    // handle can be given and no valid $HANDSEED written, so writeFile refuses.
    bool handlesExhausted() const;

    // Header values by name, as DXF items (what the HEADER section holds).
    bool getHeaderItem(int index, DxfItem& item) const;
    void setHeaderItem(int index, const DxfItem& item);
    // The header fields a DWG header files that the variable table above does
    // not hold (reserved values, arrow blocks, dictionaries of later versions
    // ...), by name; the header key reads and writes them. A field never set
    // answers false and a zero item.
    bool getDwgHeaderField(const std::string& name, DxfItem& item) const;
    void setDwgHeaderField(const std::string& name, const DxfItem& item);

    // ---- standard ids
    OdDbObjectId getBlockTableId() const
    {
        return m_blockTableId;
    }
    OdDbObjectId getLayerTableId() const
    {
        return m_layerTableId;
    }
    OdDbObjectId getTextStyleTableId() const
    {
        return m_textStyleTableId;
    }
    OdDbObjectId getLinetypeTableId() const
    {
        return m_linetypeTableId;
    }
    OdDbObjectId getViewTableId() const
    {
        return m_viewTableId;
    }
    OdDbObjectId getUCSTableId() const
    {
        return m_ucsTableId;
    }
    OdDbObjectId getViewportTableId() const
    {
        return m_viewportTableId;
    }
    OdDbObjectId getDimStyleTableId() const
    {
        return m_dimStyleTableId;
    }
    OdDbObjectId getRegAppTableId() const
    {
        return m_regAppTableId;
    }
    OdDbObjectId getModelSpaceId() const
    {
        return m_modelSpaceId;
    }
    OdDbObjectId getPaperSpaceId() const
    {
        return m_paperSpaceId;
    }
    OdDbObjectId getActiveLayoutBTRId() const;
    OdDbObjectId currentLayoutId() const;
    OdDbObjectId getLayerZeroId() const;
    OdDbObjectId getLinetypeByLayerId() const;
    OdDbObjectId getLinetypeByBlockId() const;
    OdDbObjectId getLinetypeContinuousId() const;
    OdDbObjectId getTextStyleStandardId() const;
    OdDbObjectId getDimStyleStandardId() const;
    // The platform's own registered-application record.
    OdDbObjectId getRegAppAcadId() const;
    OdDbObjectId getNamedObjectsDictionaryId() const
    {
        return m_namedObjectsDictId;
    }
    OdDbObjectId getGroupDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getLayoutDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getTableStyleDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getPlotSettingsDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getPlotStyleNameDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getMLStyleDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getMaterialDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getColorDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId getVisualStyleDictionaryId(bool createIfNotFound = true) const;
    OdDbObjectId findLayoutNamed(const OdString& name) const;
    // The layer of that name, erased ones included; a name no layer has
    // gets a new layer (reading a drawing whose entities name layers its
    // table lacks).
    OdDbObjectId layerIdForName(const OdString& name);
    // The linetype of that name. ByBlock and ByLayer, which older files need
    // not list, are made when missing; another name no linetype has gives
    // ByLayer.
    OdDbObjectId linetypeIdForName(const OdString& name);
    // The live record of that name in a symbol table; null when there is none.
    OdDbObjectId getSymbolTableRecordId(OdDbObjectId tableId, const OdString& name) const;
    // The symbol table whose records a header reference of `kind` names; null
    // for a kind that names no record.
    OdDbObjectId headerRecordTableId(OdDbHeaderKind kind) const;
    // Makes the named layout current; false when there is none of that name.
    bool setCurrentLayout(const OdString& name);
    bool setCurrentLayout(OdDbObjectId layoutId);
    // The active viewport record of model space ("*ACTIVE").
    OdDbObjectId activeViewportId() const;

    // Recomputes EXTMIN/EXTMAX from model space and PEXTMIN/PEXTMAX from the
    // paper space block (empty spaces get the empty box). Writing a drawing
    // does this first; it records no undo and tells no reactor.
    void updateExt(bool exact = true);

    // Makes the UCS record `ucsId` current in model space (UCSNAME, UCSORG,
    // UCSXDIR, UCSYDIR); a null id means the world system.
    OdResult setCurrentUCS(OdDbObjectId ucsId);

    // A new drawing (made through the same host services) holding copies of
    // the entities `ids` in its model space, with the layers, linetypes, text
    // styles and blocks they name; `basePoint` becomes its INSBASE.
    OdSmartPtr<OdDbDatabase> wblock(const std::vector<OdDbObjectId>& ids, const OdGePoint3d& basePoint);

    // Checks that every entity of every block names a live layer and linetype,
    // reporting each fault through `auditInfo` and, when it fixes errors,
    // moving the entity to layer "0" or linetype ByLayer.
    void auditDatabase(OdDbAuditInfo* auditInfo);

    // ---- objects
    // Makes `object` resident: gives it `handle` (a new one from HANDSEED when
    // null) and `ownerId`, and records the append for undo. A handle already
    // in use throws OdError(eDuplicateDxfField).
    OdDbObjectId addOdDbObject(OdDbObject* object, OdDbObjectId ownerId = OdDbObjectId(),
                               OdDbHandle handle = OdDbHandle());
    // The id of a handle; with createIfNotFound an empty slot is made for a
    // handle not seen yet (its object may arrive later).
    OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false, std::uint32_t xrefTag = 0);
    // Drops from `ids` every object that another live object refers to.
    void purge(std::vector<OdDbObjectId>& ids) const;
    // Number of live objects (erased ones excluded).
    std::size_t numObjects() const;
    // Every slot id, in handle order (also erased and empty ones).
    std::vector<OdDbObjectId> allObjectIds() const;
    // Each slot's number, from 0 up in the order the slots were made and kept
    // for the database's life: four bytes where an id takes eight, for
    // indexes that hold many ids. `id` must be a slot of this database.
    std::uint32_t objectNumber(const OdDbObjectId& id) const
    {
        return OdDbStubTable::numberOf(id.stub());
    }
    // The id of a number below objectNumberCount().
    OdDbObjectId objectIdAt(std::uint32_t number) const
    {
        return OdDbObjectId(m_stubs.slotAt(number));
    }
    std::size_t objectNumberCount() const
    {
        return m_stubs.size();
    }

    // ---- system variables through "ODDB_SYSVARDICT". The mapper is not
    // applied. An unknown name throws OdError(eUnknownSysVar), a write to an
    // entry without a setter OdError(eIsWriteProtected).
    OdResBufPtr getSysVar(const OdString& name) const;
    void setSysVar(const OdString& name, const OdResBuf* value);

    // ---- undo
    // Closes the open step (handing it to the undo controller when it holds
    // records) and opens a new one. A new step discards the redo steps.
    void startUndoRecord();
    // The same for a change made outside any command (an expression typed at
    // the prompt): its step counts only once it holds a change.
    void startLooseUndoRecord();
    // The filer of the open step; null while nothing records.
    OdDbDwgFiler* undoFiler();
    // Tells that the record just written notes a value only the program keeps
    // (one no user sets): it goes back with its step but is no change by
    // itself, so a step that no command opened and that holds only such
    // records neither counts as a step nor gives up the redo steps.
    void noteStateRecord();
    // While alive, every record the database begins notes the program's own
    // state in that sense (what a save stamps on the drawing, say).
    class StateRecordScope
    {
    public:
        explicit StateRecordScope(OdDbDatabase& database) : m_database(database) { ++m_database.m_stateRecordDepth; }
        ~StateRecordScope() { --m_database.m_stateRecordDepth; }
        StateRecordScope(const StateRecordScope&) = delete;
        StateRecordScope& operator=(const StateRecordScope&) = delete;

    private:
        OdDbDatabase& m_database;
    };
    void disableUndoRecording(bool disable);
    bool isUndoRecordingDisabled() const
    {
        return m_undoDisabled;
    }
    // The automation form of an undo block: true opens it, false closes it,
    // so that what is recorded in between is undone as one step.
    void blockUndoRecording(bool begin)
    {
        if (begin)
            startUndoBlock();
        else
            endUndoBlock();
    }
    bool hasUndo() const;
    bool hasRedo() const;
    // Undoes the newest step, passing over marks; false when no step was left.
    bool undo();
    void redo();
    void clearUndo();
    void startUndoBlock();
    void endUndoBlock();
    bool isUndoBlockStarted() const
    {
        return m_undoBlockDepth > 0;
    }
    // Which outermost undo block is open now: a new number each time a block
    // opens with none open. Whoever counts its own blocks inside one learns
    // from a changed number that an undo or another caller ended them all.
    std::uint64_t undoBlockSerial() const
    {
        return m_undoBlockSerial;
    }
    // A mark closes the open step and stands between steps until undoBack
    // reaches it.
    void setUndoMark();
    bool hasUndoMark() const
    {
        return m_undoMarks > 0;
    }
    // Undoes steps back to the newest mark and removes it; without a mark
    // every step. Answers whether a mark ended the walk.
    bool undoBack();
    // Replays one record whose class tag `cls` the caller has read; the base
    // handles the platform's opcodes (below 0x1000).
    // An override that has read the opcode itself hands the platform's
    // opcodes to applyPlatformUndo.
    virtual void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls);
    void applyPlatformUndo(OdDbDwgFiler* filer, OdRxClass* cls, int opcode);
    // The database-level record start. Every call is counted (for tests);
    // it marks the database modified.
    virtual void assertWriteEnabled(bool autoUndo = false, bool recordModified = true);
    std::uint64_t assertWriteEnabledCount() const
    {
        return m_assertWriteCount;
    }
    std::uint64_t undoStepSerial() const
    {
        return m_undoStepSerial;
    }
    bool isUndoReplaying() const
    {
        return m_replaying;
    }
    // True while the step being undone or redone was recorded inside an undo
    // block (it holds several commands).
    bool isReplayingUndoBlock() const
    {
        return m_replayingBlock;
    }
    // True while a drawing is being read into this database.
    bool isLoading() const
    {
        return m_loading;
    }

    // ---- transactions (journalled like undo; abort replays the journal)
    void startTransaction();
    void endTransaction();
    void abortTransaction();
    int numActiveTransactions() const
    {
        return static_cast<int>(m_transactions.size());
    }

    // ---- modification
    bool isModified() const
    {
        return m_modified;
    }
    void setModified(bool modified)
    {
        m_modified = modified;
    }

    // ---- reactors
    void addReactor(OdDbDatabaseReactor* reactor);
    void removeReactor(OdDbDatabaseReactor* reactor);

    // ---- summary information (oddbGetSummaryInfo/oddbPutSummaryInfo);
    // null until some was put.
    const OdDbDatabaseSummaryInfo* summaryInfo() const
    {
        return m_summary.get();
    }
    void keepSummaryInfo(const OdDbDatabaseSummaryInfo& info);

    // ---- run-time attachments: data another library keeps per drawing and
    // never files (the spatial index, say). Found by key; the drawing owns them
    // and drops them after telling its reactors goodbye.
    OdRxObject* attachment(const std::string& key) const;
    void setAttachment(const std::string& key, OdRxObjectPtr object);

    // Internal: notifications from objects.
    void fireObjectAppended(const OdDbObject* object);
    void fireObjectUnAppended(const OdDbObject* object);
    void fireObjectReAppended(const OdDbObject* object);
    void fireObjectErased(const OdDbObject* object, bool erased);
    void fireObjectModified(const OdDbObject* object);
    void fireHeaderSysVarWillChange(const OdString& name);
    void fireHeaderSysVarChanged(const OdString& name);
    void fireEntitiesRead(const OdDbEntity* const* entities, std::size_t count);

    // Internal: record writers used by objects. An object's image is
    // recorded once an undo step: the slot is marked imaged.
    void recordObjectImage(const OdDbObject* object);
    void recordErase(const OdDbObject* object, bool oldErased);

protected:
    // Builds the standard tables, records, dictionaries and layouts. A read
    // drawing is completed with whatever is missing.
    // Builds whatever of the standard contents is missing: on a new drawing
    // everything, on a read one what the file lacked.
    void ensureStandardContents(OdDb::MeasurementValue measurement);

private:
    friend class DxfFileReader;
    friend class DxfFileWriter;
    friend class OdDbObject;

    // The preview picture a saved file carries when asked for: the
    // application's thumbnail of the drawing as a bitmap; empty without one.
    static constexpr int kThumbnailWidth = 256;
    static constexpr int kThumbnailHeight = 192;
    QByteArray thumbnailBitmap();

    OdDbStub* newStub(OdDbHandle handle);
    void setHeaderValue(int index, const DxfItem& item, bool record);
    template <OdDbHeaderKind K>
    typename OdDbHeaderValueType<K>::type headerValue(int index) const;
    template <OdDbHeaderKind K>
    void setHeaderValueTyped(int index, const typename OdDbHeaderValueType<K>::type& value);
    void resetHeader(OdDb::MeasurementValue measurement);
    OdDbObjectId namedDictionaryEntry(const OdString& key, bool create) const;
    void writeRecordStart(std::uint16_t opcode, OdRxClass* cls);
    void replayStep(const std::vector<std::uint8_t>& step);
    // Replays one undo or redo step, naming it as a group when it is one.
    void replayWholeStep(const std::vector<std::uint8_t>& bytes, bool block);
    static constexpr int kBlockStepOption = 1; // the controller's option bit of a grouped step
    static constexpr int kMarkStepOption = 2;  // the option bit of an empty record that is a mark
    // Replays a popped step and keeps its reversal as the redo step.
    void undoPoppedStep(const std::vector<std::uint8_t>& bytes, bool block);
    // Undoes steps newest first, dropping the marks it meets: only the newest
    // step, or with `backToMark` every step up to the newest mark. True when
    // that step or mark ended the walk, false when the steps ran out.
    bool undoSteps(bool backToMark);
    void endAllUndoBlocks();
    // Closes the open step; a step with records goes to the controller.
    void closeOpenStep(bool discardRedo);
    void openStep();
    void openLooseStep();
    bool openStepCounts() const;
    // Marks a slot imaged while a step records (nothing to mark otherwise: a
    // drawing read or built with no step open would mark every object), and
    // unmarks them all for the next step.
    void noteImaged(OdDbStub* stub);
    void nextImageStep();
    void recordHandseed(OdDbHandle old);
    // The layout worked in and the block that is the paper space, for undo to
    // bring back together; and bringing them back.
    void recordCurrentLayout(OdDbObjectId layout, OdDbObjectId paperSpace);
    void restoreCurrentLayout(OdDbObjectId layout, OdDbObjectId paperSpace);
    void noteHandleUsed(OdDbHandle handle);
    OdDbObjectId ensureTable(OdDbObjectId& id, OdRxClass* cls);
    OdDbObjectId ensureRecord(OdDbObjectId tableId, const OdString& name, OdRxClass* cls);
    OdDbObjectId ensureDictionary(OdDbObjectId parentId, const OdString& key);
    OdDbObjectId ensureBlock(const OdString& name, OdDbObjectId& id);
    OdDbObjectId ensureLayout(const OdString& name, int tabOrder, OdDbObjectId blockId);
    void resolveHeaderReferences();

    OdDbHostAppServices* m_services = nullptr;
    OdString m_filename;
    OdDb::DwgVersion m_originalVersion = OdDb::kDHL_CURRENT;
    // Set for a file read as R12 because it named no version: the handle seed
    // after the read. Anything made since that R12 has no place for saves the
    // drawing at the current version instead, so that nothing is lost.
    std::uint64_t m_presumedR12Seed = 0;
    bool holdsWhatPresumedR12Cannot() const;
    OdDb::DwgVersion m_lastSavedVersion = OdDb::kDHL_CURRENT;
    std::unique_ptr<OdDbDatabaseSummaryInfo> m_summary;

    std::vector<DxfItem> m_header;
    std::map<std::string, DxfItem> m_dwgHeaderFields;
    OdDbHandle m_handseed{1};
    OdDbStubTable m_stubs;

    OdDbObjectId m_blockTableId, m_layerTableId, m_textStyleTableId, m_linetypeTableId, m_viewTableId, m_ucsTableId,
        m_viewportTableId, m_dimStyleTableId, m_regAppTableId;
    OdDbObjectId m_modelSpaceId, m_paperSpaceId, m_namedObjectsDictId;
    OdDbObjectId m_currentLayoutId;
    bool m_restoringLayout = false; // undo brings a layout back: the switch records nothing of its own

    std::vector<OdDbDatabaseReactor*> m_reactors;
    std::unordered_map<std::string, OdRxObjectPtr> m_attachments;

    // undo
    std::unique_ptr<OdDbUndoStep> m_openStep; // the step records go into
    struct RedoStep
    {
        std::vector<std::uint8_t> bytes;
        bool block = false;
    };
    std::vector<RedoStep> m_redoSteps;
    std::vector<DxfItemList> m_dxfClasses; // CLASS records read, kept for writing
    // The data section of an R2013 or later file (its solids' and surfaces'
    // modeler data, by their handles), every group as read; written back
    // where the saved version has the section.
    DxfItemList m_dataStorageSection;
    // Header variables read that the table does not hold: name and groups,
    // written back after the known ones.
    std::vector<std::pair<OdString, DxfItemList>> m_extraHeader;
    bool m_loading = false;
    // While a file is read: the handles given to objects made rather than read
    // (tables a fragment lacks, records named before they came), which a handle
    // the file gives later may take back.
    std::unordered_set<std::uint64_t>* m_handlesGivenWhileLoading = nullptr;
    OdDbUndoControllerPtr m_controller;
    std::uint64_t m_undoStepSerial = 1;
    // The slots marked imaged in the open step, unmarked when the next opens.
    std::vector<OdDbStub*> m_imagedStubs;
    std::uint64_t m_assertWriteCount = 0;
    int m_undoBlockDepth = 0;
    std::uint64_t m_undoBlockSerial = 0;
    int m_undoMarks = 0;        // marks in the controller
    int m_stateRecordDepth = 0; // open StateRecordScopes
    bool m_undoDisabled = false;
    bool m_replaying = false;
    bool m_replayingBlock = false;
    bool m_openStepIsBlock = false; // the open step was started by an undo block
    bool m_openStepIsLoose = false; // the open step was opened by an undo or redo, not by a command
    bool m_modified = false;
    std::vector<std::unique_ptr<OdDbUndoStep>> m_transactions;
};
using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

// Setters of header values that the database class has no member setter
// for in the form callers use; each records for undo like the members.
void odDbSetDWGCODEPAGE(OdDbDatabase& db, OdCodePageId codePage);
void odDbSetTDUCREATE(OdDbDatabase& db, const OdDbDate& value);
void odDbSetTDUUPDATE(OdDbDatabase& db, const OdDbDate& value);
void odDbSetTDINDWG(OdDbDatabase& db, const OdDbDate& value);
void odDbSetTDUSRTIMER(OdDbDatabase& db, const OdDbDate& value);
void odDbSetPSTYLEMODE(OdDbDatabase& db, bool namedPlotStyles);
void odDbSetUCSORG(OdDbDatabase& db, const OdGePoint3d& origin);
void odDbSetUCSXDIR(OdDbDatabase& db, const OdGeVector3d& direction);
void odDbSetUCSYDIR(OdDbDatabase& db, const OdGeVector3d& direction);
void odDbSetPUCSORG(OdDbDatabase& db, const OdGePoint3d& origin);
void odDbSetPUCSXDIR(OdDbDatabase& db, const OdGeVector3d& direction);
void odDbSetPUCSYDIR(OdDbDatabase& db, const OdGeVector3d& direction);
// The drawing's code page as an id (CP_UNDEFINED when its text is unknown).
OdCodePageId odDbGetDWGCODEPAGE(const OdDbDatabase& db);
