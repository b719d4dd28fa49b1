#include "services/network/HTTPServices.h"

#include "platform/win/WinConstants.h"
#include "services/network/CZrNetworkAccessManagerImpl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", kOrvelUserAgent);
    // Redirections are this class's to follow, under its own rules.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// http may go on to http or https; https only to https. Nothing else.
bool redirectionAllowed(const QUrl& from, const QUrl& to)
{
    const QString source = from.scheme().toLower();
    const QString target = to.scheme().toLower();
    if (source == QStringLiteral("https"))
        return target == QStringLiteral("https");
    return source == QStringLiteral("http") && (target == QStringLiteral("http") || target == QStringLiteral("https"));
}

} // namespace

HTTPServices::HTTPServices(CZrNetworkAccessManager* manager, DownloadProgressDisplay* display)
    : m_manager(manager), m_display(display)
{}

HTTPServices::~HTTPServices()
{
    // A wait ended from outside leaves the request running: its end must not
    // reach this object any more.
    if (auto* manager = dynamic_cast<CZrNetworkAccessManagerImpl*>(Manager()))
        manager->DropHandler(this);
}

CZrNetworkAccessManager* HTTPServices::Manager() const
{
    return m_manager;
}

int HTTPServices::Download(CZrString url, CZrString path)
{
    const QUrl address(url.toQString());
    if (!address.isValid() || address.isRelative())
        return E_FAIL;
    CZrNetworkAccessManager* manager = Manager();
    if (!manager)
        return E_FAIL;
    m_succeeded = false;
    m_failed = false;
    m_redirections = 0;

    QEventLoop loop;
    connect(this, &HTTPServices::singleQueryDone, &loop, &QEventLoop::quit);
    // A request that could not be made never ends: nothing to wait for.
    if (!manager->Get(CZrNetworkRequest(this, requestFor(address), false)))
        return E_FAIL;
    if (m_display)
        m_display->BeginProgress(tr("Downloading file: %1").arg(url.toQString()));
    if (!m_succeeded && !m_failed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (m_display)
        m_display->EndProgress();

    // A wait that ended with no outcome (the program is quitting) is a failure.
    if (m_failed || !m_succeeded)
        return E_FAIL;
    // Complete or not at all: a failed write leaves no half file behind.
    QSaveFile file(path.toQString());
    if (!file.open(QIODevice::WriteOnly))
        return E_FAIL;
    if (file.write(m_data) != m_data.size() || !file.commit())
        return E_FAIL;
    return S_OK;
}

void HTTPServices::Fail()
{
    m_succeeded = false;
    m_failed = true;
    emit singleQueryDone();
}

void HTTPServices::ReplyFinished(QNetworkReply* reply)
{
    if (!reply) {
        Fail();
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        m_data = reply->readAll();
        m_succeeded = true;
        m_failed = false;
        emit singleQueryDone();
        return;
    }
    if (status == 301 || status == 302) {
        const QUrl target =
            reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        CZrNetworkAccessManager* manager = Manager();
        if (++m_redirections > kMaxRedirections || !target.isValid() || !redirectionAllowed(reply->url(), target) ||
            !manager || !manager->Get(CZrNetworkRequest(this, requestFor(target), false))) {
            Fail();
            return;
        }
        if (m_display)
            m_display->BeginProgress(tr("Downloading file: %1").arg(target.toString()));
        return;
    }
    Fail();
}

void HTTPServices::ReplyProgress(qint64 received, qint64 total)
{
    if (total > 0 && m_display)
        m_display->SetProgress(int(received * 100 / total));
}
