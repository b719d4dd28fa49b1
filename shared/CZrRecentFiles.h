#pragma once

#include <QString>
#include <QStringList>

// The application's list of recently opened or saved drawings, most recent first.
class CZrRecentFiles
{
public:
    virtual ~CZrRecentFiles() = default;
    virtual void Clear() = 0;
    virtual void AddFile(const QString& path) = 0;
    virtual QStringList GetFiles() const = 0;
};
