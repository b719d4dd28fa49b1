/*
 * Implements the automation objects for menus: a menu entry, a popup menu, a group's menu
 * collection and the menu bar. Late-bound calls arrive through each class's static Bindings table,
 * whose handlers work on CZrUIMenuItem objects of the customisation model, and wrapper objects are
 * kept in a map per collection or menu. Entries and menus that clients add are temporary model
 * items; they stay until the menu bar object is finally released, which takes them out of the
 * lists and deletes them. Handlers that alter the menu bar change the active menu list first and
 * then have the root rebuild the bar.
 */
#include "automation/menus/CZrAcadPopupMenus.h"

#include "platform/com/Enumerators.h"
#include "automation/menus/MenuObjectSupport.h"

#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadDocuments.h"
#include "documents/CZrDIESELParser.h"
#include "platform/com/ComRuntime.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIItemDefinition.h"
#include "platform/kernel/CZrUIIterator.h"
#include "platform/kernel/CZrUIMenuItem.h"
#include "platform/kernel/ZrKernel.h"

#include <memory>
#include <vector>

// Each id serves twice: its class answers to it in InternalQueryInterface, and its Bindings table
// is built for it. The two uses must stay in step, because objects are handed out by asking for
// this id.
const IID IID_IAcadMenuBar = GUID::Parse("{75272868-06B3-499A-860B-44C36E4FDB96}");
const IID IID_IAcadPopupMenus = GUID::Parse("{656DCF98-8E45-481D-B19A-2CEBA04CADCC}");
const IID IID_IAcadPopupMenu = GUID::Parse("{BD0DF9AA-3BD2-4C87-9F47-61A2D1313093}");
const IID IID_IAcadPopupMenuItem = GUID::Parse("{1A106EC2-950A-481A-BBD5-BCE3F2C5C5B5}");

namespace {

using namespace MenuObjects;

// The type library's AcMenuItemType.
enum : int32_t
{
    // The Type property returns these numbers to clients, so they must not be renumbered.
    // AddHandler and AddEntry use the same 0, 1 and 2 as bare kind numbers.
    acMenuItem = 0,
    acMenuSeparator = 1,
    acMenuSubMenu = 2
};

// The menus on the menu bar.
CZrUIMenuItemCollection* MenuBarList()
{
    // The list is fetched afresh at every call and is null without a customisation root. Reading
    // callers treat null as an empty bar, while InsertInMenuBar reports E_FAIL.
    CZrUI* root = CustomisationRoot();
    return root ? root->GetActiveMenus() : nullptr;
}

void RebuildMenuBar()
{
    // Without a root there is no bar to rebuild, and callers go on to report success.
    if (CZrUI* root = CustomisationRoot())
        root->RebuildMenuBar();
}

// An entry or menu automation makes, labelled.
CZrUIMenuItem* MakeTemporaryMenuItem(const QString& label, bool withDefinition)
{
    // Going through MakeTemporary is what ties the item to DisposeAutomationMenuItems, which later
    // collects the temporaries of this type. withDefinition must be true for an entry that is to
    // carry a macro, since AddEntry writes the macro into the item's definition. The result can be
    // null, so callers check it before use.
    return MakeTemporary<CZrUIMenuItem>(withDefinition, [&](CZrUI& root) {
        CZrUIMenuItem* item = root.CreateExternalMenuItem(0, CZrString(), CZrString(), CZrString());
        if (item)
            item->SetLabel(CZrString(label));
        return item;
    });
}

// Finds the first entry whose label equals the text exactly. Case and the mnemonic sign count, so
// "File" does not find a menu labelled "&File". A null list gives null, and null entries are
// passed over.
CZrUIMenuItem* FindByLabel(CZrUIMenuItemCollection* list, const QString& label)
{
    for (unsigned i = 0; list && i < list->GetCount(); ++i)
        if (CZrUIMenuItem* item = list->GetAt(i); item && item->GetLabel().toQString() == label)
            return item;
    return nullptr;
}

// Compares by tag text rather than by pointer, so a different item object carrying the same tag
// also counts. A null list holds nothing.
bool HoldsUid(CZrUIMenuItemCollection* list, const CZrString& uid)
{
    for (unsigned i = 0; list && i < list->GetCount(); ++i)
        if (CZrUIMenuItem* item = list->GetAt(i); item && item->GetUid().compare(uid) == 0)
            return true;
    return false;
}

// A label as the menu shows it: DIESEL evaluated in the active drawing, then the
// leading "~" (shown disabled) or "!." (shown checked) taken off.
QString ParseMenuLabelFlags(const QString& label, bool* disabled, bool* checked)
{
    *disabled = label.startsWith(QLatin1Char('~'));
    *checked = label.startsWith(QLatin1String("!."));
    // One prefix at most is removed, with "~" tested first: "~Undo" gives "Undo" and disabled,
    // "!.Grid" gives "Grid" and checked, and "~!.Grid" gives "!.Grid" with only disabled set.
    if (*disabled)
        return label.mid(1);
    return *checked ? label.mid(2) : label;
}

} // namespace

