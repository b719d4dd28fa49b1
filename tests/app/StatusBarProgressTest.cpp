// The host progress meter drawn in the main window's status bar.
#include <gtest/gtest.h>

#include "app/StatusBarProgress.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "hostservices/CZrProgressor.h"
#include "platform/kernel/CZrString.h"
#include "tests/support/ApplicationForTest.h"

#include <QApplication>
#include <QProgressBar>

#include <cstddef>
#include <new>

namespace {

class StatusBarProgressTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("orvel_app_tests"); }
};

TEST_F(StatusBarProgressTest, TheMeterShowsItsTextAndPercentWhileItRuns)
{
    CZrStatusBarImpl bar(nullptr, nullptr);
    StatusBarProgress drawn(&bar);
    std::int64_t now = 0;
    CZrProgressor meter([&drawn]() -> ProgressStatusBar* { return &drawn; }, [&now] { return now; });

    meter.setLimit(4);
    meter.start(OdString(u"Loading"));
    EXPECT_TRUE(bar.ProgressBar()->isVisibleTo(&bar));
    EXPECT_EQ(bar.LabelText(true).toQString(), QStringLiteral("Loading"));
    for (int i = 0; i < 2; ++i) {
        now += 1000; // the meter redraws at most so often
        meter.meterProgress();
    }
    EXPECT_EQ(bar.ProgressBar()->value(), 50);
    meter.stop();
    EXPECT_FALSE(bar.ProgressBar()->isVisibleTo(&bar));
}

// The status bar may go before the meter: the meter then draws nowhere, not
// even on a new bar that happens to take the gone one's place in memory.
TEST_F(StatusBarProgressTest, AStatusBarThatIsGoneIsLeftAlone)
{
    alignas(CZrStatusBarImpl) std::byte place[sizeof(CZrStatusBarImpl)];
    auto* gone = new (place) CZrStatusBarImpl(nullptr, nullptr);
    StatusBarProgress drawn(gone);
    drawn.BeginProgress(CZrString(u"Saving"));
    gone->~CZrStatusBarImpl();

    auto* next = new (place) CZrStatusBarImpl(nullptr, nullptr);
    const QString label = next->LabelText(true).toQString();
    drawn.BeginProgress(CZrString(u"Loading"));
    drawn.SetProgress(40.0);
    EXPECT_FALSE(next->ProgressBar()->isVisibleTo(next));
    EXPECT_EQ(next->LabelText(true).toQString(), label);
    EXPECT_NE(next->ProgressBar()->value(), 40);
    drawn.EndProgress();
    next->~CZrStatusBarImpl();
}

} // namespace
