// The nine pages of the options as automation clients see them: one row per
// property, naming its store; the dispatch rows and the accessors both come
// from these rows.
#include "automation/preferences/PreferenceStores.h"
#include "automation/objects/CallArguments.h"
#include "automation/preferences/PreferencesPage.h"

#include "shared/CZrRecentFiles.h"

using namespace PreferenceStore;

namespace {

// The last argument of a VARIABLE or VARIABLE_BOOL row, App or Mirrored, is pasted onto
// ORVEL_HOST_ and so picks the class whose getter and setter the row uses. The BIT rows name
// CZrHostAppServices directly and have no such choice.
#define ORVEL_HOST_App CZrHostAppServices
#define ORVEL_HOST_Mirrored OdDbHostAppServices

// A member of a preference group, named by its settings key.
#define GROUP(KEY, G)                                                                                                  \
    PreferenceProperty                                                                                                 \
    {                                                                                                                  \
#KEY, &GroupGet < &CZrPreferencesGroups::Get##G, &CZrPreferences##G::Get##KEY>,                                \
            &GroupPut < &CZrPreferencesGroups::Get##G, &CZrPreferences##G::Set##KEY>                                   \
    }
// An application variable as a number or a text, and as a VARIANT_BOOL.
#define VARIABLE(NAME, IDENT, H)                                                                                       \
    PreferenceProperty                                                                                                 \
    {                                                                                                                  \
#NAME, &VariableGet < ORVEL_HOST_##H, &ORVEL_HOST_##H::get##IDENT>, &VariablePut < ORVEL_HOST_##H,             \
            &ORVEL_HOST_##H::get##IDENT, &ORVEL_HOST_##H::set##IDENT>                                                  \
    }
// VARIABLE_BOOL(ShowRasterImage, RTDISPLAY, App), for example, gives a row named "ShowRasterImage"
// that reads through CZrHostAppServices::getRTDISPLAY and writes through setRTDISPLAY. The first
// argument is only the name clients use; the second must match the accessor names exactly.
#define VARIABLE_BOOL(NAME, IDENT, H)                                                                                  \
    PreferenceProperty                                                                                                 \
    {                                                                                                                  \
#NAME, &VariableBoolGet < ORVEL_HOST_##H, &ORVEL_HOST_##H::get##IDENT>, &VariableBoolPut < ORVEL_HOST_##H,     \
            &ORVEL_HOST_##H::get##IDENT, &ORVEL_HOST_##H::set##IDENT>                                                  \
    }
// One bit of an application variable.
#define BIT(NAME, IDENT, MASK, FORM)                                                                                   \
    PreferenceProperty                                                                                                 \
    {                                                                                                                  \
#NAME, &BitGet < CZrHostAppServices, &CZrHostAppServices::get##IDENT, MASK, BitForm::FORM>,                    \
            &BitPut < CZrHostAppServices, &CZrHostAppServices::get##IDENT, &CZrHostAppServices::set##IDENT, MASK,      \
            BitForm::FORM>                                                                                             \
    }
// A file location of the current profile: a list of folders, or one text.
#define LIST(NAME, LOCATION)                                                                                           \
    PreferenceProperty                                                                                                 \
    {                                                                                                                  \
#NAME, &LocationListGet < &CZrSystemFiles::Get##LOCATION>, &LocationListPut < &CZrSystemFiles::Set##LOCATION>  \
    }
// NAME is the text clients ask for and LOCATION the tail of the CZrSystemFiles accessors, and the
// two may differ: TEXT(HelpFilePath, HelpFile) answers to "HelpFilePath" but calls GetHelpFile and
// SetHelpFile.
#define TEXT(NAME, LOCATION)                                                                                           \
    PreferenceProperty                                                                                                 \
    {                                                                                                                  \
#NAME, &LocationTextGet < &CZrSystemFiles::Get##LOCATION>, &LocationTextPut < &CZrSystemFiles::Set##LOCATION>  \
    }

// ---- the members that are not one store's plain value

HRESULT EmptyText(VARIANT* out)
{
    // Accessors refuse a null out before they touch a store, as the row's contract asks.
    if (!out)
        return E_INVALIDARG;
    SetVariantText(out, QString());
    return S_OK;
}

// Accepts a value and drops it. Paired with EmptyText for AddOnPath, it lets a client's put
// succeed while the next get still returns an empty text; a null put in the row would answer
// DISP_E_MEMBERNOTFOUND instead.
HRESULT Ignore(const VARIANT&)
{
    return S_OK;
}

// Both texts are read before the profile's files are reached, so a bad argument leaves the stored
// paths as they were. S_OK says that the setter was called; nothing it might return is looked at.
HRESULT SetProjectFilePath(DispatchCall& call)
{
    QString project;
    QString path;
    if (const HRESULT hr = ReadArguments(call, 0, &project, &path); FAILED(hr))
        return hr;
    return With(Files(), [&](CZrSystemFiles& files) {
        files.SetProjectFilePath(project, path);
        return S_OK;
    });
}

// The only argument is the project's name, and its path goes back through call.Out(). This is a
// method and not a property because the answer depends on that argument.
HRESULT GetProjectFilePath(DispatchCall& call)
{
    QString project;
    if (const HRESULT hr = call.Text(0, &project); FAILED(hr))
        return hr;
    return With(Files(), [&](CZrSystemFiles& files) {
        SetVariantText(call.Out(), files.GetProjectFilePath(project));
        return S_OK;
    });
}

// The recent drawings are the fixed profile's; a user profile keeps no list.
HRESULT MRUNumber(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    // A missing fixed profile, or one without a recent list, counts as zero drawings and still
    // succeeds, so a client can't tell it from an empty list.
    return With(Profiles(), [&](CZrProfileManager& manager) {
        CZrProfile* fixed = manager.GetFixedProfile();
        CZrRecentFiles* recent = fixed ? fixed->GetRecentFiles() : nullptr;
        SetVariantInt32(out, recent ? int32_t(recent->GetFiles().size()) : 0);
        return S_OK;
    });
}

// The whole SHORTCUTMENU value: VARIANT_TRUE writes 11, anything else 0.
HRESULT ShortCutMenuDisplayPut(const VARIANT& argument)
{
    // ArgBool is true for VARIANT_TRUE (-1) alone, so a client that passes the number 1 writes 0
    // here. The argument is converted first, and a failed conversion leaves the variable
    // untouched.
    bool on = false;
    if (const HRESULT hr = ArgBool(argument, &on); FAILED(hr))
        return hr;
    return With(HostServices<CZrHostAppServices>(), [&](CZrHostAppServices& host) {
        // Replaces the whole variable, including bits the SCM rows set one at a time. 11 is 8 + 2
        // + 1, so after VARIANT_TRUE the masks 1 and 2 of those rows are set while 4 and 16 are
        // clear.
        host.setSHORTCUTMENU(short(on ? 11 : 0));
        return S_OK;
    });
}

// ---- profiles: the manager does the work; its answer becomes the result

HRESULT ProfileResult(int code)
{
    if (code == 0)
        return S_OK;
    return code == 359 ? E_INVALIDARG : E_FAIL; // 359: no profile of that name
}

HRESULT ActiveProfileGet(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    return With(CurrentProfile(), [&](CZrProfile& profile) {
        SetVariantText(out, profile.GetName());
        return S_OK;
    });
}

// The name is looked up before the switch, so an unknown one is reported as E_INVALIDARG and
// doesn't pass for a successful change.
HRESULT ActiveProfilePut(const VARIANT& argument)
{
    QString name;
    if (const HRESULT hr = TextOfVariant(argument, &name); FAILED(hr))
        return hr;
    return With(Profiles(), [&](CZrProfileManager& manager) {
        // The manager quietly keeps the current profile for an unknown name.
        if (!manager.FindProfile(name))
            return E_INVALIDARG;
        return ProfileResult(manager.SetActiveProfile(name));
    });
}

// Shared frame of the profile methods: reads the first Count arguments as texts, then runs the
// operation and maps its code through ProfileResult. All texts are read before the manager is
// reached, so a bad second argument can't leave a half-done change. The operation gets a bare
// pointer to the array and may index only 0 to Count - 1.
template <size_t Count, class Operation>
HRESULT WithTexts(DispatchCall& call, Operation&& operation)
{
    QString texts[Count];
    for (size_t i = 0; i < Count; ++i)
        if (const HRESULT hr = call.Text(i, &texts[i]); FAILED(hr))
            return hr;
    return With(Profiles(), [&](CZrProfileManager& manager) { return ProfileResult(operation(manager, texts)); });
}

// The flag is the third argument but is converted first, so when several arguments are bad the
// flag's error is the one returned. Like other flags read by ArgBool it must be VARIANT_TRUE to
// count as true. WithTexts then reads arguments 0 and 1.
HRESULT ImportProfile(DispatchCall& call)
{
    bool includePaths = false;
    if (const HRESULT hr = ArgBool(call.Arg(2), &includePaths); FAILED(hr))
        return hr;
    return WithTexts<2>(
        call, [&](CZrProfileManager& m, QString* t) { return m.ImportProfile(t[0], t[1], QString(), includePaths); });
}

// Passes the client's two texts on in the order given, unlike RenameProfile and CopyProfile, which
// swap them.
HRESULT ExportProfile(DispatchCall& call)
{
    return WithTexts<2>(call, [](CZrProfileManager& m, QString* t) { return m.ExportProfile(t[0], t[1]); });
}

// An unknown name is not checked here; if the manager answers 359, ProfileResult turns it into
// E_INVALIDARG.
HRESULT DeleteProfile(DispatchCall& call)
{
    return WithTexts<1>(call, [](CZrProfileManager& m, QString* t) { return m.DeleteProfile(t[0]); });
}

HRESULT ResetProfile(DispatchCall& call)
{
    return WithTexts<1>(call, [](CZrProfileManager& m, QString* t) { return m.ResetProfile(t[0]); });
}

// The manager takes the new name first.
HRESULT RenameProfile(DispatchCall& call)
{
    return WithTexts<2>(call, [](CZrProfileManager& m, QString* t) { return m.RenameProfile(t[1], t[0], QString()); });
}

// Swaps the texts as RenameProfile does: a client's CopyProfile("A", "B") reaches the manager with
// "B" first and "A" second. Passing them straight through would still compile, since both are
// texts, but would reverse the roles.
HRESULT CopyProfile(DispatchCall& call)
{
    return WithTexts<2>(call, [](CZrProfileManager& m, QString* t) { return m.CopyProfile(t[1], t[0], QString()); });
}

// Takes no arguments; the list goes back as the call's own result, and whatever ReturnTexts
// reports becomes the HRESULT.
HRESULT GetAllProfileNames(DispatchCall& call)
{
    return With(Profiles(), [&](CZrProfileManager& manager) {
        QStringList names;
        manager.GetProfileNames(names);
        return call.ReturnTexts(names);
    });
}

// Get and put stay null, so PreferencesDispatchRows lists the row as a method only and gives it a
// single slot. The params count is what clients see in the dispatch description, so it must agree
// with the arguments the function reads: ImportProfile reads up to Arg(2) and is declared with 3.
PreferenceProperty Method(const char* name, HRESULT (*method)(DispatchCall&), uint8_t params)
{
    PreferenceProperty row{name};
    row.method = method;
    row.methodParams = params;
    return row;
}

PreferencesPageTable MakeTable(const char* name, const char* iid, std::vector<PreferenceProperty> rows)
{
    // The rows move into the table here, so the next line has to build from table.rows; the
    // parameter no longer holds them.
    PreferencesPageTable table{QString::fromLatin1(name), GUID::Parse(iid), std::move(rows), {}};
    table.dispatch = PreferencesDispatchRows(table.interfaceName, table.iid, table.rows);
    return table;
}

// Two orders matter here. The pages must follow PreferencesPageKind, because PreferencesTable uses
// the kind as an index. The rows within a page must keep the interface's order, because ids are
// counted by position: a row added in the middle shifts the id of each later row that has no id of
// its own.
std::vector<PreferencesPageTable> BuildTables()
{
    std::vector<PreferencesPageTable> tables;
    // Built apart from the list because the macro has no place for an id. With id 0, which is
    // DISPID_VALUE, clients reach this row when they name no member. The row still takes two
    // slots, so the ids after it don't move.
    PreferenceProperty supportPath = LIST(SupportPath, SupportPaths);
    supportPath.id = 0; // the default member
    // Read-only rows take one slot and read-write rows two. DriversPath starts at slot 3, so
    // ConfigFile, four read-write rows later, has slot 11 and id 0x6002000B; being read-only it
    // leaves slot 12 to TextEditor, id 0x6002000C. Giving ConfigFile a put would move the ids that
    // follow.
    tables.push_back(MakeTable(
        "IAcadPreferencesFiles", "{F9CEE206-254E-4917-BEBA-578118933D8D}",
        {
            supportPath,
            LIST(DriversPath, DriversPaths),
            TEXT(MenuFile, MenuFile),
            TEXT(HelpFilePath, HelpFile),
            TEXT(DefaultInternetURL, DefaultInternetUrl),
            PreferenceProperty{"ConfigFile", &LocationTextGet<&CZrSystemFiles::GetConfigFile>},
            TEXT(TextEditor, TextEditor),
            TEXT(MainDictionary, MainDictionary),
            TEXT(CustomDictionary, CustomDictionary),
            TEXT(AltFontFile, AltFontFile),
            TEXT(FontFileMap, FontFileMap),
            TEXT(PrintFile, PrintFile),
            TEXT(PrintSpoolExecutable, PrintSpoolExecutable),
            TEXT(PostScriptPrologFile, PostScriptPrologFile),
            TEXT(PrintSpoolerPath, PrintSpoolerPath),
            // The folder as the profile reads it; a put goes through the variable, which refuses a missing folder.
            PreferenceProperty{"AutoSavePath", &LocationTextGet<&CZrSystemFiles::GetAutoSavePath>,
                               &VariablePut<CZrHostAppServices, &CZrHostAppServices::getSAVEFILEPATH,
                                            &CZrHostAppServices::setSAVEFILEPATH>},
            TEXT(TemplateDwgPath, TemplateDwgPath),
            TEXT(LogFilePath, LogFilePath),
            TEXT(TempFilePath, TempPath),
            PreferenceProperty{
                "TempXrefPath", &LocationTextGet<&CZrSystemFiles::GetTempXrefPath>,
                &VariablePut<CZrHostAppServices, &CZrHostAppServices::getXLOADPATH, &CZrHostAppServices::setXLOADPATH>},
            LIST(TextureMapPath, TextureMapPaths),
            TEXT(AltTabletMenuFile, AltTabletMenuFile),
            Method("SetProjectFilePath", &SetProjectFilePath, 2),
            Method("GetProjectFilePath", &GetProjectFilePath, 1),
            LIST(PrinterConfigPath, PrinterConfigPaths),
            LIST(PrinterDescPath, PrinterDescPaths),
            LIST(PrinterStyleSheetPath, PrinterStyleSheetPaths),
            LIST(WorkspacePath, WorkspacePaths),
            PreferenceProperty{"AddOnPath", &EmptyText, &Ignore},
            LIST(ColorBookPath, ColorBookPaths),
            LIST(ToolPalettePath, ToolPalettePaths),
        }));
    // Rows here mix two kinds of store: GROUP rows belong to the current profile's preferences,
    // variable rows to the host services. Each row has a get and a put, so the row at index n,
    // counted from 0, gets 0x60020001 + 2n; CursorSize at index 7 has 0x6002000F.
    tables.push_back(MakeTable("IAcadPreferencesDisplay", "{59180844-8202-450D-9E71-7F984A5BE66A}",
                               {
                                   GROUP(LayoutDisplayMargins, Display),
                                   GROUP(LayoutDisplayPaper, Display),
                                   GROUP(LayoutDisplayPaperShadow, Display),
                                   GROUP(LayoutShowPlotSetup, Display),
                                   GROUP(LayoutCreateViewport, Display),
                                   GROUP(DisplayScrollBars, Display),
                                   GROUP(DisplayScreenMenu, Display),
                                   VARIABLE(CursorSize, CURSORSIZE, App),
                                   GROUP(DockedVisibleLines, Display),
                                   VARIABLE_BOOL(ShowRasterImage, RTDISPLAY, App),
                                   GROUP(GraphicsWinModelBackgrndColor, Display),
                                   GROUP(ModelCrosshairColor, Display),
                                   GROUP(GraphicsWinLayoutBackgrndColor, Display),
                                   GROUP(TextWinBackgrndColor, Display),
                                   GROUP(TextWinTextColor, Display),
                                   GROUP(LayoutCrosshairColor, Display),
                                   GROUP(AutoTrackingVecColor, Display),
                                   GROUP(TextFont, Display),
                                   GROUP(TextFontStyle, Display),
                                   GROUP(TextFontSize, Display),
                                   GROUP(HistoryLines, Display),
                                   GROUP(DisplayLayoutTabs, Display),
                                   VARIABLE_BOOL(ImageFrameHighlight, IMAGEHLT, App),
                                   GROUP(TrueColorImages, Display),
                                   VARIABLE(XRefFadeIntensity, XFADECTL, Mirrored),
                               }));
    // VARIABLE and VARIABLE_BOOL are not interchangeable: CreateBackup is exchanged as a
    // VARIANT_BOOL, while XrefDemandLoad and DemandLoadARXApp pass their variable's value as it
    // is. MRUNumber has no put, so writing it answers DISP_E_MEMBERNOTFOUND; after thirteen
    // read-write rows its id is 0x6002001B.
    tables.push_back(MakeTable("IAcadPreferencesOpenSave", "{F23B8AAF-C1EC-4409-ACF0-A724370123CC}",
                               {
                                   VARIABLE_BOOL(SavePreviewThumbnail, RASTERPREVIEW, App),
                                   VARIABLE(IncrementalSavePercent, ISAVEPERCENT, App),
                                   VARIABLE(AutoSaveInterval, SAVETIME, App),
                                   VARIABLE_BOOL(CreateBackup, ISAVEBAK, App),
                                   GROUP(FullCRCValidation, OpenSave),
                                   VARIABLE_BOOL(LogFileOn, LOGFILEMODE, Mirrored),
                                   GROUP(TempFileExtension, OpenSave),
                                   VARIABLE(XrefDemandLoad, XLOADCTL, App),
                                   VARIABLE(DemandLoadARXApp, DEMANDLOAD, App),
                                   GROUP(ProxyImage, OpenSave),
                                   VARIABLE_BOOL(ShowProxyDialogBox, PROXYNOTICE, App),
                                   GROUP(AutoAudit, OpenSave),
                                   GROUP(SaveAsType, OpenSave),
                                   PreferenceProperty{"MRUNumber", &MRUNumber},
                               }));
    // DEFPLSTYLE serves the objects row and DEFLPLSTYLE the layer row. The names differ by one
    // letter and have the same kinds of accessor, so mixing them up would exchange the two
    // properties without an error in the table.
    tables.push_back(MakeTable("IAcadPreferencesOutput", "{C055C164-1918-4A24-8342-DA1384F91506}",
                               {
                                   GROUP(DefaultOutputDevice, Output),
                                   GROUP(PrinterSpoolAlert, Output),
                                   GROUP(PrinterPaperSizeAlert, Output),
                                   GROUP(PlotLegacy, Output),
                                   VARIABLE(OLEQuality, OLEQUALITY, App),
                                   GROUP(UseLastPlotSettings, Output),
                                   VARIABLE(PlotPolicy, PSTYLEPOLICY, App),
                                   GROUP(DefaultPlotStyleTable, Output),
                                   VARIABLE(DefaultPlotStyleForObjects, DEFPLSTYLE, App),
                                   VARIABLE(DefaultPlotStyleForLayer, DEFLPLSTYLE, App),
                               }));
    // A GROUP key is both the name clients use and the tail of the Get and Set functions in the
    // group's class. Renaming one in the table therefore changes the automation name as well, and
    // the accessors must be renamed with it.
    tables.push_back(MakeTable("IAcadPreferencesSystem", "{1DD437EA-59A7-41BB-B076-A19CD0EB72B4}",
                               {
                                   VARIABLE_BOOL(SingleDocumentMode, SDI, App),
                                   GROUP(DisplayOLEScale, System),
                                   GROUP(StoreSQLIndex, System),
                                   GROUP(TablesReadOnly, System),
                                   GROUP(EnableStartupDialog, System),
                                   GROUP(BeepOnError, System),
                                   GROUP(ShowWarningMessages, System),
                                   VARIABLE_BOOL(LoadAcadLspInAllDocuments, ACADLSPASDOC, App),
                               }));
    // Five rows share SHORTCUTMENU. ShortCutMenuDisplay reads it as a truth value and writes it
    // whole, while the SCM mode rows each work on one mask, so a put to ShortCutMenuDisplay also
    // changes what those rows read next. SCMTimeValue is apart from them, in the User group.
    tables.push_back(
        MakeTable("IAcadPreferencesUser", "{95BE3BD4-57EB-43CD-8146-0A3310F2EE6A}",
                  {
                      GROUP(KeyboardAccelerator, User),
                      VARIABLE(KeyboardPriority, OSNAPCOORD, App),
                      GROUP(HyperlinkDisplayCursor, User),
                      GROUP(HyperlinkDisplayTooltip, User),
                      VARIABLE(ADCInsertUnitsDefaultSource, INSUNITSDEFSOURCE, App),
                      VARIABLE(ADCInsertUnitsDefaultTarget, INSUNITSDEFTARGET, App),
                      PreferenceProperty{"ShortCutMenuDisplay",
                                         &VariableBoolGet<CZrHostAppServices, &CZrHostAppServices::getSHORTCUTMENU>,
                                         &ShortCutMenuDisplayPut},
                      BIT(SCMDefaultMode, SHORTCUTMENU, 1, Low),
                      BIT(SCMEditMode, SHORTCUTMENU, 2, Low),
                      BIT(SCMCommandMode, SHORTCUTMENU, 4, Low),
                      BIT(SCMTimeMode, SHORTCUTMENU, 16, Bool),
                      GROUP(SCMTimeValue, User),
                  }));
    // Four rows are bits of DYNASNAP and two are bits of TRACKPATH. Their sequence is the
    // interface's and not that of the masks, so magnet (4) stands before tooltip (2). A DYNASNAP
    // of 37, which is 32 + 4 + 1, has the marker, magnet and AutoTrackTooltip bits set and the
    // DynaSnapTooltip bit clear.
    tables.push_back(MakeTable("IAcadPreferencesDrafting", "{2A685FEB-A54B-4CBA-AD26-7282EEA96A1E}",
                               {
                                   BIT(DynaSnapMarker, DYNASNAP, 1, Bool),
                                   BIT(DynaSnapMagnet, DYNASNAP, 4, Bool),
                                   BIT(DynaSnapTooltip, DYNASNAP, 2, Bool),
                                   VARIABLE_BOOL(DynaSnapAperture, APBOX, App),
                                   VARIABLE(DynaSnapApertureSize, APERTURE, App),
                                   GROUP(DynaSnapMarkerColor, Drafting),
                                   GROUP(DynaSnapMarkerSize, Drafting),
                                   BIT(PolarTrackingVector, TRACKPATH, 2, Bool),
                                   BIT(FullScreenTrackingVector, TRACKPATH, 1, Bool),
                                   BIT(AutoTrackTooltip, DYNASNAP, 32, Bool),
                                   GROUP(AlignmentPointAcquisition, Drafting),
                               }));
    // The rows split between the two host classes: PickAdd, PickDrag and PickAuto use
    // CZrHostAppServices, while PickFirst, PickBoxSize and the grip rows use OdDbHostAppServices.
    // PickGroup alone is kept in the profile's preferences.
    tables.push_back(MakeTable("IAcadPreferencesSelection", "{F6F48DC5-96D1-4F8A-AC3A-B13C373A87AA}",
                               {
                                   VARIABLE_BOOL(PickFirst, PICKFIRST, Mirrored),
                                   VARIABLE_BOOL(PickAdd, PICKADD, App),
                                   VARIABLE_BOOL(PickDrag, PICKDRAG, App),
                                   VARIABLE_BOOL(PickAuto, PICKAUTO, App),
                                   VARIABLE(PickBoxSize, PICKBOX, Mirrored),
                                   VARIABLE_BOOL(DisplayGrips, GRIPS, Mirrored),
                                   VARIABLE_BOOL(DisplayGripsWithinBlocks, GRIPBLOCK, Mirrored),
                                   VARIABLE(GripColorSelected, GRIPHOT, Mirrored),
                                   VARIABLE(GripColorUnselected, GRIPCOLOR, Mirrored),
                                   VARIABLE(GripSize, GRIPSIZE, Mirrored),
                                   GROUP(PickGroup, Selection),
                               }));
    // ActiveProfile takes slots 1 and 2 and each method one slot, so the ids run from 0x60020003
    // for ImportProfile to 0x60020009 for GetAllProfileNames.
    tables.push_back(MakeTable("IAcadPreferencesProfiles", "{22CDFF96-49C6-4D7A-AA70-D8B9FCFF7CB6}",
                               {
                                   PreferenceProperty{"ActiveProfile", &ActiveProfileGet, &ActiveProfilePut},
                                   Method("ImportProfile", &ImportProfile, 3),
                                   Method("ExportProfile", &ExportProfile, 2),
                                   Method("DeleteProfile", &DeleteProfile, 1),
                                   Method("ResetProfile", &ResetProfile, 1),
                                   Method("RenameProfile", &RenameProfile, 2),
                                   Method("CopyProfile", &CopyProfile, 2),
                                   Method("GetAllProfileNames", &GetAllProfileNames, 0),
                               }));
    return tables;
}

#undef GROUP
#undef VARIABLE
#undef VARIABLE_BOOL
#undef BIT
#undef LIST
#undef TEXT
#undef ORVEL_HOST_App
#undef ORVEL_HOST_Mirrored

} // namespace

