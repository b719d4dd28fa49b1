#include "platform/drawing/db/OdDbEntityIdList.h"
#include "platform/drawing/db/OdDbStubTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Which slots a block lists, in its order, by the number each slot was made as.
struct EntityIdOrder
{
    const char* name;
    std::vector<int> chosen; // -1: the null id
};

std::vector<int> EntitySlotRange(int first, int count, int step = 1)
{
    std::vector<int> chosen;
    for (int i = 0; i < count; ++i)
        chosen.push_back(first + i * step);
    return chosen;
}

std::vector<int> EntitySlotsJoined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class EntityIdListTest : public ::testing::TestWithParam<EntityIdOrder>
{};

// Whatever order the ids come in (slots made one after another, across the
// slot pages' edges, scattered, backwards, with a null id), the list answers
// them back in that order through every way of reading it.
TEST_P(EntityIdListTest, ReadsBackTheIdsInTheOrderGiven)
{
    OdDbStubTable table;
    std::vector<OdDbObjectId> made;
    for (int i = 0; i < 20000; ++i)
        made.push_back(OdDbObjectId(table.add(nullptr, OdDbHandle(0x100 + static_cast<std::uint64_t>(i)))));
    std::vector<OdDbObjectId> expected;
    OdDbEntityIdList list;
    for (int slot : GetParam().chosen) {
        expected.push_back(slot < 0 ? OdDbObjectId() : made[static_cast<std::size_t>(slot)]);
        list.push_back(expected.back());
    }

    ASSERT_EQ(list.size(), expected.size());
    EXPECT_EQ(list.toVector(), expected);
    std::vector<OdDbObjectId> backwards(list.rbegin(), list.rend());
    EXPECT_EQ(backwards, std::vector<OdDbObjectId>(expected.rbegin(), expected.rend()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list[i], expected[i]) << i;
    EXPECT_EQ(list.front(), expected.front());
    EXPECT_EQ(list.back(), expected.back());
    // Jumps land where walking does, from either end.
    const auto n = static_cast<std::ptrdiff_t>(expected.size());
    EXPECT_EQ(list.end() - list.begin(), n);
    for (std::ptrdiff_t i = 0; i < n; i += 997) {
        EXPECT_EQ(*(list.begin() + i), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(*(list.end() - (n - i)), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(list.begin()[i], expected[static_cast<std::size_t>(i)]) << i;
    }

    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.push_back(made[7]);
    EXPECT_EQ(list.toVector(), std::vector<OdDbObjectId>{made[7]});
}

INSTANTIATE_TEST_SUITE_P(
    Orders, EntityIdListTest,
    ::testing::Values(EntityIdOrder{"InTheOrderMadeAcrossPages", EntitySlotRange(0, 20000)},
                      EntityIdOrder{"EveryOtherSlot", EntitySlotRange(1, 5000, 2)},
                      EntityIdOrder{"Backwards", EntitySlotRange(19999, 3000, -1)},
                      EntityIdOrder{"RunsBrokenByFarSlots",
                                    EntitySlotsJoined(EntitySlotsJoined(EntitySlotRange(0, 150), {19000, 19001}),
                                                      EntitySlotsJoined(EntitySlotRange(150, 4200), {-1}))},
                      EntityIdOrder{"OneId", {42}}),
    [](const ::testing::TestParamInfo<EntityIdOrder>& info) { return std::string(info.param.name); });

} // namespace
