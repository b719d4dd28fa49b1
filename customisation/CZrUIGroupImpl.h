#pragma once

#include "customisation/CZrUIAcceleratorImpl.h"
#include "customisation/CZrUIButtonImpl.h"
#include "customisation/CZrUIDoubleClickActionImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/CZrUITabletMenuImpl.h"
#include "customisation/CZrUITempOverrideKeyImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/UIXmlNode.h"
#include "platform/kernel/CZrUIGroup.h"

#include <array>
#include <map>
#include <vector>

class CZrUIImpl;

// One customisation group and its file. The sections whose families are not
// modelled here (none now) are kept as read and written back unchanged, so no
// entry of the user's is lost on a save.
class CZrUIGroupImpl : public CZrUIGroup
{
public:
    enum UidCounter
    {
        MenuItemCounter,
        ToolbarItemCounter,
        ButtonCounter,
        TempOverrideKeyCounter,
        AcceleratorCounter,
        TabletMenuCounter,
        DoubleClickActionCounter,
        UidCounterCount
    };

    // The eight button collections: the mouse's four modifier combinations
    // (none, Shift, Ctrl, Ctrl+Shift), then the tablet's.
    enum ButtonCollection
    {
        MouseClicks,
        MouseShiftClicks,
        MouseCtrlClicks,
        MouseCtrlShiftClicks,
        TabletClicks,
        TabletShiftClicks,
        TabletCtrlClicks,
        TabletCtrlShiftClicks,
        ButtonCollectionCount
    };

    explicit CZrUIGroupImpl(CZrUIImpl& root);
    CZrUIGroupImpl(CZrUIImpl& root, const CZrString& name, const CZrString& fileName);
    ~CZrUIGroupImpl() override;
    CZrUIGroupImpl(const CZrUIGroupImpl&) = delete;
    CZrUIGroupImpl& operator=(const CZrUIGroupImpl&) = delete;

    CZrString GetName() const override { return m_name; }
    CZrString GetFileName() const override { return m_fileName; }
    bool IsMainGroup() const override { return m_main; }
    CZrUIIterator<CZrUIWorkspace>* GetWorkspaceIterator() const override { return nullptr; }
    CZrUIItemDefinitionCollection* GetItemDefinitions() override { return &m_definitions; }
    CZrUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    CZrUIMenuItemCollection* GetMenus() override { return &m_menus; }
    CZrUIMenuItemCollection* GetContextMenus() override { return &m_contextMenus; }
    CZrUIDoubleClickActionsCollection* GetDoubleClickActions() override { return &m_doubleClickActions; }
    CZrUIButtonsCollection* GetButtons() override { return GetMouseClicks(); }
    CZrUIButtonsCollection* GetMouseClicks() override { return &m_buttons[MouseClicks]; }
    CZrUIButtonsCollection* GetMouseShiftClicks() override { return &m_buttons[MouseShiftClicks]; }
    CZrUIButtonsCollection* GetMouseCtrlClicks() override { return &m_buttons[MouseCtrlClicks]; }
    CZrUIButtonsCollection* GetMouseCtrlShiftClicks() override { return &m_buttons[MouseCtrlShiftClicks]; }
    CZrUIAcceleratorsCollection* GetAccelerators() override { return &m_accelerators; }
    CZrUITabletMenusCollection* GetTabletMenus() override { return &m_tabletMenus; }
    CZrUIButtonsCollection* GetTabletClicks() override { return &m_buttons[TabletClicks]; }
    CZrUIButtonsCollection* GetTabletShiftClicks() override { return &m_buttons[TabletShiftClicks]; }
    CZrUIButtonsCollection* GetTabletCtrlClicks() override { return &m_buttons[TabletCtrlClicks]; }
    CZrUIButtonsCollection* GetTabletCtrlShiftClicks() override { return &m_buttons[TabletCtrlShiftClicks]; }
    CZrUITempOverrideKeysCollection* GetTempOverrideKeys() override { return &m_tempOverrideKeys; }
    CZrUIItemDefinition* GetMiddleButtonDefinition() const override { return m_middleButton; }
    void SetMiddleButtonDefinition(CZrUIItemDefinition* definition) override;

    void SetMainGroup(bool main) { m_main = main; }
    // A group whose file could not be read is never written back over it.
    void SetKeepFile(bool keep) { m_keepFile = keep; }
    bool KeepsFile() const { return m_keepFile; }
    // Whether the last load found its file nested too deep to read and renamed
    // it aside (reported once, then out of every later start's way).
    bool SetFileAside() const { return m_setAside; }
    CZrString GetId() const { return m_id; }
    void SetName(const CZrString& name) { m_name = name; }
    CZrString GetSavePath() const { return m_savePath; }
    const std::vector<CZrString>& GetPartialFiles() const { return m_partialFiles; }
    void AddPartialFile(const CZrString& name);
    void RemovePartialFile(const CZrString& name);
    void RegisterMenuAlias(const CZrString& alias, CZrUIMenuItemImpl* menu);
    CZrUIMenuItemImpl* FindMenuByAlias(const CZrString& text) const;

