/*
 * Keeps objects under string keys and builds the process-wide registry, the service dictionary and
 * the system-variable dictionary on that one container. A key goes through a hash index to an id,
 * and the id is the position of a slot holding the spelling and the object. Iterators work on
 * their own copy of the live slots. Each change to the entries raises a counter, which the
 * per-thread cache behind the system-variable look-up compares to decide whether its remembered
 * pointer still holds.
 */
#include "platform/drawing/OdRxDictionary.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <string_view>
#include <unordered_map>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject)

namespace {

// Keys are hashed and compared through the dictionary's own folding, so a
// look-up never builds a folded copy of the key it is given.
struct KeyHash
{
    using is_transparent = void;
    // Must equal the flag in KeyEqual: if only the comparison folded, "Abc" and "ABC" would be
    // equal yet normally hash apart, and look-ups would miss.
    bool fold = false;
    std::size_t operator()(std::u16string_view key) const
    {
        std::size_t hash = 1469598103934665603ull; // FNV-1a
        for (OdChar ch : key) {
            hash ^= static_cast<std::size_t>(fold ? odFoldCase(ch) : ch);
            hash *= 1099511628211ull;
        }
        return hash;
    }
    std::size_t operator()(const std::u16string& key) const { return (*this)(std::u16string_view(key)); }
};

struct KeyEqual
{
    using is_transparent = void;
    bool fold = false;
    bool operator()(std::u16string_view a, std::u16string_view b) const
    {
        // Folding works unit by unit and never changes a length, so keys of different sizes cannot
        // match in either mode.
        if (a.size() != b.size())
            return false;
        if (!fold)
            return a == b;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && odFoldCase(a[i]) != odFoldCase(b[i]))
                return false;
        return true;
    }
};

struct DictionaryEntry
{
    OdString key;
    OdRxObjectPtr object;
};

class SnapshotIterator : public OdRxDictionaryIterator
{
public:
    // The copied entries hold references, so an object removed from the dictionary during a walk
    // stays alive until the iterator goes.
    explicit SnapshotIterator(std::vector<std::pair<std::uint32_t, DictionaryEntry>> entries)
        : m_entries(std::move(entries))
    {}
    bool done() const override { return m_position >= m_entries.size(); }
    // With two entries the first call answers true and the second false; further calls stay at the
    // end.
    bool next() override
    {
        if (!done())
            ++m_position;
        return !done();
    }
    OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_entries[m_position].second.object; }
    OdString getKey() const override { return done() ? OdString() : m_entries[m_position].second.key; }
    std::uint32_t id() const override { return done() ? OdRxDictionary::kInvalidId : m_entries[m_position].first; }

private:
    std::vector<std::pair<std::uint32_t, DictionaryEntry>> m_entries;
    std::size_t m_position = 0;
};

// Entries live in slots whose index is the entry's id; a hash of the
// (folded, for the case-insensitive kind) key finds the slot.
class RxDictionaryImpl : public OdRxDictionary
{
public:
    explicit RxDictionaryImpl(bool caseSensitive)
        : m_caseSensitive(caseSensitive), m_index(16, KeyHash{!caseSensitive}, KeyEqual{!caseSensitive})
    {}

    OdRxObjectPtr getAt(const OdString& key) const override
    {
        const auto id = idAt(key);
        return id == kInvalidId ? OdRxObjectPtr() : m_slots[id].object;
    }

    OdRxObjectPtr getAt(std::uint32_t id) const override { return has(id) ? m_slots[id].object : OdRxObjectPtr(); }
    OdRxObject* peekAt(const OdString& key) const override
    {
        const auto id = idAt(key);
        return id == kInvalidId ? nullptr : m_slots[id].object.get();
    }

