// End-to-end under Xvfb: a client killed while its call waits on a modal
// alert is dropped cleanly; the user answers the alert, and the program goes
// on serving until it is asked to quit.
#include "tests/support/AutomationClient.h"
#include "tests/support/ClientProcess.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using ClientHangUpOnScreen = ScreenTest<AutomationSessionTest>;

TEST_F(ClientHangUpOnScreen, AClientKilledWhileItsCallWaitsOnAnAlertIsDroppedWhenTheUserAnswers)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}, OnTheDisplay()));
    // Menus nested far deeper than a customisation file may: loading them
    // stops at an alert that only the user can close.
    const QString deep =
        Write(QStringLiteral("work/deep.mnu"), QStringLiteral("***MENUGROUP=Deep\n***POP1\n**TOP\nID_Top [Top]\n") +
                                                   QStringLiteral("[->Level]\n").repeated(30000) +
                                                   QStringLiteral("ID_Bottom [Bottom]bottom\n"));
    ClientProcess loading;
    loading.Start(ProgramEnvironment(true), QStringLiteral("app.get('MenuGroups').call('Load', '%1')").arg(deep));
    const QString alert = WindowNamed(QStringLiteral("Alert"));
    ASSERT_FALSE(alert.isEmpty()) << "no alert showed: " << loading.Errors().toStdString();
    loading.Kill();
    // A call of this client passes the alert's loop after the hang-up was there to see.
    EXPECT_EQ(ChannelClient::Hr(client.Get(app, "Name")), 0);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), alert,
                                     QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WindowGone(QStringLiteral("Alert"))) << "the alert was not answered";
    // The drawing stays unchanged, so quitting asks nothing.
    EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 1.0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

} // namespace
