// The header-variable key: the order, kind and version of every header field
// of a DWG-type filer, what is dropped or made up, and the reference-only
// scans of the id, purge and wblock filers.
#include "database/DwgHeaderKey.h"

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbKey.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <cstring>
#include <iterator>

namespace {

// How a field travels through the filer. writeItem and readItem each switch over this list and
// must stay mirror images in width and order: a Date, for one, is two 32-bit integers on both
// sides. A new kind needs a case in both.
enum class Value
{
    Bool,
    Int8,
    UInt8,
    Int16,
    Int32,
    Double,
    String,
    Point2d,
    Point3d,
    HardPointer,
    HardOwner,
    Handle,
    Color,
    Date
};
// The filer versions that carry a row. The names mark the first or last version meant, but
// isPresent compares with the step below, so the From kinds start one number earlier than they
// read: From25 already holds for 24.
enum class Present
{
    All,
    UpTo21,
    UpTo23,
    From23,
    From25,
    From27,
    From29
};
// Plain rows carry the database's value both ways. Dropped rows are written as the row's constant
// and Host rows from the application services; on reading, both are taken off the filer and thrown
// away.
enum class Rule
{
    Plain,
    Dropped,
    Host
};

// One header field. The number is what the special cases in write, referenceOf and dwgInHeader go
// by, so it must stay tied to its field even if the field's name changes.
struct Row
{
    int no;
    const char* field;
    Value value;
    Present present;
    // Skipped by every filer but the file filer, in both directions. The reference-only branch of
    // dwgOutHeader does not look at this flag.
    bool fileFilerOnly;
    Rule rule;
    // Used by Dropped rows alone; writeConstant turns it into the kind the row asks for.
    double constant;
};

// The order here is the order on the filer: reading and writing both walk the array from front to
// back with no field names or lengths in between. A row moved, added or given another kind shifts
// everything filed after it.
constexpr Row kRows[] = {
#define KEY_ROW(NO, FIELD, VALUE, PRESENT, FILEONLY, RULE, CONSTANT)                                                   \
    {NO, FIELD, Value::VALUE, Present::PRESENT, (FILEONLY) != 0, Rule::RULE, CONSTANT},
#include "database/DwgHeaderRows.def"
};
// Catches a lost or extra row at compile time. It does not see two rows exchanged or a wrong kind.
static_assert(std::size(kRows) == 341, "the header files 341 fields");

// Rows the key treats by position.
enum : int
{
    // After this row the reference-only scan files one more id.
    kTextStyleTable = 265,
    // Written by the reference-only scan whatever the version.
    kViewportEntityHeaderTable = 272,
    kFlagsWord = 286,
    kPlotStyleId = 289,
    // From this number on, the reference-only scan writes rows of every kind, not just references.
    kFirst2007Row = 308,
    kPaperSpaceBlock = 303
};

// UpTo21 and From23 split the versions without gap or overlap, and so do UpTo23 and From25.
// Version 22, for instance, has the rows marked UpTo23 and From23 but not those marked UpTo21 or
// From25. Reader and writer share this test, which keeps them in step.
bool isPresent(Present present, int version)
{
    switch (present) {
    case Present::All:
        return true;
    case Present::UpTo21:
        return version <= 21;
    case Present::UpTo23:
        return version <= 23;
    case Present::From23:
        return version > 21;
    case Present::From25:
        return version > 23;
    case Present::From27:
        return version > 25;
    case Present::From29:
        return version > 27;
    }
    return false;
}

// A Handle row is not a reference here: it goes out as a bare value through wrDbHandle, so the
// reference-only scan passes over it below row 308.
bool isReference(Value value)
{
    return value == Value::HardPointer || value == Value::HardOwner;
}

// Line weights by their five-bit number in the flags word.
constexpr std::int16_t kLineWeights[] = {0,  5,   9,   13,  15,  18,  20,  25,  30, 35, 40, 50, 53, 60, 70, 80,
                                         90, 100, 106, 120, 140, 158, 200, 211, -1, -1, -1, -1, -1, -1, -2, -3};

// Only the low five bits count, so the index cannot leave the 32 entries. Number 7 gives 25,
// number 31 gives -3.
std::int16_t lwEnumToActualLineweight(int number)
{
    // 29 stands for "by layer" as 24 to 28 do.
    return number == 29 ? std::int16_t(-1) : kLineWeights[number & 0x1F];
}

// The reverse of the table. A weight must match an entry exactly: 25 gives 7, but 26 matches none
// and gives 31, which reads back as -3. Since -1 goes out as 29, a drawing read with 24 to 28 is
// written with 29.
int actualLineweightToLwEnum(int weight)
{
    if (weight == -1)
        return 29;
    if (weight == -2)
        return 30;
    if (weight == -3)
        return 31;
    // Stops at 24 because the entries after 23 are the negative weights, already handled above.
    for (int i = 0; i < 24; ++i)
        if (kLineWeights[i] == weight)
            return i;
    return 31;
}

// Where a field lives: a header variable of the database's table, the
// database's own structure, or the store of the fields the table lacks.
class HeaderFields
{
public:
    explicit HeaderFields(OdDbDatabase* db) : m_db(db) {}

