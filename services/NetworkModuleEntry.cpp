#include "services/NetworkModuleEntry.h"

#include "services/network/NetworkModule.h"

#include <QDir>
#include <QLibrary>

void* NetworkModuleEntry(const QString& programFolder, const char* name)
{
    if (programFolder.isEmpty())
        return nullptr;
    // The module stays loaded while the program runs (QLibrary does not unload
    // it when it goes), so later calls find it loaded.
    QLibrary library(QDir(programFolder).absoluteFilePath(QLatin1String(kNetworkModuleFile)));
    if (!library.load())
        return nullptr;
    return reinterpret_cast<void*>(library.resolve(name));
}
