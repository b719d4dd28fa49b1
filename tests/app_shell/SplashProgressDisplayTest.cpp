#include "app/SplashProgressDisplay.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QProgressBar>

#include <cstdlib>
#include <vector>

// Each of the manager's steps shows on the bar, a value outside 0..100 shows
// as the nearer end, and the manager's end hides the window.
TEST(SplashProgressDisplay, TheManagersStepsFillTheBarAndItsEndHidesTheWindow)
{
    QSplashScreen splash{QPixmap(64, 64)};
    SplashProgressDisplay display(&splash);
    CZrAppDataManager& manager = CZrAppDataManager::instance();
    manager.SetDisplay(&display);
    manager.SetEnabled(true);
    manager.SetStepCount(4);
    manager.Start();
    ASSERT_NE(display.Window(), nullptr);
    EXPECT_TRUE(display.Window()->isVisible());
    std::vector<int> shown{display.ShownProgress()};
    for (int i = 0; i < 4; ++i) {
        manager.Step();
        shown.push_back(display.ShownProgress());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 25, 50, 75, 100}));
    display.SetProgress(250);
    EXPECT_EQ(display.ShownProgress(), 100);
    display.SetProgress(-5);
    EXPECT_EQ(display.ShownProgress(), 0);
    manager.Finish();
    EXPECT_FALSE(display.Window()->isVisible());
    manager.SetDisplay(nullptr);
}

// The window is a splash-screen dialog that never ends the program, its bar
// at least 400 pixels wide, centred on the start-up screen it stands in front of.
TEST(SplashProgressDisplay, TheWindowIsASplashDialogCentredOnTheStartupScreen)
{
    QSplashScreen splash{QPixmap(640, 480)};
    splash.move(100, 50);
    splash.show();
    SplashProgressDisplay display(&splash);
    display.Show(QStringLiteral("Application data is being updated. This can take some time."));
    const QDialog* window = display.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowType(), Qt::SplashScreen);
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_GE(window->findChild<QProgressBar*>()->minimumWidth(), 400);
    EXPECT_GE(window->width(), 400);
    // Centres of rectangles an odd number of pixels wide round apart.
    const QPoint offset = window->geometry().center() - splash.geometry().center();
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
    display.Close();
}
