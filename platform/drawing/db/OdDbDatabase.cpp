#include "platform/drawing/db/OdDbDatabase.h"

#include "platform/drawing/db/DxfR12Format.h"
#include "platform/drawing/db/ThumbnailBitmap.h"

#include "platform/drawing/OdDbDatabaseReactor.h"
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdDbRecordingDwgFiler.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/DxfFileReader.h"
#include "platform/drawing/db/DxfBinaryEncoding.h"
#include "platform/drawing/db/DxfFileWriter.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabaseSummaryInfo.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbObjectExchange.h"
#include "platform/drawing/db/OdDbObjectExtras.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbKey.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbPlaceHolder.h"
#include "platform/drawing/db/SheetModelViewport.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbStub.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbTableStyle.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbViewport.h"

#include <QScopedValueRollback>
#include <QStringList>

#include "platform/drawing/InParts.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <iterator>
#include <limits>
#include <new>
#include <utility>
#include <set>

namespace {
constexpr std::uint64_t kLastHandle = std::numeric_limits<std::uint64_t>::max();
constexpr char16_t kHandlesExhaustedText[] =
    u"The drawing has used up its object handles (the last one, FFFFFFFFFFFFFFFF, is taken); "
    u"it cannot be saved as DXF.";

// Raises a flag for the rest of a scope and lowers it on the way out,
// exceptions included.
class RaisedFlag
{
public:
    explicit RaisedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RaisedFlag() { m_flag = false; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

private:
    bool& m_flag;
};
} // namespace

// ---------------------------------------------------------------- class

namespace {
// The registered editor when it is the platform's (or derived from it).
OdEditorImplPtr platformEditor()
{
    OdEditorPtr editor = odedEditor();
    return editor.isNull() ? OdEditorImplPtr() : OdEditorImpl::cast(editor);
}
} // namespace

namespace {
OdRxObjectPtr constructDatabase()
{
    return OdRxObjectImpl<OdDbDatabase>::createObject();
}
} // namespace

ODRX_DEFINE_MEMBERS_IMPL(OdDbDatabase, OdRxObject::desc(), &constructDatabase, 0, 0, 0, "OdDbDatabase", "", "", true)

// One undo step (or transaction journal): framed records in memory.
class OdDbUndoStep
{
public:
    explicit OdDbUndoStep(OdDbDatabase* db)
        : stream(OdMemoryStream::createNew()), filer(OdDbUndoFiler::createObject(stream.get(), db))
    {}
    bool hasRecords()
    {
        close();
        return filer->numRecords() > 0;
    }
    void close()
    {
        if (filer->isRecordOpen())
            filer->endRecord();
    }
    // Whether the step holds more than the program's notes of its own state.
    bool holdsChange()
    {
        close();
        return filer->numRecords() > stateRecords;
    }
    std::vector<std::uint8_t> bytes()
    {
        close();
        return stream->bytes();
    }

