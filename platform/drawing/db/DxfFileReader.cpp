#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/BlockNestingDepth.h"

#include "platform/drawing/OdDxfCode.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdDbUndoController.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfHatchData.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/DxfLayoutLinks.h"
#include "platform/drawing/db/DxfR12Format.h"
#include "platform/drawing/db/OdDbAuditInfo.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbMInsertBlock.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbSequenceEnd.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbObjectMemory.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/OdDbOle2Frame.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdDbPdfReference.h"
#include "platform/drawing/db/OdDbRasterImage.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbStub.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbTableStyle.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/OdDbXrecord.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#ifdef __GLIBC__
#include <malloc.h>
#endif

OdError_DxfRead::OdError_DxfRead(OdResult code, int line) : OdError(code), m_line(line) {}

OdString OdError_DxfRead::description() const
{
    return OdError::description() + OdString(QStringLiteral(" (line %1)").arg(m_line));
}

// Names are compared with literals whose length is known as they are built:
// a comparison with a bare literal measures it again for every object read.
using namespace std::string_view_literals;

namespace {
std::int16_t flagsOf(const DxfItemList& items)
{
    for (const DxfItem& i : items)
        if (i.code == 70 && i.kind == DxfValueKind::Integer)
            return static_cast<std::int16_t>(i.integer);
    return 0;
}

// An INSERT of more than one column (70) or row (71) is a grid of copies.
bool insertIsGrid(const DxfItemList& items)
{
    for (const DxfItem& i : items)
        if ((i.code == 70 || i.code == 71) && i.kind == DxfValueKind::Integer && i.integer > 1)
            return true;
    return false;
}

// What follows a complex entity in a file; each is taken by that entity.
bool isSubentityName(const OdString& name)
{
    const std::u16string& n = name.text();
    return n == u"ATTRIB"sv || n == u"VERTEX"sv || n == u"SEQEND"sv;
}

OdRxClass* entityClass(const OdString& name, const DxfItemList& items)
{
    const std::u16string& n = name.text();
    if (n == u"POLYLINE"sv)
        return OdDbComplexPolyline::classForFlags(flagsOf(items));
    if (n == u"LINE"sv || n == u"3DLINE"sv)
        return OdDbLine::desc();
    if (n == u"CIRCLE"sv)
        return OdDbCircle::desc();
    if (n == u"ARC"sv)
        return OdDbArc::desc();
    if (n == u"POINT"sv)
        return OdDbPoint::desc();
    if (n == u"ELLIPSE"sv)
        return OdDbEllipse::desc();
    if (n == u"RAY"sv)
        return OdDbRay::desc();
    if (n == u"SPLINE"sv)
        return OdDbSpline::desc();
    if (n == u"XLINE"sv)
        return OdDbXline::desc();
    if (n == u"TEXT"sv)
        return OdDbText::desc();
    if (n == u"ATTDEF"sv)
        return OdDbAttributeDefinition::desc();
    if (n == u"MTEXT"sv)
        return OdDbMText::desc();
    if (n == u"LWPOLYLINE"sv)
        return OdDbPolyline::desc();
    if (n == u"INSERT"sv)
        return insertIsGrid(items) ? OdDbMInsertBlock::desc() : OdDbBlockReference::desc();
    if (n == u"DIMENSION"sv)
        return OdDbDimension::classForFlags(flagsOf(items));
    if (n == u"VIEWPORT"sv)
        return OdDbViewport::desc();
    if (n == u"OLE2FRAME"sv)
        return OdDbOle2Frame::desc();
    if (n == u"IMAGE"sv)
        return OdDbRasterImage::desc();
    if (n == u"PDFUNDERLAY"sv)
        return OdDbPdfReference::desc();
    return nullptr;
}

OdRxClass* objectClass(const OdString& name)
{
    const std::u16string& n = name.text();
    if (n == u"DICTIONARY"sv)
        return OdDbDictionary::desc();
    if (n == u"LAYOUT"sv)
        return OdDbLayout::desc();
    if (n == u"PLOTSETTINGS"sv)
        return OdDbPlotSettings::desc();
    if (n == u"TABLESTYLE"sv)
        return OdDbTableStyle::desc();
    if (n == u"ACDBPLACEHOLDER"sv)
        return OdDbPlaceHolder::desc();
    if (n == u"XRECORD"sv)
        return OdDbXrecord::desc();
    if (n == u"GROUP"sv)
        return OdDbGroup::desc();
    if (n == u"IMAGEDEF"sv)
        return OdDbRasterImageDef::desc();
    if (n == u"PDFDEFINITION"sv)
        return OdDbPdfDefinition::desc();
    return nullptr;
}

OdRxClass* recordClass(const QString& table)
{
    if (table == u"VPORT")
        return OdDbViewportTableRecord::desc();
    if (table == u"LTYPE")
        return OdDbLinetypeTableRecord::desc();
    if (table == u"LAYER")
        return OdDbLayerTableRecord::desc();
    if (table == u"STYLE")
        return OdDbTextStyleTableRecord::desc();
    if (table == u"VIEW")
        return OdDbViewTableRecord::desc();
    if (table == u"UCS")
        return OdDbUCSTableRecord::desc();
    if (table == u"APPID")
        return OdDbRegAppTableRecord::desc();
    if (table == u"DIMSTYLE")
        return OdDbDimStyleTableRecord::desc();
    if (table == u"BLOCK_RECORD")
        return OdDbBlockTableRecord::desc();
    return nullptr;
}

std::uint64_t handleOf(const DxfItemList& items)
{
    for (const DxfItem& i : items) {
        if (i.code == 100)
            break;
        if ((i.code == 5 || i.code == 105) && i.kind == DxfValueKind::Handle)
            return i.handle();
    }
    return 0;
}

std::uint64_t ownerOf(const DxfItemList& items)
{
    bool inGroup = false;
    for (const DxfItem& i : items) {
        if (i.code == 100)
            break;
        if (i.code == 102)
            inGroup = i.text.getLength() > 0 && i.text.getAt(0) == u'{';
        if (i.code == 330 && !inGroup)
            return i.handle();
    }
    return 0;
}

bool inPaperSpace(const DxfItemList& items)
{
    for (const DxfItem& i : items)
        if (i.code == 67)
            return i.integer != 0;
    return false;
}

OdString textOf(const DxfItemList& items, int code)
{
    for (const DxfItem& i : items)
        if (i.code == code)
            return i.text;
    return OdString();
}

// Some writers of the oldest format name the two spaces' blocks with a
// dollar sign; they are the drawing's spaces all the same.
OdString layoutBlockName(const OdString& name)
{
    if (name.iCompare(OdString(u"$MODEL_SPACE")) == 0)
        return OdString(u"*Model_Space");
    if (name.iCompare(OdString(u"$PAPER_SPACE")) == 0)
        return OdString(u"*Paper_Space");
    return name;
}

// Markers are compared as they stand, with nothing made for the comparison.
bool isZero(const DxfItem& item, std::u16string_view name)
{
    return item.code == 0 && item.text.text() == name;
}
} // namespace

