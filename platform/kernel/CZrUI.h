/*
 * Declares, as pure virtual calls, how the rest of the program reaches the customisation model:
 * looking up and changing its groups and workspaces, making the items they hold, and driving the
 * menus and toolbars. It keeps no state, so what a call does on a null pointer or an unknown name
 * is settled by the implementing class. Objects pass as raw pointers, and many create calls have a
 * release or delete call beside them that takes the same type back.
 */
#pragma once

#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUIIterator.h"

// Declaring the names is enough, as the interface passes these types by pointer; a caller that
// uses their members must include their headers.
class CZrUIAccelerator;
class CZrUIButton;
class CZrUIContext;
class CZrUIDoubleClickAction;
class CZrUIGroup;
class CZrUIItemDefinition;
class CZrUIMenuItem;
class CZrUIMenuItemCollection;
class CZrUIMenuProvider;
class CZrUIReactor;
class CZrUITabletMenu;
class CZrUITempOverrideKey;
class CZrUIToolbarItem;
class CZrUIToolbarItemCollection;
class CZrUIWorkspace;
class QToolBar;

// The root of the customisation model, in slot order: the groups and
// workspaces, the item factory, and the live interface built from them.
class CZrUI
{
public:
    // Virtual, so that deleting through a CZrUI pointer runs the implementing class's destructor
    // as well.
    virtual ~CZrUI() = default;
    // The order of the virtual functions from here on fixes their slots. Inserting or moving one
    // shifts those after it, and code built against the former order would then call the wrong
    // function.
    virtual void Initialize() = 0;
    virtual bool SaveGroups() = 0;
    // The group comes back through a reference to a pointer, beside the success flag, so the
    // caller must pass a pointer variable of exactly this type.
    virtual bool LoadPartialCustomizationFile(const CZrString& path, CZrUIGroup*& group) = 0;
    // Const for the model but not for the result: the definition found can be changed through the
    // pointer. Both arguments are strings, so the compiler does not notice the group name and the
    // id swapped.
    virtual CZrUIItemDefinition* FindDefinition(const CZrString& groupName, const CZrString& id) const = 0;
    virtual CZrUIItemDefinition* CreateDefinition(const CZrString& id, CZrUIContext* context) = 0;
    virtual void ReleaseDefinition(CZrUIItemDefinition* definition) = 0;
    virtual bool RemoveItemDefinition(CZrUIItemDefinition* definition) = 0;
    virtual bool AddGroup(CZrUIGroup* group) = 0;
    // Removes by name, while RemoveWorkspace below takes the object itself.
    virtual bool RemoveGroup(const CZrString& name) = 0;
    virtual CZrUIGroup* GetStartupGroup() const = 0;
    virtual CZrUIGroup* FindGroup(const CZrString& name) const = 0;
    // Handed out as a raw pointer, and no call of this interface takes an iterator back.
    virtual CZrUIIterator<CZrUIGroup>* CreateGroupIterator() const = 0;
    virtual bool AddWorkspace(CZrUIWorkspace* workspace) = 0;
    virtual bool RemoveWorkspace(CZrUIWorkspace* workspace) = 0;
    virtual CZrUIWorkspace* FindWorkspace(const CZrString& name) const = 0;
    virtual CZrUIIterator<CZrUIWorkspace>* CreateWorkspaceIterator() const = 0;
    virtual CZrUIWorkspace* GetCurrentWorkspace() const = 0;
    virtual void SetCurrentWorkspace(CZrUIWorkspace* workspace) = 0;
    virtual CZrString NewUniqueId() const = 0;
    virtual CZrUIGroup* CreateGroup(const CZrString& name, const CZrString& file) = 0;
    virtual CZrUIWorkspace* CreateWorkspace(const CZrString& name, const CZrString& file) = 0;
    // Three strings of one type follow each other here, so their order needs care: object name,
    // command name, then unique id.
    virtual CZrUIMenuItem* CreateMenuItem(int kind, const CZrString& objectName, const CZrString& commandName,
                                          const CZrString& uid) = 0;
    virtual void ReleaseMenuItem(CZrUIMenuItem* item) = 0;
    virtual CZrUIToolbarItem* CreateToolbarItem(int type, const CZrString& uid) = 0;
    virtual void ReleaseToolbarItem(CZrUIToolbarItem* item) = 0;
    virtual CZrUIDoubleClickAction* CreateDoubleClickAction() = 0;
    virtual void DeleteDoubleClickAction(CZrUIDoubleClickAction* action) = 0;
    virtual CZrUIAccelerator* CreateAccelerator() = 0;
    virtual void DeleteAccelerator(CZrUIAccelerator* accelerator) = 0;
    virtual CZrUIButton* CreateButton() = 0;
    virtual void DeleteButton(CZrUIButton* button) = 0;
    virtual CZrUITabletMenu* CreateTabletMenu() = 0;
    virtual void DeleteTabletMenu(CZrUITabletMenu* menu) = 0;
    virtual CZrUITempOverrideKey* CreateTempOverrideKey() = 0;
    virtual void DeleteTempOverrideKey(CZrUITempOverrideKey* key) = 0;
    // Made from a title but deleted by object name. In Qt these are two separate properties, so a
    // caller who wants to delete the toolbar later needs its object name, not the title given
    // here.
    virtual QToolBar* CreateToolbar(const CZrString& title) = 0;
    virtual void DeleteToolbar(const CZrString& objectName) = 0;
    // Default providers are removed by pointer, so whoever adds one has to keep it; the object and
    // command providers below are removed by their class or command name alone.
    virtual void AddDefaultMenuProvider(CZrUIMenuProvider* provider) = 0;
    virtual void RemoveDefaultMenuProvider(CZrUIMenuProvider* provider) = 0;
    virtual void SetObjectMenuProvider(const CZrString& className, CZrUIMenuProvider* provider) = 0;
    virtual void RemoveObjectMenuProvider(const CZrString& className) = 0;
    virtual void SetCommandMenuProvider(const CZrString& commandName, CZrUIMenuProvider* provider) = 0;
    virtual void RemoveCommandMenuProvider(const CZrString& commandName) = 0;
    // kNormal with a value in out, kDone when done, kError for an empty evaluation.
    virtual int MenuCommand(const CZrString& text, CZrString& out) = 0;
    // True when input of one of the asked kinds arrived since the last reset
    // (long operations such as a regeneration stop on it).
    virtual bool HasInputActivity(bool anyMouse, bool wheel, bool move, bool key) = 0;
    // Begins the period HasInputActivity reports on. A long operation has to call this before it
    // starts, or input that came earlier would stop it at its first check.
    virtual void ResetInputActivity() = 0;
    virtual void Reload(bool full) = 0;
    virtual void RebuildMenuBar() = 0;
    virtual void SetCleanScreen(bool on) = 0;
    // A raw pointer does not notice the end of its reactor, so a reactor should be taken off with
    // RemoveReactor before it is destroyed.
    virtual void AddReactor(CZrUIReactor* reactor) = 0;
    virtual void RemoveReactor(CZrUIReactor* reactor) = 0;
    // The external calls repeat the parameters of CreateDefinition, CreateMenuItem and
    // CreateToolbarItem but have delete calls of their own; give an object back through the call
    // that matches the one that made it.
    virtual CZrUIItemDefinition* CreateExternalItemDefinition(const CZrString& id, CZrUIContext* context) = 0;
    virtual void DeleteExternalItemDefinition(CZrUIItemDefinition* definition) = 0;
    virtual CZrUIMenuItem* CreateExternalMenuItem(int kind, const CZrString& objectName, const CZrString& commandName,
                                                  const CZrString& uid) = 0;
    virtual void DeleteExternalMenuItem(CZrUIMenuItem* item) = 0;
    virtual CZrUIToolbarItem* CreateExternalToolbarItem(int type, const CZrString& uid) = 0;
    virtual void DeleteExternalToolbarItem(CZrUIToolbarItem* item) = 0;
    virtual CZrUIMenuItemCollection* GetActiveMenus() const = 0;
    virtual CZrUIToolbarItemCollection* GetActiveToolbars() const = 0;
    virtual bool ShowContextMenu() = 0;
    virtual bool RunDoubleClickAction() = 0;
    virtual bool RunMiddleButtonDoubleClick() = 0;
    // Asked for apart from GetStartupGroup, and nothing in the interface promises that both return
    // the same group.
    virtual CZrUIGroup* GetMainGroup() const = 0;
};
