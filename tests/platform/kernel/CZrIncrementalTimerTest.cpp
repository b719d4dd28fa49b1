/*
 * Runs named timers through helper objects that act on a timer when they are built and when they
 * leave scope, then looks the timer up by name and checks its count, time and state. The helpers
 * and the tests share the one manager that instance() returns. The fixture therefore resets the
 * timers before a test and disables the manager after it, and each test has to enable it before it
 * can measure.
 */
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/ZrKernel.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zrInit();
        manager().resetAll();
    }
    void TearDown() override
    {
        manager().enable(false);
        zrUninit();
    }
    static CZrIncrementalTimerManager& manager() { return CZrIncrementalTimerManager::instance(); }
    // A name without a timer gives default-made figures, so the expectation is still evaluated and
    // no null pointer is followed.
    static CZrIncrementalTimerInfo info(const CZrString& name)
    {
        auto timer = manager().findTimer(name);
        return timer ? timer->getInfo() : CZrIncrementalTimerInfo();
    }
};

TEST_F(TimerTest, CountsOnlyWhileEnabled)
{
    {
        CZrIncrementalTimerHelper off(u"main: off", true, true);
    }
    EXPECT_EQ(manager().findTimer(u"main: off"), nullptr) << "a disabled manager makes no timers";

    manager().enable(true);
    for (int i = 0; i < 3; ++i) {
        CZrIncrementalTimerHelper on(u"main: on", true, true);
        // Each visit lasts until two milliseconds have passed on the clock the timers read.
        QElapsedTimer visit;
        visit.start();
        while (visit.nsecsElapsed() < 2'000'000) {
        }
    }
    const CZrIncrementalTimerInfo figures = info(u"main: on");
    EXPECT_EQ(figures.getCount(), 3);
    // Three visits of at least 2,000,000 ns each give 6.0 or more, so the total is in
    // milliseconds.
    EXPECT_GE(figures.getTotalTime(), 6.0);
    EXPECT_NEAR(figures.getAverageTime(), figures.getTotalTime() / 3, 1e-9);
    EXPECT_EQ(GetPerformanceData().GetSamples().size(), 3u) << "detail samples per visit";
    GetPerformanceData().Clear();
    EXPECT_TRUE(GetPerformanceData().GetSamples().empty());
}

TEST_F(TimerTest, NestedStartsOfOneTimerCountOnce)
{
    manager().enable(true);
    {
        CZrIncrementalTimerHelper outer(u"phase", true, false);
        // Both helpers name the same timer and the inner one is destroyed first. The pair has to
        // end as one visit, not two.
        CZrIncrementalTimerHelper inner(u"phase", true, false);
        EXPECT_TRUE(manager().findTimer(u"phase")->isRunning());
    }
    EXPECT_FALSE(manager().findTimer(u"phase")->isRunning());
    EXPECT_EQ(info(u"phase").getCount(), 1);
}

TEST_F(TimerTest, StartAndPauseHelpersSpanSteps)
{
    manager().enable(true);
    CZrIncrementalTimerStartHelper start(u"readFile", true);
    EXPECT_TRUE(manager().findTimer(u"readFile")->isRunning());
    {
        // The pause ends the run for good: the timer is still stopped after this block, and its
        // visit is counted although the start helper is alive.
        CZrIncrementalTimerPauseHelper pause(u"readFile", true);
    }
    EXPECT_FALSE(manager().findTimer(u"readFile")->isRunning());
    EXPECT_EQ(info(u"readFile").getCount(), 1);
}

TEST_F(TimerTest, SuspendResetAndListing)
{
    manager().enable(true);
    {
        CZrIncrementalTimerHelper b(u"b");
    }
    {
        CZrIncrementalTimerHelper a(u"a");
    }
    // Suspends the timers that exist; b can still be found afterwards and keeps its count of 1
    // through the next visit.
    manager().enableAll(false);
    {
        CZrIncrementalTimerHelper b(u"b");
    }
    EXPECT_TRUE(manager().findTimer(u"b")->isSuspended());
    EXPECT_EQ(info(u"b").getCount(), 1) << "a suspended timer ignores visits";

    std::map<CZrString, CZrIncrementalTimer*> timers;
    manager().getTimers(timers);
    ASSERT_EQ(timers.size(), 2u);
    // The map sorts by name, so a comes first although b was made first.
    EXPECT_EQ(timers.begin()->first, CZrString(u"a"));

    manager().enableAll(true);
    manager().resetAll();
    EXPECT_EQ(info(u"a").getCount(), 0);
    EXPECT_FALSE(manager().findTimer(u"a")->isSuspended());
}

} // namespace
