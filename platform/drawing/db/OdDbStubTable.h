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
// so an id (a slot's address) stays valid. A slot keeps no handle: slots
// made one after another mostly have consecutive handles (a file read in
// order, objects added one by one), so the table keeps the runs of them
// instead, a slot number and a handle a run, and a slot's handle follows
// from its run. The look-up from handle to slot is the same runs, the long
// ones sorted by handle once a read ends (fit), and an open-addressed table
// of slot numbers, four bytes a place, for every slot no long run covers: a
// drawing of a million objects in order spends a few bytes on all of it.
//
// Each page starts at a multiple of its own size and begins with its
// database, table and the number of its first slot, so a slot answers its
// database, number and handle from its own address.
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
    // The slot of `handle`, made when there is none (`made` tells which), with
    // one look-up where find and add take two.
    OdDbStub* findOrAdd(OdDbDatabase* db, OdDbHandle handle, bool& made);
    // Gives a slot another handle, one that has no slot.
    void rehandle(OdDbStub* stub, OdDbHandle handle);
    std::size_t size() const { return m_count; }
    // Room for `slotCount` slots in all without the look-up growing.
    void reserve(std::size_t slotCount);
    // Sorts the long runs of consecutive handles into the look-up and makes
    // the table of the other slots no bigger than they need: after a read,
    // whose estimate of its objects was generous, or a growth that doubled
    // it. `keepNearFit` keeps that table at most an eighth larger than that,
    // where building it again would cost more than the few bytes it gives back.
    void fit(bool keepNearFit = false);
    // The memory the slots and the look-up take, in bytes.
    std::size_t memoryBytes() const;

    // Slots are numbered from 0 in the order they were made; a number stays
    // with its slot for the database's life. Four bytes name an object where
    // its id takes eight.
    static std::uint32_t numberOf(const OdDbStub* stub)
    {
        const PageHead* page = pageOf(stub);
        return page->firstNumber + static_cast<std::uint32_t>(stub - slotsOf(page));
    }
    // The slot of a number below size().
    OdDbStub* slotAt(std::uint32_t number) const { return slot(number); }
    static OdDbDatabase* databaseOf(const OdDbStub* stub) { return pageOf(stub)->database; }
    static OdDbHandle handleOf(const OdDbStub* stub)
    {
        return OdDbHandle(pageOf(stub)->table->handleAt(numberOf(stub)));
    }
    // A slot's id in four bytes (OdDbCompactId), and back: every page of
    // every table has its own number in the program.
    static std::uint32_t compactOf(const OdDbStub* stub)
    {
        if (!stub)
            return 0;
        const PageHead* page = pageOf(stub);
        return page->compactPage << kCompactSlotBits | static_cast<std::uint32_t>(stub - slotsOf(page));
    }
    static OdDbStub* stubOfCompact(std::uint32_t compact);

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
            const Run& run = m_table->m_runs[m_run];
            return {run.firstHandle + (m_index - run.firstIndex), Slot(m_table->slot(m_index))};
        }
        iterator& operator++()
        {
            ++m_index;
            if (m_run + 1 < m_table->m_runs.size() && m_table->m_runs[m_run + 1].firstIndex == m_index)
                ++m_run;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_index != other.m_index; }
        bool operator==(const iterator& other) const { return m_index == other.m_index; }

    private:
        const OdDbStubTable* m_table;
        std::size_t m_index;
        std::size_t m_run = 0; // the run of m_index, for begin() and on from there
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, m_count); }

