#pragma once

#include "platform/kernel/CZrUserDialogs.h"

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QString>

#include <optional>

// What the network access manager needs of the rest of the program: the
// user's dialogs, the folder and key of the proxy settings file, the
// product's web host and the folder of its cache. The services object
// provides it, in types that need nothing of the network library, so the
// program itself does not load that library before the network is first used.
class NetworkSettings
{
public:
    virtual ~NetworkSettings() = default;

    virtual void ShowWarning(const QString& title, const QString& text) = 0;
    virtual std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& request) = 0;
    // The folder of "ProxyServerConfig.xml"; empty when there is none.
    virtual QString ProxyConfigFolder() = 0;
    // The key the proxy user name is enciphered with.
    virtual QByteArray ProxyCipherKey() = 0;
    // The host CheckConnection asks for "http://<host>/".
    virtual QString WebHost() = 0;
    // The folder of the HTTP disk cache; empty for no cache.
    virtual QString CacheFolder() = 0;
};

// The settings and the operating system's proxies: the network module
// asks the system itself; tests give proxies of their own.
class NetworkEnvironment : public NetworkSettings
{
public:
    virtual QList<QNetworkProxy> SystemProxies(const QNetworkProxyQuery& query) = 0;
};

// The key proxy user names were always enciphered with; the setting
// "ProxyCipherKey" (group "network") replaces it where set.
inline constexpr char kDefaultProxyCipherKey[] = "{6F1C2A94-3E5B-4D07-9A8C-1B2E4F60D7A3}";
