// Symbol tables and the table-like dictionaries for add-ons: stepping,
// searching, describing, changing, making, renaming, deleting and purge-
// testing records by table word and name, making one current, and the
// symbol-name checks.
#include "addon_api/AddOnErrno.h"
#include "addon_api/AddOnTextArguments.h"
#include "addon_api/CHRTTableUtils.h"
#include "addon_api/CHRTWrapper.h"
#include "addon_api/CZrEntityMaker.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbAuditInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbRecordAudit.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/HrtResBuf.h"

namespace {

using addon_text::NarrowList;
using addon_text::WideArgument;
using addon_text::WithWideList;

constexpr int32_t kInvalidName = 5019;
constexpr int kLongestRecordName = 255;

QString WordOf(const char16_t* word)
{
    return word ? QString::fromUtf16(word) : QString();
}

OdString NameOf(const char16_t* name)
{
    return OdString(name ? name : u"");
}

bool IsWord(const QString& word, const char* expected)
{
    return word.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The records every drawing keeps: layer "0", the ByLayer, ByBlock and
// Continuous linetypes, the standard text and dimension styles and the
// platform's own application. New entities fall back on them, so they are
// neither deleted nor renamed.
bool IsStandardRecord(OdDbDatabase& database, const OdDbObjectId& id)
{
    const OdDbObjectId standard[] = {database.getLayerZeroId(),         database.getLinetypeByLayerId(),
                                     database.getLinetypeByBlockId(),   database.getLinetypeContinuousId(),
                                     database.getTextStyleStandardId(), database.getDimStyleStandardId(),
                                     database.getRegAppAcadId()};
    for (const OdDbObjectId& kept : standard)
        if (!kept.isNull() && kept == id)
            return true;
    return false;
}

// The record of a name in the table a word names: HRT_NORM, or why not.
int32_t FindNamedRecord(CHRTTableUtils& tables, const QString& table, const char16_t* name, OdDbObjectId& tableId,
                        OdDbObjectId& recordId)
{
    const int32_t result = tables.GetTableId(table, tableId);
    return result == HRT_NORM ? tables.FindRecord(tableId, NameOf(name), recordId, false) : result;
}

// The table word and the record name a description list starts with (its
// type item, then its name item): HRT_NORM, or why not.
int32_t ReadTypeAndName(const hrt_resbufW* list, QString& type, QString& name)
{
    const int32_t result = GetListTypeName(list, type);
    return result == HRT_NORM ? GetListName(list, name) : result;
}

// A copy of what a description list holds after its type and name items:
// what the record is made of. HRT_ERROR when it cannot be copied.
int32_t CopyAfterTypeAndName(const hrt_resbufW* list, hrt_resbufW*& copy)
{
    copy = nullptr;
    const hrt_resbufW* rest = list->rbnext != nullptr ? list->rbnext->rbnext : nullptr;
    return rest != nullptr && HrtDuplicateListW(rest, copy) != HRT_NORM ? HRT_ERROR : HRT_NORM;
}

} // namespace

CHRTTableUtils& CZrAPIImpl::GetTableUtils()
{
    if (!m_tableUtils)
        m_tableUtils = std::make_unique<CHRTTableUtils>(*this);
    // The map follows the drawing: it is filled on the first use after the
    // object was attached to one, so that merely opening a drawing leaves it
    // as it was read.
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database != nullptr && m_tableUtils->AttachedDatabase() != database) {
        m_tableUtils->Forget();
        m_tableUtils->Attach(database);
    }
    return *m_tableUtils;
}

