#pragma once

#include "services/NetworkEnvironment.h"

#include <QDir>
#include <QNetworkProxy>
#include <QStringList>
#include <QTest>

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

// The surroundings of a network test beyond the manager's own, declared
// before everything else the test makes. No application-wide proxy, set as
// such, and none put back after a test that changes it: the default asks the
// machine's proxy settings, which no test may depend on, through a thread Qt
// starts for the purpose and ends only as the program exits. And at the end,
// a wait until every thread started since has ended (the manager's thread for
// its requests): Qt tells it to end and waits for its run, but not for its
// last steps, which release its data. A test program that ended during those
// steps had that data reported as lost by the leak checker, now and then.
class NetworkTestScope
{
public:
    NetworkTestScope() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }
    ~NetworkTestScope()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        // A thread that outlives it (one Qt keeps for the whole process) costs the wait alone.
        static_cast<void>(QTest::qWaitFor([this] { return Threads() <= m_threads; }, 60000));
    }
    NetworkTestScope(const NetworkTestScope&) = delete;
    NetworkTestScope& operator=(const NetworkTestScope&) = delete;

private:
    static qsizetype Threads()
    {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    }
    const qsizetype m_threads = Threads();
};
