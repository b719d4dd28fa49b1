#pragma once

#include "shared/CZrSystemFiles.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class FileLocationServices;
class ProfileFolders;

// The folders and files of one profile: kept in memory, handed out in their
// folder, list and language forms, saved to and loaded from the group
// "files", and completed with defaults where they are empty or broken.
// Folder forms end with "/", the native separator here.
class CZrSystemFilesImpl final : public CZrSystemFiles
{
public:
    using LanguageTable = std::map<int, QString>;

    // Neither is owned; both outlive the object. Null services: the defaults of FileLocationServices.
    CZrSystemFilesImpl(const ProfileFolders& folders, FileLocationServices* services);
    ~CZrSystemFilesImpl() override;

#define ORVEL_FILE_LOCATION_ACCESSORS(NAME, KEY, FORM)                                                                 \
    ORVEL_FILE_LOCATION_TYPE_##FORM Get##NAME() const override;                                                        \
    void Set##NAME(const ORVEL_FILE_LOCATION_TYPE_##FORM& value) override;                                             \
    const ORVEL_FILE_LOCATION_TYPE_##FORM& Stored##NAME() const                                                        \
    {                                                                                                                  \
        return m_##NAME;                                                                                               \
    }
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_ACCESSORS)
#undef ORVEL_FILE_LOCATION_ACCESSORS

    // SAVEFILEPATH and XLOADPATH: the variable's value in folder form; the
    // setters pass the text on unchanged.
    QString GetAutoSavePath() const override;
    void SetAutoSavePath(const QString& path) override;
    QString GetTempXrefPath() const override;
    void SetTempXrefPath(const QString& path) override;
    // Kept in memory only.
    QString GetTransientFolder() const;
    void SetTransientFolder(const QString& folder)
    {
        m_transientFolder = folder;
    }
    QString GetProjectFilePath(const QString&) const override
    {
        return {};
    }
    void SetProjectFilePath(const QString&, const QString&) override {}
    QString GetApplicationFilePath() const;
    QString GetUserVersionFolder() const;
    const QString& GetAdditionalSupportPaths() const
    {
        return m_additionalSupportPaths;
    }
    const LanguageTable& GetLanguageTable(const QString& key) const;

    // CZrSystemFiles
    void Load(CZrSettings& settings) override;
    void Save(CZrSettings& settings) override;
    void SetAdditionalSupportPaths(const QString& paths) override
    {
        m_additionalSupportPaths = paths;
    }
    void CompleteDefaults() override;
    void FillSmartNewTemplate() override;
    QString GetAliasFolder() const override
    {
        return GetAliasPath();
    }
    QString GetProfileDataFolder() const override
    {
        return m_profileDataFolder ? m_profileDataFolder() : QString();
    }
    // The profile that owns these locations tells where its files lie.
    void SetProfileDataFolderSource(std::function<QString()> source)
    {
        m_profileDataFolder = std::move(source);
    }

private:
    const FileLocationServices& Services() const;
    QString LanguageForm(const QString& stored, const LanguageTable& table) const;
    void CompleteLanguageFolder(const QString& getterValue, LanguageTable& table, const QString& subfolder,
                                const QString& seedFolder, bool previous);
    void CompleteHelpFile();
    void CompleteMenuFile();
    bool TempFolderChanged() const;
    QString VersionFolder() const;

    const ProfileFolders& m_folders;
    FileLocationServices* m_services;

#define ORVEL_FILE_LOCATION_MEMBER(NAME, KEY, FORM) ORVEL_FILE_LOCATION_TYPE_##FORM m_##NAME;
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_MEMBER)
#undef ORVEL_FILE_LOCATION_MEMBER

    std::function<QString()> m_profileDataFolder;
    QString m_transientFolder;
    QString m_additionalSupportPaths;
    LanguageTable m_MenuFileTable;
    LanguageTable m_AliasPathTable;
    LanguageTable m_LinetypesPathTable;
    LanguageTable m_MultilineStylePathTable;
    LanguageTable m_PlotStyleTablesPathTable;
    LanguageTable m_TemplateDwgPathTable;
    LanguageTable m_HelpFileTable;
};