// Ends the life of the entries and menus that automation made. It runs when the menu bar object is
// finally released.
void DisposeAutomationMenuItems()
{
    // Nothing is rebuilt when there is no root or automation made no items.
    const std::vector<TemporaryItem<CZrUIMenuItem>> items = TakeTemporaries<CZrUIMenuItem>();
    CZrUI* root = CustomisationRoot();
    if (!root || items.empty())
        return;
    // The order matters: first the items leave the groups' menu lists and the active menus, then
    // the bar is rebuilt from lists that no longer name them, and only then are they deleted.
    // Deleting earlier would leave the lists, and the bar built from them, with pointers to dead
    // items.
    TakeOutOfEveryList(*root, items, &CZrUIGroup::GetMenus, root->GetActiveMenus(), [](CZrUIMenuItem&) {});
    root->RebuildMenuBar();
    DeleteTemporaries(*root, items, [&](CZrUIMenuItem* item) { root->DeleteExternalMenuItem(item); });
}

// ---------------------------------------------------------------- entry

void CZrAcadPopupMenuItem::FinalRelease()
{
    // A client may still hold the submenu object after this entry is gone. Its parent link is
    // therefore cut before the entry's own reference is given up.
    if (m_subMenu) {
        m_subMenu->ForgetParent();
        m_subMenu->Release();
        m_subMenu = nullptr;
    }
}

HRESULT CZrAcadPopupMenuItem::InternalQueryInterface(const IID& iid, void** object)
{
    // Both ids are answered with the same IDispatch pointer, which is why callers may pass an
    // IDispatch** as the output of QueryInterface for the specific id.
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadPopupMenuItem}, iid, object);
}

// Hands out the entry seen as a menu. The wrapper is made on the first call and kept with one
// reference, so later calls give the same object; QueryInterface adds the caller's own reference.
HRESULT CZrAcadPopupMenuItem::SubMenu(IDispatch** menu)
{
    if (!Item())
        return E_FAIL;
    // A plain command and a separator have no menu to open, so both fail rather than give an empty
    // one.
    if (Item()->HasNoSubItems() || Item()->IsSeparator())
        return E_FAIL;
    if (!m_subMenu) {
        if (const HRESULT hr = CComObject<CZrAcadPopupMenu>::CreateInstance(&m_subMenu); FAILED(hr))
            return hr;
        // A new object starts without a reference. This one belongs to the entry and is given back
        // in FinalRelease.
        m_subMenu->AddRef();
    }
    // Bound again at every call so that the kept wrapper follows the entry's current item. It gets
    // no parent here, unlike the submenu object that AddEntry hands out, which has the containing
    // menu as its parent.
    m_subMenu->Bind(nullptr, Item());
    return m_subMenu->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(menu));
}

