// The main window's paints held from its show until the start-up drawing is
// open in it: the screen changes once, with the whole window.
#include "app/FirstExpose.h"
#include "tests/support/ApplicationForTest.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>

namespace {

class PaintCountedWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Longer than any test waits: the hold ends only as each test makes it end.
constexpr int kHoldForTestMs = 600000;

class FirstPaintHoldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication<QApplication>("orvel_app_tests"); }

    // Shows `window` under `hold` and lets the loop deliver its expose.
    static void ShowExposed(QWidget& window)
    {
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        QCoreApplication::processEvents();
    }
};

TEST_F(FirstPaintHoldTest, TheWindowAndWhatIsAddedMeanwhilePaintOnceReleased)
{
    PaintCountedWidget window;
    int released = 0;
    FirstPaintHold hold(
        window, [&] { ++released; }, kHoldForTestMs);
    ShowExposed(window);
    // What the start-up drawing's open adds while the paints are held.
    auto* view = new PaintCountedWidget;
    view->setParent(&window);
    view->setGeometry(10, 10, 50, 50);
    view->show();
    view->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.paints, 0) << "the exposed window was painted while held";
    EXPECT_EQ(view->paints, 0);
    EXPECT_EQ(released, 0);

    hold.Release();
    ASSERT_TRUE(WaitUntil([&] { return window.paints > 0 && view->paints > 0; }))
        << "the release paints the window held since its expose, with what was added";
    EXPECT_EQ(released, 1);
    // Later paints go as ever; a second release does nothing.
    hold.Release();
    const int before = view->paints;
    view->update();
    ASSERT_TRUE(WaitUntil([&] { return view->paints > before; }));
    EXPECT_EQ(released, 1);
}

// A message from the open, or an open that runs long, must not leave the
// window unpainted behind it.
TEST_F(FirstPaintHoldTest, AModalWindowOrTheLongestHoldEndsIt)
{
    {
        PaintCountedWidget window;
        FirstPaintHold hold(window, {}, kHoldForTestMs);
        ShowExposed(window);
        QDialog message(&window);
        message.setModal(true);
        message.show();
        EXPECT_TRUE(WaitUntil([&] { return window.paints > 0; })) << "a modal window";
        EXPECT_FALSE(hold.IsHeld());
    }
    {
        PaintCountedWidget window;
        FirstPaintHold hold(window, {}, 0);
        ShowExposed(window);
        EXPECT_TRUE(WaitUntil([&] { return window.paints > 0; })) << "the longest hold";
        EXPECT_FALSE(hold.IsHeld());
    }
}

// A minimised start, or a start that ended before the show: nothing was
// exposed, so the release paints nothing, and the window paints as ever once
// it is shown.
TEST_F(FirstPaintHoldTest, AWindowNeverExposedWhileHeldOwesNoPaint)
{
    PaintCountedWidget window;
    int released = 0;
    FirstPaintHold hold(
        window, [&] { ++released; }, kHoldForTestMs);
    hold.Release();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(window.paints, 0);
    window.resize(200, 100);
    window.show();
    EXPECT_TRUE(WaitUntil([&] { return window.paints > 0; }));
}

} // namespace
