#include "profiles/ProfileFolders.h"
#include "platform/win/PrivateFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool IsInside(const QString& folder, const QString& path)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    return cleanPath.startsWith(cleanFolder + QLatin1Char('/')) && cleanPath.size() > cleanFolder.size() + 1;
}

} // namespace

ProfileFolders::ProfileFolders(QString baseFolder, QString applicationName)
    : m_baseFolder(std::move(baseFolder)), m_applicationName(std::move(applicationName))
{
    if (m_baseFolder.isEmpty())
        m_baseFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (m_applicationName.isEmpty())
        m_applicationName = QCoreApplication::applicationName();
}

QString ProfileFolders::GetUserAppDataPath(int kind, bool versionOption, bool create, bool previousVersionOption) const
{
    if (kind != 0 || m_baseFolder.isEmpty() || m_applicationName.isEmpty())
        return {};
    QDir base(m_baseFolder);
    // The program's own folders hold the user's profiles, variables and paths.
    if (!base.exists(m_applicationName) && create)
        MakePrivateFolder(base.filePath(m_applicationName)); // a failure shows in the steps below
    const QString appFolder = QDir::toNativeSeparators(base.filePath(m_applicationName));
    if (!versionOption)
        return appFolder;

    QString version = m_versionFolderName;
    if (previousVersionOption && !m_prevUserVersion.isEmpty())
        version = m_prevUserVersion;
    if (version.isEmpty())
        return {};
    QDir app(appFolder);
    if (!app.exists(version)) {
        if (!create || !MakePrivateFolder(app.filePath(version)))
            return {};
    }
    return QDir::toNativeSeparators(QDir::cleanPath(app.filePath(version)));
}

QString ProfileFolders::GetProfilesFolder(int locationKind, bool create) const
{
    const QString versionFolder = GetUserAppDataPath(0, true, create, false);
    if (versionFolder.isEmpty())
        return {};
    if (locationKind == 1)
        return versionFolder;
    QDir dir(versionFolder);
    if (dir.exists(kProfilesFolderName) || (create && MakePrivateFolder(dir.filePath(kProfilesFolderName))))
        return QDir::toNativeSeparators(dir.filePath(kProfilesFolderName));
    return {};
}

QString ProfileFolders::GetProfileFilePath(int locationKind, const QString& folderName, bool copy) const
{
    const QString profiles = GetProfilesFolder(locationKind, true);
    if (profiles.isEmpty())
        return {};
    const QString suffix = copy ? QStringLiteral("_copy.xml") : QStringLiteral(".xml");
    if (folderName.isEmpty())
        return QDir::toNativeSeparators(QDir(profiles).filePath(QStringLiteral("profile_fixed") + suffix));

    // The folder name comes from profile names that users and automation
    // clients choose: it must name a folder of its own inside the profiles folder.
    const QString folder = QDir(profiles).filePath(folderName);
    if (folderName.contains(QLatin1Char('/')) || folderName.contains(QLatin1Char('\\')) ||
        !IsAcceptableProfileName(folderName) || !IsInside(profiles, folder))
        return {};
    if (!QFileInfo(folder).isDir() && !MakePrivateFolder(folder))
        return {};
    return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("profile") + suffix));
}

QString ProfileFolders::GetVersionSubfolder(const QString& version, const QString& subfolder) const
{
    const QString sep = QDir::separator();
    return QDir::cleanPath(GetUserAppDataPath(0, false, false, false) + sep + version + sep + subfolder + sep);
}

QString ProfileFolders::MakeProfileFolderName(const QString& profileName)
{
    static const QString kReplaced = QStringLiteral("\\/:*?\"<>|");
    QString folder = profileName;
    for (QChar& c : folder) {
        if (kReplaced.contains(c))
            c = QLatin1Char('_');
    }
    return folder;
}

bool ProfileFolders::IsAcceptableProfileName(const QString& profileName)
{
    if (profileName.isEmpty() || profileName == QLatin1String(".") || profileName == QLatin1String(".."))
        return false;
    // The name keys the profile in the fixed profile's file: a character that
    // no XML can hold would make that file unwritable, and the recent files
    // and the current profile with it.
    if (!profileName.isValidUtf16())
        return false;
    for (const QChar c : profileName) {
        if (c.category() == QChar::Other_Control || c.isNonCharacter())
            return false;
    }
    const QChar last = profileName.back();
    return last != QLatin1Char('.') && !last.isSpace();
}

QStringList ProfileFolders::Subfolders(const QString& folder)
{
    // A profile named ".Plan" lives in a hidden folder: it is still a profile.
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
