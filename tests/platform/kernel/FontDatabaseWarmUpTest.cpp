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
    // The configuration's load starts before the application object, as the
    // program's does, and the fill takes it over.
    FontConfigurationLoad configuration;
    QGuiApplication application(argc, argv);
    {
        FontDatabaseWarmUp warmUp(&configuration);
        const QFontMetrics metrics(QFont(QStringLiteral("monospace")));
        EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Command:")), 0);
        warmUp.Wait();
        warmUp.Wait(); // a second wait returns at once
        EXPECT_FALSE(QFontDatabase::families().isEmpty());

        // The fonts the thread goes on to find after the fill are this
        // thread's too, whether it is still at them or done: the command
        // window's text keeps a fixed pitch.
        QFont fixedPitch;
        fixedPitch.setFamily(QStringLiteral("monospace"));
        fixedPitch.setStyleHint(QFont::Monospace);
        const QFontMetrics fixedMetrics(fixedPitch);
        EXPECT_EQ(fixedMetrics.horizontalAdvance(QStringLiteral("iiii")),
                  fixedMetrics.horizontalAdvance(QStringLiteral("MMMM")));
        const QFontMetrics applicationMetrics{QFont()};
        EXPECT_GT(applicationMetrics.horizontalAdvance(QStringLiteral("File")), 0);
    }
    // A start that ends at once (a second instance handing its files over)
    // neither waits for nor leaves the thread.
    FontDatabaseWarmUp ended;
    FontConfigurationLoad unused;
}