namespace {
// What a read that made no text leaves on its database, until it is taken.
class NoTextRead : public OdRxObject
{};

constexpr const char* kNoTextRead = "DxfFileReader.NoTextRead";

// A database being read: its variables' changes are neither told nor kept
// for undo, and the names kept for the read go with its end.
struct LoadingDatabase
{
    OdDbDatabase* db;
    bool& loading;
    LoadingDatabase(OdDbDatabase* d, bool& flag) : db(d), loading(flag) { loading = true; }
    ~LoadingDatabase()
    {
        loading = false;
        db->setAttachment(DxfFileReader::kNamesWhileLoading, OdRxObjectPtr());
    }
    LoadingDatabase(const LoadingDatabase&) = delete;
    LoadingDatabase& operator=(const LoadingDatabase&) = delete;
};
} // namespace

void DxfFileReader::readDatabase(OdDbDatabase* db, const std::function<void(DxfFileReader&)>& readText,
                                 const std::function<void(qsizetype, qsizetype)>& progress, bool recover,
                                 OdDbAuditInfo* auditInfo)
{
    tellRead(db, [&] { buildDatabase(db, readText, progress, recover, auditInfo); });
}

void DxfFileReader::readUntold(OdDbDatabase* db, OdDbHostAppServices* standIn,
                               const std::function<void(DxfFileReader&)>& readText,
                               const std::function<void(qsizetype, qsizetype)>& progress)
{
    // The database answers to the stand-in for the read alone; the host
    // services' initialize binds it afterwards, on the caller's thread.
    struct StandIn
    {
        OdDbDatabase* db;
        ~StandIn() { db->m_services = nullptr; }
    } standing{db};
    db->m_services = standIn;
    if (db->m_controller.isNull())
        db->m_controller = odCreateMemoryUndoController();
    LoadingDatabase loading(db, db->m_loading);
    buildDatabase(db, readText, progress, false, nullptr);
}

void DxfFileReader::tellRead(OdDbDatabase* db, const std::function<void()>& build)
{
    LoadingDatabase loading(db, db->m_loading);
    OdEditorPtr registered = odedEditor();
    OdEditorImplPtr editor = registered.isNull() ? OdEditorImplPtr() : OdEditorImpl::cast(registered);
    if (editor)
        editor->fire_beginDxfIn(db);
    try {
        build();
        if (db->m_services && db->m_services->getDxfTextAdjustAlignment()) {
            // Texts placed by their alignment point get their position from it.
            for (const auto& [handle, stub] : db->m_stubs) {
                if (!OdDbText::cast(stub->object()).isNull()) {
                    OdDbTextPtr text = OdDbText::cast(OdDbObjectId(stub.get()).openObject(OdDb::kForWrite, true));
                    if (!text.isNull() && !text->isDefaultAlignment())
                        text->adjustAlignment(db);
                }
            }
        }
    } catch (...) {
        if (editor)
            editor->fire_abortDxfIn(db);
        throw;
    }
    db->m_modified = false;
#ifdef __GLIBC__
    // Reading leaves the general allocator's heap full of holes where the
    // text's values were; a large drawing would keep them resident.
    malloc_trim(0);
#endif
    if (editor)
        editor->fire_dxfInComplete(db);
}

bool DxfFileReader::takeNoTextRead(OdDbDatabase* db)
{
    if (!db || !db->attachment(kNoTextRead))
        return false;
    db->setAttachment(kNoTextRead, OdRxObjectPtr());
    return true;
}

void DxfFileReader::buildDatabase(OdDbDatabase* db, const std::function<void(DxfFileReader&)>& readText,
                                  const std::function<void(qsizetype, qsizetype)>& progress, bool recover,
                                  OdDbAuditInfo* auditInfo)
{
    DxfFileReader reader(db);
    reader.setProgress(progress);
    reader.setRecovery(recover, auditInfo);
    readText(reader);
    // Recovery that found nothing of a drawing in the text has nothing to
    // give. A drawing of header values and no object is one all the same.
    if (recover && reader.objectsRead() == 0 && reader.headerValuesRead() == 0)
        throw OdError(eDwgNotRecoverable);
    db->m_stubs.fit(true); // sized once for the file: rebuilt only where that was far off
    if (!reader.m_madeText)
        db->setAttachment(kNoTextRead, OdRxObjectImpl<NoTextRead>::createObject());
    db->m_originalVersion = reader.version();
    db->m_lastSavedVersion = reader.version();
    const std::int16_t measurement = db->getMEASUREMENT();
    db->ensureStandardContents(measurement == 1 ? OdDb::kMetric : OdDb::kEnglish);
    // What a file that named no version may hold as R12 ends here: anything
    // made after it is looked at again when the drawing is saved.
    db->m_presumedR12Seed =
        reader.versionGiven() || db->m_originalVersion != OdDb::vAC12 ? 0 : std::uint64_t(db->handseed());
    // The objects' pages made resident ahead of those the read did not reach
    // go back: edits make objects a few at a time.
    odGiveBackRoomAhead();
}

bool DxfFileReader::recoverFrom(const DxfSyntaxError& error, DxfItemReader& reader)
{
    if (!m_recover)
        throw error;
    ++m_repairs;
    if (m_audit) {
        m_audit->errorsFound(1);
        m_audit->errorsFixed(1);
        m_audit->printError(OdError(error.code).description(), OdString(QStringLiteral("line %1").arg(error.line)),
                            OdString(u"skipped to the next object"), OdString());
    }
    return reader.groups().resyncToNextObject();
}

bool DxfFileReader::endsSection(const DxfItem& item, DxfItemReader& reader)
{
    if (isZero(item, u"ENDSEC"))
        return true;
    if (m_recover && (isZero(item, u"SECTION") || isZero(item, u"EOF"))) {
        reader.groups().pushBack();
        return true;
    }
    return false;
}

template <typename ReadOne>
void DxfFileReader::readRecovering(DxfItemReader& reader, ReadOne readOne)
{
    for (;;) {
        try {
            if (!readOne())
                return;
        } catch (const DxfSyntaxError& e) {
            if (!recoverFrom(e, reader))
                return;
        }
    }
}

template <typename Take>
void DxfFileReader::readObjectRun(DxfItemReader& reader, bool rejectEof, Take take)
{
    readRecovering(reader, [&] {
        const DxfItem item = reader.next();
        if (endsSection(item, reader))
            return false;
        if (item.code != 0 || (rejectEof && isZero(item, u"EOF")))
            throw DxfSyntaxError{eBadDxfSequence, reader.groups().line()};
        ObjectText text = readObjectText(reader, item);
        take(std::move(text));
        // What the object handed back (a taker may have kept the list itself);
        // the list of a huge object is not held for the rest of the read.
        constexpr std::size_t kLargestSpareItems = 1024;
        if (text.items.capacity() <= kLargestSpareItems)
            m_spareItems = std::move(text.items);
        return true;
    });
}

