#pragma once

// What the menu-group, menu and tool-bar objects share: the customisation
// root they reach afresh on every call, how they hand objects to the caller,
// where a new entry goes in a list, the wrapper objects they keep per model
// item, the link each keeps to its item and parent, the members that read the
// same way on a menu entry as on a tool-bar button, and the items automation
// makes and disposes of.

#include "automation/menus/ModelItemLink.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DispatchImpl.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIItemDefinition.h"
#include "platform/kernel/CZrUIIterator.h"
#include "platform/kernel/ZrKernel.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MenuObjects {

inline CZrUI* CustomisationRoot()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetUI() : nullptr;
}

// Hands `object` to the caller; the reference goes with it.
inline void ReturnObject(DispatchCall& call, IDispatch* object)
{
    VariantClear(call.Out());
    call.Out()->vt = VT_DISPATCH;
    call.Out()->pdispVal = object;
}

// The Application object as every member hands it out.
inline HRESULT ReturnApplication(DispatchCall& call)
{
    return ReturnApplicationInto(call.Out());
}

inline QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The position Index as a whole number from 0 to 65535, or the conversion's code.
inline HRESULT Position(const VARIANT& index, uint16_t* position)
{
    CComVariant converted;
    const HRESULT hr = VariantChangeType(&converted, &index, 0, VT_UI2);
    if (SUCCEEDED(hr))
        *position = converted.uiVal;
    return hr;
}

// Puts the item at `position` of the list, at the end when the list is shorter.
template <class Collection, class Item>
void InsertAt(Collection& list, uint16_t position, Item* item)
{
    if (position >= list.GetCount())
        list.Add(item);
    else
        list.InsertAfter(position == 0 ? nullptr : list.GetAt(position - 1u), item);
}

// Takes every occurrence of `item` out of the list and the lists below it.
template <class Collection, class Item>
void RemoveFromTree(Collection* list, Item* item)
{
    if (!list)
        return;
    while (list->Contains(item))
        list->Remove(item);
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (Item* parent = list->GetAt(i))
            RemoveFromTree(parent->GetSubItems(), item);
}

// Runs `work` on the object's model item; E_FAIL once the item is gone.
template <class Self, class Work>
HRESULT WithItem(Self& self, Work&& work)
{
    return RunMember([&]() -> HRESULT { return self.Item() ? work(*self.Item()) : E_FAIL; });
}

// The one wrapper object kept for a model item, made on first use and bound
// to its parent again on every use.
template <class Wrapper, class Item, class Parent>
HRESULT WrapperFor(std::map<Item*, CComObject<Wrapper>*>& map, Item* item, Parent* parent, const IID& iid,
                   IDispatch** object)
{
    CComObject<Wrapper>*& held = map[item];
    if (!held) {
        const HRESULT hr = CComObject<Wrapper>::CreateInstance(&held);
        if (FAILED(hr)) {
            map.erase(item);
            return hr;
        }
        held->AddRef();
    }
    held->Bind(parent, item);
    return held->QueryInterface(iid, reinterpret_cast<void**>(object));
}

// Lets go of every kept wrapper; a client still holding one finds no parent.
template <class Wrapper, class Item>
void ReleaseAll(std::map<Item*, CComObject<Wrapper>*>& map)
{
    for (auto& [item, object] : map) {
        object->ForgetParent();
        object->Release();
    }
    map.clear();
}

// ---- members that read the same on a menu, an entry, a tool bar and a button

template <class Self>
HRESULT ParentHandler(Self& self, DispatchCall& call)
{
    if (!self.Parent())
        return E_FAIL;
    call.ReturnObject(static_cast<IDispatch*>(self.Parent()));
    return S_OK;
}

// A text of the model item (its label or name, its uid).
template <class Self, auto Get>
HRESULT ItemTextGetHandler(Self& self, DispatchCall& call)
{
    return WithItem(self, [&](auto& item) {
        call.ReturnText((item.*Get)().toQString());
        return S_OK;
    });
}

template <class Self, auto Set>
HRESULT ItemTextPutHandler(Self& self, DispatchCall& call)
{
    QString text;
    if (const HRESULT hr = call.Text(0, &text); FAILED(hr))
        return hr;
    return WithItem(self, [&](auto& item) {
        (item.*Set)(CZrString(text));
        return S_OK;
    });
}

