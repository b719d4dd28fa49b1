#include "platform/win/SingleInstanceChannel.h"
#include "platform/win/FileLock.h"
#include "tests/support/ApplicationForTest.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `send` on its own thread while this thread serves the channel's
// events, until the sender is done and `delivered` holds: the running
// instance answers first and hands the message on from a later event.
bool SendWhileServing(const std::function<bool()>& send, const std::function<bool()>& delivered)
{
    std::atomic<bool> finished{false};
    bool result = false;
    std::thread client([&] {
        result = send();
        finished = true;
    });
    WaitUntil([&] { return finished && delivered(); });
    WaitUntil([&] { return finished.load(); });
    client.join();
    return result;
}

class SingleInstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCoreApplication("tests"); }
    QTemporaryDir folder;
};

TEST_F(SingleInstanceChannelTest, RunningInstanceReceivesTheArgumentsAndAnswers)
{
    SingleInstanceChannel running(QStringLiteral("CAD Application"), nullptr, folder.path());
    ASSERT_TRUE(running.registerInstance());
    QString received;
    QObject::connect(&running, &SingleInstanceChannel::messageReceived, [&](const QString& text, bool& handled) {
        received = text;
        handled = true;
    });
    SingleInstanceChannel second(QStringLiteral("CAD Application"), nullptr, folder.path());
    const QString message = QStringLiteral("\"/usr/bin/orvel\" \"/tmp/plän ✓.dxf\" ");
    EXPECT_TRUE(
        SendWhileServing([&] { return second.sendMessage(message, 5000); }, [&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, message);
}

TEST_F(SingleInstanceChannelTest, CommandTextArrivesAsItsOwnKind)
{
    SingleInstanceChannel running(QStringLiteral("id"), nullptr, folder.path());
    ASSERT_TRUE(running.registerInstance());
    QString command;
    bool instanceMessage = false;
    QObject::connect(&running, &SingleInstanceChannel::commandTextReceived, [&](const QString& t) { command = t; });
    QObject::connect(&running, &SingleInstanceChannel::messageReceived,
                     [&](const QString&, bool&) { instanceMessage = true; });
    SingleInstanceChannel other(QStringLiteral("id"), nullptr, folder.path());
    // The command and a wrongly kinded message would come from the same frame.
    EXPECT_TRUE(SendWhileServing([&] { return other.sendCommandText(QStringLiteral("_LINE 0,0 1,1 "), 5000); },
                                 [&] { return !command.isEmpty() || instanceMessage; }));
    EXPECT_EQ(command, QStringLiteral("_LINE 0,0 1,1 "));
    EXPECT_FALSE(instanceMessage);
}

TEST_F(SingleInstanceChannelTest, NoInstanceMeansNotDelivered)
{
    SingleInstanceChannel alone(QStringLiteral("nobody-listens"), nullptr, folder.path());
    EXPECT_FALSE(alone.sendMessage(QStringLiteral("x"), 300));
}

TEST_F(SingleInstanceChannelTest, ALiveInstanceKeepsItsSocketAndAStaleOneIsReplaced)
{
    SingleInstanceChannel first(QStringLiteral("id"), nullptr, folder.path());
    ASSERT_TRUE(first.registerInstance());
    SingleInstanceChannel second(QStringLiteral("id"), nullptr, folder.path());
    EXPECT_FALSE(second.registerInstance());

    // A socket file nobody listens on, as a crashed instance leaves it.
    SingleInstanceChannel crashed(QStringLiteral("stale"), nullptr, folder.path());
    QFile stale(crashed.ServerPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_TRUE(crashed.registerInstance());
}

TEST_F(SingleInstanceChannelTest, TheStartLockGoesWithItsHolder)
{
    // A lock file as a process that died while holding it leaves it: it holds nobody up.
    SingleInstanceChannel afterCrash(QStringLiteral("crashed"), nullptr, folder.path());
    QFile leftOver(afterCrash.ServerPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.write("4242\norvel\nhost\n");
    leftOver.close();
    EXPECT_TRUE(afterCrash.registerInstance());

    // A live holder does, until the start gives up and says which lock it waited for.
    SingleInstanceChannel waiting(QStringLiteral("held"), nullptr, folder.path());
    const QString lockPath = waiting.ServerPath() + QStringLiteral(".lock");
    QFile(lockPath).open(QIODevice::WriteOnly);
    FileLock holder;
    ASSERT_TRUE(holder.lock(lockPath));
    EXPECT_FALSE(waiting.registerInstance());
    EXPECT_TRUE(waiting.LastError().contains(lockPath)) << waiting.LastError().toStdString();
    holder.unlock();
    EXPECT_TRUE(waiting.registerInstance());
}

TEST_F(SingleInstanceChannelTest, AMessageFromAnotherUserIsRefusedUnread)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    SingleInstanceChannel running(QStringLiteral("id"), nullptr, folder.path());
    ASSERT_TRUE(running.registerInstance());
    // Open the socket file to everybody, so that only the peer check stands guard.
    QFile::setPermissions(running.ServerPath(), QFileDevice::Permissions(0x7777));
    bool received = false;
    int refused = 0;
    QObject::connect(&running, &SingleInstanceChannel::messageReceived,
                     [&](const QString&, bool&) { received = true; });
    QObject::connect(&running, &SingleInstanceChannel::messageRefused, [&](const QString&) { ++refused; });

    const QByteArray path = running.ServerPath().toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        if (setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            _exit(3);
        unsigned char frame[8 + 4] = {};
        qToLittleEndian<quint32>(SingleInstanceChannel::kInstanceTag, frame);
        qToLittleEndian<quint32>(4, frame + 4);
        frame[8] = 'x';
        // The running instance may refuse the peer before its frame is
        // written: the write then fails (without a SIGPIPE), and no answer
        // comes either way.
        (void)send(fd, frame, sizeof(frame), MSG_NOSIGNAL);
        char answer = 0;
        _exit(read(fd, &answer, 1) == 1 ? 5 : 0);
    }
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(child, &status, WNOHANG) != 0; }));
    // The refusal closed the peer's socket, so the peer has ended by now;
    // a delivery queued before that would run here.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's peer must get no answer";
    EXPECT_FALSE(received);
    EXPECT_EQ(refused, 1);
}

} // namespace
