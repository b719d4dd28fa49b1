/*
 * Keeps the named records of a drawing in tables and carries tables and records to and from DXF
 * groups. A table lists its records' ids in the order they came; add and setName guard the names,
 * and getAt finds a record through a name cache whose hits are checked, since a rename does not
 * update it. On writing, a class usually lets its base write first and then files its own groups
 * behind its subclass marker. On reading, dxfInField sets the members directly, so the setters'
 * checks do not apply to filed values.
 */
#include "platform/drawing/db/OdDbSymbolTable.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {
// Turns radians into degrees by multiplication: pi / 2 gives 90.
constexpr double kDegrees = 180.0 / std::numbers::pi;
} // namespace

// ---------------------------------------------------------------- iterator

ODRX_DEFINE_MEMBERS_IMPL(OdDbObjectIterator, OdRxObject::desc(), nullptr, 0, 0, 0, "OdDbObjectIterator", "", "", true)

void OdDbObjectIterator::release()
{
    // The last reference deletes the iterator, so it has to live on the heap and must not be
    // touched after a release that may be the last.
    if (--m_refs == 0)
        delete this;
}

// Moves past erased ids in the direction of travel and stops at the first live one. When no live
// id is left that way, the iterator ends up done.
void OdDbObjectIterator::skip(bool forward, bool skipErased)
{
    if (!skipErased)
        return;
    // done() is asked before the id is read, because m_pos may stand at -1 or one past the last
    // id.
    while (!done() && m_ids[static_cast<std::size_t>(m_pos)].isErased())
        m_pos += forward ? 1 : -1;
}

void OdDbObjectIterator::start(bool atBeginning, bool skipErased)
{
    // An empty list gives 0 going forward and 0 - 1 = -1 going backward, both outside the list.
    // The size is cast to int before the subtraction, as an unsigned 0 - 1 would wrap to a huge
    // number.
    m_pos = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
    skip(atBeginning, skipErased);
}

void OdDbObjectIterator::step(bool forward, bool skipErased)
{
    // A finished iterator stays where it is, so stepping the other way does not bring it back;
    // start or a successful seek does.
    if (done())
        return;
    m_pos += forward ? 1 : -1;
    skip(forward, skipErased);
}

// Looks through the ids one by one and ignores whether they are erased, so it can land on an
// erased record that start and step would skip. An id not in the list leaves the position as it
// was.
bool OdDbObjectIterator::seek(OdDbObjectId id)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == id) {
            m_pos = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

OdDbObjectPtr OdDbObjectIterator::entity(OdDb::OpenMode mode, bool openErased) const
{
    return objectId().openObject(mode, openErased);
}

// ---------------------------------------------------------------- table

ODDB_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject)

OdDbObjectId OdDbSymbolTable::cachedAt(const std::u16string& key, const OdString& name) const
{
    // A cache entry is only a hint. It counts when its record is live, still belongs to this table
    // and still bears the name, as the record may have been renamed or moved since it was entered.
    // A null id means "look further", not "no such record".
    auto cached = m_nameCache.find(key);
    if (cached == m_nameCache.end() || cached->second.isErased())
        return OdDbObjectId();
    OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(cached->second.openObject());
    if (!rec.isNull() && rec->ownerId() == objectId() && rec->getName().iCompare(name) == 0)
        return cached->second;
    return OdDbObjectId();
}

// Looks in three places, cheapest first: the cache, the records not yet entered in it, then every
// record. Case makes no difference, as the key is folded and names are compared with iCompare. A
// live record wins over an erased one of the same name, which is returned only on request.
OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const
{
    const std::u16string key = odFoldCase(name.text());
    if (const OdDbObjectId id = cachedAt(key, name); !id.isNull())
        return id;
    // The records added since the last miss are entered all at once, so a
    // run of look-ups (a drawing being read) opens each record once rather
    // than once per look-up.
    if (m_indexed > m_records.size())
        m_indexed = 0;
    // m_indexed counts the records at the front of m_records already looked at for the cache. With
    // 1000 records and m_indexed at 990, a miss opens the last ten only.
    if (m_indexed < m_records.size()) {
        for (; m_indexed < m_records.size(); ++m_indexed) {
            const OdDbObjectId id = m_records[m_indexed];
            // The index moves on past an erased record too. Should it come back to life later, the
            // full search below finds it and enters it then.
            if (id.isErased())
                continue;
            OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(id.openObject());
            if (rec.isNull())
                continue;
            // The first live record of a name keeps the entry, so where names repeat the earlier
            // one answers. An entry gives way here only when its record has been erased; one gone
            // stale by a rename is replaced by the full search.
            auto [entry, added] = m_nameCache.try_emplace(odFoldCase(rec->getName().text()), id);
            if (!added && entry->second.isErased())
                entry->second = id;
        }
        if (const OdDbObjectId id = cachedAt(key, name); !id.isNull())
            return id;
    }
    // A record renamed since it was entered is found only by looking at all.
    OdDbObjectId erasedMatch;
    for (OdDbObjectId id : m_records) {
        // Erased records are opened as well, because their names are needed to find an erased
        // match.
        OdDbObjectPtr obj = id.openObject(OdDb::kForRead, true);
        OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(obj);
        if (rec.isNull() || rec->getName().iCompare(name) != 0)
            continue;
        if (!id.isErased()) {
            // Overwrites whatever stood under this key, so the next look-up of the renamed record
            // is answered by the cache.
            m_nameCache[key] = id;
            return id;
        }
        // The search goes on, since a live record of the same name may follow. Of several erased
        // matches the last in the list is kept, and none of them enters the cache.
        erasedMatch = id;
    }
    return getErasedRecord ? erasedMatch : OdDbObjectId();
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode, bool openErased) const
{
    // openErased serves twice: it lets the search return an erased record and then lets that
    // record be opened.
    const OdDbObjectId id = getAt(name, openErased);
    return OdDbSymbolTableRecord::cast(id.openObject(mode, openErased));
}