void DxfFileReader::read(const QByteArray& bytes)
{
    m_textSize = bytes.size();
    DxfItemReader reader(bytes);
    readAll(reader);
}

void DxfFileReader::read(DxfByteSource source, qsizetype totalSize)
{
    m_textSize = totalSize;
    // The recovering read resyncs after a bad group, which only a text split
    // as it is read can do.
    DxfItemReader reader(std::move(source), totalSize, DxfGroupReader::kDefaultPiece,
                         m_recover ? DxfGroupSplitting::AsRead : DxfGroupSplitting::Ahead);
    readAll(reader);
}

void DxfFileReader::sizeHandleTable()
{
    m_handleTableSized = true;
    // The header's seed lies above every handle of the file, so it bounds the
    // objects to come; without one, a drawing's objects take a few hundred
    // bytes of text each. A seed far above what the text can hold (an object
    // takes at least a dozen bytes) is not believed.
    const std::uint64_t textSize = static_cast<std::uint64_t>(std::max<qsizetype>(0, m_textSize));
    const std::uint64_t estimate = m_headerHandseed != 0 ? std::min(m_headerHandseed, textSize / 12) : textSize / 256;
    m_db->m_stubs.reserve(m_db->m_stubs.size() + static_cast<std::size_t>(estimate));
}

void DxfFileReader::readAll(DxfItemReader& reader)
{
    reader.setLooseCoordinates(m_recover);
    // A file that names no version is an R12 one (see versionOfUnversionedFile),
    // whose text escapes what its code page lacks.
    reader.setUnicodeEscapes(true);
    reader.setRepairValues(m_recover);
    struct NoteGivenHandles
    {
        OdDbDatabase* db;
        NoteGivenHandles(OdDbDatabase* d, std::unordered_set<std::uint64_t>* given) : db(d)
        {
            db->m_handlesGivenWhileLoading = given;
        }
        ~NoteGivenHandles() { db->m_handlesGivenWhileLoading = nullptr; }
        NoteGivenHandles(const NoteGivenHandles&) = delete;
        NoteGivenHandles& operator=(const NoteGivenHandles&) = delete;
    } noting(m_db, &m_handlesGiven);
    try {
        // The first groups must form a section (comments may precede it).
        if (reader.groups().atEnd())
            throw DxfSyntaxError{eUnknownDxfFileFormat, 1};
        DxfItem first = reader.next();
        while (first.code == 999 && !reader.groups().atEnd())
            first = reader.next();
        if (!isZero(first, u"SECTION"))
            throw DxfSyntaxError{eUnknownDxfFileFormat, reader.groups().line()};
        reader.groups().pushBack();

        for (;;) {
            if (reader.groups().atEnd())
                break; // tolerated: no EOF marker after the last section
            DxfItem name;
            // Between sections too a recovery goes on after a bad group: a
            // file cut short after a code line (in its last bytes, say) keeps
            // every section read before.
            try {
                const DxfItem item = reader.next();
                if (item.code == 999)
                    continue;
                if (isZero(item, u"EOF"))
                    break;
                if (isZero(item, u"ENDSEC") && m_recover)
                    continue;
                if (!isZero(item, u"SECTION"))
                    throw DxfSyntaxError{eBadDxfSequence, reader.groups().line()};
                name = reader.next();
                if (name.code != 2)
                    throw DxfSyntaxError{eInvalidDxfSectionName, reader.groups().line()};
            } catch (const DxfSyntaxError& e) {
                if (!recoverFrom(e, reader))
                    break;
                continue;
            }
            const QString section = name.text.toQString();
            if (section != u"HEADER" && !m_handleTableSized)
                sizeHandleTable();
            if (section == u"HEADER") {
                readHeader(reader);
                // Objects that come without a handle (the tables of older files)
                // take new ones above every handle the file has.
                raiseHandseedToHeader();
            } else if (section == u"CLASSES") {
                m_sawObjects = true;
                readClasses(reader);
            } else if (section == u"TABLES")
                readTables(reader);
            else if (section == u"BLOCKS")
                readBlocks(reader);
            else if (section == u"ENTITIES")
                readEntities(reader);
            else if (section == u"OBJECTS") {
                m_sawObjects = true;
                readObjects(reader);
            } else if (section == u"ACDSDATA")
                readDataStorage(reader);
            else
                skipSection(reader);
        }
    } catch (const DxfSyntaxError& e) {
        throw OdError_DxfRead(e.code, e.line);
    } catch (const OdError_DxfRead&) {
        throw;
    } catch (const OdError& e) {
        // An object that refused its data (a duplicate handle and the like).
        throw OdError_DxfRead(e.code() == eDuplicateDxfField ? eDuplicateDxfField : eBadDxfFile,
                              reader.groups().line());
    }
    tellFinishedEntities();
    tellValuesOutOfRange();
    raiseHandseedToHeader();
    resolveReferencesByName();
    mendLayoutLinks();
    refuseDeepNesting();
    if (!m_versionGiven)
        m_version = versionOfUnversionedFile();
    keepHandlesOfR12File();
    reportRepairedValues(reader, OdString(u"HEADER"));
    if (reader.decimalCommas() > 0)
        reportRepair(OdString(u"Decimal commas"), OdString(QStringLiteral("%1 values").arg(reader.decimalCommas())),
                     OdString(u"decimal points"), OdString(u"read as decimals"));
}

void DxfFileReader::reportRepairedValues(DxfItemReader& reader, const OdString& where)
{
    if (reader.repairedValues() == m_repairedValuesReported)
        return;
    m_repairedValuesReported = reader.repairedValues();
    reportRepair(OdString(u"Value that does not read"),
                 OdString(reader.lastRepairedValue()) + OdString(u" in ") + where, OdString(u"a number"),
                 OdString(u"read as far as it reads"));
}

void DxfFileReader::keepHandlesOfR12File()
{
    // An R12 file says whether it carries handles in $HANDLING; one that
    // carries them without saying so (a fragment without its header) keeps
    // them when saved again.
    if (m_version >= OdDb::vAC13 || !m_sawHandles)
        return;
    for (const auto& [name, values] : m_db->m_extraHeader) {
        if (name.iCompare(OdString(u"$HANDLING")) == 0)
            return;
    }
    m_db->m_extraHeader.emplace_back(OdString(u"$HANDLING"), DxfItemList{DxfItem::makeInt(70, 1)});
}

