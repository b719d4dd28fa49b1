/*
 * Turns the table words add-ons use into object ids, and finds, steps through, creates and renames
 * entries in symbol tables and dictionaries. Attach fills the word map from a drawing and has to
 * run before GetTableId can answer; Forget drops the map again. TableNext, DictNext and, on
 * request, FindRecord leave their result in m_current, which GetCurrentId and GetCurrentRecord
 * read. That position is shared, so a step in one table moves it for the others too.
 */
#include "addon_api/CHRTTableUtils.h"

#include "addon_api/CHRTWrapper.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbXrecord.h"

#include <algorithm>

namespace {

constexpr char16_t kApplicationDataKey[] = u"APPDATA";

// The class a record kind word makes; null for a word that names none.
OdRxClass* RecordClassForKind(const QString& kind)
{
    // Upper-casing first accepts a kind in either case. CCS and UCS make the same record class,
    // just as Attach maps both words to the UCS table.
    const QString word = kind.toUpper();
    if (word == u"BLOCK")
        return OdDbBlockTableRecord::desc();
    if (word == u"LAYER")
        return OdDbLayerTableRecord::desc();
    if (word == u"LTYPE")
        return OdDbLinetypeTableRecord::desc();
    if (word == u"STYLE")
        return OdDbTextStyleTableRecord::desc();
    if (word == u"CCS" || word == u"UCS")
        return OdDbUCSTableRecord::desc();
    if (word == u"VIEW")
        return OdDbViewTableRecord::desc();
    if (word == u"VPORT")
        return OdDbViewportTableRecord::desc();
    if (word == u"APPID")
        return OdDbRegAppTableRecord::desc();
    if (word == u"DIMSTYLE")
        return OdDbDimStyleTableRecord::desc();
    if (word == u"GROUP")
        return OdDbGroup::desc();
    if (word == u"LAYOUT")
        return OdDbLayout::desc();
    if (word == u"APPDATA")
        return OdDbXrecord::desc();
    return nullptr;
}

// The ids of a dictionary in key order.
std::vector<OdDbObjectId> SortedEntryIds(const OdDbDictionary& dictionary)
{
    std::vector<OdDbObjectId> ids;
    for (OdDbDictionaryIteratorPtr it = dictionary.newIterator(true); !it->done(); it->next())
        ids.push_back(it->objectId());
    return ids;
}

} // namespace

CHRTTableUtils::CHRTTableUtils(CZrAPIImpl& api) : m_api(api) {}

CHRTTableUtils::~CHRTTableUtils()
{
    m_tables.clear();
}

void CHRTTableUtils::Forget()
{
    m_tables.clear();
    m_database = nullptr;
    m_current = OdDbObjectId();
}

void CHRTTableUtils::Attach(OdDbDatabase* database)
{
    if (database == nullptr)
        return;
    m_database = database;
    // Attach assigns the same set of words on each call, so attaching a second drawing overwrites
    // the ids of the first one and leaves none behind.
    m_tables[QStringLiteral("BLOCK")] = database->getBlockTableId();
    m_tables[QStringLiteral("LAYER")] = database->getLayerTableId();
    m_tables[QStringLiteral("LTYPE")] = database->getLinetypeTableId();
    m_tables[QStringLiteral("STYLE")] = database->getTextStyleTableId();
    m_tables[QStringLiteral("CCS")] = database->getUCSTableId();
    m_tables[QStringLiteral("UCS")] = database->getUCSTableId();
    m_tables[QStringLiteral("VIEW")] = database->getViewTableId();
    m_tables[QStringLiteral("VPORT")] = database->getViewportTableId();
    m_tables[QStringLiteral("APPID")] = database->getRegAppTableId();
    m_tables[QStringLiteral("DIMSTYLE")] = database->getDimStyleTableId();
    m_tables[QStringLiteral("GROUP")] = database->getGroupDictionaryId(true);
    m_tables[QStringLiteral("LAYOUT")] = database->getLayoutDictionaryId(true);

    // A read open comes first, so a drawing that already has the entry is not opened for write.
    // The end of the inner block releases that pointer before the same dictionary is opened again
    // for write.
    OdDbObjectId applicationData;
    {
        OdDbDictionaryPtr named =
            OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
        if (!named.isNull())
            applicationData = named->getAt(OdString(kApplicationDataKey));
    }
    if (applicationData.isNull()) {
        OdDbDictionaryPtr made = OdDbDictionary::createObject();
        OdDbDictionaryPtr named =
            OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        if (!named.isNull())
            applicationData = named->setAt(OdString(kApplicationDataKey), made.get());
    }
    // When neither the lookup nor the creation gave an id, a null id is stored here and GetTableId
    // answers HRT_ERROR for the word.
    m_tables[QStringLiteral("APPDATA")] = applicationData;
}