// A text of the item's command definition (Macro, HelpString): empty, and
// setting it does nothing, where the item has no definition.
template <class Self, auto Get>
HRESULT DefinitionTextGetHandler(Self& self, DispatchCall& call)
{
    return WithItem(self, [&](auto& item) {
        CZrUIItemDefinition* definition = item.GetDefinition();
        call.ReturnText(definition ? (definition->*Get)().toQString() : QString());
        return S_OK;
    });
}

// A macro is kept without its trailing blanks: they would run as Enter.
template <class Self, auto Set, bool IsMacro>
HRESULT DefinitionTextPutHandler(Self& self, DispatchCall& call)
{
    QString text;
    if (const HRESULT hr = call.Text(0, &text); FAILED(hr))
        return hr;
    return WithItem(self, [&](auto& item) {
        if (CZrUIItemDefinition* definition = item.GetDefinition())
            (definition->*Set)(CZrString(IsMacro ? WithoutTrailingBlanks(text) : text));
        return S_OK;
    });
}

template <class Self>
HRESULT IndexHandler(Self& self, DispatchCall& call);
template <class Self>
HRESULT DeleteFromParentHandler(Self& self, DispatchCall&);

// Macro, HelpString, Index and Delete: the same on a menu entry and a button.
template <class Self>
void AddEntryMembers(DispatchBindings<Self>& bindings)
{
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t P = DISPATCH_PROPERTYPUT;
    bindings.Add(QStringLiteral("Macro"), G, &DefinitionTextGetHandler<Self, &CZrUIItemDefinition::GetCommand>);
    bindings.Add(QStringLiteral("Macro"), P, &DefinitionTextPutHandler<Self, &CZrUIItemDefinition::SetCommand, true>);
    bindings.Add(QStringLiteral("HelpString"), G,
                 &DefinitionTextGetHandler<Self, &CZrUIItemDefinition::GetDescription>);
    bindings.Add(QStringLiteral("HelpString"), P,
                 &DefinitionTextPutHandler<Self, &CZrUIItemDefinition::SetDescription, false>);
    bindings.Add(QStringLiteral("Index"), G, &IndexHandler<Self>);
    bindings.Add(QStringLiteral("Delete"), DISPATCH_METHOD, &DeleteFromParentHandler<Self>);
}

// The list that holds an entry or button: its parent object's item's list.
// The model records no parent item; the object it was reached from stands for it.
template <class Self>
auto* Siblings(Self& self)
{
    auto* parent = self.Parent() ? self.Parent()->Item() : nullptr;
    return parent ? parent->GetSubItems() : nullptr;
}

template <class Self>
HRESULT IndexHandler(Self& self, DispatchCall& call)
{
    return WithItem(self, [&](auto& item) -> HRESULT {
        auto* siblings = Siblings(self);
        if (!siblings)
            return E_FAIL;
        unsigned at = 0;
        while (at < siblings->GetCount() && siblings->GetAt(at) != &item)
            ++at;
        call.ReturnInt32(int32_t(at));
        return S_OK;
    });
}

template <class Self>
HRESULT DeleteFromParentHandler(Self& self, DispatchCall&)
{
    return WithItem(self, [&](auto& item) -> HRESULT {
        auto* siblings = Siblings(self);
        if (!siblings)
            return E_FAIL;
        siblings->Remove(&item);
        return S_OK;
    });
}

// The count of a menu's entries or a tool bar's buttons.
template <class Self>
HRESULT SubItemCountHandler(Self& self, DispatchCall& call)
{
    auto* items = self.Item() ? self.Item()->GetSubItems() : nullptr;
    call.ReturnInt32(items ? int32_t(items->GetCount()) : 0);
    return S_OK;
}

// _NewEnum of a list: every member in the list's order, each through the one
// wrapper `objectFor` keeps for it (as Item hands it out).
template <class List, class ObjectFor>
HRESULT EnumerateMembers(DispatchCall& call, List* list, ObjectFor&& objectFor)
{
    return RunMember([&]() -> HRESULT {
        std::vector<IDispatch*> objects;
        HRESULT hr = S_OK;
        for (unsigned i = 0; list && i < list->GetCount() && SUCCEEDED(hr); ++i) {
            IDispatch* object = nullptr;
            if (auto* item = list->GetAt(i); item && SUCCEEDED(hr = objectFor(item, &object)) && object)
                objects.push_back(object);
        }
        if (SUCCEEDED(hr))
            hr = call.ReturnEnumeration(objects); // the enumerator holds references of its own
        for (IDispatch* object : objects)
            object->Release();
        return hr;
    });
}

