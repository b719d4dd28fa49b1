/*
 * Holds the automation interfaces as tables of members and enters them in the registry as a type
 * library. The tables are built once, on first use, from short rows that are turned into members
 * with dispids; lookups by interface id, name or dispid then search that one list and return
 * pointers into it. Dispids come from a row's position unless the row names its own, so the order
 * of rows is part of what clients depend on. Registering and unregistering walk the same list,
 * which keeps the interface keys in step with the tables.
 */
#include "platform/com/TypeLibrary.h"

#include "platform/com/ComObjects.h"
#include "platform/com/ComRuntime.h"
#include "platform/win/RegistryStore.h"

#include <QFileInfo>

// Part of the registry path of the library and the value LoadRegTypeLib compares with. Under a
// changed id, keys registered earlier would no longer be found, neither for loading nor for
// unregistering.
const GUID TypeLibrary::kLibraryId = GUID::Parse("{2270C89B-AC1F-4094-AB3D-46D71F9AF36B}");

// Both id and kind have to match, because a get and its put share an id. The kind is compared as a
// whole, so a caller holding combined flags, such as method and get together, must ask for one
// flag at a time. Null means that the member does not exist in that kind, as for a put on a
// read-only property.
const DispatchMember* DispatchInterface::Find(DISPID id, uint16_t kind) const
{
    for (const DispatchMember& member : members)
        if (member.id == id && member.kind == kind)
            return &member;
    return nullptr;
}

// Ignores case, so "visible" finds Visible. The first row with the name decides, which is enough
// for a property because its get and put have one id. The answer says nothing about the kinds the
// member supports; Find settles that.
DISPID DispatchInterface::IdOfName(const QString& name) const
{
    for (const DispatchMember& member : members)
        if (member.name.compare(name, Qt::CaseInsensitive) == 0)
            return member.id;
    return DISPID_UNKNOWN;
}

// Chooses an id for a member about to be added. A name already present keeps its id, which gives a
// put the id of its get if the get was added first. Otherwise `next`, the caller's counter, is
// used and moved on; the earlier returns leave it alone, so they use up no number.
DISPID DispatchInterface::IdForNewMember(const QString& name, DISPID& next) const
{
    if (const DISPID known = IdOfName(name); known != DISPID_UNKNOWN)
        return known;
    // Dispid 0 marks the default member in automation, the one a client reaches when it names
    // none, as in Documents(1). Unlike the lookup above, this comparison and the one for _NewEnum
    // heed case.
    if (name == QLatin1String("Item"))
        return 0;
    if (name == QLatin1String("_NewEnum"))
        return DISPID_NEWENUM;
    return next++;
}

