#pragma once

#include "customisation/CZrUIContextImpl.h"
#include "customisation/CZrUIDockableWindowImpl.h"
#include "customisation/UIXmlParsedCopy.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/kernel/CZrUI.h"
#include "shared/CZrAddOnToolbars.h"
#include "shared/CZrUIImplEventHandler.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CZrTempOverrideKeyWatcher;
class CZrQtComboBox;
class ToolbarPropertyBoxesFollower;
class CZrUIDockableWindowImpl;
class CZrUIGroupImpl;
class CZrUIItemDefinitionImpl;
class CZrUIMenuItemImpl;
class CZrUIToolbarItemImpl;
class CZrUITempOverrideKeyImpl;
class CZrUIWorkspaceImpl;
class CZrUIAcceleratorImpl;
class CZrDocument;
class CZrToolBarFrame;
class CZrToolBarModel;
class CZrUIToolBarModelImpl;
class CZrUIToolbarItem;
class QToolBar;
class QKeySequence;
class CZrSettings;
class QMenuBar;
class QAction;
class QMainWindow;
class QWidget;

// The root of the customisation model: it owns the groups read from the
// start-up menu file, the profile's main customisation file and the partial
// files that one names, and is the one factory of their items.
class CZrUIImpl : public CZrUI, public CZrAddOnToolbars
{
public:
    // What the root reads from the program around it. Empty functions answer
    // nothing: no profile, no messages shown.
    struct OpenDrawing
    {
        CZrDocument* document = nullptr;
        QString path;
        bool readOnly = false;
        bool hasDatabase = true;
        bool active = false;
    };

    struct Environment
    {
        std::function<QString()> programFolder;
        // The profile's "menu_file" location.
        std::function<QString()> mainCustomizationFile;
        // The current profile's own folder; empty without a profile.
        std::function<QString()> profileFolder;
        std::function<int()> language;
        // The profile's custom icon folder, where icons and the resource files
        // that hold them are looked for first.
        std::function<QString()> customIconFolder;
        // The profile's support folders, looked in after the custom icon folder.
        std::function<QStringList()> supportFolders;
        // Where the groups' files keep their parsed copies (UIXmlParsedCopy.h);
        // none, and every load parses its file.
        std::function<QString()> parsedCopyFolder;
        // A file search for a partial file given by a bare name.
        std::function<QString(const QString&)> findFile;
        // The "Xml error" warning of a file that cannot be read.
        std::function<void(const QString& text)> xmlError;
        // An information box: title and text.
        std::function<void(const QString& title, const QString& text)> information;
        // Connects an action a definition made to the command road (the
        // command window); unset while there is no main window.
        std::function<void(QAction*)> connectAction;
        // The main window, parent of the special tool-bar controls; null before
        // it exists and after it is gone.
        std::function<QWidget*()> mainWindow;
        // The Display preference "UseLargeToolbarsButtons" of the current profile.
        std::function<bool()> largeToolbarButtons;
        // The current profile's settings, which keep the Tool Matrix state of
        // tool bars; null without a profile.
        std::function<CZrSettings*()> profileSettings;
        // The position of a tool bar in the Tool Matrix, by UID; -1 when it is
        // not there or there is no Tool Matrix.
        std::function<int(const QString& uid)> matrixIndexOf;
        // The profile's workspace folders, in search order.
        std::function<QStringList()> workspaceFolders;
        // The current profile's current workspace name, read and written.
        std::function<QString()> currentWorkspaceName;
        std::function<void(const QString&)> setCurrentWorkspaceName;
        // The main window's dock windows by name.
        std::function<std::vector<CZrDockWindowEntry>()> dockWindows;
        // The System preference "3DMousePlugged" of the current profile.
        std::function<bool()> threeDMousePlugged;
        // Whether the main window shows drawings in windows of their own.
        std::function<bool()> separateWindowsMode;
        // The DIESEL value of a text in the active drawing, or the text itself
        // without a drawing.
        std::function<QString(const QString&)> evaluateDiesel;
        // The open drawings in the document manager's order.
        std::function<std::vector<OpenDrawing>()> openDrawings;
        // Makes the drawing the active one through the command road.
        std::function<void(CZrDocument*)> activateDrawing;
        // The fixed profile's recent-file list and opening one of them.
        std::function<QStringList()> recentFiles;
        // Runs `run` (a temporary override key's macro) with what is typed on
        // the command line kept aside and put back after it: holding the key
        // while typing loses no typed letter.
        std::function<void(const std::function<void()>& run)> keepingTypedInput;
        std::function<void(const QString&)> openDrawing;
        // The active drawing's last command; empty without one.
        std::function<QString()> lastCommand;
        // Steps the active drawing's input history back once and gives its text.
        std::function<QString()> previousInput;
        // INPUTHISTORYMODE and SHORTCUTMENU.
        std::function<int()> inputHistoryMode;
        std::function<int()> shortcutMenu;
        // Whether a command is running in the active drawing.
        std::function<bool()> commandRunning;
        // The windows that carry live shortcut keys, in order; empty without a
        // main window.
        std::function<std::vector<QWidget*>()> shortcutHostWindows;
        // Puts the program's own shortcut for one of F2 to F11 on a window.
        std::function<void(QWidget*, int key)> installPredefinedShortcut;
        // The status bar's buttons and the command window's mode, switched with the drawings.
        std::function<void(bool)> setStatusBarButtonsEnabled;
        std::function<void(bool)> setCommandWindowMode;
        // Empties the text typed after the prompt once the root has run it.
        std::function<void()> clearCommandLineInput;
        // INITGETFLAG.
        std::function<int()> initGetFlag;
        // The current profile's tool-button icon size; invalid without a profile.
        std::function<QSize()> toolbarIconSize;
    };

