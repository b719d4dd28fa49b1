/*
 * Lets automation clients read and change the customisation model's tool bars through three kinds
 * of COM object: a group's collection, a tool bar and a button. A call is looked up in the class's
 * binding table, and its handler works on the model item or list the object is linked to. The
 * collection keeps one wrapper per tool bar and a tool bar one per button, so repeated calls hand
 * out the same object. Items that clients add are also recorded in a shared store of temporaries.
 * Disposal empties that store, takes the items out of the lists, and deletes them last.
 */
#include "automation/menus/CZrAcadToolbars.h"

#include "platform/com/Enumerators.h"
#include "automation/menus/MenuObjectSupport.h"

#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "automation/objects/CallArguments.h"
#include "platform/com/ComRuntime.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIItemDefinition.h"
#include "platform/kernel/CZrUIIterator.h"
#include "platform/kernel/CZrUIToolbarItem.h"
#include "platform/kernel/ZrKernel.h"
#include "shared/CZrMainFrame.h"
#include "shared/CZrToolBarFrame.h"
#include "shared/CZrToolBarModel.h"

#include <memory>
#include <vector>

// Each id is used in three places that must agree: the class's InternalQueryInterface, its binding
// table, and the WrapperFor call that asks a wrapper for this interface.
const IID IID_IAcadToolbars = GUID::Parse("{4CDC0E74-B6C7-424B-9AF6-EE9839C4D0D6}");
const IID IID_IAcadToolbar = GUID::Parse("{3AB639E4-85DD-41D7-865A-E396A2D348C3}");
const IID IID_IAcadToolbarItem = GUID::Parse("{99C7D0E6-B9B4-49A1-A084-AE054F60C9D0}");

namespace {

using namespace MenuObjects;

// The type library's AcToolbarItemType.
enum : int32_t
{
    // Clients receive these numbers as the result of Type, so the values are part of the interface
    // and must not be renumbered.
    acToolbarButton = 0,
    acToolbarSeparator = 1,
    acToolbarControl = 2,
    acToolbarFlyout = 3
};

// The live tool bars' side of the model, when the main frame shows tool bars.
CZrToolBarModel* LiveToolBars()
{
    // Looked up afresh on each call and null when there are no services or the main frame is not a
    // CZrToolBarFrame. Callers need a fallback: Visible then sets the model item directly, and
    // disposal uses the item's uid.
    CZrSystemServices* services = GetZrSystemServices();
    auto* frame = services ? dynamic_cast<CZrToolBarFrame*>(services->GetMainFrame()) : nullptr;
    return frame ? frame->GetToolBarModel() : nullptr;
}

// A tool bar or button automation makes, named.
CZrUIToolbarItem* MakeTemporaryToolbarItem(const QString& name, bool withDefinition)
{
    // MakeTemporary also records the item in the store that DisposeAutomationToolbarItems empties.
    // An item created directly in the root would be missed there.
    return MakeTemporary<CZrUIToolbarItem>(withDefinition, [&](CZrUI& root) {
        CZrUIToolbarItem* item = root.CreateExternalToolbarItem(0, root.NewUniqueId());
        // A null item goes back as it is: MakeTemporary then stops before it makes a definition or
        // records anything.
        if (item)
            item->SetName(CZrString(name));
        return item;
    });
}

HRESULT NotServed(CZrAcadToolbar&, DispatchCall&)
{
    return E_NOTIMPL;
}

// AddToolbarButton (Index, Name, HelpString, Macro, FlyoutButton) and AddSeparator (Index).
template <bool Button>
HRESULT AddButton(CZrAcadToolbar& self, DispatchCall& call)
{
    QString name;
    QString help;
    QString macro;
    // AddSeparator takes nothing but an index, so arguments 1 to 3 are read for the button form
    // alone. The first one that cannot be read ends the call with its code.
    if constexpr (Button) {
        for (const auto& [at, text] :
             {std::pair{size_t(1), &name}, std::pair{size_t(2), &help}, std::pair{size_t(3), &macro}})
            if (const HRESULT hr = call.Text(at, text); FAILED(hr))
                return hr;
    }
    // The index must convert to an unsigned 16-bit number: -1 or 70000 fails here, while the text
    // "2" is accepted as 2.
    uint16_t position = 0;
    if (const HRESULT hr = Position(call.Arg(0), &position); FAILED(hr))
        return hr; // nothing is made or inserted
    return WithItem(self, [&](CZrUIToolbarItem& toolbar) -> HRESULT {
        CZrUIToolbarItemCollection* buttons = toolbar.GetSubItems();
        // The list is checked before the item is made, so a tool bar without a list leaves no
        // stray temporary behind.
        CZrUIToolbarItem* item = buttons ? MakeTemporaryToolbarItem(name, Button) : nullptr;
        if (!item)
            return E_FAIL;
        // A separator is made without a definition, so these two calls must stay tied to the
        // button form.
        if (Button) {
            // Trimmed as in the Macro property, so a macro is stored alike whichever way it is
            // set: "LINE  " is kept as "LINE".
            item->GetDefinition()->SetCommand(CZrString(WithoutTrailingBlanks(macro)));
            item->GetDefinition()->SetDescription(CZrString(help));
        }
        // With three buttons, position 0 puts the item first, position 1 puts it after the button
        // at 0, and position 3 or more adds it last.
        InsertAt(*buttons, position, item); // past the end it is appended
        if (!Button)
            item->MakeSeparator();
        // ButtonFor fills this with a reference of its own, which ReturnObject passes on to the
        // caller, so it is not released here.
        IDispatch* added = nullptr;
        const HRESULT hr = self.ButtonFor(item, &added);
        if (SUCCEEDED(hr))
            ReturnObject(call, added);
        return hr;
    });
}

} // namespace