    OdMemoryStreamPtr stream;
    OdDbUndoFilerPtr filer;
    // Records of values only the program itself keeps (the prompt shown, say):
    // they go back with the step, but they are no change of the user's.
    std::uint32_t stateRecords = 0;
};

namespace {
// The platform's own undo opcodes (the program's start at 0x1000).
enum PlatformUndoOpcode : std::int16_t
{
    kUndoObjectImage = 0x0001,
    kUndoAppend = 0x0002,
    kUndoErase = 0x0003,
    kUndoHeaderVariable = 0x0004,
    kUndoHandseed = 0x0005,
    kUndoSheetModelViewport = kSheetModelViewportUndoOpcode,
    kUndoCurrentLayout = 0x0008,
};

// The payloads of the framed records a step's bytes hold, oldest first.
std::vector<std::vector<std::uint8_t>> stepRecords(const std::vector<std::uint8_t>& step, OdDbDatabase* db)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    if (!step.empty())
        stream->putBytes(step.data(), static_cast<std::uint32_t>(step.size()));
    stream->rewind();
    OdDbUndoFilerPtr reader = OdDbUndoFiler::createObject(stream.get(), db);
    std::vector<std::vector<std::uint8_t>> records;
    reader->rewindRecords();
    while (reader->nextRecord()) {
        std::vector<std::uint8_t> payload(reader->remainingInRecord());
        if (!payload.empty())
            reader->rdBytes(payload.data(), static_cast<std::uint32_t>(payload.size()));
        records.push_back(std::move(payload));
    }
    return records;
}

// Appends one framed record holding `payload`.
void writeRecord(OdDbUndoFiler& filer, const std::vector<std::uint8_t>& payload)
{
    filer.beginRecord();
    if (!payload.empty())
        filer.wrBytes(payload.data(), static_cast<std::uint32_t>(payload.size()));
    filer.endRecord();
}

void writeItem(OdDbDwgFiler* f, const DxfItem& item)
{
    f->wrInt16(item.code);
    f->wrUInt8(static_cast<std::uint8_t>(item.kind));
    f->wrBool(item.is3d);
    switch (item.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        f->wrString(item.text);
        break;
    case DxfValueKind::Integer:
    case DxfValueKind::Handle:
        f->wrInt64(item.integer);
        break;
    case DxfValueKind::Real:
        f->wrDouble(item.x);
        break;
    case DxfValueKind::Point:
        f->wrDouble(item.x);
        f->wrDouble(item.y);
        f->wrDouble(item.z);
        break;
    }
}

DxfItem readItem(OdDbDwgFiler* f)
{
    DxfItem item;
    item.code = f->rdInt16();
    const std::uint8_t kind = f->rdUInt8();
    if (kind > static_cast<std::uint8_t>(DxfValueKind::Binary))
        throw OdError(eInvalidInput);
    item.kind = static_cast<DxfValueKind>(kind);
    item.is3d = f->rdBool();
    switch (item.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        item.text = f->rdString();
        break;
    case DxfValueKind::Integer:
    case DxfValueKind::Handle:
        item.integer = f->rdInt64();
        break;
    case DxfValueKind::Real:
        item.x = f->rdDouble();
        break;
    case DxfValueKind::Point:
        item.x = f->rdDouble();
        item.y = f->rdDouble();
        item.z = f->rdDouble();
        break;
    }
    return item;
}

void writeItems(OdDbDwgFiler* f, const DxfItemList& items)
{
    f->wrInt32(static_cast<std::int32_t>(items.size()));
    for (const DxfItem& i : items)
        writeItem(f, i);
}

DxfItemList readItems(OdDbDwgFiler* f)
{
    const std::int32_t n = f->rdInt32();
    if (n < 0)
        throw OdError(eInvalidInput);
    DxfItemList items;
    // The framed filer throws at the record's end, so a bad count cannot
    // run past it; no allocation is made from the count.
    for (std::int32_t i = 0; i < n; ++i)
        items.push_back(readItem(f));
    return items;
}

// Parses the table's default text of a header variable.
DxfItem parseDefault(const OdDbHeaderVarInfo& info, const char* text)
{
    const QStringList parts = QString::fromLatin1(text).split(u',');
    auto num = [&](int i) { return i < parts.size() ? parts[i].toDouble() : 0.0; };
    switch (info.kind) {
    case OdDbHeaderKind::Int16:
    case OdDbHeaderKind::Color:
        return DxfItem::makeInt(info.code, QString::fromLatin1(text).toLongLong());
    case OdDbHeaderKind::Double:
    case OdDbHeaderKind::Date:
        return DxfItem::makeReal(info.code, num(0));
    case OdDbHeaderKind::Point2d:
        return DxfItem::makePoint(info.code, num(0), num(1), 0.0, false);
    case OdDbHeaderKind::Point3d:
        return DxfItem::makePoint(info.code, num(0), num(1), num(2), true);
    default:
        return DxfItem::makeText(info.code, OdString(text));
    }
}

const OdDbHeaderVarInfo kHeaderInfo[] = {
#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE)                                                          \
    {#NAME, CODE, OdDbHeaderKind::KIND, IMPERIAL, METRIC, SINCE},
#include "platform/drawing/db/OdDbHeaderVariables.def"
};
static_assert(sizeof(kHeaderInfo) / sizeof(kHeaderInfo[0]) == OdDbHeaderVar::kCount);

bool isReferenceKind(OdDbHeaderKind kind)
{
    return kind == OdDbHeaderKind::LayerRef || kind == OdDbHeaderKind::LinetypeRef ||
           kind == OdDbHeaderKind::TextStyleRef || kind == OdDbHeaderKind::DimStyleRef ||
           kind == OdDbHeaderKind::UcsRef;
}
} // namespace

const OdDbHeaderVarInfo& oddbHeaderVarInfo(int index)
{
    if (index < 0 || index >= OdDbHeaderVar::kCount)
        throw OdError_InvalidIndex();
    return kHeaderInfo[index];
}

int oddbHeaderVarIndex(const OdString& name)
{
    OdString n = name;
    if (n.getLength() > 0 && n.getAt(0) == u'$')
        n = n.mid(1);
    for (int i = 0; i < OdDbHeaderVar::kCount; ++i)
        if (n.iCompare(OdString(kHeaderInfo[i].name)) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------- life

OdDbDatabase::OdDbDatabase()
{
    resetHeader(OdDb::kEnglish);
}

OdDbDatabase::~OdDbDatabase()
{
    for (OdDbDatabaseReactor* r : std::vector<OdDbDatabaseReactor*>(m_reactors))
        r->goodbye(this);
    m_openStep.reset();
    m_transactions.clear();
    // Objects may refer to each other through smart pointers held in their
    // slots; drop every object before the slots go.
    for (const auto& [handle, stub] : m_stubs)
        if (OdDbObject* object = stub->object())
            object->storeId(OdDbCompactId());
    for (const auto& [handle, stub] : m_stubs)
        stub->setObject(nullptr);
}

void OdDbDatabase::initialize(OdDbHostAppServices* services, bool createDefault, OdDb::MeasurementValue measurement)
{
    m_services = services;
    if (services)
        m_controller = services->newUndoController();
    if (m_controller.isNull())
        m_controller = odCreateMemoryUndoController();
    if (createDefault) {
        resetHeader(measurement);
        ensureStandardContents(measurement);
        const OdDbDate now(OdTimeStamp::getCurrentLocalTime());
        OdDbDate nowUtc;
        nowUtc.getUniversalTime();
        setTDCREATE(now);
        setTDUPDATE(now);
        setTDUCREATE(nowUtc);
        setTDUUPDATE(nowUtc);
        setTDUSRTIMER(nowUtc); // the user timer of a new drawing starts with it
        m_modified = false;
    }
    if (OdEditorImplPtr editor = platformEditor())
        editor->fire_databaseConstructed(this);
}

void OdDbDatabase::resetHeader(OdDb::MeasurementValue measurement)
{
    m_header.clear();
    m_header.reserve(OdDbHeaderVar::kCount);
    for (const OdDbHeaderVarInfo& info : kHeaderInfo)
        m_header.push_back(
            parseDefault(info, measurement == OdDb::kMetric ? info.metricDefault : info.imperialDefault));
}

OdRxObject* OdDbDatabase::attachment(const std::string& key) const
{
    const auto found = m_attachments.find(key);
    return found == m_attachments.end() ? nullptr : found->second.get();
}

void OdDbDatabase::setAttachment(const std::string& key, OdRxObjectPtr object)
{
    if (object.isNull())
        m_attachments.erase(key);
    else
        m_attachments[key] = std::move(object);
}

void OdDbDatabase::keepSummaryInfo(const OdDbDatabaseSummaryInfo& info)
{
    // A plain copy: the kept one is never handed out counted.
    class Kept : public OdDbDatabaseSummaryInfo
    {
    public:
        explicit Kept(const OdDbDatabaseSummaryInfo& from) : OdDbDatabaseSummaryInfo(from) {}
        void addRef() override {}
        void release() override {}
    };
    m_summary = std::make_unique<Kept>(info);
    m_summary->setDatabase(this);
    m_modified = true;
}

OdString OdDbDatabase::getFilename() const
{
    return m_filename;
}

// ---------------------------------------------------------------- header

template <OdDbHeaderKind K>
typename OdDbHeaderValueType<K>::type OdDbDatabase::headerValue(int index) const
{
    const DxfItem& item = m_header[static_cast<std::size_t>(index)];
    if constexpr (K == OdDbHeaderKind::Int16)
        return static_cast<std::int16_t>(item.integer);
    else if constexpr (K == OdDbHeaderKind::Double)
        return item.x;
    else if constexpr (K == OdDbHeaderKind::String)
        return item.text;
    else if constexpr (K == OdDbHeaderKind::Point2d)
        return OdGePoint2d(item.x, item.y);
    else if constexpr (K == OdDbHeaderKind::Point3d)
        return OdGePoint3d(item.x, item.y, item.z);
    else if constexpr (K == OdDbHeaderKind::Date) {
        OdDbDate d;
        d.setJulianFraction(item.x);
        return d;
    } else if constexpr (K == OdDbHeaderKind::Color) {
        OdCmColor color;
        if (item.code == 420)
            color.setRGB(static_cast<std::uint8_t>(item.integer >> 16), static_cast<std::uint8_t>(item.integer >> 8),
                         static_cast<std::uint8_t>(item.integer));
        else if (item.integer >= 0 && item.integer <= 256)
            color.setColorIndex(static_cast<std::int16_t>(item.integer));
        return color; // an index no colour has reads as by layer
    } else {
        if (item.kind == DxfValueKind::Handle)
            return const_cast<OdDbDatabase*>(this)->getOdDbObjectId(OdDbHandle(item.handle()));
        return OdDbObjectId(); // a name not resolved to a record
    }
}

template <OdDbHeaderKind K>
void OdDbDatabase::setHeaderValueTyped(int index, const typename OdDbHeaderValueType<K>::type& value)
{
    const int code = kHeaderInfo[index].code;
    DxfItem item;
    if constexpr (K == OdDbHeaderKind::Int16)
        item = DxfItem::makeInt(code, value);
    else if constexpr (K == OdDbHeaderKind::Double)
        item = DxfItem::makeReal(code, value);
    else if constexpr (K == OdDbHeaderKind::String)
        item = DxfItem::makeText(code, value);
    else if constexpr (K == OdDbHeaderKind::Point2d)
        item = DxfItem::makePoint(code, value.x, value.y, 0.0, false);
    else if constexpr (K == OdDbHeaderKind::Point3d)
        item = DxfItem::makePoint(code, value.x, value.y, value.z, true);
    else if constexpr (K == OdDbHeaderKind::Date)
        item = DxfItem::makeReal(code, value.julianFraction());
    else if constexpr (K == OdDbHeaderKind::Color)
        item = value.isByColor() ? DxfItem::makeInt(420, value.color() & 0xFFFFFF)
                                 : DxfItem::makeInt(code, value.colorIndex());
    else
        item = DxfItem::makeHandle(code, value.isNull() ? 0 : value.getHandle().value());
    setHeaderValue(index, item, true);
}

namespace {

enum class HeaderRule : std::uint8_t
{
    Any,
    Positive,
    NonNegative,
    InRange,
    LineWeight
};

struct HeaderLimit
{
    HeaderRule rule = HeaderRule::Any;
    double low = 0;
    double high = 0;
};

constexpr std::array<HeaderLimit, OdDbHeaderVar::kCount> kHeaderLimits = [] {
    std::array<HeaderLimit, OdDbHeaderVar::kCount> limits{};
#define HEADER_LIMIT(NAME, RULE, LOW, HIGH) limits[OdDbHeaderVar::k##NAME] = {HeaderRule::RULE, LOW, HIGH};
#include "platform/drawing/db/OdDbHeaderLimits.def"
    return limits;
}();

bool isDrawingLineWeight(double value)
{
    static constexpr int kWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                       50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(kWeights), std::end(kWeights), value) != std::end(kWeights);
}

bool holdable(const HeaderLimit& limit, double value)
{
    switch (limit.rule) {
    case HeaderRule::Positive:
        return value > 0;
    case HeaderRule::NonNegative:
        return value >= 0;
    case HeaderRule::InRange:
        return value >= limit.low && value <= limit.high;
    case HeaderRule::LineWeight:
        return isDrawingLineWeight(value);
    default:
        return true;
    }
}

// A number the drawing cannot hold (a scale of 0, a switch of 7) is refused
// as an invalid value of the variable, and the old value stays.
template <OdDbHeaderKind K>
void refuseUnholdable(int index, const typename OdDbHeaderValueType<K>::type& value)
{
    if constexpr (K == OdDbHeaderKind::Int16 || K == OdDbHeaderKind::Double) {
        if (!holdable(kHeaderLimits[static_cast<std::size_t>(index)], static_cast<double>(value)))
            throw OdError_InvalidSysvarValue(OdString(kHeaderInfo[index].name));
    }
}

} // namespace

#define HEADER_VAR(NAME, CODE, KIND, IMPERIAL, METRIC, SINCE)                                                          \
    OdDbHeaderValueType<OdDbHeaderKind::KIND>::type OdDbDatabase::get##NAME() const                                    \
    {                                                                                                                  \
        return headerValue<OdDbHeaderKind::KIND>(OdDbHeaderVar::k##NAME);                                              \
    }                                                                                                                  \
    void OdDbDatabase::set##NAME(const OdDbHeaderValueType<OdDbHeaderKind::KIND>::type& value)                         \
    {                                                                                                                  \
        refuseUnholdable<OdDbHeaderKind::KIND>(OdDbHeaderVar::k##NAME, value);                                         \
        setHeaderValueTyped<OdDbHeaderKind::KIND>(OdDbHeaderVar::k##NAME, value);                                      \
    }
#include "platform/drawing/db/OdDbHeaderVariables.def"

bool OdDbDatabase::getHeaderItem(int index, DxfItem& item) const
{
    if (index < 0 || index >= OdDbHeaderVar::kCount)
        return false;
    item = m_header[static_cast<std::size_t>(index)];
    return true;
}

bool OdDbDatabase::getDwgHeaderField(const std::string& name, DxfItem& item) const
{
    const auto found = m_dwgHeaderFields.find(name);
    if (found == m_dwgHeaderFields.end()) {
        item = DxfItem::makeInt(0, 0);
        return false;
    }
    item = found->second;
    return true;
}

void OdDbDatabase::setDwgHeaderField(const std::string& name, const DxfItem& item)
{
    m_dwgHeaderFields[name] = item;
}

void OdDbDatabase::setHeaderItem(int index, const DxfItem& item)
{
    if (index < 0 || index >= OdDbHeaderVar::kCount)
        throw OdError_InvalidIndex();
    setHeaderValue(index, item, true);
}

void OdDbDatabase::setHeaderValue(int index, const DxfItem& item, bool record)
{
    DxfItem& slot = m_header[static_cast<std::size_t>(index)];
    if (slot == item)
        return;
    const OdString name(kHeaderInfo[index].name);
    fireHeaderSysVarWillChange(name);
    if (record && !m_loading) {
        writeRecordStart(kUndoHeaderVariable, OdDbDatabase::desc());
        if (OdDbDwgFiler* f = undoFiler()) {
            f->wrString(name);
            writeItem(f, slot);
        }
    }
    slot = item;
    if (!m_loading)
        m_modified = true;
    fireHeaderSysVarChanged(name);
}

OdDbObjectId OdDbDatabase::headerRecordTableId(OdDbHeaderKind kind) const
{
    switch (kind) {
    case OdDbHeaderKind::LayerRef:
        return m_layerTableId;
    case OdDbHeaderKind::LinetypeRef:
        return m_linetypeTableId;
    case OdDbHeaderKind::TextStyleRef:
        return m_textStyleTableId;
    case OdDbHeaderKind::DimStyleRef:
        return m_dimStyleTableId;
    case OdDbHeaderKind::UcsRef:
        return m_ucsTableId;
    default:
        return OdDbObjectId();
    }
}

void OdDbDatabase::resolveHeaderReferences()
{
    for (int i = 0; i < OdDbHeaderVar::kCount; ++i) {
        const OdDbHeaderVarInfo& info = kHeaderInfo[i];
        DxfItem& item = m_header[static_cast<std::size_t>(i)];
        if (!isReferenceKind(info.kind) || item.kind != DxfValueKind::Text)
            continue;
        OdDbObjectId id = getSymbolTableRecordId(headerRecordTableId(info.kind), item.text);
        if (id.isNull() && info.kind == OdDbHeaderKind::LayerRef)
            id = getLayerZeroId();
        if (id.isNull() && info.kind == OdDbHeaderKind::LinetypeRef)
            id = getLinetypeByLayerId();
        if (id.isNull() && (info.kind == OdDbHeaderKind::TextStyleRef))
            id = getTextStyleStandardId();
        if (id.isNull() && info.kind == OdDbHeaderKind::DimStyleRef)
            id = getDimStyleStandardId();
        item = DxfItem::makeHandle(info.code, id.isNull() ? 0 : id.getHandle().value());
    }
}

// ---------------------------------------------------------------- objects

OdDbStub* OdDbDatabase::newStub(OdDbHandle handle)
{
    return m_stubs.add(this, handle);
}

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, OdDbObjectId ownerId, OdDbHandle handle)
{
    if (!object || !object->isNewObject())
        throw OdError(eInvalidInput);
    OdDbStub* stub = nullptr;
    if (handle.isNull()) {
        handle = m_handseed;
        while (m_stubs.count(handle.value()) != 0) {
            if (handle.value() == kLastHandle)
                throw OdError(OdString(kHandlesExhaustedText));
            handle = OdDbHandle(handle.value() + 1);
        }
        noteHandleUsed(handle);
        stub = newStub(handle);
        if (m_handlesGivenWhileLoading)
            m_handlesGivenWhileLoading->insert(handle.value());
    } else {
        // A slot made by an earlier reference is filled; a live one is a clash.
        bool made = false;
        stub = m_stubs.findOrAdd(this, handle, made);
        if (!made && stub->object())
            throw OdError(eDuplicateDxfField);
        noteHandleUsed(handle);
    }
    stub->setObject(object);
    stub->setErased(false);
    object->storeId(OdDbObjectId(stub));
    object->storeOwner(ownerId);
    noteImaged(stub); // nothing to restore before it existed
    if (!m_loading) {
        writeRecordStart(kUndoAppend, object->isA());
        if (OdDbDwgFiler* f = undoFiler()) {
            f->wrSoftPointerId(object->objectId());
            f->wrInt8(1);
        }
        m_modified = true;
    }
    fireObjectAppended(object);
    return OdDbObjectId(stub);
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound, std::uint32_t)
{
    if (handle.isNull())
        return OdDbObjectId();
    if (OdDbStub* stub = m_stubs.find(handle.value()))
        return OdDbObjectId(stub);
    if (!createIfNotFound)
        return OdDbObjectId();
    noteHandleUsed(handle);
    return OdDbObjectId(newStub(handle));
}

void OdDbDatabase::noteHandleUsed(OdDbHandle handle)
{
    // The seed is the next handle to give. Past the last handle there is none:
    // the seed never wraps to 0, and handlesExhausted() tells from then on.
    if (handle.value() >= m_handseed.value() && handle.value() != kLastHandle)
        m_handseed = OdDbHandle(handle.value() + 1);
}

bool OdDbDatabase::handlesExhausted() const
{
    return m_stubs.count(kLastHandle) != 0;
}

std::size_t OdDbDatabase::numObjects() const
{
    std::size_t n = 0;
    for (const auto& [h, stub] : m_stubs)
        n += (stub->object() && !stub->isErased()) ? 1 : 0;
    return n;
}

std::vector<OdDbObjectId> OdDbDatabase::allObjectIds() const
{
    std::vector<std::uint64_t> handles;
    handles.reserve(m_stubs.size());
    for (const auto& [h, stub] : m_stubs)
        handles.push_back(h);
    std::sort(handles.begin(), handles.end());
    std::vector<OdDbObjectId> ids;
    ids.reserve(handles.size());
    for (std::uint64_t h : handles)
        ids.push_back(OdDbObjectId(m_stubs.find(h)));
    return ids;
}

void OdDbDatabase::purge(std::vector<OdDbObjectId>& ids) const
{
    std::set<OdDbObjectId> referenced;
    for (const auto& [h, stub] : m_stubs) {
        if (!stub->object() || stub->isErased())
            continue;
        std::vector<OdDbObjectId> refs;
        stub->object()->collectReferences(refs);
        for (OdDbObjectId id : refs)
            if (id.stub() != stub.get())
                referenced.insert(id);
    }
    // Header references keep their records too: those of the variable table,
    // and every reference the host's header key files.
    for (int i = 0; i < OdDbHeaderVar::kCount; ++i) {
        const DxfItem& item = m_header[static_cast<std::size_t>(i)];
        if (item.kind == DxfValueKind::Handle && item.integer != 0) {
            if (OdDbStub* stub = m_stubs.find(item.handle()))
                referenced.insert(OdDbObjectId(stub));
        }
    }
    if (OdDbKey* key = m_services ? m_services->getDbKey() : nullptr) {
        OdDbRecordingDwgFilerPtr scan =
            OdDbRecordingDwgFiler::createObject(OdDbDwgFiler::kPurgeFiler, const_cast<OdDbDatabase*>(this));
        key->dwgOutHeader(const_cast<OdDbDatabase*>(this), scan.get());
        for (const auto& item : scan->items())
            if (const auto* id = std::get_if<OdDbObjectId>(&item.value); id && !id->isNull())
                referenced.insert(*id);
    }
    std::erase_if(ids, [&](OdDbObjectId id) { return referenced.count(id) > 0; });
}

// ---------------------------------------------------------------- ids

namespace {
// While a file is read, the records already found by name in each table:
// most entities of a drawing name the same few layers, linetypes and styles.
// Records are neither renamed nor erased while a file is read, so a name
// found once names the same record until the reading ends and the reader
// drops this.
class NamesWhileLoading : public OdRxObject
{
public:
    std::unordered_map<OdDbStub*, std::unordered_map<std::u16string, OdDbObjectId>> tables;
    // The last names found, looked through before the tables: a drawing's
    // entities mostly name a few layers, in runs or in turn, and comparing a
    // few short names costs less than hashing one. Entries of the tables
    // never change once made, so neither do these.
    struct Found
    {
        OdDbStub* table = nullptr;
        std::u16string name;
        OdDbObjectId id;
    };
    std::array<Found, 8> recent;
    std::size_t nextRecent = 0;
};
} // namespace

OdDbObjectId OdDbDatabase::getSymbolTableRecordId(OdDbObjectId tableId, const OdString& name) const
{
    std::unordered_map<std::u16string, OdDbObjectId>* known = nullptr;
    NamesWhileLoading* names = nullptr;
    if (m_loading && tableId.stub()) {
        // Made once: the key is longer than a string holds without allocating.
        static const std::string key(DxfFileReader::kNamesWhileLoading);
        names = static_cast<NamesWhileLoading*>(attachment(key));
        if (!names) {
            OdSmartPtr<NamesWhileLoading> made = OdRxObjectImpl<NamesWhileLoading>::createObject();
            names = made.get();
            const_cast<OdDbDatabase*>(this)->setAttachment(key, OdRxObjectPtr(made.get()));
        }
        // Compared as bytes: only whether they are equal counts, which the
        // strings' own comparison finds code unit by code unit, both ways.
        const std::u16string& wanted = name.text();
        for (const NamesWhileLoading::Found& f : names->recent)
            if (f.table == tableId.stub() && f.name.size() == wanted.size() &&
                std::memcmp(f.name.data(), wanted.data(), wanted.size() * sizeof(char16_t)) == 0)
                return f.id;
        known = &names->tables[tableId.stub()];
        const auto found = known->find(name.text());
        if (found != known->end()) {
            NamesWhileLoading::Found& f = names->recent[names->nextRecent++ % names->recent.size()];
            f.table = tableId.stub();
            f.name = name.text();
            f.id = found->second;
            return found->second;
        }
    }
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    const OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(name);
    if (known && !id.isNull())
        known->emplace(name.text(), id);
    return id;
}

OdDbObjectId OdDbDatabase::layerIdForName(const OdString& name)
{
    if (m_loading) {
        const OdDbObjectId known = getSymbolTableRecordId(m_layerTableId, name);
        if (!known.isNull())
            return known;
    }
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_layerTableId.openObject());
    if (table.isNull())
        return OdDbObjectId();
    OdDbObjectId id = table->getAt(name, true);
    if (!id.isNull() || name.isEmpty())
        return id;
    OdDbLayerTablePtr writable = OdDbLayerTable::cast(m_layerTableId.openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setLinetypeObjectId(getLinetypeContinuousId());
    return writable->add(layer);
}

OdDbObjectId OdDbDatabase::linetypeIdForName(const OdString& name)
{
    const OdDbObjectId known = getSymbolTableRecordId(m_linetypeTableId, name);
    if (!known.isNull() || m_linetypeTableId.isNull())
        return known;
    const bool byBlock = name.iCompare(OdString(u"ByBlock")) == 0;
    return ensureRecord(m_linetypeTableId, OdString(byBlock ? u"ByBlock" : u"ByLayer"),
                        OdDbLinetypeTableRecord::desc());
}

OdDbObjectId OdDbDatabase::getLayerZeroId() const
{
    return getSymbolTableRecordId(m_layerTableId, OdString(u"0"));
}
OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const
{
    return getSymbolTableRecordId(m_linetypeTableId, OdString(u"ByLayer"));
}
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const
{
    return getSymbolTableRecordId(m_linetypeTableId, OdString(u"ByBlock"));
}
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const
{
    return getSymbolTableRecordId(m_linetypeTableId, OdString(u"Continuous"));
}
OdDbObjectId OdDbDatabase::getTextStyleStandardId() const
{
    return getSymbolTableRecordId(m_textStyleTableId, OdString(u"Standard"));
}
OdDbObjectId OdDbDatabase::getDimStyleStandardId() const
{
    return getSymbolTableRecordId(m_dimStyleTableId, OdString(u"Standard"));
}
OdDbObjectId OdDbDatabase::getRegAppAcadId() const
{
    return getSymbolTableRecordId(m_regAppTableId, OdString(u"ACAD"));
}

OdDbObjectId OdDbDatabase::namedDictionaryEntry(const OdString& key, bool create) const
{
    OdDbDictionaryPtr nod = OdDbDictionary::cast(m_namedObjectsDictId.openObject());
    if (nod.isNull())
        return OdDbObjectId();
    OdDbObjectId id = nod->getAt(key);
    if (id.isNull() && create)
        id = const_cast<OdDbDatabase*>(this)->ensureDictionary(m_namedObjectsDictId, key);
    return id;
}

OdDbObjectId OdDbDatabase::getGroupDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_GROUP"), c);
}
OdDbObjectId OdDbDatabase::getLayoutDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_LAYOUT"), c);
}
OdDbObjectId OdDbDatabase::getTableStyleDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_TABLESTYLE"), c);
}
OdDbObjectId OdDbDatabase::getPlotSettingsDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_PLOTSETTINGS"), c);
}
OdDbObjectId OdDbDatabase::getPlotStyleNameDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_PLOTSTYLENAME"), c);
}
OdDbObjectId OdDbDatabase::getMLStyleDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_MLINESTYLE"), c);
}
OdDbObjectId OdDbDatabase::getMaterialDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_MATERIAL"), c);
}
OdDbObjectId OdDbDatabase::getColorDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_COLOR"), c);
}
OdDbObjectId OdDbDatabase::getVisualStyleDictionaryId(bool c) const
{
    return namedDictionaryEntry(OdString(u"ACAD_VISUALSTYLE"), c);
}

