#include "platform/drawing/db/OdDbStubTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct StubHandlePattern
{
    const char* name;
    std::vector<std::uint64_t> handles;
};

std::vector<std::uint64_t> StubHandleRun(std::uint64_t first, std::uint64_t step, int count)
{
    std::vector<std::uint64_t> handles;
    for (int i = 0; i < count; ++i)
        handles.push_back(first + step * static_cast<std::uint64_t>(i));
    return handles;
}

std::vector<std::uint64_t> ScatteredStubHandles(int count)
{
    std::mt19937_64 random(39);
    std::map<std::uint64_t, bool> seen;
    std::vector<std::uint64_t> handles{~std::uint64_t{0}}; // the last handle there is
    seen[handles.front()] = true;
    while (handles.size() < static_cast<std::size_t>(count)) {
        const std::uint64_t h = random() | 1;
        if (!seen[h]) {
            seen[h] = true;
            handles.push_back(h);
        }
    }
    return handles;
}

// Runs of consecutive handles broken by far ones, as a file's objects are
// when each refers ahead to an object filed later.
std::vector<std::uint64_t> InterleavedStubHandles(int count)
{
    std::vector<std::uint64_t> handles;
    for (int i = 0; static_cast<int>(handles.size()) < count; ++i)
        handles.push_back(i % 150 == 149 ? 0x900000 + static_cast<std::uint64_t>(i)
                                         : 0x100 + static_cast<std::uint64_t>(i));
    return handles;
}

// A run that goes on after others came between: handles below it, one just
// past its end made before its next ones, and the run resumed from there.
std::vector<std::uint64_t> ResumedStubHandles()
{
    std::vector<std::uint64_t> handles = StubHandleRun(0x1000, 1, 300);
    for (std::uint64_t h : StubHandleRun(0x10, 3, 50))
        handles.push_back(h);
    for (std::uint64_t h : StubHandleRun(0x1000 + 300, 1, 200))
        handles.push_back(h);
    handles.push_back(0x1000 + 600); // ahead of the run, as a reference to a later object
    for (std::uint64_t h : StubHandleRun(0x1000 + 500, 1, 100))
        handles.push_back(h);
    for (std::uint64_t h : StubHandleRun(0x1000 + 601, 1, 400))
        handles.push_back(h);
    return handles;
}

// A file without its spaces: the reader makes them first, with handles
// above the file's, whose run then climbs to them and past.
std::vector<std::uint64_t> RunBelowHeldStubHandles()
{
    std::vector<std::uint64_t> handles{0x900, 0x905, 0x2000};
    for (std::uint64_t h : StubHandleRun(0x100, 1, 0x900 - 0x100))
        handles.push_back(h);
    for (std::uint64_t h : StubHandleRun(0x901, 1, 4))
        handles.push_back(h);
    for (std::uint64_t h : StubHandleRun(0x906, 1, 0x2000 - 0x906))
        handles.push_back(h);
    for (std::uint64_t h : StubHandleRun(0x2001, 1, 100))
        handles.push_back(h);
    return handles;
}

class StubTableTest : public ::testing::TestWithParam<StubHandlePattern>
{};

