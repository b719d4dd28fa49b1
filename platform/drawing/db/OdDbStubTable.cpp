#include "platform/drawing/db/OdDbStubTable.h"

#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbObjectMemory.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

namespace {
// At most this many places in eight hold a slot before the look-up grows.
constexpr std::size_t kFullEighths = 7;

// Every page of slots in the program by its number, for ids in four bytes.
// Numbers of pages that went are given again. The table is reserved, not
// filled: only the part for pages in use takes memory.
struct StubPageNumbers
{
    static constexpr std::size_t kMost = std::size_t{1} << 20;
    void** pages = static_cast<void**>(odAllocAlignedRegion(kMost * sizeof(void*)));
    std::mutex lock;
    std::vector<std::uint32_t> given;
    std::uint32_t next = 1; // 0 is the null id's
};

// Ids may be read while the program's statics are destroyed: never freed.
StubPageNumbers& stubPageNumbers()
{
    static StubPageNumbers* numbers = new StubPageNumbers;
    return *numbers;
}
} // namespace

OdDbCompactId::OdDbCompactId(const OdDbObjectId& id) : m_value(OdDbStubTable::compactOf(id.stub())) {}

OdDbCompactId::operator OdDbObjectId() const
{
    return OdDbObjectId(OdDbStubTable::stubOfCompact(m_value));
}

OdDbStub* OdDbStubTable::stubOfCompact(std::uint32_t compact)
{
    if (compact == 0)
        return nullptr;
    void* page =
        std::atomic_ref<void*>(stubPageNumbers().pages[compact >> kCompactSlotBits]).load(std::memory_order_acquire);
    if (!page)
        return nullptr; // its database is gone
    return slotsOf(static_cast<const PageHead*>(page)) + (compact & ((std::uint32_t{1} << kCompactSlotBits) - 1));
}

std::uint32_t OdDbStubTable::registerPage(PageHead* page)
{
    StubPageNumbers& numbers = stubPageNumbers();
    std::lock_guard<std::mutex> hold(numbers.lock);
    if (!numbers.pages)
        throw std::bad_alloc();
    std::uint32_t number;
    if (!numbers.given.empty()) {
        number = numbers.given.back();
        numbers.given.pop_back();
    } else if (numbers.next < StubPageNumbers::kMost) {
        number = numbers.next++;
    } else {
        throw std::bad_alloc();
    }
    std::atomic_ref<void*>(numbers.pages[number]).store(page, std::memory_order_release);
    return number;
}

void OdDbStubTable::unregisterPage(const PageHead* page)
{
    StubPageNumbers& numbers = stubPageNumbers();
    std::lock_guard<std::mutex> hold(numbers.lock);
    std::atomic_ref<void*>(numbers.pages[page->compactPage]).store(nullptr, std::memory_order_release);
    numbers.given.push_back(page->compactPage);
}

OdDbDatabase* OdDbStub::database() const
{
    return OdDbStubTable::databaseOf(this);
}

// The flags live in the low bits of the object's address.
static_assert(alignof(OdDbObject) >= 4);

OdDbStub::~OdDbStub()
{
    setObject(nullptr);
}

void OdDbStub::setObject(OdDbObject* object)
{
    // The new one is held before the old one goes: dropping the old one may
    // end it, and its end may look at this slot.
    if (object)
        object->addRef();
    OdDbObject* old = this->object();
    m_objectAndFlags = reinterpret_cast<std::uintptr_t>(object) | (m_objectAndFlags & kFlags);
    if (old)
        old->release();
}

OdDbStubTable::OdDbStubTable() = default;

OdDbStubTable::~OdDbStubTable()
{
    // Slots go in the order the pages were made, each page's last slot first;
    // an object freed here may still look at slots of later pages.
    for (PageHead* page : m_pages) {
        OdDbStub* pageSlots = slotsOf(page);
        for (std::size_t i = kSlotsPerPage; i-- > 0;)
            pageSlots[i].~OdDbStub();
    }
    for (PageHead* page : m_pages) {
        unregisterPage(page);
        odFreeAlignedRegion(page, kPageBytes);
    }
}