namespace {

// Short forms that keep the rows below readable. Each is a single dispatch flag, which is what
// DispatchInterface::Find compares and what the pairing of get and put in Numbered tests.
constexpr uint16_t M = DISPATCH_METHOD;
constexpr uint16_t G = DISPATCH_PROPERTYGET;
constexpr uint16_t P = DISPATCH_PROPERTYPUT;
// Marks a row without an id of its own. Neither 0 nor a small negative number would do, since rows
// use 0 for Item and -4 for _NewEnum as real ids. A row cannot have this value itself as its id.
constexpr DISPID kPositional = 0x7FFFFFFF;

// The compact form in which the tables are written; Numbered turns it into a DispatchMember. The
// order of the fields matters, because the rows fill them by position: {"Item", M, 1, 0, 0} has
// one argument, none of them optional, and the id 0.
struct Row
{
    const char* name;
    uint16_t kind;
    // Optional arguments are included: {"Zoom", M, 2, 1} takes two, one of which may be left out.
    // In a put the new value counts as well, so a plain property has 1 there, and Mask, which
    // takes an argument already when read, has 2.
    uint8_t params;
    uint8_t optional = 0;
    DISPID id = kPositional; // an id of the interface's own, else counted by position
};

// Members without an id of their own are numbered from `base` by their slot in the
// interface (a get and its put are two slots); a put shares its get's id.
std::vector<DispatchMember> Numbered(std::initializer_list<Row> rows, DISPID base, size_t firstSlot = 0)
{
    std::vector<DispatchMember> members;
    // Counts every row, those with their own id and puts included. In IAcadDocuments, Item (0) and
    // _NewEnum (-4) use up slots 0 and 1, so Count gets 0x60020002 and Application 0x60020003.
    size_t slot = firstSlot;
    for (const Row& row : rows) {
        DispatchMember member{QString::fromLatin1(row.name), row.kind, row.params, row.optional, row.id};
        // Visible get has slot 0 and the id 0x60020000; its put takes slot 1 but the get's id;
        // Name follows at slot 2 with 0x60020002. Inserting, removing or moving a row shifts the
        // ids of the positional rows behind it, and clients that stored the old numbers would then
        // call other members.
        if (row.id == kPositional) {
            member.id = base + DISPID(slot);
            // Looks back just one row, so a put has to stand directly behind its get with the name
            // spelt alike. Apart from it, or before it, the put would get a number of its own;
            // tables that list the put first therefore give both rows their id.
            if (row.kind == P && !members.empty() && members.back().kind == G && members.back().name == member.name)
                member.id = members.back().id;
        }
        members.push_back(member);
        ++slot;
    }
    return members;
}

// Builds the whole list in one go for TypeLibrary::Interfaces. Each entry has a name, an interface
// id and its members; the lookups search the entries in this order, and registration writes them
// in it.
std::vector<DispatchInterface> Build()
{
    std::vector<DispatchInterface> interfaces;
    // IAcadApplication, with the own members of IAcadApplication2 after it.
    std::vector<DispatchMember> application = Numbered(
        {
            {"Visible", G, 0},      {"Visible", P, 1},        {"Name", G, 0},           {"Caption", G, 0},
            {"Application", G, 0},  {"ActiveDocument", G, 0}, {"ActiveDocument", P, 1}, {"FullName", G, 0},
            {"Height", G, 0},       {"Height", P, 1},         {"WindowLeft", G, 0},     {"WindowLeft", P, 1},
            {"Path", G, 0},         {"LocaleId", G, 0},       {"WindowTop", G, 0},      {"WindowTop", P, 1},
            {"Version", G, 0},      {"Width", G, 0},          {"Width", P, 1},          {"Preferences", G, 0},
            {"StatusId", G, 1},     {"ListArx", M, 0},        {"LoadArx", M, 1},        {"GetInterfaceObject", M, 1},
            {"UnloadArx", M, 1},    {"Update", M, 0},         {"Quit", M, 0},           {"Zoom", M, 2, 1},
            {"VBE", G, 0},          {"MenuGroups", G, 0},     {"MenuBar", G, 0},        {"LoadDVB", M, 1},
            {"UnloadDVB", M, 1},    {"Documents", G, 0},      {"Eval", M, 1},           {"WindowState", G, 0},
            {"WindowState", P, 1},  {"RunMacro", M, 1},       {"ZoomExtents", M, 0},    {"ZoomAll", M, 0},
            {"ZoomCenter", M, 2},   {"ZoomScaled", M, 2},     {"ZoomWindow", M, 2},     {"ZoomPickWindow", M, 0},
            {"GetAcadState", M, 0}, {"ZoomPrevious", M, 0},   {"HWND", G, 0},
        },
        0x60020000);
    // The added members count from a second base, with slots starting again at 0: ListDrx is
    // 0x60030000 and SetShadeMode 0x60030001. The first block ends with HWND at 0x6002002E, so the
    // two ranges stay apart, and growth of one block does not move the ids of the other.
    for (const DispatchMember& member : Numbered({{"ListDrx", M, 0}, {"SetShadeMode", M, 1}}, 0x60030000))
        application.push_back(member);
    interfaces.push_back(
        {QStringLiteral("IAcadApplication"), GUID::Parse("{E2F0E24A-E1C2-4C38-9C88-8E11FC8E1BC6}"), application});

    // Add and Open have optional arguments: Add can be called with none, Open with one of its
    // three. Close takes none here, whereas the Close of a single document has two optional ones.
    interfaces.push_back({QStringLiteral("IAcadDocuments"), GUID::Parse("{F1E8C2F4-5A3B-4D2E-9E41-0B5C3A1D7E20}"),
                          Numbered({{"Item", M, 1, 0, 0},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},
                                    {"Application", G, 0},
                                    {"Add", M, 1, 1},
                                    {"Open", M, 3, 2},
                                    {"Close", M, 0}},
                                   0x60020000)});

