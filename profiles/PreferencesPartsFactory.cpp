/*
 * Builds a profile's preference groups and file locations from the pointers the factory holds.
 */
#include "profiles/PreferencesPartsFactory.h"

#include "profiles/CZrPreferencesImpl.h"
#include "profiles/CZrSystemFilesImpl.h"

std::unique_ptr<CZrPreferences> PreferencesPartsFactory::MakePreferences(CZrProfile&)
{
    // The lambda reads m_display at each call, so preferences follow later changes of the target;
    // the factory must outlive them.
    return std::make_unique<CZrPreferencesImpl>([this] { return m_display; });
}

std::unique_ptr<CZrSystemFiles> PreferencesPartsFactory::MakeSystemFiles(CZrProfile&)
{
    if (!m_folders)
        return nullptr;
    return std::make_unique<CZrSystemFilesImpl>(*m_folders, m_services);
}