void DisposeAutomationToolbarItems()
{
    // Taking the items leaves the shared store empty, so a second call finds nothing to do.
    const std::vector<TemporaryItem<CZrUIToolbarItem>> items = TakeTemporaries<CZrUIToolbarItem>();
    CZrUI* root = CustomisationRoot();
    if (!root || items.empty())
        return;
    // All items leave all lists before the first one is deleted. Deleting inside this pass would
    // leave later steps walking lists that still point at freed items. Entries whose item the root
    // has already let go are skipped.
    TakeOutOfEveryList(*root, items, &CZrUIGroup::GetToolbars, root->GetActiveToolbars(), [&](CZrUIToolbarItem& item) {
        // Its live tool bar, when it has one, leaves the main window.
        CZrToolBarModel* live = LiveToolBars();
        // This runs for buttons as well as tool bars, because both are kept in the same store of
        // temporaries.
        root->DeleteToolbar(live ? live->GetObjectName(&item) : item.GetUid());
    });
    // For each item, DeleteTemporaries empties its sub-list and detaches its definition before
    // this callback deletes it. The definition is deleted afterwards, even where the item itself
    // was already gone.
    DeleteTemporaries(*root, items, [&](CZrUIToolbarItem* item) { root->DeleteExternalToolbarItem(item); });
}

// ---------------------------------------------------------------- button

HRESULT CZrAcadToolbarItem::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadToolbarItem}, iid, object);
}