const DispatchBindings<CZrAcadPopupMenuItem>& CZrAcadPopupMenuItem::Bindings()
{
    using Self = CZrAcadPopupMenuItem;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    // The table is built once and shared by all entries, so handlers take the object as an
    // argument and must not capture one. The lambda gives AddEntryMembers a table it can still
    // change before it is frozen as const.
    static const DispatchBindings<Self> bindings = [=] {
        DispatchBindings<Self> made(
            IID_IAcadPopupMenuItem,
            {
                {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
                {{QStringLiteral("Parent"), G}, &ParentHandler<Self>},
                {{QStringLiteral("Label"), G}, &ItemTextGetHandler<Self, &CZrUIMenuItem::GetLabel>},
                {{QStringLiteral("Label"), P}, &ItemTextPutHandler<Self, &CZrUIMenuItem::SetLabel>},
                {{QStringLiteral("TagString"), G}, &ItemTextGetHandler<Self, &CZrUIMenuItem::GetUid>},
                // The model keeps no enabled or checked state of an entry.
                {{QStringLiteral("Enable"), G},
                 [](Self&, DispatchCall& call) {
                     // Setting the property succeeds and is ignored, so a client that sets True
                     // still reads False. Check behaves the same way.
                     call.ReturnBool(false);
                     return S_OK;
                 }},
                {{QStringLiteral("Enable"), P}, [](Self&, DispatchCall&) { return S_OK; }},
                {{QStringLiteral("Check"), G},
                 [](Self&, DispatchCall& call) {
                     call.ReturnBool(false);
                     return S_OK;
                 }},
                {{QStringLiteral("Check"), P}, [](Self&, DispatchCall&) { return S_OK; }},
                {{QStringLiteral("Type"), G},
                 [](Self& self, DispatchCall& call) {
                     return WithItem(self, [&](CZrUIMenuItem& item) {
                         // A separator first: one made by AddSeparator has no entries either.
                         call.ReturnInt32(item.IsSeparator()     ? acMenuSeparator
                                          : item.HasNoSubItems() ? acMenuItem
                                                                 : acMenuSubMenu);
                         return S_OK;
                     });
                 }},
                {{QStringLiteral("SubMenu"), G},
                 [](Self& self, DispatchCall& call) {
                     IDispatch* menu = nullptr;
                     // The object is passed to the call only on success; on failure the client
                     // gets just the error code.
                     const HRESULT hr = RunMember([&] { return self.SubMenu(&menu); });
                     if (SUCCEEDED(hr))
                         ReturnObject(call, menu);
                     return hr;
                 }},
                {{QStringLiteral("Caption"), G},
                 [](Self& self, DispatchCall& call) {
                     return WithItem(self, [&](CZrUIMenuItem& item) -> HRESULT {
                         // DIESEL is evaluated against a drawing, so Caption fails when none is
                         // current, while Label still returns the raw text.
                         CZrDocumentManager* manager = AutomationDocumentManager();
                         CZrDocument* document = manager ? manager->GetCurrentDocument() : nullptr;
                         if (!document)
                             return E_FAIL;
                         CZrDIESELParser diesel(document, true);
                         // Evaluation comes before the prefix is stripped, because the expression
                         // itself may produce the "~" or "!.". A label that evaluates to "~Undo"
                         // gives the caption "Undo".
                         const QString evaluated = diesel.Evaluate(item.GetLabel()).toQString();
                         // The parser needs somewhere to put both flags, but Caption reports only
                         // the text.
                         bool disabled = false;
                         bool checked = false;
                         call.ReturnText(ParseMenuLabelFlags(evaluated, &disabled, &checked));
                         return S_OK;
                     });
                 }},
                {{QStringLiteral("TagString"), P}, &ItemTextPutHandler<Self, &CZrUIMenuItem::SetUid>},
                {{QStringLiteral("EndSubMenuLevel"), G}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
                {{QStringLiteral("EndSubMenuLevel"), P}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
            });
        // Further members shared with other menu objects are added to the finished list above.
        AddEntryMembers(made);
        return made;
    }();
    return bindings;
}

// ---------------------------------------------------------------- menu

namespace {

// AddMenuItem (Index, Label, Macro), AddSeparator (Index) and AddSubMenu (Index, Label).
template <int Kind>
HRESULT AddHandler(CZrAcadPopupMenu& self, DispatchCall& call)
{
    QString label;
    QString macro;
    // Kind is 0 for an entry, 1 for a separator and 2 for a submenu. Only the arguments that the
    // kind takes are read: a separator needs no label, and a submenu has no macro to ask for. The
    // index, argument 0, is converted later in AddEntry.
    if constexpr (Kind != 1) {
        if (const HRESULT hr = call.Text(1, &label); FAILED(hr))
            return hr;
    }
    if constexpr (Kind == 0) {
        if (const HRESULT hr = call.Text(2, &macro); FAILED(hr))
            return hr;
    }
    IDispatch* added = nullptr;
    const HRESULT hr = self.AddEntry(Kind, call.Arg(0), label, macro, &added);
    if (SUCCEEDED(hr))
        ReturnObject(call, added);
    return hr;
}

} // namespace

void CZrAcadPopupMenu::FinalRelease()
{
    ReleaseAll(m_entries);
}

HRESULT CZrAcadPopupMenu::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadPopupMenu}, iid, object);
}

