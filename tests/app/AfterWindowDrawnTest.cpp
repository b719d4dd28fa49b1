// Start-up work held until the main window has been drawn: it runs once,
// from the event loop, after the window's first paint, or at once when there
// is no window to draw.
#include "app/AfterWindowDrawn.h"
#include "tests/support/ApplicationForTest.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

class CountedPaints : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class AfterWindowDrawnTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("orvel_app_tests"); }
};

TEST_F(AfterWindowDrawnTest, TheWorkRunsOnceAfterTheWindowsFirstPaint)
{
    CountedPaints window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    int paintsBeforeWork = -1;
    new AfterWindowDrawn(window, [&] {
        ++runs;
        paintsBeforeWork = window.paints;
    });
    EXPECT_EQ(runs, 0) << "the work waits for the event loop";

    ASSERT_TRUE(WaitUntil([&] { return runs > 0; }));
    EXPECT_GT(paintsBeforeWork, 0) << "the window was drawn before the work ran";
    // Later turns of the loop do not run it again.
    window.update();
    ASSERT_TRUE(WaitUntil([&] { return window.paints > paintsBeforeWork; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// The start posts the start-up drawing's open after the work: the drawing's
// view, made by that event, is drawn before the work runs.
TEST_F(AfterWindowDrawnTest, TheWorkWaitsForWhatIsQueuedAheadOfItAndItsPaint)
{
    CountedPaints window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.paints > 0; }));
    CountedPaints* view = nullptr;
    int viewPaintsBeforeWork = -1;
    new AfterWindowDrawn(window, [&] { viewPaintsBeforeWork = view ? view->paints : -1; });
    QMetaObject::invokeMethod(
        &window,
        [&] {
            view = new CountedPaints;
            view->setParent(&window);
            view->setGeometry(10, 10, 50, 50);
            view->show();
        },
        Qt::QueuedConnection);

    ASSERT_TRUE(WaitUntil([&] { return viewPaintsBeforeWork != -1; }));
    EXPECT_GT(viewPaintsBeforeWork, 0) << "the view made by the queued event was drawn before the work ran";
}

TEST_F(AfterWindowDrawnTest, AWindowWithNothingToDrawDoesNotHoldTheWork)
{
    const struct
    {
        const char* what;
        bool minimised;
    } cases[] = {{"hidden", false}, {"minimised", true}};
    for (const auto& c : cases) {
        CountedPaints window;
        if (c.minimised)
            window.showMinimized();
        int runs = 0;
        new AfterWindowDrawn(window, [&] { ++runs; });
        EXPECT_TRUE(WaitUntil([&] { return runs == 1; })) << c.what;
    }
}

} // namespace
