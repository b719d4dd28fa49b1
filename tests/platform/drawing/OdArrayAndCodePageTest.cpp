/*
 * Checks two helpers of the drawing layer that are independent of each other. OdArray is taken
 * through a chain of edits, where each expected content depends on the edits before it, and then
 * through indices that must throw. OdCharMapper is asked for code page descriptions, which must
 * differ and lead back to their ids.
 */
#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdCharMapper.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(OdArrayTest, IndexErrorsThrowAndEditsKeepOrder)
{
    OdArray<int> values{1, 2, 3};
    // append gives the index of the new element, here 3, not the new length.
    EXPECT_EQ(values.append(4), 3u);
    values.insertAt(0, 0);
    values.insertAt(values.length(), 5); // at the end is allowed
    EXPECT_EQ(values, (OdArray<int>{0, 1, 2, 3, 4, 5}));
    // remove looks for a value and tells whether it was found, while removeAt takes an index. From
    // 0 to 5, losing the value 3 and then the first element leaves 1, 2, 4, 5.
    EXPECT_TRUE(values.remove(3));
    EXPECT_FALSE(values.remove(42));
    values.removeAt(0);
    EXPECT_EQ(values, (OdArray<int>{1, 2, 4, 5}));
    unsigned int at = 0;
    EXPECT_TRUE(values.find(4, at));
    EXPECT_EQ(at, 2u);

    OdArray<int> copy = values;
    copy.setAt(0, 99);
    EXPECT_EQ(values.first(), 1); // a copy never writes through

    // With four elements the last valid index is 3. Inserting would also allow 4, so 6 is refused.
    EXPECT_THROW(values.at(4), OdError_InvalidIndex);
    EXPECT_THROW(values.insertAt(6, 0), OdError_InvalidIndex);
    EXPECT_THROW(values.removeAt(10), OdError_InvalidIndex);
    EXPECT_THROW(OdArray<int>().last(), OdError_InvalidIndex);
}

TEST(CharMapperTest, DescriptionsAreDistinctAndRoundTrip)
{
    std::set<std::u16string> seen;
    for (int id = 0; id <= 45; ++id) {
        // Id 44 has no description and is checked for its error after the loop.
        if (id == 44)
            continue;
        OdString description;
        ASSERT_EQ(OdCharMapper::codepageIdToDesc(OdCodePageId(id), description), eOk) << id;
        EXPECT_TRUE(seen.insert(description.text()).second) << "duplicate description for " << id;
        OdCodePageId back = CP_UNDEFINED;
        // The description goes in as lower case, so the look-up has to ignore case.
        ASSERT_EQ(OdCharMapper::codepageDescToId(description.toLower(), back), eOk);
        EXPECT_EQ(back, id);
    }
    OdString unused;
    EXPECT_EQ(OdCharMapper::codepageIdToDesc(OdCodePageId(44), unused), eInvalidInput);
    EXPECT_EQ(OdCharMapper::systemCodePageToId(1252), OdCodePageId(30));
    EXPECT_EQ(OdCharMapper::systemCodePageToId(65001), CP_DEFAULT_PLATFORM);
    EXPECT_EQ(OdCharMapper::systemCodePageToId(12345), CP_UNDEFINED);
    EXPECT_EQ(OdCharMapper::idToSystemCodePage(OdCodePageId(30)), 1252);
}

} // namespace
