/*
 * Offers the loaded customisation groups to automation clients as a collection, with one object
 * for each group asked for. Count, Item and the enumeration walk the customisation root afresh on
 * each call, so they follow groups as they come and go. ObjectFor turns a CZrUIGroup into its
 * automation object, made at the first request and then held in a map until the collection is
 * released. Each group object owns a menus and a toolbars collection, made in FinalConstruct but
 * given their contents only by Bind. Owners make their children forget them before releasing them,
 * because a client may hold a child longer.
 */
#include "automation/menus/CZrAcadMenuGroups.h"

#include "platform/com/Enumerators.h"
#include "automation/menus/MenuObjectSupport.h"

#include "automation/menus/CZrAcadPopupMenus.h"
#include "automation/menus/CZrAcadToolbars.h"
#include "automation/objects/AutomationApplication.h"
#include "automation/objects/AutomationIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIIterator.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/drawing/OdResult.h"
#include "shared/CZrAddOnToolbars.h"

#include <memory>
#include <set>

const IID IID_IAcadMenuGroups = GUID::Parse("{54BB0087-D5CA-4A05-9425-32B2C005C11C}");
const IID IID_IAcadMenuGroup = GUID::Parse("{88EE2B5E-D79C-41DC-9C04-C9A7EDCA1B44}");

namespace {

using namespace MenuObjects;

// The type library's AcMenuGroupType.
enum : int32_t
{
    acBaseMenuGroup = 0,
    acPartialMenuGroup = 1
};

// Gives the members that read the customisation group one common check: the work runs only with a
// group present, and the client gets E_FAIL otherwise.
template <class Work>
HRESULT WithGroup(CZrAcadMenuGroup& self, Work&& work)
{
    return RunMember([&]() -> HRESULT { return self.Group() ? work(*self.Group()) : E_FAIL; });
}

} // namespace

// ---------------------------------------------------------------- one group

HRESULT CZrAcadMenuGroup::FinalConstruct()
{
    if (const HRESULT hr = CComObject<CZrAcadPopupMenus>::CreateInstance(&m_menus); FAILED(hr))
        return hr;
    // CreateInstance hands out an object without a reference, so this one keeps it alive until
    // FinalRelease gives it back.
    m_menus->AddRef();
    // There is no customisation group yet at construction; Bind later passes the real menus, and
    // the parent is set already.
    m_menus->Bind(static_cast<IDispatch*>(this), nullptr);
    if (const HRESULT hr = CComObject<CZrAcadToolbars>::CreateInstance(&m_toolbars); FAILED(hr))
        return hr;
    m_toolbars->AddRef();
    m_toolbars->Bind(static_cast<IDispatch*>(this), nullptr);
    return S_OK;
}

void CZrAcadMenuGroup::FinalRelease()
{
    // Null when FinalConstruct failed before making it.
    if (m_menus) {
        // Must come before Release: afterwards the object may be deleted, and if a client still
        // holds it, it would keep a pointer to a parent that is going away.
        m_menus->ForgetParent();
        m_menus->Release();
        m_menus = nullptr;
    }
    if (m_toolbars) {
        m_toolbars->ForgetParent();
        m_toolbars->Release();
        m_toolbars = nullptr;
    }
}

// Runs each time the collection hands this object out, not just once, so it must stay repeatable.
// A null group leaves both child collections with their parent but without contents.
void CZrAcadMenuGroup::Bind(CZrAcadMenuGroups* parent, CZrUIGroup* group)
{
    m_link.Bind(parent, group);
    if (m_menus)
        m_menus->Bind(static_cast<IDispatch*>(this), group ? group->GetMenus() : nullptr);
    if (m_toolbars)
        m_toolbars->Bind(static_cast<IDispatch*>(this), group ? group->GetToolbars() : nullptr);
}

// The pointer is lent without an added reference; the group object's own reference keeps it valid
// until FinalRelease.
IDispatch* CZrAcadMenuGroup::Menus() const
{
    return m_menus;
}

IDispatch* CZrAcadMenuGroup::Toolbars() const
{
    return m_toolbars;
}

HRESULT CZrAcadMenuGroup::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadMenuGroup}, iid, object);
}