const DispatchBindings<CZrAcadToolbarItem>& CZrAcadToolbarItem::Bindings()
{
    using Self = CZrAcadToolbarItem;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    // Built inside a lambda so that AddEntryMembers can still add to the table before it becomes
    // const. It is made once, on the first call, and shared by all buttons.
    static const DispatchBindings<Self> bindings = [=] {
        DispatchBindings<Self> made(
            IID_IAcadToolbarItem,
            {
                {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
                {{QStringLiteral("Parent"), G}, &ParentHandler<Self>},
                {{QStringLiteral("Flyout"), G}, &ParentHandler<Self>}, // the tool bar that holds the button
                {{QStringLiteral("Name"), G}, &ItemTextGetHandler<Self, &CZrUIToolbarItem::GetName>},
                {{QStringLiteral("Name"), P}, &ItemTextPutHandler<Self, &CZrUIToolbarItem::SetName>},
                {{QStringLiteral("TagString"), G}, &ItemTextGetHandler<Self, &CZrUIToolbarItem::GetUid>},
                {{QStringLiteral("TagString"), P}, &ItemTextPutHandler<Self, &CZrUIToolbarItem::SetUid>},
                {{QStringLiteral("Type"), G},
                 [](Self& self, DispatchCall& call) {
                     // The tests run in order: a separator gives 1, an item with sub-items gives
                     // 3, and one without gives 2 if its model type is 1, otherwise 0.
                     return WithItem(self, [&](CZrUIToolbarItem& item) {
                         // A separator first: one made by AddSeparator has no buttons either.
                         call.ReturnInt32(item.IsSeparator() ? acToolbarSeparator
                                          : item.HasNoSubItems()
                                              ? (item.GetType() == 1 ? acToolbarControl : acToolbarButton)
                                              : acToolbarFlyout);
                         return S_OK;
                     });
                 }},
                // The two names also come back as the result, for clients whose out
                // arguments do not travel back (the channel's).
                {{QStringLiteral("GetBitmaps"), M},
                 [](Self& self, DispatchCall& call) {
                     return WithItem(self, [&](CZrUIToolbarItem& item) {
                         CZrUIItemDefinition* definition = item.GetDefinition();
                         CZrString resource;
                         // An item without a definition gives two empty names, and the call still
                         // succeeds.
                         const QStringList names = {
                             definition ? definition->GetSmallIconName(resource).toQString() : QString(),
                             definition ? definition->GetLargeIconName(resource).toQString() : QString()};
                         call.SetOutText(0, names[0]);
                         call.SetOutText(1, names[1]);
                         return call.ReturnTexts(names);
                     });
                 }},
                {{QStringLiteral("SetBitmaps"), M},
                 [](Self& self, DispatchCall& call) {
                     QString small;
                     QString large;
                     // Both names are read before the item is touched, so a bad second argument
                     // leaves the small icon unchanged.
                     if (const HRESULT hr = ReadArguments(call, 0, &small, &large); FAILED(hr))
                         return hr;
                     return WithItem(self, [&](CZrUIToolbarItem& item) {
                         CZrUIItemDefinition* definition = item.GetDefinition();
                         // Without a definition there is nowhere to keep the names; the call
                         // changes nothing and reports success.
                         if (definition) {
                             // The icons are loaded again from the names.
                             definition->SetSmallIconName(CZrString(small), CZrString());
                             definition->SetLargeIconName(CZrString(large), CZrString());
                         }
                         return S_OK;
                     });
                 }},
                {{QStringLiteral("AttachToolbarToFlyout"), M}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
            });
        // Adds Macro, HelpString, Index and Delete. Index and Delete reach the button's list
        // through Parent()->Item(), which is why the button's link names CZrAcadToolbar as its
        // parent type and not IDispatch.
        AddEntryMembers(made);
        return made;
    }();
    return bindings;
}

// ---------------------------------------------------------------- tool bar

void CZrAcadToolbar::FinalRelease()
{
    // A button object that a client still holds loses its parent here, so its Parent, Index and
    // Delete then answer E_FAIL.
    ReleaseAll(m_buttons);
}

HRESULT CZrAcadToolbar::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadToolbar}, iid, object);
}

HRESULT CZrAcadToolbar::ButtonFor(CZrUIToolbarItem* button, IDispatch** object)
{
    // The map is keyed by the model item's address, so the same button gives the same object each
    // time, bound again to this tool bar. The caller gets a reference besides the one the map
    // holds.
    return WrapperFor(m_buttons, button, this, IID_IAcadToolbarItem, object);
}