OdDbObjectId OdDbDatabase::findLayoutNamed(const OdString& name) const
{
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(getLayoutDictionaryId(false).openObject());
    return layouts.isNull() ? OdDbObjectId() : layouts->getAt(name);
}

OdDbObjectId OdDbDatabase::currentLayoutId() const
{
    if (!m_currentLayoutId.isNull() && !m_currentLayoutId.isErased())
        return m_currentLayoutId;
    // Without a choice, TILEMODE decides between model space and the paper
    // layout whose block is the paper space block.
    const OdDbObjectId block = getTILEMODE() ? m_modelSpaceId : m_paperSpaceId;
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(block.openObject());
    return btr.isNull() ? OdDbObjectId() : btr->getLayoutId();
}

OdDbObjectId OdDbDatabase::getActiveLayoutBTRId() const
{
    OdDbLayoutPtr layout = OdDbLayout::cast(currentLayoutId().openObject());
    if (layout.isNull())
        return m_modelSpaceId;
    if (!SheetModelViewportId(this).isNull())
        return m_modelSpaceId;
    return layout->getBlockTableRecordId();
}

bool OdDbDatabase::setCurrentLayout(const OdString& name)
{
    return setCurrentLayout(findLayoutNamed(name));
}

bool OdDbDatabase::setCurrentLayout(OdDbObjectId layoutId)
{
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (layout.isNull())
        return false;
    // Recorded before the blocks trade names: undo gives them their names
    // back first, then the layout and the paper space block that go with them.
    if (!m_restoringLayout && layoutId != currentLayoutId())
        recordCurrentLayout(currentLayoutId(), m_paperSpaceId);
    const OdDbObjectId block = layout->getBlockTableRecordId();
    if (block != m_modelSpaceId && block != m_paperSpaceId && !block.isNull()) {
        // The active paper layout's block is always *Paper_Space: swap names.
        OdDbBlockTableRecordPtr incoming = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr outgoing = OdDbBlockTableRecord::cast(m_paperSpaceId.openObject(OdDb::kForWrite));
        if (!incoming.isNull() && !outgoing.isNull()) {
            const OdString inName = incoming->getName();
            const OdString outName = outgoing->getName();
            // The image undo restores is taken before the stand-in name
            // below, which would otherwise be all it keeps of the block's name.
            incoming->assertWriteEnabled();
            incoming->m_name = OdString(u"*Paper_Space_swap");
            outgoing->setName(inName);
            incoming->setName(outName);
            m_paperSpaceId = block;
        }
    }
    if (layoutId != m_currentLayoutId)
        ForgetSheetModelViewport(this);
    m_currentLayoutId = layoutId;
    const std::int16_t tile = layout->modelType() ? 1 : 0;
    if (getTILEMODE() != tile)
        setTILEMODE(tile);
    // A sheet becomes current on its paper, whose viewport is number 1; the
    // Model tab works in its own viewport again.
    if (tile == 0 && getCVPORT() != 1)
        setCVPORT(1);
    else if (tile == 1 && getCVPORT() == 1)
        setCVPORT(2);
    return true;
}