    DxfItem get(const char* field) const
    {
        const int index = tableIndex(field);
        DxfItem item;
        if (index >= 0)
            m_db->getHeaderItem(index, item);
        else
            m_db->getDwgHeaderField(field, item);
        return item;
    }

    // Takes items as readItem makes them, with code 0, and gives those bound for the variable
    // table the code the table expects.
    void set(const char* field, const DxfItem& item)
    {
        const int index = tableIndex(field);
        if (index >= 0) {
            // Code 420 has to survive, because writeItem later tells a true colour from a colour
            // index by it alone.
            DxfItem stored = item;
            if (stored.code != 420) // a true colour keeps its own code
                stored.code = static_cast<std::int16_t>(oddbHeaderVarInfo(index).code);
            m_db->setHeaderItem(index, stored);
        } else {
            m_db->setDwgHeaderField(field, item);
        }
    }

    std::int64_t integer(const char* field) const { return get(field).integer; }

    // Yields a null id when the field holds no handle or handle 0; otherwise the handle is looked
    // up in this database.
    OdDbObjectId id(const char* field) const
    {
        const DxfItem item = get(field);
        if (item.kind != DxfValueKind::Handle || item.integer == 0)
            return OdDbObjectId();
        return m_db->getOdDbObjectId(OdDbHandle(item.handle()));
    }

    bool inTable(const char* field) const { return tableIndex(field) >= 0; }

private:
    // A negative index means that the variable table lacks the field, which sends get and set to
    // the store kept by field name.
    static int tableIndex(const char* field)
    {
        // The menu's field is MENU in the variable table.
        if (std::strcmp(field, "MENUNAME") == 0)
            return oddbHeaderVarIndex(OdString(u"MENU"));
        return oddbHeaderVarIndex(OdString(field));
    }

    OdDbDatabase* m_db;
};

// A null id becomes handle 0, which HeaderFields::id turns back into a null id.
DxfItem handleItem(const OdDbObjectId& id)
{
    return DxfItem::makeHandle(0, id.isNull() ? 0 : id.getHandle().value());
}

// ---------------------------------------------------------------- writing

class HeaderWriter
{
public:
    HeaderWriter(OdDbDatabase* db, OdDbDwgFiler* filer) : m_db(db), m_filer(filer), m_fields(db) {}

    // Files one row; whether the row is due at all is the caller's decision. The rule is tested
    // before the row number, so a Dropped or Host row never reaches the special cases, and
    // references are split off before writeItem, which writes nothing for them.
    void write(const Row& row)
    {
        if (row.rule == Rule::Dropped) {
            writeConstant(row);
            return;
        }
        if (row.rule == Rule::Host) {
            writeHostValue(row);
            return;
        }
        switch (row.no) {
        case 38:
        case 39: // DISPSILH, PELLIPSE
            m_filer->wrBool(m_fields.integer(row.field) != 0);
            return;
        case 104:
            // The seed comes from the database itself at the moment of writing, not from a header
            // field.
            m_filer->wrDbHandle(m_db->handseed());
            return;
        case 215:
        case 216:
        case 217:
            // The dimension blocks go out by name, not by id. dwgInHeader hands the three names to
            // its caller in the same order.
            m_filer->wrString(blockName(row.no == 215 ? "DIMBLK" : row.no == 216 ? "DIMBLK1" : "DIMBLK2"));
            return;
        case kFlagsWord:
            m_filer->wrInt32(flagsWord());
            return;
        case 294:
        case 300:
        case 301: // HIDETEXT, OBSCUREDLTYPE, INTERSECTIONDISPLAY
            // Any non-zero value is filed as 1; dwgInHeader narrows the value in the same way.
            m_filer->wrUInt8(m_fields.integer(row.field) != 0 ? 1 : 0);
            return;
        case 295: { // XCLIPFRAME
            const auto value = static_cast<std::int8_t>(m_fields.integer(row.field));
            // Below version 29 only the lowest bit is filed, so 1 stays 1 but 2 goes out as 0.
            m_filer->wrInt8(m_filer->dwgVersion() >= 29 ? value : static_cast<std::int8_t>(value & 1));
            return;
        }
        default:
            break;
        }
        if (isReference(row.value)) {
            writeReference(row, referenceOf(row));
            return;
        }
        writeItem(row, m_fields.get(row.field));
    }

