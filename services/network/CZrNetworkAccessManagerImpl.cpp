/*
 * Sends GET and POST requests through one Qt access manager, with a time limit on each reply and a
 * second attempt through the system proxy. Send issues a request and enters it in m_requests and
 * m_timers. A waiting request is carried to its end inside Send, while a non-waiting one is
 * completed by the finished slot, which calls its handler. A second attempt that succeeds leaves
 * the system proxy set; one that fails brings the earlier proxy back. Cancelling the proxy dialog
 * sets m_promptCancelled, which turns second attempts off.
 */
#include "services/network/CZrNetworkAccessManagerImpl.h"

#include "services/NetworkEnvironment.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {

// True while the proxy dialog waits for the user: no reply is aborted then.
bool g_proxyPromptOpen = false;

// OperationCanceledError is what abort leaves, so a reply ended by its timer qualifies for a
// second attempt in Send and finished. Other errors, such as a refused connection or a 404, are
// reported as they are.
bool fallsBack(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::OperationCanceledError;
}

// The dialog's type for a proxy type, or -1 to leave the dialog's choice.
int dialogTypeFor(QNetworkProxy::ProxyType type)
{
    // DefaultProxy and NoProxy share 0, which proxyTypeFor reads as NoProxy, so a DefaultProxy
    // confirmed in the dialog comes back as NoProxy.
    switch (type) {
    case QNetworkProxy::DefaultProxy:
        return 0;
    case QNetworkProxy::Socks5Proxy:
        return 1;
    case QNetworkProxy::NoProxy:
        return 0;
    case QNetworkProxy::HttpProxy:
        return 2;
    case QNetworkProxy::HttpCachingProxy:
        return 3;
    case QNetworkProxy::FtpCachingProxy:
        return 4;
    }
    return -1;
}

