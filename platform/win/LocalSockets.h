#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <vector>

class QSocketNotifier;

// Unix-domain stream sockets for the program's local channels, on plain
// system calls and socket notifiers: the channels exist from the first frame
// on, and the network library (with what it brings: Kerberos, GSSAPI, proxy
// discovery) is then needed only by whatever really goes on the network.

// One accepted connection, driven by the event loop. Reads whatever arrives
// into its buffer and says so; writes without blocking, keeping what the peer
// cannot take yet until it can.
class LocalPeer : public QObject
{
    Q_OBJECT

public:
    // Takes `descriptor`, a connected non-blocking stream socket.
    LocalPeer(int descriptor, QObject* parent);
    ~LocalPeer() override;

    qintptr socketDescriptor() const { return m_descriptor; }
    bool isConnected() const { return m_descriptor >= 0; }

    qint64 bytesAvailable() const { return m_input.size(); }
    QByteArray peek(qint64 size) const { return m_input.left(size); }
    QByteArray read(qint64 size);
    QByteArray readAll();

    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // What was written and the peer has not taken yet.
    qint64 bytesToWrite() const { return m_output.size() - m_sent; }
    // Hands the kernel what it takes now, without waiting.
    void flush();
    // Closes the connection at once, dropping what was not sent; `disconnected`
    // follows when it was connected.
    void abort();

signals:
    void readyRead();
    // The peer hung up, the connection failed or it was aborted.
    void disconnected();

private:
    void ReadArrived();
    void WritePending();
    void Close();

    int m_descriptor = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_input;
    QByteArray m_output;
    qsizetype m_sent = 0; // of m_output
};

// A listening socket that only its user may connect to: it is made in a
// private folder of its own, closed to others, and only then moved to its
// name, so that it is never reachable with looser permissions.
class LocalListener : public QObject
{
    Q_OBJECT

public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;

    bool listen(const QString& path);
    bool isListening() const { return m_descriptor >= 0; }
    // Stops listening and removes the socket's name.
    void close();
    QString errorString() const { return m_error; }

    // The next connection accepted, a child of the listener; null when none waits.
    LocalPeer* nextPendingConnection();

    // Removes a socket name left behind, so that a new one can take it.
    static bool removeServer(const QString& path);

signals:
    void newConnection();

private:
    void AcceptPending();

    int m_descriptor = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<LocalPeer*> m_pending;
};

// The blocking end that a sender or a probe uses: connects, writes a frame
// whole and waits for the answer, each within a deadline.
class LocalClient
{
public:
    LocalClient() = default;
    ~LocalClient();
    LocalClient(const LocalClient&) = delete;
    LocalClient& operator=(const LocalClient&) = delete;

    // False when nothing listens at `path` or it takes no connection in time.
    bool connectTo(const QString& path, int timeoutMs);
    // Connected, and the peer has not hung up as far as seen.
    bool isConnected() const { return m_descriptor >= 0 && !m_hungUp; }
    bool writeAll(const QByteArray& data, const QDeadlineTimer& deadline);
    // True once at least one byte of answer has arrived (and was consumed).
    bool waitForByte(const QDeadlineTimer& deadline);

private:
    // Waits for `events` on the socket; false when the deadline passed first.
    bool WaitFor(short events, const QDeadlineTimer& deadline);

    int m_descriptor = -1;
    bool m_hungUp = false;
};
