#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The channel through which a second start of the program hands its command line
// to the running instance, and through which other programs of the same user
// send command text. A local socket in the user's runtime folder, reachable by
// the same user only: the socket is created user-only and every peer's user id
// is checked before a byte of its message is read.
//
// Frame: tag (32-bit little-endian), byte length (32-bit little-endian), text,
// then a terminator (a zero code unit). The receiver answers one byte when it
// has handled the frame; a sender counts the message delivered when that byte
// arrives within its time-out.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 kInstanceTag = 0xBAD0BAD0; // UTF-16 text: another instance's arguments
    static constexpr quint32 kCommandTextTag = 0x54444D43; // UTF-8 text: command text to run

    // `folder` defaults to the user's runtime folder.
    explicit SingleInstanceChannel(const QString& id, QObject* parent = nullptr, const QString& folder = QString());
    ~SingleInstanceChannel() override;

    // The socket path: the runtime folder, the id, "_CZrSingleApplicationWindow"
    // and the user id.
    QString ServerPath() const;

    // Makes this instance findable. Answers false when another live instance
    // already listens; a stale socket left by a crashed instance is replaced.
    bool registerInstance();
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
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString m_id;
    QString m_folder;
    QLocalServer* m_server = nullptr;
};