bool OdDbSymbolTable::has(const OdString& name) const
{
    return !getAt(name).isNull();
}

bool OdDbSymbolTable::has(OdDbObjectId id) const
{
    // An erased record keeps its place in m_records, so being in the list is not enough. The cost
    // grows with the number of records.
    return std::find(m_records.begin(), m_records.end(), id) != m_records.end() && !id.isErased();
}

namespace {

// The viewport table holds one "*ACTIVE" record per tiled model viewport, so
// that name may repeat there.
bool MayRepeat(const OdDbSymbolTable* table, const OdString& name)
{
    // Both conditions are needed: "*active" may repeat in the viewport table, in any mix of case,
    // but in no other table.
    return dynamic_cast<const OdDbViewportTable*>(table) != nullptr &&
           name.toQString().compare(QLatin1String("*ACTIVE"), Qt::CaseInsensitive) == 0;
}

// A text style that loads a shape file has no name of its own, and there
// may be many of them.
bool IsUnnamedShapeFile(const OdDbSymbolTableRecord* record)
{
    // The empty name is part of the test: a shape file style that does have a name goes through
    // the same checks as other records.
    const auto* style = dynamic_cast<const OdDbTextStyleTableRecord*>(record);
    return style && style->isShapeFile() && style->getName().isEmpty();
}

// The longest record name a drawing file keeps. A name given while the
// drawing is edited is refused beyond it, whatever road it comes by; a file
// being read keeps the names it holds.
constexpr int kLongestRecordName = 255;

// Passes 255 characters and refuses 256. A record outside a database (null `db`) is let through
// here, and add checks its name again when it joins a table.
void RefuseOverlongName(const OdDbDatabase* db, const OdString& name)
{
    if (name.getLength() > kLongestRecordName && db != nullptr && !db->isLoading())
        throw OdError(OdString(QStringLiteral("A name can have at most %1 characters; this one has %2.")
                                   .arg(kLongestRecordName)
                                   .arg(name.getLength())));
}

} // namespace

// Checks everything it can before it changes anything, so a refused record leaves the table as it
// was. The name must be set beforehand: an empty one is refused except for a shape file style, and
// one already in use except for "*ACTIVE" viewports.
OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record)
{
    if (!record || (!IsUnnamedShapeFile(record) &&
                    (record->getName().isEmpty() || (has(record->getName()) && !MayRepeat(this, record->getName())))))
        throw OdError(eInvalidInput);
    OdDbDatabase* db = database();
    if (!db)
        throw OdError(eNotApplicable);
    RefuseOverlongName(db, record->getName());
    assertWriteEnabled(false, true); // the append record undoes it
    // The database gives the record its id and is told that this table owns it, which cachedAt
    // later relies on. The list comes next and subAddedToTable last, when the record has its id
    // and its place. The name is not cached here; the next miss in getAt enters it.
    const OdDbObjectId id = db->addOdDbObject(record, objectId());
    m_records.push_back(id);
    record->subAddedToTable();
    return id;
}

OdDbObjectIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipErased) const
{
    // The iterator is placed before it is handed out, so the caller can ask for its first record
    // at once or find it done.
    OdDbObjectIteratorPtr it(new OdDbObjectIterator(m_records), kOdRxObjAttach);
    it->start(atBeginning, skipErased);
    return it;
}

void OdDbSymbolTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbSymbolTable"));
    // The filed count leaves erased records out: five records of which two are erased give 3.
    int live = 0;
    for (OdDbObjectId id : m_records)
        live += id.isErased() ? 0 : 1;
    filer->wrInt16(70, static_cast<std::int16_t>(live));
    // Here erased ids are written too, in list order, so that undo brings back the whole list and
    // not only its live part.
    if (filer->filerType() == 0) // memory images (undo) carry the records too
        for (OdDbObjectId id : m_records)
            filer->wrObjectId(331, id);
}

OdResult OdDbSymbolTable::dxfInFields(OdDbDxfFiler* filer)
{
    // An undo image lists every record in 331 groups, and dxfInField appends them, so the old list
    // has to go first or each record would stand twice. m_indexed returns to 0 as the positions it
    // counted are gone. The name cache may stay, since cachedAt checks its hits. Other filers
    // leave the list alone.
    if (filer->filerType() == 0) {
        m_records.clear();
        m_indexed = 0;
    }
    return OdDbObject::dxfInFields(filer);
}

bool OdDbSymbolTable::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    if (code == 70 || code == 71) {
        filer->rdInt16(); // the count follows from the records
        return true;
    }
    // Appends only; dxfInFields has emptied the list when the image comes from memory.
    if (code == 331) {
        m_records.push_back(filer->rdObjectId());
        return true;
    }
    if (code == 2) {
        filer->rdString(); // the table's kind is its class
        return true;
    }
    return OdDbObject::dxfInField(filer, code, subclass);
}