    CZrUIImpl();
    ~CZrUIImpl() override;
    CZrUIImpl(const CZrUIImpl&) = delete;
    CZrUIImpl& operator=(const CZrUIImpl&) = delete;

    void SetEnvironment(Environment environment) { m_environment = std::move(environment); }
    CZrUIContextImpl& Context() { return m_context; }

    void Initialize() override;
    bool SaveGroups() override;
    // Takes down the live tool bars and deletes the groups and workspaces, as
    // the user interface ends (and before a reload). The saved layout stays.
    void Clear();
    bool LoadPartialCustomizationFile(const CZrString& path, CZrUIGroup*& group) override;
    CZrUIItemDefinition* FindDefinition(const CZrString& groupName, const CZrString& id) const override;
    CZrUIItemDefinition* CreateDefinition(const CZrString& id, CZrUIContext* context) override;
    void ReleaseDefinition(CZrUIItemDefinition* definition) override;
    bool RemoveItemDefinition(CZrUIItemDefinition* definition) override;
    bool AddGroup(CZrUIGroup* group) override;
    bool RemoveGroup(const CZrString& name) override;
    CZrUIGroup* GetStartupGroup() const override;
    CZrUIGroup* FindGroup(const CZrString& name) const override;
    CZrUIIterator<CZrUIGroup>* CreateGroupIterator() const override;
    bool AddWorkspace(CZrUIWorkspace* workspace) override;
    bool RemoveWorkspace(CZrUIWorkspace* workspace) override;
    CZrUIWorkspace* FindWorkspace(const CZrString& name) const override;
    CZrUIIterator<CZrUIWorkspace>* CreateWorkspaceIterator() const override;
    CZrUIWorkspace* GetCurrentWorkspace() const override;
    void SetCurrentWorkspace(CZrUIWorkspace* workspace) override;
    CZrString NewUniqueId() const override { return MakeUniqueId(); }
    CZrUIGroup* CreateGroup(const CZrString& name, const CZrString& file) override;
    CZrUIWorkspace* CreateWorkspace(const CZrString& name, const CZrString& file) override;
    CZrUIMenuItem* CreateMenuItem(int kind, const CZrString& objectName, const CZrString& commandName,
                                  const CZrString& uid) override;
    void ReleaseMenuItem(CZrUIMenuItem* item) override;
    CZrUIToolbarItem* CreateToolbarItem(int type, const CZrString& uid) override;
    void ReleaseToolbarItem(CZrUIToolbarItem* item) override;
    // The families below are kept verbatim in their group files until they are built.
    CZrUIDoubleClickAction* CreateDoubleClickAction() override { return nullptr; }
    void DeleteDoubleClickAction(CZrUIDoubleClickAction*) override {}
    CZrUIAccelerator* CreateAccelerator() override { return nullptr; }
    void DeleteAccelerator(CZrUIAccelerator*) override {}
    CZrUIButton* CreateButton() override { return nullptr; }
    void DeleteButton(CZrUIButton*) override {}
    CZrUITabletMenu* CreateTabletMenu() override;
    void DeleteTabletMenu(CZrUITabletMenu* menu) override;
    CZrUITempOverrideKey* CreateTempOverrideKey() override;
    void DeleteTempOverrideKey(CZrUITempOverrideKey* key) override;
    // A tool bar of the main group named `title`, made live and shown.
    QToolBar* CreateToolbar(const CZrString& title) override;
    // A tool-bar item (empty UID) that its group neither saves nor releases:
    // the tool bars made at run time.
    CZrUIToolbarItem* CreateTransientToolbarItem(int type);
    // Hides it, drops it from the live tool bars and every workspace, then
    // releases it.
    void ReleaseTransientToolbarItem(CZrUIToolbarItem* item);
    bool IsTransientToolbarItem(const CZrUIToolbarItem* item) const;
    // Applies the state recorded under the dock's name to a dock the main
    // window has just added; false for an unnamed dock or none recorded.
    bool RestoreDockWidgetState(QWidget* dock);
    // The current workspace's record of the dock of that object name, brought
    // in step with the dock's visibility; null when there is none. The root's
    // own hiding and showing (drawings closed, clean screen) is not the
    // user's choice and leaves the record as it is.
    CZrUIDockableWindowImpl* FindWorkspaceDockableWindow(const CZrString& objectName);
    // The window's geometry (and, while drawings are shown, its layout and
    // docks) taken into the root; nothing in clean-screen mode.
    void SaveDocumentWindowGeometry();
    // With a drawing open: the recorded layout, docks and geometry applied.
    void RestoreDocumentWindowGeometry();
    // The main group's tool bar whose live tool bar has that object name goes;
    // an unknown name changes nothing.
    void DeleteToolbar(const CZrString& objectName) override;
    void AddDefaultMenuProvider(CZrUIMenuProvider* provider) override;
    void RemoveDefaultMenuProvider(CZrUIMenuProvider* provider) override;
    void SetObjectMenuProvider(const CZrString& className, CZrUIMenuProvider* provider) override;
    void RemoveObjectMenuProvider(const CZrString& className) override;
    void SetCommandMenuProvider(const CZrString& command, CZrUIMenuProvider* provider) override;
    void RemoveCommandMenuProvider(const CZrString& command) override;
    int MenuCommand(const CZrString& text, CZrString& out) override;
    bool HasInputActivity(bool anyMouse, bool wheel, bool move, bool key) override;
    void ResetInputActivity() override;
    void Reload(bool full) override;
    void RebuildMenuBar() override;
    void SetCleanScreen(bool on) override;
    void AddReactor(CZrUIReactor* reactor) override;
    void RemoveReactor(CZrUIReactor* reactor) override;
    CZrUIItemDefinition* CreateExternalItemDefinition(const CZrString& id, CZrUIContext* context) override;
    void DeleteExternalItemDefinition(CZrUIItemDefinition* definition) override;
    CZrUIMenuItem* CreateExternalMenuItem(int kind, const CZrString& objectName, const CZrString& commandName,
                                          const CZrString& uid) override;
    void DeleteExternalMenuItem(CZrUIMenuItem* item) override;
    CZrUIToolbarItem* CreateExternalToolbarItem(int type, const CZrString& uid) override;
    void DeleteExternalToolbarItem(CZrUIToolbarItem* item) override;
    CZrUIMenuItemCollection* GetActiveMenus() const override;
    CZrUIToolbarItemCollection* GetActiveToolbars() const override;
    // The right-click menu chosen by SHORTCUTMENU, the running command, the
    // pick-first set and its objects' class; false when nothing was shown or run.
    bool ShowContextMenu() override;
    // The action for the one selected object; false when none ran.
    bool RunDoubleClickAction() override;
    // The first group's middle-button double-click definition; false for none.
    bool RunMiddleButtonDoubleClick() override;
    CZrUIGroup* GetMainGroup() const override;

