#include "platform/win/SingleInstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A frame larger than this is not a command line or command text; refusing it
// keeps a misbehaving peer from making the program buffer without bound.
constexpr quint32 kMaximumPayload = 1u << 20;
constexpr int kHeaderSize = 8;

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(const QString& id, QObject* parent, const QString& folder)
    : QObject(parent), m_id(id), m_folder(folder.isEmpty() ? RuntimeFolder() : folder)
{
}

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

bool SingleInstanceChannel::registerInstance()
{
    if (isRegistered())
        return true;
    QLockFile lock(ServerPath() + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        return false;

    // A socket that still answers belongs to a live instance; one that does not
    // was left behind by a crash and is removed under the lock.
    {
        QLocalSocket probe;
        probe.connectToServer(ServerPath());
        if (probe.waitForConnected(500))
            return false;
    }
    QLocalServer::removeServer(ServerPath());

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(ServerPath())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::OnNewConnection);
    return true;
}

bool SingleInstanceChannel::IsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

void SingleInstanceChannel::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!IsSameUser(socket->socketDescriptor())) {
            emit messageRefused(tr("A message from another user was refused."));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void SingleInstanceChannel::OnReadyRead(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kHeaderSize)
        return;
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

    bool handled = false;
    if (tag == kInstanceTag) {
        // UTF-16 up to the first zero code unit.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(payload.constData()), payload.size() / 2);
        const int end = text.indexOf(QChar(0));
        if (end >= 0)
            text.truncate(end);
        emit messageReceived(text, handled);
    } else {
        QByteArray utf8 = payload;
        const int end = utf8.indexOf('\0');
        if (end >= 0)
            utf8.truncate(end);
        emit commandTextReceived(QString::fromUtf8(utf8));
        handled = true;
    }
    const char answer = handled ? 1 : 0;
    socket->write(&answer, 1);
    socket->flush();
}

bool SingleInstanceChannel::Send(quint32 tag, const QByteArray& payload, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    QByteArray frame(kHeaderSize, '\0');
    qToLittleEndian<quint32>(tag, frame.data());
    qToLittleEndian<quint32>(quint32(payload.size()), frame.data() + 4);
    frame += payload;
    socket.write(frame);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

bool SingleInstanceChannel::sendMessage(const QString& text, int timeoutMs) const
{
    QByteArray payload(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    payload.append(2, '\0');
    return Send(kInstanceTag, payload, timeoutMs);
}

bool SingleInstanceChannel::sendCommandText(const QString& text, int timeoutMs) const
{
    QByteArray payload = text.toUtf8();
    payload.append('\0');
    return Send(kCommandTextTag, payload, timeoutMs);
}