OdDb::DwgVersion DxfFileReader::versionOfUnversionedFile() const
{
    // Other readers take a file that names no version for an R12 one, and so
    // it is saved again. One that holds what R12 has no place for (objects,
    // entities of later kinds) keeps the current version, so that saving it
    // loses nothing.
    if (m_sawObjects)
        return OdDb::kDHL_CURRENT;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject());
    if (blocks.isNull())
        return OdDb::vAC12;
    for (const OdDbObjectId& blockId : blocks->recordIds()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (block.isNull())
            continue;
        for (const OdDbObjectId& id : block->entityIds()) {
            OdDbObjectPtr entity = id.openObject();
            if (!entity.isNull() && !DxfR12::hasEntity(entity->dxfName().toQString().toStdString()))
                return OdDb::kDHL_CURRENT;
        }
    }
    return OdDb::vAC12;
}

void DxfFileReader::mendLayoutLinks()
{
    if (!DxfLayoutLinks::anyBroken(m_db))
        return;
    // A copy written as read would hold the broken link: recovery mends it.
    if (!m_recover)
        throw OdError(OdString(u"A layout of the drawing names no block record"));
    DxfLayoutLinks::mend(m_db, [&](const OdString& layout, const OdString& fix) {
        reportRepair(OdString(u"Layout without its block record"), layout, OdString(u"a block record"), fix);
    });
}

void DxfFileReader::refuseDeepNesting()
{
    // Deeper than this no walk into the references follows; a copy written
    // back would hold what no reader can show. Recovery has no sound place
    // to cut such a chain (its blocks may be anyone's), so it refuses too.
    if (DeepestBlockNesting(*m_db, kMostBlockNesting) <= kMostBlockNesting)
        return;
    const OdString text(QStringLiteral("The blocks of the drawing nest deeper than %1 levels (or in a loop as long); "
                                       "it is not opened")
                            .arg(kMostBlockNesting));
    throw OdError(text);
}

void DxfFileReader::resolveReferencesByName()
{
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(m_db->getDimStyleTableId().openObject());
    if (styles.isNull())
        return;
    QStringList names;
    for (const OdDbObjectId& id : styles->recordIds()) {
        OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(id.openObject(OdDb::kForWrite));
        if (style.isNull())
            continue;
        for (const OdString& name : style->resolveReferencesByName())
            names << name.toQString();
    }
    if (!names.isEmpty())
        reportRepair(OdString(u"Reference by name"), OdString(names.join(u", ")), OdString(u"a handle"),
                     OdString(u"resolved by name"));
}

void DxfFileReader::addObject(OdDbObject* object, const OdDbObjectId& owner, const OdDbHandle& handle)
{
    if (handle.isNull()) {
        m_db->addOdDbObject(object, owner); // the database notes the handle it gives
        return;
    }
    freeHandleGivenEarlier(handle);
    m_db->addOdDbObject(object, owner, handle);
}

void DxfFileReader::freeHandleGivenEarlier(const OdDbHandle& handle)
{
    if (m_handlesGiven.erase(handle.value()) == 0)
        return;
    OdDbStub* stub = m_db->m_stubs.find(handle.value());
    if (!stub)
        return;
    // The seed is above every handle seen so far, this one included.
    std::uint64_t fresh = m_db->m_handseed.value();
    while (m_db->m_stubs.count(fresh) != 0)
        ++fresh;
    m_db->m_stubs.rehandle(stub, OdDbHandle(fresh));
    m_lastOwnerHandle = 0; // the handle now names another slot
    m_lastOwner = OdDbObjectId();
    m_db->noteHandleUsed(OdDbHandle(fresh));
    m_handlesGiven.insert(fresh);
}

void DxfFileReader::raiseHandseedToHeader()
{
    if (m_headerHandseed > m_db->m_handseed.value())
        m_db->m_handseed = OdDbHandle(m_headerHandseed);
}

DxfFileReader::ObjectText DxfFileReader::readObjectText(DxfItemReader& reader, const DxfItem& start)
{
    if (!m_heldOutOfRange.empty()) {
        ObjectText untaken{m_heldFor, 0, {}};
        placeHeldOutOfRange(untaken, false);
    }
    ObjectText text;
    text.dxfName = start.text;
    // The groups are read over the last object's items: objects come in runs
    // of one kind, so each text mostly fits the room its place had.
    text.items = std::move(m_spareItems);
    text.items.reserve(16);
    text.line = reader.groups().line();
    reader.setFiveIsText(start.text.text() == u"DIMSTYLE"sv);
    const int loneBefore = reader.loneCoordinates();
    // Where each value's place in its list counts: extended data (from the
    // first 1001 on) and a record's values (after its marker).
    const bool isRecord = start.text.text() == u"XRECORD"sv;
    bool placesCount = false;
    std::size_t count = 0;
    for (;;) {
        if (reader.groups().atEnd())
            throw DxfSyntaxError{eDxfPartiallyRead, reader.groups().line()};
        if (reader.groups().peek().code == 0)
            break;
        if (count == text.items.size())
            text.items.emplace_back();
        reader.nextInto(text.items[count]);
        DxfItem& item = text.items[count];
        if (item.code == 999) // a comment: its place is read over
            continue;
        if (item.code == 1001 || (isRecord && item.code == 100 && item.text.text() == u"AcDbXrecord"sv))
            placesCount = true;
        if (const int bits = bitsTooFew(item)) {
            if (placesCount) {
                keepOutOfRangeInPlace(text.dxfName, item, bits);
                ++count;
                continue;
            }
            // Cut to its type's bits it would be another number, saved as
            // that: the group is left out until the object's class is known
            // (placeHeldOutOfRange), so an object of a known kind keeps its
            // default.
            m_heldOutOfRange.push_back({count, item, bits});
            m_heldFor = text.dxfName;
            continue;
        }
        ++count;
    }
    text.items.resize(count);
    reportRepairedValues(reader, text.dxfName);
    if (reader.loneCoordinates() != loneBefore && foldLoneCoordinates(text.items) > 0)
        reportRepair(OdString(u"Coordinates out of order"), text.dxfName, OdString(u"X, Y, Z in turn"),
                     OdString(u"points put together"));
    if (m_progress)
        m_progress(reader.groups().position(), reader.groups().size());
    return text;
}

namespace {
// A file written wrong is wrong throughout: the open tells its first values
// out of range one by one, then the rest in one line.
constexpr int kOutOfRangeValuesTold = 10;
} // namespace

int DxfFileReader::bitsTooFew(const DxfItem& item)
{
    if (item.kind != DxfValueKind::Integer)
        return 0;
    switch (OdDxfCode::_getType(item.code)) {
    case OdDxfCode::Integer16:
        return item.integer < std::numeric_limits<std::int16_t>::min() ||
                       item.integer > std::numeric_limits<std::int16_t>::max()
                   ? 16
                   : 0;
    case OdDxfCode::Integer8:
        // Writers differ on whether these 8 bits carry a sign, and the objects
        // read some one way and some the other: what either reading holds
        // stays as it came.
        return item.integer < std::numeric_limits<std::int8_t>::min() ||
                       item.integer > std::numeric_limits<std::uint8_t>::max()
                   ? 8
                   : 0;
    default:
        return 0;
    }
}

