/*
 * Stores and reads the last used template through the profile's settings, and builds the start-up
 * template path from the same two values.
 */
#include "app/LastNewFileTemplate.h"

#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"

namespace {

const QString kTemplateGroup = QStringLiteral("last_new_drawing");
const QString kFolderKey = QStringLiteral("template_folder");
const QString kFileKey = QStringLiteral("template_file");

} // namespace

void GetLastNewFileTemplatePath(CZrProfile* profile, QString& folder, QString& fileName)
{
    // Cleared first, so a missing profile or missing settings leaves both empty instead of keeping
    // the caller's old text.
    folder.clear();
    fileName.clear();
    CZrSettings* settings = profile ? profile->GetSettings() : nullptr;
    if (!settings)
        return;
    folder = settings->GetValue<QString>(kTemplateGroup, kFolderKey);
    fileName = settings->GetValue<QString>(kTemplateGroup, kFileKey);
}

void SetLastNewFileTemplatePath(CZrProfile* profile, const QString& folder, const QString& fileName)
{
    if (CZrSettings* settings = profile ? profile->GetSettings() : nullptr) {
        settings->SetValue<QString>(kTemplateGroup, kFolderKey, folder);
        settings->SetValue<QString>(kTemplateGroup, kFileKey, fileName);
    }
}

QString StartupNewDrawingTemplate(bool autoNew, CZrProfile* profile)
{
    QString folder;
    QString fileName;
    GetLastNewFileTemplatePath(profile, folder, fileName);
    if (!autoNew || fileName.isEmpty())
        return QString();
    // Joined without adding a separator, so the remembered folder must end in one: "t/" and
    // "a.dwt" give "t/a.dwt".
    return folder + fileName;
}