// Gives the wrapper for the entry at a position, going through m_entries with this menu as parent.
// The index is converted before the model is touched, so a bad index gives the conversion's code.
HRESULT CZrAcadPopupMenu::Entry(const VARIANT& index, IDispatch** entry)
{
    uint16_t position = 0;
    if (const HRESULT hr = Position(index, &position); FAILED(hr))
        return hr;
    *entry = nullptr;
    return WithItem(*this, [&](CZrUIMenuItem& menu) -> HRESULT {
        CZrUIMenuItemCollection* entries = menu.GetSubItems();
        // Position 3 in a menu of three entries ends here, with a null object and S_OK. The menu
        // bar's Item gives E_FAIL in the same case.
        if (!entries || position >= entries->GetCount())
            return S_OK; // past the end: nothing, and no failure
        return WrapperFor(m_entries, entries->GetAt(position), this, IID_IAcadPopupMenuItem, entry);
    });
}

// Makes a temporary item, puts it into this menu's list at the position and hands out an object
// for it. For kinds 0 and 1 that is an entry object; for kind 2 it is a menu object, ready to be
// filled.
HRESULT CZrAcadPopupMenu::AddEntry(int kind, const VARIANT& index, const QString& label, const QString& macro,
                                   IDispatch** added)
{
    uint16_t position = 0;
    if (const HRESULT hr = Position(index, &position); FAILED(hr))
        return hr;
    *added = nullptr;
    return WithItem(*this, [&](CZrUIMenuItem& menu) -> HRESULT {
        CZrUIMenuItemCollection* entries = menu.GetSubItems();
        // Checked before the item is made, so a menu without a list of entries does not leave
        // behind an item that belongs nowhere.
        if (!entries)
            return E_FAIL;
        // A separator gets an empty label, and only a command entry asks for a definition.
        CZrUIMenuItem* item = MakeTemporaryMenuItem(kind == 1 ? QString() : label, kind == 0);
        if (!item)
            return E_FAIL;
        // The definition was requested for kind 0 alone, so it must not be used for the other
        // kinds.
        if (kind == 0)
            item->GetDefinition()->SetCommand(CZrString(WithoutTrailingBlanks(macro)));
        InsertAt(*entries, position, item);
        // Turned into a separator only once it is in the list. This is the state that the Type
        // property tests before it looks at subentries.
        if (kind == 1)
            item->MakeSeparator();
        // Entries and separators go through m_entries, the map that Item and the enumerator also
        // use.
        if (kind != 2)
            return WrapperFor(m_entries, item, this, IID_IAcadPopupMenuItem, added);
        CComObject<CZrAcadPopupMenu>* submenu = nullptr;
        if (const HRESULT hr = CComObject<CZrAcadPopupMenu>::CreateInstance(&submenu); FAILED(hr))
            return hr;
        // This menu object is not kept in m_entries, which holds entry objects. The reference from
        // QueryInterface belongs to the caller. Asking the menu's Item for the same position later
        // gives an entry object, whose SubMenu makes a menu object of its own.
        submenu->Bind(this, item);
        return submenu->QueryInterface(IID_IAcadPopupMenu, reinterpret_cast<void**>(added));
    });
}

