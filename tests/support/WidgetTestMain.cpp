#include "platform/kernel/PoolThreadsAtExit.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests (and icons, actions, drawing windows) need one application
// object for the whole run.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication application(argc, argv);
        NamePoolThreads();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    EndPoolThreads();
    return result;
}