template <class Work>
int32_t CZrAPIImpl::OnNamedRecord(const QString& table, const char16_t* name, Work work)
{
    try {
        OdDbObjectId tableId, recordId;
        if (const int32_t result = FindNamedRecord(GetTableUtils(), table, name, tableId, recordId); result != HRT_NORM)
            return result;
        return work(tableId, recordId);
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}

void CZrAPIImpl::ForgetTables()
{
    if (m_tableUtils)
        m_tableUtils->Forget();
}

// ---------------------------------------------------------------- names

int32_t CZrAPIImpl::ValidateSymbolNameW(const char16_t* name, int32_t kind)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr || name == nullptr)
        return HRT_ERROR;
    const QString text = QString::fromUtf16(name);
    if (kind == 0)
        return CZrUtils::IsValidBlockName(text) ? HRT_NORM : HRT_ERROR;
    if (kind == 1)
        return CZrUtils::IsValidXRefName(text) ? HRT_NORM : HRT_ERROR;
    return HRT_ERROR;
}

int32_t CZrAPIImpl::ValidateSymbolNameA(const char* name, int32_t kind)
{
    return ValidateSymbolNameW(WideArgument(name).get(), kind);
}

// ---------------------------------------------------------------- reading

hrt_resbufW* CZrAPIImpl::TableNextW(const char16_t* word, int32_t rewind)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return nullptr;
    try {
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectId tableId;
        if (tables.GetTableId(WordOf(word), tableId) != HRT_NORM)
            return nullptr;
        OdDbObjectPtr current;
        tables.GetCurrentRecord(tableId, rewind != 0, current);
        OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
        int32_t stepped = HRT_ERROR;
        if (OdDbSymbolTable::cast(table).get() != nullptr)
            stepped = tables.TableNext(tableId, rewind != 0, current.get());
        else if (OdDbDictionary::cast(table).get() != nullptr)
            stepped = tables.DictNext(tableId, rewind != 0, current.get());
        if (stepped != HRT_NORM)
            return nullptr;
        OdDbObjectId currentId;
        tables.GetCurrentId(currentId);
        if (currentId.isNull())
            return nullptr;
        return RecordDataList(tableId, currentId);
    } catch (const OdError&) {
        return nullptr;
    }
}

hrt_resbufA* CZrAPIImpl::TableNextA(const char* word, int32_t rewind)
{
    return NarrowList(TableNextW(WideArgument(word).get(), rewind));
}

hrt_resbufW* CZrAPIImpl::TableSearchW(const char16_t* word, const char16_t* name, int32_t makeNext)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return nullptr;
    hrt_name unused = {0, 0};
    if (TableObjectNameW(word, name, unused) != HRT_NORM)
        return nullptr;
    try {
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectId tableId, found;
        if (tables.GetTableId(WordOf(word), tableId) != HRT_NORM ||
            tables.FindRecord(tableId, NameOf(name), found, makeNext != 0) != HRT_NORM)
            return nullptr;
        return RecordDataList(tableId, found);
    } catch (const OdError&) {
        return nullptr;
    }
}

hrt_resbufA* CZrAPIImpl::TableSearchA(const char* word, const char* name, int32_t makeNext)
{
    return NarrowList(TableSearchW(WideArgument(word).get(), WideArgument(name).get(), makeNext));
}

int32_t CZrAPIImpl::TableObjectNameW(const char16_t* word, const char16_t* name, hrt_name out)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr || out == nullptr)
        return HRT_ERROR;
    return OnNamedRecord(WordOf(word), name, [&](const OdDbObjectId&, const OdDbObjectId& found) {
        return CZrAPI::GetADSName(out, found);
    });
}

int32_t CZrAPIImpl::TableObjectNameA(const char* word, const char* name, hrt_name out)
{
    return TableObjectNameW(WideArgument(word).get(), WideArgument(name).get(), out);
}

// ---------------------------------------------------------------- changing