void OdDbStubTable::addPage(OdDbDatabase* db)
{
    if (m_pages.size() == m_pages.capacity())
        m_pages.reserve(std::max<std::size_t>(16, m_pages.size() * 2)); // before the page, so nothing leaks
    void* memory = odAllocAlignedRegion(kPageBytes);
    if (!memory)
        throw std::bad_alloc();
    auto* page = new (memory) PageHead{db, static_cast<std::uint32_t>(m_pages.size() * kSlotsPerPage), 0};
    try {
        page->compactPage = registerPage(page);
    } catch (...) {
        odFreeAlignedRegion(memory, kPageBytes);
        throw;
    }
    OdDbStub* pageSlots = slotsOf(page);
    for (std::size_t i = 0; i < kSlotsPerPage; ++i)
        new (pageSlots + i) OdDbStub();
    m_pages.push_back(page);
}

std::size_t OdDbStubTable::home(std::uint64_t handle) const
{
    // Handles of a drawing run mostly in sequence: mixing the bits spreads
    // them over the table; the high bits of the product are the best mixed,
    // and scaling them to the table's size lets the table have any size.
    const std::uint64_t mixed = handle * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>((static_cast<unsigned __int128>(mixed) * m_places.size()) >> 64);
}

std::size_t OdDbStubTable::nextPlace(std::size_t place) const
{
    return place + 1 == m_places.size() ? 0 : place + 1;
}

std::size_t OdDbStubTable::placeOf(std::uint64_t handle) const
{
    for (std::size_t place = home(handle);; place = nextPlace(place)) {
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
    bool made = false;
    return findOrAdd(db, handle, made);
}

OdDbStub* OdDbStubTable::findOrAdd(OdDbDatabase* db, OdDbHandle handle, bool& made)
{
    if (m_count >= kNoSlot) // slot numbers are four bytes
        throw std::bad_alloc();
    if ((m_count + 1) * 8 > m_places.size() * kFullEighths)
        rebuild(std::max<std::size_t>(64, m_places.size() * 2));
    const std::size_t place = placeOf(handle.value());
    made = m_places[place] == kNoSlot;
    if (!made)
        return slot(m_places[place]);
    if (m_count == m_pages.size() * kSlotsPerPage)
        addPage(db);
    const std::uint32_t index = static_cast<std::uint32_t>(m_count++);
    OdDbStub* stub = slot(index);
    stub->m_handle = handle;
    m_places[place] = index;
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
    std::size_t hole = placeOf(handle);
    m_places[hole] = kNoSlot;
    for (std::size_t place = nextPlace(hole); m_places[place] != kNoSlot; place = nextPlace(place)) {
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

namespace {
// The look-up's size for `slotCount` slots once they are all there: four
// places in five filled, still short probes and room for some new objects.
std::size_t fittedPlaces(std::size_t slotCount)
{
    return std::max<std::size_t>(64, slotCount * 5 / 4 + 1);
}
} // namespace

void OdDbStubTable::reserve(std::size_t slotCount)
{
    // Sized once at the fitted size, so neither growing nor fitting has to
    // build the look-up again when the estimate was right.
    const std::size_t places = fittedPlaces(slotCount);
    if (places > m_places.size())
        rebuild(places);
}

void OdDbStubTable::fit(bool keepNearFit)
{
    const std::size_t places = fittedPlaces(m_count);
    if (places + (keepNearFit ? places / 8 : 0) < m_places.size())
        rebuild(places);
}

void OdDbStubTable::rebuild(std::size_t places)
{
    // A new vector, not assign: a look-up made smaller must give its memory back.
    std::vector<std::uint32_t>(places, kNoSlot).swap(m_places);
    for (std::size_t index = 0; index < m_count; ++index)
        insert(static_cast<std::uint32_t>(index));
}

std::size_t OdDbStubTable::memoryBytes() const
{
    return m_pages.size() * kPageBytes + m_pages.capacity() * sizeof(m_pages[0]) +
           m_places.capacity() * sizeof(std::uint32_t);
}
