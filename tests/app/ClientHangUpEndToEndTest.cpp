// End-to-end: a client killed while its call waits for an answer at a prompt
// is dropped cleanly. Another client answers a command's prompt, the command
// takes the answer, and the program goes on serving until it is asked to quit;
// a prompt the client's own call asked is cancelled with it, or by a Quit.
#include "tests/support/AutomationClient.h"
#include "tests/support/ClientProcess.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class ClientHangUp : public AutomationSessionTest
{
protected:
    // The command line's last finished line: a client's prompt shows there
    // once its first line is said.
    QString LastPrompt()
    {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LASTPROMPT")})).toString();
    }

    // What is sent next runs as a command: SETVAR sets LTSCALE to `scale`.
    void ExpectACommandRuns(double scale)
    {
        const QString command = QStringLiteral("_SETVAR\nLTSCALE\n%1\n").arg(scale);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(command)})), 0);
        EXPECT_EQ(Scale(), scale);
    }
    double Scale() { return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("LTSCALE")})).toDouble(); }
    // Whether an undo group is open (UNDOCTL's bit 8).
    bool GroupOpen()
    {
        return (ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("UNDOCTL")})).toInt() & 8) != 0;
    }
};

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
    const qint64 laterApp = later.ActiveApplication();
    ASSERT_NE(laterApp, 0);
    EXPECT_EQ(ChannelClient::Hr(later.Call(laterApp, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A prompt a client's own call asks (not a command's) is nobody's once the
// client is gone: it is cancelled, the command line is free again, and what is
// sent next runs as a command instead of answering the dead client's prompt.
TEST_F(ClientHangUp, APromptOfAClientThatHungUpIsCancelled)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    // Each prompt's first line ends while the prompt is said, so the command
    // line's last finished line shows that the prompt waits.
    const std::pair<const char*, const char*> prompts[] = {
        {"name", "doc.get('Utility').call('GetString', 0, 'Asking for a name\\nPlease: ')"},
        {"point", "doc.get('Utility').call('GetPoint', None, 'Asking for a point\\nPlease: ')"},
        {"entity", "from orvel_automation import Missing\n"
                   "    doc.get('Utility').call('GetEntity', Missing, Missing, 'Asking for an entity\\nPlease: ')"},
    };
    double scale = 1.0;
    for (const auto& prompt : prompts) {
        // Named copies: a structured binding cannot be captured by the waits.
        const char* const asked = prompt.first;
        const char* const call = prompt.second;
        SCOPED_TRACE(asked);
        ClientProcess asking;
        asking.Start(ProgramEnvironment(true), QString::fromLatin1(call));
        ASSERT_TRUE(WaitUntil([&] { return LastPrompt().endsWith(QString::fromLatin1(asked)); }))
            << "the client's prompt never showed: " << asking.Errors().toStdString();
        asking.Kill();
        ASSERT_TRUE(WaitUntil([&] { return LastPrompt() == QStringLiteral("Please: *Cancel*"); }))
            << "the prompt still waits for the client that left: " << LastPrompt().toStdString();
        scale += 1.0;
        ExpectACommandRuns(scale);
    }
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A client that leaves while another client's prompt waits inside its own
// (the later prompt takes what is typed first) keeps no hold either: the inner
// prompt takes its answer, and then the outer one is cancelled.
TEST_F(ClientHangUp, AnOuterPromptOfAClientThatHungUpIsCancelledOnceTheInnerOneIsAnswered)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ClientProcess asking;
    asking.Start(ProgramEnvironment(true),
                 QStringLiteral("doc.get('Utility').call('GetString', 0, 'Asking for a name\\nPlease: ')"));
    ASSERT_TRUE(WaitUntil([&] { return LastPrompt().endsWith(QStringLiteral("name")); }))
        << asking.Errors().toStdString();
    const qint64 utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
    const int inner =
        client.SendInvoke(utility, "GetString", 1, QJsonArray{Int(0), Text("Asking for a colour\nColour: ")});
    ASSERT_TRUE(WaitUntil([&] { return LastPrompt().endsWith(QStringLiteral("colour")); }));
    asking.Kill();
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("red\n")})), 0);
    const QJsonObject answered = client.Await(inner);
    EXPECT_EQ(ChannelClient::Hr(answered), 0);
    EXPECT_EQ(ChannelClient::ValueOf(answered).toString(), QStringLiteral("red"));
    ASSERT_TRUE(WaitUntil([&] { return LastPrompt().endsWith(QStringLiteral("*Cancel*")); }))
        << "the outer prompt still waits for the client that left: " << LastPrompt().toStdString();
    ExpectACommandRuns(6.0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// Quit while a client's prompt waits ends the program as the window's close
// does: the prompt is cancelled (its call answers S_FALSE) and the close's
// "_EXIT", which came behind the cancel, still runs.
TEST_F(ClientHangUp, QuitWhileAClientsPromptWaitsCancelsItAndEndsTheProgram)
{
    const qint64 utility = ChannelClient::ObjectOf(client.Get(doc, "Utility"));
    const int asked = client.SendInvoke(utility, "GetPoint", 1,
                                        QJsonArray{QJsonObject{{"vt", 0}}, Text("Asking for a point\nWhere: ")});
    ASSERT_TRUE(WaitForPrompt(PublicChannel(), QStringLiteral("point")));
    ChannelClient other;
    ASSERT_TRUE(other.Connect(PublicChannel()));
    const qint64 otherApp = other.ActiveApplication();
    ASSERT_NE(otherApp, 0);
    EXPECT_EQ(ChannelClient::Hr(other.Call(otherApp, "Quit")), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Await(asked)), 1);
    EXPECT_EQ(Finish(), 0) << "the program went on after Quit";
}

