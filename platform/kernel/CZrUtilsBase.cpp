#include "platform/kernel/CZrUtilsBase.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

bool CZrUtilsBase::getenv(const CZrString& name, CZrString& value)
{
    std::string narrowValue;
    const bool exists = getenvA(name.ansi_str().c_str(), narrowValue);
    value = exists ? CZrString::from_ansi_str(std::string_view(narrowValue)) : CZrString();
    return exists;
}

bool CZrUtilsBase::getenvA(const char* name, std::string& value)
{
    value.clear();
    if (!name || !*name)
        return false;
    // qEnvironmentVariableIsSet holds Qt's environment lock, which also guards qputenv.
    if (!qEnvironmentVariableIsSet(name))
        return false;
    value = qgetenv(name).toStdString();
    return true;
}

namespace {

CZrString LookUpUserName()
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return CZrString::from_ansi_str(found->pw_name);
    std::string name;
    if (CZrUtilsBase::getenvA("USER", name))
        return CZrString::from_ansi_str(std::string_view(name));
    return CZrString();
}

} // namespace

CZrString CZrUtilsBase::getUserName()
{
    // The process's user does not change while it runs, and reading the
    // account database (a file parsed line by line) costs every save more
    // than the rest of its header.
    static const CZrString name = LookUpUserName();
    return name;
}