// ---- the stores

CZrProfileManager* PreferenceStore::Profiles()
{
    // Looked up on each call and never cached, so a row works on whatever manager and profile are
    // current at that moment. The other stores build on this one and pass its null on.
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetProfileManager() : nullptr;
}

CZrProfile* PreferenceStore::CurrentProfile()
{
    CZrProfileManager* manager = Profiles();
    return manager ? manager->GetCurrentProfile() : nullptr;
}

// Null in three cases: there is no current profile, the profile has no preferences, or its
// preferences are not a CZrPreferencesGroups, for which the pointer form of dynamic_cast gives
// null.
CZrPreferencesGroups* PreferenceStore::Groups()
{
    CZrProfile* profile = CurrentProfile();
    return profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
}

// The files belong to the current profile, so after a change of ActiveProfile the path rows read
// and write the new profile's locations.
CZrSystemFiles* PreferenceStore::Files()
{
    CZrProfile* profile = CurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

// Converts to a number and compares it with VARIANT_TRUE, which is -1: -1 gives true, while 0, 1
// and 2 give false. The result is written even when the conversion fails, so callers must test the
// HRESULT before they use it.
HRESULT PreferenceStore::ArgBool(const VARIANT& value, bool* result)
{
    int32_t number = 0;
    const HRESULT hr = Int32OfVariant(value, &number);
    *result = number == VARIANT_TRUE;
    return hr;
}

// The tables are built on the first call and live until the process ends. Page objects keep a
// reference to their table, so the vector must not change after it is built; const sees to that.
const PreferencesPageTable& PreferencesTable(PreferencesPageKind kind)
{
    // Built in the order of the page kinds.
    static const std::vector<PreferencesPageTable> tables = BuildTables();
    // Catches a page added to the kinds or to BuildTables but not to both, in builds where
    // Q_ASSERT is active. It compares the number of pages only; two pages in the wrong order would
    // pass.
    Q_ASSERT(tables.size() == size_t(kPreferencesPageCount));
    // The kind is the index without a range check: Files is 0 and Profiles is 8.
    return tables[size_t(kind)];
}
