#pragma once

#include "platform/drawing/OdGeExtents3d.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

class CZrHRTCache;
class OdDbObject;
struct hrt_resbufW;

// The per-object record of measured boxes: the box of a plain request, the
// box of a variant request, and which of the two hold a value.
#pragma pack(push, 4)
struct CZrObjectExtentsRecord
{
    double plain[6];
    double variant[6];
    uint32_t validity; // bit 0: plain holds a value; bit 1: variant does

    // The packed layout leaves the boxes on 4-byte boundaries inside an entry,
    // so they are only ever copied as bytes, never read as doubles in place.
    void SetBox(bool variantBox, const double (&values)[6])
    {
        std::memcpy(reinterpret_cast<unsigned char*>(this) + BoxOffset(variantBox), values, sizeof values);
    }
    void GetBox(bool variantBox, double (&values)[6]) const
    {
        std::memcpy(values, reinterpret_cast<const unsigned char*>(this) + BoxOffset(variantBox), sizeof values);
    }

private:
    static std::size_t BoxOffset(bool variantBox) { return variantBox ? sizeof(double[6]) : 0; }
};
#pragma pack(pop)
static_assert(sizeof(CZrObjectExtentsRecord) == 100, "the record is exchanged with its fixed layout");

// An object's entry: its record and whether the record is current (bit 0),
// and the data lists add-ons were given for it.
class CZrObjectCtx
{
public:
    CZrObjectCtx();
    ~CZrObjectCtx();
    CZrObjectCtx(const CZrObjectCtx&) = delete;
    CZrObjectCtx& operator=(const CZrObjectCtx&) = delete;

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    CZrObjectExtentsRecord& Record() { return m_record; }
    // The entry's data lists, made on first use.
    CZrHRTCache& GetHRTCache();
    // The entry's data lists when any were kept, else null.
    const CZrHRTCache* FindHRTCache() const { return m_hrtCache.get(); }

private:
    uint32_t m_flags = 0;
    CZrObjectExtentsRecord m_record{};
    std::unique_ptr<CZrHRTCache> m_hrtCache;
};

// The kernel's per-object cache. Entries are keyed by the object itself and
// dropped when the object changes or goes away, so an address used again by
// a later object never finds an earlier object's boxes.
class CZrObjectManager
{
public:
    // The object's entry, made when missing; `added` tells whether this call made it.
    CZrObjectCtx* InsertObj(const OdDbObject* object, bool& added);
    // The object changed or goes away. Every change also moves the change
    // count on, which retires the data lists of all objects: a list names
    // other objects, which may be the ones that changed.
    void ResetObj(const OdDbObject* object);
    // Drops an entry that was made but never filled; nothing changed.
    void DropObj(const OdDbObject* object) { m_entries.erase(object); }
    void Clear() { m_entries.clear(); }
    std::size_t Size() const { return m_entries.size(); }
    std::uint64_t ChangeCount() const { return m_changes; }

    // A copy of the object's kept data list (with or without default values)
    // for the caller to free; null when none is current.
    hrt_resbufW* CopyDataList(const OdDbObject* object, bool withDefaults) const;
    // Keeps a copy of the object's data list as of now.
    void KeepDataList(const OdDbObject* object, bool withDefaults, const hrt_resbufW* list);

private:
    std::unordered_map<const OdDbObject*, CZrObjectCtx> m_entries;
    std::uint64_t m_changes = 0;
};

// Holds an object's cache entry for one measuring operation: an entry this
// scope made is dropped again at the end unless the operation filled it.
class ObjectCacheScope
{
public:
    explicit ObjectCacheScope(CZrObjectManager& manager) : m_manager(manager) {}
    ~ObjectCacheScope();
    ObjectCacheScope(const ObjectCacheScope&) = delete;
    ObjectCacheScope& operator=(const ObjectCacheScope&) = delete;

    CZrObjectCtx* Insert(const OdDbObject* object);
    void Keep() { m_owning = false; }
    CZrObjectCtx* Context() const { return m_context; }

private:
    CZrObjectManager& m_manager;
    const OdDbObject* m_object = nullptr;
    CZrObjectCtx* m_context = nullptr;
    bool m_owning = true;
};