    // Called for reference rows only, so whatever is not an owner is a pointer. The two must not
    // be mixed: readItem takes them back with different calls.
    void writeReference(const Row& row, const OdDbObjectId& id)
    {
        if (row.value == Value::HardOwner)
            m_filer->wrHardOwnershipId(id);
        else
            m_filer->wrHardPointerId(id);
    }

    // The id a reference row stands for: the database's own structure for its
    // tables, spaces and standard linetypes, the named-object dictionary's
    // entries for the dictionaries, else the field.
    OdDbObjectId referenceOf(const Row& row)
    {
        switch (row.no) {
        case 263:
            return m_db->getBlockTableId();
        case 264:
            return m_db->getLayerTableId();
        case 265:
            return m_db->getTextStyleTableId();
        case 266:
            return m_db->getLinetypeTableId();
        case 267:
            return m_db->getViewTableId();
        case 268:
            return m_db->getUCSTableId();
        case 269:
            return m_db->getViewportTableId();
        case 270:
            return m_db->getRegAppTableId();
        case 271:
            return m_db->getDimStyleTableId();
        case 273:
            return dictionaryEntry(u"ACAD_GROUP");
        case 274:
            return dictionaryEntry(u"ACAD_MLINESTYLE");
        case 275:
            return m_db->getNamedObjectsDictionaryId();
        case 280:
            return dictionaryEntry(u"ACAD_LAYOUT");
        case 281:
            return dictionaryEntry(u"ACAD_PLOTSETTINGS");
        case 282:
            return dictionaryEntry(u"ACAD_PLOTSTYLENAME");
        case 283:
            return dictionaryEntry(u"ACAD_MATERIAL");
        case 284:
            return dictionaryEntry(u"ACAD_COLOR");
        case 285:
            return dictionaryEntry(u"ACAD_VISUALSTYLE");
        case kPaperSpaceBlock: {
            const OdDbObjectId id = m_db->getPaperSpaceId();
            // Filing to a drawing file also brings the stored field up to date with the id just
            // filed. Other filers leave the database untouched, and dwgInHeader likewise stores
            // this row for the file filer only.
            if (m_filer->filerType() == OdDbDwgFiler::kFileFiler)
                m_fields.set(row.field, handleItem(id));
            return id;
        }
        case 304:
            return m_db->getModelSpaceId();
        case 305:
            return m_db->getLinetypeByLayerId();
        case 306:
            return m_db->getLinetypeByBlockId();
        case 307:
            return m_db->getLinetypeContinuousId();
        default:
            return m_fields.id(row.field);
        }
    }