void DxfFileReader::reportOutOfRange(const OdString& where, const DxfItem& item, int bits)
{
    ++m_valuesOutOfRange;
    const OdString shown = where + OdString(QStringLiteral(" group %1 value %2").arg(item.code).arg(item.integer));
    const OdString type(bits == 8 ? QStringLiteral("an 8-bit whole number")
                                  : QStringLiteral("a %1-bit whole number").arg(bits));
    if (m_valuesOutOfRange <= kOutOfRangeValuesTold && m_db->appServices())
        m_db->appServices()->warning(shown + OdString(u" does not fit ") + type + OdString(u"; the default is kept."));
    if (m_recover)
        reportRepair(OdString(u"Value out of range"), shown, type, OdString(u"default kept"));
}

void DxfFileReader::keepOutOfRangeInPlace(const OdString& where, DxfItem& item, int bits)
{
    ++m_valuesOutOfRange;
    const OdString shown = where + OdString(QStringLiteral(" group %1 value %2").arg(item.code).arg(item.integer));
    const OdString type(bits == 8 ? QStringLiteral("an 8-bit whole number")
                                  : QStringLiteral("a %1-bit whole number").arg(bits));
    // The application that wrote the list reads it by place: a value left
    // out would hand it every later value in the place before. Extended data
    // has a 32-bit group beside its 16-bit one, which holds the number
    // itself; any other group holds the nearest number it can.
    QString kept;
    if (item.code == 1070) {
        item.code = 1071;
        item.integer = std::clamp<std::int64_t>(item.integer, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max());
        kept = QStringLiteral("kept in its place as group 1071, a 32-bit whole number");
    } else {
        const std::int64_t lowest =
            bits == 8 ? std::numeric_limits<std::int8_t>::min() : std::numeric_limits<std::int16_t>::min();
        const std::int64_t highest =
            bits == 8 ? std::numeric_limits<std::uint8_t>::max() : std::numeric_limits<std::int16_t>::max();
        item.integer = std::clamp(item.integer, lowest, highest);
        kept = QStringLiteral("kept in its place as %1").arg(item.integer);
    }
    if (m_valuesOutOfRange <= kOutOfRangeValuesTold) {
        if (m_db->appServices())
            m_db->appServices()->warning(shown + OdString(u" does not fit ") + type + OdString(u"; ") + OdString(kept) +
                                         OdString(u"."));
    } else {
        ++m_untoldKeptInPlace;
    }
    if (m_recover)
        reportRepair(OdString(u"Value out of range"), shown, type, OdString(kept));
}

void DxfFileReader::placeHeldOutOfRange(ObjectText& text, bool keepInPlace)
{
    std::vector<HeldOutOfRange> held;
    held.swap(m_heldOutOfRange);
    std::size_t placed = 0;
    for (HeldOutOfRange& h : held) {
        if (!keepInPlace) {
            reportOutOfRange(text.dxfName, h.item, h.bits);
            continue;
        }
        keepOutOfRangeInPlace(text.dxfName, h.item, h.bits);
        const std::size_t at = std::min(h.place + placed++, text.items.size());
        text.items.insert(text.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(h.item));
    }
}

void DxfFileReader::tellValuesOutOfRange()
{
    if (!m_heldOutOfRange.empty()) {
        ObjectText untaken{m_heldFor, 0, {}};
        placeHeldOutOfRange(untaken, false);
    }
    if (m_valuesOutOfRange <= kOutOfRangeValuesTold || !m_db->appServices())
        return;
    const int untold = m_valuesOutOfRange - kOutOfRangeValuesTold;
    if (untold > m_untoldKeptInPlace)
        m_db->appServices()->warning(
            OdString(QStringLiteral("%1 more values do not fit their groups' whole numbers; their defaults are kept.")
                         .arg(untold - m_untoldKeptInPlace)));
    if (m_untoldKeptInPlace > 0)
        m_db->appServices()->warning(OdString(
            QStringLiteral("%1 more values of extended data or records do not fit their groups' whole numbers; "
                           "each is kept in its place as the nearest its group holds.")
                .arg(m_untoldKeptInPlace)));
}

void DxfFileReader::skipSection(DxfItemReader& reader)
{
    for (;;) {
        const DxfItem item = reader.next();
        if (isZero(item, u"ENDSEC"))
            return;
        if (isZero(item, u"EOF"))
            throw DxfSyntaxError{eMissingDxfSection, reader.groups().line()};
    }
}

void DxfFileReader::readDataStorage(DxfItemReader& reader)
{
    // The solids, regions and surfaces of the file find their modeler data
    // here: left out, they would be saved empty.
    DxfItemList& kept = m_db->m_dataStorageSection;
    kept.clear();
    for (;;) {
        DxfItem item = reader.next();
        if (isZero(item, u"ENDSEC"))
            return;
        if (isZero(item, u"EOF"))
            throw DxfSyntaxError{eMissingDxfSection, reader.groups().line()};
        kept.push_back(std::move(item));
    }
}

