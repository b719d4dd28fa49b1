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

OdDbHandle OdDbStub::handle() const
{
    return OdDbStubTable::handleOf(this);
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
    auto* page = new (memory) PageHead{db, this, static_cast<std::uint32_t>(m_pages.size() * kSlotsPerPage), 0};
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
        if (index == kNoSlot || handleAt(index) == handle)
            return place;
    }
}

std::size_t OdDbStubTable::runOf(std::size_t index) const
{
    // The last run whose first slot is not after `index`.
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                  [](std::size_t i, const Run& run) { return i < run.firstIndex; });
    return static_cast<std::size_t>(after - m_runs.begin()) - 1;
}

std::size_t OdDbStubTable::runEnd(std::size_t at) const
{
    return at + 1 < m_runs.size() ? m_runs[at + 1].firstIndex : m_count;
}

std::uint64_t OdDbStubTable::handleAt(std::size_t index) const
{
    const Run& run = m_runs.size() == 1 ? m_runs.front() : m_runs[runOf(index)];
    return run.firstHandle + (index - run.firstIndex);
}

void OdDbStubTable::setHandleAt(std::size_t index, std::uint64_t handle)
{
    const std::size_t at = runOf(index);
    const Run run = m_runs[at];
    const std::size_t end = runEnd(at);
    noteHandle(handle);
    std::vector<Run> pieces;
    if (run.firstIndex < index)
        pieces.push_back(run);
    pieces.push_back(Run{handle, static_cast<std::uint32_t>(index)});
    if (index + 1 < end)
        pieces.push_back(Run{run.firstHandle + (index + 1 - run.firstIndex), static_cast<std::uint32_t>(index + 1)});
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(at));
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(at), pieces.begin(), pieces.end());
}

const OdDbStubTable::LongRun* OdDbStubTable::longRunOf(std::uint64_t handle) const
{
    if (m_longRuns.empty())
        return nullptr;
    auto after = std::upper_bound(m_longRuns.begin(), m_longRuns.end(), handle,
                                  [](std::uint64_t h, const LongRun& run) { return h < run.firstHandle; });
    if (after == m_longRuns.begin())
        return nullptr;
    const LongRun& run = *(after - 1);
    return handle - run.firstHandle < run.count ? &run : nullptr;
}

void OdDbStubTable::dropLongRun(const LongRun* run)
{
    const LongRun dropped = *run;
    m_longRuns.erase(m_longRuns.begin() + (run - m_longRuns.data()));
    growIfFull(dropped.count);
    for (std::uint32_t i = 0; i < dropped.count; ++i)
        insert(dropped.firstIndex + i);
    m_placed += dropped.count;
}

void OdDbStubTable::growIfFull(std::size_t slotsToPlace)
{
    if ((m_placed + slotsToPlace) * 8 > m_places.size() * kFullEighths)
        rebuild(std::max<std::size_t>({64, m_places.size() * 2, (m_placed + slotsToPlace) * 2}));
}

OdDbStub* OdDbStubTable::find(std::uint64_t handle) const
{
    if (const LongRun* run = longRunOf(handle))
        return slot(run->firstIndex + (handle - run->firstHandle));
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
    if (const LongRun* run = longRunOf(handle.value())) {
        made = false;
        return slot(run->firstIndex + (handle.value() - run->firstHandle));
    }
    if (m_count >= kNoSlot) // slot numbers are four bytes
        throw std::bad_alloc();
    if (OdDbStub* next = extendLastLongRun(db, handle.value())) {
        made = true;
        return next;
    }
    growIfFull(1);
    const std::size_t place = placeOf(handle.value());
    made = m_places[place] == kNoSlot;
    if (!made)
        return slot(m_places[place]);
    if (m_count == m_pages.size() * kSlotsPerPage)
        addPage(db);
    if (m_runs.capacity() == m_runs.size())
        m_runs.reserve(std::max<std::size_t>(16, m_runs.size() * 2)); // before the slot counts, so nothing is half made
    const std::uint32_t index = static_cast<std::uint32_t>(m_count);
    // A slot whose handle follows the last one's joins its run.
    if (m_runs.empty() || m_runs.back().firstHandle + (index - m_runs.back().firstIndex) != handle.value())
        m_runs.push_back(Run{handle.value(), index});
    ++m_count;
    ++m_placed;
    m_places[place] = index;
    noteHandle(handle.value());
    if (m_count - m_runs.back().firstIndex == kLongRun)
        makeLastRunLong();
    return slot(index);
}

OdDbStub* OdDbStubTable::extendLastLongRun(OdDbDatabase* db, std::uint64_t handle)
{
    // A handle above every handle the table has held is new; one that goes on
    // from the long run of the last slots joins it without a place.
    if (handle == kHighestHandle || m_longRuns.empty())
        return nullptr;
    LongRun& run = m_longRuns.back();
    if (run.firstIndex + run.count != m_count || run.firstHandle + run.count != handle)
        return nullptr;
    // Objects a reader made before this run (a file's spaces, say) may hold
    // handles above it: the run goes on while no slot holds this one.
    if (handle < m_aboveHandles && !heldByNoSlot(handle))
        return nullptr;
    if (m_count == m_pages.size() * kSlotsPerPage)
        addPage(db);
    // The slot joins the last run of m_runs as well: the long run ends it.
    const std::uint32_t index = static_cast<std::uint32_t>(m_count);
    ++run.count;
    ++m_count;
    noteHandle(handle);
    return slot(index);
}