    // Takes from the item just the member the row's kind needs: integer, x, y, z, text or the
    // handle. Integers are cut to the width filed, so 300 in a UInt8 row goes out as 44.
    void writeItem(const Row& row, const DxfItem& item)
    {
        switch (row.value) {
        case Value::Bool:
            m_filer->wrBool(item.integer != 0);
            break;
        case Value::Int8:
            m_filer->wrInt8(static_cast<std::int8_t>(item.integer));
            break;
        case Value::UInt8:
            m_filer->wrUInt8(static_cast<std::uint8_t>(item.integer));
            break;
        case Value::Int16:
            m_filer->wrInt16(static_cast<std::int16_t>(item.integer));
            break;
        case Value::Int32:
            m_filer->wrInt32(static_cast<std::int32_t>(item.integer));
            break;
        case Value::Double:
            m_filer->wrDouble(item.x);
            break;
        case Value::String:
            m_filer->wrString(item.text);
            break;
        case Value::Point2d:
            m_filer->wrPoint2d(OdGePoint2d(item.x, item.y));
            break;
        case Value::Point3d:
            m_filer->wrPoint3d(OdGePoint3d(item.x, item.y, item.z));
            break;
        case Value::Handle:
            m_filer->wrDbHandle(OdDbHandle(item.handle()));
            break;
        case Value::Color: {
            // A true colour 0x112233 is taken apart into red 0x11, green 0x22 and blue 0x33. A
            // field outside the table that is zero or no integer leaves the colour as constructed,
            // and it is still filed, so the next row keeps its place.
            OdCmColor color;
            // The variable table keeps colours as their index, or a true colour as
            // its RGB under 420; other fields keep the whole colour.
            if (m_fields.inTable(row.field) && item.code == 420)
                color.setRGB(static_cast<std::uint8_t>(item.integer >> 16),
                             static_cast<std::uint8_t>(item.integer >> 8), static_cast<std::uint8_t>(item.integer));
            else if (m_fields.inTable(row.field))
                color.setColorIndex(static_cast<std::int16_t>(item.integer));
            else if (item.kind == DxfValueKind::Integer && item.integer != 0)
                color.setColor(static_cast<std::uint32_t>(item.integer));
            color.dwgOut(m_filer);
            break;
        }
        // One real number becomes two integers, the day first and then the milliseconds; readItem
        // expects them in that order.
        case Value::Date: {
            OdDbDate date;
            date.setJulianFraction(item.x);
            m_filer->wrInt32(date.julianDay());
            m_filer->wrInt32(date.msecsPastMidnight());
            break;
        }
        case Value::HardPointer:
        case Value::HardOwner:
            break;
        }
    }

private:
    void writeConstant(const Row& row)
    {
        // Both members are filled because writeItem reads the integer for some kinds and x for
        // others. A constant of 0.5 gives integer 0 and x 0.5; a string row goes out empty.
        DxfItem item = DxfItem::makeInt(0, static_cast<std::int64_t>(row.constant));
        item.x = row.constant;
        writeItem(row, item);
    }

    // These settings belong to the application, so the drawing's own value is not consulted.
    // Without host services, or for a name not listed here, 0 is filed rather than nothing, since
    // the reader always takes the field.
    void writeHostValue(const Row& row)
    {
        OdDbHostAppServices* host = m_db->appServices();
        const std::string name(row.field);
        std::int64_t value = 0;
        if (host) {
            if (name == "BLIPMODE")
                value = host->getBLIPMODE();
            else if (name == "ATTREQ")
                value = host->getATTREQ();
            else if (name == "ATTDIA")
                value = host->getATTDIA();
            else if (name == "DELOBJ")
                value = host->getDELOBJ() != 0;
            else if (name == "DRAGMODE")
                value = host->getDRAGMODE();
            else if (name == "OSMODE")
                value = host->getOSMODE();
            else if (name == "COORDS")
                value = host->getCOORDS();
            else if (name == "PICKSTYLE")
                value = host->getPICKSTYLE();
        }
        writeItem(row, DxfItem::makeInt(0, value));
    }

    // An empty name stands for both no block set and an id that does not open as a symbol table
    // record.
    OdString blockName(const char* field)
    {
        const OdDbObjectId id = m_fields.id(field);
        if (id.isNull())
            return OdString();
        // The second argument also opens erased records, so a block that has been erased still
        // gives its name.
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
        return record.isNull() ? OdString() : record->getName();
    }

    // The named-object dictionary is opened at the first request and held in m_namedObjects for
    // the life of the writer, so the later rows do not open it again.
    OdDbObjectId dictionaryEntry(const char16_t* name)
    {
        if (!m_namedObjects) {
            OdDbObjectPtr object = m_db->getNamedObjectsDictionaryId().openObject();
            m_namedObjects = OdDbDictionary::cast(object);
            // Stops the whole write with an exception; going on would mean filing dictionary rows
            // with no dictionary to look in.
            if (m_namedObjects.isNull())
                throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDbDictionary::desc());
        }
        return m_namedObjects->getAt(OdString(name));
    }

    // Packs eight settings into one word: the line weight number in bits 0 to 4, end caps in 5 and
    // 6, join style in 7 and 8, then single bits. With CELWEIGHT -1 (29, 0x1D), ENDCAPS 1 (0x20),
    // JOINSTYLE 2 (0x100), LWDISPLAY and XEDIT on and the rest off, the word is 0x13D. The
    // unpacking in dwgInHeader must change with it.
    std::int32_t flagsWord() const
    {
        std::int32_t flags = actualLineweightToLwEnum(static_cast<int>(m_fields.integer("CELWEIGHT"))) & 0x1F;
        flags |= static_cast<std::int32_t>(m_fields.integer("ENDCAPS") & 3) << 5;
        flags |= static_cast<std::int32_t>(m_fields.integer("JOINSTYLE") & 3) << 7;
        // This bit and the XEDIT bit are inverted: set means off. The remaining bits are set when
        // their setting is on.
        if (m_fields.integer("LWDISPLAY") == 0)
            flags |= 0x200;
        if (m_fields.integer("XEDIT") == 0)
            flags |= 0x400;
        if (m_fields.integer("EXTNAMES") != 0)
            flags |= 0x800;
        if (m_fields.integer("PSTYLEMODE") != 0)
            flags |= 0x2000;
        if (m_fields.integer("OLESTARTUP") != 0)
            flags |= 0x4000;
        return flags;
    }