// Handles in runs, in strides that share their low bits, and scattered over
// the whole range: every slot is found by its handle and no handle finds
// another's slot, also after a third of them were given new handles (what
// reading does when a file names a handle it gave away earlier) and the
// look-up has grown several times on the way and been fitted to the slots.
TEST_P(StubTableTest, EveryHandleFindsItsOwnSlotAfterGrowingAndRehandling)
{
    const std::vector<std::uint64_t>& handles = GetParam().handles;
    OdDbStubTable table;
    // Never opened: only told back by each slot.
    auto* const database = reinterpret_cast<OdDbDatabase*>(std::uintptr_t{0x39390});
    std::map<std::uint64_t, OdDbStub*> expected;
    std::vector<OdDbStub*> made;
    for (std::uint64_t h : handles) {
        ASSERT_EQ(table.find(h), nullptr) << h;
        made.push_back(table.add(database, OdDbHandle(h)));
        expected[h] = made.back();
    }
    ASSERT_EQ(table.size(), handles.size());
    for (std::uint64_t h : handles) {
        bool made = true;
        ASSERT_EQ(table.findOrAdd(database, OdDbHandle(h), made), expected.at(h)) << h;
        ASSERT_FALSE(made) << h;
    }
    ASSERT_EQ(table.size(), handles.size());
    const std::size_t grown = table.memoryBytes();
    table.fit(); // a look-up of no power-of-two size from here on
    EXPECT_LT(table.memoryBytes(), grown) << "fitting gave no memory back";

    std::uint64_t fresh = 0x7000000000000000ull;
    for (std::size_t i = 0; i < handles.size(); i += 3) {
        OdDbStub* stub = expected.at(handles[i]);
        while (expected.count(fresh))
            ++fresh;
        table.rehandle(stub, OdDbHandle(fresh));
        expected.erase(handles[i]);
        expected[fresh] = stub;
    }

    for (const auto& [h, stub] : expected) {
        EXPECT_EQ(table.find(h), stub) << h;
        EXPECT_EQ(stub->handle().value(), h);
    }
    for (std::size_t i = 0; i < handles.size(); i += 3) {
        if (!expected.count(handles[i])) {
            EXPECT_EQ(table.find(handles[i]), nullptr) << handles[i];
        }
    }

    // Iterating meets every slot once, in the order they were made; on every
    // page a slot knows its number and database from its address alone.
    std::size_t index = 0;
    for (const auto& [h, stub] : table) {
        ASSERT_LT(index, made.size());
        EXPECT_EQ(stub.get(), made[index]);
        EXPECT_EQ(expected.at(h), stub.get());
        EXPECT_EQ(OdDbStubTable::numberOf(stub.get()), index);
        EXPECT_EQ(table.slotAt(std::uint32_t(index)), stub.get());
        EXPECT_EQ(stub->database(), database);
        EXPECT_EQ(OdDbStubTable::stubOfCompact(OdDbStubTable::compactOf(stub.get())), stub.get());
        ++index;
    }
    EXPECT_EQ(index, made.size());
}

// A drawing's slots made with consecutive handles cost their one word each:
// neither a handle nor a place in the look-up. Slots made after the fit, on
// from the run or elsewhere, are found as well as the run's.
TEST(StubTableMemoryTest, ConsecutiveHandlesCostTheSlotAlone)
{
    OdDbStubTable table;
    constexpr std::uint64_t kFirst = 0x40, kCount = 200000;
    table.reserve(kCount);
    for (std::uint64_t h = kFirst; h < kFirst + kCount; ++h)
        table.add(nullptr, OdDbHandle(h));
    table.fit(true);
    EXPECT_LT(double(table.memoryBytes()) / kCount, 8.5);
    OdDbStub* after = table.add(nullptr, OdDbHandle(kFirst + kCount));
    OdDbStub* apart = table.add(nullptr, OdDbHandle(7));
    bool made = true;
    EXPECT_EQ(table.findOrAdd(nullptr, OdDbHandle(kFirst + 5), made), table.slotAt(5));
    EXPECT_FALSE(made);
    EXPECT_EQ(table.find(kFirst + kCount), after);
    EXPECT_EQ(table.find(7), apart);
    EXPECT_EQ(after->handle().value(), kFirst + kCount);
    EXPECT_EQ(apart->handle().value(), 7u);
    EXPECT_EQ(table.find(kFirst - 1), nullptr);
    EXPECT_EQ(table.find(kFirst + kCount + 1), nullptr);
    for (std::uint64_t h = kFirst; h < kFirst + kCount; h += 997)
        ASSERT_EQ(table.find(h)->handle().value(), h);
}

