/*
 * Gives the program plain C-named entry points to the HTTP client, its proxy settings, file
 * downloads and a single stand-alone GET. The create entry wraps the caller's settings in an
 * environment, builds a manager on it and reads the proxy file; the manager it returns is then
 * passed back into the save, path and download entries. The GET entry shares none of this and uses
 * a client of its own.
 */
#include "services/network/NetworkModule.h"

#include "services/NetworkEnvironment.h"
#include "services/network/CZrNetworkAccessManagerImpl.h"
#include "services/network/HTTPServices.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The program's settings, with the operating system's proxies asked here,
// where the network library is.
class SystemNetworkEnvironment final : public NetworkEnvironment
{
public:
    explicit SystemNetworkEnvironment(NetworkSettings& settings) : m_settings(settings) {}

    void ShowWarning(const QString& title, const QString& text) override { m_settings.ShowWarning(title, text); }
    std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& request) override
    {
        return m_settings.AskProxyDetail(request);
    }
    QString ProxyConfigFolder() override { return m_settings.ProxyConfigFolder(); }
    QByteArray ProxyCipherKey() override { return m_settings.ProxyCipherKey(); }
    QString WebHost() override { return m_settings.WebHost(); }
    QString CacheFolder() override { return m_settings.CacheFolder(); }
    QList<QNetworkProxy> SystemProxies(const QNetworkProxyQuery& query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }

private:
    // Held by reference, so the settings must outlive the manager built on them.
    NetworkSettings& m_settings;
};

// Holds the environment so that it is made before the manager that refers to it.
struct EnvironmentHolder
{
    explicit EnvironmentHolder(NetworkSettings& settings) : environment(settings) {}
    SystemNetworkEnvironment environment;
};

// Bases are destroyed in reverse order, so the environment is still there while the manager's
// destructor runs.
class ProgramNetworkAccessManager final : private EnvironmentHolder, public CZrNetworkAccessManagerImpl
{
public:
    explicit ProgramNetworkAccessManager(NetworkSettings& settings)
        : EnvironmentHolder(settings), CZrNetworkAccessManagerImpl(environment)
    {}
};

} // namespace

// Unmangled names let a lookup by the strings in the header find these functions; default
// visibility exports them even under a hidden-by-default build.
#define ORVEL_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

ORVEL_MODULE_EXPORT CZrNetworkAccessManager* OrvelCreateNetworkAccessManager(NetworkSettings* settings)
{
    // The settings are dereferenced at once and must not be null.
    auto* manager = new ProgramNetworkAccessManager(*settings);
    manager->ReadProxyConfig();
    return manager;
}

ORVEL_MODULE_EXPORT void OrvelSaveProxyConfig(CZrNetworkAccessManager* manager)
{
    // Null or a manager of another kind fails the cast, and nothing is written.
    if (auto* own = dynamic_cast<CZrNetworkAccessManagerImpl*>(manager))
        own->WriteProxyConfig();
}

ORVEL_MODULE_EXPORT void OrvelProxyConfigFilePath(CZrNetworkAccessManager* manager, QString* path)
{
    auto* own = dynamic_cast<CZrNetworkAccessManagerImpl*>(manager);
    *path = own ? own->GetProxyConfigFilePath() : QString();
}

ORVEL_MODULE_EXPORT int OrvelDownload(CZrNetworkAccessManager* manager, DownloadProgressDisplay* display,
                                      const QString& url, const QString& path)
{
    // Lives on the stack for the whole blocking call; its destructor drops it as handler, so a
    // late reply cannot reach it.
    HTTPServices download(manager, display);
    return download.Download(CZrString(url), CZrString(path));
}

ORVEL_MODULE_EXPORT QNetworkAccessManager* OrvelSendRequest(const QUrl& url, QObject* parent)
{
    auto* http = new QNetworkAccessManager(parent);
    QNetworkReply* reply = http->get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return http;
}
