/*
 * Stores named object references in a vector kept in insertion order and searched linearly,
 * ignoring case. Lookup by key, replacement, removal and renaming all go through indexOf, while
 * iteration works on a filtered snapshot. Erasing an object does not drop its entry: the entry
 * stays in the vector and the readers that care filter it out. DXF input rebuilds the vector from
 * pairs of a key followed by an id, holding the key in m_pendingKey between the two groups.
 */
#include "platform/drawing/db/OdDbDictionary.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <algorithm>

ODDB_DEFINE_MEMBERS(OdDbDictionary, OdDbObject, "DICTIONARY")
ODRX_DEFINE_MEMBERS_IMPL(OdDbDictionaryIterator, OdRxObject::desc(), nullptr, 0, 0, 0, "OdDbDictionaryIterator", "", "",
                         true)

void OdDbDictionaryIterator::release()
{
    // The count starts at 1 for the creator, so the release that matches creation deletes the
    // iterator.
    if (--m_refs == 0)
        delete this;
}

bool OdDbDictionaryIterator::next()
{
    // At the end the position stays put, so further calls keep answering false.
    if (!done())
        ++m_pos;
    return !done();
}

int OdDbDictionary::indexOf(const OdString& key) const
{
    // Erased entries match too, so their key still counts as taken for setAt and setName.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key.iCompare(key) == 0)
            return static_cast<int>(i);
    return -1;
}

OdDbObjectId OdDbDictionary::getAt(const OdString& key) const
{
    const int i = indexOf(key);
    if (i < 0)
        return OdDbObjectId();
    const OdDbObjectId id = m_entries[static_cast<std::size_t>(i)].id;
    // An entry whose object is erased answers null, the same as a missing key.
    return id.isErased() ? OdDbObjectId() : id;
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& key, OdDb::OpenMode mode) const
{
    return getAt(key).openObject(mode);
}

bool OdDbDictionary::has(const OdString& key) const
{
    return !getAt(key).isNull();
}

bool OdDbDictionary::has(OdDbObjectId id) const
{
    // Unlike the lookup by key, this also finds an entry whose object is erased.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
}

OdDbObjectId OdDbDictionary::setAt(const OdString& key, OdDbObject* object)
{
    if (key.isEmpty() || !object)
        throw OdError(eInvalidInput);
    OdDbDatabase* db = database();
    assertWriteEnabled();
    OdDbObjectId id = object->objectId();
    // Only a new object is added to the database with this dictionary as owner; a resident one is
    // entered by id and its owner is not changed here.
    if (object->isNewObject()) {
        if (!db)
            throw OdError(eNotApplicable);
        id = db->addOdDbObject(object, objectId());
    }
    const int i = indexOf(key);
    if (i >= 0) {
        Entry& e = m_entries[static_cast<std::size_t>(i)];
        // Entering the same object again under its key must not erase it, hence the id comparison.
        if (e.id != id && m_hardOwner) {
            OdDbObjectPtr old = e.id.openObject(OdDb::kForWrite);
            if (!old.isNull())
                old->erase();
        }
        // Replacement keeps the entry's position and the spelling the key already had.
        e.id = id;
    } else {
        m_entries.push_back({key, id});
    }
    return id;
}

OdDbObjectId OdDbDictionary::remove(const OdString& key)
{
    const int i = indexOf(key);
    if (i < 0)
        return OdDbObjectId();
    assertWriteEnabled();
    const OdDbObjectId id = m_entries[static_cast<std::size_t>(i)].id;
    m_entries.erase(m_entries.begin() + i);
    return id;
}

bool OdDbDictionary::remove(OdDbObjectId id)
{
    // Removes the first entry holding the id; another key for the same object stays.
    const OdString key = nameAt(id);
    return !key.isEmpty() && !remove(key).isNull();
}

bool OdDbDictionary::setName(const OdString& oldName, const OdString& newName)
{
    const int i = indexOf(oldName);
    if (i < 0 || newName.isEmpty())
        return false;
    const int other = indexOf(newName);
    // Finding the entry itself is allowed, so a name can change in case alone.
    if (other >= 0 && other != i)
        return false;
    assertWriteEnabled();
    m_entries[static_cast<std::size_t>(i)].key = newName;
    return true;
}

OdString OdDbDictionary::nameAt(OdDbObjectId id) const
{
    for (const Entry& e : m_entries)
        if (e.id == id)
            return e.key;
    return OdString();
}

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator(bool sorted) const
{
    std::vector<Entry> live;
    // The iterator gets its own list, so later changes to the dictionary do not disturb a running
    // iteration.
    for (const Entry& e : m_entries)
        if (!e.id.isErased())
            live.push_back(e);
    if (sorted)
        std::stable_sort(live.begin(), live.end(),
                         [](const Entry& a, const Entry& b) { return a.key.iCompare(b.key) < 0; });
    // The iterator is born with one reference, which the smart pointer takes over by attaching
    // instead of adding another.
    return OdDbDictionaryIteratorPtr(new OdDbDictionaryIterator(std::move(live)), kOdRxObjAttach);
}

void OdDbDictionary::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbDictionary"));
    filer->wrInt16(280, m_hardOwner ? 1 : 0);
    filer->wrInt16(281, m_mergeStyle);
    const bool image = filer->filerType() == 0;
    for (const Entry& e : m_entries) {
        // A filer of type 0 also receives entries whose objects are erased; null ids are skipped
        // for every filer.
        if (e.id.isNull() || (!image && e.id.isErased()))
            continue;
        filer->wrString(3, e.key);
        // Owned entries are filed as owning references.
        OdDbObjectPtr obj = e.id.openObject(OdDb::kForRead, true);
        // The object's actual owner decides the group code, not m_hardOwner, so one dictionary can
        // file both 360 and 350. Erased objects are opened as well, to learn their owner.
        const bool owned = !obj.isNull() && obj->ownerId() == objectId();
        filer->wrObjectId(owned ? 360 : 350, e.id);
    }
}

OdResult OdDbDictionary::dxfInFields(OdDbDxfFiler* filer)
{
    // Reading replaces the entries, and a key left over from an earlier read must not pair with
    // the first id of this one.
    m_entries.clear();
    m_pendingKey = OdString();
    return OdDbObject::dxfInFields(filer);
}

bool OdDbDictionary::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 280:
        m_hardOwner = filer->rdInt16() != 0;
        return true;
    case 281:
        m_mergeStyle = filer->rdInt16();
        return true;
    case 3:
        m_pendingKey = filer->rdString();
        return true;
    case 350:
    case 360: {
        const OdDbObjectId id = filer->rdObjectId();
        // An id without a preceding key, or a null id, adds nothing. The key is cleared either
        // way, so each key serves one id at most.
        if (!m_pendingKey.isEmpty() && !id.isNull())
            m_entries.push_back({m_pendingKey, id});
        m_pendingKey = OdString();
        return true;
    }
    default:
        return OdDbObject::dxfInField(filer, code, subclass);
    }
}
