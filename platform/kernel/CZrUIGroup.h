/*
 * Gives access to the parts of one customisation group: its definitions, the menus and tool bars
 * that use them, the input bindings and the workspaces. The group has no add or remove calls of
 * its own; a caller fetches a collection and changes that. Only pointers to the collection types
 * appear, so forward declarations are enough here and the caller includes the header of the
 * collection it works on.
 */
#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUIIterator.h"

class CZrUIItemDefinition;
class CZrUIItemDefinitionCollection;
class CZrUIToolbarItemCollection;
class CZrUIMenuItemCollection;
class CZrUIDoubleClickActionsCollection;
class CZrUIButtonsCollection;
class CZrUIAcceleratorsCollection;
class CZrUITabletMenusCollection;
class CZrUITempOverrideKeysCollection;
class CZrUIWorkspace;

// One customisation group: command definitions and the item collections that
// use them, as one group file holds them.
class CZrUIGroup
{
public:
    virtual ~CZrUIGroup() = default;
    virtual CZrString GetName() const = 0;
    virtual CZrString GetFileName() const = 0;
    virtual bool IsMainGroup() const = 0;
    // The caller must delete the returned iterator, although the name reads like a plain getter.
    virtual CZrUIIterator<CZrUIWorkspace>* GetWorkspaceIterator() const = 0;
    virtual CZrUIItemDefinitionCollection* GetItemDefinitions() = 0;
    virtual CZrUIToolbarItemCollection* GetToolbars() = 0;
    virtual CZrUIMenuItemCollection* GetMenus() = 0;
    virtual CZrUIMenuItemCollection* GetContextMenus() = 0;
    // The families below are kept in the group file verbatim until their
    // objects exist; until then these answer null.
    virtual CZrUIDoubleClickActionsCollection* GetDoubleClickActions() = 0;
    virtual CZrUIButtonsCollection* GetButtons() = 0;
    // The click families share one collection type, so the compiler will not notice if two of
    // these calls are swapped.
    virtual CZrUIButtonsCollection* GetMouseClicks() = 0;
    virtual CZrUIButtonsCollection* GetMouseShiftClicks() = 0;
    virtual CZrUIButtonsCollection* GetMouseCtrlClicks() = 0;
    virtual CZrUIButtonsCollection* GetMouseCtrlShiftClicks() = 0;
    virtual CZrUIAcceleratorsCollection* GetAccelerators() = 0;
    virtual CZrUITabletMenusCollection* GetTabletMenus() = 0;
    virtual CZrUIButtonsCollection* GetTabletClicks() = 0;
    virtual CZrUIButtonsCollection* GetTabletShiftClicks() = 0;
    virtual CZrUIButtonsCollection* GetTabletCtrlClicks() = 0;
    virtual CZrUIButtonsCollection* GetTabletCtrlShiftClicks() = 0;
    virtual CZrUITempOverrideKeysCollection* GetTempOverrideKeys() = 0;
    virtual CZrUIItemDefinition* GetMiddleButtonDefinition() const = 0;
    virtual void SetMiddleButtonDefinition(CZrUIItemDefinition* definition) = 0;
};