// The way back from the dialog's number. A number outside 0 to 4, such as the -1 of dialogTypeFor,
// gives nothing, and the caller then keeps the proxy type it has.
std::optional<QNetworkProxy::ProxyType> proxyTypeFor(int dialogType)
{
    switch (dialogType) {
    case 0:
        return QNetworkProxy::NoProxy;
    case 1:
        return QNetworkProxy::Socks5Proxy;
    case 2:
        return QNetworkProxy::HttpProxy;
    case 3:
        return QNetworkProxy::HttpCachingProxy;
    case 4:
        return QNetworkProxy::FtpCachingProxy;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---------------------------------------------------------------- reply timer

CZrNetworkReplyTimer::CZrNetworkReplyTimer(QNetworkReply* reply, int limitMs) : m_reply(reply)
{
    // The limit counts from the moment the request was issued, not from the
    // last data received.
    QTimer::singleShot(limitMs, this, &CZrNetworkReplyTimer::timeout);
}

void CZrNetworkReplyTimer::timeout()
{
    // abort makes the manager emit finished, so DisarmTimer can run for this very timer before the
    // call returns.
    if (m_reply && m_armed && m_reply->isRunning() && !g_proxyPromptOpen)
        m_reply->abort();
}

// ---------------------------------------------------------------- manager

CZrNetworkAccessManagerImpl::CZrNetworkAccessManagerImpl(NetworkEnvironment& environment)
    : m_environment(environment), m_accessManager(new QNetworkAccessManager)
{
    connect(m_accessManager, &QNetworkAccessManager::finished, this, &CZrNetworkAccessManagerImpl::finished);
    connect(m_accessManager, &QNetworkAccessManager::authenticationRequired, this,
            &CZrNetworkAccessManagerImpl::authenticationRequired);
    connect(m_accessManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &CZrNetworkAccessManagerImpl::proxyAuthenticationRequired);
}

CZrNetworkAccessManagerImpl::~CZrNetworkAccessManagerImpl()
{
    // Cut off first: deleting the manager also ends its running replies, and their signals must
    // not reach an object that is being destroyed.
    if (m_accessManager)
        m_accessManager->disconnect(this);
    for (auto& [reply, timer] : m_timers) {
        timer->Disarm();
        delete timer;
    }
    m_timers.clear();
    m_requests.clear();
    // Its replies and its disk cache go with it.
    delete m_accessManager;
    m_accessManager = nullptr;
}

bool CZrNetworkAccessManagerImpl::ProxyPromptOpen()
{
    return g_proxyPromptOpen;
}

QNetworkProxy CZrNetworkAccessManagerImpl::GetProxy()
{
    return m_accessManager ? m_accessManager->proxy() : QNetworkProxy();
}

void CZrNetworkAccessManagerImpl::SetProxy(const QNetworkProxy& proxy)
{
    if (!m_accessManager)
        return;
    m_accessManager->setProxy(proxy);
    // The application proxy changes as well, so a fallback or a restore also reaches Qt sockets
    // and managers that use the default proxy.
    QNetworkProxy::setApplicationProxy(proxy);
}

QNetworkReply* CZrNetworkAccessManagerImpl::Get(const CZrNetworkRequest& request)
{
    CZrNetworkRequest record = request;
    // Whatever the caller set is overridden. The record keeps the method, so a second attempt
    // through Issue repeats the same kind of request.
    record.isGet = true;
    return Send(record);
}

QNetworkReply* CZrNetworkAccessManagerImpl::Post(const CZrNetworkRequest& request)
{
    CZrNetworkRequest record = request;
    record.isGet = false;
    return Send(record);
}

QNetworkReply* CZrNetworkAccessManagerImpl::Issue(const CZrNetworkRequest& record)
{
    return record.isGet ? IssueGet(record) : IssuePost(record);
}

QNetworkReply* CZrNetworkAccessManagerImpl::IssueGet(const CZrNetworkRequest& record)
{
    return m_accessManager ? m_accessManager->get(record.request) : nullptr;
}

QNetworkReply* CZrNetworkAccessManagerImpl::IssuePost(const CZrNetworkRequest& record)
{
    if (!m_accessManager)
        return nullptr;
    // A form body: every name and value percent-encoded, so a "&" or "=" in a
    // value cannot add or change a field.
    QByteArray body;
    for (const auto& [name, value] : record.parameters) {
        if (!body.isEmpty())
            body += '&';
        // Name "a" with value "1&b=2" becomes a=1%26b%3D2, still one field. Value bytes are read
        // as UTF-8.
        body += QUrl::toPercentEncoding(name.toQString()) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
    }
    QNetworkRequest request = record.request;
    if (!request.header(QNetworkRequest::ContentTypeHeader).isValid())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return m_accessManager->post(request, body);
}

void CZrNetworkAccessManagerImpl::Track(QNetworkReply* reply, const CZrNetworkRequest& record, bool retried)
{
    m_requests[reply] = TrackedRequest{record, retried};
    Guard(reply);
}

void CZrNetworkAccessManagerImpl::Guard(QNetworkReply* reply)
{
    // A second attempt gets a timer and a full limit of its own.
    m_timers[reply] = new CZrNetworkReplyTimer(reply, m_replyLimitMs);
}

void CZrNetworkAccessManagerImpl::DisarmTimer(QNetworkReply* reply)
{
    // Finding nothing is normal: finished may already have dropped this timer when Send asks again
    // after its wait.
    const auto found = m_timers.find(reply);
    if (found == m_timers.end())
        return;
    found->second->Disarm();
    // The timer may be the one whose expiry is running now.
    found->second->deleteLater();
    m_timers.erase(found);
}

void CZrNetworkAccessManagerImpl::WaitFor(QNetworkReply* reply)
{
    // User input included: the caller blocks, the program does not. The
    // reply timer ends the wait at the latest, even while the program is
    // quitting (when a nested event loop would return at once).
    while (reply->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QNetworkReply* CZrNetworkAccessManagerImpl::Send(CZrNetworkRequest record)
{
    QNetworkReply* reply = Issue(record);
    if (!reply)
        return nullptr;
    Track(reply, record, false);
    if (!record.wait)
        return reply;

    WaitFor(reply);
    // A reply the table still holds has not been through finished (a reply
    // that was ended from outside the manager).
    m_requests.erase(reply);
    DisarmTimer(reply);
    // The caller receives a reply already marked for deletion and has to read what it needs before
    // control returns to the event loop.
    reply->deleteLater();
    if (!fallsBack(reply->error()))
        return reply;

    // Read after the wait, because proxyAuthenticationRequired may have changed the proxy during
    // it; a failed second attempt then goes back to the details the user entered.
    const QNetworkProxy startProxy = GetProxy();
    // The order matters: TrySystemProxy already switches the proxy, so a cancelled prompt has to
    // be tested first.
    if (m_promptCancelled || !TrySystemProxy(record))
        return reply;
    QNetworkReply* second = Issue(record);
    if (!second)
        return nullptr;
    Track(second, record, true);
    WaitFor(second);
    m_requests.erase(second);
    DisarmTimer(second);
    second->deleteLater();
    // Any error counts here, not only those of fallsBack.
    if (second->error() != QNetworkReply::NoError) {
        SetProxy(startProxy);
        ShowUnreachableWarning();
    }
    return second;
}

void CZrNetworkAccessManagerImpl::finished(QNetworkReply* reply)
{
    const auto found = reply ? m_requests.find(reply) : m_requests.end();
    if (found == m_requests.end())
        return;
    // A copy, since the record is still needed after its entry is erased.
    const TrackedRequest tracked = found->second;
    if (!tracked.record.wait) {
        const QNetworkReply::NetworkError error = reply->error();
        if (fallsBack(error) && !tracked.retried) {
            // Kept in a member because the second attempt ends in a later call of this slot, which
            // restores the proxy if that attempt failed.
            m_savedProxy = GetProxy();
            if (!m_promptCancelled && TrySystemProxy(tracked.record)) {
                m_requests.erase(reply);
                DisarmTimer(reply);
                reply->deleteLater();
                if (QNetworkReply* second = Issue(tracked.record)) {
                    // The handler sees only the second reply.
                    Track(second, tracked.record, true);
                    return;
                }
                // No second attempt could be made: the first one is the answer.
                SetProxy(m_savedProxy);
                if (tracked.record.handler)
                    tracked.record.handler->ReplyFinished(reply);
                return;
            }
        } else if (error != QNetworkReply::NoError && tracked.retried) {
            SetProxy(m_savedProxy);
        }
        // A first attempt for which no system proxy could be tried also ends here, with its error.
        // The entries go before the handler runs, so a handler may send a new request.
        m_requests.erase(reply);
        DisarmTimer(reply);
        if (tracked.record.handler)
            tracked.record.handler->ReplyFinished(reply);
        reply->deleteLater();
        return;
    }
    // Send holds the reply of a waiting request and judges its error after the wait, so only the
    // tables are cleared here.
    m_requests.erase(reply);
    DisarmTimer(reply);
}

void CZrNetworkAccessManagerImpl::DropHandler(CZrNetworkReply* handler)
{
    // The requests run on; finished then finds a null handler and only cleans up. One handler can
    // own several entries, so the whole table is searched.
    for (auto& [reply, tracked] : m_requests)
        if (tracked.record.handler == handler)
            tracked.record.handler = nullptr;
}

bool CZrNetworkAccessManagerImpl::TrySystemProxy(const CZrNetworkRequest& record)
{
    const QList<QNetworkProxy> proxies =
        m_environment.SystemProxies(QNetworkProxyQuery(record.request.url(), QNetworkProxyQuery::UrlRequest));
    if (proxies.isEmpty())
        return false;
    // Only the first proxy offered is used. True means that it is set, not that it works, so a
    // caller that wants the old one back must read it beforehand.
    SetProxy(proxies.front());
    return true;
}

void CZrNetworkAccessManagerImpl::ShowUnreachableWarning()
{
    m_environment.ShowWarning(
        tr("Network Access Manager"),
        tr("Warning: Unable to send requests to the web. This can be caused by a proxy server or your firewall. If "
           "you are using some proxy server you can set up the details in Options -> System Options -> General -> "
           "Proxy server settings."));
}

// Sends its GET past Send, so that any error, even a 404 answer, leads to the second attempt.
bool CZrNetworkAccessManagerImpl::CheckConnection()
{
    if (!m_accessManager)
        return false;
    const QNetworkProxy startProxy = GetProxy();
    QNetworkRequest request(QUrl(QStringLiteral("http://%1/").arg(m_environment.WebHost())));
    request.setRawHeader("User-Agent", kOrvelUserAgent);
    const CZrNetworkRequest record(nullptr, request, true);
    // Not entered in the request table: finished ignores these replies.
    auto attempt = [this](const CZrNetworkRequest& sent) {
        QNetworkReply* reply = IssueGet(sent);
        if (!reply)
            return std::optional<bool>();
        Guard(reply);
        WaitFor(reply);
        DisarmTimer(reply);
        const bool ok = reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        return std::optional<bool>(ok);
    };
    // Empty means that no request could be issued, which ends the check without a warning; false
    // means that the request failed.
    const std::optional<bool> first = attempt(record);
    if (!first)
        return false;
    if (*first)
        return true;
    if (!m_promptCancelled && TrySystemProxy(record)) {
        const std::optional<bool> second = attempt(record);
        if (second && *second)
            return true;
    }
    SetProxy(startProxy);
    ShowUnreachableWarning();
    return false;
}

void CZrNetworkAccessManagerImpl::authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    ProxyDetailRequest request;
    request.credentialsOnly = true;
    request.title = tr("Authentication Required");
    request.description = tr("Specify username and password for \"%1\".")
                              .arg(reply ? reply->url().toString().toHtmlEscaped() : QString());
    const std::optional<ProxyDetailAnswer> answer = m_environment.AskProxyDetail(request);
    // Nothing is remembered: the next challenge asks again.
    if (answer && authenticator) {
        authenticator->setUser(answer->user);
        authenticator->setPassword(answer->password);
    }
}

void CZrNetworkAccessManagerImpl::proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    g_proxyPromptOpen = true;
    struct PromptClosed
    {
        // Clears the flag on each way out, the early returns included; left set, it would keep
        // later replies from timing out.
        ~PromptClosed() { g_proxyPromptOpen = false; }
    } closed;
    // The credentials of the proxy settings file answer without a dialog.
    if (!proxy.user().isEmpty() && !proxy.password().isEmpty()) {
        if (authenticator) {
            authenticator->setUser(proxy.user());
            authenticator->setPassword(proxy.password());
        }
        return;
    }
    ProxyDetailRequest request;
    request.credentialsOnly = false;
    request.title = tr("Proxy Authentication Required");
    request.description = tr("Connect to proxy server");
    request.host = proxy.hostName();
    request.port = proxy.port();
    request.user = proxy.user();
    request.type = dialogTypeFor(proxy.type());
    const std::optional<ProxyDetailAnswer> answer = m_environment.AskProxyDetail(request);
    if (!answer) {
        // No more falling back to the system proxy for this run.
        m_promptCancelled = true;
        return;
    }
    // The authenticator answers the present challenge; SetProxy below carries the same details to
    // later requests.
    if (authenticator) {
        authenticator->setUser(answer->user);
        authenticator->setPassword(answer->password);
    }
    QNetworkProxy changed = GetProxy();
    changed.setHostName(answer->host);
    changed.setPort(quint16(answer->port));
    changed.setUser(answer->user);
    changed.setPassword(answer->password);
    if (const std::optional<QNetworkProxy::ProxyType> type = proxyTypeFor(answer->type))
        changed.setType(*type);
    SetProxy(changed);
}
