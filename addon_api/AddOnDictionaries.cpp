// Dictionaries for add-ons: adding, removing, stepping through, searching and
// renaming entries by entity name and key, and the named-objects dictionary.
#include "addon_api/CHRTWrapper.h"
#include "addon_api/CHRTTableUtils.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/kernel/HrtResBuf.h"

namespace {

// A missing key is treated as an empty one, which lets the callers hand it to the dictionary
// without a null test of their own.
OdString KeyText(const char16_t* key)
{
    return OdString(key ? key : u"");
}

// The narrow forms take c_str() of this temporary; it lives until the wide call returns, so the
// wide forms must not keep the pointer.
std::u16string WideKey(const char* key)
{
    return HrtNarrowToString(key).toStdU16String();
}

} // namespace

// The dictionary an add-on names, open as asked; null when the name does not
// convert or names something else.
static OdDbDictionaryPtr OpenNamedDictionary(const hrt_name name, OdDb::OpenMode mode)
{
    OdDbObjectId id;
    if (name == nullptr || CZrAPI::GetObjectId(id, name) != HRT_NORM || id.isNull())
        return OdDbDictionaryPtr();
    // The cast turns an object of another kind into null, so callers need a single null test for
    // all failures.
    return OdDbDictionary::cast(id.openObject(mode));
}

// The data list of an entry, built by the same entity query add-ons use. The id has to become an
// add-on name first; a null id or a failed conversion gives no list.
hrt_resbufW* CZrAPIImpl::DataListOf(const OdDbObjectId& id)
{
    hrt_name name = {0, 0};
    if (id.isNull() || CZrAPI::GetADSName(name, id) != HRT_NORM)
        return nullptr;
    return GetEntityDataW(name, 0);
}

int32_t CZrAPIImpl::DictionaryAddW(const hrt_name dictionary, const char16_t* key, const hrt_name object)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr || key == nullptr || key[0] == 0)
        return HRT_ERROR;
    try {
        OdDbObjectId objectId;
        // The object is resolved before the dictionary is opened for writing, so a bad object name
        // never opens it.
        if (object == nullptr || CZrAPI::GetObjectId(objectId, object) != HRT_NORM || objectId.isNull())
            return HRT_ERROR;
        OdDbDictionaryPtr entries = OpenNamedDictionary(dictionary, OdDb::kForWrite);
        // A taken key keeps its entry.
        if (entries.isNull() || entries->has(KeyText(key)))
            return HRT_ERROR;
        OdDbObjectPtr entry = objectId.openObject(OdDb::kForWrite);
        // An entry has to live in the same database as the dictionary; an object from another
        // drawing is refused.
        if (entry.isNull() || entry->database() != entries->database())
            return HRT_ERROR;
        return entries->setAt(KeyText(key), entry.get()).isNull() ? HRT_ERROR : HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::DictionaryAddA(const hrt_name dictionary, const char* key, const hrt_name object)
{
    // The null test keeps a missing key null for the wide form, which refuses it.
    return DictionaryAddW(dictionary, key ? WideKey(key).c_str() : nullptr, object);
}

int32_t CZrAPIImpl::DictionaryRemoveW(const hrt_name dictionary, const char16_t* key, hrt_name removed)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr || removed == nullptr)
        return HRT_ERROR;
    try {
        OdDbDictionaryPtr entries = OpenNamedDictionary(dictionary, OdDb::kForWrite);
        if (entries.isNull() || !entries->has(KeyText(key)))
            return HRT_ERROR;
        // Removal gives back the id of the former entry. That id is turned into the name handed to
        // the caller, so the object can still be reached once its key is gone.
        const OdDbObjectId id = entries->remove(KeyText(key));
        if (id.isNull())
            return HRT_ERROR;
        return CZrAPI::GetADSName(removed, id);
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::DictionaryRemoveA(const hrt_name dictionary, const char* key, hrt_name removed)
{
    return DictionaryRemoveW(dictionary, key ? WideKey(key).c_str() : nullptr, removed);
}

// One step of a walk: a nonzero rewind starts over at the first entry, 0 goes on from the current
// one. The position is kept in the shared table utilities, not in the dictionary; the end of the
// walk and a failure both give null.
hrt_resbufW* CZrAPIImpl::DictionaryNextW(const hrt_name dictionary, int32_t rewind)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return nullptr;
    try {
        OdDbObjectId dictionaryId;
        if (dictionary == nullptr || CZrAPI::GetObjectId(dictionaryId, dictionary) != HRT_NORM || dictionaryId.isNull())
            return nullptr;
        // The current entry is the one the symbol tables step and search with
        // too: a table step in between ends a dictionary walk.
        CHRTTableUtils& tables = GetTableUtils();
        OdDbObjectPtr current;
        // The current record is fetched before the step because DictNext takes it as its starting
        // point.
        tables.GetCurrentRecord(dictionaryId, rewind != 0, current);
        if (OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead)).isNull())
            return nullptr;
        if (tables.DictNext(dictionaryId, rewind != 0, current.get()) != HRT_NORM)
            return nullptr;
        // The old entry is let go before the new one is asked for and opened for its data.
        current = nullptr;
        OdDbObjectId entry;
        tables.GetCurrentId(entry);
        return entry.isNull() ? nullptr : DataListOf(entry);
    } catch (...) {
        return nullptr;
    }
}