const DispatchBindings<CZrAcadPopupMenu>& CZrAcadPopupMenu::Bindings()
{
    using Self = CZrAcadPopupMenu;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadPopupMenu,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) {
                 IDispatch* entry = nullptr;
                 const HRESULT hr = self.Entry(call.Arg(0), &entry);
                 if (SUCCEEDED(hr))
                     ReturnObject(call, entry);
                 return hr;
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) {
                 return WithItem(self, [&](CZrUIMenuItem& menu) {
                     // Uses the same map, parent and interface as Entry, so enumerating and
                     // indexing share their entry objects.
                     return EnumerateMembers(call, menu.GetSubItems(), [&](CZrUIMenuItem* entry, IDispatch** object) {
                         return WrapperFor(self.m_entries, entry, &self, IID_IAcadPopupMenuItem, object);
                     });
                 });
             }},
            {{QStringLiteral("Count"), G}, &SubItemCountHandler<Self>},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G}, &ParentHandler<Self>},
            {{QStringLiteral("Name"), G}, &ItemTextGetHandler<Self, &CZrUIMenuItem::GetLabel>},
            {{QStringLiteral("Name"), P}, &ItemTextPutHandler<Self, &CZrUIMenuItem::SetLabel>},
            {{QStringLiteral("NameNoMnemonic"), G},
             [](Self& self, DispatchCall& call) {
                 return WithItem(self, [&](CZrUIMenuItem& item) {
                     QString name = item.GetLabel().toQString();
                     // Only the first "&" is removed: "&File" gives "File", and "Cut && Paste"
                     // gives "Cut & Paste".
                     if (const qsizetype at = name.indexOf(QLatin1Char('&')); at >= 0)
                         name.remove(at, 1);
                     call.ReturnText(name);
                     return S_OK;
                 });
             }},
            {{QStringLiteral("ShortcutMenu"), G},
             [](Self& self, DispatchCall& call) {
                 return WithItem(self, [&](CZrUIMenuItem& item) -> HRESULT {
                     bool found = false;
                     if (CZrUI* root = CustomisationRoot()) {
                         // The iterator is owned here and freed on leaving the block. The search
                         // covers the context menus of the loaded groups, matches by tag and stops
                         // after the first group that has it. Without a root the answer is False.
                         const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(root->CreateGroupIterator());
                         for (; groups && !groups->IsDone() && !found; groups->Next())
                             found = HoldsUid(groups->Current()->GetContextMenus(), item.GetUid());
                     }
                     call.ReturnBool(found);
                     return S_OK;
                 });
             }},
            {{QStringLiteral("OnMenuBar"), G},
             [](Self& self, DispatchCall& call) {
                 return WithItem(self, [&](CZrUIMenuItem& item) {
                     CZrUIMenuItemCollection* bar = MenuBarList();
                     // The item itself is looked for first, then another item with the same tag.
                     // An empty tag is not compared, since it would match any other untagged menu
                     // on the bar.
                     call.ReturnBool(
                         bar && (bar->Contains(&item) || (!item.GetUid().isEmpty() && HoldsUid(bar, item.GetUid()))));
                     return S_OK;
                 });
             }},
            {{QStringLiteral("AddMenuItem"), M}, &AddHandler<0>},
            {{QStringLiteral("AddSeparator"), M}, &AddHandler<1>},
            {{QStringLiteral("AddSubMenu"), M}, &AddHandler<2>},
            {{QStringLiteral("InsertInMenuBar"), M},
             [](Self& self, DispatchCall& call) {
                 uint16_t position = 0;
                 // The position is converted first, so a bad index leaves the bar untouched.
                 if (const HRESULT hr = Position(call.Arg(0), &position); FAILED(hr))
                     return hr;
                 return WithItem(self, [&](CZrUIMenuItem& item) -> HRESULT {
                     CZrUIMenuItemCollection* bar = MenuBarList();
                     if (!bar)
                         return E_FAIL;
                     // The same model item is put on the bar, not a copy made here, so a later
                     // label change applies to both places. The rebuild has to follow the
                     // insertion to take it in.
                     InsertAt(*bar, position, &item);
                     RebuildMenuBar();
                     return S_OK;
                 });
             }},
            {{QStringLiteral("RemoveFromMenuBar"), M},
             [](Self& self, DispatchCall&) {
                 return WithItem(self, [&](CZrUIMenuItem& item) {
                     // Only the bar's list is changed; the menu stays in its group and can be
                     // inserted again. The call also succeeds when there is no bar list.
                     if (CZrUIMenuItemCollection* bar = MenuBarList())
                         bar->Remove(&item);
                     RebuildMenuBar();
                     return S_OK;
                 });
             }},
            {{QStringLiteral("TagString"), G}, &ItemTextGetHandler<Self, &CZrUIMenuItem::GetUid>},
        });
    return bindings;
}