OdDbObjectId OdDbDatabase::activeViewportId() const
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_viewportTableId.openObject());
    return table.isNull() ? OdDbObjectId() : table->getAt(OdString(u"*ACTIVE"));
}

// ---------------------------------------------------------------- standard contents

OdDbObjectId OdDbDatabase::ensureTable(OdDbObjectId& id, OdRxClass* cls)
{
    if (!id.isNull() && id.isValid())
        return id;
    OdDbObjectPtr table = OdDbObject::cast(cls->create());
    id = addOdDbObject(table);
    return id;
}

OdDbObjectId OdDbDatabase::ensureRecord(OdDbObjectId tableId, const OdString& name, OdRxClass* cls)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite));
    if (table.isNull())
        return OdDbObjectId();
    OdDbObjectId id = table->getAt(name);
    if (!id.isNull())
        return id;
    OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(cls->create());
    rec->setName(name);
    return table->add(rec);
}

OdDbObjectId OdDbDatabase::ensureDictionary(OdDbObjectId parentId, const OdString& key)
{
    OdDbDictionaryPtr parent = OdDbDictionary::cast(parentId.openObject(OdDb::kForWrite));
    if (parent.isNull())
        return OdDbObjectId();
    OdDbObjectId id = parent->getAt(key);
    if (!id.isNull())
        return id;
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    return parent->setAt(key, dict);
}

OdDbObjectId OdDbDatabase::ensureBlock(const OdString& name, OdDbObjectId& id)
{
    if (id.isNull() || !id.isValid())
        id = ensureRecord(m_blockTableId, name, OdDbBlockTableRecord::desc());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (!block.isNull())
        block->ensureMarkers();
    return id;
}

OdDbObjectId OdDbDatabase::ensureLayout(const OdString& name, int tabOrder, OdDbObjectId blockId)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (block.isNull())
        return OdDbObjectId();
    if (!block->getLayoutId().isNull() && block->getLayoutId().isValid())
        return block->getLayoutId();
    const OdDbObjectId dictId = getLayoutDictionaryId(true);
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictId.openObject(OdDb::kForWrite));
    if (dict.isNull())
        return OdDbObjectId();
    OdDbObjectId id = dict->getAt(name);
    if (id.isNull()) {
        OdDbLayoutPtr layout = OdDbLayout::createObject();
        layout->setLayoutName(name);
        layout->setTabOrder(tabOrder);
        layout->setBlockTableRecordId(blockId);
        // A drawing that came without layouts (an R12 file, say) keeps its
        // limits in the header alone: the layout made for a space takes that
        // space's limits, which the paper layout's sheet is read from later.
        if (blockId == m_paperSpaceId)
            layout->setLimits(headerValue<OdDbHeaderKind::Point2d>(OdDbHeaderVar::kPLIMMIN),
                              headerValue<OdDbHeaderKind::Point2d>(OdDbHeaderVar::kPLIMMAX));
        else
            layout->setLimits(headerValue<OdDbHeaderKind::Point2d>(OdDbHeaderVar::kLIMMIN),
                              headerValue<OdDbHeaderKind::Point2d>(OdDbHeaderVar::kLIMMAX));
        id = dict->setAt(name, layout);
        layout->addPersistentReactor(dictId);
    }
    block->setLayoutId(id);
    return id;
}