    // The braced text of a fresh UUID.
    static CZrString MakeUniqueId();
    // The language folder framed by separators, "/english/" for codes outside
    // 1 to 20; code 0 follows the system locale. Without a code, LANGUAGE.
    QString GetLanguageFolderName(int code) const;
    static QString LanguageFolderNameForCode(int code);
    QString GetLanguageFolderName() const;
    // "…/Default Files/StartupMenu/<language>/menu.xml", or the English one
    // when the language has none.
    QString StartupMenuFile() const;
    int GetGroupCount() const { return int(m_groups.size()); }
    bool IsCleanScreen() const { return m_cleanScreen; }
    void SetDocumentMode(int mode) { m_documentMode = mode; }
    int GetDocumentMode() const { return m_documentMode; }
    const std::map<CZrString, CZrUIGroupImpl*>& Groups() const { return m_groups; }
    CZrUIGroupImpl* FindGroupById(const CZrString& id) const;
    CZrUIGroupImpl* StartupGroup() const { return m_startupGroup; }
    CZrUIWorkspaceImpl* CurrentWorkspace() const { return m_currentWorkspace; }

    // The live menu bar: the menus of the current workspace while drawings are
    // open, the start-up group's without one.
    bool BuildMenuBar(QMenuBar* menuBar);
    // Switches between the state with drawings and the one without; the
    // current document mode when nothing changes.
    int SetNoDocumentMode(bool noDocument);
    // The document manager's notices about the first drawing and the last.
    void DocumentCreated(bool isActive);
    void DocumentDestroyed(int remainingDocuments);
    void DocumentCreateCanceled(bool wasActive);
    // The menu of the cursor area; only area 0 has one.
    CZrUIMenuItem* GetAreaMenu(unsigned area) const { return area == 0 ? m_areaMenu : nullptr; }
    void SetAreaMenu(unsigned area, CZrUIMenuItem* menu);
    QString EvaluateDiesel(const QString& text) const;
    bool IsThreeDMousePlugged() const;
    QWidget* MainWindowWidget() const { return MainWindow(); }
    void NotifyMenuAboutToShow(CZrUIMenuItem* item);
    // Live shortcut keys: every accelerator of every group on a new window,
    // then the predefined function keys on the keys left free.
    void InstallShortcuts(QWidget* widget);
    void InstallPredefinedShortcuts(QWidget* widget) const;
    std::vector<QWidget*> ShortcutHostWindows() const;
    // Gives each host window its predefined shortcut for F2 to F11 where no
    // shortcut has the key.
    void RestorePredefinedShortcuts() const;
    // The last accelerator, other than the given one, that binds the key and
    // is not obsolete; null when none does.
    const CZrUIAcceleratorImpl* FindAcceleratorForKey(const QKeySequence& key, const void* except) const;
    const Environment& GetEnvironment() const { return m_environment; }