    // IAcadDocument carries the members of IAcadDatabase first.
    std::vector<DispatchMember> document = Numbered(
        {
            {"ModelSpace", G, 0},
            {"PaperSpace", G, 0},
            {"Blocks", G, 0},
            {"CopyObjects", M, 3, 2},
            {"Groups", G, 0},
            {"DimStyles", G, 0},
            {"Layers", G, 0},
            {"Linetypes", G, 0},
            {"Dictionaries", G, 0},
            {"RegisteredApplications", G, 0},
            {"TextStyles", G, 0},
            {"UserCoordinateSystems", G, 0},
            {"Views", G, 0},
            {"Viewports", G, 0},
            {"ElevationModelSpace", G, 0},
            {"ElevationModelSpace", P, 1},
            {"ElevationPaperSpace", G, 0},
            {"ElevationPaperSpace", P, 1},
            {"Limits", G, 0},
            {"Limits", P, 1},
            {"HandleToObject", M, 1},
            {"ObjectIdToObject", M, 1},
            {"Layouts", G, 0},
            {"PlotConfigurations", G, 0},
            {"Preferences", G, 0},
            {"FileDependencies", G, 0},
            {"SummaryInfo", G, 0},
            {"SectionManager", G, 0},
            {"Materials", G, 0},
        },
        0x60020000);
    // The document's own members have their own base, so Plot is 0x60030000, ActiveLayer
    // 0x60030001 for get and put, and ActiveLinetype 0x60030003. The database members before them
    // run up to Materials at 0x6002001C. Appending both blocks to one list lets a single lookup by
    // name or id cover them.
    for (const DispatchMember& member : Numbered(
             {
                 {"Plot", G, 0},
                 {"ActiveLayer", G, 0},
                 {"ActiveLayer", P, 1},
                 {"ActiveLinetype", G, 0},
                 {"ActiveLinetype", P, 1},
                 {"ActiveDimStyle", G, 0},
                 {"ActiveDimStyle", P, 1},
                 {"ActiveTextStyle", G, 0},
                 {"ActiveTextStyle", P, 1},
                 {"ActiveUCS", G, 0},
                 {"ActiveUCS", P, 1},
                 {"ActiveViewport", G, 0},
                 {"ActiveViewport", P, 1},
                 {"ActivePViewport", G, 0},
                 {"ActivePViewport", P, 1},
                 {"ActiveSpace", G, 0},
                 {"ActiveSpace", P, 1},
                 {"SelectionSets", G, 0},
                 {"ActiveSelectionSet", G, 0},
                 {"FullName", G, 0},
                 {"Name", G, 0},
                 {"Path", G, 0},
                 {"ObjectSnapMode", G, 0},
                 {"ObjectSnapMode", P, 1},
                 {"ReadOnly", G, 0},
                 {"Saved", G, 0},
                 {"MSpace", G, 0},
                 {"MSpace", P, 1},
                 {"Utility", G, 0},
                 {"Open", M, 2, 1},
                 {"AuditInfo", M, 1},
                 {"Import", M, 3},
                 {"Export", M, 3},
                 {"New", M, 1},
                 {"Save", M, 0},
                 {"SaveAs", M, 3, 2},
                 {"Wblock", M, 2},
                 {"PurgeAll", M, 0},
                 {"GetVariable", M, 1},
                 {"SetVariable", M, 2},
                 {"LoadShapeFile", M, 1},
                 {"Regen", M, 1},
                 {"PickfirstSelectionSet", G, 0},
                 {"Active", G, 0},
                 {"Activate", M, 0},
                 {"Close", M, 2, 2},
                 {"WindowState", G, 0},
                 {"WindowState", P, 1},
                 {"Width", G, 0},
                 {"Width", P, 1},
                 {"Height", G, 0},
                 {"Height", P, 1},
                 {"ActiveLayout", G, 0},
                 {"ActiveLayout", P, 1},
                 {"SendCommand", M, 1},
                 {"HWND", G, 0},
                 {"WindowTitle", G, 0},
                 {"Application", G, 0},
                 {"Database", G, 0},
                 {"StartUndoMark", M, 0},
                 {"EndUndoMark", M, 0},
             },
             0x60030000))
        document.push_back(member);
    // One name lookup now spans both blocks, and IdOfName takes the first match. A name added to
    // the document's block that the database block has already would be hidden behind the earlier
    // one.
    interfaces.push_back(
        {QStringLiteral("IAcadDocument"), GUID::Parse("{9F9B6E3C-2C1A-4E4B-8A57-3D1F0C2B6A10}"), document});