private:
    static constexpr std::size_t kPageBytes = std::size_t{1} << 15;
    // The start of a page; its slots follow.
    struct PageHead
    {
        OdDbDatabase* database;
        const OdDbStubTable* table;
        std::uint32_t firstNumber;
        std::uint32_t compactPage; // the page's number among all pages of the program
    };
    static constexpr std::size_t kPageHeadBytes = 24;
    static_assert(sizeof(PageHead) <= kPageHeadBytes && kPageHeadBytes % alignof(OdDbStub) == 0);
    static constexpr std::size_t kSlotsPerPage = (kPageBytes - kPageHeadBytes) / sizeof(OdDbStub);
    static constexpr std::uint32_t kCompactSlotBits = 12;
    static_assert(kSlotsPerPage <= (std::size_t{1} << kCompactSlotBits));
    static std::uint32_t registerPage(PageHead* page);
    static void unregisterPage(const PageHead* page);
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    static const PageHead* pageOf(const OdDbStub* stub)
    {
        return reinterpret_cast<const PageHead*>(reinterpret_cast<std::uintptr_t>(stub) &
                                                 ~(std::uintptr_t(kPageBytes) - 1));
    }
    static OdDbStub* slotsOf(const PageHead* page)
    {
        return reinterpret_cast<OdDbStub*>(reinterpret_cast<std::uintptr_t>(page) + kPageHeadBytes);
    }
    OdDbStub* slot(std::size_t index) const { return slotsOf(m_pages[index / kSlotsPerPage]) + index % kSlotsPerPage; }

    // Slots from `firstIndex` up to the next run's first have consecutive
    // handles from `firstHandle`; the runs cover every slot, in slot order.
    struct Run
    {
        std::uint64_t firstHandle;
        std::uint32_t firstIndex;
    };
    // A run at least kLongRun slots long, found by handle without the table
    // of places: its slots have no place there.
    struct LongRun
    {
        std::uint64_t firstHandle;
        std::uint32_t firstIndex;
        std::uint32_t count;
    };
    static constexpr std::uint32_t kLongRun = 64;
    std::size_t runOf(std::size_t index) const;
    // The slot after run `at`'s last.
    std::size_t runEnd(std::size_t at) const;
    std::uint64_t handleAt(std::size_t index) const;
    // Gives slot `index` the handle `handle`, splitting its run.
    void setHandleAt(std::size_t index, std::uint64_t handle);
    // The long run holding `handle`, or null.
    const LongRun* longRunOf(std::uint64_t handle) const;
    // Gives the slots of a long run their places, as the run stops being one.
    void dropLongRun(const LongRun* run);
    void growIfFull(std::size_t slotsToPlace);
    // A new slot for `handle` at the end of the last long run, when it goes
    // on from it and no slot holds it; null otherwise.
    OdDbStub* extendLastLongRun(OdDbDatabase* db, std::uint64_t handle);
    // True when no slot holds `handle`; keeps the free span found around it.
    bool heldByNoSlot(std::uint64_t handle);
    // Makes the last run a long one as it reaches kLongRun slots.
    void makeLastRunLong();
    static constexpr std::uint64_t kHighestHandle = ~std::uint64_t{0};
    void noteHandle(std::uint64_t handle);
    void addPage(OdDbDatabase* db);
    std::size_t home(std::uint64_t handle) const;
    std::size_t nextPlace(std::size_t place) const;
    // The look-up's place holding `handle`, or the empty place where it would go.
    std::size_t placeOf(std::uint64_t handle) const;
    void insert(std::uint32_t index);
    void remove(std::uint64_t handle);
    void rebuild(std::size_t places);

    std::vector<PageHead*> m_pages;
    std::vector<Run> m_runs;
    std::vector<LongRun> m_longRuns;     // by first handle
    std::vector<std::uint32_t> m_places; // any number of them, or none
    std::size_t m_count = 0;
    std::size_t m_placed = 0;         // slots with a place: those of no long run
    std::uint64_t m_aboveHandles = 0; // above every handle any slot has had
    // No slot holds a handle from m_freeFrom up to m_freeTo (a span found
    // when a long run reaches handles below others, shrunk as slots take them).
    std::uint64_t m_freeFrom = 0;
    std::uint64_t m_freeTo = 0;
    std::size_t m_countAtWalk = 0; // slots when the free span was last found
};