// The nine table classes all pass the same name, "TABLE", while the record classes further down
// pass one of their own, such as "LAYER".
#define DEFINE_TABLE(Class) ODDB_DEFINE_MEMBERS(Class, OdDbSymbolTable, "TABLE")
DEFINE_TABLE(OdDbLayerTable)
DEFINE_TABLE(OdDbLinetypeTable)
DEFINE_TABLE(OdDbTextStyleTable)
DEFINE_TABLE(OdDbViewTable)
DEFINE_TABLE(OdDbViewportTable)
DEFINE_TABLE(OdDbUCSTable)
DEFINE_TABLE(OdDbRegAppTable)
DEFINE_TABLE(OdDbDimStyleTable)
DEFINE_TABLE(OdDbBlockTable)
#undef DEFINE_TABLE

void OdDbDimStyleTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    // The 71 written after the marker holds no state: it is always 0, and the base table's
    // dxfInField discards it on reading.
    OdDbSymbolTable::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbDimStyleTable"));
    filer->wrInt16(71, 0);
}

// ---------------------------------------------------------------- record

ODDB_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject)

void OdDbSymbolTableRecord::setName(const OdString& name)
{
    // Unlike add, this refuses an empty name for shape file styles too; such a style gets no name
    // by never being given one.
    if (name.isEmpty())
        throw OdError(eInvalidInput);
    RefuseOverlongName(database(), name);
    // A record that is in no table yet has no names to clash with, so the check for duplicates is
    // left to add.
    OdDbObjectPtr owner = ownerId().openObject(OdDb::kForRead);
    OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(owner);
    if (!table.isNull()) {
        const OdDbObjectId other = table->getAt(name);
        // Finding the record itself is no clash, which lets a name change only in case: renaming
        // "Walls" to "WALLS" finds the same record.
        if (!other.isNull() && other != objectId() && !MayRepeat(table.get(), name))
            throw OdError(eInvalidInput);
    }
    // Comes after every check, so a refused name leaves the record unchanged. The table's cache is
    // not told of the new name: the old entry fails the name check in cachedAt, and the new name
    // is found by getAt's full search.
    assertWriteEnabled();
    m_name = name;
}

void OdDbSymbolTableRecord::setFlags(std::int16_t flags)
{
    assertWriteEnabled();
    m_flags = flags;
}

// Writes the marker only. The derived classes file name (2) and flags (70) themselves, behind
// their own markers, though both are read back in the shared dxfInField below.
void OdDbSymbolTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbSymbolTableRecord"));
}

bool OdDbSymbolTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Sets the name without setName's checks, so a name too long or already taken is kept as the
    // file has it.
    switch (code) {
    case 2:
        m_name = filer->rdString();
        return true;
    case 70:
        m_flags = filer->rdInt16();
        return true;
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}

// ---------------------------------------------------------------- layer

ODDB_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord, "LAYER")

void OdDbLayerTableRecord::setColorIndex(std::int16_t color)
{
    assertWriteEnabled();
    // The sign is dropped, so -3 is stored as 3: whether the layer is off is kept in m_off and is
    // not changed here.
    m_color = static_cast<std::int16_t>(std::abs(color));
    // A true colour left behind would win over the new index in color().
    m_trueColor = 0;
}
OdCmColor OdDbLayerTableRecord::color() const
{
    // An m_trueColor of 0 means the layer has an index colour only; otherwise it takes precedence
    // over m_color.
    OdCmColor color;
    if (m_trueColor != 0)
        color.setColor(m_trueColor);
    else
        color.setColorIndex(m_color);
    return color;
}
void OdDbLayerTableRecord::setColor(const OdCmColor& color)
{
    // A layer needs a colour of its own, so only an RGB or an index from 1 to 255 is taken. An RGB
    // must yield an index in that range as well.
    if (!color.isByColor() && !color.isByACI())
        throw OdError(eInvalidInput);
    const std::int16_t index = color.colorIndex();
    if (index < 1 || index > 255)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    // The index is kept beside an RGB because group 62 is always written, and older files have
    // nothing else to go by.
    m_color = index;
    m_trueColor = color.isByColor() ? color.color() : 0;
}
void OdDbLayerTableRecord::setIsOff(bool off)
{
    assertWriteEnabled();
    m_off = off;
}
void OdDbLayerTableRecord::setIsFrozen(bool frozen)
{
    assertWriteEnabled();
    // Frozen is bit 1 of the flags, and the other bits stay: a locked layer's 4 becomes 5 when
    // frozen and 4 again when thawed.
    m_flags = static_cast<std::int16_t>(frozen ? (m_flags | 1) : (m_flags & ~1));
}
void OdDbLayerTableRecord::setIsLocked(bool locked)
{
    assertWriteEnabled();
    // Locked is bit 4, independent of frozen: 1 becomes 5 and goes back to 1.
    m_flags = static_cast<std::int16_t>(locked ? (m_flags | 4) : (m_flags & ~4));
}
void OdDbLayerTableRecord::setIsPlottable(bool plottable)
{
    assertWriteEnabled();
    m_plottable = plottable;
}
void OdDbLayerTableRecord::setLinetypeObjectId(OdDbObjectId id)
{
    assertWriteEnabled();
    m_linetypeId = id;
}
void OdDbLayerTableRecord::setLineWeight(OdDb::LineWeight weight)
{
    assertWriteEnabled();
    m_lineWeight = weight;
}

void OdDbLayerTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbLayerTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    // Off has no group of its own: a layer of colour 7 is filed as -7 when off, and the reader
    // takes the sign apart again.
    filer->wrInt16(62, static_cast<std::int16_t>(m_off ? -m_color : m_color));
    // Files older than release 2004 know indexes only: they get the nearest.
    if (m_trueColor != 0 && filer->dwgVersion() >= OdDb::vAC18)
        filer->wrInt32(420, static_cast<std::int32_t>(m_trueColor & 0xFFFFFF));
    // A linetype id that yields no name is filed as Continuous, so group 6 is never empty.
    OdString ltype = symbolRecordName(m_linetypeId);
    filer->wrName(6, ltype.isEmpty() ? OdString(u"Continuous") : ltype);
    filer->wrBool(290, m_plottable);
    filer->wrInt16(370, static_cast<std::int16_t>(m_lineWeight));
}

bool OdDbLayerTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 62: {
        // The index comes before the RGB that may refine it: an index alone
        // (an undo image of an index colour) leaves no true colour behind.
        const std::int16_t c = filer->rdInt16();
        // -7 gives an off layer of colour 7; 7 gives the same layer switched on.
        m_off = c < 0;
        m_color = static_cast<std::int16_t>(std::abs(c));
        m_trueColor = 0;
        return true;
    }
    case 420: {
        // The groups carry the RGB in the low 24 bits: 0xFF8000 splits into 255, 128 and 0, each
        // cast keeping the lowest byte. Building the colour anew gives m_trueColor the form
        // setColor stores, which may hold more than those 24 bits.
        const auto rgb = static_cast<std::uint32_t>(filer->rdInt32());
        OdCmEntityColor color(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb));
        m_trueColor = color.color();
        return true;
    }
    case 6:
        m_linetypeId = dxfReadSymbolRecordId(filer, &OdDbDatabase::getLinetypeTableId);
        return true;
    case 290:
        m_plottable = filer->rdBool();
        return true;
    case 370:
        m_lineWeight = static_cast<OdDb::LineWeight>(filer->rdInt16());
        return true;
    default:
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
}

void OdDbLayerTableRecord::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
    // Null is left out, so the caller receives only ids that are set.
    if (!m_linetypeId.isNull())
        ids.push_back(m_linetypeId);
}

// ---------------------------------------------------------------- linetype

ODDB_DEFINE_MEMBERS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord, "LTYPE")

void OdDbLinetypeTableRecord::setComments(const OdString& text)
{
    assertWriteEnabled();
    m_comments = text;
}
double OdDbLinetypeTableRecord::dashLengthAt(int index) const
{
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= numDashes())
        throw OdError_InvalidIndex();
    return m_dashes[static_cast<std::size_t>(index)];
}
void OdDbLinetypeTableRecord::setNumDashes(int count)
{
    // Twelve is also where reading stops storing dashes. Growing adds dashes of length 0, and
    // shrinking drops the last ones.
    if (count < 0 || count > 12)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_dashes.resize(static_cast<std::size_t>(count), 0.0);
    // The kept groups describe the old dashes, and dxfOutFields prefers them to m_dashes, so
    // without this the change would never reach a file. Any shapes and texts of the linetype go
    // with them.
    m_complexFiled.clear();
}
void OdDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
    if (index < 0 || index >= numDashes())
        throw OdError_InvalidIndex();
    assertWriteEnabled();
    m_dashes[static_cast<std::size_t>(index)] = length;
    // As in setNumDashes, the kept groups would otherwise be written in place of the new length.
    m_complexFiled.clear();
}
// Gaps are negative lengths and take up room too, so absolute values are summed: 0.5, -0.25, 0 and
// -0.25 give 1.0.
double OdDbLinetypeTableRecord::patternLength() const
{
    double total = 0;
    for (double d : m_dashes)
        total += std::fabs(d);
    return total;
}

void OdDbLinetypeTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    // An R12 linetype is its dashes only: the element flags (74) and the
    // shapes and texts they place came with R13.
    const bool r12 = filer->dwgVersion() < OdDb::vAC13;
    // A linetype with shapes or texts is written from the groups it was read with, as no member
    // holds those elements. The symbol record's own writer is passed over, since the kept groups
    // can include the subclass markers. Name, flags and comment come from the members, which may
    // have changed since.
    if (!m_complexFiled.empty()) {
        OdDbObject::dxfOutFields(filer);
        // A copy of each item, so that filling in the current values leaves the kept groups as
        // they were read.
        for (DxfItem item : m_complexFiled) {
            if (r12 && item.code != 2 && item.code != 70 && item.code != 3 && item.code != 72 && item.code != 73 &&
                item.code != 40 && item.code != 49)
                continue;
            if (item.code == 2)
                item.text = m_name;
            else if (item.code == 70)
                item.integer = m_flags;
            else if (item.code == 3)
                item.text = m_comments;
            dxfWriteItem(filer, item);
        }
        return;
    }
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbLinetypeTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    filer->wrString(3, m_comments);
    filer->wrInt16(72, 65);
    // The count and the length in 40 follow from m_dashes at each writing; that is why the reader
    // does not store them.
    filer->wrInt16(73, static_cast<std::int16_t>(m_dashes.size()));
    filer->wrDouble(40, patternLength());
    for (double d : m_dashes) {
        filer->wrDouble(49, d);
        // Dashes written here carry no shape or text, hence an element flag of 0 each. The reader
        // takes a flag other than 0 as the sign of a complex linetype.
        if (!r12)
            filer->wrInt16(74, 0);
    }
}