    // The loaded customisation groups and one group.
    interfaces.push_back({QStringLiteral("IAcadMenuGroups"), GUID::Parse("{54BB0087-D5CA-4A05-9425-32B2C005C11C}"),
                          Numbered({{"Item", M, 1, 0, 0},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},
                                    {"Application", G, 0},
                                    {"Parent", G, 0},
                                    {"Load", M, 2, 1}},
                                   0x60020000)});
    // A group is no collection, so it has neither Item nor _NewEnum, and its positional ids begin
    // with the first row: Application is 0x60020000 here but 0x60020003 in the collections around
    // it. An id therefore has a meaning only together with its interface.
    interfaces.push_back({QStringLiteral("IAcadMenuGroup"), GUID::Parse("{88EE2B5E-D79C-41DC-9C04-C9A7EDCA1B44}"),
                          Numbered({{"Application", G, 0},
                                    {"Parent", G, 0},
                                    {"Name", G, 0},
                                    {"Type", G, 0},
                                    {"MenuFileName", G, 0},
                                    {"Menus", G, 0},
                                    {"Toolbars", G, 0},
                                    {"Unload", M, 0},
                                    {"Save", M, 1},
                                    {"SaveAs", M, 2}},
                                   0x60020000)});

    // The menu bar, a group's menus, one menu and one entry.
    interfaces.push_back({QStringLiteral("IAcadMenuBar"), GUID::Parse("{75272868-06B3-499A-860B-44C36E4FDB96}"),
                          Numbered({{"Item", M, 1, 0, 0},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},
                                    {"Application", G, 0},
                                    {"Parent", G, 0}},
                                   0x60020000)});
    // The first five rows are those of IAcadMenuBar in the same order, so both interfaces have the
    // same ids for them. Add follows at slot 5 with 0x60020005. New rows belong at the end, where
    // they move no existing id.
    interfaces.push_back({QStringLiteral("IAcadPopupMenus"), GUID::Parse("{656DCF98-8E45-481D-B19A-2CEBA04CADCC}"),
                          Numbered({{"Item", M, 1, 0, 0},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},
                                    {"Application", G, 0},
                                    {"Parent", G, 0},
                                    {"Add", M, 1},
                                    {"InsertMenuInMenuBar", M, 2},
                                    {"RemoveMenuFromMenuBar", M, 1}},
                                   0x60020000)});
    // Name takes slots 5 and 6 for its get and put, both with 0x60020005, so NameNoMnemonic is
    // 0x60020007 and AddMenuItem at slot 10 is 0x6002000A. NameNoMnemonic, ShortcutMenu, OnMenuBar
    // and TagString have no put row: looking one up by the put kind gives null.
    interfaces.push_back({QStringLiteral("IAcadPopupMenu"), GUID::Parse("{BD0DF9AA-3BD2-4C87-9F47-61A2D1313093}"),
                          Numbered({{"Item", M, 1, 0, 0},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},
                                    {"Application", G, 0},
                                    {"Parent", G, 0},
                                    {"Name", G, 0},
                                    {"Name", P, 1},
                                    {"NameNoMnemonic", G, 0},
                                    {"ShortcutMenu", G, 0},
                                    {"OnMenuBar", G, 0},
                                    {"AddMenuItem", M, 3},
                                    {"AddSubMenu", M, 2},
                                    {"AddSeparator", M, 1},
                                    {"InsertInMenuBar", M, 1},
                                    {"RemoveFromMenuBar", M, 0},
                                    {"TagString", G, 0}},
                                   0x60020000)});
    // Four rows stand on a line here to save space, but slots run in reading order, not by line.
    // Delete is slot 18 and so 0x60020012; EndSubMenuLevel follows with 0x60020013 for both get
    // and put.
    interfaces.push_back(
        {QStringLiteral("IAcadPopupMenuItem"), GUID::Parse("{1A106EC2-950A-481A-BBD5-BCE3F2C5C5B5}"),
         Numbered({{"Application", G, 0},    {"Parent", G, 0},     {"Label", G, 0},  {"Label", P, 1},
                   {"TagString", G, 0},      {"TagString", P, 1},  {"Enable", G, 0}, {"Enable", P, 1},
                   {"Check", G, 0},          {"Check", P, 1},      {"Type", G, 0},   {"SubMenu", G, 0},
                   {"Macro", G, 0},          {"Macro", P, 1},      {"Index", G, 0},  {"Caption", G, 0},
                   {"HelpString", G, 0},     {"HelpString", P, 1}, {"Delete", M, 0}, {"EndSubMenuLevel", G, 0},
                   {"EndSubMenuLevel", P, 1}},
                  0x60020000)});

    // A group's tool bars, one tool bar and one button.
    interfaces.push_back({QStringLiteral("IAcadToolbars"), GUID::Parse("{4CDC0E74-B6C7-424B-9AF6-EE9839C4D0D6}"),
                          Numbered({{"Item", M, 1, 0, 0},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},
                                    {"Application", G, 0},
                                    {"Parent", G, 0},
                                    {"LargeButtons", G, 0},
                                    {"LargeButtons", P, 1},
                                    {"Add", M, 1}},
                                   0x60020000)});
    // LargeButtons can only be read on a single tool bar, while the collection above has a put for
    // it too. The lower-case "left" and "top" are how GetNames reports them; lookups ignore case,
    // so a client asking for Left still gets 0x6002000B, the id of slot 11.
    interfaces.push_back({QStringLiteral("IAcadToolbar"), GUID::Parse("{3AB639E4-85DD-41D7-865A-E396A2D348C3}"),
                          Numbered({{"Item", M, 1, 0, 0},   {"_NewEnum", G, 0, 0, -4},
                                    {"Count", G, 0},        {"Application", G, 0},
                                    {"Parent", G, 0},       {"Name", G, 0},
                                    {"Name", P, 1},         {"Visible", G, 0},
                                    {"Visible", P, 1},      {"DockStatus", G, 0},
                                    {"LargeButtons", G, 0}, {"left", G, 0},
                                    {"left", P, 1},         {"top", G, 0},
                                    {"top", P, 1},          {"Width", G, 0},
                                    {"Height", G, 0},       {"FloatingRows", G, 0},
                                    {"FloatingRows", P, 1}, {"HelpString", G, 0},
                                    {"HelpString", P, 1},   {"AddToolbarButton", M, 5, 1},
                                    {"AddSeparator", M, 1}, {"Dock", M, 1},
                                    {"Float", M, 3},        {"Delete", M, 0},
                                    {"TagString", G, 0}},
                                   0x60020000)});
    // Both arguments of GetBitmaps are optional, while SetBitmaps needs its two. With Name,
    // TagString, Macro and HelpString taking two slots each, GetBitmaps arrives at slot 13 and
    // gets 0x6002000D.
    interfaces.push_back({QStringLiteral("IAcadToolbarItem"), GUID::Parse("{99C7D0E6-B9B4-49A1-A084-AE054F60C9D0}"),
                          Numbered({{"Application", G, 0},
                                    {"Parent", G, 0},
                                    {"Name", G, 0},
                                    {"Name", P, 1},
                                    {"TagString", G, 0},
                                    {"TagString", P, 1},
                                    {"Type", G, 0},
                                    {"Flyout", G, 0},
                                    {"Macro", G, 0},
                                    {"Macro", P, 1},
                                    {"Index", G, 0},
                                    {"HelpString", G, 0},
                                    {"HelpString", P, 1},
                                    {"GetBitmaps", M, 2, 2},
                                    {"SetBitmaps", M, 2},
                                    {"AttachToolbarToFlyout", M, 2},
                                    {"Delete", M, 0}},
                                   0x60020000)});

    // A document's conversions and prompts.
    interfaces.push_back({QStringLiteral("IAcadUtility"), GUID::Parse("{7C3F1A52-4E6B-4D2A-9C8E-5B1D3F7A2E64}"),
                          Numbered({{"AngleToReal", M, 2},
                                    {"AngleToString", M, 3},
                                    {"DistanceToReal", M, 2},
                                    {"RealToString", M, 3},
                                    {"TranslateCoordinates", M, 5, 1},
                                    {"InitializeUserInput", M, 2, 1},
                                    {"GetInteger", M, 1, 1},
                                    {"GetReal", M, 1, 1},
                                    {"GetInput", M, 0},
                                    {"GetKeyword", M, 1, 1},
                                    {"GetString", M, 2, 1},
                                    {"GetAngle", M, 2, 2},
                                    {"AngleFromXAxis", M, 2},
                                    {"GetCorner", M, 2, 1},
                                    {"GetDistance", M, 2, 2},
                                    {"GetOrientation", M, 2, 2},
                                    {"GetPoint", M, 2, 2},
                                    {"PolarPoint", M, 3},
                                    {"CreateTypedArray", M, 3},
                                    {"GetEntity", M, 3, 1},
                                    {"Prompt", M, 1},
                                    {"GetSubEntity", M, 5, 1},
                                    {"IsURL", M, 1},
                                    {"GetRemoteFile", M, 3},
                                    {"PutRemoteFile", M, 2},
                                    {"IsRemoteFile", M, 2},
                                    {"LaunchBrowserDialog", M, 6}},
                                   0x60020000)});
    // A drawing's selection sets and one set.
    interfaces.push_back({QStringLiteral("IAcadSelectionSets"), GUID::Parse("{6CD414B6-7119-426F-B8A0-000855AF8D60}"),
                          Numbered({{"Item", M, 1, 0, 0x0},
                                    {"Count", G, 0, 0, 0x1},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Application", G, 0, 0, 0x60020003},
                                    {"Add", M, 1, 0, 0x2}},
                                   0)});
    // The rows state their ids, so the base of 0 plays no part and their order could change
    // without changing an id. A new row needs an unused id written out; without one it would be
    // counted from 0 by its slot and could meet an id in use. Select requires one of its five
    // arguments and SelectOnScreen neither of its two.
    interfaces.push_back({QStringLiteral("IAcadSelectionSet"), GUID::Parse("{6729D2C8-E1AF-4248-914D-F208A0E05E84}"),
                          Numbered({{"Item", M, 1, 0, 0x0},
                                    {"Count", G, 0, 0, 0x1},
                                    {"_NewEnum", G, 0, 0, -4},
                                    {"Name", G, 0, 0, 0x2},
                                    {"Highlight", M, 1, 0, 0x3},
                                    {"Erase", M, 0, 0, 0x4},
                                    {"Update", M, 0, 0, 0x5},
                                    {"Application", G, 0, 0, 0x6},
                                    {"AddItems", M, 1, 0, 0x7},
                                    {"RemoveItems", M, 1, 0, 0x8},
                                    {"Clear", M, 0, 0, 0x9},
                                    {"Select", M, 5, 4, 0xA},
                                    {"SelectAtPoint", M, 3, 2, 0xB},
                                    {"SelectByPolygon", M, 4, 2, 0xC},
                                    {"SelectOnScreen", M, 2, 2, 0xD},
                                    {"Delete", M, 0, 0, 0xE}},
                                   0)});
    // A document's plots.
    interfaces.push_back({QStringLiteral("IAcadPlot"), GUID::Parse("{3B8E5C27-9D14-4F6A-B2C3-7E1A0D4F9B56}"),
                          Numbered({{"Application", G, 0, 0, 0x60020000},
                                    {"QuietErrorMode", G, 0, 0, 0x60020001},
                                    {"QuietErrorMode", P, 1, 0, 0x60020001},
                                    {"NumberOfCopies", G, 0, 0, 0x60020003},
                                    {"NumberOfCopies", P, 1, 0, 0x60020003},
                                    {"BatchPlotProgress", G, 0, 0, 0x60020005},
                                    {"BatchPlotProgress", P, 1, 0, 0x60020005},
                                    {"DisplayPlotPreview", M, 1, 0, 0x60020007},
                                    {"PlotToFile", M, 2, 1, 0x60020008},
                                    {"PlotToDevice", M, 1, 1, 0x60020009},
                                    {"SetLayoutsToPlot", M, 1, 0, 0x6002000A},
                                    {"StartBatchMode", M, 1, 0, 0x6002000B}},
                                   0)});
    // The two classes clients create by class id: the layer state manager,
    // whose members are all unimplemented, and a drawing's security settings.
    interfaces.push_back({QStringLiteral("IAcadLayerStateManager"),
                          GUID::Parse("{6E0C2A71-3B8D-4F5E-9A1C-2D7B4E8F6A31}"),
                          Numbered({{"SetDatabase", M, 1, 0, 0x60020000},
                                    {"Mask", P, 2, 0, 0x60020001},
                                    {"Mask", G, 1, 0, 0x60020001},
                                    {"Save", M, 2, 0, 0x60020003},
                                    {"Restore", M, 1, 0, 0x60020004},
                                    {"Delete", M, 1, 0, 0x60020005},
                                    {"Rename", M, 2, 0, 0x60020006},
                                    {"Import", M, 1, 0, 0x60020007},
                                    {"Export", M, 2, 0, 0x60020008}},
                                   0)});
    // Each put stands before its get here, where the pairing in Numbered would not join them. Both
    // rows therefore carry the shared id, as with Password at 0x2, and an edit must change the two
    // together.
    interfaces.push_back(
        {QStringLiteral("IAcadSecurityParams"), GUID::Parse("{B5C3E9D2-7A41-4C6F-8E20-91F4D3A6C7B8}"),
         Numbered({{"Action", P, 1, 0, 0x1},       {"Action", G, 0, 0, 0x1},       {"Password", P, 1, 0, 0x2},
                   {"Password", G, 0, 0, 0x2},     {"ProviderType", P, 1, 0, 0x3}, {"ProviderType", G, 0, 0, 0x3},
                   {"ProviderName", P, 1, 0, 0x4}, {"ProviderName", G, 0, 0, 0x4}, {"Algorithm", P, 1, 0, 0x5},
                   {"Algorithm", G, 0, 0, 0x5},    {"KeyLength", P, 1, 0, 0x6},    {"KeyLength", G, 0, 0, 0x6},
                   {"Subject", P, 1, 0, 0x7},      {"Subject", G, 0, 0, 0x7},      {"Issuer", P, 1, 0, 0x8},
                   {"Issuer", G, 0, 0, 0x8},       {"SerialNumber", P, 1, 0, 0x9}, {"SerialNumber", G, 0, 0, 0x9},
                   {"Comment", P, 1, 0, 0xA},      {"Comment", G, 0, 0, 0xA},      {"TimeServer", P, 1, 0, 0xB},
                   {"TimeServer", G, 0, 0, 0xB}},
                  0)});

    // The event interfaces clients implement.
    interfaces.push_back({QStringLiteral("_DAcadApplicationEvents"),
                          GUID::Parse("{93E291E9-BB72-429B-B4DE-DF76B88603EB}"),
                          Numbered({{"SysVarChanged", M, 2, 0, 0x1},
                                    {"NewDrawing", M, 0, 0, 0x2},
                                    {"AppActivate", M, 0, 0, 0x3},
                                    {"AppDeactivate", M, 0, 0, 0x4},
                                    {"WindowMovedOrResized", M, 4, 0, 0x5},
                                    {"BeginModal", M, 0, 0, 0x6},
                                    {"EndModal", M, 0, 0, 0x7},
                                    {"BeginQuit", M, 1, 0, 0x8},
                                    {"BeginFileDrop", M, 2, 0, 0xA},
                                    {"ARXLoaded", M, 1, 0, 0xB},
                                    {"ARXUnloaded", M, 1, 0, 0xC},
                                    {"BeginPlot", M, 1, 0, 0xD},
                                    {"EndPlot", M, 1, 0, 0xE},
                                    {"BeginLisp", M, 1, 0, 0xF},
                                    {"EndLisp", M, 0, 0, 0x10},
                                    {"BeginCommand", M, 1, 0, 0x11},
                                    {"EndCommand", M, 1, 0, 0x12},
                                    {"BeginSave", M, 1, 0, 0x13},
                                    {"EndSave", M, 1, 0, 0x14},
                                    {"BeginOpen", M, 1, 0, 0x15},
                                    {"EndOpen", M, 1, 0, 0x16},
                                    {"LispCancelled", M, 0, 0, 0x18},
                                    {"WindowChanged", M, 1, 0, 0x19}},
                                   0)});
    // The numbers have gaps, such as from 0x2 to 0x6 and from 0xE to 0x14, and are fixed because
    // clients implement this interface and tell events apart by id. They differ from the
    // application's events even where the names agree: BeginSave is 0x1 here and 0x13 there.
    interfaces.push_back({QStringLiteral("_DAcadDocumentEvents"), GUID::Parse("{63A90E32-CB8B-4A3B-ADFF-EF94A35278B2}"),
                          Numbered({{"BeginSave", M, 1, 0, 0x1},       {"EndSave", M, 1, 0, 0x2},
                                    {"BeginCommand", M, 1, 0, 0x6},    {"EndCommand", M, 1, 0, 0x7},
                                    {"BeginLisp", M, 1, 0, 0x8},       {"EndLisp", M, 0, 0, 0x9},
                                    {"LispCancelled", M, 0, 0, 0xA},   {"SelectionChanged", M, 0, 0, 0xB},
                                    {"Activate", M, 0, 0, 0xC},        {"Deactivate", M, 0, 0, 0xD},
                                    {"BeginRightClick", M, 1, 0, 0xE}, {"BeginDoubleClick", M, 1, 0, 0x14},
                                    {"ObjectAdded", M, 1, 0, 0x15},    {"ObjectErased", M, 1, 0, 0x16},
                                    {"ObjectModified", M, 1, 0, 0x17}, {"BeginPlot", M, 1, 0, 0x18},
                                    {"EndPlot", M, 1, 0, 0x19},        {"WindowMovedOrResized", M, 2, 0, 0x1D},
                                    {"LayoutSwitched", M, 1, 0, 0x1F}, {"WindowChanged", M, 1, 0, 0x20},
                                    {"BeginClose", M, 0, 0, 0x21},     {"BeginDocClose", M, 1, 0, 0x22}},
                                   0)});
    return interfaces;
}