    CZrUIItemDefinitionCollectionImpl& Definitions() { return m_definitions; }
    CZrUIMenuItemCollectionImpl& Menus() { return m_menus; }
    CZrUIMenuItemCollectionImpl& ContextMenus() { return m_contextMenus; }
    CZrUIToolbarItemCollectionImpl& Toolbars() { return m_toolbars; }
    CZrUITabletMenusCollectionImpl& TabletMenus() { return m_tabletMenus; }
    CZrUITempOverrideKeysCollectionImpl& TempOverrideKeys() { return m_tempOverrideKeys; }
    CZrUIAcceleratorsCollectionImpl& Accelerators() { return m_accelerators; }
    const CZrUIAcceleratorsCollectionImpl& Accelerators() const { return m_accelerators; }
    CZrUIButtonsCollectionImpl& Buttons(ButtonCollection which) { return m_buttons[which]; }
    CZrUIDoubleClickActionsCollectionImpl& DoubleClickActions() { return m_doubleClickActions; }
    CZrUIImpl& Root() const { return m_root; }
    // The next number of a family's generated uids; the stored counter moves on.
    int NextUidNumber(int counter) { return m_uidCounters[std::size_t(counter)]++; }
    // The definition an item of this group uses in place of another group's:
    // the same one when it has no group or is ours, else our definition of that
    // id, made as a copy when we have none.
    CZrUIItemDefinitionImpl* DefinitionForGroup(CZrUIItemDefinitionImpl* definition);
    // The definition of this group that an entry of a foreign file runs: the
    // "MenuMacroID" of the "MacroRef" of its "MenuItem"; null when it names none we have.
    CZrUIItemDefinitionImpl* ForeignMenuItemDefinition(const UIXmlNode& entry);

    // The group file.
    bool WriteXml(UIXmlNode& root) const;
    bool ReadXml(const UIXmlNode& root);
    bool Save(const QString& path) const;
    bool Load(const QString& path);
    bool LoadFile(const QString& path);
    // The group file that LoadFile writes for a menu file of an older or a
    // foreign kind; empty for a group file, which is read where it is.
    static QString ConvertedFileName(const QString& path);
    bool ImportForeignFile(const QString& path);
    bool ImportForeignXml(const UIXmlNode& root);

    // Shortcut keys and buttons a converted menu file brings, added to their
    // collections.
    void AddConvertedShortcut(const CZrString& definitionId, const QString& keys, const CZrString& name);
    void AddConvertedButton(const QString& section, const CZrString& definitionId, int number, const CZrString& name);

    // Change sets: what turns a base group into this one.
    bool SaveChanges(const CZrUIGroupImpl& base, const QString& path) const;
    bool LoadChanges(const QString& path);

private:
    bool ConvertLegacyFile(const QString& path, const QString& suffix);
    void ImportForeignPopMenus(const UIXmlNode* element);
    void ImportForeignToolbars(const UIXmlNode* element);
    void ImportForeignButtons(const UIXmlNode* element, ButtonCollection first);
    void ApplyDefinitionReplacements(const CZrUIDefinitionReplacements& replacements);
    void RepointItems(CZrUIItemDefinitionImpl* from, CZrUIItemDefinitionImpl* to);

    CZrUIImpl& m_root;
    std::vector<CZrString> m_partialFiles;
    CZrUIItemDefinitionCollectionImpl m_definitions;
    CZrUIMenuItemCollectionImpl m_menus;
    CZrUIToolbarItemCollectionImpl m_toolbars;
    CZrUIMenuItemCollectionImpl m_contextMenus;
    // Destroyed before the definitions their cells name.
    CZrUITabletMenusCollectionImpl m_tabletMenus;
    CZrUITempOverrideKeysCollectionImpl m_tempOverrideKeys;
    CZrUIDoubleClickActionsCollectionImpl m_doubleClickActions;
    CZrUIAcceleratorsCollectionImpl m_accelerators;
    std::array<CZrUIButtonsCollectionImpl, ButtonCollectionCount> m_buttons;
    // Section name to the section as read, for the families kept verbatim.
    std::map<QString, UIXmlNode> m_keptSections;
    CZrUIItemDefinitionImpl* m_middleButton = nullptr;
    CZrString m_name;
    CZrString m_id;
    CZrString m_fileName;
    CZrString m_savePath;
    std::map<CZrString, CZrUIMenuItemImpl*> m_menuAliases;
    bool m_main = false;
    bool m_keepFile = false;
    bool m_setAside = false;
    std::array<int, UidCounterCount> m_uidCounters{1, 1, 1, 1, 1, 1, 1};
};

// Whether the path names the main customisation file inside the current
// profile's own folder (whose ".bak" copy the profile upgrade compares with).
bool IsMainCustomizationFileInProfile(const QString& path, const QString& mainFileName, const QString& profileFolder);

// The profile upgrade's merge: the user's changes to the earlier file against
// its baseline are written as a change set, applied to the target file and the
// target saved. False, with the target unchanged, when a step fails.
bool MergeGroupChanges(CZrUIImpl& root, const QString& earlierFile, const QString& baselineFile,
                       const QString& changeSetFile, const QString& targetFile);