// A group's menus or tool bars: Item (Index) by position, or else by name.
template <class Self, class List, class Named>
HRESULT ItemByPositionOrName(Self& self, DispatchCall& call, List* list, Named&& named)
{
    decltype(list->GetAt(0)) item = nullptr;
    uint16_t position = 0;
    if (SUCCEEDED(Position(call.Arg(0), &position))) {
        item = list && position < list->GetCount() ? list->GetAt(position) : nullptr;
    } else {
        QString name;
        if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
            return hr;
        item = named(list, name);
    }
    if (!item)
        return E_FAIL;
    IDispatch* object = nullptr;
    const HRESULT hr = RunMember([&] { return self.ObjectFor(item, &object); });
    if (SUCCEEDED(hr))
        ReturnObject(call, object);
    return hr;
}

// A group's menus or tool bars: Add (Name) appends a new one made by `make`.
template <class Self, class List, class Make>
HRESULT AddToGroupList(Self& self, DispatchCall& call, List* list, Make&& make)
{
    QString name;
    if (const HRESULT hr = call.Text(0, &name); FAILED(hr))
        return hr;
    return RunMember([&]() -> HRESULT {
        auto* item = list ? make(name) : nullptr;
        if (!item)
            return E_FAIL;
        list->Add(item);
        IDispatch* object = nullptr;
        const HRESULT hr = self.ObjectFor(item, &object);
        if (SUCCEEDED(hr))
            ReturnObject(call, object);
        return hr;
    });
}

// ---- the menus, entries, tool bars and buttons automation makes: never
// written to a file, each entry or button with a command definition of its own
// so that its macro, help and images hold

template <class Item>
struct TemporaryItem
{
    Item* item;
    CZrUIItemDefinition* definition; // null for menus, tool bars and separators
};

template <class Item>
std::vector<TemporaryItem<Item>>& TemporaryItems()
{
    static std::vector<TemporaryItem<Item>> items;
    return items;
}

// `create` makes the bare item in the root; the definition comes here.
template <class Item, class Create>
Item* MakeTemporary(bool withDefinition, Create&& create)
{
    CZrUI* root = CustomisationRoot();
    Item* item = root ? create(*root) : nullptr;
    if (!item)
        return nullptr;
    CZrUIItemDefinition* definition = nullptr;
    if (withDefinition) {
        definition = root->CreateExternalItemDefinition(root->NewUniqueId(), nullptr);
        item->SetDefinition(definition);
    }
    TemporaryItems<Item>().push_back({item, definition});
    return item;
}

// The root let go of an item automation made (its group went with a reload):
// it is no longer automation's to take out of lists or to delete; its own
// definition still is.
template <class Item>
void ForgetTemporary(const Item* item)
{
    for (TemporaryItem<Item>& temporary : TemporaryItems<Item>())
        if (temporary.item == item)
            temporary.item = nullptr;
}

// Every item automation made, taken over by the caller.
template <class Item>
std::vector<TemporaryItem<Item>> TakeTemporaries()
{
    std::vector<TemporaryItem<Item>> items;
    items.swap(TemporaryItems<Item>());
    return items;
}

// No list may keep an item that goes: each item leaves the groups' lists
// (`groupList` of each group), the active list and the other items' lists, then
// `taken` acts on it.
template <class Item, class GroupList, class List, class Taken>
void TakeOutOfEveryList(CZrUI& root, const std::vector<TemporaryItem<Item>>& items, GroupList groupList, List* active,
                        Taken&& taken)
{
    for (const TemporaryItem<Item>& temporary : items) {
        if (!temporary.item)
            continue;
        const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(root.CreateGroupIterator());
        for (; groups && !groups->IsDone(); groups->Next())
            RemoveFromTree((groups->Current()->*groupList)(), temporary.item);
        RemoveFromTree(active, temporary.item);
        for (const TemporaryItem<Item>& other : items)
            if (other.item && other.item != temporary.item)
                RemoveFromTree(other.item->GetSubItems(), temporary.item);
        taken(*temporary.item);
    }
}

// Deletes the items (with `remove`) and their own definitions.
template <class Item, class Remove>
void DeleteTemporaries(CZrUI& root, const std::vector<TemporaryItem<Item>>& items, Remove&& remove)
{
    for (const TemporaryItem<Item>& temporary : items) {
        if (temporary.item) {
            temporary.item->GetSubItems()->Clear(false);
            temporary.item->SetDefinition(nullptr);
            remove(temporary.item);
        }
        if (temporary.definition)
            root.DeleteExternalItemDefinition(temporary.definition);
    }
}

} // namespace MenuObjects
