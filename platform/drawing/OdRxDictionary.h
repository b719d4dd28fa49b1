#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <cstdint>

// Walks a collection. Starts on the first element (or done when empty).
class OdRxIterator : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxIterator);

public:
    virtual bool done() const = 0;
    // Moves on; false when the walk has ended.
    virtual bool next() = 0;
    virtual OdRxObjectPtr object() const = 0;
};
using OdRxIteratorPtr = OdSmartPtr<OdRxIterator>;

class OdRxDictionaryIterator : public OdRxIterator
{
    ODRX_DECLARE_MEMBERS(OdRxDictionaryIterator);

public:
    virtual OdString getKey() const = 0;
    virtual std::uint32_t id() const = 0;
};
using OdRxDictionaryIteratorPtr = OdSmartPtr<OdRxDictionaryIterator>;

// Name -> object. Ids are stable while an entry lives and iteration follows
// insertion order. Iteration walks a
// snapshot taken when the iterator was made, so entries may be added or
// removed during a walk.
class OdRxDictionary : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxDictionary);

public:
    static constexpr std::uint32_t kInvalidId = 0xFFFFFFFFu;

    virtual OdRxObjectPtr getAt(const OdString& key) const = 0;
    virtual OdRxObjectPtr getAt(std::uint32_t id) const = 0;
    // The object under `key` without taking a reference (null when absent):
    // valid while the entry stays, for look-ups on hot paths.
    virtual OdRxObject* peekAt(const OdString& key) const { return getAt(key).get(); }
    // Enters `object` under `key` and answers the object it replaced (or null).
    // A null object throws OdError(eInvalidInput).
    virtual OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, std::uint32_t* pRetId = nullptr) = 0;
    // Answers the removed object, or null when the key was absent.
    virtual OdRxObjectPtr remove(const OdString& key) = 0;
    virtual OdRxObjectPtr remove(std::uint32_t id) = 0;
    virtual bool has(const OdString& key) const = 0;
    virtual bool has(std::uint32_t id) const = 0;
    virtual std::uint32_t idAt(const OdString& key) const = 0;
    // The key with the spelling it was entered with.
    virtual OdString keyAt(std::uint32_t id) const = 0;
    virtual std::uint32_t numEntries() const = 0;
    virtual OdRxDictionaryIteratorPtr newIterator() const = 0;
    virtual bool isCaseSensitive() const = 0;
    // Removes every entry.
    virtual void clear() = 0;
    // Counts every change of the entries (put, replace, remove, clear), so a
    // caller may keep what it looked up until the count moves.
    virtual std::uint64_t changeCount() const = 0;
};
using OdRxDictionaryPtr = OdSmartPtr<OdRxDictionary>;

// A dictionary whose keys compare exactly.
OdRxDictionaryPtr odrxCreateRxDictionary();
// A dictionary whose keys compare without regard to case and keep the
// spelling they were entered with.
OdRxDictionaryPtr odrxCreateCaseInsensitiveRxDictionary();

// The platform's run-time registry (exact keys: "ODDB_SYSVARDICT",
// "OdEditor", "OdRxEvent", "OdCrypt", ...). Created on first use.
OdRxDictionary* odrxSysRegistry();
// Services by name, kept in the registry under "ServiceDictionary".
OdRxDictionary* odrxServiceDictionary();

// One entry of a long-lived dictionary (the registry, the class dictionary)
// that a hot path asks for by a fixed key, looked up again only once the
// dictionary has changed (every put, replace, remove and clear moves its
// change count). No reference is taken: the object is valid while the entry
// stays, which the count tells. Each caller keeps its own, per thread, beside
// the code that asks.
class OdRxDictionaryEntryCache
{
public:
    explicit OdRxDictionaryEntryCache(const OdChar* key) : m_key(key) {}
    OdRxObject* peek(const OdRxDictionary& dictionary)
    {
        if (&dictionary != m_dictionary || dictionary.changeCount() != m_seenChanges) {
            m_object = dictionary.peekAt(m_key);
            m_dictionary = &dictionary;
            m_seenChanges = dictionary.changeCount();
        }
        return m_object;
    }

private:
    OdString m_key;
    const OdRxDictionary* m_dictionary = nullptr;
    std::uint64_t m_seenChanges = 0;
    OdRxObject* m_object = nullptr;
};

// The registry key of the system-variable dictionary.
inline constexpr const OdChar* kSysVarDictionaryKey = u"ODDB_SYSVARDICT";
// Creates an empty case-insensitive system-variable dictionary, enters it in
// the registry (replacing any earlier one) and answers it. Platform start-up
// calls this and then fills the platform's own entries.
OdRxDictionaryPtr odrxCreateSysVarDictionary();
// The registry's system-variable dictionary, or null before start-up.
OdRxDictionaryPtr odrxSysVarDictionary();