    // The customised action of a mouse button (2 right, 3 middle) with its
    // modifier index (0 none, 1 Shift, 2 Ctrl, 3 both); a plain right click
    // may act as Enter instead, by SHORTCUTMENU.
    void RunMouseButton(int button, int modifier);
    // A new menu item of the kind gathering the groups' context menus and the
    // providers' menus; null when it would be empty.
    CZrUIMenuItem* BuildContextMenu(int kind, const CZrString& a, const CZrString& b,
                                    const std::vector<OdDbObjectId>& ids);
    // The current prompt's keywords as actions that type them; the option tool
    // bar leaves out "_FENCE". False without keywords.
    bool BuildKeywordActions(QList<QAction*>& actions, bool optionBar);
    CZrDocument* ActiveDocument() const;
    bool IsCommandRunning() const;
    void ClearTypedInput() const;

    // Live tool bars. The model the main frame's tool bars consult.
    CZrToolBarModel* ToolBarModel();
    QSize GetToolbarIconSize() const;
    bool FillToolBar(QToolBar* toolbar, CZrUIToolbarItem* item);
    // A tool bar's property box follows the active drawing's selection and
    // current values from now on.
    void FollowActiveDrawing(CZrQtComboBox* box);
    QToolBar* CreateLiveToolbar(CZrUIGroupImpl* group, CZrUIToolbarItemImpl* item);
    bool RestoreToolbars();
    void PlaceDefaultToolbars();
    void UpdateToolbarIconSizes();
    void SetToolbarVisible(CZrUIToolbarItem* item, bool visible);
    void RemoveLiveToolbar(CZrUIToolbarItem* item);
    void OnToolbarVisibilityChanged(CZrUIToolbarItem* item, bool visible);
    void SyncRootToolbars();
    void ApplyWorkspaceToolbars();
    // After LOCKUI changed: docked bars pinned by 1, floating ones by 4.
    void ApplyToolbarLocks();
    QToolBar* FindLiveToolbar(const CZrString& objectName) const;
    bool IsLiveToolbar(const CZrUIToolbarItem* item) const;
    // Whether the live tool bar of the item's object name was made for this
    // very item: a second copy of a group carries the same object names.
    bool ShowsLiveToolbar(const CZrUIToolbarItem* item) const;
    void SaveWindowState();
    void RestoreWindowState();