    OdDbDatabase* m_db;
    OdDbDwgFiler* m_filer;
    HeaderFields m_fields;
    OdDbDictionaryPtr m_namedObjects;
};

// ---------------------------------------------------------------- reading

DxfItem readItem(const Row& row, OdDbDwgFiler* filer, bool inTable)
{
    // Takes off the filer exactly what the writer put there for the same kind. The items carry
    // code 0, except a true colour; HeaderFields::set adds the table's code.
    switch (row.value) {
    case Value::Bool:
        return DxfItem::makeInt(0, filer->rdBool() ? 1 : 0);
    case Value::Int8:
        return DxfItem::makeInt(0, filer->rdInt8());
    case Value::UInt8:
        return DxfItem::makeInt(0, filer->rdUInt8());
    case Value::Int16:
        return DxfItem::makeInt(0, filer->rdInt16());
    case Value::Int32:
        return DxfItem::makeInt(0, filer->rdInt32());
    case Value::Double:
        return DxfItem::makeReal(0, filer->rdDouble());
    case Value::String:
        return DxfItem::makeText(0, filer->rdString());
    case Value::Point2d: {
        const OdGePoint2d p = filer->rdPoint2d();
        return DxfItem::makePoint(0, p.x, p.y, 0.0, false);
    }
    case Value::Point3d: {
        const OdGePoint3d p = filer->rdPoint3d();
        return DxfItem::makePoint(0, p.x, p.y, p.z, true);
    }
    case Value::HardPointer:
        return handleItem(filer->rdHardPointerId());
    case Value::HardOwner:
        return handleItem(filer->rdHardOwnershipId());
    case Value::Handle:
        return DxfItem::makeHandle(0, filer->rdDbHandle().value());
    case Value::Color: {
        OdCmColor color;
        color.dwgIn(filer);
        // For a table variable, a true colour is kept as its 24 RGB bits under 420 and anything
        // else as its index. A field outside the table keeps the whole colour value, which
        // writeItem passes back to setColor.
        if (inTable && color.isByColor())
            return DxfItem::makeInt(420, color.color() & 0xFFFFFF);
        return DxfItem::makeInt(0, inTable ? color.colorIndex() : static_cast<std::int64_t>(color.color()));
    }
    case Value::Date: {
        OdDbDate date;
        // Two separate statements fix the order of the reads: day, then milliseconds.
        date.setJulianDay(filer->rdInt32());
        date.setMsecsPastMidnight(filer->rdInt32());
        return DxfItem::makeReal(0, date.julianFraction());
    }
    }
    return DxfItem();
}

} // namespace

namespace {

// The header-variable key over the row table above.
class TableHeaderKey final : public OdDbKey
{
public:
    void dwgInHeader(OdDbDatabase* record, OdDbDwgFiler* filer, OdString blockNames[3]) override;
    void dwgOutHeader(OdDbDatabase* database, OdDbDwgFiler* filer) override;
};

} // namespace

// One key serves all databases. It has no data members, since all working state is local to a
// call, and callers must not delete the returned pointer.
OdDbKey* DwgHeaderKey()
{
    static TableHeaderKey key;
    return &key;
}

