/*
 * Gives the program's version record: the injected one if set, otherwise one built from the
 * ORVEL_VERSION macros. The injected record is shared by the whole process, so its readers and
 * writers take the same mutex.
 */
#include "platform/win/VersionInfo.h"

#include "platform/win/BuildVersion.h"

#include <mutex>

namespace {

std::mutex g_lock;
std::optional<VersionInfo> g_injected;

} // namespace

VersionInfo VersionInfo::build()
{
    VersionInfo info;
    info.present = true;
    info.productVersion = QStringLiteral(ORVEL_VERSION_TEXT);
    info.major = ORVEL_VERSION_MAJOR;
    info.minor = ORVEL_VERSION_MINOR;
    info.patch = ORVEL_VERSION_PATCH;
    return info;
}

VersionInfo VersionInfo::current()
{
    std::lock_guard guard(g_lock);
    // Returned as a copy, so a later inject() does not change it.
    return g_injected ? *g_injected : build();
}

void VersionInfo::inject(const VersionInfo& info)
{
    std::lock_guard guard(g_lock);
    g_injected = info;
}

void VersionInfo::resetInjection()
{
    std::lock_guard guard(g_lock);
    g_injected.reset();
}
