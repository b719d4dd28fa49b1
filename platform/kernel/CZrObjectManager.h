#pragma once

#include "platform/drawing/OdGeExtents3d.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>

class OdDbObject;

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

// An object's entry: its record and whether the record is current (bit 0).
class CZrObjectCtx
{
public:
  uint32_t GetFlags() const { return m_flags; }
  void SetFlags(uint32_t flags) { m_flags = flags; }
  CZrObjectExtentsRecord& Record() { return m_record; }

private:
  uint32_t m_flags = 0;
  CZrObjectExtentsRecord m_record{};
};

// The kernel's per-object cache. Entries are keyed by the object itself and
// dropped when the object changes or goes away, so an address used again by
// a later object never finds an earlier object's boxes.
class CZrObjectManager
{
public:
  // The object's entry, made when missing; `added` tells whether this call made it.
  CZrObjectCtx* InsertObj(const OdDbObject* object, bool& added);
  void ResetObj(const OdDbObject* object);
  void Clear() { m_entries.clear(); }
  std::size_t Size() const { return m_entries.size(); }

private:
  std::unordered_map<const OdDbObject*, CZrObjectCtx> m_entries;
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
