#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/ZrKernel.h"

#include <gtest/gtest.h>

// The kernel's state lives from the first zrInit to the matching last zrUninit:
// an inner pair must not pull the timers or the services out from under the
// outer user, and a stray extra zrUninit must not release anything twice.
TEST(ZrKernel, OnlyTheOutermostUninitReleasesTheKernelState)
{
    auto* const services = reinterpret_cast<CZrSystemServices*>(0x1000);

    zrInit();
    SetZrSystemServices(services);
    CZrIncrementalTimerManager::instance().enable(true);
    CZrIncrementalTimerManager* const outer = &CZrIncrementalTimerManager::instance();

    zrInit();
    zrUninit();
    EXPECT_TRUE(zrIsInitialized());
    EXPECT_EQ(GetZrSystemServices(), services) << "an inner uninit released the services";
    EXPECT_EQ(&CZrIncrementalTimerManager::instance(), outer);
    EXPECT_TRUE(CZrIncrementalTimerManager::instance().isEnabled()) << "an inner uninit dropped the timers";

    zrUninit();
    EXPECT_FALSE(zrIsInitialized());
    EXPECT_EQ(GetZrSystemServices(), nullptr);

    zrUninit(); // one too many: nothing left to release, and the count stays at zero
    EXPECT_FALSE(zrIsInitialized());
    zrInit();
    EXPECT_TRUE(zrIsInitialized());
    EXPECT_FALSE(CZrIncrementalTimerManager::instance().isEnabled()) << "a new start begins with fresh timers";
    zrUninit();
    EXPECT_FALSE(zrIsInitialized());
}