void OdDbDatabase::ensureStandardContents(OdDb::MeasurementValue measurement)
{
    ensureTable(m_blockTableId, OdDbBlockTable::desc());
    ensureTable(m_layerTableId, OdDbLayerTable::desc());
    ensureTable(m_textStyleTableId, OdDbTextStyleTable::desc());
    ensureTable(m_linetypeTableId, OdDbLinetypeTable::desc());
    ensureTable(m_viewTableId, OdDbViewTable::desc());
    ensureTable(m_ucsTableId, OdDbUCSTable::desc());
    ensureTable(m_viewportTableId, OdDbViewportTable::desc());
    ensureTable(m_dimStyleTableId, OdDbDimStyleTable::desc());
    ensureTable(m_regAppTableId, OdDbRegAppTable::desc());

    ensureRecord(m_regAppTableId, OdString(u"ACAD"), OdDbRegAppTableRecord::desc());
    ensureRecord(m_linetypeTableId, OdString(u"ByBlock"), OdDbLinetypeTableRecord::desc());
    ensureRecord(m_linetypeTableId, OdString(u"ByLayer"), OdDbLinetypeTableRecord::desc());
    const OdDbObjectId continuous = getLinetypeContinuousId();
    if (continuous.isNull()) {
        OdDbLinetypeTableRecordPtr solid = OdDbLinetypeTableRecord::cast(
            ensureRecord(m_linetypeTableId, OdString(u"Continuous"), OdDbLinetypeTableRecord::desc())
                .openObject(OdDb::kForWrite));
        solid->setComments(OdString(u"Solid line"));
    }
    if (getLayerZeroId().isNull()) {
        OdDbLayerTableRecordPtr zero = OdDbLayerTableRecord::cast(
            ensureRecord(m_layerTableId, OdString(u"0"), OdDbLayerTableRecord::desc()).openObject(OdDb::kForWrite));
        zero->setLinetypeObjectId(getLinetypeContinuousId());
    }
    if (getTextStyleStandardId().isNull()) {
        OdDbTextStyleTableRecordPtr standard = OdDbTextStyleTableRecord::cast(
            ensureRecord(m_textStyleTableId, OdString(u"Standard"), OdDbTextStyleTableRecord::desc())
                .openObject(OdDb::kForWrite));
        standard->setPriorSize(measurement == OdDb::kMetric ? 2.5 : 0.2);
    }
    ensureRecord(m_dimStyleTableId, OdString(u"Standard"), OdDbDimStyleTableRecord::desc());
    if (activeViewportId().isNull()) {
        OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::cast(
            ensureRecord(m_viewportTableId, OdString(u"*ACTIVE"), OdDbViewportTableRecord::desc())
                .openObject(OdDb::kForWrite));
        OdDbViewParameters view;
        const OdGePoint2d lim = getLIMMAX();
        view.centerPoint = OdGePoint2d(lim.x / 2, lim.y / 2);
        view.height = lim.y;
        view.width = lim.x;
        active->setView(view);
        const double unit = measurement == OdDb::kMetric ? 10.0 : 0.5;
        active->setSnapIncrements(OdGePoint2d(unit, unit));
        active->setGridIncrements(OdGePoint2d(unit, unit));
    }

    if (m_modelSpaceId.isNull())
        m_modelSpaceId = getSymbolTableRecordId(m_blockTableId, OdString(u"*Model_Space"));
    if (m_paperSpaceId.isNull())
        m_paperSpaceId = getSymbolTableRecordId(m_blockTableId, OdString(u"*Paper_Space"));
    ensureBlock(OdString(u"*Model_Space"), m_modelSpaceId);
    {
        // Every block is filed between its own begin and end markers.
        OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_blockTableId.openObject());
        const std::vector<OdDbObjectId> ids = blocks.isNull() ? std::vector<OdDbObjectId>() : blocks->recordIds();
        for (OdDbObjectId id : ids) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
            if (!block.isNull())
                block->ensureMarkers();
        }
    }
    const bool newPaperSpace = m_paperSpaceId.isNull();
    ensureBlock(OdString(u"*Paper_Space"), m_paperSpaceId);

    if (m_namedObjectsDictId.isNull() || !m_namedObjectsDictId.isValid()) {
        OdDbDictionaryPtr nod = OdDbDictionary::createObject();
        nod->setHardOwner(false);
        m_namedObjectsDictId = addOdDbObject(nod);
    }
    for (const char16_t* key :
         {u"ACAD_GROUP", u"ACAD_LAYOUT", u"ACAD_PLOTSETTINGS", u"ACAD_PLOTSTYLENAME", u"ACAD_MLINESTYLE",
          u"ACAD_MATERIAL", u"ACAD_COLOR", u"ACAD_VISUALSTYLE", u"ACAD_TABLESTYLE"})
        ensureDictionary(m_namedObjectsDictId, OdString(key));

    // Plot style names need their "Normal" entry (other readers refuse a
    // drawing whose layers cannot name it).
    OdDbDictionaryPtr plotStyles = OdDbDictionary::cast(getPlotStyleNameDictionaryId(true).openObject(OdDb::kForWrite));
    if (!plotStyles.isNull() && !plotStyles->has(OdString(u"Normal"))) {
        OdDbPlaceHolderPtr normal = OdDbPlaceHolder::createObject();
        plotStyles->setAt(OdString(u"Normal"), normal);
    }

    OdDbDictionaryPtr styles = OdDbDictionary::cast(getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
    if (!styles.isNull() && !styles->has(OdString(u"Standard"))) {
        OdDbTableStylePtr standard = OdDbTableStyle::createObject();
        styles->setAt(OdString(u"Standard"), standard);
    }

    ensureLayout(OdString(u"Model"), 0, m_modelSpaceId);
    ensureLayout(OdString(u"Layout1"), 1, m_paperSpaceId);
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(m_paperSpaceId.openObject(OdDb::kForWrite));
    if (newPaperSpace && !paper.isNull()) {
        // A new paper layout gets its overall viewport (number 1).
        OdDbViewportPtr overall = oddbOverallViewport(getPLIMMAX());
        paper->appendOdDbEntity(overall);
    }
    resolveHeaderReferences();
}

// ---------------------------------------------------------------- system variables

namespace {

// A variable's accessors, looked up without taking references: every read
// and write by name passes here. The function pointers are copied out, so a
// call that changes the dictionary cannot pull its entry from under it.
struct SysVarAccessors
{
    bool found = false;
    OdSysVarInfo::Getter getter = nullptr;
    OdSysVarInfo::Setter setter = nullptr;
};

// The registry's variable dictionary, looked up again only once the registry
// has changed (start-up and shut-down replace it).
OdRxDictionary* sysVarDictionary()
{
    thread_local std::uint64_t seenChanges = ~std::uint64_t(0);
    thread_local OdRxDictionary* dictionary = nullptr;
    OdRxDictionary* registry = odrxSysRegistry();
    if (registry->changeCount() != seenChanges) {
        static const OdString dictionaryKey(kSysVarDictionaryKey);
        dictionary = dynamic_cast<OdRxDictionary*>(registry->peekAt(dictionaryKey));
        seenChanges = registry->changeCount();
    }
    return dictionary;
}

SysVarAccessors sysVarAccessors(const OdString& name)
{
    OdRxDictionary* dictionary = sysVarDictionary();
    OdRxObject* found = dictionary ? dictionary->peekAt(name) : nullptr;
    // Entries are plain variable records; their class answers without a cast.
    auto* entry = !found                                 ? nullptr
                  : found->isA() == OdSysVarInfo::desc() ? static_cast<OdSysVarInfo*>(found)
                                                         : dynamic_cast<OdSysVarInfo*>(found);
    if (!entry)
        return {};
    return {true, entry->getter, entry->setter};
}

} // namespace

OdResBufPtr OdDbDatabase::getSysVar(const OdString& name) const
{
    const SysVarAccessors entry = sysVarAccessors(name);
    if (!entry.getter)
        throw OdError(eUnknownSysVar, name);
    return entry.getter(this);
}

void OdDbDatabase::setSysVar(const OdString& name, const OdResBuf* value)
{
    const SysVarAccessors entry = sysVarAccessors(name);
    if (!entry.found)
        throw OdError(eUnknownSysVar, name);
    if (!entry.setter)
        throw OdError(eIsWriteProtected);
    entry.setter(this, value);
}

// ---------------------------------------------------------------- undo

void OdDbDatabase::openStep()
{
    m_openStep = std::make_unique<OdDbUndoStep>(this);
    m_openStepIsBlock = false;
    m_openStepIsLoose = false;
    nextImageStep();
}

// After an undo or redo no command holds a step open, yet a change can still
// come before the next one (an expression typed at the prompt, an add-on):
// this step takes it, so that the next undo takes it back first.
void OdDbDatabase::openLooseStep()
{
    openStep();
    m_openStepIsLoose = true;
}

// A step that no command opened counts only once it holds a change: the
// prompt coming back after an undo notes itself there, and that alone must
// neither become a step of its own nor give up what redo can bring back. A
// group's step is opened by no command either (the UNDO that begins it leaves
// its prompt there): empty, it is no step that an undo could take.
bool OdDbDatabase::openStepCounts() const
{
    if (!m_openStep)
        return false;
    return m_openStepIsLoose || m_openStepIsBlock ? m_openStep->holdsChange() : m_openStep->hasRecords();
}

void OdDbDatabase::noteStateRecord()
{
    if (m_openStep && !m_undoDisabled)
        ++m_openStep->stateRecords;
}

namespace {
// The marks set while the step they follow is still open: counted in the high
// part of the mark count (so hasUndoMark sees them) until the step closes and
// each is pushed after it. Every mark set is one that an undo back stops at,
// also two set with nothing done between them.
constexpr int kPendingUndoMark = 1 << 20;
constexpr int kMostPendingUndoMarks = 1000;
} // namespace

void OdDbDatabase::closeOpenStep(bool discardRedo)
{
    const bool counts = openStepCounts();
    std::unique_ptr<OdDbUndoStep> step = std::move(m_openStep);
    const bool block = std::exchange(m_openStepIsBlock, false);
    m_openStepIsLoose = false;
    if (counts) {
        const std::vector<std::uint8_t> bytes = step->bytes();
        step->stream->rewind();
        m_controller->push(step->stream.get(), static_cast<std::uint32_t>(bytes.size()), block ? kBlockStepOption : 0);
        if (discardRedo)
            m_redoSteps.clear();
    }
    // The marks stand after the step they were set in.
    for (; m_undoMarks >= kPendingUndoMark; m_undoMarks -= kPendingUndoMark) {
        OdMemoryStreamPtr empty = OdMemoryStream::createNew();
        m_controller->push(empty.get(), 0, kMarkStepOption);
        ++m_undoMarks;
    }
}

