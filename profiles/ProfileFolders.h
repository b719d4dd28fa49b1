#pragma once

#include <QString>
#include <QStringList>

// Where this release keeps its per-user data and where each profile's files lie.
// The per-user application folder is <base>/<application name>; each release
// has a folder named after its version below it, and the profiles of a release
// lie in its "Profiles" folder. The two release names are empty until the
// profile manager's start-up sets them; until then nothing version-bound resolves.
class ProfileFolders
{
public:
    // The folder below a release folder that holds its profiles.
    static inline const QString kProfilesFolderName = QStringLiteral("Profiles");
    // The subfolders of a folder, sorted by name so nothing depends on the
    // file system's order.
    static QStringList Subfolders(const QString& folder);

    // base: the user's configuration folder; empty takes the standard one
    // ($XDG_CONFIG_HOME). applicationName: empty takes the application's name.
    explicit ProfileFolders(QString baseFolder = {}, QString applicationName = {});

    const QString& GetVersionFolderName() const { return m_versionFolderName; }
    void SetVersionFolderName(const QString& version) { m_versionFolderName = version; }
    const QString& GetPrevUserVersion() const { return m_prevUserVersion; }
    void SetPrevUserVersion(const QString& version) { m_prevUserVersion = version; }

    // Kind 0 is the only kind; any other gives an empty text.
    QString GetUserAppDataPath(int kind, bool versionOption, bool create, bool previousVersionOption) const;
    // Location kind 1 is the release folder itself, else its "Profiles" folder.
    QString GetProfilesFolder(int locationKind, bool create) const;
    // The main or copy file of the fixed profile (empty folder name) or of the
    // profile in that folder, which is created when missing. Empty when the
    // folder cannot be resolved or would lie outside the profiles folder.
    QString GetProfileFilePath(int locationKind, const QString& folderName, bool copy) const;
    QString GetVersionSubfolder(const QString& version, const QString& subfolder) const;

    // The folder of a user profile: the name with \ / : * ? " < > | made "_".
    static QString MakeProfileFolderName(const QString& profileName);
    // A profile name that would give no folder of its own inside the profiles
    // folder (empty, ".", "..", or ending with a dot or a blank) is refused.
    static bool IsAcceptableProfileName(const QString& profileName);

private:
    QString m_baseFolder;
    QString m_applicationName;
    QString m_versionFolderName;
    QString m_prevUserVersion;
};
