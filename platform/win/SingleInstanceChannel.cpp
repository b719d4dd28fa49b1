#include "platform/win/SingleInstanceChannel.h"

#include "platform/win/FileLock.h"
#include "platform/win/LocalSockets.h"
#include "platform/win/PrivateFolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A frame larger than this is not a command line or command text; refusing it
// keeps a misbehaving peer from making the program buffer without bound.
constexpr quint32 kMaximumPayload = 1u << 20;
constexpr int kHeaderSize = 8;
constexpr int kIncompleteFrameTimeoutMs = 30000;

QString RuntimeFolder()
{
    const QString folder = UserRuntimeOrCacheFolder();
    MakePrivateFolder(folder);
    return folder;
}

// The start-up lock is the kernel's, on a file kept in the private runtime
// folder: it goes with its holder, so one that died leaves nothing to clear,
// and taking it writes nothing (a lock file with content is flushed to disk,
// and every start would wait for that flush).
bool LockUntil(FileLock& lock, const QString& path, const QDeadlineTimer& deadline)
{
    // The file stays once made: removing it could let two starts lock two files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 50)) {
        if (lock.lock(path))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(pauseMs);
    }
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(const QString& id, QObject* parent, const QString& folder)
    : QObject(parent), m_id(id), m_folder(folder.isEmpty() ? RuntimeFolder() : folder)
{}

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (m_server)
        m_server->close();
}

QString SingleInstanceChannel::ServerPath() const
{
    QString name = m_id + QStringLiteral("_CZrSingleApplicationWindow") + QString::number(getuid());
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QDir(m_folder).filePath(name);
}

bool SingleInstanceChannel::isRegistered() const
{
    return m_server && m_server->isListening();
}

bool SingleInstanceChannel::Listen()
{
    // A socket that still answers belongs to a live instance; one that does not
    // was left behind by a crash and is removed (the caller holds the lock).
    LocalListener::removeServer(ServerPath());
    auto server = std::make_unique<LocalListener>(this);
    if (!server->listen(ServerPath())) {
        m_lastError = tr("The socket %1 could not be made: %2").arg(ServerPath(), server->errorString());
        return false;
    }
    m_server = server.release();
    connect(m_server, &LocalListener::newConnection, this, &SingleInstanceChannel::OnNewConnection);
    return true;
}

bool SingleInstanceChannel::registerInstance()
{
    if (isRegistered())
        return true;
    return ClaimOrHandOver(QString(), 0) == Claim::Registered;
}

SingleInstanceChannel::Claim SingleInstanceChannel::ClaimOrHandOver(const QString& message, int timeoutMs)
{
    if (isRegistered())
        return Claim::Registered;
    m_lastError.clear();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        LocalClient socket;
        {
            // Held for milliseconds only, so a wait shorter than a message's is enough.
            FileLock lock;
            const QString lockPath = ServerPath() + QStringLiteral(".lock");
            if (!LockUntil(lock, lockPath, QDeadlineTimer(std::max<qint64>(deadline.remainingTime(), 5000)))) {
                m_lastError = tr("The lock %1 could not be taken.").arg(lockPath);
                return Claim::Failed;
            }
            if (!socket.connectTo(ServerPath(), 1000))
                return Listen() ? Claim::Registered : Claim::Failed;
        }
        // Another instance listens; it is asked without holding the lock.
        if (message.isEmpty())
            return Claim::Running;
        // The message is written once: waiting longer never makes the drawing open twice.
        if (SendOn(socket, kInstanceTag, InstancePayload(message), int(deadline.remainingTime())))
            return Claim::HandedOver;
        if (deadline.hasExpired() || socket.isConnected()) {
            m_lastError = tr("The running instance did not take the message in time.");
            return Claim::Failed;
        }
        // The running instance went away before it answered: try again, and
        // become the running instance if it is gone for good.
        QThread::msleep(50);
    }
}

bool SingleInstanceChannel::IsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials
    {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

void SingleInstanceChannel::OnNewConnection()
{
    while (LocalPeer* socket = m_server->nextPendingConnection()) {
        if (!IsSameUser(socket->socketDescriptor())) {
            emit messageRefused(tr("A message from another user was refused."));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &LocalPeer::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &LocalPeer::disconnected, socket, &QObject::deleteLater);
        // A peer that never completes its frame does not hold its connection for ever.
        QTimer::singleShot(kIncompleteFrameTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void SingleInstanceChannel::OnReadyRead(LocalPeer* socket)
{
    while (socket->bytesAvailable() >= kHeaderSize) {
        const QByteArray header = socket->peek(kHeaderSize);
        const quint32 tag = qFromLittleEndian<quint32>(header.constData());
        const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
        if ((tag != kInstanceTag && tag != kCommandTextTag) || length > kMaximumPayload) {
            emit messageRefused(tr("A malformed message was refused."));
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < kHeaderSize + qint64(length))
            return; // the rest of the frame is still on its way
        socket->read(kHeaderSize);
        const QByteArray payload = socket->read(length);

        // Answered first: the sender may go as soon as it knows the message arrived.
        const char answer = 1;
        socket->write(&answer, 1);
        socket->flush();
        QMetaObject::invokeMethod(
            this, [this, tag, payload] { Deliver(tag, payload); }, Qt::QueuedConnection);
    }
}

void SingleInstanceChannel::Deliver(quint32 tag, const QByteArray& payload)
{
    if (tag == kInstanceTag) {
        // UTF-16 up to the first zero code unit.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(payload.constData()), payload.size() / 2);
        const int end = text.indexOf(QChar(0));
        if (end >= 0)
            text.truncate(end);
        bool handled = false;
        emit messageReceived(text, handled);
        return;
    }
    QByteArray utf8 = payload;
    const int end = utf8.indexOf('\0');
    if (end >= 0)
        utf8.truncate(end);
    emit commandTextReceived(QString::fromUtf8(utf8));
}

bool SingleInstanceChannel::SendOn(LocalClient& socket, quint32 tag, const QByteArray& payload, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray frame(kHeaderSize, '\0');
    qToLittleEndian<quint32>(tag, frame.data());
    qToLittleEndian<quint32>(quint32(payload.size()), frame.data() + 4);
    frame += payload;
    return socket.writeAll(frame, deadline) && socket.waitForByte(deadline);
}

bool SingleInstanceChannel::Send(quint32 tag, const QByteArray& payload, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    LocalClient socket;
    if (!socket.connectTo(ServerPath(), int(deadline.remainingTime())))
        return false;
    return SendOn(socket, tag, payload, int(deadline.remainingTime()));
}

QByteArray SingleInstanceChannel::InstancePayload(const QString& text)
{
    QByteArray payload(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    payload.append(2, '\0');
    return payload;
}

bool SingleInstanceChannel::sendMessage(const QString& text, int timeoutMs) const
{
    return Send(kInstanceTag, InstancePayload(text), timeoutMs);
}

bool SingleInstanceChannel::sendCommandText(const QString& text, int timeoutMs) const
{
    QByteArray payload = text.toUtf8();
    payload.append('\0');
    return Send(kCommandTextTag, payload, timeoutMs);
}
