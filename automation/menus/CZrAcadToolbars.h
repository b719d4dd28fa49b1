#pragma once

#include "platform/com/DispatchImpl.h"

#include <map>

class CZrUIToolbarItem;
class CZrUIToolbarItemCollection;
class CZrAcadToolbar;

extern const IID IID_IAcadToolbars;
extern const IID IID_IAcadToolbar;
extern const IID IID_IAcadToolbarItem;

// One button of a tool bar: its name, its command definition's macro, help and
// images, and its place in the tool bar it was reached from (a plain link).
class CZrAcadToolbarItem : public CComObjectRootEx, public IDispatchImpl<CZrAcadToolbarItem, IDispatch>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadToolbarItem>& Bindings();

    void Bind(CZrAcadToolbar* parent, CZrUIToolbarItem* item)
    {
        m_parent = parent;
        m_item = item;
    }
    void ForgetParent() { m_parent = nullptr; }
    CZrUIToolbarItem* Item() const { return m_item; }
    CZrAcadToolbar* Parent() const { return m_parent; }

private:
    CZrAcadToolbar* m_parent = nullptr;
    CZrUIToolbarItem* m_item = nullptr;
};

// One tool bar: its buttons by position, its visibility, and the buttons a client adds.
class CZrAcadToolbar : public CComObjectRootEx, public IDispatchImpl<CZrAcadToolbar, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadToolbar>& Bindings();

    void Bind(IDispatch* parent, CZrUIToolbarItem* item)
    {
        m_parent = parent;
        m_item = item;
    }
    void ForgetParent() { m_parent = nullptr; }
    CZrUIToolbarItem* Item() const { return m_item; }
    IDispatch* Parent() const { return m_parent; }
    HRESULT ButtonFor(CZrUIToolbarItem* button, IDispatch** object);

private:
    IDispatch* m_parent = nullptr; // the Toolbars collection, no reference
    CZrUIToolbarItem* m_item = nullptr;
    std::map<CZrUIToolbarItem*, CComObject<CZrAcadToolbarItem>*> m_buttons; // one reference each
};

// The tool bars of one group, with the tool bars a client adds.
class CZrAcadToolbars : public CComObjectRootEx, public IDispatchImpl<CZrAcadToolbars, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadToolbars>& Bindings();

    void Bind(IDispatch* group, CZrUIToolbarItemCollection* toolbars)
    {
        m_group = group;
        m_toolbars = toolbars;
    }
    void ForgetParent() { m_group = nullptr; }
    IDispatch* Group() const { return m_group; }
    CZrUIToolbarItemCollection* Toolbars() const { return m_toolbars; }
    HRESULT ObjectFor(CZrUIToolbarItem* toolbar, IDispatch** object);

private:
    IDispatch* m_group = nullptr; // the group object, no reference
    CZrUIToolbarItemCollection* m_toolbars = nullptr;
    std::map<CZrUIToolbarItem*, CComObject<CZrAcadToolbar>*> m_objects; // one reference each
};

// Takes every tool bar and button automation made out of the groups' lists, the
// live tool bars and every tool bar, and disposes of them.
void DisposeAutomationToolbarItems();