hrt_resbufA* CZrAPIImpl::DictionaryNextA(const hrt_name dictionary, int32_t rewind)
{
    hrt_resbufW* wide = DictionaryNextW(dictionary, rewind);
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    // The wide list is only a stage on the way to the narrow one and is freed here; the caller
    // owns the narrow list.
    HrtFreeListW(wide);
    return narrow;
}

// With setNext nonzero the search also moves the shared position, so a following DictionaryNextW
// goes on from there.
hrt_resbufW* CZrAPIImpl::DictionarySearchW(const hrt_name dictionary, const char16_t* key, int32_t setNext)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return nullptr;
    try {
        OdDbDictionaryPtr entries = OpenNamedDictionary(dictionary, OdDb::kForRead);
        if (entries.isNull())
            return nullptr;
        const OdDbObjectId dictionaryId = entries->objectId();
        // Only the id is needed from here on, so the dictionary is released before FindRecord
        // works with it.
        entries = nullptr;
        OdDbObjectId found;
        if (GetTableUtils().FindRecord(dictionaryId, KeyText(key), found, setNext != 0) != HRT_NORM)
            return nullptr;
        return DataListOf(found);
    } catch (...) {
        return nullptr;
    }
}

hrt_resbufA* CZrAPIImpl::DictionarySearchA(const hrt_name dictionary, const char* key, int32_t setNext)
{
    hrt_resbufW* wide = DictionarySearchW(dictionary, key ? WideKey(key).c_str() : nullptr, setNext);
    hrt_resbufA* narrow = HrtConvertListToA(wide);
    HrtFreeListW(wide);
    return narrow;
}

int32_t CZrAPIImpl::DictionaryRenameW(const hrt_name dictionary, const char16_t* oldKey, const char16_t* newKey)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    try {
        OdDbObjectId id;
        if (dictionary == nullptr || CZrAPI::GetObjectId(id, dictionary) != HRT_NORM || id.isNull())
            return HRT_ERROR;
        OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
        OdDbDictionaryPtr entries = OdDbDictionary::cast(object);
        // Kept as add-ons know it: a first argument that is no dictionary gives 0.
        if (entries.isNull())
            return 0;
        // The new key must be free and the old one present. Renaming "A" to "A" is refused too,
        // since the new key is already taken.
        if (newKey == nullptr || newKey[0] == 0 || entries->has(KeyText(newKey)) || !entries->has(KeyText(oldKey)))
            return HRT_ERROR;
        return entries->setName(KeyText(oldKey), KeyText(newKey)) ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CZrAPIImpl::DictionaryRenameA(const hrt_name dictionary, const char* oldKey, const char* newKey)
{
    return DictionaryRenameW(dictionary, oldKey ? WideKey(oldKey).c_str() : nullptr,
                             newKey ? WideKey(newKey).c_str() : nullptr);
}

int32_t CZrAPIImpl::GetNamedObjectsDictionary(hrt_name name)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || name == nullptr)
        return HRT_ERROR;
    // The dictionary's name is the starting point for the other calls here, which take a
    // dictionary by such a name.
    return CZrAPI::GetADSName(name, database->getNamedObjectsDictionaryId());
}
