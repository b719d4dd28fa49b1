#pragma once

#include "automation/menus/ModelItemLink.h"
#include "platform/com/DispatchImpl.h"

#include <map>

class CZrAcadMenuGroups;
class CZrAcadPopupMenus;
class CZrAcadToolbars;
class CZrUI;
class CZrUIGroup;

extern const IID IID_IAcadMenuGroups;
extern const IID IID_IAcadMenuGroup;

// One customisation group: its name, kind and file, read from the model at
// every call. The group and the collection that handed it out are plain links.
class CZrAcadMenuGroup : public CComObjectRootEx, public IDispatchImpl<CZrAcadMenuGroup, IDispatch>
{
public:
    HRESULT FinalConstruct();
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadMenuGroup>& Bindings();

    // Also hands the group's menu and tool-bar lists to its two collections.
    void Bind(CZrAcadMenuGroups* parent, CZrUIGroup* group);
    void ForgetParent() { m_link.ForgetParent(); }
    CZrUIGroup* Group() const { return m_link.Item(); }
    CZrAcadMenuGroups* Parent() const { return m_link.Parent(); }
    IDispatch* Menus() const;
    IDispatch* Toolbars() const;

private:
    CComObject<CZrAcadPopupMenus>* m_menus = nullptr;  // one reference
    CComObject<CZrAcadToolbars>* m_toolbars = nullptr; // one reference
    ModelItemLink<CZrUIGroup, CZrAcadMenuGroups> m_link;
};

// The loaded customisation groups in the root's order (by name). The objects
// handed out are kept, so one group always gives the same object.
class CZrAcadMenuGroups : public CComObjectRootEx, public IDispatchImpl<CZrAcadMenuGroups, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadMenuGroups>& Bindings();

    // The number of loaded groups; 0 without a customisation root.
    int32_t Count() const;
    // The group at a position (a number from 0 to 65535; other kinds give the
    // conversion's code), with a reference for the caller; E_FAIL past the end.
    HRESULT Item(const VARIANT& index, IDispatch** group);
    // Loads a partial customisation file as a further group and hands it out;
    // E_FAIL when no group was added (missing, unreadable or refused file).
    HRESULT Load(const QString& fileName, IDispatch** group);

private:
    HRESULT ObjectFor(CZrUIGroup* group, IDispatch** object);
    std::map<CZrUIGroup*, CComObject<CZrAcadMenuGroup>*> m_objects; // one reference each
};

// Makes the collection with one reference for the caller (the Application object's factory).
HRESULT CreateAutomationMenuGroups(IDispatch** collection);
