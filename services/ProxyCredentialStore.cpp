#include "services/ProxyCredentialStore.h"

#ifdef ORVEL_SECRET_STORE
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#endif

#ifdef ORVEL_SECRET_STORE
namespace {

const QString kService = QStringLiteral("Orvel proxy");

// Runs a job to its end; true when it succeeded.
bool Finish(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    // Never a plain-text file in place of a missing store.
    job.setInsecureFallback(false);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

} // namespace

bool StoreProxyUser(const QString& host, const QString& user)
{
    if (host.isEmpty())
        return false;
    if (user.isEmpty()) {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(host);
        return Finish(job);
    }
    QKeychain::WritePasswordJob job(kService);
    job.setKey(host);
    job.setTextData(user);
    return Finish(job);
}

QString LoadProxyUser(const QString& host)
{
    if (host.isEmpty())
        return {};
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(host);
    return Finish(job) ? job.textData() : QString();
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
