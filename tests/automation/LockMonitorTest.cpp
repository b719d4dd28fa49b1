// The lock monitor of a process started for clients: it quits once after the
// last object went and a quiet period passed, and a new object within the
// period keeps the process running.
#include "automation/module/CZrCOMModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

int g_argc = 1;
char g_name[] = "automation_tests";
char* g_argv[] = {g_name, nullptr};

TEST(LockMonitor, QuitsOnceAfterTheQuietPeriodAndANewObjectKeepsTheProcess)
{
    QCoreApplication application(g_argc, g_argv);
    CZrCOMModule& module = CZrCOMModule::Instance();
    module.SetTimeouts(std::chrono::milliseconds(50), std::chrono::milliseconds(0));
    module.StartMonitor();
    ComModule& locks = ComModule::Instance();

    // A new object 20 ms after the last went: no quit.
    locks.Lock();
    locks.Unlock();
    QTimer::singleShot(20, [&] { locks.Lock(); });
    QTimer::singleShot(150, [&] { application.exit(7); });
    EXPECT_EQ(application.exec(), 7) << "the relock kept the process";
    EXPECT_FALSE(module.QuitPosted());

    // The last object goes: one quit after the quiet period.
    QElapsedTimer clock;
    clock.start();
    locks.Unlock();
    QTimer::singleShot(2000, [&] { application.exit(9); });
    EXPECT_EQ(application.exec(), 0) << "the monitor quit";
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_TRUE(module.QuitPosted());

    // Later drops to zero do not quit again.
    locks.Lock();
    locks.Unlock();
    QTimer::singleShot(200, [&] { application.exit(3); });
    EXPECT_EQ(application.exec(), 3);
    module.StopMonitor();
}

} // namespace
