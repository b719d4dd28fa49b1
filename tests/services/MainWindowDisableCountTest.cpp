/*
 * Checks that nested disable and enable requests report a change only at the outermost pair.
 */
#include "services/MainWindowDisableCount.h"

#include <gtest/gtest.h>

namespace {

using Change = MainWindowDisableCount::Change;

TEST(MainWindowDisableCount, TheOutermostPairAppliesAndInnerPairsNest)
{
    MainWindowDisableCount count;
    EXPECT_EQ(count.Request(true), Change::Disable);
    EXPECT_EQ(count.Request(true), Change::None);
    EXPECT_EQ(count.Request(false), Change::None); // still inside the outer pair
    EXPECT_EQ(count.Request(false), Change::Enable);
    EXPECT_EQ(count.Count(), 0);
}

TEST(MainWindowDisableCount, AStrayEnableDoesNotSwallowTheNextDisable)
{
    MainWindowDisableCount count;
    // The count must stay at 0: if it fell to -1, the next disable would only bring it back to 0
    // and change nothing.
    EXPECT_EQ(count.Request(false), Change::None);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(count.Request(true), Change::Disable);
    EXPECT_EQ(count.Request(false), Change::Enable);
}

} // namespace