// Collects all groups before judging them, because whether they must be kept is known only after
// the last one. Old dashes and kept groups are cleared first and stay cleared when reading fails.
OdResult OdDbLinetypeTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    m_dashes.clear();
    m_complexFiled.clear();
    DxfItemList filed;
    const OdResult res = dxfInKeptGroups(filer, filed);
    if (res != eOk)
        return res;
    bool complex = false;
    for (const DxfItem& item : filed) {
        switch (item.code) {
        case 2:
            m_name = item.text;
            break;
        case 70:
            m_flags = static_cast<std::int16_t>(item.integer);
            break;
        case 3:
            m_comments = item.text;
            break;
        case 49:
            // Further dashes do not enter m_dashes, but if the linetype proves complex they remain
            // among the kept groups.
            if (m_dashes.size() < 12)
                m_dashes.push_back(item.x);
            break;
        case 74:
            // One flagged element is enough; a later 0 does not undo it.
            complex = complex || item.integer != 0;
            break;
        case 100:
        case 72:
        case 73:
        case 40:
            break;
        default:
            complex = true;
            break; // shapes, text and their placement
        }
    }
    // Moved only after the loop, which still reads the items. A simple linetype keeps nothing and
    // is written from its members.
    if (complex)
        m_complexFiled = std::move(filed);
    return eOk;
}

bool OdDbLinetypeTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 3:
        m_comments = filer->rdString();
        return true;
    case 49:
        // A thirteenth dash is not stored, yet the group counts as handled and does not go on to
        // the base class.
        if (m_dashes.size() < 12)
            m_dashes.push_back(filer->rdDouble());
        return true;
    case 72:
    case 73:
    case 74:
    case 40:
        return true; // derived from the dashes
    default:
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
}

// ---------------------------------------------------------------- text style

ODDB_DEFINE_MEMBERS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord, "STYLE")

void OdDbTextStyleTableRecord::setTextSize(double size)
{
    assertWriteEnabled();
    m_textSize = size;
}
void OdDbTextStyleTableRecord::setXScale(double scale)
{
    assertWriteEnabled();
    m_xScale = scale;
}
void OdDbTextStyleTableRecord::setObliquingAngle(double angle)
{
    assertWriteEnabled();
    // Callers give radians while group 50 holds degrees; m_oblique takes either and gives back
    // degrees for filing.
    m_oblique.setRadians(angle);
}
void OdDbTextStyleTableRecord::setPriorSize(double size)
{
    assertWriteEnabled();
    m_priorSize = size;
}
void OdDbTextStyleTableRecord::setFileName(const OdString& name)
{
    assertWriteEnabled();
    m_fileName = name;
}
void OdDbTextStyleTableRecord::setBigFontFileName(const OdString& name)
{
    assertWriteEnabled();
    m_bigFontFileName = name;
}

void OdDbTextStyleTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbTextStyleTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    filer->wrDouble(40, m_textSize);
    filer->wrDouble(41, m_xScale);
    filer->wrAngle(50, m_oblique.degrees());
    filer->wrInt16(71, m_generation);
    filer->wrDouble(42, m_priorSize);
    filer->wrString(3, m_fileName);
    filer->wrString(4, m_bigFontFileName);
}

bool OdDbTextStyleTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // A code listed here never reaches the base. Name (2) and flags (70) are not listed, so the
    // symbol record reads them.
    switch (code) {
    case 40:
        m_textSize = filer->rdDouble();
        return true;
    case 41:
        m_xScale = filer->rdDouble();
        return true;
    case 50:
        m_oblique.setDegrees(filer->rdAngle());
        return true;
    case 71:
        m_generation = filer->rdInt16();
        return true;
    case 42:
        m_priorSize = filer->rdDouble();
        return true;
    case 3:
        m_fileName = filer->rdString();
        return true;
    case 4:
        m_bigFontFileName = filer->rdString();
        return true;
    default:
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
}

// ---------------------------------------------------------------- view parameters