// Chooses between the current user's classes and HKEY_CLASSES_ROOT. The other key helpers build on
// it, so a flag passed to one of them decides the branch for the whole path. Unregistering has to
// use the same flag as registering, or it looks in the other branch.
QString ClassesRoot(bool perUser)
{
    return perUser ? QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes") : QStringLiteral("HKEY_CLASSES_ROOT");
}

// The parent of the version keys. Other versions of the library may lie beside this one, which is
// why unregistering treats this key apart from the version's.
QString LibraryKey(bool perUser)
{
    return ClassesRoot(perUser) + QStringLiteral("\\TypeLib\\") + TypeLibrary::kLibraryId.ToString();
}

// The universal marshaller's class, which serves every interface a type library describes.
const char* const kAutomationProxyStub = "{00020424-0000-0000-C000-000000000046}";

// Interface keys lie beside the library's key, not beneath it. Deleting the library's key does not
// reach them, so they need a walk of their own when unregistering.
QString InterfaceKey(bool perUser, const IID& iid)
{
    return ClassesRoot(perUser) + QStringLiteral("\\Interface\\") + iid.ToString();
}

// The key whose presence counts as being registered, both for loading and for unregistering. The
// numbers are filled into the short literal before it is joined to the path, and appear in decimal
// with a point between them.
QString VersionKey(bool perUser)
{
    return LibraryKey(perUser) + QStringLiteral("\\%1.%2").arg(TypeLibrary::kMajor).arg(TypeLibrary::kMinor);
}

} // namespace