// Walks the same rows as dwgOutHeader with the same skips, so every value is taken from the place
// where it was written. blockNames may be null; otherwise it must have room for three names.
void TableHeaderKey::dwgInHeader(OdDbDatabase* record, OdDbDwgFiler* filer, OdString blockNames[3])
{
    const int type = filer->filerType();
    const int version = filer->dwgVersion();
    const bool fileFiler = type == OdDbDwgFiler::kFileFiler;
    HeaderFields fields(record);
    // Set by row 288 and tested at row 289, so 288 has to come first in the table. Starting at 0
    // means that no plot style id is expected until a type of 3 has been read.
    std::int64_t plotStyleType = 0;
    for (const Row& row : kRows) {
        if (!isPresent(row.present, version) || (row.fileFilerOnly && !fileFiler))
            continue;
        if (row.no == kPlotStyleId && plotStyleType != 3)
            continue;
        // Reading comes before the rule is looked at: Dropped and Host values occupy the filer
        // too, and skipping them unread would shift all later fields.
        const DxfItem item = readItem(row, filer, fields.inTable(row.field));
        if (row.rule != Rule::Plain)
            continue;
        switch (row.no) {
        case 215:
        case 216:
        case 217:
            // Row 215 fills entry 0, 216 entry 1 and 217 entry 2. The names are not resolved to
            // blocks here; with a null array they are dropped.
            if (blockNames)
                blockNames[row.no - 215] = item.text;
            continue;
        // Undoes flagsWord. The comparisons with 0 for 0x200 and 0x400 turn the two inverted bits
        // back into on and off.
        case kFlagsWord: {
            const auto flags = static_cast<std::uint32_t>(item.integer);
            fields.set("CELWEIGHT", DxfItem::makeInt(0, lwEnumToActualLineweight(static_cast<int>(flags & 0x1F))));
            fields.set("ENDCAPS", DxfItem::makeInt(0, (flags >> 5) & 3));
            fields.set("JOINSTYLE", DxfItem::makeInt(0, (flags >> 7) & 3));
            fields.set("LWDISPLAY", DxfItem::makeInt(0, (flags & 0x200) == 0));
            fields.set("XEDIT", DxfItem::makeInt(0, (flags & 0x400) == 0));
            fields.set("EXTNAMES", DxfItem::makeInt(0, (flags & 0x800) != 0));
            fields.set("PSTYLEMODE", DxfItem::makeInt(0, (flags & 0x2000) != 0));
            fields.set("OLESTARTUP", DxfItem::makeInt(0, (flags & 0x4000) != 0));
            continue;
        }
        case kPaperSpaceBlock:
            if (fileFiler)
                fields.set(row.field, item);
            continue;
        case 288:
            // Remembered for row 289 and, through the break, stored as a field as well.
            plotStyleType = item.integer;
            break;
        case 294:
        case 300:
        case 301: // HIDETEXT, OBSCUREDLTYPE, INTERSECTIONDISPLAY
            fields.set(row.field, DxfItem::makeInt(0, item.integer != 0 ? 1 : 0));
            continue;
        default:
            break;
        }
        // Plain table and dictionary ids end up here too, stored as handles, although referenceOf
        // takes them from the database's structure when writing.
        fields.set(row.field, item);
    }
}

// Id and purge filers get a scan made mostly of references; every other filer gets each row that
// its version and type call for.
void TableHeaderKey::dwgOutHeader(OdDbDatabase* database, OdDbDwgFiler* filer)
{
    const int version = filer->dwgVersion();
    const int type = filer->filerType();
    const bool fileFiler = type == OdDbDwgFiler::kFileFiler;
    const bool referencesOnly = type == OdDbDwgFiler::kIdFiler || type == OdDbDwgFiler::kPurgeFiler;
    HeaderFields fields(database);
    HeaderWriter writer(database, filer);
    // Must agree with the value filed in row 288, by which dwgInHeader decides whether an id
    // follows.
    const bool plotStyleById = fields.integer("CEPSNTYPE") == 3;
    for (const Row& row : kRows) {
        if (row.no == kPlotStyleId && !plotStyleById)
            continue;
        if (referencesOnly) {
            // Tested ahead of the version, so this row reaches the scan even where the version
            // would leave it out.
            if (row.no == kViewportEntityHeaderTable) {
                writer.write(row);
                continue;
            }
            if (!isPresent(row.present, version))
                continue;
            if (row.no >= kFirst2007Row || isReference(row.value))
                writer.write(row);
            // An extra id with no row of its own. dwgInHeader has no matching read, so it must
            // stay confined to these scans.
            if (row.no == kTextStyleTable)
                filer->wrHardOwnershipId(fields.id("OWNED_OUTSIDE_HEADER"));
            continue;
        }
        if (!isPresent(row.present, version) || (row.fileFilerOnly && !fileFiler))
            continue;
        writer.write(row);
    }
    // The wblock filer has been given the rows like any non-file filer; this id is then registered
    // with it directly instead of being filed as data.
    if (type == OdDbDwgFiler::kWblockCloneFiler)
        filer->addReference(database->getRegAppAcadId(), 1);
}