    // Replacing keeps the entry's id and its place in the iteration. The slot takes the new
    // spelling while the index keeps the first one; that works because the two differ at most by
    // case, which the index ignores in that mode. Putting the same object again still counts as a
    // change.
    OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, std::uint32_t* pRetId) override
    {
        if (!object)
            throw OdError(eInvalidInput);
        const auto found = m_index.find(std::u16string_view(key.text()));
        if (found != m_index.end()) {
            ++m_changes;
            DictionaryEntry& entry = m_slots[found->second];
            OdRxObjectPtr previous = entry.object;
            entry.object = object;
            entry.key = key;
            if (pRetId)
                *pRetId = found->second;
            return previous;
        }
        // Slots are never reused, so iteration follows insertion order.
        const auto id = static_cast<std::uint32_t>(m_slots.size());
        // The id is the slot count before the push. After putting a, b and c (ids 0, 1, 2) and
        // removing b, putting b again gives id 3 and the order a, c, b.
        m_slots.push_back(DictionaryEntry{key, object});
        m_index.emplace(key.text(), id);
        ++m_changes;
        if (pRetId)
            *pRetId = id;
        return OdRxObjectPtr();
    }

    OdRxObjectPtr remove(const OdString& key) override { return remove(idAt(key)); }

    // An absent key arrives here as kInvalidId, which has() rejects. The removed object is handed
    // to the caller, so its last reference cannot go before slot and index agree again.
    OdRxObjectPtr remove(std::uint32_t id) override
    {
        if (!has(id))
            return OdRxObjectPtr();
        DictionaryEntry removed = std::move(m_slots[id]);
        // A null object marks a vacated slot; has() and newIterator() rely on it.
        m_slots[id] = DictionaryEntry{};
        m_index.erase(m_index.find(std::u16string_view(removed.key.text())));
        ++m_changes;
        return removed.object;
    }

    bool has(const OdString& key) const override { return idAt(key) != kInvalidId; }
    bool has(std::uint32_t id) const override { return id < m_slots.size() && !m_slots[id].object.isNull(); }

    std::uint32_t idAt(const OdString& key) const override
    {
        const auto found = m_index.find(std::u16string_view(key.text()));
        return found == m_index.end() ? kInvalidId : found->second;
    }

    OdString keyAt(std::uint32_t id) const override { return has(id) ? m_slots[id].key : OdString(); }
    // Counts the index, since m_slots also contains vacated slots.
    std::uint32_t numEntries() const override { return static_cast<std::uint32_t>(m_index.size()); }

    OdRxDictionaryIteratorPtr newIterator() const override
    {
        std::vector<std::pair<std::uint32_t, DictionaryEntry>> snapshot;
        snapshot.reserve(m_index.size());
        for (std::uint32_t id = 0; id < m_slots.size(); ++id)
            if (!m_slots[id].object.isNull())
                snapshot.emplace_back(id, m_slots[id]);
        return OdRxObjectImpl<SnapshotIterator, OdRxDictionaryIterator>::createObject(std::move(snapshot));
    }

    bool isCaseSensitive() const override { return m_caseSensitive; }
    std::uint64_t changeCount() const override { return m_changes; }

    void clear() override
    {
        // Entries are released after the dictionary is consistent again, so an
        // object whose destruction looks into this dictionary sees it empty.
        std::vector<DictionaryEntry> released;
        // Ids start from 0 again after this, so an id kept across a clear may name a different
        // entry.
        released.swap(m_slots);
        m_index.clear();
        ++m_changes;
    }

private:
    bool m_caseSensitive;
    // Only ever goes up, even in clear(); starting over could repeat a count that a cache has
    // already seen and make it keep a stale pointer.
    std::uint64_t m_changes = 0;
    std::vector<DictionaryEntry> m_slots;
    // Keys as entered; the hash and equality fold them when case is ignored.
    std::unordered_map<std::u16string, std::uint32_t, KeyHash, KeyEqual> m_index;
};

} // namespace

OdRxDictionaryPtr odrxCreateRxDictionary()
{
    return OdRxObjectImpl<RxDictionaryImpl, OdRxDictionary>::createObject(true);
}

OdRxDictionaryPtr odrxCreateCaseInsensitiveRxDictionary()
{
    return OdRxObjectImpl<RxDictionaryImpl, OdRxDictionary>::createObject(false);
}

OdRxDictionary* odrxSysRegistry()
{
    // The registry is the platform's one process-wide root. Platform shut-down
    // empties it; the object itself is never destroyed, so that process exit
    // never releases entries whose owners are already gone.
    static OdRxDictionary* registry = new OdStaticRxObject<RxDictionaryImpl>(true);
    return registry;
}

OdRxDictionary* odrxServiceDictionary()
{
    static const OdString key(u"ServiceDictionary");
    OdRxObjectPtr existing = odrxSysRegistry()->getAt(key);
    if (existing.isNull()) {
        OdRxDictionaryPtr services = odrxCreateRxDictionary();
        odrxSysRegistry()->putAt(key, services.get());
        // The registry's reference keeps the dictionary alive after the local pointer goes, so the
        // result is valid only while that entry stays.
        return services.get();
    }
    OdRxDictionaryPtr services = OdRxDictionary::cast(existing.get());
    if (services.isNull())
        throw OdError_NotThatKindOfClass(existing->isA(), OdRxDictionary::desc());
    return services.get();
}

OdRxDictionaryPtr odrxCreateSysVarDictionary()
{
    OdRxDictionaryPtr dictionary = odrxCreateCaseInsensitiveRxDictionary();
    // The put moves the registry's change count, so each thread's cache in odrxSysVarDictionary()
    // looks the new dictionary up on its next call.
    odrxSysRegistry()->putAt(OdString(kSysVarDictionaryKey), dictionary.get());
    return dictionary;
}

OdRxDictionaryPtr odrxSysVarDictionary()
{
    // Every variable set or read by name asks for the dictionary.
    thread_local OdRxDictionaryEntryCache entry(kSysVarDictionaryKey);
    // Changes to the variables themselves do not move the registry's count, so the remembered
    // pointer survives them; a change to any registry entry causes one fresh look-up.
    return OdRxDictionary::cast(entry.peek(*odrxSysRegistry()));
}