void DxfFileReader::readHeader(DxfItemReader& reader)
{
    readRecovering(reader, [&] {
        const DxfItem nameItem = reader.next();
        if (nameItem.code == 0) {
            if (endsSection(nameItem, reader))
                return false;
            throw DxfSyntaxError{eBadDxfSequence, reader.groups().line()};
        }
        if (nameItem.code == 999)
            return true;
        if (nameItem.code != 9)
            throw DxfSyntaxError{eNotDxfHeaderGroupCode, reader.groups().line()};
        const OdString name = nameItem.text;
        // A variable may carry several groups (points come folded already).
        DxfItemList values;
        while (!reader.groups().atEnd() && reader.groups().peek().code != 9 && reader.groups().peek().code != 0)
            values.push_back(reader.next());
        if (values.empty())
            return true;
        ++m_headerValuesRead;
        const DxfItem& value = values.front();
        if (name.iCompare(OdString(u"$ACADVER")) == 0) {
            m_version = OdDb::dwgVersionFromDxfString(value.text.toUtf8().c_str());
            m_versionGiven = true;
            reader.setUnicodeEscapes(m_version < OdDb::vAC21);
            return true;
        }
        if (name.iCompare(OdString(u"$DWGCODEPAGE")) == 0)
            reader.setCodePage(value.text); // and kept as a header value below
        if (name.iCompare(OdString(u"$HANDSEED")) == 0) {
            m_headerHandseed = value.kind == DxfValueKind::Handle ? value.handle() : 0;
            return true;
        }
        const int index = oddbHeaderVarIndex(name);
        if (index < 0) {
            // A variable this platform does not interpret is kept as it came.
            m_db->m_extraHeader.emplace_back(name, values);
            return true;
        }
        const OdDbHeaderVarInfo& info = oddbHeaderVarInfo(index);
        DxfItem stored;
        switch (info.kind) {
        case OdDbHeaderKind::Int16:
        case OdDbHeaderKind::Color: {
            const std::int64_t number =
                value.kind == DxfValueKind::Real ? DxfItem::wholePartOf(value.x) : value.integer;
            // A number the variable's 16 bits cannot hold is no value of it:
            // cut to 16 bits it would be another number, saved as that. The
            // variable keeps its default, and the open says so.
            if (number < std::numeric_limits<std::int16_t>::min() ||
                number > std::numeric_limits<std::int16_t>::max()) {
                const OdString shown = name + OdString(QStringLiteral(" %1").arg(number));
                if (m_db->appServices())
                    m_db->appServices()->warning(
                        shown + OdString(u" does not fit a 16-bit whole number; the default is kept."));
                if (m_recover)
                    reportRepair(OdString(u"Header value out of range"), shown, OdString(u"a 16-bit whole number"),
                                 OdString(u"default kept"));
                return true;
            }
            stored = DxfItem::makeInt(info.code, number);
            break;
        }
        case OdDbHeaderKind::Double:
        case OdDbHeaderKind::Date:
            stored = DxfItem::makeReal(
                info.code, value.kind == DxfValueKind::Integer ? static_cast<double>(value.integer) : value.x);
            break;
        case OdDbHeaderKind::Point2d:
            if (value.kind != DxfValueKind::Point)
                throw DxfSyntaxError{eInvalidDxf2dPoint, reader.groups().line()};
            stored = DxfItem::makePoint(info.code, value.x, value.y, 0.0, false);
            break;
        case OdDbHeaderKind::Point3d:
            if (value.kind != DxfValueKind::Point)
                throw DxfSyntaxError{eInvalidDxf3dPoint, reader.groups().line()};
            stored = DxfItem::makePoint(info.code, value.x, value.y, value.z, true);
            break;
        default: // strings and references by name
            stored = DxfItem::makeText(info.code, value.text);
            break;
        }
        m_db->setHeaderValue(index, stored, false);
        return true;
    });
}

void DxfFileReader::readClasses(DxfItemReader& reader)
{
    readObjectRun(reader, false, [&](ObjectText&& text) { m_db->m_dxfClasses.push_back(std::move(text.items)); });
}

OdDbObject* DxfFileReader::materialise(ObjectText& text, OdRxClass* cls, bool entity)
{
    if (!m_heldOutOfRange.empty())
        placeHeldOutOfRange(text, cls == nullptr);
    OdDbObjectPtr object;
    if (cls != m_lastMadeClass) {
        m_lastMadeClass = cls;
        m_lastMadeIsText = cls && cls->isDerivedFrom(OdDbText::desc());
    }
    m_madeText = m_madeText || m_lastMadeIsText;
    if (cls) {
        object = OdDbObject::cast(cls->create());
    } else if (entity) {
        OdSmartPtr<OdDbProxyEntity> proxy = OdDbProxyEntity::createObject();
        proxy->setOriginalDxfName(text.dxfName);
        object = proxy;
    } else {
        OdSmartPtr<OdDbProxyObject> proxy = OdDbProxyObject::createObject();
        proxy->setOriginalDxfName(text.dxfName);
        object = proxy;
    }
    const OdDbHandle handle(handleOf(text.items));
    m_sawHandles = m_sawHandles || !handle.isNull();
    // Runs of objects share their owner (a block's entities, a table's
    // records): its slot is looked up once per run.
    const std::uint64_t ownerHandle = ownerOf(text.items);
    if (ownerHandle != m_lastOwnerHandle || m_lastOwner.isNull()) {
        m_lastOwner = m_db->getOdDbObjectId(OdDbHandle(ownerHandle), true);
        m_lastOwnerHandle = ownerHandle;
    }
    const OdDbObjectId owner = m_lastOwner;
    try {
        addObject(object, owner, handle);
    } catch (const OdError& e) {
        if (!m_recover || e.code() != eDuplicateDxfField)
            throw DxfSyntaxError{e.code() == eDuplicateDxfField ? eDuplicateDxfField : eBadDxfFile, text.line};
        // Recovery gives the second object of a handle a new one.
        if (m_audit) {
            m_audit->errorsFound(1);
            m_audit->errorsFixed(1);
            m_audit->printError(OdString(u"Duplicate handle"), handle.ascii(), OdString(u"unique"),
                                OdString(u"new handle given"));
        }
        ++m_repairs;
        m_db->addOdDbObject(object, owner);
    }
    ++m_objectsRead;
    DxfItemFiler filer(m_db, std::move(text.items));
    filer.setFilerType(1);
    filer.setVersion(m_version); // a few groups mean what the file's version says
    object->dxfIn(&filer);
    text.items = filer.takeItems();
    if (object->ownerId().isNull() && !owner.isNull())
        object->setOwnerId(owner);
    // The database's slot keeps it alive from here on.
    return object.get();
}

OdDbSymbolTable* DxfFileReader::tableFor(const QString& tableName, ObjectText& tableText)
{
    OdDbObjectId* slot = nullptr;
    OdRxClass* tableClass = nullptr;
    if (tableName == u"VPORT") {
        slot = &m_db->m_viewportTableId;
        tableClass = OdDbViewportTable::desc();
    } else if (tableName == u"LTYPE") {
        slot = &m_db->m_linetypeTableId;
        tableClass = OdDbLinetypeTable::desc();
    } else if (tableName == u"LAYER") {
        slot = &m_db->m_layerTableId;
        tableClass = OdDbLayerTable::desc();
    } else if (tableName == u"STYLE") {
        slot = &m_db->m_textStyleTableId;
        tableClass = OdDbTextStyleTable::desc();
    } else if (tableName == u"VIEW") {
        slot = &m_db->m_viewTableId;
        tableClass = OdDbViewTable::desc();
    } else if (tableName == u"UCS") {
        slot = &m_db->m_ucsTableId;
        tableClass = OdDbUCSTable::desc();
    } else if (tableName == u"APPID") {
        slot = &m_db->m_regAppTableId;
        tableClass = OdDbRegAppTable::desc();
    } else if (tableName == u"DIMSTYLE") {
        slot = &m_db->m_dimStyleTableId;
        tableClass = OdDbDimStyleTable::desc();
    } else if (tableName == u"BLOCK_RECORD") {
        slot = &m_db->m_blockTableId;
        tableClass = OdDbBlockTable::desc();
    }
    if (!slot)
        return nullptr; // a table this platform does not keep
    if (!slot->isNull() && slot->isValid())
        return static_cast<OdDbSymbolTable*>(slot->openObject().get());
    OdDbSymbolTable* table = static_cast<OdDbSymbolTable*>(materialise(tableText, tableClass, false));
    *slot = table->objectId();
    return table;
}

