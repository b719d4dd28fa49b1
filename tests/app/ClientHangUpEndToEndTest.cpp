// End-to-end: a client killed while its call waits for an answer at a prompt
// is dropped cleanly. Another client answers the prompt, the command takes
// the answer, and the program goes on serving until it is asked to quit.
#include "tests/support/AutomationClient.h"
#include "tests/support/ClientProcess.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

using ClientHangUp = AutomationSessionTest;

TEST_F(ClientHangUp, AClientKilledWhileItsCommandWaitsIsDroppedAndAnotherAnswers)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        ClientProcess asking;
        asking.Start(ProgramEnvironment(true), QStringLiteral("doc.call('SendCommand', '_SETVAR\\nLTSCALE\\n')"));
        ASSERT_TRUE(WaitForPrompt(PublicChannel(), QStringLiteral("LTSCALE")))
            << "SETVAR never asked: " << asking.Errors().toStdString();
        asking.Kill();
        // A call of this client passes the program's loop after the hang-up was there to see.
        EXPECT_EQ(ChannelClient::Hr(client.Get(app, "Name")), 0);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("5\n")})), 0);
        EXPECT_EQ(ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(), 5.0);
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(1.0)})), 0);
    }
    // A client that comes later is served as any other.
    ChannelClient later;
    ASSERT_TRUE(later.Connect(PublicChannel()));
    const qint64 laterApp =
        later.Request({{"op", "getActiveObject"}, {"progid", "ZEMB_AC_X.AcadApplication"}})["object"].toInteger();
    ASSERT_NE(laterApp, 0);
    EXPECT_EQ(ChannelClient::Hr(later.Call(laterApp, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

} // namespace
