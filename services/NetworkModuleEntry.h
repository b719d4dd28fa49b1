#pragma once

#include <QString>

// The network module's export `name`, the module loaded from `programFolder`
// (never a search path) the first time; null when it is not there.
void* NetworkModuleEntry(const QString& programFolder, const char* name);

template <typename Function>
Function NetworkModuleFunction(const QString& programFolder, const char* name)
{
    return reinterpret_cast<Function>(NetworkModuleEntry(programFolder, name));
}