// A long run that climbs to a handle made before it (a space the reader made
// ahead of the file's objects) finds that slot rather than making a second
// one, also once the free span below it is known, and goes on past it.
TEST(StubTableRunTest, ARunReachingAHandleHeldAboveFindsItsSlot)
{
    OdDbStubTable table;
    OdDbStub* high = table.add(nullptr, OdDbHandle(0x500));
    OdDbStub* higher = table.add(nullptr, OdDbHandle(0x502));
    for (std::uint64_t h = 0x100; h < 0x500; ++h)
        table.add(nullptr, OdDbHandle(h));
    bool made = true;
    EXPECT_EQ(table.findOrAdd(nullptr, OdDbHandle(0x500), made), high);
    EXPECT_FALSE(made);
    OdDbStub* between = table.findOrAdd(nullptr, OdDbHandle(0x501), made);
    EXPECT_TRUE(made);
    EXPECT_EQ(table.findOrAdd(nullptr, OdDbHandle(0x502), made), higher);
    EXPECT_FALSE(made);
    EXPECT_EQ(table.find(0x501), between);
    EXPECT_EQ(between->handle().value(), 0x501u);
    EXPECT_EQ(table.size(), 0x500u - 0x100u + 3u);
    for (std::uint64_t h = 0x100; h < 0x500; h += 7)
        ASSERT_EQ(table.find(h)->handle().value(), h);
}

// Ids in four bytes name slots of every table alive at once, and pages of a
// table that went are numbered again for the next without confusing ids.
TEST(StubCompactIdTest, EachTablesSlotsComeBackFromTheirFourByteIds)
{
    auto fill = [](OdDbStubTable& table, std::uint64_t firstHandle) {
        std::vector<OdDbStub*> made;
        for (std::uint64_t h = firstHandle; h < firstHandle + 6000; ++h)
            made.push_back(table.add(nullptr, OdDbHandle(h)));
        return made;
    };
    auto expectRoundTrip = [](const std::vector<OdDbStub*>& made) {
        for (OdDbStub* stub : made)
            ASSERT_EQ(OdDbStubTable::stubOfCompact(OdDbStubTable::compactOf(stub)), stub);
    };
    EXPECT_EQ(OdDbStubTable::compactOf(nullptr), 0u);
    EXPECT_EQ(OdDbStubTable::stubOfCompact(0), nullptr);

    OdDbStubTable kept;
    const std::vector<OdDbStub*> keptSlots = fill(kept, 1);
    std::uint32_t goneId = 0;
    {
        OdDbStubTable gone;
        const std::vector<OdDbStub*> goneSlots = fill(gone, 1);
        expectRoundTrip(goneSlots);
        goneId = OdDbStubTable::compactOf(goneSlots.front());
    }
    EXPECT_EQ(OdDbStubTable::stubOfCompact(goneId), nullptr) << "an id of a table that went names nothing";
    OdDbStubTable next;
    const std::vector<OdDbStub*> nextSlots = fill(next, 1);
    expectRoundTrip(keptSlots);
    expectRoundTrip(nextSlots);
    EXPECT_EQ(OdDbObjectId(OdDbCompactId(OdDbObjectId(keptSlots[4000]))), OdDbObjectId(keptSlots[4000]));
    EXPECT_TRUE(OdDbCompactId().isNull());
    EXPECT_EQ(OdDbObjectId(OdDbCompactId()), OdDbObjectId());
}

INSTANTIATE_TEST_SUITE_P(Patterns, StubTableTest,
                         ::testing::Values(StubHandlePattern{"Run", StubHandleRun(1, 1, 5000)},
                                           StubHandlePattern{"Strided", StubHandleRun(0x100000, 0x100000, 3000)},
                                           StubHandlePattern{"Scattered", ScatteredStubHandles(4000)},
                                           StubHandlePattern{"Interleaved", InterleavedStubHandles(6000)},
                                           StubHandlePattern{"Resumed", ResumedStubHandles()},
                                           StubHandlePattern{"RunBelowHeld", RunBelowHeldStubHandles()}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