    // CZrAddOnToolbars
    std::vector<Entry> ListToolbars(bool matrixOnly) override;
    int LoadCustomizationGroup(const CZrString& file) override;
    int RemoveToolbar(const CZrString& name) override;
    int SetToolbarVisibleByName(const CZrString& name, bool show) override;
    int AddToolbarToMatrix(const CZrString& name, int index) override;
    int RemoveToolbarFromMatrix(const CZrString& name) override;
    int IsMatrixToolbarExpanded(const CZrString& name, int& expanded) override;
    int ExpandMatrixToolbar(const CZrString& name, bool expand) override;
    int GetToolbarPlacement(const CZrString& name, int& code) override;
    int PlaceToolbar(const CZrString& name, int code, int x, int y) override;
    int GetMatrixPlacement(int& code) override;
    int PlaceMatrix(int code) override;
    int ShowAllToolbars(bool show) override;
    int ToolbarExists(const CZrString& name, bool& exists) override;

    // Main window state in the profile's settings, group "window".
    void SetLayout(const QByteArray& layout) { m_layout = layout; }
    void SetGeometry(const QByteArray& geometry) { m_geometry = geometry; }
    void SetDockState(const QString& name, const QByteArray& state) { m_dockStates[name] = state; }
    void SetFloatingToolbars(const QStringList& names) { m_floatingToolbars = names; }
    QStringList FloatingToolbars() const { return m_floatingToolbars; }
    bool IsLayoutEmpty() const { return m_layout.isEmpty(); }
    QByteArray GetLayout() const { return m_layout; }
    QByteArray GetGeometry() const { return m_geometry; }
    void SaveState(CZrSettings& settings) const;
    void LoadState(CZrSettings& settings);
    // The layout under the customisation file's own group and the plain one;
    // an empty file name stands for the profile's main customisation file.
    void SaveLayout(CZrSettings& settings, const QString& file) const;
    void LoadLayout(CZrSettings& settings, const QString& file);

    // Used by the groups and items of this root.
    CZrUITempOverrideKeyImpl* NewTempOverrideKey(const CZrString& uid);
    CZrUIItemDefinitionImpl* NewDefinition(const CZrString& id, CZrUIContext* context, bool external = false);
    void RemoveMenuFromWorkspaces(CZrUIMenuItemImpl* item);
    void RemoveToolbarFromWorkspaces(CZrUIToolbarItemImpl* item);
    // Deletes a group that was read but not taken in, once nothing of the
    // root's refers to its items any more.
    void DiscardRefusedGroup(CZrUIGroupImpl* group);
    // The loaded group that SaveGroups writes to `file`; null when none does.
    const CZrUIGroupImpl* GroupWritingTo(const QString& file) const;
    void ToolbarVisibilityChanged(CZrUIToolbarItem* item, bool changed);
    void RegisterResourceFile(const CZrString& name);
    QStringList IconSearchFolders() const;
    // Whether an icon file is there. While the live tool bars are made in one
    // go a folder found missing is not asked again: each button's icon name is
    // tried in every search folder, where most have no such sub-folder.
    bool IconFileExists(const QString& path) const;
    void ReportXmlError(const QString& text) const;
    // Puts the shipped main customisation file where the profile's was set
    // aside; false when there is none to put there.
    bool RestoreShippedMainFile(const QString& mainFile) const;
    void ConnectAction(QAction* action) const;
    QWidget* MainWindow() const;
    // The top-level window that holds the active drawing's window: the main
    // frame, or in separate-windows mode the drawing's own window; the main
    // frame without a drawing.
    QMainWindow* DocumentTopLevelWindow() const;
    bool UsesLargeToolbarButtons() const;
    CZrSettings* ProfileSettings() const;
    int MatrixIndexOf(const QString& uid) const;
    QString MainFileName() const;
    QString ProfileFolder() const;
    QString ParsedCopyFolder() const;
    // Starts parsing the start-up and main customisation files on a thread of
    // their own, for the next Initialize to take (as early in a start as the
    // profile names the main file).
    void ParseFilesAhead();
    // The tree of `path` parsed ahead (UIXmlFilesParsedAhead::Take); false
    // when there is none to take.
    bool TakeParsedAhead(const QString& path, UIXmlNode& root);

private:
    CZrToolBarFrame* ToolBarFrame() const;
    // The group marked as the main one, searched in name order.
    CZrUIGroupImpl* FindMainGroupInMap() const;
    void AddLiveToolbar(CZrUIToolbarItemImpl* item);
    // Acts on every top-level tool bar named so (name or UID, case ignored):
    // kNormal when one matched, else kError (also without a main window when one
    // is needed).
    int ForEachMatchingToolbar(const CZrString& name, bool needsMainWindow,
                               const std::function<void(CZrUIToolbarItemImpl&)>& act);
    // The item's visible flag and its live tool bar (or Tool Matrix entry).
    void ShowToolbarItem(CZrUIToolbarItemImpl& item, bool show);
    // Every tool bar of the groups has its live tool bar, shown as its item says.
    void RefreshLiveToolbars();
    void EraseLiveToolbar(const CZrUIToolbarItem* item);
    void InstallTempOverrideKeys();
    void LoadWorkspaces();
    void EnterDocuments();
    void LeaveDocuments();
    // "window/" and the customisation file in native separators; empty when
    // neither the file nor the profile's main file is known.
    QString LayoutFileGroup(const QString& file) const;
    template <class Notify>
    void NotifyReactors(Notify notify);

