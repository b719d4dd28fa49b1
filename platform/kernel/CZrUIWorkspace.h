#pragma once

#include "platform/kernel/CZrString.h"

class CZrUIMenuItemCollection;
class CZrUIToolbarItemCollection;

// How a workspace wants one dock window shown: its title, visibility, whether
// it may dock, where it stands and where it may stand (1 left, 2 right, 4 top,
// 8 bottom, 16 floating). In slot order.
class CZrUIDockableWindow
{
public:
    virtual ~CZrUIDockableWindow() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual int GetAvailableOrientations() const = 0;
    virtual int GetOrientation() const = 0;
    virtual bool SetOrientation(int orientation) = 0;
    virtual bool IsDockable() const = 0;
    virtual void SetDockable(bool dockable) = 0;
    virtual CZrString GetName() const = 0;
    virtual CZrString GetObjectName() const = 0;
};

class CZrUIDockableWindowCollection
{
public:
    virtual ~CZrUIDockableWindowCollection() = default;
    virtual unsigned GetCount() const = 0;
    virtual CZrUIDockableWindow* GetItem(unsigned index) const = 0;
    virtual void RefreshVisibleFromWidgets() = 0;
};

// A named arrangement of the groups' menus, tool bars and dock windows.
class CZrUIWorkspace
{
public:
    virtual ~CZrUIWorkspace() = default;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual CZrString GetDescription() const = 0;
    virtual void SetDescription(const CZrString& description) = 0;
    virtual CZrUIMenuItemCollection* GetMenus() = 0;
    virtual CZrUIToolbarItemCollection* GetToolbars() = 0;
    virtual CZrUIDockableWindowCollection* GetDockableWindows() = 0;
    virtual bool IsStatusBarVisible() const = 0;
    virtual void SetStatusBarVisible(bool visible) = 0;
};
