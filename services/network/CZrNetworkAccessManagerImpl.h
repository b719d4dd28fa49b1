#pragma once

#include "platform/kernel/CZrNetworkAccessManager.h"

#include <QNetworkProxy>
#include <QObject>
#include <QPointer>

#include <map>

class NetworkEnvironment;
class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Aborts its reply when it is still running when the limit is reached, unless
// the proxy dialog is open at that moment.
class CZrNetworkReplyTimer : public QObject
{
    Q_OBJECT

public:
    CZrNetworkReplyTimer(QNetworkReply* reply, int limitMs);
    void Disarm() { m_armed = false; }

private slots:
    void timeout();

private:
    QPointer<QNetworkReply> m_reply;
    bool m_armed = true;
};

// The program's one HTTP client. Every request is guarded by a reply timer;
// one that fails with an unknown network error or is aborted goes once more
// through the operating system's proxy; credentials are asked for through the
// program's dialog. Replies are released once handled: an asynchronous one
// after its handler returned, a waiting caller's at the next event-loop turn.
// How the program names itself to web servers, on every request it makes.
inline constexpr char kOrvelUserAgent[] = "VED Ezarozi 1.0";

class CZrNetworkAccessManagerImpl : public CZrNetworkAccessManager
{
    Q_OBJECT

public:
    static constexpr int kDefaultReplyLimitMs = 20000;

    explicit CZrNetworkAccessManagerImpl(NetworkEnvironment& environment);
    ~CZrNetworkAccessManagerImpl() override;

    QNetworkReply* Post(const CZrNetworkRequest& request) override;
    QNetworkReply* Get(const CZrNetworkRequest& request) override;
    QNetworkProxy GetProxy() override;
    void SetProxy(const QNetworkProxy& proxy) override;
    bool CheckConnection() override;

    // The proxy settings file.
    QString GetProxyConfigFilePath() const;
    // The settings file in `folder`; empty for no folder.
    static QString ProxyConfigFilePathIn(const QString& folder);
    void ReadProxyConfig();
    void WriteProxyConfig();

    // A handler that goes away before its request ended is never called.
    void DropHandler(CZrNetworkReply* handler);
    void SetReplyLimit(int milliseconds) { m_replyLimitMs = milliseconds; }
    bool PromptCancelled() const { return m_promptCancelled; }
    QNetworkAccessManager* AccessManager() const { return m_accessManager; }
    // Requests still in flight.
    std::size_t PendingCount() const { return m_requests.size(); }
    static bool ProxyPromptOpen();

private slots:
    void finished(QNetworkReply* reply);
    void authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

private:
    struct TrackedRequest
    {
        CZrNetworkRequest record;
        bool retried = false;
    };

    QNetworkReply* Issue(const CZrNetworkRequest& record);
    QNetworkReply* IssueGet(const CZrNetworkRequest& record);
    QNetworkReply* IssuePost(const CZrNetworkRequest& record);
    QNetworkReply* Send(CZrNetworkRequest record);
    void Track(QNetworkReply* reply, const CZrNetworkRequest& record, bool retried);
    void Guard(QNetworkReply* reply);
    void DisarmTimer(QNetworkReply* reply);
    void WaitFor(QNetworkReply* reply);
    bool TrySystemProxy(const CZrNetworkRequest& record);
    void ShowUnreachableWarning();

    NetworkEnvironment& m_environment;
    QNetworkAccessManager* m_accessManager = nullptr;
    QNetworkProxy m_savedProxy;
    std::map<QNetworkReply*, TrackedRequest> m_requests;
    std::map<QNetworkReply*, CZrNetworkReplyTimer*> m_timers;
    // The key read with the file at start-up, for the write at shut-down,
    // when the profile that holds the setting may be gone.
    QByteArray m_cipherKey;
    bool m_promptCancelled = false;
    int m_replyLimitMs = kDefaultReplyLimitMs;
};
