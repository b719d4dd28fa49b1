#pragma once

#include <QDir>
#include <QString>

// The proxy settings file in `folder`; empty for no folder (never a file in
// the root of the file system). Known without the network module: the
// program names the file before the module is loaded.
inline QString ProxyConfigFileIn(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("ProxyServerConfig.xml"));
}
