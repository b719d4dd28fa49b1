#pragma once

// What the menu-group, menu and tool-bar objects share: the customisation
// root they reach afresh on every call, how they hand objects to the caller,
// where a new entry goes in a list, and the wrapper objects they keep per
// model item.

#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DispatchImpl.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/ZrKernel.h"

#include <QString>

#include <cstdint>
#include <map>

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
    IDispatch* application = GetZrAcadApplicationDispatch();
    if (!application)
        return E_FAIL;
    ReturnObject(call, application);
    return S_OK;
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

} // namespace MenuObjects