int32_t CHRTTableUtils::GetTableId(const QString& word, OdDbObjectId& id)
{
    id = OdDbObjectId();
    // Stored ids are handed out only while the interface object has a database, even if the map is
    // filled.
    if (m_api.GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    const auto found = m_tables.find(word.toUpper());
    if (found == m_tables.end() || found->second.isNull())
        return HRT_ERROR;
    id = found->second;
    return HRT_NORM;
}

int32_t CHRTTableUtils::GetCurrentId(OdDbObjectId& id)
{
    id = m_current;
    return HRT_NORM;
}

int32_t CHRTTableUtils::GetCurrentRecord(const OdDbObjectId& tableId, bool rewind, OdDbObjectPtr& current)
{
    current = nullptr;
    // Having no usable record is reported as null with HRT_NORM, not as an error. Passed on to the
    // step methods, that null starts TableNext at the first record, while DictNext refuses it
    // unless the walk is rewound.
    if (rewind || m_current.isNull())
        return HRT_NORM;
    // The true argument lets an erased record open as well, so its owner can still be compared.
    OdDbObjectPtr record = m_current.openObject(OdDb::kForRead, true);
    if (record.isNull())
        return HRT_NORM;
    // A dictionary may hold an entry that another object owns.
    bool member = record->ownerId() == tableId;
    if (!member)
        if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(tableId.openObject(OdDb::kForRead));
            !dictionary.isNull())
            member = dictionary->has(m_current);
    if (member)
        current = record;
    return HRT_NORM;
}

int32_t CHRTTableUtils::FindRecord(const OdDbObjectId& ownerId, const OdString& name, OdDbObjectId& found,
                                   bool makeCurrent)
{
    found = OdDbObjectId();
    OdDbObjectPtr owner = ownerId.openObject(OdDb::kForRead);
    if (owner.isNull())
        return HRT_ERROR;
    // The raw pointers stay valid because owner holds the object open until the method returns. An
    // owner that is neither a symbol table nor a dictionary leaves found null and ends in
    // HRT_ERROR below.
    if (OdDbSymbolTable* table = OdDbSymbolTable::cast(owner).get())
        found = table->getAt(name);
    else if (OdDbDictionary* dictionary = OdDbDictionary::cast(owner).get())
        found = dictionary->getAt(name);
    if (found.isNull())
        return HRT_ERROR;
    // Reached only after a hit, so a failed search leaves the earlier current record in place.
    if (makeCurrent)
        m_current = found;
    return HRT_NORM;
}

int32_t CHRTTableUtils::DictRename(const OdDbObjectId& dictionaryId, const OdString& oldKey, const OdString& newKey)
{
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    if (dictionary.isNull())
        return HRT_ERROR;
    dictionary->setName(oldKey, newKey);
    return HRT_NORM;
}

int32_t CHRTTableUtils::DictAdd(const OdDbObjectId& dictionaryId, const OdString& key, const OdDbObjectId& objectId)
{
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    // A key already in use is refused here, because setAt would replace the existing entry instead
    // of adding one.
    if (dictionary.isNull() || dictionary->has(key))
        return HRT_ERROR;
    OdDbObjectPtr object = objectId.openObject(OdDb::kForWrite);
    if (object.isNull())
        return HRT_ERROR;
    return dictionary->setAt(key, object.get()).isNull() ? HRT_ERROR : HRT_NORM;
}

int32_t CHRTTableUtils::DictRemove(const OdDbObjectId& dictionaryId, const OdString& key, OdDbObjectId& removed)
{
    removed = OdDbObjectId();
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    if (dictionary.isNull())
        return HRT_ERROR;
    // The id is read before the removal, since the key no longer leads to it afterwards. It tells
    // the caller which object lost its entry.
    removed = dictionary->getAt(key);
    if (removed.isNull())
        return HRT_ERROR;
    dictionary->remove(key);
    return HRT_NORM;
}

