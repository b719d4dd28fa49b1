#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class LocalClient;
class LocalListener;
class LocalPeer;

// The channel through which a second start of the program hands its command line
// to the running instance, and through which other programs of the same user
// send command text. A local socket in the user's runtime folder, reachable by
// the same user only: the socket is created user-only and every peer's user id
// is checked before a byte of its message is read.
//
// Frame: tag (32-bit little-endian), byte length (32-bit little-endian), text,
// then a terminator (a zero code unit). The receiver answers one byte as soon
// as it has read the whole frame, and only then, from the event loop, passes the
// message on: whatever the message leads to (a drawing opened, a message box)
// never runs inside the socket's handler, so a sender that has gone meanwhile
// does no harm. A sender counts the message delivered when that byte arrives
// within its time-out.
//
// Finding the running instance and becoming it are one step under a lock file
// beside the socket, so that of any number of starts at once exactly one
// becomes the running instance and every other one finds it.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 kInstanceTag = 0xBAD0BAD0;    // UTF-16 text: another instance's arguments
    static constexpr quint32 kCommandTextTag = 0x54444D43; // UTF-8 text: command text to run

    // `folder` defaults to the user's runtime folder.
    explicit SingleInstanceChannel(const QString& id, QObject* parent = nullptr, const QString& folder = QString());
    ~SingleInstanceChannel() override;

    // The socket path: the runtime folder, the id, "_CZrSingleApplicationWindow"
    // and the user id.
    QString ServerPath() const;

    // Makes this instance findable. Answers false when another live instance
    // already listens or the socket cannot be made (see LastError); a stale
    // socket left by a crashed instance is replaced.
    bool registerInstance();

    enum class Claim
    {
        Registered, // this process is now the running instance
        HandedOver, // the running instance took `message`
        Running,    // another instance runs; no message was to be handed over
        Failed,     // neither: see LastError
    };
    // Under the lock: hands `message` to the running instance when there is
    // one (an empty message is not sent), else makes this process the running
    // instance. The message is written once and its answer awaited for up to
    // `timeoutMs`; when the running instance goes away unanswered, the whole
    // step is tried again.
    Claim ClaimOrHandOver(const QString& message, int timeoutMs = 5000);
    // Why the last registration or claim failed.
    QString LastError() const { return m_lastError; }
    bool isRegistered() const;

    // Sends another instance's arguments; true when the running instance took the
    // message within the time-out.
    bool sendMessage(const QString& text, int timeoutMs = 5000) const;
    bool sendCommandText(const QString& text, int timeoutMs = 5000) const;

    // Answers whether a connected peer runs as the same user as this process.
    static bool IsSameUser(qintptr socketDescriptor);

signals:
    void messageReceived(const QString& text, bool& handled);
    void commandTextReceived(const QString& text);
    // A peer of another user, or a malformed frame, was turned away.
    void messageRefused(const QString& reason);

private:
    bool Send(quint32 tag, const QByteArray& payload, int timeoutMs) const;
    static bool SendOn(LocalClient& socket, quint32 tag, const QByteArray& payload, int timeoutMs);
    static QByteArray InstancePayload(const QString& text);
    bool Listen();
    void OnNewConnection();
    void OnReadyRead(LocalPeer* socket);
    // Passes a received frame on from the event loop, after it was answered.
    void Deliver(quint32 tag, const QByteArray& payload);

    QString m_id;
    QString m_folder;
    LocalListener* m_server = nullptr;
    QString m_lastError;
};