void OdDbDatabase::startUndoRecord()
{
    if (m_undoBlockDepth > 0 && m_openStep)
        return; // an undo block groups its commands into one step
    closeOpenStep(true);
    openStep();
}

void OdDbDatabase::startLooseUndoRecord()
{
    if (m_undoBlockDepth > 0 && m_openStep)
        return; // an undo block groups what is done in it into one step
    closeOpenStep(true);
    openLooseStep();
}

OdDbDwgFiler* OdDbDatabase::undoFiler()
{
    if (m_undoDisabled || !m_openStep)
        return nullptr;
    return m_openStep->filer.get();
}

void OdDbDatabase::disableUndoRecording(bool disable)
{
    m_undoDisabled = disable;
}

bool OdDbDatabase::hasUndo() const
{
    if (openStepCounts())
        return true;
    return !m_controller.isNull() && m_controller->hasData();
}

bool OdDbDatabase::hasRedo() const
{
    // A step still open with changes in it is a new action since the last
    // undo: redo closes it first, which gives up the undone steps.
    if (openStepCounts())
        return false;
    return !m_redoSteps.empty();
}

void OdDbDatabase::assertWriteEnabled(bool, bool recordModified)
{
    ++m_assertWriteCount;
    if (recordModified && !m_loading)
        m_modified = true;
    // Every record starts here: the previous one is closed and framed.
    if (OdDbUndoFiler* f = m_undoDisabled || !m_openStep ? nullptr : m_openStep->filer.get()) {
        if (f->isRecordOpen())
            f->endRecord();
        f->beginRecord();
        if (m_stateRecordDepth > 0)
            ++m_openStep->stateRecords;
    }
}

void OdDbDatabase::writeRecordStart(std::uint16_t opcode, OdRxClass* cls)
{
    assertWriteEnabled(false, true);
    if (OdDbDwgFiler* f = undoFiler()) {
        f->wrAddress(cls);
        f->wrInt16(static_cast<std::int16_t>(opcode));
    }
}

void OdDbDatabase::recordObjectImage(const OdDbObject* object)
{
    if (m_loading || !undoFiler())
        return;
    const DxfItemList image = object->fieldImage();
    writeRecordStart(kUndoObjectImage, object->isA());
    OdDbDwgFiler* f = undoFiler();
    f->wrSoftPointerId(object->objectId());
    writeItems(f, image);
    noteImaged(object->stub());
}

void OdDbDatabase::noteImaged(OdDbStub* stub)
{
    if (m_loading || !undoFiler() || !stub || stub->isImaged())
        return;
    stub->setImaged(true);
    m_imagedStubs.push_back(stub);
}

void OdDbDatabase::nextImageStep()
{
    ++m_undoStepSerial;
    for (OdDbStub* stub : m_imagedStubs)
        stub->setImaged(false);
    std::vector<OdDbStub*>().swap(m_imagedStubs); // a step that marked many gives the memory back
}

void OdDbDatabase::recordErase(const OdDbObject* object, bool oldErased)
{
    if (m_loading || !undoFiler())
        return;
    writeRecordStart(kUndoErase, object->isA());
    OdDbDwgFiler* f = undoFiler();
    f->wrSoftPointerId(object->objectId());
    f->wrBool(oldErased);
}

void OdDbDatabase::recordHandseed(OdDbHandle old)
{
    if (m_loading || !undoFiler())
        return;
    writeRecordStart(kUndoHandseed, OdDbDatabase::desc());
    undoFiler()->wrInt64(static_cast<std::int64_t>(old.value()));
}

void OdDbDatabase::recordCurrentLayout(OdDbObjectId layout, OdDbObjectId paperSpace)
{
    if (m_loading || !undoFiler())
        return;
    writeRecordStart(kUndoCurrentLayout, OdDbDatabase::desc());
    undoFiler()->wrSoftPointerId(layout);
    undoFiler()->wrSoftPointerId(paperSpace);
}

// The paper space block comes back first: the layout made current again is
// then the model or the layout of that block, and no names are traded. The
// switch goes through the layout manager when there is one, so that the
// document's view shows the layout as after any other switch.
void OdDbDatabase::restoreCurrentLayout(OdDbObjectId layout, OdDbObjectId paperSpace)
{
    recordCurrentLayout(currentLayoutId(), m_paperSpaceId);
    if (!paperSpace.isNull())
        m_paperSpaceId = paperSpace;
    const QScopedValueRollback<bool> restoring(m_restoringLayout, true);
    OdDbHostAppServices* services = appServices();
    OdDbLayoutManager* layouts = services ? services->layoutManager() : nullptr;
    const bool switched =
        layouts && !layout.isNull() ? layouts->setCurrentLayoutId(layout) == eOk : setCurrentLayout(layout);
    if (!switched)
        m_currentLayoutId = layout;
}

void OdDbDatabase::replayStep(const std::vector<std::uint8_t>& step)
{
    const std::vector<std::vector<std::uint8_t>> records = stepRecords(step, this);
    // Newest first; each record is read from its own frame, so a replay that
    // leaves part of a payload unread cannot disturb the next one.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        OdDbUndoFilerPtr one = OdDbUndoFiler::createObject(this);
        writeRecord(*one, *it);
        one->rewindRecords();
        if (!one->nextRecord())
            continue;
        try {
            OdRxClass* cls = static_cast<OdRxClass*>(one->rdAddress());
            applyPartialUndo(one.get(), cls);
        } catch (const OdError&) {
            // A damaged record is passed over; the others still replay.
        }
    }
}

bool OdDbDatabase::undo()
{
    return undoSteps(false);
}

bool OdDbDatabase::undoBack()
{
    return undoSteps(true);
}

bool OdDbDatabase::undoSteps(bool backToMark)
{
    if (m_replaying)
        return false;
    endAllUndoBlocks();
    closeOpenStep(true);
    bool reached = false;
    while (!reached && m_controller->hasData()) {
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        const int option = m_controller->pop(stream.get());
        if ((option & kMarkStepOption) != 0) {
            --m_undoMarks; // a mark is dropped whether it ends the walk or is passed by
            reached = backToMark;
            continue;
        }
        undoPoppedStep(stream->bytes(), (option & kBlockStepOption) != 0);
        reached = !backToMark;
    }
    openLooseStep();
    return reached;
}

// Undoing from inside an open block first ends the block: the block's own
// step is then the newest one and is undone as a whole.
void OdDbDatabase::endAllUndoBlocks()
{
    if (m_undoBlockDepth > 0) {
        m_undoBlockDepth = 1;
        endUndoBlock();
    }
}

// The mark waits for the open step to close, so that whatever the rest of
// the current command records stays in the step before the mark.
void OdDbDatabase::setUndoMark()
{
    if (!m_replaying && m_undoMarks / kPendingUndoMark < kMostPendingUndoMarks)
        m_undoMarks += kPendingUndoMark;
}

void OdDbDatabase::undoPoppedStep(const std::vector<std::uint8_t>& bytes, bool block)
{
    openStep(); // collects the reversing records: the redo step
    replayWholeStep(bytes, block);
    std::unique_ptr<OdDbUndoStep> redoStep = std::move(m_openStep);
    m_redoSteps.push_back({redoStep->bytes(), block});
}

void OdDbDatabase::replayWholeStep(const std::vector<std::uint8_t>& bytes, bool block)
{
    const RaisedFlag replaying(m_replaying);
    if (block) {
        // A grouped step is named once as a group; its commands stay silent.
        if (CZrDbExtension* extension = GetZrDbExtension())
            extension->PrintGroupName(this);
    }
    const bool outerBlock = std::exchange(m_replayingBlock, block);
    try {
        replayStep(bytes);
    } catch (...) {
        m_replayingBlock = outerBlock;
        throw;
    }
    m_replayingBlock = outerBlock;
}

void OdDbDatabase::redo()
{
    // With nothing to redo (none left, or a change since the undo gave them
    // up) the open step stays as it is: closing it would cut an open group in
    // two and leave what comes next without a step to record it.
    if (m_replaying || !hasRedo())
        return;
    closeOpenStep(true);
    RedoStep step = std::move(m_redoSteps.back());
    m_redoSteps.pop_back();
    openStep();
    m_openStepIsBlock = step.block; // undone again, it is still one group
    replayWholeStep(step.bytes, step.block);
    closeOpenStep(false);
    openLooseStep();
}

void OdDbDatabase::clearUndo()
{
    const bool wasOpen = m_openStep != nullptr;
    const bool wasLoose = m_openStepIsLoose;
    m_openStep.reset();
    m_redoSteps.clear();
    if (!m_controller.isNull())
        m_controller->clear();
    m_undoMarks = 0;
    if (wasOpen)
        openStep();
    m_openStepIsLoose = wasOpen && wasLoose;
}

void OdDbDatabase::startUndoBlock()
{
    if (m_undoBlockDepth++ == 0) {
        ++m_undoBlockSerial;
        closeOpenStep(true);
        openStep();
        m_openStepIsBlock = true;
    }
}

// The block's step stays open until the next command starts (or an undo
// comes): what the ending command still records belongs to the group.
void OdDbDatabase::endUndoBlock()
{
    if (m_undoBlockDepth > 0)
        --m_undoBlockDepth;
}

void OdDbDatabase::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
    const int opcode = filer->rdInt16();
    applyPlatformUndo(filer, cls, opcode);
}

