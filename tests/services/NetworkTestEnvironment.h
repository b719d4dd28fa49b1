#pragma once

#include "services/NetworkEnvironment.h"

#include <QStringList>

#include <functional>

// The network access manager's surroundings as a test sets them: warnings and
// dialogs recorded and answered, and the "system" proxies a fake factory
// gives, so no test depends on the machine's proxy settings.
class NetworkTestEnvironment : public NetworkEnvironment
{
public:
    void ShowWarning(const QString& title, const QString& text) override
    {
        warnings << title + QStringLiteral(": ") + text;
    }
    std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& request) override
    {
        dialogs << request;
        return dialogAnswer;
    }
    QString ProxyConfigFolder() override { return folder; }
    QByteArray ProxyCipherKey() override { return key; }
    QString WebHost() override { return webHost; }
    QList<QNetworkProxy> SystemProxies(const QNetworkProxyQuery&) override
    {
        ++systemProxyQueries;
        return systemProxies;
    }
    QString CacheFolder() override { return cacheFolder; }

    QStringList warnings;
    QList<ProxyDetailRequest> dialogs;
    std::optional<ProxyDetailAnswer> dialogAnswer;
    QString folder;
    QByteArray key = kDefaultProxyCipherKey;
    QString webHost;
    QList<QNetworkProxy> systemProxies;
    int systemProxyQueries = 0;
    QString cacheFolder;
};

// Puts the application-wide proxy back after a test that changes it.
class ApplicationProxyScope
{
public:
    ApplicationProxyScope() : m_saved(QNetworkProxy::applicationProxy()) {}
    ~ApplicationProxyScope() { QNetworkProxy::setApplicationProxy(m_saved); }
    ApplicationProxyScope(const ApplicationProxyScope&) = delete;
    ApplicationProxyScope& operator=(const ApplicationProxyScope&) = delete;

private:
    QNetworkProxy m_saved;
};