namespace {
// The twist in degrees: the filed digits while the radians still match them.
double twistDegrees(const OdDbViewParameters& v)
{
    // The comparison is exact on purpose. A twist read as 30 degrees is written as 30, where going
    // through radians and back could alter its last digit. Once viewTwist is set to something else
    // the two differ, and the radians are converted: pi / 2 is filed as 90.
    return v.filedTwist.radians() == v.viewTwist ? v.filedTwist.degrees() : v.viewTwist * kDegrees;
}

void readTwist(OdDbDxfFiler* filer, OdDbViewParameters& v)
{
    // Both members are set from the same digits, so they match in twistDegrees until one of them
    // changes.
    v.filedTwist.setDegrees(filer->rdAngle());
    v.viewTwist = v.filedTwist.radians();
}

void writeView(OdDbDxfFiler* filer, const OdDbViewParameters& v, bool viewport)
{
    if (viewport) {
        filer->wrPoint2d(12, v.centerPoint);
    } else {
        filer->wrDouble(40, v.height);
        filer->wrPoint2d(10, v.centerPoint);
        filer->wrDouble(41, v.width);
        filer->wrVector3d(11, v.viewDirection);
        filer->wrPoint3d(12, v.target);
        filer->wrDouble(42, v.lensLength);
        filer->wrDouble(43, v.frontClip);
        filer->wrDouble(44, v.backClip);
        filer->wrAngle(50, twistDegrees(v));
        filer->wrInt16(71, v.viewMode);
    }
}

// Returns false without reading anything when the code is no view parameter, so the caller can
// still hand the group to its base. The codes are those of a view record; a viewport record gives
// several of them another meaning and has its own reader.
bool readViewField(OdDbDxfFiler* filer, int code, OdDbViewParameters& v)
{
    switch (code) {
    case 40:
        v.height = filer->rdDouble();
        return true;
    case 10:
        v.centerPoint = filer->rdPoint2d();
        return true;
    case 41:
        v.width = filer->rdDouble();
        return true;
    case 11:
        v.viewDirection = filer->rdVector3d();
        return true;
    case 12:
        v.target = filer->rdPoint3d();
        return true;
    case 42:
        v.lensLength = filer->rdDouble();
        return true;
    case 43:
        v.frontClip = filer->rdDouble();
        return true;
    case 44:
        v.backClip = filer->rdDouble();
        return true;
    case 50:
        readTwist(filer, v);
        return true;
    case 71:
        v.viewMode = filer->rdInt16();
        return true;
    default:
        return false;
    }
}
} // namespace

ODDB_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbSymbolTableRecord, "VIEW")

void OdDbViewTableRecord::setView(const OdDbViewParameters& view)
{
    assertWriteEnabled();
    m_view = view;
}

void OdDbViewTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbViewTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    writeView(filer, m_view, false);
}

bool OdDbViewTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // The view's parameters are tried first; name, flags and whatever readViewField declines go to
    // the symbol record.
    if (code != 70 && code != 2 && readViewField(filer, code, m_view))
        return true;
    return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
}

// ---------------------------------------------------------------- viewport record

ODDB_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbSymbolTableRecord, "VPORT")

void OdDbViewportTableRecord::setView(const OdDbViewParameters& view)
{
    assertWriteEnabled();
    m_view = view;
}
void OdDbViewportTableRecord::followWindow(const OdDbViewParameters& view)
{
    // Stores the same as setView but asserts differently: this is the way in for a view that
    // follows the window, so the two calls are not interchangeable.
    assertNoticedOnly();
    m_view = view;
}
void OdDbViewportTableRecord::setSnapBase(const OdGePoint2d& p)
{
    assertWriteEnabled();
    m_snapBase = p;
}
void OdDbViewportTableRecord::setSnapIncrements(const OdGePoint2d& p)
{
    assertWriteEnabled();
    m_snapUnit = p;
}
void OdDbViewportTableRecord::setGridIncrements(const OdGePoint2d& p)
{
    assertWriteEnabled();
    m_gridUnit = p;
}
void OdDbViewportTableRecord::setSnapAngle(double angle)
{
    assertWriteEnabled();
    m_snapAngle.setRadians(angle);
}
void OdDbViewportTableRecord::setGridEnabled(bool on)
{
    assertWriteEnabled();
    m_gridOn = on;
}
void OdDbViewportTableRecord::setSnapEnabled(bool on)
{
    assertWriteEnabled();
    m_snapOn = on;
}
void OdDbViewportTableRecord::setIsometricSnapEnabled(bool on)
{
    assertWriteEnabled();
    m_snapStyle = on;
}
void OdDbViewportTableRecord::setSnapPair(std::int16_t pair)
{
    assertWriteEnabled();
    m_snapIsoPair = pair;
}
void OdDbViewportTableRecord::setIconFlags(std::int16_t flags)
{
    assertWriteEnabled();
    m_ucsIcon = flags;
}
void OdDbViewportTableRecord::setUcsFollowModeOn(bool on)
{
    // Kept apart from viewMode, although both are filed in group 71, where this is bit 4.
    assertWriteEnabled();
    m_ucsFollow = on;
}
void OdDbViewportTableRecord::setUcsPerViewport(bool on)
{
    assertWriteEnabled();
    m_ucsVp = on;
}

void OdDbViewportTableRecord::setCorners(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight)
{
    assertWriteEnabled();
    // Both corners change under one write assertion, and their order is not checked.
    m_lowerLeft = lowerLeft;
    m_upperRight = upperRight;
}

void OdDbViewportTableRecord::setRenderMode(std::int16_t mode)
{
    assertWriteEnabled();
    m_renderMode = mode;
}

void OdDbViewportTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbViewportTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    // The view's parameters are spread among the viewport's own groups, and codes differ from a
    // view record's: 10 is the lower left corner here and the centre there. writeView's full list
    // would therefore be misread.
    filer->wrPoint2d(10, m_lowerLeft);
    filer->wrPoint2d(11, m_upperRight);
    filer->wrPoint2d(12, m_view.centerPoint);
    filer->wrPoint2d(13, m_snapBase);
    filer->wrPoint2d(14, m_snapUnit);
    filer->wrPoint2d(15, m_gridUnit);
    filer->wrVector3d(16, m_view.viewDirection);
    filer->wrPoint3d(17, m_view.target);
    filer->wrDouble(40, m_view.height);
    // The file holds the ratio of width to height, not the width: 16 by 10 gives 1.6. A height of
    // 0 or less gives 1.0 instead of a division.
    filer->wrDouble(41, m_view.height > 0 ? m_view.width / m_view.height : 1.0);
    filer->wrDouble(42, m_view.lensLength);
    filer->wrDouble(43, m_view.frontClip);
    filer->wrDouble(44, m_view.backClip);
    // Group 50 is the snap angle here, so the twist, which a view record files in 50, moves to 51.
    filer->wrAngle(50, m_snapAngle.degrees());
    filer->wrAngle(51, twistDegrees(m_view));
    // Bit 4 comes from m_ucsFollow alone, whatever viewMode holds there: mode 1 with follow on is
    // filed as 5, with follow off as 1.
    filer->wrInt16(71, static_cast<std::int16_t>((m_view.viewMode & ~4) | (m_ucsFollow ? 4 : 0)));
    filer->wrInt16(72, m_circleZoomPercent);
    filer->wrInt16(73, m_fastZoom);
    filer->wrInt16(74, m_ucsIcon);
    filer->wrInt16(75, m_snapOn ? 1 : 0);
    filer->wrInt16(76, m_gridOn ? 1 : 0);
    filer->wrInt16(77, m_snapStyle ? 1 : 0);
    filer->wrInt16(78, m_snapIsoPair);
    filer->wrInt16(65, m_ucsVp ? 1 : 0);
    if (m_renderMode != 0)
        filer->wrInt16(281, m_renderMode);
}

bool OdDbViewportTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_lowerLeft = filer->rdPoint2d();
        return true;
    case 11:
        m_upperRight = filer->rdPoint2d();
        return true;
    case 281:
        m_renderMode = filer->rdInt16();
        return true;
    case 12:
        m_view.centerPoint = filer->rdPoint2d();
        return true;
    case 13:
        m_snapBase = filer->rdPoint2d();
        return true;
    case 14:
        m_snapUnit = filer->rdPoint2d();
        return true;
    case 15:
        m_gridUnit = filer->rdPoint2d();
        return true;
    case 16:
        m_view.viewDirection = filer->rdVector3d();
        return true;
    case 17:
        m_view.target = filer->rdPoint3d();
        return true;
    case 40:
        m_view.height = filer->rdDouble();
        return true;
    case 41:
        // Needs the height, so group 40 has to come before 41, as dxfOutFields writes them: height
        // 10 and ratio 1.6 give width 16.
        m_view.width = m_view.height * filer->rdDouble();
        return true;
    case 42:
        m_view.lensLength = filer->rdDouble();
        return true;
    case 43:
        m_view.frontClip = filer->rdDouble();
        return true;
    case 44:
        m_view.backClip = filer->rdDouble();
        return true;
    case 50:
        m_snapAngle.setDegrees(filer->rdAngle());
        return true;
    case 51:
        readTwist(filer, m_view);
        return true;
    case 71: {
        // Undoes the packing done on writing: 5 becomes follow on and view mode 1.
        const std::int16_t mode = filer->rdInt16();
        m_ucsFollow = (mode & 4) != 0;
        m_view.viewMode = static_cast<std::int16_t>(mode & ~4);
        return true;
    }
    case 74:
        m_ucsIcon = filer->rdInt16();
        return true;
    case 75:
        m_snapOn = filer->rdInt16() != 0;
        return true;
    case 76:
        m_gridOn = filer->rdInt16() != 0;
        return true;
    case 77:
        m_snapStyle = filer->rdInt16() != 0;
        return true;
    case 78:
        m_snapIsoPair = filer->rdInt16();
        return true;
    case 65:
        m_ucsVp = filer->rdInt16() != 0;
        return true;
    case 72:
        m_circleZoomPercent = filer->rdInt16();
        return true;
    case 73:
        m_fastZoom = filer->rdInt16();
        return true;
    default:
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
}

// ---------------------------------------------------------------- UCS

ODDB_DEFINE_MEMBERS(OdDbUCSTableRecord, OdDbSymbolTableRecord, "UCS")

void OdDbUCSTableRecord::setOrigin(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_origin = p;
}
void OdDbUCSTableRecord::setXAxis(const OdGeVector3d& v)
{
    assertWriteEnabled();
    m_xAxis = v;
}
void OdDbUCSTableRecord::setYAxis(const OdGeVector3d& v)
{
    assertWriteEnabled();
    m_yAxis = v;
}

void OdDbUCSTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbUCSTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    filer->wrPoint3d(10, m_origin);
    filer->wrVector3d(11, m_xAxis);
    filer->wrVector3d(12, m_yAxis);
    // No member stands behind 79 and 146, so they are written as 0 whatever the file read had in
    // them.
    filer->wrInt16(79, 0);
    filer->wrDouble(146, 0.0);
}

bool OdDbUCSTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_origin = filer->rdPoint3d();
        return true;
    case 11:
        m_xAxis = filer->rdVector3d();
        return true;
    case 12:
        m_yAxis = filer->rdVector3d();
        return true;
    case 79:
    case 146:
        return true; // written as their defaults
    default:
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
}

// ---------------------------------------------------------------- application

ODDB_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, "APPID")

void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    // An application record is just its name and flags, so it needs no reader of its own: the
    // symbol record handles both groups.
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbRegAppTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
}