const DispatchBindings<CZrAcadMenuGroup>& CZrAcadMenuGroup::Bindings()
{
    using Self = CZrAcadMenuGroup;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    // Built at the first call and shared by all group objects, which is why each handler gets its
    // object as an argument and captures nothing.
    static const DispatchBindings<Self> bindings(
        IID_IAcadMenuGroup,
        {
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G},
             [](Self& self, DispatchCall& call) -> HRESULT {
                 // A client can still hold this object after the collection has made it forget its
                 // parent.
                 if (!self.Parent())
                     return E_FAIL;
                 call.ReturnObject(static_cast<IDispatch*>(self.Parent()));
                 return S_OK;
             }},
            {{QStringLiteral("Name"), G},
             [](Self& self, DispatchCall& call) {
                 return WithGroup(self, [&](CZrUIGroup& group) {
                     call.ReturnText(group.GetName().toQString());
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Type"), G},
             [](Self& self, DispatchCall& call) {
                 return WithGroup(self, [&](CZrUIGroup& group) {
                     // The main group answers 0, every other group 1.
                     call.ReturnInt32(group.IsMainGroup() ? acBaseMenuGroup : acPartialMenuGroup);
                     return S_OK;
                 });
             }},
            {{QStringLiteral("MenuFileName"), G},
             [](Self& self, DispatchCall& call) {
                 return WithGroup(self, [&](CZrUIGroup& group) {
                     call.ReturnText(group.GetFileName().toQString());
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Menus"), G},
             [](Self& self, DispatchCall& call) -> HRESULT {
                 if (!self.Menus())
                     return E_FAIL;
                 call.ReturnObject(self.Menus());
                 return S_OK;
             }},
            {{QStringLiteral("Toolbars"), G},
             [](Self& self, DispatchCall& call) -> HRESULT {
                 if (!self.Toolbars())
                     return E_FAIL;
                 call.ReturnObject(self.Toolbars());
                 return S_OK;
             }},
            // Groups are neither unloaded nor saved through automation.
            {{QStringLiteral("Unload"), M}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
            {{QStringLiteral("Save"), M}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
            {{QStringLiteral("SaveAs"), M}, [](Self&, DispatchCall&) { return E_NOTIMPL; }},
        });
    return bindings;
}

// ---------------------------------------------------------------- the collection

void CZrAcadMenuGroups::FinalRelease()
{
    for (auto& [group, object] : m_objects) {
        object->ForgetParent(); // a client may keep the group object longer
        object->Release();
    }
    m_objects.clear();
    DisposeAutomationMenuItems();
    DisposeAutomationToolbarItems();
}

HRESULT CZrAcadMenuGroups::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IDispatch*>(this), {IID_IDispatch, IID_IAcadMenuGroups}, iid, object);
}

// A missing root or iterator counts as no groups and gives 0, whereas Item answers E_FAIL in that
// case.
int32_t CZrAcadMenuGroups::Count() const
{
    CZrUI* root = CustomisationRoot();
    if (!root)
        return 0;
    int32_t count = 0;
    // The iterator belongs to the caller, so it is freed here on return.
    const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(root->CreateGroupIterator());
    for (; groups && !groups->IsDone(); groups->Next())
        ++count;
    return count;
}

// On success the caller receives a reference of its own and must release it; the map keeps a
// separate one, so asking twice for a group gives the same object.
HRESULT CZrAcadMenuGroups::ObjectFor(CZrUIGroup* group, IDispatch** object)
{
    // An unknown group gets a null entry here, and `held` refers to that entry itself, so
    // CreateInstance below stores the new object straight into the map.
    CComObject<CZrAcadMenuGroup>*& held = m_objects[group];
    if (!held) {
        const HRESULT hr = CComObject<CZrAcadMenuGroup>::CreateInstance(&held);
        if (FAILED(hr)) {
            // The null entry has to go, or FinalRelease would call through it. `held` refers to
            // the erased entry and must not be used after this.
            m_objects.erase(group);
            return hr;
        }
        held->AddRef();
    }
    const HRESULT hr = held->QueryInterface(IID_IAcadMenuGroup, reinterpret_cast<void**>(object));
    // Known objects are bound again too, which fetches the group's current menus and toolbars.
    if (SUCCEEDED(hr))
        held->Bind(this, group);
    return hr;
}

// The index is a position counted from zero, converted to an unsigned 16-bit number first; a value
// that does not convert returns the conversion's error. Groups are not looked up by name.
HRESULT CZrAcadMenuGroups::Item(const VARIANT& index, IDispatch** group)
{
    if (!group)
        return E_INVALIDARG;
    CComVariant position;
    if (const HRESULT hr = VariantChangeType(&position, &index, 0, VT_UI2); FAILED(hr))
        return hr;
    *group = nullptr;
    return RunMember([&]() -> HRESULT {
        CZrUI* root = CustomisationRoot();
        if (!root)
            return E_FAIL;
        const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(root->CreateGroupIterator());
        int at = 0;
        // With three groups, index 1 passes the first and returns the second, while index 3 runs
        // off the end and gives E_FAIL.
        for (; groups && !groups->IsDone(); groups->Next(), ++at)
            if (at == position.uiVal)
                return ObjectFor(groups->Current(), group);
        return E_FAIL;
    });
}

namespace {

// A snapshot of the group pointers, which Load takes before and after loading to find what was
// added. It is ordered by address, not by the root's order.
std::set<CZrUIGroup*> LoadedGroups(CZrUI& root)
{
    std::set<CZrUIGroup*> groups;
    const std::unique_ptr<CZrUIIterator<CZrUIGroup>> iterator(root.CreateGroupIterator());
    for (; iterator && !iterator->IsDone(); iterator->Next())
        groups.insert(iterator->Current());
    return groups;
}

} // namespace

// Loads a customisation file and answers with the object of the group it brought in, by one of two
// ways depending on what the root supports.
HRESULT CZrAcadMenuGroups::Load(const QString& fileName, IDispatch** group)
{
    if (!group)
        return E_INVALIDARG;
    *group = nullptr;
    return RunMember([&]() -> HRESULT {
        CZrUI* root = CustomisationRoot();
        if (!root)
            return E_FAIL;
        // The file is loaded the way an add-on loads one, so that its tool
        // bars and menus show at once; the root reports a refused file.
        auto* toolbars = dynamic_cast<CZrAddOnToolbars*>(root);
        // A root without the add-on interface names the loaded group itself, so no comparison is
        // needed.
        if (!toolbars) {
            CZrUIGroup* loaded = nullptr;
            if (!root->LoadPartialCustomizationFile(CZrString(fileName), loaded) || !loaded)
                return E_FAIL;
            return ObjectFor(loaded, group);
        }
        // LoadCustomizationGroup reports just a result code, so the new group is found by
        // difference: with A and B before and A, B and C after, C is returned. The snapshot must
        // therefore be taken before the load.
        const std::set<CZrUIGroup*> before = LoadedGroups(*root);
        if (toolbars->LoadCustomizationGroup(CZrString(fileName)) != OdRoadResult::kNormal)
            return E_FAIL;
        for (CZrUIGroup* loaded : LoadedGroups(*root))
            if (!before.count(loaded))
                return ObjectFor(loaded, group);
        // The load succeeded but added no group that was not there before, so there is none to
        // return.
        return E_FAIL;
    });
}

const DispatchBindings<CZrAcadMenuGroups>& CZrAcadMenuGroups::Bindings()
{
    using Self = CZrAcadMenuGroups;
    constexpr uint16_t G = DISPATCH_PROPERTYGET;
    constexpr uint16_t M = DISPATCH_METHOD;
    static const DispatchBindings<Self> bindings(
        IID_IAcadMenuGroups,
        {
            {{QStringLiteral("Item"), M},
             [](Self& self, DispatchCall& call) {
                 IDispatch* group = nullptr;
                 const HRESULT hr = self.Item(call.Arg(0), &group);
                 if (SUCCEEDED(hr))
                     ReturnObject(call, group);
                 return hr;
             }},
            {{QStringLiteral("_NewEnum"), G},
             [](Self& self, DispatchCall& call) {
                 return RunMember([&]() -> HRESULT {
                     // Every loaded group, in the root's order, as Item hands it out.
                     std::vector<IDispatch*> groups;
                     HRESULT hr = S_OK;
                     CZrUI* root = CustomisationRoot();
                     // Without a root the loop is skipped and the client gets an empty
                     // enumeration, not an error.
                     const std::unique_ptr<CZrUIIterator<CZrUIGroup>> it(root ? root->CreateGroupIterator() : nullptr);
                     for (; it && !it->IsDone() && SUCCEEDED(hr); it->Next()) {
                         IDispatch* group = nullptr;
                         // Each object collected carries a reference from ObjectFor; the first
                         // failure ends the loop.
                         if (SUCCEEDED(hr = self.ObjectFor(it->Current(), &group)) && group)
                             groups.push_back(group);
                     }
                     if (SUCCEEDED(hr))
                         hr = call.ReturnEnumeration(groups);
                     // Gives back those references whether the enumeration was made or not,
                     // including the ones collected before a failure.
                     for (IDispatch* group : groups)
                         group->Release();
                     return hr;
                 });
             }},
            {{QStringLiteral("Count"), G},
             [](Self& self, DispatchCall& call) {
                 return RunMember([&] {
                     call.ReturnInt32(self.Count());
                     return S_OK;
                 });
             }},
            {{QStringLiteral("Application"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Parent"), G}, [](Self&, DispatchCall& call) { return ReturnApplication(call); }},
            {{QStringLiteral("Load"), M},
             [](Self& self, DispatchCall& call) {
                 QString file;
                 if (const HRESULT hr = call.Text(0, &file); FAILED(hr))
                     return hr;
                 IDispatch* group = nullptr;
                 const HRESULT hr = self.Load(file, &group); // the base-menu flag is not read
                 if (SUCCEEDED(hr))
                     ReturnObject(call, group);
                 return hr;
             }},
        });
    return bindings;
}

// Every call makes a separate collection with its own group objects. The caller owns its one
// reference, and giving up the last one leads to FinalRelease.
HRESULT CreateAutomationMenuGroups(IDispatch** collection)
{
    if (!collection)
        return E_INVALIDARG;
    *collection = nullptr;
    CComObject<CZrAcadMenuGroups>* made = nullptr;
    const HRESULT hr = CComObject<CZrAcadMenuGroups>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    made->AddRef();
    *collection = made;
    return S_OK;
}