int32_t CZrAPIImpl::TableModifyW(hrt_resbufW* list)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    QString type, name;
    int32_t result = ReadTypeAndName(list, type, name);
    if (result != HRT_NORM)
        return result;
    try {
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectId tableId, recordId;
        if ((result = tables.GetTableId(type, tableId)) != HRT_NORM)
            return result;
        if ((result = tables.FindRecord(tableId, OdString(name), recordId, false)) != HRT_NORM)
            return result;
        StartUndoRecord();
        OdDbObjectPtr record = recordId.openObject(OdDb::kForWrite);
        if (record.isNull())
            return HRT_ERROR;
        hrt_resbufW* copy = nullptr;
        if (CopyAfterTypeAndName(list, copy) != HRT_NORM)
            return HRT_ERROR;
        // A list the record refuses leaves it as it was and says so.
        result = EntityMaker().ApplyDataList(copy, record.get(), false);
        HrtFreeListW(copy);
        return result == HRT_NORM ? HRT_NORM : HRT_ERROR;
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::TableModifyA(hrt_resbufA* list)
{
    return WithWideList(list, HRT_ERROR, [this](hrt_resbufW* wide) { return TableModifyW(wide); });
}

int32_t CZrAPIImpl::TableMakeW(hrt_resbufW* list)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    QString type, name;
    int32_t result = ReadTypeAndName(list, type, name);
    if (result != HRT_NORM)
        return result;
    // Block definitions come from the entity maker's BLOCK ... ENDBLK lists.
    if (type == u"BLOCK")
        return HRT_ERROR;
    try {
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectId tableId;
        if ((result = tables.GetTableId(type, tableId)) != HRT_NORM)
            return result;
        if (name.size() > kLongestRecordName || !CZrUtils::IsValidBlockName(name))
            return kInvalidName;
        OdDbObjectId existing;
        if (tables.FindRecord(tableId, OdString(name), existing, false) == HRT_NORM) {
            SetErrno(AddOnErrno::kNameTaken);
            return HRT_ERROR;
        }
        OdDbObjectId madeId;
        if ((result = tables.CreateRecord(tableId, type, OdString(name), madeId)) != HRT_NORM)
            return result;

        // The list after its type and name items is what the record is made of;
        // application data is an xrecord, whose data it all is (given whole, the
        // list would end at its own type item and leave the xrecord empty).
        hrt_resbufW* copy = nullptr;
        if (CopyAfterTypeAndName(list, copy) != HRT_NORM)
            return HRT_ERROR;
        if (type == u"APPDATA") {
            hrt_resbufW* marker = HrtNewRecordW(100);
            if (marker == nullptr || (marker->resval.rstring = HrtCopyStringW(u"AcDbXrecord")) == nullptr) {
                HrtFreeListW(marker);
                HrtFreeListW(copy);
                return HRT_ERROR;
            }
            marker->rbnext = copy;
            copy = marker;
        }
        StartUndoRecord();
        OdDbObjectPtr record = madeId.openObject(OdDb::kForWrite);
        // A new layer draws continuous lines until its list names a linetype.
        if (OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(record).get())
            layer->setLinetypeObjectId(database->getLinetypeContinuousId());
        result = record.isNull() ? HRT_ERROR : EntityMaker().ApplyDataList(copy, record.get(), false);
        HrtFreeListW(copy);
        if (result != HRT_NORM) {
            // A record the list could not describe is not left half made.
            if (!record.isNull())
                record->erase(true);
            return result;
        }
        // A record that names what the drawing lacks (a linetype, a font size
        // below zero ...) is taken back.
        OdDbAuditInfo audit;
        audit.setFixErrors(false);
        audit.setPrintDest(OdDbAuditInfo::kSilent);
        bool bad = false;
        try {
            oddbAuditObject(record.get(), &audit);
            bad = audit.numErrors() > 0;
        } catch (const OdError&) {
            bad = true;
        }
        if (bad) {
            record->erase(true);
            return HRT_ERROR;
        }
        return HRT_NORM;
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::TableMakeA(hrt_resbufA* list)
{
    return WithWideList(list, HRT_ERROR, [this](hrt_resbufW* wide) { return TableMakeW(wide); });
}

int32_t CZrAPIImpl::TableSetCurrentW(const char16_t* word, const char16_t* name)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    try {
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectId tableId, recordId;
        if (tables.GetTableId(WordOf(word), tableId) != HRT_NORM)
            return HRT_ERROR;
        const int32_t found = tables.FindRecord(tableId, NameOf(name), recordId, false);
        if (found != HRT_NORM)
            return found;
        if (tableId == database->getDimStyleTableId())
            database->setDIMSTYLE(recordId);
        else if (tableId == database->getLayerTableId())
            database->setCLAYER(recordId);
        else if (tableId == database->getLinetypeTableId())
            database->setCELTYPE(recordId);
        else if (tableId == database->getTextStyleTableId())
            database->setTEXTSTYLE(recordId);
        else if (tableId == database->getUCSTableId())
            // The system's origin and axes follow its name.
            return database->setCurrentUCS(recordId) == eOk ? HRT_NORM : HRT_ERROR;
        else
            return HRT_ERROR;
        return HRT_NORM;
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::TableSetCurrentA(const char* word, const char* name)
{
    return TableSetCurrentW(WideArgument(word).get(), WideArgument(name).get());
}

int32_t CZrAPIImpl::TableRenameW(const char16_t* word, const char16_t* oldName, const char16_t* newName)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    const QString table = WordOf(word);
    if (IsWord(table, "APPID") || IsWord(table, "VPORT") || IsWord(table, "LAYOUT"))
        return HRT_ERROR;
    return OnNamedRecord(table, oldName, [&](const OdDbObjectId& tableId, const OdDbObjectId& recordId) {
        if (IsStandardRecord(*GetDatabaseIfAny(), recordId))
            return HRT_ERROR;
        if (IsWord(table, "APPDATA")) {
            OdDbDictionaryPtr entries = OdDbDictionary::cast(tableId.openObject(OdDb::kForWrite));
            if (entries.isNull() || newName == nullptr || newName[0] == 0)
                return HRT_ERROR;
            return entries->setName(NameOf(oldName), NameOf(newName)) ? HRT_NORM : HRT_ERROR;
        }
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(recordId.openObject(OdDb::kForWrite));
        if (record.isNull())
            return HRT_ERROR;
        record->setName(NameOf(newName));
        return HRT_NORM;
    });
}

int32_t CZrAPIImpl::TableRenameA(const char* word, const char* oldName, const char* newName)
{
    return TableRenameW(WideArgument(word).get(), WideArgument(oldName).get(), WideArgument(newName).get());
}

int32_t CZrAPIImpl::TablePurgeCheckW(const char16_t* word, const char16_t* name)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    const QString table = WordOf(word);
    if (IsWord(table, "VPORT") || IsWord(table, "LAYOUT"))
        return HRT_ERROR;
    return OnNamedRecord(table, name, [&](const OdDbObjectId&, const OdDbObjectId& recordId) {
        std::vector<OdDbObjectId> ids{recordId};
        database->purge(ids);
        return ids.empty() ? HRT_NORM : HRT_NONE;
    });
}

int32_t CZrAPIImpl::TablePurgeCheckA(const char* word, const char* name)
{
    return TablePurgeCheckW(WideArgument(word).get(), WideArgument(name).get());
}

int32_t CZrAPIImpl::TableDeleteW(const char16_t* word, const char16_t* name)
{
    // Only a record nothing refers to goes. The purge test also answers for
    // a drawing, a table and a record that are not there, and for the tables
    // whose records never go: each of those is the error answer here too.
    if (TablePurgeCheckW(word, name) != HRT_NONE)
        return HRT_ERROR;
    try {
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectId tableId, recordId;
        if (FindNamedRecord(tables, WordOf(word), name, tableId, recordId) != HRT_NORM ||
            IsStandardRecord(*GetDatabaseIfAny(), recordId))
            return HRT_ERROR;
        OdDbObjectPtr record = recordId.openObject(OdDb::kForWrite);
        if (record.isNull() || record->erase(true) != eOk)
            return HRT_ERROR;
        return HRT_NORM;
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::TableDeleteA(const char* word, const char* name)
{
    return TableDeleteW(WideArgument(word).get(), WideArgument(name).get());
}
