#include "platform/win/LocalSockets.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What one notification reads at most: a peer that floods the socket cannot
// keep the event loop in one handler; the rest comes at the next turn.
constexpr qint64 kReadPerNotification = 1 << 20;
// Connections not yet taken that the system keeps waiting (it caps the number
// at its own limit): a burst of clients waits its turn instead of being refused.
constexpr int kListenBacklog = SOMAXCONN;

bool FillAddress(const QByteArray& path, sockaddr_un* address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// One send of `data` from `from` on without blocking or a signal: the bytes
// sent, 0 when the socket takes nothing now, -1 when the peer is gone.
qsizetype SendSome(int descriptor, const QByteArray& data, qsizetype from)
{
    for (;;) {
        const ssize_t n =
            ::send(descriptor, data.constData() + from, size_t(data.size() - from), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0)
            return qsizetype(n);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

int RemainingMs(const QDeadlineTimer& deadline)
{
    if (deadline.isForever())
        return -1;
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

// ---------------------------------------------------------------- peer

LocalPeer::LocalPeer(int descriptor, QObject* parent) : QObject(parent), m_descriptor(descriptor)
{
    m_readNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { ReadArrived(); });
    m_writeNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { WritePending(); });
}

LocalPeer::~LocalPeer()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QByteArray LocalPeer::read(qint64 size)
{
    const QByteArray taken = m_input.left(size);
    m_input.remove(0, taken.size());
    return taken;
}

QByteArray LocalPeer::readAll()
{
    QByteArray taken;
    taken.swap(m_input);
    return taken;
}

void LocalPeer::ReadArrived()
{
    if (m_descriptor < 0)
        return;
    bool ended = false;
    qint64 received = 0;
    char chunk[16384];
    while (received < kReadPerNotification) {
        const ssize_t n = ::recv(m_descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            m_input.append(chunk, qsizetype(n));
            received += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        ended = true; // the peer hung up, or the connection failed
        break;
    }
    // What arrived before the hang-up is told first, as it was sent first.
    const QPointer<LocalPeer> alive(this);
    if (received > 0)
        emit readyRead();
    if (ended && alive && m_descriptor >= 0) {
        Close();
        emit disconnected();
    }
}

void LocalPeer::write(const char* data, qint64 size)
{
    if (m_descriptor < 0 || size <= 0)
        return;
    m_output.append(data, qsizetype(size));
    WritePending();
}

void LocalPeer::flush()
{
    WritePending();
}

void LocalPeer::WritePending()
{
    // Sent bytes are counted off the front and dropped once all went: a large
    // answer to a slow reader is not moved in memory at every piece it takes.
    while (m_descriptor >= 0 && m_sent < m_output.size()) {
        const qsizetype n = SendSome(m_descriptor, m_output, m_sent);
        if (n > 0) {
            m_sent += n;
            continue;
        }
        // The peer is gone: what it would have got is dropped, and the read
        // side reports the hang-up from the event loop, never from inside a write.
        if (n < 0)
            m_sent = m_output.size();
        break;
    }
    if (m_sent == m_output.size()) {
        m_output.clear();
        m_sent = 0;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(m_descriptor >= 0 && !m_output.isEmpty());
}

void LocalPeer::abort()
{
    if (m_descriptor < 0)
        return;
    Close();
    emit disconnected();
}

void LocalPeer::Close()
{
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_descriptor);
    m_descriptor = -1;
    m_output.clear();
    m_sent = 0;
}

// ---------------------------------------------------------------- listener

LocalListener::LocalListener(QObject* parent) : QObject(parent) {}

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::removeServer(const QString& path)
{
    return QFile::remove(path);
}

bool LocalListener::listen(const QString& path)
{
    if (isListening()) {
        m_error = tr("Already listening.");
        return false;
    }
    m_error.clear();
    // Bound in a fresh folder only this user may enter, made user-only, then
    // renamed into place: at no moment can another user reach the socket.
    QByteArray folder = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    if (!::mkdtemp(folder.data())) {
        m_error = tr("The folder for the socket could not be made: %1").arg(SystemError(errno));
        return false;
    }
    const QByteArray temporary = folder + "/s";
    const QByteArray target = QFile::encodeName(path);
    sockaddr_un address;
    const auto cleanUp = [&](int descriptor) {
        if (descriptor >= 0)
            ::close(descriptor);
        ::unlink(temporary.constData());
        ::rmdir(folder.constData());
    };
    if (!FillAddress(temporary, &address)) {
        m_error = tr("The socket's name is too long: %1").arg(path);
        cleanUp(-1);
        return false;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        m_error = SystemError(errno);
        cleanUp(-1);
        return false;
    }
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(temporary.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, kListenBacklog) != 0 ||
        ::rename(temporary.constData(), target.constData()) != 0) {
        m_error = SystemError(errno);
        cleanUp(descriptor);
        return false;
    }
    ::rmdir(folder.constData());
    m_descriptor = descriptor;
    m_path = path;
    m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { AcceptPending(); });
    return true;
}

void LocalListener::close()
{
    for (LocalPeer* peer : m_pending)
        delete peer;
    m_pending.clear();
    if (m_descriptor < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_descriptor);
    m_descriptor = -1;
    // The name goes with the listener, so that the next start finds nothing stale.
    QFile::remove(m_path);
    m_path.clear();
}

void LocalListener::AcceptPending()
{
    bool accepted = false;
    for (;;) {
        const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        m_pending.push_back(new LocalPeer(descriptor, this));
        accepted = true;
    }
    if (accepted)
        emit newConnection();
}

LocalPeer* LocalListener::nextPendingConnection()
{
    if (m_pending.empty())
        return nullptr;
    LocalPeer* next = m_pending.front();
    m_pending.erase(m_pending.begin());
    return next;
}

// ---------------------------------------------------------------- client

LocalClient::~LocalClient()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool LocalClient::connectTo(const QString& path, int timeoutMs)
{
    if (m_descriptor >= 0)
        return false;
    sockaddr_un address;
    if (!FillAddress(QFile::encodeName(path), &address))
        return false;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    // A listener whose queue is full makes a blocking connect wait; the send
    // time-out bounds that wait (zero would mean no bound at all).
    const int boundedMs = std::max(timeoutMs, 1);
    timeval limit{boundedMs / 1000, (boundedMs % 1000) * 1000};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int result;
    do {
        result = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    m_descriptor = descriptor;
    m_hungUp = false;
    return true;
}

bool LocalClient::WaitFor(short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{m_descriptor, events, 0};
        const int ready = ::poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool LocalClient::writeAll(const QByteArray& data, const QDeadlineTimer& deadline)
{
    qsizetype written = 0;
    while (isConnected() && written < data.size()) {
        const qsizetype n = SendSome(m_descriptor, data, written);
        if (n > 0) {
            written += n;
            continue;
        }
        if (n == 0) {
            if (!WaitFor(POLLOUT, deadline))
                return false;
            continue;
        }
        m_hungUp = true;
    }
    return isConnected();
}

bool LocalClient::waitForByte(const QDeadlineTimer& deadline)
{
    while (isConnected()) {
        char answer;
        const ssize_t n = ::recv(m_descriptor, &answer, 1, MSG_DONTWAIT);
        if (n > 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(POLLIN, deadline))
                return false;
            continue;
        }
        m_hungUp = true;
    }
    return false;
}
