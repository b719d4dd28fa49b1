#include "services/network/ProxyCredentialStore.h"

#ifdef ORVEL_SECRET_STORE
#include "services/secrets/ProxySecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#endif

#ifdef ORVEL_SECRET_STORE
namespace {

// The secret-store module's export `name`, the module loaded from the
// program's own folder (never a search path) the first time; null without
// it. The module stays loaded while the program runs (QLibrary does not
// unload it when it goes), so later calls find it loaded.
template <typename Function>
Function Export(const char* name)
{
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        return nullptr;
    QLibrary library(QDir(folder).absoluteFilePath(QLatin1String(kSecretStoreModuleFile)));
    if (!library.load())
        return nullptr;
    return reinterpret_cast<Function>(library.resolve(name));
}

} // namespace

bool StoreProxyUser(const QString& host, const QString& user)
{
    if (host.isEmpty())
        return false;
    const auto store = Export<StoreProxyUserFunction>(kStoreProxyUserName);
    return store && store(host, user);
}

QString LoadProxyUser(const QString& host)
{
    if (host.isEmpty())
        return {};
    const auto load = Export<LoadProxyUserFunction>(kLoadProxyUserName);
    QString user;
    if (!load || !load(host, &user))
        return {};
    return user;
}

#else

// Built without a secret-store library: there is never a store to keep the name in.
bool StoreProxyUser(const QString&, const QString&)
{
    return false;
}

QString LoadProxyUser(const QString&)
{
    return {};
}

#endif
