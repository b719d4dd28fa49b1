#include <QApplication>

#include <gtest/gtest.h>

// Widget tests (and icons, actions, drawing windows) need one application
// object for the whole run.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