void DxfFileReader::readTables(DxfItemReader& reader)
{
    OdDbSymbolTable* table = nullptr;
    OdRxClass* recClass = nullptr;
    bool inTable = false;
    readRecovering(reader, [&] {
        const DxfItem item = reader.next();
        if (endsSection(item, reader))
            return false;
        if (isZero(item, u"TABLE")) {
            ObjectText tableText = readObjectText(reader, item);
            const QString tableName = textOf(tableText.items, 2).toQString();
            table = tableFor(tableName, tableText);
            recClass = recordClass(tableName);
            inTable = true;
            return true;
        }
        if (isZero(item, u"ENDTAB")) {
            if (!inTable)
                throw DxfSyntaxError{eBadDxfSequence, reader.groups().line()};
            inTable = false;
            table = nullptr;
            return true;
        }
        if (item.code != 0 || !inTable)
            throw DxfSyntaxError{eBadDxfSequence, reader.groups().line()};
        ObjectText recText = readObjectText(reader, item);
        if (!table || !recClass)
            return true; // records of a table this platform does not keep
        OdDbObject* record = materialise(recText, recClass, false);
        record->setOwnerId(table->objectId());
        table->m_records.push_back(record->objectId());
        return true;
    });
}

OdDbBlockTableRecord* DxfFileReader::blockRecord(const OdDbObjectId& id)
{
    if (id == m_lastBlockId && m_lastBlock && !id.isErased())
        return m_lastBlock;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
    if (block.isNull())
        return nullptr;
    // The database's slot keeps the record alive for the rest of the read.
    m_lastBlockId = id;
    m_lastBlock = block.get();
    return m_lastBlock;
}

void DxfFileReader::appendToBlock(OdDbObject* entity, const ObjectText& text, bool inBlocksSection)
{
    OdDbBlockTableRecord* block = nullptr;
    if (inBlocksSection && m_currentBlock) {
        block = static_cast<OdDbBlockTableRecord*>(m_currentBlock);
    } else {
        block = blockRecord(entity->ownerId());
        if (!block) {
            if (m_recover && ownerOf(text.items) != 0 && m_audit) {
                m_audit->errorsFound(1);
                m_audit->errorsFixed(1);
                m_audit->printError(OdString(u"Entity without its block"), text.dxfName, OdString(u"owned by a block"),
                                    OdString(u"re-owned"));
            }
            // No usable owner: the space flag decides. Files without owners name
            // none for any entity, so each space's block is looked up once.
            const bool paper = inPaperSpace(text.items);
            OdDbObjectId& id = m_spaceBlockIds[paper ? 1 : 0];
            if (!id.isValid())
                id = m_db->getSymbolTableRecordId(m_db->getBlockTableId(),
                                                  OdString(paper ? u"*Paper_Space" : u"*Model_Space"));
            block = blockRecord(id);
        }
    }
    if (!block)
        return; // the drawing names no block for it; recovery would re-own it
    entity->setOwnerId(block->objectId());
    block->m_entities.push_back(entity->objectId());
}

OdDbObjectId DxfFileReader::blockNamed(const OdString& name)
{
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_db->getBlockTableId().openObject());
    if (table.isNull())
        return OdDbObjectId();
    const std::vector<OdDbObjectId>& records = table->m_records;
    if (m_blocksIndexed > records.size()) { // the table was read anew
        m_blocksByName.clear();
        m_blocksIndexed = 0;
    }
    for (; m_blocksIndexed < records.size(); ++m_blocksIndexed) {
        const OdDbObjectId id = records[m_blocksIndexed];
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject());
        if (record.isNull())
            continue;
        const auto [entry, added] = m_blocksByName.try_emplace(odFoldCase(record->getName().text()), id);
        if (!added && entry->second.isErased())
            entry->second = id;
    }
    const auto found = m_blocksByName.find(odFoldCase(name.text()));
    if (found == m_blocksByName.end() || found->second.isErased())
        return OdDbObjectId();
    return found->second;
}

void DxfFileReader::readBlocks(DxfItemReader& reader)
{
    readObjectRun(reader, false, [&](ObjectText&& text) {
        if (text.dxfName.text() == u"BLOCK"sv) {
            const OdString name = layoutBlockName(textOf(text.items, 2));
            // The block's record: by owner handle, else by name, else a new one
            // (older files have no BLOCK_RECORD table).
            OdDbBlockTableRecordPtr block =
                OdDbBlockTableRecord::cast(m_db->getOdDbObjectId(OdDbHandle(ownerOf(text.items))).openObject());
            // Records that shared a handle in a damaged file are told apart by name.
            if (!block.isNull() && !name.isEmpty() && block->getName().iCompare(name) != 0)
                block = nullptr;
            if (block.isNull())
                block = OdDbBlockTableRecord::cast(blockNamed(name).openObject());
            if (block.isNull()) {
                if (m_db->getBlockTableId().isNull())
                    m_db->ensureTable(m_db->m_blockTableId, OdDbBlockTable::desc());
                OdDbBlockTablePtr table = OdDbBlockTable::cast(m_db->getBlockTableId().openObject(OdDb::kForWrite));
                OdDbBlockTableRecordPtr created = OdDbBlockTableRecord::createObject();
                created->setName(name.isEmpty() ? OdString(u"*U") : name);
                // The name was looked up just above (a second unnamed block
                // meets the first): the table need not look through its records.
                if (!blockNamed(created->getName()).isNull())
                    throw OdError(eInvalidInput);
                // The table's add(), less its own look-up of the name.
                table->assertWriteEnabled(false, true);
                table->m_records.push_back(m_db->addOdDbObject(created, table->objectId()));
                created->subAddedToTable();
                block = created;
            }
            for (const DxfItem& i : text.items) {
                if (i.code == 70)
                    block->m_blockFlags = static_cast<std::int16_t>(i.integer);
                else if (i.code == 10 && i.kind == DxfValueKind::Point)
                    block->m_origin = OdGePoint3d(i.x, i.y, i.z);
                else if (i.code == 1)
                    block->m_pathName = i.text;
                else if (i.code == 4)
                    block->m_comments = i.text;
            }
            OdDbObject* begin = materialise(text, OdDbBlockBegin::desc(), true);
            begin->setOwnerId(block->objectId());
            block->m_beginId = begin->objectId();
            m_currentBlock = block.get();
        } else if (text.dxfName.text() == u"ENDBLK"sv) {
            closeComplexEntity(text.line);
            if (!m_currentBlock)
                throw DxfSyntaxError{eBadDxfSequence, text.line};
            OdDbBlockTableRecord* block = static_cast<OdDbBlockTableRecord*>(m_currentBlock);
            OdDbObject* end = materialise(text, OdDbBlockEnd::desc(), true);
            end->setOwnerId(block->objectId());
            block->m_endId = end->objectId();
            m_currentBlock = nullptr;
        } else {
            if (!m_currentBlock)
                throw DxfSyntaxError{eBadDxfSequence, text.line};
            takeEntity(text, true);
        }
    });
    closeComplexEntity(m_lastLine);
    tellFinishedEntities();
}

