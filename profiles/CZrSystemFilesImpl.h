#pragma once

#include "shared/CZrSystemFiles.h"

#include <QString>
#include <QStringList>

#include <map>

class FileLocationServices;
class ProfileFolders;

// The stored locations of a profile, in the group "files":
//   X(NAME, settings key, FORM)
// FORM: List (";"-joined when stored; getter: every element in folder form),
//       Text (as stored), Folder (getter: folder form),
//       Language (getter: language form), LanguageFolder (getter: language
//       form; setter: cleaned, with one trailing "/").
#define ORVEL_FILE_LOCATIONS(X)                                                \
    X(SupportPaths, "support_paths", List)                                     \
    X(DrawingsPaths, "drawings_paths", List)                                   \
    X(MenusPaths, "menus_paths", List)                                         \
    X(FontsPaths, "fonts_paths", List)                                         \
    X(TempPath, "temp_path", Folder)                                           \
    X(PlotFile, "plot_file", Text)                                             \
    X(WblockPath, "wblock_path", Folder)                                       \
    X(WorkspacePaths, "workspace_path", List)                                  \
    X(DriversPaths, "drivers_path", List)                                      \
    X(EnterpriseMenuFile, "enterprise_menu_file", Text)                        \
    X(CustomIconPath, "custom_icon_path", Folder)                              \
    X(DefaultInternetUrl, "default_internet_url", Text)                        \
    X(TextEditor, "text_editor", Text)                                         \
    X(MainDictionary, "main_dictionary", Text)                                 \
    X(CustomDictionary, "custom_dictionary", Text)                             \
    X(AltFontFile, "alt_font_file", Text)                                      \
    X(FontFileMap, "font_file_map", Text)                                      \
    X(PrintFile, "print_file", Text)                                           \
    X(PrintSpoolExecutable, "print_spool_executable", Text)                    \
    X(PostScriptPrologFile, "post_script_prolog_file", Text)                   \
    X(PrintSpoolerPath, "print_spooler_path", Folder)                          \
    X(PrinterConfigPaths, "printer_config_path", List)                         \
    X(PrinterDescPaths, "printer_desc_path", List)                             \
    X(PrinterStyleSheetPaths, "printer_style_sheet_path", List)                \
    X(ColorBookPaths, "color_book_path", List)                                 \
    X(SmartNewTemplateFile, "smartnew_template_file", Text)                    \
    X(PageSetupOverridesTemplatePath, "page_setup_overrides_template_path", Text) \
    X(ToolPalettePaths, "tool_palette_path", List)                             \
    X(LogFilePath, "log_file_path", Folder)                                    \
    X(PlotLogFilePath, "plot_log_file_path", Folder)                           \
    X(TemplateDwgPath, "template_dwg_path", LanguageFolder)                    \
    X(TextureMapPaths, "texture_map_path", List)                               \
    X(AltTabletMenuFile, "alt_tablet_menu_file", Text)                         \
    X(VstaTemplates, "vsta_templates", Text)                                   \
    X(VstaHostId, "vsta_hostid", Text)                                         \
    X(XrefPath, "xref_path", Folder)                                           \
    X(ConfigFile, "config_file", Text)                                         \
    X(MenuFile, "menu_file", Language)                                         \
    X(AliasPath, "alias_path", LanguageFolder)                                 \
    X(LinetypesPath, "linetypes_path", LanguageFolder)                         \
    X(MultilineStylePath, "multiline_style_path", LanguageFolder)              \
    X(PlotStyleTablesPath, "plot_style_tables_path", LanguageFolder)           \
    X(HelpFile, "help_file", Language)

#define ORVEL_FILE_LOCATION_TYPE_List QStringList
#define ORVEL_FILE_LOCATION_TYPE_Text QString
#define ORVEL_FILE_LOCATION_TYPE_Folder QString
#define ORVEL_FILE_LOCATION_TYPE_Language QString
#define ORVEL_FILE_LOCATION_TYPE_LanguageFolder QString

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

#define ORVEL_FILE_LOCATION_ACCESSORS(NAME, KEY, FORM)                        \
    ORVEL_FILE_LOCATION_TYPE_##FORM Get##NAME() const;                        \
    void Set##NAME(const ORVEL_FILE_LOCATION_TYPE_##FORM& value);             \
    const ORVEL_FILE_LOCATION_TYPE_##FORM& Stored##NAME() const { return m_##NAME; }
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_ACCESSORS)
#undef ORVEL_FILE_LOCATION_ACCESSORS

    // SAVEFILEPATH and XLOADPATH: the variable's value in folder form; the
    // setters pass the text on unchanged.
    QString GetAutoSavePath() const;
    void SetAutoSavePath(const QString& path);
    QString GetTempXrefPath() const;
    void SetTempXrefPath(const QString& path);
    // Kept in memory only.
    QString GetTransientFolder() const;
    void SetTransientFolder(const QString& folder) { m_transientFolder = folder; }
    QString GetProjectFilePath(const QString&) const { return {}; }
    void SetProjectFilePath(const QString&, const QString&) {}
    QString GetApplicationFilePath() const;
    QString GetUserVersionFolder() const;
    const QString& GetAdditionalSupportPaths() const { return m_additionalSupportPaths; }
    const LanguageTable& GetLanguageTable(const QString& key) const;

    // CZrSystemFiles
    void Load(CZrSettings& settings) override;
    void Save(CZrSettings& settings) override;
    void SetAdditionalSupportPaths(const QString& paths) override { m_additionalSupportPaths = paths; }
    void CompleteDefaults() override;
    void FillSmartNewTemplate() override;
    // GetMenuFile is the location's own getter (language form).
    QString GetAliasFolder() const override { return GetAliasPath(); }

    // Every trailing "\" and "/" removed, then one "/" unless empty.
    static QString FolderForm(const QString& text);
    // An empty text stays empty (so the next completion restores the default);
    // any other is cleaned and gets one trailing "/".
    static QString FolderSetterForm(const QString& text);
    // Split at ";", empty parts dropped, later duplicates (ignoring case) dropped.
    static QStringList SplitList(const QString& text);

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
