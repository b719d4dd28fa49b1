#pragma once

#include "customisation/CZrUIDockableWindowImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "platform/kernel/CZrUIWorkspace.h"

#include <QString>

#include <utility>
#include <vector>

class CZrUIImpl;
class UIXmlNode;

// A workspace: which of the groups' menus and tool bars the menu bar and the
// tool-bar areas show while drawings are open, and how the dock windows
// stand. Its file names the items by group id and UID; the collections hold
// the items those references resolve to, which stay their groups'.
class CZrUIWorkspaceImpl : public CZrUIWorkspace
{
public:
    using Reference = std::pair<QString, QString>; // group id, item UID
    using References = std::vector<Reference>;

    explicit CZrUIWorkspaceImpl(CZrUIImpl* root = nullptr);
    CZrUIWorkspaceImpl(CZrUIImpl* root, const QString& name, const QString& file);
    ~CZrUIWorkspaceImpl() override;
    CZrUIWorkspaceImpl(const CZrUIWorkspaceImpl&) = delete;
    CZrUIWorkspaceImpl& operator=(const CZrUIWorkspaceImpl&) = delete;

    CZrString GetName() const override { return CZrString(m_name); }
    void SetName(const CZrString& name) override { m_name = name.toQString(); }
    CZrString GetDescription() const override { return CZrString(m_description); }
    void SetDescription(const CZrString& description) override { m_description = description.toQString(); }
    CZrUIMenuItemCollection* GetMenus() override { return &m_menus; }
    CZrUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    CZrUIDockableWindowCollection* GetDockableWindows() override;
    bool IsStatusBarVisible() const override { return m_statusBarVisible; }
    void SetStatusBarVisible(bool visible) override { m_statusBarVisible = visible; }

    QString FileName() const { return m_file; }
    CZrUIMenuItemCollectionImpl& Menus() { return m_menus; }
    CZrUIToolbarItemCollectionImpl& Toolbars() { return m_toolbars; }
    CZrUIDockableWindowCollectionImpl& DockableWindows() { return m_docks; }
    const References& MenuReferences() const { return m_menuReferences; }
    const References& ToolbarReferences() const { return m_toolbarReferences; }
    void SetDockSource(CZrDockWindowList docks) { m_docks.SetDockSource(std::move(docks)); }
    // Takes the item out of the list without touching the item.
    void RemoveMenu(CZrUIMenuItemImpl* item);
    void RemoveToolbar(CZrUIToolbarItemImpl* item);

    bool Load(const QString& path);
    bool LoadAndResolve();
    bool Save(const QString& path) const;
    bool SaveToOwnFile();
    bool Read(const UIXmlNode& element);
    void Write(UIXmlNode& document) const;
    bool SaveChanges(const CZrUIWorkspaceImpl& base, const QString& path) const;
    // False when the change set could not be read; nothing is changed then.
    bool LoadChanges(const QString& path);
    void DeleteFile() const;

    static bool WriteListChanges(UIXmlNode& element, const References& current, const References& base);
    static void ReadListChanges(const UIXmlNode* element, References& list);

private:
    CZrUIImpl* m_root = nullptr;
    QString m_name;
    QString m_file;
    References m_menuReferences;
    References m_toolbarReferences;
    CZrUIMenuItemCollectionImpl m_menus;
    CZrUIToolbarItemCollectionImpl m_toolbars;
    QString m_description;
    CZrUIDockableWindowCollectionImpl m_docks;
    bool m_statusBarVisible = true;
    // The file is there but did not read: it stays the user's to mend and is
    // never written over with the empty workspace this session has instead.
    bool m_keepFile = false;
};

// The release upgrade of one workspace file: the user's changes to the earlier
// file (against its ".bak" base copy) are written as a change set and applied
// to the new release's file, which is saved, and the change set removed. False,
// with the new file as it was and the change set kept, when a step fails; an
// unreadable change set is reported through the root.
bool MergeWorkspaceChanges(CZrUIImpl* root, const QString& earlierFile, const QString& baseFile,
                           const QString& changeSetFile, const QString& targetFile);