// ---------------------------------------------------------------- dimension style

ODDB_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, "DIMSTYLE")

void OdDbDimStyleTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    // Apart from name and flags, a dimension style is a list of groups kept in the order they were
    // read and written back in that order.
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbDimStyleTableRecord"));
    filer->wrName(2, m_name);
    filer->wrInt16(70, m_flags);
    // R12 has no pointers to the arrow blocks: it names them in 5, 6 and 7.
    const bool r12 = filer->filerType() == 1 && filer->dwgVersion() < OdDb::vAC13;
    // Both exceptions below ask for filer type 1 (r12 includes it), so an undo image (type 0) gets
    // every item unchanged.
    for (const DxfItem& item : m_variables) {
        // A name without a block has a place in an R12 file only.
        if (filer->filerType() == 1 && !r12 && item.kind == DxfValueKind::Text && item.code >= 5 && item.code <= 7)
            continue;
        // Subtracting 337 turns 342, 343 and 344 into 5, 6 and 7. A handle that leads to no block
        // is left out, as R12 has no way to write it.
        if (r12 && item.kind == DxfValueKind::Handle && item.code >= 342 && item.code <= 344) {
            OdDbDatabase* db = database();
            const OdDbObjectId block = db ? db->getOdDbObjectId(OdDbHandle(item.handle())) : OdDbObjectId();
            if (!block.isNull())
                filer->wrString(item.code - 337, filer->recordName(block));
            continue;
        }
        dxfWriteItem(filer, item);
    }
}

OdResult OdDbDimStyleTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    // dxfInField appends, so without this a second reading would add to the variables of the
    // first. Resetting m_flagsRead makes the first 70 of this reading the flags again.
    m_variables.clear();
    m_flagsRead = false;
    return OdDbSymbolTableRecord::dxfInFields(filer);
}

bool OdDbDimStyleTableRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Code 70 has two meanings: the first one is the record's flags, and any later one is kept as
    // a variable.
    if (code == 2 || (code == 70 && !m_flagsRead)) {
        m_flagsRead = m_flagsRead || code == 70;
        return OdDbSymbolTableRecord::dxfInField(filer, code, subclass);
    }
    // A reference may come as a handle or as a name, so it is looked at as text first. "1F" has
    // hexadecimal digits only and goes on to dxfReadItem below; "Standard" does not and is kept as
    // text for resolveReferencesByName.
    if (dxfValueKind(code) == DxfValueKind::Handle) {
        const OdString value = filer->rdString();
        if (value.isEmpty())
            return true; // an optional reference left empty
        const std::u16string& chars = value.text();
        // The range test comes first because isxdigit is defined only for values that fit an
        // unsigned char.
        if (!std::all_of(chars.begin(), chars.end(), [](char16_t c) { return c < 0x80 && std::isxdigit(c); })) {
            m_variables.push_back(DxfItem::makeText(code, value)); // a name, resolved once the tables are read
            return true;
        }
    }
    const DxfItem item = dxfReadItem(filer, code);
    m_variables.push_back(item);
    return true;
}

std::vector<OdString> OdDbDimStyleTableRecord::resolveReferencesByName()
{
    // Turns names kept by dxfInField into handles, so it has to run once the tables hold their
    // records. Returns the names found under handle codes; arrow names from R12 are resolved
    // without being reported.
    std::vector<OdString> resolved;
    OdDbDatabase* db = database();
    if (!db)
        return resolved;
    for (auto it = m_variables.begin(); it != m_variables.end();) {
        // R12 names the arrow blocks in 5, 6 and 7 where later formats point
        // at their records in 342 to 344. That is the format, not a repair.
        if (it->kind == DxfValueKind::Text && it->code >= 5 && it->code <= 7 && !it->text.isEmpty()) {
            // Adding 337 reverses the step in dxfOutFields: a name in 5 becomes a handle in 342,
            // and one in 7 a handle in 344.
            const OdDbObjectId block = db->getSymbolTableRecordId(db->getBlockTableId(), it->text);
            if (!block.isNull())
                *it = DxfItem::makeHandle(it->code + 337, block.getHandle().value());
            // Without a block of its name (a built-in arrow's) the name stays
            // as R12 files it.
            ++it;
            continue;
        }
        // Only text under a code meant for a handle is an unresolved name; other items are left as
        // they are.
        if (it->kind != DxfValueKind::Text || dxfValueKind(it->code) != DxfValueKind::Handle) {
            ++it;
            continue;
        }
        // The code decides which table is searched. One outside 340 to 347 leaves this null, and
        // its item is then dropped like a name without a record.
        OdDbObjectId table;
        if (it->code == 340)
            table = db->getTextStyleTableId();
        else if (it->code >= 341 && it->code <= 344)
            table = db->getBlockTableId();
        else if (it->code >= 345 && it->code <= 347)
            table = db->getLinetypeTableId();
        const OdDbObjectId record = table.isNull() ? OdDbObjectId() : db->getSymbolTableRecordId(table, it->text);
        if (record.isNull()) {
            // erase returns the item after the one removed, so the iterator must not be advanced
            // as well.
            it = m_variables.erase(it);
            continue;
        }
        // Saved first, as the assignment below replaces the item together with its text.
        resolved.push_back(it->text);
        *it = DxfItem::makeHandle(it->code, record.getHandle().value());
        ++it;
    }
    return resolved;
}
