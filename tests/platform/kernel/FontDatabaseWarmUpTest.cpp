// The font database filled on a thread of its own while the window's thread
// asks for a font, as a start does when its first window comes before the
// fill's end: both see one database, and neither waits for ever.
#include "platform/kernel/FontDatabaseWarmUp.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

TEST(FontDatabaseWarmUpTest, AFontAskedDuringTheFillIsFoundAndTheDatabaseIsWhole)
{
    int argc = 1;
    char name[] = "platform_kernel_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    FontDatabaseWarmUp warmUp;
    const QFontMetrics metrics(QFont(QStringLiteral("monospace")));
    EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Command:")), 0);
    warmUp.Wait();
    warmUp.Wait(); // a second wait returns at once
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