bool OdDbStubTable::heldByNoSlot(std::uint64_t handle)
{
    if (m_freeFrom <= handle && handle < m_freeTo)
        return true;
    // Finding the next held handle above takes a walk over the runs, paid for
    // by the slots made since the last walk; otherwise one probe answers.
    if (m_runs.size() > m_count - m_countAtWalk + kLongRun) {
        if (longRunOf(handle))
            return false;
        return m_places.empty() || m_places[placeOf(handle)] == kNoSlot;
    }
    m_countAtWalk = m_count;
    std::uint64_t nextHeld = kHighestHandle;
    for (std::size_t at = 0; at < m_runs.size(); ++at) {
        const std::uint64_t first = m_runs[at].firstHandle;
        const std::uint64_t count = runEnd(at) - m_runs[at].firstIndex;
        if (first <= handle && handle - first < count)
            return false;
        if (first > handle)
            nextHeld = std::min(nextHeld, first);
    }
    m_freeFrom = handle;
    m_freeTo = nextHeld;
    return true;
}

void OdDbStubTable::noteHandle(std::uint64_t handle)
{
    // The highest handle has nothing above it: held there, it keeps every
    // handle from seeming new.
    m_aboveHandles = std::max(m_aboveHandles, handle == kHighestHandle ? kHighestHandle : handle + 1);
    // The span known to be free shrinks to what stays free.
    if (m_freeFrom <= handle && handle < m_freeTo) {
        if (handle == m_freeFrom)
            m_freeFrom = handle + 1;
        else
            m_freeTo = handle;
    }
}

void OdDbStubTable::makeLastRunLong()
{
    // A file's objects come with their handles in sequence: once the last run
    // is long, its slots leave the look-up and the run finds them instead, so
    // the next ones in sequence cost no probe of it (extendLastLongRun).
    const Run last = m_runs.back();
    if (m_count - last.firstIndex != kLongRun || longRunOf(last.firstHandle))
        return;
    if (!m_longRuns.empty() && m_longRuns.back().firstHandle > last.firstHandle)
        return; // not the last by handle: extendLastLongRun could not go on from it
    if (m_longRuns.capacity() == m_longRuns.size())
        m_longRuns.reserve(std::max<std::size_t>(16, m_longRuns.size() * 2)); // before any change
    for (std::uint32_t i = 0; i < kLongRun; ++i)
        remove(last.firstHandle + i);
    m_placed -= kLongRun;
    m_longRuns.push_back(LongRun{last.firstHandle, last.firstIndex, kLongRun});
}

void OdDbStubTable::rehandle(OdDbStub* stub, OdDbHandle handle)
{
    const std::size_t index = numberOf(stub);
    const std::uint64_t old = handleAt(index);
    if (const LongRun* run = longRunOf(old))
        dropLongRun(run);
    remove(old);
    setHandleAt(index, handle.value());
    insert(static_cast<std::uint32_t>(index));
}

void OdDbStubTable::insert(std::uint32_t index)
{
    m_places[placeOf(handleAt(index))] = index;
}

void OdDbStubTable::remove(std::uint64_t handle)
{
    // Linear probing without tombstones: the places after the emptied one
    // move back while that brings them nearer their home.
    std::size_t hole = placeOf(handle);
    m_places[hole] = kNoSlot;
    for (std::size_t place = nextPlace(hole); m_places[place] != kNoSlot; place = nextPlace(place)) {
        const std::size_t want = home(handleAt(m_places[place]));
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
    const std::size_t places = fittedPlaces(m_placed + (slotCount > m_count ? slotCount - m_count : 0));
    if (places > m_places.size())
        rebuild(places);
}

void OdDbStubTable::fit(bool keepNearFit)
{
    std::vector<LongRun> longRuns;
    std::size_t covered = 0;
    for (std::size_t at = 0; at < m_runs.size(); ++at) {
        const std::size_t end = runEnd(at);
        const std::size_t count = end - m_runs[at].firstIndex;
        if (count >= kLongRun) {
            longRuns.push_back(
                LongRun{m_runs[at].firstHandle, m_runs[at].firstIndex, static_cast<std::uint32_t>(count)});
            covered += count;
        }
    }
    std::sort(longRuns.begin(), longRuns.end(),
              [](const LongRun& a, const LongRun& b) { return a.firstHandle < b.firstHandle; });
    const bool sameRuns =
        longRuns.size() == m_longRuns.size() &&
        std::equal(longRuns.begin(), longRuns.end(), m_longRuns.begin(), [](const LongRun& a, const LongRun& b) {
            return a.firstIndex == b.firstIndex && a.count == b.count;
        });
    const std::size_t places = fittedPlaces(m_count - covered);
    if (sameRuns && places + (keepNearFit ? places / 8 : 0) >= m_places.size())
        return;
    longRuns.shrink_to_fit();
    m_longRuns.swap(longRuns);
    m_runs.shrink_to_fit();
    m_placed = m_count - covered;
    rebuild(places);
}

void OdDbStubTable::rebuild(std::size_t places)
{
    // A new vector, not assign: a look-up made smaller must give its memory back.
    std::vector<std::uint32_t>(places, kNoSlot).swap(m_places);
    for (std::size_t at = 0; at < m_runs.size(); ++at) {
        const std::size_t end = runEnd(at);
        for (std::size_t index = m_runs[at].firstIndex; index < end; ++index) {
            const std::uint64_t handle = m_runs[at].firstHandle + (index - m_runs[at].firstIndex);
            if (!longRunOf(handle))
                m_places[placeOf(handle)] = static_cast<std::uint32_t>(index);
        }
    }
}

std::size_t OdDbStubTable::memoryBytes() const
{
    return m_pages.size() * kPageBytes + m_pages.capacity() * sizeof(m_pages[0]) +
           m_places.capacity() * sizeof(std::uint32_t) + m_runs.capacity() * sizeof(Run) +
           m_longRuns.capacity() * sizeof(LongRun);
}
