#pragma once

#include <QString>

class CZrSettings;

// What a profile needs of its file locations: they save and load the group
// "files" of the profile's store and complete themselves with defaults.
class CZrSystemFiles
{
public:
    virtual ~CZrSystemFiles() = default;
    virtual void Load(CZrSettings& settings) = 0;
    virtual void Save(CZrSettings& settings) = 0;
    virtual void SetAdditionalSupportPaths(const QString& paths) = 0;
    virtual void CompleteDefaults() = 0;
    virtual void FillSmartNewTemplate() = 0;
    // The location "menu_file": the main customisation file.
    virtual QString GetMenuFile() const = 0;
    // The location "alias_path" with its default: the folder of the alias files.
    virtual QString GetAliasFolder() const = 0;
};