const DispatchBindings<CZrAcadToolbar>& CZrAcadToolbar::Bindings()
{
    using Self = CZrAcadToolbar;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    // Not const, unlike the other two tables, because the unserved names are added to it further
    // down.
    static DispatchBindings<Self> bindings(
        IID_IAcadToolbar,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) -> HRESULT {
                 uint16_t position = 0;
                 if (const HRESULT hr = Position(call.Arg(0), &position); FAILED(hr))
                     return hr;
                 return WithItem(self, [&](CZrUIToolbarItem& toolbar) -> HRESULT {
                     CZrUIToolbarItemCollection* buttons = toolbar.GetSubItems();
                     // With three buttons, positions 0 to 2 give an object and 3 gives an empty
                     // success. The collection's Item differs: it answers E_FAIL when nothing
                     // matches.
                     if (!buttons || position >= buttons->GetCount())
                         return S_OK; // past the end: nothing, and no failure
                     IDispatch* button = nullptr;
                     const HRESULT hr = self.ButtonFor(buttons->GetAt(position), &button);
                     if (SUCCEEDED(hr))
                         ReturnObject(call, button);
                     return hr;
                 });
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) {
                 return WithItem(self, [&](CZrUIToolbarItem& toolbar) {
                     // Going through ButtonFor makes enumeration hand out the same objects as
                     // Item.
                     return EnumerateMembers(
                         call, toolbar.GetSubItems(),
                         [&](CZrUIToolbarItem* button, IDispatch** object) { return self.ButtonFor(button, object); });
                 });
             }},
            {{QStringLiteral("Count"), G}, &SubItemCountHandler<Self>},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G}, &ParentHandler<Self>},
            {{QStringLiteral("Name"), G}, &ItemTextGetHandler<Self, &CZrUIToolbarItem::GetName>},
            {{QStringLiteral("Name"), P}, &ItemTextPutHandler<Self, &CZrUIToolbarItem::SetName>},
            {{QStringLiteral("Visible"), G},
             [](Self& self, DispatchCall& call) {
                 return WithItem(self, [&](CZrUIToolbarItem& item) {
                     // Read from the model item even when live tool bars exist.
                     call.ReturnBool(item.IsVisible());
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Visible"), P},
             [](Self& self, DispatchCall& call) {
                 int32_t value = 0;
                 if (const HRESULT hr = call.Int32(0, &value); FAILED(hr))
                     return hr;
                 // VARIANT_TRUE is -1, so a client that passes the number 1 changes nothing and
                 // still gets S_OK.
                 return WithItem(self, [&](CZrUIToolbarItem& item) {
                     // Only the two boolean values act; the live tool bar follows, its toggle kept checked.
                     if (value != VARIANT_TRUE && value != VARIANT_FALSE)
                         return S_OK;
                     // One path or the other runs: with a live model the change goes through
                     // SetToolbarVisible, and the item's own flag is set directly only without
                     // one.
                     if (CZrToolBarModel* live = LiveToolBars())
                         live->SetToolbarVisible(&item, value == VARIANT_TRUE);
                     else
                         item.SetVisible(value == VARIANT_TRUE);
                     return S_OK;
                 });
             }},
            {{QStringLiteral("TagString"), G}, &ItemTextGetHandler<Self, &CZrUIToolbarItem::GetUid>},
            {{QStringLiteral("AddToolbarButton"), M}, &AddButton<true>},
            {{QStringLiteral("AddSeparator"), M}, &AddButton<false>},
            // The model records no parent of a tool bar here: the collection's list stands for it.
            {{QStringLiteral("Delete"), M},
             [](Self& self, DispatchCall&) {
                 return WithItem(self, [&](CZrUIToolbarItem& item) -> HRESULT {
                     // The cast relies on CZrAcadToolbars::ObjectFor, which binds the collection
                     // as the parent. Binding a tool bar to another kind of object would make it
                     // invalid. The parent is null once the collection has released its wrappers.
                     auto* collection = static_cast<CZrAcadToolbars*>(self.Parent());
                     if (!collection || !collection->Toolbars())
                         return E_FAIL;
                     // This takes the tool bar out of the group's list and does not delete it. One
                     // made by Add stays in the store of temporaries until disposal.
                     collection->Toolbars()->Remove(&item);
                     return S_OK;
                 });
             }},
        });
    // Docking, floating, geometry, button size and help are not served.
    static const bool notServed = [] {
        // The static initialiser adds these names once, before the table is first returned. Calls
        // to them reach NotServed and get E_NOTIMPL.
        for (const char* name : {"DockStatus", "LargeButtons", "left", "top", "Width", "Height", "FloatingRows",
                                 "HelpString", "Dock", "Float"})
            bindings.Add(QString::fromLatin1(name), 0, &NotServed);
        return true;
    }();
    (void)notServed;
    return bindings;
}

