/*
 * Stores, deletes and reads one user name per host in the desktop's keychain, each export running
 * a stack-allocated job through Finish, which blocks until the asynchronous job reports.
 */
#include "services/secrets/ProxySecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QString>

namespace {

const QString kService = QStringLiteral("Orvel proxy");

// Runs a job to its end; true when it succeeded.
bool Finish(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself after finishing.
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
    // A job that finished inside start() has already called quit(), which a loop not yet running
    // ignores; exec() would then never return.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool orvelStoreProxyUser(const QString& host, const QString& user)
{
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

extern "C" __attribute__((visibility("default"))) bool orvelLoadProxyUser(const QString& host, QString* user)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(host);
    if (!Finish(job))
        return false;
    *user = job.textData();
    return true;
}
