// End-to-end: what one peer of the automation channel can make the program
// hold stays bounded, and the other peers keep being served meanwhile.
#include "tests/support/AutomationClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <memory>
#include <vector>

namespace {

const char* const kApplicationEventsForBounds = "{93E291E9-BB72-429B-B4DE-DF76B88603EB}";

class AutomationChannelBounds : public AutomationSessionTest
{
protected:
    void SetUp() override {}
};

// A peer that subscribes to events and then never reads loses the events past
// a few megabytes instead of the program queueing all of them; the peer that
// causes them keeps getting its answers, and the silent one, once it reads,
// still gets the answer to its own call.
TEST_F(AutomationChannelBounds, APeerThatNeverReadsLosesItsEventsNotTheProgramsMemory)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    ChannelClient silent;
    ASSERT_TRUE(silent.Connect(PublicChannel()));
    const qint64 silentApp = silent.ActiveApplication();
    ASSERT_EQ(ChannelClient::Hr(
                  silent.Request({{"op", "advise"}, {"object", silentApp}, {"iid", kApplicationEventsForBounds}})),
              0);

    // Each expression is told to the listeners of LISP with its text: 64 KB an
    // event (in words: one unbroken line costs the command window's layout far
    // more), 8 MB in all, twice what a peer may leave unread.
    QString words;
    for (int i = 0; i < 8192; ++i)
        words += QStringLiteral("filler ");
    const QString expression = QStringLiteral("(setq filler \"%1\")\n").arg(words);
    constexpr int kExpressions = 128;
    int answered = 0;
    for (int i = 0; i < kExpressions; ++i)
        answered += ChannelClient::Hr(client.Call(doc, "SendCommand", {Text(expression)})) == 0;
    EXPECT_EQ(answered, kExpressions);
    EXPECT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(4.0)})), 0);

    EXPECT_EQ(ChannelClient::ValueOf(silent.Get(silentApp, "Name")).toString().isEmpty(), false)
        << "the silent peer's own call was answered";
    int lispEvents = 0;
    for (const QJsonObject& event : silent.events)
        lispEvents += event["event"].toInt() == 0x0F;
    EXPECT_GT(lispEvents, 0) << "the events before the backlog filled were kept";
    // What the program keeps for the peer (4 MB, some 64 events) and what the
    // system's socket buffers hold, far short of all of them.
    EXPECT_LT(lispEvents, kExpressions * 3 / 4) << "every event was queued for a peer that read none";

    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

// Peers that each begin a large frame and do not complete it cannot together
// make the program hold more than a bounded amount: past it the peer adding to
// it is dropped, while a plain client goes on being answered.
TEST_F(AutomationChannelBounds, UnfinishedFramesTogetherHoldABoundedAmount)
{
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    constexpr int kPeers = 6;
    constexpr qint64 kHeld = 15 * 1024 * 1024; // each short of its 16 MiB frame
    const QByteArray part(1024 * 1024, 'x');
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < kPeers; ++i) {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(PublicChannel());
        ASSERT_TRUE(peer->waitForConnected(kPatientMs));
        const quint32 announced = qToLittleEndian(quint32(16 * 1024 * 1024));
        peer->write(reinterpret_cast<const char*>(&announced), 4);
        for (qint64 sent = 0; sent < kHeld && peer->state() == QLocalSocket::ConnectedState; sent += part.size()) {
            peer->write(part);
            while (peer->bytesToWrite() > 0 && peer->state() == QLocalSocket::ConnectedState)
                peer->waitForBytesWritten(1000);
        }
        peers.push_back(std::move(peer));
        // A plain call is answered however much the others hold.
        ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LTSCALE"), Real(i + 1.0)})), 0);
    }
    // The frame deadline drops them all in the end; before it, some were
    // dropped for what they held together.
    int connected = 0;
    for (const auto& peer : peers) {
        peer->waitForReadyRead(0);
        connected += peer->state() == QLocalSocket::ConnectedState;
    }
    EXPECT_LT(connected, kPeers) << "90 MB of unfinished frames were all held";
    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

// Clients that connect all at once each wait their turn: none is refused
// because the program had not yet taken the ones before it.
TEST_F(AutomationChannelBounds, ABurstOfClientsIsServedWhole)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo"}));
    const QString script = QStringLiteral("import sys, threading\n"
                                          "sys.path.insert(0, '" ORVEL_SOURCE_DIR "/scripts')\n"
                                          "from orvel_automation import Client\n"
                                          "count = 200\n"
                                          "start = threading.Barrier(count)\n"
                                          "failures = []\n"
                                          "def one():\n"
                                          "    start.wait()\n"
                                          "    try:\n"
                                          "        with Client(sys.argv[1], timeout=300) as orvel:\n"
                                          "            orvel.active_object()\n"
                                          "    except Exception as error:\n"
                                          "        failures.append(repr(error))\n"
                                          "threads = [threading.Thread(target=one) for _ in range(count)]\n"
                                          "for t in threads: t.start()\n"
                                          "for t in threads: t.join()\n"
                                          "print(len(failures), failures[:3])\n");
    QProcess burst;
    burst.start(python, {QStringLiteral("-c"), script, PublicChannel()});
    ASSERT_TRUE(burst.waitForFinished(10 * kPatientMs));
    EXPECT_EQ(QString::fromUtf8(burst.readAllStandardOutput()).trimmed(), QStringLiteral("0 []"))
        << burst.readAllStandardError().toStdString();
    client.Call(app, "Quit");
    EXPECT_EQ(Finish(), 0);
}

} // namespace