    Environment m_environment;
    std::map<CZrString, CZrUIGroupImpl*> m_groups;
    CZrUIContextImpl m_context;
    CZrUIGroupImpl* m_startupGroup = nullptr;
    QByteArray m_layout;
    QByteArray m_geometry;
    std::map<QString, QByteArray> m_dockStates;
    // Made by CreateTransientToolbarItem and not yet released.
    std::vector<CZrUIToolbarItemImpl*> m_transientToolbarItems;
    QStringList m_floatingToolbars;
    bool m_cleanScreen = false;
    CZrUIGroupImpl* m_mainGroup = nullptr;
    std::vector<CZrUIReactor*> m_reactors;
    int m_documentMode = -1;
    std::map<CZrString, CZrUIWorkspaceImpl*> m_workspaces;
    CZrUIWorkspaceImpl* m_currentWorkspace = nullptr;
    CZrUIMenuItem* m_areaMenu = nullptr;
    std::vector<QPointer<QWidget>> m_docksHiddenWithoutDocuments;
    QMap<QString, QString> m_resourceFiles;
    // From ParseFilesAhead until Initialize has read the files.
    std::unique_ptr<UIXmlFilesParsedAhead> m_parsedAhead;
    std::unique_ptr<CZrUIImplEventHandler> m_inputHooks;
    // The live temporary override keys of every group.
    std::unique_ptr<CZrTempOverrideKeyWatcher> m_overrideKeys;
    QPoint m_lastCursorPos;
    // The top-level tool-bar items shown live, in the order they were shown.
    std::vector<CZrUIToolbarItemImpl*> m_liveToolbars;
    // The live tool bars as last found by object name, checked at each use.
    mutable QHash<QString, QPointer<QToolBar>> m_liveToolbarsByName;
    // Set while the live tool bars are made in one go: nothing in that time
    // changes the icon folders (see IconFileExists).
    class IconLookupBatch;
    struct IconLookup
    {
        QStringList folders;
        QHash<QString, bool> folderExists;
    };
    mutable std::unique_ptr<IconLookup> m_iconLookup;
    // Set while the root itself shows and hides tool bars (window state,
    // drawings coming and going, clean screen): no user choice to record.
    bool m_restoring = false;
    std::unique_ptr<CZrUIToolBarModelImpl> m_toolBarModel;
    std::unique_ptr<ToolbarPropertyBoxesFollower> m_propertyBoxes;
    std::vector<CZrUIMenuProvider*> m_defaultMenuProviders;
    std::map<QString, CZrUIMenuProvider*> m_objectMenuProviders;
    std::map<QString, CZrUIMenuProvider*> m_commandMenuProviders;
};
