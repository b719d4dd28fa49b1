#include "platform/render/CZrDriverBlacklist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/stat.h>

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
    const QString path = InfoFilePath();
    if (!force && QFileInfo::exists(path))
        return true;
    const QByteArray text =
        QStringLiteral("System: %1\nArchitecture: %2\nDisplay platform: %3\nRenderer: raster\n")
            .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QGuiApplication::platformName())
            .toUtf8();
    // Most starts find the file saying just this: it is left as it is rather
    // than replaced and flushed to disk again at every start.
    // It tells what system the user runs: the user's alone, whatever the umask.
    constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile current(path);
        current.open(QIODevice::ReadOnly) && current.size() == text.size() && current.readAll() == text)
        return current.setPermissions(kUserOnly);
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return false;
    file.write(text);
    return file.commit();
}
