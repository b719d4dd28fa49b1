#pragma once

#include "automation/menus/ModelItemLink.h"
#include "platform/com/DispatchImpl.h"

#include <map>

class CZrUIMenuItem;
class CZrUIMenuItemCollection;
class CZrAcadPopupMenu;

extern const IID IID_IAcadMenuBar;
extern const IID IID_IAcadPopupMenus;
extern const IID IID_IAcadPopupMenu;
extern const IID IID_IAcadPopupMenuItem;

// One entry of a menu: its label, its command definition's macro and help, and
// its place in the menu it was reached from (its parent, a plain link).
class CZrAcadPopupMenuItem : public CComObjectRootEx,
                             public IDispatchImpl<CZrAcadPopupMenuItem, IDispatch>,
                             public ModelItemLink<CZrUIMenuItem, CZrAcadPopupMenu>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadPopupMenuItem>& Bindings();

    HRESULT SubMenu(IDispatch** menu);

private:
    CComObject<CZrAcadPopupMenu>* m_subMenu = nullptr; // one reference
};

// One menu: its entries by position, and the entries a client adds.
class CZrAcadPopupMenu : public CComObjectRootEx,
                         public IDispatchImpl<CZrAcadPopupMenu, IDispatch>,
                         public ModelItemLink<CZrUIMenuItem, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadPopupMenu>& Bindings();

    HRESULT Entry(const VARIANT& index, IDispatch** entry);
    // Adds a new entry at position Index (appended when Index is not less than the
    // count): 0 an entry running Macro, 1 a separator, 2 a submenu.
    HRESULT AddEntry(int kind, const VARIANT& index, const QString& label, const QString& macro, IDispatch** added);

private:
    std::map<CZrUIMenuItem*, CComObject<CZrAcadPopupMenuItem>*> m_entries; // one reference each
};

// The menus of one group, with the menus a client adds.
class CZrAcadPopupMenus : public CComObjectRootEx,
                          public IDispatchImpl<CZrAcadPopupMenus, IDispatch>,
                          public ModelItemLink<CZrUIMenuItemCollection, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadPopupMenus>& Bindings();

    IDispatch* Group() const { return Parent(); }
    CZrUIMenuItemCollection* Menus() const { return Item(); }
    HRESULT ObjectFor(CZrUIMenuItem* menu, IDispatch** object);

private:
    std::map<CZrUIMenuItem*, CComObject<CZrAcadPopupMenu>*> m_objects; // one reference each
};

// The menus on the menu bar, by position.
class CZrAcadMenuBar : public CComObjectRootEx, public IDispatchImpl<CZrAcadMenuBar, IDispatch>
{
public:
    void FinalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadMenuBar>& Bindings();

private:
    std::map<CZrUIMenuItem*, CComObject<CZrAcadPopupMenu>*> m_objects; // one reference each
};

// Makes the menu bar with one reference for the caller (the Application object's factory).
HRESULT CreateAutomationMenuBar(IDispatch** menuBar);
// Takes every entry and menu automation made out of the groups' lists, the menu
// bar and every menu, rebuilds the menu bar and disposes of them.
void DisposeAutomationMenuItems();
