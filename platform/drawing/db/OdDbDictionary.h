#pragma once

#include "platform/drawing/db/OdDbObject.h"

#include <vector>

class OdDbDictionaryIterator;
using OdDbDictionaryIteratorPtr = OdSmartPtr<OdDbDictionaryIterator>;

// Named references to objects. Keys compare without regard to case and keep
// their spelling. A hard-owning dictionary owns its entries (files them as
// 360), a soft one only points at them (350).
class OdDbDictionary : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbDictionary);

public:
    OdDbDictionary() = default;

    OdDbObjectId getAt(const OdString& key) const;
    OdDbObjectPtr getAt(const OdString& key, OdDb::OpenMode mode) const;
    bool has(const OdString& key) const;
    bool has(OdDbObjectId id) const;
    // Enters `object` under `key`, replacing (and erasing, when owned) what
    // the key held. A new object is made resident, owned by this dictionary.
    OdDbObjectId setAt(const OdString& key, OdDbObject* object);
    // Removes the entry; answers its id (null when there was none).
    OdDbObjectId remove(const OdString& key);
    bool remove(OdDbObjectId id);
    // False when `oldName` is absent or `newName` is taken.
    bool setName(const OdString& oldName, const OdString& newName);
    OdString nameAt(OdDbObjectId id) const;
    std::uint32_t numEntries() const { return static_cast<std::uint32_t>(m_entries.size()); }
    // Creation order, or key order with `sorted`.
    OdDbDictionaryIteratorPtr newIterator(bool sorted = true) const;

    bool isTreatElementsAsHard() const { return m_hardOwner; }
    void setHardOwner(bool hard) { m_hardOwner = hard; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    struct Entry
    {
        OdString key;
        OdDbObjectId id;
    };
    const std::vector<Entry>& entries() const { return m_entries; }

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    int indexOf(const OdString& key) const;

    std::vector<Entry> m_entries;
    bool m_hardOwner = false;
    std::int16_t m_mergeStyle = 1;
    OdString m_pendingKey;
};
using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;

class OdDbDictionaryIterator : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDictionaryIterator);

public:
    explicit OdDbDictionaryIterator(std::vector<OdDbDictionary::Entry> entries) : m_entries(std::move(entries)) {}
    void addRef() override { ++m_refs; }
    void release() override;

    OdString name() const { return done() ? OdString() : m_entries[m_pos].key; }
    OdDbObjectId objectId() const { return done() ? OdDbObjectId() : m_entries[m_pos].id; }
    OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const { return objectId().openObject(mode); }
    bool done() const { return m_pos >= m_entries.size(); }
    bool next();

private:
    int m_refs = 1;
    std::vector<OdDbDictionary::Entry> m_entries;
    std::size_t m_pos = 0;
};