// A client that leaves while a command typed at its prompt runs on top of it
// (a transparent zoom) keeps no hold either: once the zoom is over and the
// client's prompt waits again, the prompt is cancelled.
TEST_F(ClientHangUp, APromptOfAClientThatHungUpDuringATransparentCommandIsCancelledAfterIt)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ClientProcess asking;
    asking.Start(ProgramEnvironment(true),
                 QStringLiteral("doc.get('Utility').call('GetPoint', None, 'Asking for a point\\nPlease: ')"));
    ASSERT_TRUE(WaitUntil([&] { return LastPrompt().endsWith(QStringLiteral("point")); }))
        << asking.Errors().toStdString();
    const int zoom = client.SendInvoke(doc, "SendCommand", 1, QJsonArray{Text("'_ZOOM\n")});
    ASSERT_TRUE(WaitUntil([&] {
        return ChannelClient::ValueOf(client.Call(doc, "GetVariable", {Text("CMDNAMES")})).toString().contains("ZOOM");
    })) << "the zoom never started: "
        << LastPrompt().toStdString();
    asking.Kill();
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_E\n")})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Await(zoom)), 0);
    ASSERT_TRUE(WaitUntil([&] { return LastPrompt() == QStringLiteral("Please: *Cancel*"); }))
        << "the prompt still waits for the client that left: " << LastPrompt().toStdString();
    ExpectACommandRuns(7.0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A client that hangs up between StartUndoMark and EndUndoMark leaves no group
// open for every later command to join: its own mark is ended, and a mark that
// another client holds stays open.
TEST_F(ClientHangUp, TheUndoMarkOfAClientThatHungUpIsEnded)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    struct Case
    {
        bool otherClientHoldsAMark;
        double afterOneUndo; // the other client's group is undone whole
    };
    for (const Case& test : {Case{false, 3.0}, Case{true, 1.0}}) {
        SCOPED_TRACE(test.otherClientHoldsAMark);
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(1.0)})), 0);
        if (test.otherClientHoldsAMark) {
            ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "StartUndoMark")), 0);
        }
        ClientProcess marking;
        marking.Start(ProgramEnvironment(true), QStringLiteral("doc.call('StartUndoMark'); "
                                                               "doc.call('SetVariable', 'LTSCALE', 2.0); "
                                                               "sys.stdin.read()"));
        ASSERT_TRUE(WaitUntil([&] { return Scale() == 2.0; })) << marking.Errors().toStdString();
        marking.Kill();
        if (!test.otherClientHoldsAMark) {
            ASSERT_TRUE(WaitUntil([&] { return !GroupOpen(); })) << "the client's mark is still open";
        }
        // A call of this client passes the program's loop after the hang-up was there to see.
        EXPECT_EQ(ChannelClient::Hr(client.Get(app, "Name")), 0);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_SETVAR\nLTSCALE\n3\n")})), 0);
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_SETVAR\nLTSCALE\n4\n")})), 0);
        if (test.otherClientHoldsAMark) {
            EXPECT_TRUE(GroupOpen()) << "the other client's mark was ended too";
            ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "EndUndoMark")), 0);
        }
        EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO\n1\n")})), 0);
        EXPECT_EQ(Scale(), test.afterOneUndo);
    }
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

// A client's mark that the user's UNDO ended with its group is the client's
// no longer: when the client hangs up afterwards, the group the user began
// since stays open.
TEST_F(ClientHangUp, AMarkAnUndoEndedIsNotEndedAgainWhenItsClientHangsUp)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(1.0)})), 0);
    ClientProcess marking;
    marking.Start(ProgramEnvironment(true), QStringLiteral("doc.call('StartUndoMark'); "
                                                           "doc.call('SetVariable', 'LTSCALE', 2.0); "
                                                           "sys.stdin.read()"));
    ASSERT_TRUE(WaitUntil([&] { return Scale() == 2.0; })) << marking.Errors().toStdString();
    ASSERT_TRUE(GroupOpen());

    // The user's UNDO takes the client's change back and ends its group; then
    // the user begins a group of their own.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO\n1\n")})), 0);
    EXPECT_EQ(Scale(), 1.0);
    EXPECT_FALSE(GroupOpen());
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO\n_Begin\n")})), 0);
    ASSERT_TRUE(GroupOpen());

    marking.Kill();
    // A call of this client passes the program's loop after the hang-up was there to see.
    EXPECT_EQ(ChannelClient::Hr(client.Get(app, "Name")), 0);
    EXPECT_TRUE(GroupOpen()) << "the hang-up ended the group the user began";
    // The user's group holds what follows until the user ends it.
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_SETVAR\nLTSCALE\n3\n")})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_SETVAR\nLTSCALE\n4\n")})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO\n_End\n")})), 0);
    EXPECT_FALSE(GroupOpen());
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_UNDO\n1\n")})), 0);
    EXPECT_EQ(Scale(), 1.0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    EXPECT_EQ(Finish(), 0);
}

} // namespace