// Built on the first call and kept until the program ends; C++ makes sure that just one thread
// builds it. The list is constant afterwards, so pointers and references into it, such as those
// type information objects hold, stay valid.
const std::vector<DispatchInterface>& TypeLibrary::Interfaces()
{
    static const std::vector<DispatchInterface> interfaces = Build();
    return interfaces;
}

// The returned pointer belongs to the static list and must not be deleted. Null tells the caller
// that the library does not describe this interface; CreateTableTypeInfo accepts that null and
// answers TYPE_E_ELEMENTNOTFOUND.
const DispatchInterface* TypeLibrary::Find(const IID& iid)
{
    for (const DispatchInterface& i : Interfaces())
        if (i.iid == iid)
            return &i;
    return nullptr;
}

// Compares the name exactly, case included, unlike the lookup of member names: "iacaddocument"
// finds nothing.
const DispatchInterface* TypeLibrary::FindByName(const QString& name)
{
    for (const DispatchInterface& i : Interfaces())
        if (i.name == name)
            return &i;
    return nullptr;
}

// Reports whether the library can be had in the wanted version, without handing out an object. The
// locale is ignored.
HRESULT LoadRegTypeLib(const GUID& library, uint16_t major, uint16_t minor, LCID)
{
    // The major version must agree, while a lower minor one is accepted: by COM's convention a
    // higher minor version still serves clients of a lower one. A request for a higher minor
    // version than this library has is refused before the registry is read.
    if (!(library == TypeLibrary::kLibraryId) || major != TypeLibrary::kMajor || minor > TypeLibrary::kMinor)
        return TYPE_E_LIBNOTREGISTERED;
    RegistryStore& registry = ComRegistry();
    registry.Load();
    // A registration for the current user or one for the machine is enough. Just the version key
    // is tested, not the module path stored below it.
    return registry.KeyExists(VersionKey(true)) || registry.KeyExists(VersionKey(false)) ? S_OK
                                                                                         : TYPE_E_LIBNOTREGISTERED;
}

