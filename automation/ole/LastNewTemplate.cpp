/*
 * Keeps one process-wide function pointer and asks it for the remembered template on each call.
 */
#include "automation/ole/LastNewTemplate.h"

namespace {

LastNewTemplateLookup& InstalledLastNewTemplateLookup()
{
    static LastNewTemplateLookup lookup = nullptr;
    return lookup;
}

} // namespace

void SetLastNewTemplateLookup(LastNewTemplateLookup lookup)
{
    InstalledLastNewTemplateLookup() = lookup;
}

QString LastNewTemplateOf(CZrProfile* profile)
{
    const LastNewTemplateLookup lookup = InstalledLastNewTemplateLookup();
    if (!lookup)
        return {};
    QString folder;
    QString fileName;
    lookup(profile, folder, fileName);
    // The file name decides: a folder with an empty file name gives an empty result.
    return fileName.isEmpty() ? QString() : folder + fileName;
}
