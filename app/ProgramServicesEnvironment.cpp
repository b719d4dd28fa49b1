/*
 * Reads folders and settings for the services from the profile manager at the time of each call,
 * so a change of profile takes effect at the next question. Where no profile is current the
 * answers that depend on one are empty, and callers need no check of their own before asking.
 */
#include "app/ProgramServicesEnvironment.h"

#include "platform/win/PrivateFolders.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"

#include <QStandardPaths>

QString ProgramServicesEnvironment::UserAppDataFolder()
{
    return m_profiles.GetFolders().GetUserAppDataPath(0, true, true, false);
}

QString ProgramServicesEnvironment::ProxyCipherKeySetting()
{
    CZrProfile* profile = m_profiles.GetCurrentProfile();
    CZrSettings* settings = profile ? profile->GetSettings() : nullptr;
    // An empty text stands for a missing profile or missing settings; the value is passed on as
    // stored.
    return settings ? settings->GetValue<QString>(QStringLiteral("network"), QStringLiteral("ProxyCipherKey"))
                    : QString();
}

QString ProgramServicesEnvironment::NetworkCacheFolder()
{
    // No cache where the folder cannot be the user's alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Asking has a side effect, since the folder is made here when needed. An empty result tells
    // the caller to work without a cache.
    return MakePrivateFolder(folder) ? folder : QString();
}

QStringList ProgramServicesEnvironment::DrawingsPaths()
{
    CZrProfile* profile = m_profiles.GetCurrentProfile();
    auto* files = profile ? dynamic_cast<CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
    return files ? files->GetDrawingsPaths() : QStringList();
}

FileSearchLocations ProgramServicesEnvironment::SearchLocations()
{
    FileSearchLocations locations;
    CZrProfile* profile = m_profiles.GetCurrentProfile();
    CZrSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    if (!files)
        return locations;
    // Set only once the system files are at hand. It lets a caller tell a profile with blank
    // folders from no profile, where the struct goes back with its defaults.
    locations.hasProfile = true;
    locations.drawingsPaths = files->GetDrawingsPaths();
    locations.templateDwgPath = files->GetTemplateDwgPath();
    locations.plotStyleTablesPath = files->GetPlotStyleTablesPath();
    locations.supportPaths = files->GetSupportPaths();
    locations.linetypesPath = files->GetLinetypesPath();
    locations.multilineStylePath = files->GetMultilineStylePath();
    locations.fontsPaths = files->GetFontsPaths();
    locations.xrefPath = files->GetXrefPath();
    return locations;
}