// Writes the version key with its details first and then a key for each interface. Each write is
// skipped once one has failed, so the first error is what the caller gets; keys written up to then
// remain.
HRESULT RegisterTypeLib(bool perUser, const QString& modulePath)
{
    RegistryStore& registry = ComRegistry();
    const QString version = VersionKey(perUser);
    HRESULT hr = registry.SetValue(version, QString(), QStringLiteral("ZEMB_AC_X Type Library"));
    // Follows the usual layout of a type library's entry: below the version a locale, below that a
    // platform, whose default value is the library's path. The path is stored as the caller gave
    // it, so a relative one stays relative.
    if (SUCCEEDED(hr))
        hr = registry.SetValue(version + QStringLiteral("\\409\\linux64"), QString(), modulePath);
    if (SUCCEEDED(hr))
        hr = registry.SetValue(version + QStringLiteral("\\FLAGS"), QString(), QStringLiteral("0"));
    // Takes the directory of the module. absolutePath completes a relative path with the current
    // directory, so this value can be absolute even where the path stored above is not.
    if (SUCCEEDED(hr))
        hr = registry.SetValue(version + QStringLiteral("\\HELPDIR"), QString(), QFileInfo(modulePath).absolutePath());
    // Every interface of the library, so that clients find its description by the interface's id.
    const QString libraryId = TypeLibrary::kLibraryId.ToString();
    // Has to be the same text as the last part of VersionKey, because a client joins the library's
    // id and this version to find the library's key. A change of format must be made in both
    // places.
    const QString versionText = QStringLiteral("%1.%2").arg(TypeLibrary::kMajor).arg(TypeLibrary::kMinor);
    // Runs to the end even after a failure, but the checks on `hr` then keep it from writing
    // anything more.
    for (const DispatchInterface& described : TypeLibrary::Interfaces()) {
        const QString key = InterfaceKey(perUser, described.iid);
        if (SUCCEEDED(hr))
            hr = registry.SetValue(key, QString(), described.name);
        // Gives both names the same class, so that a client finds the marshaller whichever of the
        // two it reads. With it, calls can cross process borders by means of the type library,
        // without a proxy made for each interface.
        for (const char* stub : {"ProxyStubClsid", "ProxyStubClsid32"})
            if (SUCCEEDED(hr))
                hr = registry.SetValue(key + QStringLiteral("\\") + QLatin1String(stub), QString(),
                                       QLatin1String(kAutomationProxyStub));
        // Leads from the interface to its description: the default value names the library and the
        // value Version says which of its versions. The two belong together, since the library's
        // key alone does not tell which version describes the interface.
        if (SUCCEEDED(hr))
            hr = registry.SetValue(key + QStringLiteral("\\TypeLib"), QString(), libraryId);
        if (SUCCEEDED(hr))
            hr = registry.SetValue(key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), versionText);
    }
    return hr;
}

