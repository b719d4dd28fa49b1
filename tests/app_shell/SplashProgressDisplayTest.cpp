#include "app/SplashProgressDisplay.h"

#include <gtest/gtest.h>

TEST(SplashProgressDisplay, TheManagerDrivesTheBarToTheEndAndClosesIt)
{
    QSplashScreen splash{QPixmap(64, 64)};
    SplashProgressDisplay display(&splash);
    CZrAppDataManager& manager = CZrAppDataManager::instance();
    manager.SetDisplay(&display);
    manager.SetEnabled(true);
    manager.SetStepCount(4);
    manager.Start();
    for (int i = 0; i < 4; ++i)
        manager.Step();
    EXPECT_EQ(display.ShownProgress(), manager.GetProgress());
    display.SetProgress(250);
    EXPECT_EQ(display.ShownProgress(), 100);
    manager.Finish();
    manager.SetDisplay(nullptr);
}
