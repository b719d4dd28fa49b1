/*
 * Drives the progress meter by hand and checks what reaches the status bar. The meter gets both
 * its clock and its bar through functions, so a test moves time by changing a number and can hide
 * the bar at will. A run goes from setLimit to start, then past a quiet first second, then through
 * one meterProgress call per step. Percentages are cut to whole numbers and reported only when
 * they change.
 */
#include "hostservices/CZrProgressor.h"

#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Begin and end are kept apart from the percentages, so each can be compared as a complete list.
class RecordingStatusBar : public ProgressStatusBar
{
public:
    void BeginProgress(const CZrString& text) override { events.push_back("begin:" + text.ansi_str()); }
    void EndProgress() override { events.push_back("end"); }
    void SetProgress(double percent) override { percents.push_back(percent); }

    std::vector<std::string> events;
    std::vector<double> percents;
};

// A meter on a hand-driven clock, reporting into a recording status bar.
class ProgressorTest : public ::testing::Test
{
protected:
    std::int64_t now = 5000;
    RecordingStatusBar bar;
    bool barShown = true;
    // Both functions are asked anew whenever the meter needs them, so changing now or barShown
    // takes effect at the next call.
    CZrProgressor meter{[this]() -> ProgressStatusBar* { return barShown ? &bar : nullptr; }, [this] { return now; }};

    void startAndWaitPastQuietSecond()
    {
        meter.start(OdString(u"Reading"));
        now += 1000;
    }
};

TEST_F(ProgressorTest, OneUpdatePerWholePercent)
{
    meter.setLimit(200);
    startAndWaitPastQuietSecond();
    // Two steps make one percent, so 200 calls give 100 updates. The first step is 0.5 percent, is
    // cut to 0 and is not reported.
    for (int i = 0; i < 200; ++i)
        meter.meterProgress();
    ASSERT_EQ(bar.percents.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(bar.percents[i], i + 1);
    EXPECT_EQ(bar.events, std::vector<std::string>{"begin:Reading"});
}

TEST_F(ProgressorTest, SmallLimitShowsTruncatedPercentages)
{
    meter.setLimit(3);
    startAndWaitPastQuietSecond();
    for (int i = 0; i < 3; ++i)
        meter.meterProgress();
    // 100 / 3 is cut to 33 and 200 / 3 to 66, and the last step reaches exactly 100.
    EXPECT_EQ(bar.percents, (std::vector<double>{33, 66, 100}));
}

TEST_F(ProgressorTest, QuietFirstSecondNeitherCountsNorShows)
{
    meter.start(OdString(u"Reading"));
    // At 999 ms the step is dropped for good, not saved up. At exactly 1000 ms counting begins, so
    // the count is 1 and not 2.
    now += 999;
    meter.meterProgress();
    EXPECT_EQ(meter.count(), 0);
    EXPECT_TRUE(bar.percents.empty());
    now += 1;
    meter.meterProgress();
    EXPECT_EQ(meter.count(), 1);
    EXPECT_EQ(bar.percents, std::vector<double>{1});
}

TEST_F(ProgressorTest, RestartKeepsTheCountOnlySetLimitResetsIt)
{
    startAndWaitPastQuietSecond();
    meter.meterProgress();
    meter.meterProgress();
    // A second start opens a new quiet second but leaves the count at 2.
    startAndWaitPastQuietSecond();
    EXPECT_EQ(meter.count(), 2);
    meter.setLimit(10);
    EXPECT_EQ(meter.count(), 0);
    EXPECT_EQ(meter.limit(), 10);
}

// A limit of zero or below has no percentage: steps are counted and nothing
// is shown, instead of dividing by zero.
TEST_F(ProgressorTest, ZeroOrNegativeLimitCountsWithoutShowing)
{
    for (int limit : {0, -5}) {
        // Also resets the count, which is why both rounds end at 2.
        meter.setLimit(limit);
        startAndWaitPastQuietSecond();
        meter.meterProgress();
        meter.meterProgress();
        EXPECT_EQ(meter.count(), 2) << limit;
    }
    EXPECT_TRUE(bar.percents.empty());
}

// Counting before any start is not held back by an unset start time.
TEST_F(ProgressorTest, CountsBeforeTheFirstStart)
{
    meter.meterProgress();
    EXPECT_EQ(meter.count(), 1);
    EXPECT_EQ(bar.percents, std::vector<double>{1});
}

TEST_F(ProgressorTest, LargeLimitDoesNotOverflowThePercentage)
{
    meter.setLimit(2000000000);
    startAndWaitPastQuietSecond();
    for (int i = 0; i < 1000; ++i)
        meter.meterProgress();
    // 1000 * 100 / 2000000000 is cut to 0.
    EXPECT_TRUE(bar.percents.empty()); // still 0 %
    EXPECT_EQ(meter.count(), 1000);
}

TEST_F(ProgressorTest, WithoutStatusBarNothingIsShownAndNothingFails)
{
    barShown = false;
    startAndWaitPastQuietSecond();
    meter.meterProgress();
    meter.stop();
    EXPECT_EQ(meter.count(), 1);
    barShown = true;
    meter.stop();
    EXPECT_TRUE(bar.percents.empty());
    // There is no begin because the start came while the bar was hidden, and the first stop left
    // no trace for the same reason.
    EXPECT_EQ(bar.events, std::vector<std::string>{"end"});
}

} // namespace