// Removes what RegisterTypeLib wrote for the same `perUser`: the version, the interfaces, and last
// the library's key if nothing else needs it. The first failure stops further deletions and is
// returned.
HRESULT UnRegisterTypeLib(bool perUser)
{
    RegistryStore& registry = ComRegistry();
    // Tested before any deletion, so a call without a registration in this branch changes nothing
    // and reports it.
    if (!registry.KeyExists(VersionKey(perUser)))
        return TYPE_E_LIBNOTREGISTERED;
    HRESULT hr = registry.DeleteKey(VersionKey(perUser));
    // An interface key that is missing is passed over and does not count as an error. The list is
    // that of the running program, so keys of interfaces it no longer contains are not looked for.
    for (const DispatchInterface& described : TypeLibrary::Interfaces())
        if (SUCCEEDED(hr) && registry.KeyExists(InterfaceKey(perUser, described.iid)))
            hr = registry.DeleteKey(InterfaceKey(perUser, described.iid));
    // The library's key goes only when no subkey is left in it. Another version registered there
    // would otherwise lose its entry along with this one. The test has to follow the deletion of
    // the version key, which would itself still count as a subkey.
    if (SUCCEEDED(hr) && registry.SubKeys(LibraryKey(perUser)).isEmpty())
        hr = registry.DeleteKey(LibraryKey(perUser));
    return hr;
}
