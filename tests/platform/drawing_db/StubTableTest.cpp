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

class StubTableTest : public ::testing::TestWithParam<StubHandlePattern>
{
};

// Handles in runs, in strides that share their low bits, and scattered over
// the whole range: every slot is found by its handle and no handle finds
// another's slot, also after a third of them were given new handles (what
// reading does when a file names a handle it gave away earlier) and the
// look-up has grown several times on the way.
TEST_P(StubTableTest, EveryHandleFindsItsOwnSlotAfterGrowingAndRehandling)
{
  const std::vector<std::uint64_t>& handles = GetParam().handles;
  OdDbStubTable table;
  std::map<std::uint64_t, OdDbStub*> expected;
  std::vector<OdDbStub*> made;
  for (std::uint64_t h : handles) {
    ASSERT_EQ(table.find(h), nullptr) << h;
    made.push_back(table.add(nullptr, OdDbHandle(h)));
    expected[h] = made.back();
  }
  ASSERT_EQ(table.size(), handles.size());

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
    EXPECT_EQ(stub->m_handle.value(), h);
  }
  for (std::size_t i = 0; i < handles.size(); i += 3) {
    if (!expected.count(handles[i])) {
      EXPECT_EQ(table.find(handles[i]), nullptr) << handles[i];
    }
  }

  // Iterating meets every slot once, in the order they were made.
  std::size_t index = 0;
  for (const auto& [h, stub] : table) {
    ASSERT_LT(index, made.size());
    EXPECT_EQ(stub.get(), made[index]);
    EXPECT_EQ(expected.at(h), stub.get());
    ++index;
  }
  EXPECT_EQ(index, made.size());
}

INSTANTIATE_TEST_SUITE_P(Patterns, StubTableTest,
                         ::testing::Values(StubHandlePattern{"Run", StubHandleRun(1, 1, 5000)},
                                           StubHandlePattern{"Strided", StubHandleRun(0x100000, 0x100000, 3000)},
                                           StubHandlePattern{"Scattered", ScatteredStubHandles(4000)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