int32_t CHRTTableUtils::TableNext(const OdDbObjectId& tableId, bool rewind, const OdDbObject* current)
{
    // Moves m_current one record forward. Without rewind the iterator is placed on the current
    // record and stepped once; with rewind, or with no current record, it stays on the first one.
    // Running past the last record gives HRT_ERROR and leaves m_current as it was.
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
    if (table.isNull())
        return HRT_ERROR;
    OdDbObjectIteratorPtr it = table->newIterator(true, true);
    if (it.isNull())
        return HRT_ERROR;
    if (!rewind && current != nullptr) {
        // A current record that is gone from the walk ends it.
        if (!it->seek(current->objectId()))
            return HRT_ERROR;
        it->step(true, true);
        if (it->done())
            return HRT_ERROR;
    }
    if (it->done())
        return HRT_NORM;
    if (tableId == table->database()->getBlockTableId()) {
        // The spaces' own blocks are not add-ons' to step through.
        m_current = OdDbObjectId();
        for (; !it->done(); it->step(true, true)) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->object());
            if (!block.isNull() && !block->isLayout()) {
                m_current = it->objectId();
                break;
            }
        }
        return HRT_NORM;
    }
    m_current = it->objectId();
    return HRT_NORM;
}

int32_t CHRTTableUtils::DictNext(const OdDbObjectId& dictionaryId, bool rewind, const OdDbObject* current)
{
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
    if (dictionary.isNull())
        return HRT_ERROR;
    // The position is worked out afresh from the key order on each call, so no iterator has to
    // outlive it. With ids A, B, C and B as current, found is index 1 and position 2 gives C; with
    // C as current, position 3 equals the size and the walk ends in HRT_ERROR.
    const std::vector<OdDbObjectId> ids = SortedEntryIds(*dictionary);
    std::size_t position = 0;
    if (!rewind) {
        if (current == nullptr)
            return HRT_ERROR;
        const auto found = std::find(ids.begin(), ids.end(), current->objectId());
        if (found == ids.end())
            return HRT_ERROR;
        position = static_cast<std::size_t>(found - ids.begin()) + 1;
    }
    if (position >= ids.size())
        return HRT_ERROR;
    m_current = ids[position];
    return HRT_NORM;
}

int32_t CHRTTableUtils::CreateRecord(const OdDbObjectId& ownerId, const QString& kind, const OdString& name,
                                     OdDbObjectId& made)
{
    made = OdDbObjectId();
    OdDbObjectPtr owner = ownerId.openObject(OdDb::kForWrite);
    if (owner.isNull())
        return HRT_ERROR;
    OdRxClass* recordClass = RecordClassForKind(kind);
    if (recordClass == nullptr)
        return HRT_ERROR;
    OdDbObjectPtr record = OdDbObject::cast(recordClass->create());
    if (record.isNull())
        return HRT_ERROR;
    if (OdDbSymbolTable* table = OdDbSymbolTable::cast(owner).get()) {
        // A kind whose class is not a symbol table record, such as GROUP, cannot go into a symbol
        // table and is refused before anything is added.
        OdDbSymbolTableRecord* symbol = OdDbSymbolTableRecord::cast(record).get();
        if (symbol == nullptr)
            return HRT_ERROR;
        // The name is set before the add because a symbol table files its records by name.
        symbol->setName(name);
        made = table->add(symbol);
    } else if (OdDbDictionary* dictionary = OdDbDictionary::cast(owner).get()) {
        // In a dictionary the name is the key of the entry, so nothing is written to the record
        // itself.
        made = dictionary->setAt(name, record.get());
    } else {
        return HRT_ERROR;
    }
    return made.isNull() ? HRT_ERROR : HRT_NORM;
}

int32_t CHRTTableUtils::GetRecordIds(const OdDbObjectId& tableId, std::vector<OdDbObjectId>& ids)
{
    ids.clear();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
    if (table.isNull())
        return HRT_ERROR;
    // The true flags walk forward from the beginning and skip erased records, as TableNext does,
    // so both see the same records in the same order.
    for (OdDbObjectIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true))
        ids.push_back(it->objectId());
    return HRT_NORM;
}

int32_t CHRTTableUtils::GetNamedObjectsDictionaryId(OdDbObjectId& id)
{
    id = OdDbObjectId();
    // The database comes from the interface object and not from m_database, so this works before
    // Attach has run.
    OdDbDatabase* database = m_api.GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    id = database->getNamedObjectsDictionaryId();
    return HRT_NORM;
}