void OdDbDatabase::applyPlatformUndo(OdDbDwgFiler* filer, OdRxClass* cls, int opcode)
{
    if (opcode >= 0x1000 || !cls)
        return; // the program's records
    if (cls == OdDbDatabase::desc()) {
        if (opcode == kUndoHeaderVariable) {
            const OdString name = filer->rdString();
            const DxfItem old = readItem(filer);
            const int index = oddbHeaderVarIndex(name);
            if (index >= 0)
                setHeaderValue(index, old, true);
        } else if (opcode == kUndoSheetModelViewport) {
            RestoreSheetModelViewport(this, filer->rdSoftPointerId());
        } else if (opcode == kUndoCurrentLayout) {
            const OdDbObjectId layout = filer->rdSoftPointerId();
            restoreCurrentLayout(layout, filer->rdSoftPointerId());
        } else if (opcode == kUndoHandseed) {
            const OdDbHandle old(static_cast<std::uint64_t>(filer->rdInt64()));
            recordHandseed(m_handseed);
            m_handseed = old;
        }
        return;
    }
    const OdDbObjectId id = filer->rdSoftPointerId();
    OdDbStub* stub = id.stub();
    // Only slots of this database are touched.
    if (!stub || m_stubs.find(stub->handle().value()) != stub || !stub->object())
        return;
    OdDbObjectPtr object(stub->object());
    switch (opcode) {
    case kUndoObjectImage: {
        const DxfItemList image = readItems(filer);
        recordObjectImage(object);
        const OdDb::OpenMode mode = object->openMode();
        object->restoreFieldImage(image);
        object->m_openMode = mode;
        object->m_modified = true;
        fireObjectModified(object);
        break;
    }
    case kUndoAppend: {
        const bool wasAppended = filer->rdInt8() != 0;
        writeRecordStart(kUndoAppend, object->isA());
        if (OdDbDwgFiler* f = undoFiler()) {
            f->wrSoftPointerId(id);
            f->wrInt8(wasAppended ? 0 : 1);
        }
        stub->setErased(wasAppended);
        if (wasAppended)
            fireObjectUnAppended(object);
        else
            fireObjectReAppended(object);
        break;
    }
    case kObjectExchangeRecord:
    case kObjectExchangeRequest: {
        // Another object takes the id's place: a new one handed over by
        // oddbExchangeObject (request), or the one an earlier exchange replaced,
        // rebuilt from its class and fields (undo and redo). The record written
        // here brings back what the id holds now.
        OdDbObjectPtr replacement;
        std::vector<OdDbObjectId> owned;
        bool fromImage = opcode == kObjectExchangeRecord;
        DxfItemList image;
        if (fromImage) {
            image = readItems(filer);
            const std::int32_t count = filer->rdInt32();
            for (std::int32_t i = 0; i < count; ++i)
                owned.push_back(filer->rdSoftPointerId());
            replacement = OdDbObject::cast(cls->create());
        } else {
            replacement = static_cast<OdDbObject*>(filer->rdAddress());
        }
        if (replacement.isNull() || !replacement->isNewObject())
            break;
        if (!m_loading && undoFiler()) {
            const DxfItemList before = object->fieldImage();
            std::vector<OdDbObjectId> ownedBefore;
            if (const OdDbEntity* entity = OdDbEntity::cast(object).get())
                ownedBefore = entity->subentityIds();
            writeRecordStart(kObjectExchangeRecord, object->isA());
            OdDbDwgFiler* f = undoFiler();
            f->wrSoftPointerId(id);
            writeItems(f, before);
            f->wrInt32(static_cast<std::int32_t>(ownedBefore.size()));
            for (const OdDbObjectId& ownedId : ownedBefore)
                f->wrSoftPointerId(ownedId);
        }
        if (CZrDbExtension* hook = GetZrDbExtension())
            hook->ResetObjectCaches(nullptr, object.get());
        replacement->storeId(OdDbObjectId(stub));
        replacement->storeOwner(object->storedOwner());
        noteImaged(stub); // the record above restores it
        if (fromImage) {
            replacement->restoreFieldImage(image);
            replacement->m_openMode = OdDb::kNotOpen;
            if (OdDbEntity* entity = OdDbEntity::cast(replacement).get())
                for (const OdDbObjectId& ownedId : owned)
                    if (OdDbStub* ownedStub = ownedId.stub();
                        ownedStub && ownedStub->database() == this && ownedStub->object())
                        entity->appendSubentity(OdDbEntity::cast(ownedStub->object()).get());
        } else {
            // The new object takes the old one's dictionary, reactors and data.
            const OdDbObjectExtras none;
            const OdDbObjectExtras& old = object->extras() ? *object->extras() : none;
            OdDbObjectExtras& kept = replacement->extrasForChange();
            kept.extDictId = old.extDictId;
            kept.persistentReactors = old.persistentReactors;
            kept.xdata = old.xdata;
            replacement->dropEmptyExtras();
            replacement->m_modifiedInOpen = true;
        }
        replacement->m_modified = true;
        stub->setObject(replacement.get());
        object->storeId(OdDbCompactId());
        m_modified = true;
        fireObjectModified(replacement.get());
        break;
    }
    case kUndoErase: {
        // What the erase took with it (a block's entities) has records of its
        // own in the step; erasing or restoring it all again would also bring
        // back what was erased before.
        const bool oldErased = filer->rdBool();
        recordErase(object, stub->isErased());
        stub->setErased(oldErased);
        fireObjectErased(object, oldErased);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- transactions

void OdDbDatabase::startTransaction()
{
    m_transactions.push_back(std::move(m_openStep));
    openStep();
}

void OdDbDatabase::endTransaction()
{
    if (m_transactions.empty())
        throw OdError(eNotApplicable);
    std::unique_ptr<OdDbUndoStep> journal = std::move(m_openStep);
    m_openStep = std::move(m_transactions.back());
    m_transactions.pop_back();
    if (!m_openStep || !journal)
        return;
    // The journal's records join the step that was open.
    m_openStep->close();
    for (const std::vector<std::uint8_t>& payload : stepRecords(journal->bytes(), this))
        writeRecord(*m_openStep->filer, payload);
}

void OdDbDatabase::abortTransaction()
{
    if (m_transactions.empty())
        throw OdError(eNotApplicable);
    std::unique_ptr<OdDbUndoStep> journal = std::move(m_openStep);
    // The replay writes its reversing records into a step that is dropped.
    openStep();
    const RaisedFlag replaying(m_replaying);
    if (journal)
        replayStep(journal->bytes());
    m_openStep = std::move(m_transactions.back());
    m_transactions.pop_back();
    nextImageStep();
}

// ---------------------------------------------------------------- reactors

void OdDbDatabase::addReactor(OdDbDatabaseReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* reactor)
{
    std::erase(m_reactors, reactor);
}

namespace {
// Reactors may add or remove reactors while they are told: each pass walks
// a snapshot and skips those removed meanwhile. A drawing has a few
// reactors and its read fires an event for every object it makes, so a
// snapshot of a few is held in place rather than allocated each time.
template <class Fn>
void broadcast(const std::vector<OdDbDatabaseReactor*>& live, Fn fn)
{
    constexpr std::size_t kHeldInPlace = 8;
    OdDbDatabaseReactor* inPlace[kHeldInPlace];
    std::vector<OdDbDatabaseReactor*> many;
    OdDbDatabaseReactor* const* snapshot = inPlace;
    const std::size_t count = live.size();
    if (count <= kHeldInPlace) {
        std::copy(live.begin(), live.end(), inPlace);
    } else {
        many = live;
        snapshot = many.data();
    }
    for (std::size_t i = 0; i < count; ++i)
        if (std::find(live.begin(), live.end(), snapshot[i]) != live.end())
            fn(snapshot[i]);
}
} // namespace

void OdDbDatabase::fireObjectAppended(const OdDbObject* o)
{
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectAppended(this, o); });
}
void OdDbDatabase::fireObjectUnAppended(const OdDbObject* o)
{
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectUnAppended(this, o); });
}
void OdDbDatabase::fireObjectReAppended(const OdDbObject* o)
{
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectReAppended(this, o); });
}
void OdDbDatabase::fireObjectErased(const OdDbObject* o, bool erased)
{
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectErased(this, o, erased); });
}
void OdDbDatabase::fireObjectModified(const OdDbObject* o)
{
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->objectModified(this, o); });
}
void OdDbDatabase::fireEntitiesRead(const OdDbEntity* const* entities, std::size_t count)
{
    if (count != 0)
        broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->entitiesRead(this, entities, count); });
}
void OdDbDatabase::fireHeaderSysVarWillChange(const OdString& name)
{
    if (m_loading)
        return;
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(this, name); });
    // The editor hears every variable change, header values included.
    if (auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor().get()))
        editor->fire_sysVarWillChange(this, name);
}
void OdDbDatabase::fireHeaderSysVarChanged(const OdString& name)
{
    if (m_loading)
        return;
    broadcast(m_reactors, [&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(this, name); });
    if (auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor().get()))
        editor->fire_sysVarChanged(this, name);
}

// ---------------------------------------------------------------- extents

