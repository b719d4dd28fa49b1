#pragma once

#include "automation/menus/ModelItemLink.h"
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
class CZrAcadToolbarItem : public CComObjectRootEx,
                           public IDispatchImpl<CZrAcadToolbarItem, IDispatch>,
                           public ModelItemLink<CZrUIToolbarItem, CZrAcadToolbar>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadToolbarItem>& Bindings();
};

// One tool bar: its buttons by position, its visibility, and the buttons a client adds.
class CZrAcadToolbar : public CComObjectRootEx,
                       public IDispatchImpl<CZrAcadToolbar, IDispatch>,
                       public ModelItemLink<CZrUIToolbarItem, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadToolbar>& Bindings();

    HRESULT ButtonFor(CZrUIToolbarItem* button, IDispatch** object);

private:
    std::map<CZrUIToolbarItem*, CComObject<CZrAcadToolbarItem>*> m_buttons; // one reference each
};

// The tool bars of one group, with the tool bars a client adds.
class CZrAcadToolbars : public CComObjectRootEx,
                        public IDispatchImpl<CZrAcadToolbars, IDispatch>,
                        public ModelItemLink<CZrUIToolbarItemCollection, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadToolbars>& Bindings();

    IDispatch* Group() const { return Parent(); }
    CZrUIToolbarItemCollection* Toolbars() const { return Item(); }
    HRESULT ObjectFor(CZrUIToolbarItem* toolbar, IDispatch** object);

private:
    std::map<CZrUIToolbarItem*, CComObject<CZrAcadToolbar>*> m_objects; // one reference each
};

// Takes every tool bar and button automation made out of the groups' lists, the
// live tool bars and every tool bar, and disposes of them.
void DisposeAutomationToolbarItems();