// ---------------------------------------------------------------- a group's menus

void CZrAcadPopupMenus::FinalRelease()
{
    ReleaseAll(m_objects);
}

HRESULT CZrAcadPopupMenus::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadPopupMenus}, iid, object);
}

HRESULT CZrAcadPopupMenus::ObjectFor(CZrUIMenuItem* menu, IDispatch** object)
{
    // Menus reached through the group have this collection as their parent, whereas those reached
    // through the menu bar have none.
    return WrapperFor(m_objects, menu, static_cast<IDispatch*>(this), IID_IAcadPopupMenu, object);
}

const DispatchBindings<CZrAcadPopupMenus>& CZrAcadPopupMenus::Bindings()
{
    using Self = CZrAcadPopupMenus;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadPopupMenus,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) {
                 // A name is looked up with FindByLabel, so it must equal the whole label,
                 // including any "&".
                 return ItemByPositionOrName(self, call, self.Menus(), &FindByLabel);
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) {
                 return EnumerateMembers(call, self.Menus(), [&](CZrUIMenuItem* menu, IDispatch** object) {
                     return self.ObjectFor(menu, object);
                 });
             }},
            {{QStringLiteral("Count"), G},
             [](Self& self, DispatchCall& call) {
                 // A collection without a menu list counts as empty, not as an error.
                 call.ReturnInt32(self.Menus() ? int32_t(self.Menus()->GetCount()) : 0);
                 return S_OK;
             }},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G}, &ParentHandler<Self>},
            // Not on the menu bar until a client puts it there.
            {{QStringLiteral("Add"), M},
             [](Self& self, DispatchCall& call) {
                 // The new menu joins this group's list without a definition, because it only
                 // holds entries and runs no macro itself.
                 return AddToGroupList(self, call, self.Menus(),
                                       [](const QString& name) { return MakeTemporaryMenuItem(name, false); });
             }},
            {{QStringLiteral("InsertMenuInMenuBar"), M},
             [](Self& self, DispatchCall& call) -> HRESULT {
                 QString name;
                 if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
                     return hr;
                 uint16_t position = 0;
                 if (const HRESULT hr = Position(call.Arg(1), &position); FAILED(hr))
                     return hr;
                 return RunMember([&]() -> HRESULT {
                     CZrUIMenuItemCollection* bar = MenuBarList();
                     // The name is sought among this group's menus, not on the bar. An unknown
                     // name or a missing bar inserts nothing, yet the bar is still rebuilt and the
                     // call succeeds.
                     if (CZrUIMenuItem* menu = FindByLabel(self.Menus(), name); menu && bar)
                         InsertAt(*bar, position, menu);
                     RebuildMenuBar();
                     return S_OK;
                 });
             }},
            {{QStringLiteral("RemoveMenuFromMenuBar"), M},
             [](Self&, DispatchCall& call) -> HRESULT {
                 CZrUIMenuItemCollection* bar = MenuBarList();
                 CZrUIMenuItem* menu = nullptr;
                 uint16_t position = 0;
                 // The argument is tried as a position first and read as a label only when that
                 // conversion fails. A valid number past the end, such as 5 on a bar of three
                 // menus, is not tried as a name: it finds nothing and removes nothing.
                 if (SUCCEEDED(Position(call.Arg(0), &position))) {
                     menu = bar && position < bar->GetCount() ? bar->GetAt(position) : nullptr;
                 } else {
                     QString name;
                     if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
                         return hr;
                     // The name is sought on the bar itself, so a menu from any group can be
                     // removed through this collection.
                     menu = FindByLabel(bar, name);
                 }
                 return RunMember([&] {
                     // A menu was found only if there is a bar, so the bar needs no check of its
                     // own here.
                     if (menu)
                         bar->Remove(menu);
                     RebuildMenuBar();
                     return S_OK;
                 });
             }},
        });
    return bindings;
}

