// What the profiles report before any drawing exists is kept and shown in the
// first drawing that becomes active; later reports are shown at once.
#include "app/ProgramMessageChannel.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(ProgramMessageChannel, StartUpReportsWaitForTheFirstDrawingInTheirOrder)
{
    bool windowReady = false;
    QStringList shown;
    ProgramMessageChannel channel([&](const QString& text, CZrDocument*) {
        if (!windowReady)
            return false;
        shown << text;
        return true;
    });
    channel.Report(QStringLiteral("The settings file a could not be read; it has been kept as b."));
    channel.Report(QStringLiteral("The profile holds an invalid value for ZOOMFACTOR; its default is used."));
    EXPECT_TRUE(shown.isEmpty());

    windowReady = true;
    // A later report waits behind the kept ones, so the order stays.
    channel.Report(QStringLiteral("third"));
    EXPECT_TRUE(shown.isEmpty());
    channel.DocumentActivated(nullptr);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("The settings file a could not be read; it has been kept as b."),
                                  QStringLiteral("The profile holds an invalid value for ZOOMFACTOR; its default is used."),
                                  QStringLiteral("third")}));
    channel.Report(QStringLiteral("fourth"));
    EXPECT_EQ(shown.last(), QStringLiteral("fourth"));
}

} // namespace
