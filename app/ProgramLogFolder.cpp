/*
 * Turns the current profile's file settings into paths, falling back where there is no manager, no
 * current profile or a blank setting. The public functions share CurrentFiles for the lookup. Only
 * the log folder is created on disk; the temporary folder and the help file are returned without a
 * look at whether they exist.
 */
#include "app/ProgramLogFolder.h"
#include "platform/win/PrivateFolders.h"

#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"
#include "shared/CZrProfile.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const CZrSystemFilesImpl* CurrentFiles(const CZrProfileManagerImpl* profiles)
{
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? dynamic_cast<const CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

// The log folder receives the history of what was typed.
QString Made(const QString& folder)
{
    // A folder that already exists is used as it stands; only a missing one is made.
    if (!QDir(folder).exists())
        MakePrivateFolder(folder);
    // Cleaning also drops a trailing separator, so C:/logs/ becomes C:/logs.
    return QDir::cleanPath(folder);
}

} // namespace

QString ProgramLogFolder(const CZrProfileManagerImpl* profiles)
{
    const CZrSystemFilesImpl* files = CurrentFiles(profiles);
    const QString configured = files ? files->GetLogFilePath() : QString();
    if (!configured.isEmpty())
        return Made(configured);
    return Made(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/log"));
}

QString ProgramTemporaryFolder(const CZrProfileManagerImpl* profiles)
{
    const CZrSystemFilesImpl* files = CurrentFiles(profiles);
    const QString configured = files ? files->GetTempPath() : QString();
    return configured.isEmpty() ? QDir::tempPath() : QDir::cleanPath(configured);
}

QString ProgramHelpFile(const CZrProfileManagerImpl* profiles)
{
    const CZrSystemFilesImpl* files = CurrentFiles(profiles);
    return files ? files->GetHelpFile() : QString();
}