// ---------------------------------------------------------------- the menu bar

void CZrAcadMenuBar::FinalRelease()
{
    // The kept wrappers go first, because they refer to model items that the next call may delete.
    // Releasing the menu bar object thus also ends the menus and entries that clients added,
    // including those that were never put on the bar.
    ReleaseAll(m_objects);
    DisposeAutomationMenuItems();
}

HRESULT CZrAcadMenuBar::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadMenuBar}, iid, object);
}

const DispatchBindings<CZrAcadMenuBar>& CZrAcadMenuBar::Bindings()
{
    using Self = CZrAcadMenuBar;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadMenuBar,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) -> HRESULT {
                 // The bar is indexed by position only; unlike a group's collection, it does not
                 // look a menu up by label.
                 uint16_t position = 0;
                 if (const HRESULT hr = Position(call.Arg(0), &position); FAILED(hr))
                     return hr;
                 CZrUIMenuItemCollection* bar = MenuBarList();
                 CZrUIMenuItem* menu = bar && position < bar->GetCount() ? bar->GetAt(position) : nullptr;
                 // A position past the end, an empty bar and a missing root all give E_FAIL.
                 if (!menu)
                     return E_FAIL;
                 IDispatch* object = nullptr;
                 const HRESULT hr = RunMember([&] {
                     // The parent is null because a menu on the bar is not tied to the group
                     // collection it came from. The enumerator below passes the same map and null
                     // parent, so both share their menu objects.
                     return WrapperFor(self.m_objects, menu, static_cast<IDispatch*>(nullptr), IID_IAcadPopupMenu,
                                       &object);
                 });
                 if (SUCCEEDED(hr))
                     ReturnObject(call, object);
                 return hr;
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) {
                 return EnumerateMembers(call, MenuBarList(), [&](CZrUIMenuItem* menu, IDispatch** object) {
                     return WrapperFor(self.m_objects, menu, static_cast<IDispatch*>(nullptr), IID_IAcadPopupMenu,
                                       object);
                 });
             }},
            {{QStringLiteral("Count"), G},
             [](Self&, DispatchCall& call) {
                 CZrUIMenuItemCollection* bar = MenuBarList();
                 // Without a customisation root the bar counts as empty.
                 call.ReturnInt32(bar ? int32_t(bar->GetCount()) : 0);
                 return S_OK;
             }},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
        });
    return bindings;
}

// Makes the menu bar object with one reference for the caller. The output is cleared first, so it
// is null whenever creation fails.
HRESULT CreateAutomationMenuBar(IDispatch** menuBar)
{
    if (!menuBar)
        return E_INVALIDARG;
    *menuBar = nullptr;
    CComObject<CZrAcadMenuBar>* made = nullptr;
    const HRESULT hr = CComObject<CZrAcadMenuBar>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    // CreateInstance leaves the count at zero. This reference is the caller's, and giving up the
    // last one runs FinalRelease, which also removes the temporary items.
    made->AddRef();
    *menuBar = made;
    return S_OK;
}
