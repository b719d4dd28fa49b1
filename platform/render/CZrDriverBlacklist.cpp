#include "platform/render/CZrDriverBlacklist.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>

CZrDriverBlacklist::CZrDriverBlacklist(QString folder) : m_folder(std::move(folder))
{
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString CZrDriverBlacklist::InfoFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("glinfo.txt"));
}

bool CZrDriverBlacklist::WriteGLInfoFile(bool force)
{
    if (!force && QFileInfo::exists(InfoFilePath()))
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(InfoFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString text =
        QStringLiteral("System: %1\nArchitecture: %2\nDisplay platform: %3\nRenderer: raster\n")
            .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QGuiApplication::platformName());
    file.write(text.toUtf8());
    return file.commit();
}