void DxfFileReader::readEntities(DxfItemReader& reader)
{
    if (m_db->m_modelSpaceId.isNull())
        m_db->m_modelSpaceId = m_db->getSymbolTableRecordId(m_db->getBlockTableId(), OdString(u"*Model_Space"));
    if (m_db->m_paperSpaceId.isNull())
        m_db->m_paperSpaceId = m_db->getSymbolTableRecordId(m_db->getBlockTableId(), OdString(u"*Paper_Space"));
    if (m_db->m_modelSpaceId.isNull()) {
        // A file without blocks: make the two spaces now so entities have a home.
        m_db->ensureTable(m_db->m_blockTableId, OdDbBlockTable::desc());
        m_db->ensureTable(m_db->m_layerTableId, OdDbLayerTable::desc());
        m_db->ensureTable(m_db->m_linetypeTableId, OdDbLinetypeTable::desc());
        m_db->ensureBlock(OdString(u"*Model_Space"), m_db->m_modelSpaceId);
        m_db->ensureBlock(OdString(u"*Paper_Space"), m_db->m_paperSpaceId);
    }
    readObjectRun(reader, true, [&](ObjectText&& text) { takeEntity(text, false); });
    closeComplexEntity(m_lastLine);
    tellFinishedEntities();
}

void DxfFileReader::reportRepair(const OdString& what, const OdString& value, const OdString& validation,
                                 const OdString& fix)
{
    ++m_repairs;
    if (m_audit) {
        m_audit->errorsFound(1);
        m_audit->errorsFixed(1);
        m_audit->printError(what, value, validation, fix);
    }
}

void DxfFileReader::closeComplexEntity(int line)
{
    if (!m_complexOwner)
        return;
    OdDbEntity* owner = m_complexOwner;
    m_complexOwner = nullptr;
    // A file that ends a complex entity without its sequence end is damaged;
    // recovery gives it one.
    if (!m_recover)
        throw DxfSyntaxError{eBadDxfSequence, line};
    OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
    addObject(end, owner->objectId(), OdDbHandle());
    end->setPropertiesFrom(owner);
    owner->appendSubentity(end);
    finishEntity(owner);
    reportRepair(OdString(u"Sequence without its end"), owner->dxfName(), OdString(u"SEQEND"), OdString(u"end added"));
}

void DxfFileReader::takeEntity(ObjectText& text, bool inBlocksSection)
{
    m_lastLine = text.line;
    if (isSubentityName(text.dxfName)) {
        if (!m_complexOwner) {
            if (!m_recover)
                throw DxfSyntaxError{eBadDxfSequence, text.line};
            reportRepair(OdString(u"Sub-entity without its owner"), text.dxfName, OdString(u"after its owner"),
                         OdString(u"removed"));
            return;
        }
        OdRxClass* cls = OdDbAttribute::desc();
        if (text.dxfName.text() == u"SEQEND"sv) {
            // A reference flagged as followed by attributes with none before its
            // sequence end: the end closes nothing, and the reference is plain.
            OdDbBlockReference* reference = OdDbBlockReference::cast(m_complexOwner).get();
            if (reference && reference->attributeIds().empty()) {
                m_complexOwner = nullptr;
                finishEntity(reference);
                return;
            }
            cls = OdDbSequenceEnd::desc();
        } else if (text.dxfName.text() == u"VERTEX"sv) {
            OdDbComplexPolyline* polyline = OdDbComplexPolyline::cast(m_complexOwner).get();
            cls = polyline ? polyline->vertexClass(flagsOf(text.items)) : nullptr;
        }
        OdDbEntity* owner = m_complexOwner;
        OdDbObject* sub = materialise(text, cls, true);
        sub->setOwnerId(owner->objectId());
        if (!owner->appendSubentity(static_cast<OdDbEntity*>(sub))) {
            // An attribute after a polyline, a vertex after a block reference.
            if (!m_recover)
                throw DxfSyntaxError{eBadDxfSequence, text.line};
            sub->erase();
            reportRepair(OdString(u"Sub-entity of another kind"), text.dxfName, owner->dxfName(), OdString(u"removed"));
            return;
        }
        if (cls == OdDbSequenceEnd::desc()) {
            m_complexOwner = nullptr;
            finishEntity(owner);
        }
        return;
    }
    closeComplexEntity(text.line);
    if (text.dxfName.text() == u"HATCH"sv && !DxfHatchData::countsAgree(text.items)) {
        // Kept as read, it would be written as read, and no reader could read
        // the copy: an error, which recovery answers by leaving it out.
        if (!m_recover)
            throw DxfSyntaxError{eBadDxfFile, text.line};
        reportRepair(OdString(u"Hatch whose boundary or pattern data does not hold together"),
                     OdString(QStringLiteral("HATCH at line %1").arg(text.line)),
                     OdString(u"counts and kinds as given"), OdString(u"removed"));
        return;
    }
    OdDbObject* entity = materialise(text, entityClass(text.dxfName, text.items), true);
    appendToBlock(entity, text, inBlocksSection);
    // Asked of its class: a cast's pointer would open the object again and
    // close it once more as it went, for every entity of the drawing.
    OdDbEntity* asEntity = entity->isKindOf(OdDbEntity::desc()) ? static_cast<OdDbEntity*>(entity) : nullptr;
    if (asEntity && asEntity->expectsSubentities())
        m_complexOwner = asEntity;
    else if (asEntity)
        finishEntity(asEntity);
}

void DxfFileReader::finishEntity(const OdDbEntity* entity)
{
    // Told in batches: a reactor call per entity would cost the read more
    // than the listening saves.
    constexpr std::size_t kBatch = 4096;
    if (m_finished.capacity() == 0)
        m_finished.reserve(kBatch);
    m_finished.push_back(entity);
    if (m_finished.size() == kBatch)
        tellFinishedEntities();
}

void DxfFileReader::tellFinishedEntities()
{
    m_db->fireEntitiesRead(m_finished.data(), m_finished.size());
    m_finished.clear();
}

void DxfFileReader::readObjects(DxfItemReader& reader)
{
    readObjectRun(reader, true, [&](ObjectText&& text) {
        OdDbObject* object = materialise(text, objectClass(text.dxfName), false);
        // The first dictionary owned by nobody is the named-objects dictionary.
        if (!m_haveNamedObjects && object->isKindOf(OdDbDictionary::desc()) && ownerOf(text.items) == 0) {
            m_db->m_namedObjectsDictId = object->objectId();
            m_haveNamedObjects = true;
        }
    });
}
