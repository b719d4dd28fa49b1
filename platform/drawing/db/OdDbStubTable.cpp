#include "platform/drawing/db/OdDbStubTable.h"

#include "platform/drawing/db/OdDbObject.h"

#include <algorithm>
#include <bit>
#include <new>

namespace {
// At most this many places in eight hold a slot before the look-up grows.
constexpr std::size_t kFullEighths = 7;
} // namespace

OdDbStubTable::OdDbStubTable() = default;
OdDbStubTable::~OdDbStubTable() = default;

std::size_t OdDbStubTable::home(std::uint64_t handle) const
{
  // Handles of a drawing run mostly in sequence: mixing the bits spreads
  // them over the table; the high bits of the product are the best mixed.
  const std::uint64_t mixed = handle * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed >> (64 - std::countr_zero(m_places.size())));
}

std::size_t OdDbStubTable::placeOf(std::uint64_t handle) const
{
  const std::size_t mask = m_places.size() - 1;
  for (std::size_t place = home(handle);; place = (place + 1) & mask) {
    const std::uint32_t index = m_places[place];
    if (index == kNoSlot || slot(index)->m_handle.value() == handle)
      return place;
  }
}

OdDbStub* OdDbStubTable::find(std::uint64_t handle) const
{
  if (m_places.empty())
    return nullptr;
  const std::uint32_t index = m_places[placeOf(handle)];
  return index == kNoSlot ? nullptr : slot(index);
}

OdDbStub* OdDbStubTable::add(OdDbDatabase* db, OdDbHandle handle)
{
  if (m_count >= kNoSlot) // slot numbers are four bytes
    throw std::bad_alloc();
  if ((m_count + 1) * 8 > m_places.size() * kFullEighths)
    rebuild(std::max<std::size_t>(64, m_places.size() * 2));
  if ((m_count >> kPageBits) == m_pages.size())
    m_pages.push_back(std::make_unique<OdDbStub[]>(kPageSize));
  const std::uint32_t index = static_cast<std::uint32_t>(m_count++);
  OdDbStub* stub = slot(index);
  stub->m_db = db;
  stub->m_handle = handle;
  insert(index);
  return stub;
}

void OdDbStubTable::rehandle(OdDbStub* stub, OdDbHandle handle)
{
  const std::size_t place = placeOf(stub->m_handle.value());
  const std::uint32_t index = m_places[place];
  remove(stub->m_handle.value());
  stub->m_handle = handle;
  insert(index);
}

void OdDbStubTable::insert(std::uint32_t index)
{
  m_places[placeOf(slot(index)->m_handle.value())] = index;
}

void OdDbStubTable::remove(std::uint64_t handle)
{
  // Linear probing without tombstones: the places after the emptied one
  // move back while that brings them nearer their home.
  const std::size_t mask = m_places.size() - 1;
  std::size_t hole = placeOf(handle);
  m_places[hole] = kNoSlot;
  for (std::size_t place = (hole + 1) & mask; m_places[place] != kNoSlot; place = (place + 1) & mask) {
    const std::size_t want = home(slot(m_places[place])->m_handle.value());
    // The entry may fill the hole when its home does not lie in (hole, place].
    const bool homeBetween = hole <= place ? (hole < want && want <= place) : (hole < want || want <= place);
    if (!homeBetween) {
      m_places[hole] = m_places[place];
      m_places[place] = kNoSlot;
      hole = place;
    }
  }
}

void OdDbStubTable::reserve(std::size_t slotCount)
{
  std::size_t places = std::max<std::size_t>(64, m_places.size());
  while (slotCount * 8 > places * kFullEighths)
    places *= 2;
  if (places != m_places.size())
    rebuild(places);
}

void OdDbStubTable::rebuild(std::size_t places)
{
  m_places.assign(places, kNoSlot);
  for (std::size_t index = 0; index < m_count; ++index)
    insert(static_cast<std::uint32_t>(index));
}

std::size_t OdDbStubTable::memoryBytes() const
{
  return m_pages.size() * kPageSize * sizeof(OdDbStub) + m_pages.capacity() * sizeof(m_pages[0])
       + m_places.capacity() * sizeof(std::uint32_t);
}
