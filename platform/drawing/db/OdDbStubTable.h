#pragma once

#include "platform/drawing/db/OdDbStub.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Every slot of a database and the look-up from handle to slot.
//
// Slots are made in pages and stay where they are until the database goes,
// so an id (a slot's address) stays valid. The look-up is an open-addressed
// table of slot numbers, four bytes a place, instead of a heap node per
// handle: a drawing of a million objects spends about 8 bytes an object on
// it.
class OdDbStubTable
{
public:
  // Both where the objects' class is known: a slot holds its object.
  OdDbStubTable();
  ~OdDbStubTable();
  OdDbStubTable(const OdDbStubTable&) = delete;
  OdDbStubTable& operator=(const OdDbStubTable&) = delete;

  // The slot of `handle`; null when there is none.
  OdDbStub* find(std::uint64_t handle) const;
  std::size_t count(std::uint64_t handle) const { return find(handle) ? 1 : 0; }
  // A new slot for a handle that has none.
  OdDbStub* add(OdDbDatabase* db, OdDbHandle handle);
  // Gives a slot another handle, one that has no slot.
  void rehandle(OdDbStub* stub, OdDbHandle handle);
  std::size_t size() const { return m_count; }
  // Room for `slotCount` slots in all without the look-up growing.
  void reserve(std::size_t slotCount);
  // The memory the slots and the look-up take, in bytes.
  std::size_t memoryBytes() const;

  // Iterating gives (handle, slot) pairs in the order the slots were made.
  class Slot
  {
  public:
    explicit Slot(OdDbStub* stub) : m_stub(stub) {}
    OdDbStub* operator->() const { return m_stub; }
    OdDbStub* get() const { return m_stub; }

  private:
    OdDbStub* m_stub;
  };
  class iterator
  {
  public:
    iterator(const OdDbStubTable* table, std::size_t index) : m_table(table), m_index(index) {}
    std::pair<std::uint64_t, Slot> operator*() const
    {
      OdDbStub* stub = m_table->slot(m_index);
      return {stub->m_handle.value(), Slot(stub)};
    }
    iterator& operator++()
    {
      ++m_index;
      return *this;
    }
    bool operator!=(const iterator& other) const { return m_index != other.m_index; }
    bool operator==(const iterator& other) const { return m_index == other.m_index; }

  private:
    const OdDbStubTable* m_table;
    std::size_t m_index;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, m_count); }

private:
  static constexpr std::size_t kPageBits = 10;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  OdDbStub* slot(std::size_t index) const { return &m_pages[index >> kPageBits][index & (kPageSize - 1)]; }
  std::size_t home(std::uint64_t handle) const;
  // The look-up's place holding `handle`, or the empty place where it would go.
  std::size_t placeOf(std::uint64_t handle) const;
  void insert(std::uint32_t index);
  void remove(std::uint64_t handle);
  void rebuild(std::size_t places);

  std::vector<std::unique_ptr<OdDbStub[]>> m_pages;
  std::vector<std::uint32_t> m_places; // a power of two of them, or none
  std::size_t m_count = 0;
};