namespace {

// A space this large has its plain lines measured on several threads.
constexpr std::size_t kEntitiesToMeasureInParts = 65536;

void AddEntityExtents(OdGeExtents3d& all, const OdDbObjectId& id)
{
    // The class asked (as the platform's casts do) rather than cast to a
    // second pointer.
    const OdDbObjectPtr object = id.openObject();
    if (object.isNull() || !object->isKindOf(OdDbEntity::desc()))
        return;
    OdGeExtents3d box;
    if (static_cast<const OdDbEntity*>(object.get())->getGeomExtents(box) == eOk && box.isValidExtents())
        all.addExt(box);
}

// The box of every entity of a space, as each one measures itself, once per
// save. The lines without thickness (most of a large drawing) are measured as
// the box of their ends, which is what a line measures, each read in its slot
// without being opened (opening one costs more than measuring it); in a large
// space they are measured side by side. Every other entity may measure
// through shared services (a text's font, the application's curves) and is
// measured on this thread after them. A box is the same whichever order the
// boxes are added in.
OdGeExtents3d SpaceExtents(const OdDbEntityIdList& ids)
{
    struct Share
    {
        OdGeExtents3d lines;
        std::vector<OdDbObjectId> others;
    };
    const OdRxClass* const lineClass = OdDbLine::desc();
    const auto measure = [&ids, lineClass](Share& share, std::size_t begin, std::size_t end) {
        // The lines' box, grown here in the steps OdGeExtents3d takes (the
        // same comparisons in the same order, so the same bits, a NaN end
        // and signed zeros included) without a call per step: the calls
        // cost more than the measuring.
        OdGePoint3d lo = share.lines.minPoint();
        OdGePoint3d hi = share.lines.maxPoint();
        // OdGeExtents3d::addPoint, an axis at a time.
        const auto growBy = [](OdGePoint3d& low, OdGePoint3d& high, const OdGePoint3d& point) {
            const auto grow = [](double& lowEnd, double& highEnd, double value) {
                lowEnd = std::min(lowEnd, value);
                highEnd = std::max(highEnd, value);
            };
            grow(low.x, high.x, point.x);
            grow(low.y, high.y, point.y);
            grow(low.z, high.z, point.z);
        };
        const OdGeExtents3d empty;
        for (std::size_t i = begin; i < end; ++i) {
            const OdDbObjectId id = ids[i];
            const OdDbStub* slot = id.stub();
            const OdDbObject* object = slot && !slot->isErased() ? slot->object() : nullptr;
            if (!object)
                continue;
            if (object->isA() != lineClass || static_cast<const OdDbLine*>(object)->thickness() != 0.0) {
                share.others.push_back(id);
                continue;
            }
            const auto* line = static_cast<const OdDbLine*>(object);
            const OdGePoint3d start = line->startPoint();
            const OdGePoint3d finish = line->endPoint();
            OdGePoint3d boxLo = empty.minPoint();
            OdGePoint3d boxHi = empty.maxPoint();
            growBy(boxLo, boxHi, start);
            growBy(boxLo, boxHi, finish);
            if (!(boxLo.x <= boxHi.x && boxLo.y <= boxHi.y && boxLo.z <= boxHi.z))
                continue;
            // addExt: the box's two corners added as points.
            growBy(lo, hi, boxLo);
            growBy(lo, hi, boxHi);
        }
        share.lines.set(lo, hi);
    };
    const std::size_t threads = ids.size() >= kEntitiesToMeasureInParts ? PartsForLargeWork() : 1;
    std::vector<Share> shares(std::max<std::size_t>(threads, 1));
    if (threads < 2)
        measure(shares[0], 0, ids.size());
    else
        RunInRuns(threads, ids.size(), 8192,
                  [&](std::size_t thread, std::size_t begin, std::size_t end) { measure(shares[thread], begin, end); });
    OdGeExtents3d all;
    for (const Share& share : shares) {
        if (share.lines.isValidExtents())
            all.addExt(share.lines);
        for (const OdDbObjectId& id : share.others)
            AddEntityExtents(all, id);
    }
    return all;
}

} // namespace

void OdDbDatabase::updateExt(bool)
{
    const struct
    {
        OdDbObjectId block;
        int minIndex;
        int maxIndex;
    } spaces[] = {{m_modelSpaceId, OdDbHeaderVar::kEXTMIN, OdDbHeaderVar::kEXTMAX},
                  {m_paperSpaceId, OdDbHeaderVar::kPEXTMIN, OdDbHeaderVar::kPEXTMAX}};
    for (const auto& space : spaces) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.block.openObject());
        if (block.isNull())
            continue;
        const OdGeExtents3d all = SpaceExtents(block->entityIds());
        const OdGePoint3d lo = all.isValidExtents() ? all.minPoint() : OdGePoint3d(1e20, 1e20, 1e20);
        const OdGePoint3d hi = all.isValidExtents() ? all.maxPoint() : OdGePoint3d(-1e20, -1e20, -1e20);
        m_header[static_cast<std::size_t>(space.minIndex)] =
            DxfItem::makePoint(oddbHeaderVarInfo(space.minIndex).code, lo.x, lo.y, lo.z);
        m_header[static_cast<std::size_t>(space.maxIndex)] =
            DxfItem::makePoint(oddbHeaderVarInfo(space.maxIndex).code, hi.x, hi.y, hi.z);
    }
}

// ---------------------------------------------------------------- files

bool OdDbDatabase::holdsWhatPresumedR12Cannot() const
{
    if (m_presumedR12Seed == 0)
        return false;
    for (const auto& [handle, stub] : m_stubs) {
        if (std::uint64_t(handle) < m_presumedR12Seed)
            continue;
        OdDbObjectId id(stub.get());
        if (id.isErased())
            continue;
        OdDbObjectPtr object = id.openObject();
        if (object.isNull())
            continue;
        if (OdDbEntity::cast(object).get()) {
            if (!DxfR12::hasEntity(object->dxfName().toQString().toStdString()))
                return true;
        } else if (!OdDbSymbolTableRecord::cast(object).get() && !OdDbSymbolTable::cast(object).get()) {
            return true; // dictionaries, their entries and the like: R12 has no OBJECTS section
        }
    }
    return false;
}

void OdDbDatabase::writeFile(OdStreamBuf* stream, OdDb::SaveType saveType, OdDb::DwgVersion version, bool saveThumbnail,
                             int dxfPrecision)
{
    if (!stream)
        throw OdError(eInvalidInput);
    if (saveType == OdDb::kDwg) {
        const OdString text(u"DWG and DWT drawings need the drawing platform, which this build does not include; "
                            u"exchange drawings as DXF");
        if (m_services)
            m_services->warning(text);
        // Templates come with the same save type; the target's name tells them.
        const bool dwt = stream->fileName().toQString().endsWith(u".dwt", Qt::CaseInsensitive);
        throw OdError(eNotImplementedYet, OdString(dwt ? u"DWT" : u"DWG"));
    }
    if (saveType != OdDb::kDxf && saveType != OdDb::kDxb)
        throw OdError(eInvalidInput);
    if (handlesExhausted()) {
        // No $HANDSEED above every handle exists, and a wrapped one makes the file
        // unreadable elsewhere: refuse rather than write a broken drawing.
        const OdString text(kHandlesExhaustedText);
        if (m_services)
            m_services->warning(text);
        throw OdError(text);
    }
    OdEditorImplPtr editor = platformEditor();
    if (editor)
        editor->fire_beginDxfOut(this);
    try {
        updateExt(true);
        // The binary encoding holds every real in full whatever the precision.
        const bool binary = saveType == OdDb::kDxb;
        if (version == OdDb::vAC12 && version == m_originalVersion && holdsWhatPresumedR12Cannot())
            version = OdDb::kDHL_CURRENT;
        DxfFileWriter writer(this, version, binary ? 16 : dxfPrecision);
        if (saveThumbnail)
            writer.setThumbnail(thumbnailBitmap());
        const auto put = [stream](const QByteArray& bytes) {
            stream->putBytes(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
        };
        if (binary) {
            DxfTextToBinary encoder(writer.version() < OdDb::vAC13);
            writer.write([&](const QByteArray& piece) { put(encoder.translate(piece)); });
        } else {
            writer.write(put);
        }
        m_lastSavedVersion = writer.version();
    } catch (...) {
        if (editor)
            editor->fire_abortDxfOut(this);
        throw;
    }
    if (editor)
        editor->fire_dxfOutComplete(this);
}

QByteArray OdDbDatabase::thumbnailBitmap()
{
    // The application paints the picture; a drawing it cannot paint is still
    // written, without one.
    CZrDbExtension* hook = GetZrDbExtension();
    if (!hook)
        return QByteArray();
    try {
        OdGiRasterImagePtr picture = hook->CreateThumbnail(this, kThumbnailWidth, kThumbnailHeight);
        return picture.isNull() ? QByteArray() : ThumbnailBitmap(*picture);
    } catch (const OdError&) {
        return QByteArray();
    } catch (const std::bad_alloc&) {
        // Painting needs room the drawing itself does not: the save goes on
        // without the picture rather than failing for it.
        return QByteArray();
    }
}

void OdDbDatabase::readDxf(const QByteArray& bytes, const std::function<void(qsizetype, qsizetype)>& progress,
                           bool recover, OdDbAuditInfo* auditInfo)
{
    DxfFileReader::readDatabase(
        this, [&](DxfFileReader& reader) { reader.read(bytes); }, progress, recover, auditInfo);
}

// ---------------------------------------------------------------- object ids

OdDbDatabase* OdDbObjectId::database() const
{
    return m_stub ? m_stub->database() : nullptr;
}

OdDbHandle OdDbObjectId::getHandle() const
{
    return m_stub ? m_stub->handle() : OdDbHandle();
}

bool OdDbObjectId::isValid() const
{
    return m_stub && m_stub->object();
}

bool OdDbObjectId::isErased() const
{
    return m_stub && m_stub->isErased();
}

bool OdDbObjectId::isEffectivelyErased() const
{
    OdDbStub* stub = m_stub;
    for (int depth = 0; stub && depth < 64; ++depth) {
        if (stub->isErased())
            return true;
        if (!stub->object())
            return false;
        stub = stub->object()->ownerId().stub();
    }
    return false;
}

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const
{
    if (!m_stub || !m_stub->object())
        return OdDbObjectPtr();
    if (m_stub->isErased() && !openErased)
        return OdDbObjectPtr();
    OdDbObject* object = m_stub->object();
    if (mode == OdDb::kForWrite)
        object->m_openMode = OdDb::kForWrite;
    else if (object->m_openMode == OdDb::kNotOpen)
        object->m_openMode = OdDb::kForRead;
    return OdDbObjectPtr(object);
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const
{
    OdDbObjectPtr object = openObject(mode, openErased);
    if (object.isNull())
        throw OdError(mode == OdDb::kForWrite ? eNotOpenForWrite : eNotOpenForRead);
    return object;
}
