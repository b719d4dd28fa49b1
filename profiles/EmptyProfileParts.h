#pragma once

#include "profiles/ProfileSeams.h"
#include "shared/CZrPreferences.h"
#include "shared/CZrSystemFiles.h"

// Preferences and file locations that hold no values: what a profile has
// until the real groups are handed in through a ProfilePartsFactory. They
// write nothing and read nothing, so a profile saved with them keeps whatever
// its file held in those groups.
class EmptyPreferences final : public CZrPreferences
{
public:
    void LoadAll(CZrSettings&) override {}
    void SaveAll(CZrSettings&) override {}
    void ApplyDisplayPreferences() override {}
    QString GetAdditionalSupportPaths() const override { return {}; }
};

class EmptySystemFiles : public CZrSystemFiles
{
public:
    void Load(CZrSettings&) override {}
    void Save(CZrSettings&) override {}
    void SetAdditionalSupportPaths(const QString&) override {}
    void CompleteDefaults() override {}
    void FillSmartNewTemplate() override {}
    QString GetMenuFile() const override { return {}; }
    QString GetAliasFolder() const override { return {}; }
};

class EmptyProfilePartsFactory final : public ProfilePartsFactory
{
public:
    std::unique_ptr<CZrPreferences> MakePreferences(CZrProfile&) override
    {
        return std::make_unique<EmptyPreferences>();
    }
    std::unique_ptr<CZrSystemFiles> MakeSystemFiles(CZrProfile&) override
    {
        return std::make_unique<EmptySystemFiles>();
    }
};
