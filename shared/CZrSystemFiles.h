#pragma once

#include <QString>
#include <QStringList>

class CZrSettings;

// The stored locations of a profile, in the group "files":
//   X(NAME, settings key, FORM)
// FORM: List (";"-joined when stored; getter: every element in folder form),
//       Text (as stored), Folder (getter: folder form),
//       Language (getter: language form), LanguageFolder (getter: language
//       form; setter: cleaned, with one trailing "/").
#define ORVEL_FILE_LOCATIONS(X)                                                                                        \
    X(SupportPaths, "support_paths", List)                                                                             \
    X(DrawingsPaths, "drawings_paths", List)                                                                           \
    X(MenusPaths, "menus_paths", List)                                                                                 \
    X(FontsPaths, "fonts_paths", List)                                                                                 \
    X(TempPath, "temp_path", Folder)                                                                                   \
    X(PlotFile, "plot_file", Text)                                                                                     \
    X(WblockPath, "wblock_path", Folder)                                                                               \
    X(WorkspacePaths, "workspace_path", List)                                                                          \
    X(DriversPaths, "drivers_path", List)                                                                              \
    X(EnterpriseMenuFile, "enterprise_menu_file", Text)                                                                \
    X(CustomIconPath, "custom_icon_path", Folder)                                                                      \
    X(DefaultInternetUrl, "default_internet_url", Text)                                                                \
    X(TextEditor, "text_editor", Text)                                                                                 \
    X(MainDictionary, "main_dictionary", Text)                                                                         \
    X(CustomDictionary, "custom_dictionary", Text)                                                                     \
    X(AltFontFile, "alt_font_file", Text)                                                                              \
    X(FontFileMap, "font_file_map", Text)                                                                              \
    X(PrintFile, "print_file", Text)                                                                                   \
    X(PrintSpoolExecutable, "print_spool_executable", Text)                                                            \
    X(PostScriptPrologFile, "post_script_prolog_file", Text)                                                           \
    X(PrintSpoolerPath, "print_spooler_path", Folder)                                                                  \
    X(PrinterConfigPaths, "printer_config_path", List)                                                                 \
    X(PrinterDescPaths, "printer_desc_path", List)                                                                     \
    X(PrinterStyleSheetPaths, "printer_style_sheet_path", List)                                                        \
    X(ColorBookPaths, "color_book_path", List)                                                                         \
    X(SmartNewTemplateFile, "smartnew_template_file", Text)                                                            \
    X(PageSetupOverridesTemplatePath, "page_setup_overrides_template_path", Text)                                      \
    X(ToolPalettePaths, "tool_palette_path", List)                                                                     \
    X(LogFilePath, "log_file_path", Folder)                                                                            \
    X(PlotLogFilePath, "plot_log_file_path", Folder)                                                                   \
    X(TemplateDwgPath, "template_dwg_path", LanguageFolder)                                                            \
    X(TextureMapPaths, "texture_map_path", List)                                                                       \
    X(AltTabletMenuFile, "alt_tablet_menu_file", Text)                                                                 \
    X(VstaTemplates, "vsta_templates", Text)                                                                           \
    X(VstaHostId, "vsta_hostid", Text)                                                                                 \
    X(XrefPath, "xref_path", Folder)                                                                                   \
    X(ConfigFile, "config_file", Text)                                                                                 \
    X(MenuFile, "menu_file", Language)                                                                                 \
    X(AliasPath, "alias_path", LanguageFolder)                                                                         \
    X(LinetypesPath, "linetypes_path", LanguageFolder)                                                                 \
    X(MultilineStylePath, "multiline_style_path", LanguageFolder)                                                      \
    X(PlotStyleTablesPath, "plot_style_tables_path", LanguageFolder)                                                   \
    X(HelpFile, "help_file", Language)

#define ORVEL_FILE_LOCATION_TYPE_List QStringList
#define ORVEL_FILE_LOCATION_TYPE_Text QString
#define ORVEL_FILE_LOCATION_TYPE_Folder QString
#define ORVEL_FILE_LOCATION_TYPE_Language QString
#define ORVEL_FILE_LOCATION_TYPE_LanguageFolder QString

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

    // Typed access to every location: a List getter hands out each entry in
    // folder form, a Folder getter the folder form, a Language getter the stored
    // text or else the language default; a LanguageFolder setter cleans the text
    // and ends it with one "/" (an empty text stays empty). Locations a profile
    // does not keep read empty and take nothing.
#define ORVEL_FILE_LOCATION_VIRTUAL_ACCESSORS(NAME, KEY, FORM)                                                         \
    virtual ORVEL_FILE_LOCATION_TYPE_##FORM Get##NAME() const                                                          \
    {                                                                                                                  \
        return {};                                                                                                     \
    }                                                                                                                  \
    virtual void Set##NAME(const ORVEL_FILE_LOCATION_TYPE_##FORM&) {}
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_VIRTUAL_ACCESSORS)
#undef ORVEL_FILE_LOCATION_VIRTUAL_ACCESSORS

    // SAVEFILEPATH and XLOADPATH: the variable's value in folder form; the
    // setters pass the text on unchanged.
    virtual QString GetAutoSavePath() const
    {
        return {};
    }
    virtual void SetAutoSavePath(const QString&) {}
    virtual QString GetTempXrefPath() const
    {
        return {};
    }
    virtual void SetTempXrefPath(const QString&) {}
    // Project paths are not kept: the getter answers "" for any project.
    virtual QString GetProjectFilePath(const QString&) const
    {
        return {};
    }
    virtual void SetProjectFilePath(const QString&, const QString&) {}
    // The location "alias_path" with its default: the folder of the alias files.
    virtual QString GetAliasFolder() const = 0;
    // The folder of the profile's own files, in native separators; empty when
    // that folder does not exist. Nothing is created.
    virtual QString GetProfileDataFolder() const
    {
        return {};
    }

    // Every trailing "\\" and "/" removed, then one "/" unless empty.
    static QString FolderForm(const QString& text);
    // An empty text stays empty (so the next completion restores the default);
    // any other is cleaned and gets one trailing "/".
    static QString FolderSetterForm(const QString& text);
    // Split at ";", empty parts dropped, later duplicates (ignoring case) dropped.
    static QStringList SplitList(const QString& text);
};