// ---------------------------------------------------------------- a group's tool bars

void CZrAcadToolbars::FinalRelease()
{
    // Cuts the parent link of each tool bar object and drops the map's reference. Where that was
    // the last one, the tool bar's own FinalRelease does the same for its buttons.
    ReleaseAll(m_objects);
}

HRESULT CZrAcadToolbars::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadToolbars}, iid, object);
}

HRESULT CZrAcadToolbars::ObjectFor(CZrUIToolbarItem* toolbar, IDispatch** object)
{
    // The parent is passed as IDispatch because that is the parent type in the tool bar's link;
    // Delete casts it back to the collection.
    return WrapperFor(m_objects, toolbar, static_cast<IDispatch*>(this), IID_IAcadToolbar, object);
}

const DispatchBindings<CZrAcadToolbars>& CZrAcadToolbars::Bindings()
{
    using Self = CZrAcadToolbars;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadToolbars,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) {
                 // The index is tried as a position first, and the name search runs only if that
                 // conversion fails. Item("2") therefore asks for the third tool bar, even if
                 // another one is named "2".
                 return ItemByPositionOrName(self, call, self.Toolbars(),
                                             [](CZrUIToolbarItemCollection* toolbars, const QString& name) {
                                                 // The list may be null here, as the caller passes it
                                                 // on unchecked. Names must match exactly, including
                                                 // case, and the first match wins.
                                                 for (unsigned i = 0; toolbars && i < toolbars->GetCount(); ++i)
                                                     if (toolbars->GetAt(i)->GetName().toQString() == name)
                                                         return toolbars->GetAt(i);
                                                 // The cast gives this return the same type as the
                                                 // one in the loop; a bare nullptr would break the
                                                 // lambda's return type deduction.
                                                 return static_cast<CZrUIToolbarItem*>(nullptr);
                                             });
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) {
                 return EnumerateMembers(call, self.Toolbars(), [&](CZrUIToolbarItem* toolbar, IDispatch** object) {
                     return self.ObjectFor(toolbar, object);
                 });
             }},
            {{QStringLiteral("Count"), G},
             [](Self& self, DispatchCall& call) {
                 // A collection whose list is gone counts as empty and is not an error.
                 call.ReturnInt32(self.Toolbars() ? int32_t(self.Toolbars()->GetCount()) : 0);
                 return S_OK;
             }},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G}, &ParentHandler<Self>},
            {{QStringLiteral("LargeButtons"), G}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
            {{QStringLiteral("LargeButtons"), P}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
            {{QStringLiteral("Add"), M},
             [](Self& self, DispatchCall& call) {
                 // The new tool bar gets no command definition and goes to the end of the list.
                 // Names are not compared, so two tool bars may share one, and Item by name then
                 // finds the earlier.
                 return AddToGroupList(self, call, self.Toolbars(),
                                       [](const QString& name) { return MakeTemporaryToolbarItem(name, false); });
             }},
        });
    return bindings;
}
