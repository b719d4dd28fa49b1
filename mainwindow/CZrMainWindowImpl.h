#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrOptionToolBar.h"
#include "shared/CZrMainFrame.h"
#include "shared/CZrToolBarFrame.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include <map>
#include <vector>

class CZrCommandWindow;
class CZrDockWidgetImpl;
class CZrDocumentWindow;
class CZrDocumentWindowManager;
class CZrMatrixToolbar;
class CZrOptionToolBar;
class CZrPropertiesWindow;
class DeferredDockContent;
class CZrStatusBarImpl;
class MainWindowServices;
class QMdiArea;
class QMdiSubWindow;
class QMimeData;

// The main menu bar; the customisation model fills it.
class CZrMenuBarImpl : public QMenuBar
{
public:
    using QMenuBar::QMenuBar;
};

// The program's one top-level window: it hosts the docks with the command window,
// the drawing windows, the menu bar and the status bar, receives the custom
// events that tie documents, the command runner and start-up together, the second
// instance's messages and dropped files, and turns a close request into "_EXIT".
class CZrMainWindowImpl : public QMainWindow,
                          public CZrMainFrame,
                          public CZrToolBarFrame,
                          public OdStaticRxObject<CZrDocumentManagerReactor>
{
    Q_OBJECT

public:
    explicit CZrMainWindowImpl(MainWindowServices* services, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CZrMainWindowImpl() override;

    CZrCommandWindow* GetCommandWindow() const { return m_commandWindow; }
    CZrDockWidgetImpl* GetCommandWindowDock() const { return m_commandDock; }
    QStatusBar* GetStatusBar() const;
    CZrStatusBarImpl* GetStatusBarImpl() const { return m_statusBar; }
    CZrDocumentWindowManager* GetDocumentWindowManager() const { return m_windowManager; }
    CZrOptionToolBar* GetOptionToolBar() const { return m_optionToolBar; }
    // The drawing window of an open document, else null.
    CZrDocumentWindow* GetDocumentWindow(CZrDocument* document) const;
    CZrMenuBarImpl* GetMenuBar() const { return m_menuBar; }
    // Once complete, separate panels may show; the command window then appears
    // unless a saved layout decides otherwise.
    void SetStartupComplete(bool complete);
    bool IsLeftButtonDown() const { return m_leftButtonDown; }
    // While a modal dialog of an add-on runs, the whole frame is disabled:
    // every dock (the command window's only when included), the visible tool
    // bars, the menu bar, the drawings, the active drawing's sheet tabs and
    // the status bar. Enabling gives back exactly what disabling took: what
    // was disabled before stays disabled.
    void SetFrameDisabled(bool disabled, bool includeCommandWindow);
    // Drawings in separate top-level windows ("TopLevelMode"), fixed for the run.
    bool IsSeparateWindowsMode() const override { return m_separateWindows; }

    // The docks of the current variant, in creation order.
    std::vector<CZrDockWidgetImpl*> GetDockWidgets() const;
    // The dock part of a dock of the current variant, else null.
    CZrDockWidgetImpl* GetDockWidgetImpl(QObject* object) const;
    // The dock area of a docked-layout dock; 0 for none.
    int GetDockWidgetArea(CZrDockWidgetImpl* dock) const;
    // Where a dock goes and how it is sized, by name; a size of -1 means none.
    struct DockSetup
    {
        // The Qt dock area it starts in, and the areas it may be moved to.
        int area = 0;
        int allowedAreas = 0;
        CZrString title{};
        // The name its state is saved under; docks are found again by it.
        CZrString name{};
        int minimumWidth = -1;
        int minimumHeight = -1;
        int maximumWidth = -1;
        int maximumHeight = -1;
        // The size it takes when first shown.
        int initialWidth = -1;
        int initialHeight = -1;
        // Whether a restored layout shows it again.
        bool markShowOnRestore = false;
    };
    // Creates the dock of that name around `content`, or gives the existing dock
    // of that name the new content. A new name without content creates nothing
    // and returns null.
    QWidget* AddDockWidget(QWidget* content, const DockSetup& setup);
    // Takes the dock out of the frame; the caller owns it. False when it is not
    // a dock of the current variant.
    bool TakeDockWidget(QWidget* dock);
    bool AcceptsDrop(const QMimeData* data) const;

    // The frame a panel widget belongs to: the nearest ancestor frame.
    static CZrMainWindowImpl* FromWidget(QWidget* widget);
    // The program's frame for panels that are not (yet) inside it; null when none.
    static CZrMainWindowImpl* Instance();
    // The tool-button icon size: the customisation model's, else the style's.
    static QSize ToolbarIconSize(QWidget* widget);
    // LOCKUI: 1 pins the docked tool bars, 4 the floating ones.
    int GetLockUI() const;
    // After LOCKUI changed (CZrToolBarFrame).
    void ApplyToolbarLocks() override;
    // The live tool bars by title, in creation order, each with whether it is shown.
    std::vector<std::pair<CZrString, bool>> ToolBarStates() const;
    // Shows or hides the live tool bar of that title (case ignored) as its menu
    // entry would; false when none has it.
    bool ShowToolBarByTitle(const CZrString& title, bool show);
    // The Tool Matrix panel's part in dragging a tool bar: whether the point is
    // over the visible panel, showing where it would land, and dropping it.
    bool IsOverVisibleMatrix(const QPoint& globalPoint);
    bool DragToolBarOverMatrix(const QPoint& globalPoint, QToolBar* bar);
    void DropToolBarIntoMatrix(const QPoint& globalPoint, QToolBar* bar);
    bool IsMatrixSmallView() const override;
    // The Tool Matrix panel, made with the frame; null once it is gone.
    CZrMatrixToolbar* GetMatrixToolbar() const { return m_matrixToolbar; }
    // The properties palette, built now if it was not yet (it is built the
    // first time it is shown); null once it is gone.
    CZrPropertiesWindow* GetPropertiesWindow() const;
    // The palette if it was built, without building it: a palette never built
    // has nothing to refresh.
    CZrPropertiesWindow* BuiltPropertiesWindow() const;
    bool IsPropertiesWindowShown() const;
    // The Layers panel, shown (and built, the first time) or hidden.
    void ShowLayersWindow(bool show);

    // CZrToolBarFrame
    void SetToolBarModel(CZrToolBarModel* model) override { m_toolBarModel = model; }
    CZrToolBarModel* GetToolBarModel() const override { return m_toolBarModel; }
    QToolBar* CreateToolBar(CZrUIToolbarItem* toolbar) override;
    QToolButton* CreateFlyoutButton(CZrUIToolbarItem* flyout, bool largeButtons, QWidget* parent) override;
    void PlaceToolBar(CZrUIToolbarItem* toolbar, QToolBar* bar) override;
    void UpdateToolBarPositions(Qt::ToolBarArea area) override;
    bool IsStartupComplete() const override { return m_startupComplete; }
    bool HasMatrix() const override;
    bool HasMatrixEntry(const CZrString& uid) const override;
    void AddToolbarToMatrix(CZrUIToolbarItem* toolbar, int index) override;
    void RemoveToolbarFromMatrix(const CZrString& uid) override;
    void SetMatrixToolbarVisible(const CZrString& uid, bool visible) override;
    void SetMatrixLayoutSuspended(bool suspend, bool relayoutIfPending) override;
    QWidget* GetMatrixPanel() const override { return m_matrixToolbar; }
    bool ExpandMatrixToolbar(const CZrString& uid, bool expand) override;
    std::vector<std::pair<QString, QByteArray>> SaveDockStates() const override;
    // The dock's state as the next start should find it (see the definition).
    QByteArray DockStateToKeep(const CZrDockWidgetImpl* dock) const;
    bool RestoreDockState(const QString& name, const QByteArray& state) override;
    void HideDocksButCommandWindow() override;

    // The frame's menu: dock and tool-bar toggles, the tool-bar locks and the
    // tool-bar and customisation commands; none without a drawing.
    QMenu* createPopupMenu() override;

    // CZrMainFrame
    CZrStatusBar* GetStatusBarInterface() override;
    QMenuBar* GetMenuBarWidget() override { return m_menuBar; }
    quintptr GetWindowHandle() override { return quintptr(winId()); }
    QMainWindow* GetMainWindow() override { return this; }
    QMdiArea* GetWorkspace() override { return m_workspace; }
    QWidget* GetCommandLineWidget() override;
    QScrollBar* GetHorizontalScrollBar() override;
    QScrollBar* GetVerticalScrollBar() override;
    CZrString GetCommandLineInput() override;
    void PostKeysToCommandLine(const CZrString& text) override;
    void ShowPropertiesWindow(bool show) override;
    void ShowCommandWindow(bool show) override;
    void ShowMatrixToolbar(bool show) override;
    bool IsTextWindowFocused() override;
    void ClearCommandHistory() override;
    void ShowTextWindow(bool show) override;
    void AddDockWidget(QWidget* dock, int area, bool markShowOnRestore) override;
    void RemoveDockWidget(QWidget* dock) override;
    int GetCommandWindowInfo(CZrCommandWindowInfo& info) override;
    void Reserved20() override {}

    // Document windows follow the documents.
    void DocumentCreated(CZrDocument* document) override;
    void DocumentActivated(CZrDocument* document) override;
    void DocumentDestroyed(CZrDocument* document, const CZrString& fileName) override;
    void DocumentToBeDeactivated(CZrDocument* document) override;

public slots:
    void handleMessage(const QString& message, bool& handled);
    void OnToolbarConfig();
    void OnCustomize();
    void OnLockFloatingToolbar();
    void OnLockDockingToolbar();

signals:
    void needToShow();
    void resumeOS();
    void suspendOS();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A drawing's view takes input and shows the drawing cursor.
    static void ShowDrawingCursor(QWidget& view);
    void HandleDocumentEvent(QEvent* event);
    void OpenForwardedDrawing(QEvent* event);
    void OnActiveDocumentChanged(QWidget* window);
    CZrDocumentWindow* ActiveDocumentWindow() const;
    void OpenFileList(QEvent* event);
    void RunItems(const class CommandItems& items);
    // The "Options" panel that floats on its own, for "OptionsToolbarMode" 1.
    void CreateFloatingOptionsPanel(CZrOptionToolBar* bar);
    // The live tool bars docked in the area, in the layout's order.
    std::vector<class CZrToolBarImpl*> ToolBarsInArea(Qt::ToolBarArea area) const;

    MainWindowServices* m_services;
    CZrDocumentWindowManager* m_windowManager = nullptr;
    QMdiArea* m_workspace = nullptr;
    CZrCommandWindow* m_commandWindow = nullptr;
    CZrDockWidgetImpl* m_commandDock = nullptr;
    CZrMenuBarImpl* m_menuBar = nullptr;
    CZrStatusBarImpl* m_statusBar = nullptr;
    QPointer<CZrOptionToolBar> m_optionToolBar;
    std::map<CZrDocument*, QPointer<CZrDocumentWindow>> m_documentWindows;
    bool m_separateWindows = false;
    bool m_showCommandWindowAtStart = false;
    bool m_leftButtonDown = false;
    bool m_startupComplete = false;
    CZrToolBarModel* m_toolBarModel = nullptr;
    bool m_forwardingKey = false;
    QPointer<CZrMatrixToolbar> m_matrixToolbar;
    QPointer<DeferredDockContent> m_propertiesContent;
    QPointer<DeferredDockContent> m_layersContent;
    std::vector<QPointer<QWidget>> m_disabledWithFrame;
};
