#include "mainwindow/CZrMainWindowImpl.h"

#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDockWidgetTopLevel.h"
#include "mainwindow/CZrDockWidgetWin.h"
#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrDocumentWindowManager.h"
#include "mainwindow/CZrOptionToolBar.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "mainwindow/CZrTabBar.h"
#include "mainwindow/CZrFlyoutToolButton.h"
#include "mainwindow/CZrMatrixToolbar.h"
#include "mainwindow/CZrMatrixToolbarWidget.h"
#include "mainwindow/CZrPropertiesWindow.h"
#include "mainwindow/CZrLayersPanel.h"
#include "mainwindow/DeferredDockContent.h"
#include "mainwindow/CZrToolBarImpl.h"
#include "platform/kernel/CZrUI.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIToolbarItem.h"
#include "platform/kernel/widgets/CZrMenu.h"
#include "shared/CZrToolBarModel.h"
#include "mainwindow/CZrWorkspaceImpl.h"
#include "mainwindow/CZrFileListEvent.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/DocumentSwitch.h"
#include "mainwindow/MainWindowServices.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"
#include "shared/InstanceArguments.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {
// The palette's width when first shown, before the user has sized it.
constexpr int kPropertiesFirstWidth = 300;

// A dock's state record starts with whether the dock was shown when it was
// saved; only then does the record carry a size the dock was laid out at.
bool SavedWhileShown(const QByteArray& record)
{
    return !record.isEmpty() && record.at(0) != 0;
}

// How far in from the drawing area's corner the floating options panel opens.
constexpr int kOptionsPanelInset = 10;

// Moves the window it watches to where `place` answers the first time the
// window is about to show; a window the user has moved since stays there.
class FirstShowPlacement : public QObject
{
public:
    FirstShowPlacement(QObject* parent, std::function<std::optional<QPoint>()> place)
        : QObject(parent), m_place(std::move(place))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && !m_placed) {
            if (const std::optional<QPoint> at = m_place()) {
                window->move(*at);
                m_placed = true;
            }
        }
        return false;
    }

private:
    std::function<std::optional<QPoint>()> m_place;
    bool m_placed = false;
};
} // namespace

CZrMainWindowImpl::CZrMainWindowImpl(MainWindowServices* services, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_services(services)
{
    m_separateWindows = m_services && m_services->IsSeparateWindowsMode();
    m_windowManager = new CZrDocumentWindowManager(this, m_services, m_separateWindows);
    m_workspace = m_windowManager->GetWorkspace();

    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(m_services ? m_services->ProgramName().toQString() : QString());

    m_commandWindow = new CZrCommandWindow(m_services, false, nullptr);
    // The palette is hidden at most starts: it is built the first time it is
    // shown or asked for. It disables itself while a command runs, so an edit
    // cannot change the drawing under the command, also when a command shows it.
    m_propertiesContent = new DeferredDockContent([services = m_services]() {
        auto* palette = new CZrPropertiesWindow(services, nullptr);
        palette->SetDisabledOnCommand(true);
        if (services && services->IsCommandActive(services->ActiveDocument()))
            palette->CommandAlreadyRunning();
        return palette;
    });
    m_menuBar = new CZrMenuBarImpl(this);
    setMenuBar(m_menuBar);

    setDockNestingEnabled(false);
    setDockOptions(QMainWindow::ForceTabbedDocks);

    AddDockWidget(m_propertiesContent, {.area = Qt::RightDockWidgetArea,
                                        .allowedAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
                                        .title = CZrString(tr("Properties")),
                                        .name = CZrString("PropertyWindow"),
                                        .minimumWidth = 174,
                                        .minimumHeight = 142});
    // Unless it was saved while shown, the palette opens, the first time it is
    // shown, wide enough to show its values beside its labels.
    if (auto* propertiesDock = qobject_cast<CZrDockWidgetWin*>(findChild<QWidget*>(QStringLiteral("PropertyWindow")));
        propertiesDock && (!m_services || !SavedWhileShown(m_services->SavedDockState(CZrString("PropertyWindow"))))) {
        auto sized = std::make_shared<bool>(false);
        connect(propertiesDock, &QDockWidget::visibilityChanged, this, [this, propertiesDock, sized](bool visible) {
            if (!visible || *sized || propertiesDock->isFloating())
                return;
            *sized = true;
            resizeDocks({propertiesDock}, {kPropertiesFirstWidth}, Qt::Horizontal);
        });
    }
    // The Layers panel is built the first time LAYER or a saved layout shows it.
    m_layersContent =
        new DeferredDockContent([services = m_services]() { return new CZrLayersPanel(services, nullptr); });
    AddDockWidget(m_layersContent, {.area = Qt::LeftDockWidgetArea,
                                    .allowedAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
                                    .title = CZrString(tr("Layers")),
                                    .name = CZrString("LayerWindow"),
                                    .minimumWidth = 240,
                                    .minimumHeight = 142});
    AddDockWidget(m_commandWindow, {.area = Qt::BottomDockWidgetArea,
                                    .allowedAreas = Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
                                    .title = CZrString(tr("Command window")),
                                    .name = CZrString("CommandWindow"),
                                    .minimumWidth = 344,
                                    .minimumHeight = 20});
    m_commandDock = GetDockWidgetImpl(findChild<QWidget*>(QStringLiteral("CommandWindow")));
    // Without a saved layout the command window is part of the first screen.
    m_showCommandWindowAtStart =
        m_commandDock && (!m_services || m_services->SavedDockState(m_commandDock->GetName()).isEmpty());
    // The frame is still hidden, so this only lets the docked panel appear with it.
    auto* commandDock = dynamic_cast<CZrDockWidgetWin*>(m_commandDock);
    if (commandDock && m_showCommandWindowAtStart)
        commandDock->QDockWidget::setVisible(true);

    // The option tool bar follows the prompt after every output of the command
    // window. It sits in a dock of its own at the top, or, when the user chose
    // the floating panel, in a panel of its own that shows only while the
    // prompt has options.
    m_optionToolBar = new CZrOptionToolBar(m_services, nullptr);
    if (m_services && m_services->OptionsToolbarMode() == 1) {
        CreateFloatingOptionsPanel(m_optionToolBar);
    } else {
        AddDockWidget(m_optionToolBar, {.area = Qt::TopDockWidgetArea,
                                        .allowedAreas = Qt::TopDockWidgetArea,
                                        .title = CZrString(tr("Options Toolbar")),
                                        .name = CZrString("OptionToolBar")});
        m_optionToolBar->AttachToDock(GetDockWidgetImpl(findChild<QWidget*>(QStringLiteral("OptionToolBar"))));
    }
    m_commandWindow->SetOutputObserver([this]() {
        if (m_optionToolBar)
            m_optionToolBar->UpdateOptions();
    });

    // The Tool Matrix sits in a dock of its own on the left.
    m_matrixToolbar = new CZrMatrixToolbar(m_services, nullptr);
    AddDockWidget(m_matrixToolbar, {.area = Qt::LeftDockWidgetArea,
                                    .allowedAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
                                    .title = CZrString(tr("Tool Matrix")),
                                    .name = CZrString("MatrixToolbarWindow")});
    if (auto* matrixDock =
            qobject_cast<CZrDockWidgetWin*>(findChild<QWidget*>(QStringLiteral("MatrixToolbarWindow")))) {
        connect(matrixDock, &CZrDockWidgetWin::tabified, m_matrixToolbar.data(),
                &CZrMatrixToolbar::onDockWidgetTabified);
        connect(matrixDock, &QDockWidget::topLevelChanged, m_matrixToolbar.data(),
                &CZrMatrixToolbar::onDockWidgetTopLevel);
        connect(matrixDock, &QDockWidget::visibilityChanged, m_matrixToolbar.data(),
                &CZrMatrixToolbar::visibilityChanged);
        connect(matrixDock, &CZrDockWidgetWin::positionChanged, m_matrixToolbar.data(),
                &CZrMatrixToolbar::positionChanged);
    }

    m_statusBar = new CZrStatusBarImpl(m_services, this);
    auto* commandWindowFrame = dynamic_cast<QMainWindow*>(m_commandDock);
    if (m_separateWindows && commandWindowFrame) {
        // Separate windows: the command window's own window carries the status bar.
        QWidget* dock = m_commandDock->GetQWidget();
        dock->setMinimumSize(dock->minimumWidth(), dock->minimumHeight() + m_statusBar->sizeHint().height());
        commandWindowFrame->setStatusBar(m_statusBar);
    } else {
        setStatusBar(m_statusBar);
    }

    setAcceptDrops(true);
    setAnimated(false);
    connect(m_windowManager, &CZrDocumentWindowManager::subWindowActivated, this,
            [this](QWidget* window) { OnActiveDocumentChanged(window); });
    if (layout())
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Closing the command window tells the user that this key brings it back.
    auto* commandWindowKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_9), this);
    commandWindowKey->setObjectName(QStringLiteral("ShowCommandWindowKey"));
    commandWindowKey->setContext(Qt::ApplicationShortcut);
    connect(commandWindowKey, &QShortcut::activated, this, [this]() {
        ShowCommandWindow(true);
        if (m_commandDock && m_commandDock->GetQWidget()->isVisible())
            GetCommandLineWidget()->setFocus(Qt::ShortcutFocusReason);
    });
    if (m_services)
        m_services->AddDocumentManagerReactor(this);
}

void CZrMainWindowImpl::SetFrameDisabled(bool disabled, bool includeCommandWindow)
{
    if (!disabled) {
        for (const QPointer<QWidget>& widget : m_disabledWithFrame)
            if (widget)
                widget->setEnabled(true);
        m_disabledWithFrame.clear();
        return;
    }
    std::vector<QWidget*> parts;
    for (CZrDockWidgetImpl* dock : GetDockWidgets())
        if (includeCommandWindow || dock != m_commandDock)
            parts.push_back(dock->GetQWidget());
    if (auto* optionsPanel = findChild<QDockWidget*>(QStringLiteral("OptionsWidget"), Qt::FindDirectChildrenOnly))
        parts.push_back(optionsPanel);
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisible())
            parts.push_back(bar);
    parts.push_back(menuBar());
    parts.push_back(centralWidget()); // none when the drawings are separate windows
    if (CZrDocumentWindow* active = ActiveDocumentWindow())
        parts.push_back(active->GetTabBar());
    parts.push_back(m_statusBar);
    for (QWidget* part : parts) {
        // Only what is enabled on its own account is taken, and given back.
        if (!part || part->testAttribute(Qt::WA_ForceDisabled))
            continue;
        part->setEnabled(false);
        m_disabledWithFrame.emplace_back(part);
    }
}

void CZrMainWindowImpl::CreateFloatingOptionsPanel(CZrOptionToolBar* bar)
{
    // A panel of its own, unknown to the customisation: it floats and cannot
    // be docked or closed; the bar shows and hides it with the prompt's options.
    auto* panel = new QDockWidget(tr("Options"), this);
    panel->setObjectName(QStringLiteral("OptionsWidget"));
    panel->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    panel->setWidget(bar);
    panel->hide();
    addDockWidget(Qt::LeftDockWidgetArea, panel);
    panel->setFloating(true);
    panel->setAllowedAreas(Qt::NoDockWidgetArea);
    // A floating window of its own would first show at the screen's corner,
    // over the menus: it opens over the corner of the drawing area instead.
    panel->installEventFilter(new FirstShowPlacement(panel, [this]() -> std::optional<QPoint> {
        if (!m_workspace || !m_workspace->isVisible())
            return std::nullopt;
        return m_workspace->mapToGlobal(QPoint(kOptionsPanelInset, kOptionsPanelInset));
    }));
}

CZrMainWindowImpl::~CZrMainWindowImpl()
{
    if (m_services) {
        m_services->RemoveDocumentManagerReactor(this);
        // Where the docks were and how big they were is the next start's layout.
        for (CZrDockWidgetImpl* dock : GetDockWidgets())
            m_services->SaveDockState(dock->GetName(), DockStateToKeep(dock));
    }
    // The base classes take the children down after this body and its members
    // are gone; a signal a child sends meanwhile (the drawing area announcing
    // that no drawing window is active any more) must not reach this frame.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    m_documentWindows.clear();
    // The docks go before the frame's own members they ask about.
    for (CZrDockWidgetImpl* dock : GetDockWidgets())
        delete dock->GetQWidget();
}

void CZrMainWindowImpl::SetStartupComplete(bool complete)
{
    m_startupComplete = complete;
    // Without a saved layout the docked command window opens a few history
    // lines high above its input line, not squeezed to the input line alone.
    if (complete && !m_separateWindows && m_showCommandWindowAtStart && m_commandDock) {
        if (auto* dock = dynamic_cast<CZrDockWidgetWin*>(m_commandDock)) {
            const int title = dock->titleBarWidget()
                                  ? dock->titleBarWidget()->sizeHint().height()
                                  : dock->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dock);
            resizeDocks({dock}, {m_commandWindow->sizeHint().height() + title}, Qt::Vertical);
        }
    }
    if (complete && m_separateWindows && m_showCommandWindowAtStart && m_commandDock) {
        m_showCommandWindowAtStart = false;
        m_commandDock->setVisible(true);
    }
}

QStatusBar* CZrMainWindowImpl::GetStatusBar() const
{
    return m_statusBar;
}

CZrStatusBar* CZrMainWindowImpl::GetStatusBarInterface()
{
    return m_statusBar;
}

CZrDocumentWindow* CZrMainWindowImpl::GetDocumentWindow(CZrDocument* document) const
{
    auto found = m_documentWindows.find(document);
    return found == m_documentWindows.end() ? nullptr : found->second.data();
}

CZrDocumentWindow* CZrMainWindowImpl::ActiveDocumentWindow() const
{
    return m_services ? GetDocumentWindow(m_services->ActiveDocument()) : nullptr;
}

QScrollBar* CZrMainWindowImpl::GetHorizontalScrollBar()
{
    CZrDocumentWindow* window = ActiveDocumentWindow();
    return window ? window->GetHorizontalScrollBar() : nullptr;
}

QScrollBar* CZrMainWindowImpl::GetVerticalScrollBar()
{
    CZrDocumentWindow* window = ActiveDocumentWindow();
    return window ? window->GetVerticalScrollBar() : nullptr;
}

std::vector<CZrDockWidgetImpl*> CZrMainWindowImpl::GetDockWidgets() const
{
    std::vector<CZrDockWidgetImpl*> docks;
    if (m_separateWindows)
        for (CZrDockWidgetTopLevel* dock : findChildren<CZrDockWidgetTopLevel*>())
            docks.push_back(dock);
    else
        for (CZrDockWidgetWin* dock : findChildren<CZrDockWidgetWin*>())
            docks.push_back(dock);
    return docks;
}

CZrDockWidgetImpl* CZrMainWindowImpl::GetDockWidgetImpl(QObject* object) const
{
    if (m_separateWindows) {
        if (auto* dock = qobject_cast<CZrDockWidgetTopLevel*>(object))
            return dock;
        return nullptr;
    }
    if (auto* dock = qobject_cast<CZrDockWidgetWin*>(object))
        return dock;
    return nullptr;
}

int CZrMainWindowImpl::GetDockWidgetArea(CZrDockWidgetImpl* dock) const
{
    auto* docked = dynamic_cast<CZrDockWidgetWin*>(dock);
    return docked ? int(dockWidgetArea(docked)) : 0;
}

QWidget* CZrMainWindowImpl::AddDockWidget(QWidget* content, const DockSetup& setup)
{
    if (setup.name.isEmpty() && m_services)
        m_services->ShowWarning(
            CZrString(QCoreApplication::applicationName()),
            CZrString(tr("Object name is empty for %1 Docking Widget").arg(setup.title.toQString())));

    for (CZrDockWidgetImpl* existing : GetDockWidgets()) {
        if (existing->GetName() != setup.name)
            continue;
        if (content)
            existing->SetContentWidget(content);
        existing->GetQWidget()->setWindowTitle(setup.title.toQString());
        if (auto* docked = dynamic_cast<CZrDockWidgetWin*>(existing))
            docked->setAllowedAreas(Qt::DockWidgetAreas(setup.allowedAreas));
        existing->SetFixedSize(existing->GetQWidget()->width(), existing->GetQWidget()->height());
        return existing->GetQWidget();
    }
    // A new dock needs its content: nothing half-made is left behind.
    if (!content)
        return nullptr;

    // With drawings open the user has arranged the frame: a panel added now
    // must not move the docks and tool bars that are already in place.
    const bool keepLayout = m_services && !m_services->OpenDocuments().empty() && isVisible();
    QByteArray keptState;
    QByteArray keptGeometry;
    std::vector<std::pair<QPointer<QWidget>, QByteArray>> keptDocks;
    if (keepLayout) {
        keptState = saveState();
        for (CZrDockWidgetImpl* existing : GetDockWidgets())
            if (!existing->GetName().isEmpty())
                keptDocks.emplace_back(existing->GetQWidget(), existing->SaveState());
        keptGeometry = saveGeometry();
    }

    const int index = int(GetDockWidgets().size());
    CZrDockWidgetImpl* dock = nullptr;
    if (m_separateWindows) {
        auto* topLevel = new CZrDockWidgetTopLevel(m_services, this, this);
        topLevel->setWindowFlags(Qt::Tool);
        topLevel->setWindowFlags(topLevel->windowFlags() | Qt::CustomizeWindowHint);
        dock = topLevel;
    } else {
        dock = new CZrDockWidgetWin(m_services, this, this);
    }
    QWidget* widget = dock->GetQWidget();
    dock->SetName(setup.name);
    widget->setWindowTitle(setup.title.toQString());
    widget->hide();
    content->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    dock->SetContentWidget(content);
    auto* docked = dynamic_cast<CZrDockWidgetWin*>(dock);
    if (docked)
        docked->setAllowedAreas(Qt::DockWidgetAreas(setup.allowedAreas));
    widget->setProperty("index", index);
    dock->SetMinimumSize(setup.minimumWidth, setup.minimumHeight);
    dock->SetMaximumSize(setup.maximumWidth, setup.maximumHeight);
    if (QSize(setup.minimumWidth, setup.minimumHeight).isValid())
        content->setMinimumSize(setup.minimumWidth, setup.minimumHeight);
    if (QSize(setup.maximumWidth, setup.maximumHeight).isValid())
        content->setMaximumSize(setup.maximumWidth, setup.maximumHeight);
    if (docked)
        addDockWidget(Qt::DockWidgetArea(setup.area), docked);

    // The customisation's record of the dock wins; before it exists, the
    // profile's saved record.
    const bool restored = m_services && m_services->RestoreDockWidgetState(widget);
    const QByteArray saved = restored || !m_services ? QByteArray() : m_services->SavedDockState(setup.name);
    if (restored) {
    } else if (!saved.isEmpty()) {
        dock->RestoreState(saved);
    } else {
        if (setup.markShowOnRestore)
            dock->SetStateRestored(true);
        if (setup.initialWidth >= 0 && setup.initialHeight >= 0)
            dock->SetFixedSize(setup.initialWidth, setup.initialHeight);
        else if (setup.initialWidth >= 0)
            dock->SetFixedSize(setup.initialWidth, widget->height());
    }
    if (keepLayout) {
        restoreState(keptState);
        for (const auto& [kept, record] : keptDocks)
            if (CZrDockWidgetImpl* existing = kept ? GetDockWidgetImpl(kept) : nullptr)
                existing->RestoreState(record);
        for (Qt::ToolBarArea toolBarArea :
             {Qt::TopToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea})
            UpdateToolBarPositions(toolBarArea);
        setWindowState(Qt::WindowNoState);
        restoreGeometry(keptGeometry);
    }
    if (widget->property("on_top").toInt() == 1 && widget->isVisible()) {
        widget->raise();
        widget->setProperty("on_top", 0);
    }
    return widget;
}

bool CZrMainWindowImpl::TakeDockWidget(QWidget* widget)
{
    CZrDockWidgetImpl* dock = GetDockWidgetImpl(widget);
    if (!dock)
        return false;
    // The content stays with whoever gave it.
    if (QWidget* content = dock->GetContentWidget())
        content->setParent(nullptr);
    dock->SetContentWidget(nullptr);
    if (auto* docked = dynamic_cast<CZrDockWidgetWin*>(dock))
        removeDockWidget(docked);
    widget->setParent(nullptr);
    return true;
}

QWidget* CZrMainWindowImpl::GetCommandLineWidget()
{
    return m_commandWindow->GetCommandLine();
}

CZrString CZrMainWindowImpl::GetCommandLineInput()
{
    return m_commandWindow->GetCommandLine()->GetInput();
}

void CZrMainWindowImpl::PostKeysToCommandLine(const CZrString& text)
{
    QCoreApplication::postEvent(m_commandWindow->GetCommandLine(),
                                new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, text.toQString(), false, 1));
}

void CZrMainWindowImpl::ShowCommandWindow(bool show)
{
    if (!m_commandDock)
        return;
    if (show)
        m_commandDock->GetQWidget()->show();
    else
        m_commandDock->GetQWidget()->close();
}

bool CZrMainWindowImpl::IsTextWindowFocused()
{
    return m_commandWindow->IsSecondWindowFocused();
}

void CZrMainWindowImpl::ClearCommandHistory()
{
    m_commandWindow->ClearHistory();
}

void CZrMainWindowImpl::ShowTextWindow(bool show)
{
    m_commandWindow->ShowSecondWindow(show);
}

void CZrMainWindowImpl::AddDockWidget(QWidget* widget, int area, bool markShowOnRestore)
{
    CZrDockWidgetImpl* dock = GetDockWidgetImpl(widget);
    if (!dock)
        return;
    if (auto* docked = dynamic_cast<CZrDockWidgetWin*>(dock))
        addDockWidget(Qt::DockWidgetArea(area), docked);
    if (markShowOnRestore)
        dock->SetStateRestored(true);
}

void CZrMainWindowImpl::RemoveDockWidget(QWidget* dock)
{
    TakeDockWidget(dock);
}

int CZrMainWindowImpl::GetCommandWindowInfo(CZrCommandWindowInfo& info)
{
    return m_commandWindow->GetWindowInfo(info);
}

void CZrMainWindowImpl::RunItems(const CommandItems& items)
{
    if (m_services)
        m_services->RunItems(m_services->ActiveDocument(), CZrExpressionParserData(), items.Chain());
}

bool CZrMainWindowImpl::event(QEvent* event)
{
    const int type = int(event->type());
    switch (type) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_leftButtonDown = true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (layout())
                layout()->update();
            m_leftButtonDown = false;
        }
        break;
    case QEvent::StatusTip:
        if (m_statusBar)
            m_statusBar->UpdateRefEditLabel(CZrString(static_cast<QStatusTipEvent*>(event)->tip()), true);
        else
            event->ignore();
        return true;
    case CustomEventTypes::RunPostedCommand:
        if (m_services)
            m_services->RunPostedCommand();
        return true;
    case CustomEventTypes::OpenForwardedDrawing:
        OpenForwardedDrawing(event);
        return true;
    case CustomEventTypes::OpenFileList:
        OpenFileList(event);
        return true;
    case CustomEventTypes::OpenStartupDrawing:
        if (m_services) {
            // What waited for the drawing follows it, even when opening failed.
            const auto opened = qScopeGuard([this] { m_services->StartupDrawingOpened(); });
            m_services->OpenDocumentOrNew(m_services->StartupDrawingPath());
        }
        return true;
    default:
        if (CustomEventTypes::CarriesDocument(type)) {
            HandleDocumentEvent(event);
            return true;
        }
        break;
    }
    return QMainWindow::event(event);
}

void CZrMainWindowImpl::HandleDocumentEvent(QEvent* event)
{
    // The document may have closed since the event was posted; such events are dropped.
    auto* custom = dynamic_cast<CZrCustomEvent*>(event);
    if (!custom || !m_services || !m_services->IsDocumentOpen(custom->document()))
        return;
    m_services->DeliverDocumentEvent(custom->document(), event);
}

void CZrMainWindowImpl::OpenFileList(QEvent* event)
{
    auto* list = dynamic_cast<CZrFileListEvent*>(event);
    if (!list || !m_services)
        return;
    // Failures are reported by the open itself.
    for (const CZrString& path : list->Paths())
        m_services->OpenDocument(path, list->Flag());
}

void CZrMainWindowImpl::OpenForwardedDrawing(QEvent* event)
{
    auto* custom = dynamic_cast<CZrCustomEvent*>(event);
    if (!custom || !m_services)
        return;
    std::unique_ptr<QString> path = custom->TakeText();
    if (!path)
        return;
    const CZrString found = m_services->FindDrawing(CZrString(*path));
    if (found.isEmpty() || !m_services->OpenDocument(found, 0))
        m_services->OpenDocumentOrNew(CZrString());
}

void CZrMainWindowImpl::handleMessage(const QString& message, bool& handled)
{
    handled = false;
    // Each argument exactly as the other start had it: blanks and line ends
    // inside a path are part of the path.
    std::vector<CZrString> arguments;
    for (const QString& argument : SplitInstanceArguments(message))
        arguments.emplace_back(argument);
    if (!m_services)
        return;
    // Only the drawing is taken from the other instance; its other switches are
    // ignored. It is looked for when the posted event is handled, so that a
    // message about it never shows while the channel is still answering.
    const CZrString path = m_services->DrawingPathFromArguments(arguments);
    if (path.isEmpty())
        return;
    RunItems(CommandItems().Cancel());
    QCoreApplication::postEvent(this,
                                new CZrCustomEvent(m_services->ActiveDocument(), CustomEventTypes::OpenForwardedDrawing,
                                                   new QString(path.toQString())));
    handled = true;
    const bool wasBlocked = signalsBlocked();
    blockSignals(false);
    emit needToShow();
    blockSignals(wasBlocked);
}

void CZrMainWindowImpl::closeEvent(QCloseEvent* event)
{
    // "_EXIT" decides whether and when the program ends.
    event->ignore();
    RunItems(CommandItems().Cancel().Cancel().String(CZrString("_EXIT")));
}

void CZrMainWindowImpl::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (event->isAccepted())
        return;
    // A key the command line itself ignores comes back up to the frame: it is
    // not handed to the line a second time.
    if (m_forwardingKey)
        return;
    if (!event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QWidget* line = GetCommandLineWidget();
        const QScopedValueRollback<bool> forwarding(m_forwardingKey, true);
        line->setFocus();
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       ushort(event->count()));
        QCoreApplication::sendEvent(line, &copy);
        event->accept();
    }
}

bool CZrMainWindowImpl::AcceptsDrop(const QMimeData* data) const
{
    if (!data || !m_services)
        return false;
    CZrDocument* active = m_services->ActiveDocument();
    if (active && m_services->IsCommandActive(active))
        return false;
    static const QStringList accepted = {QStringLiteral("dwg"), QStringLiteral("dxf"), QStringLiteral("lsp"),
                                         QStringLiteral("scr"), QStringLiteral("mcr")};
    for (const QUrl& url : data->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.isFile())
            continue;
        const QString extension = info.fileName().split(QLatin1Char('.'), Qt::KeepEmptyParts).last();
        for (const QString& candidate : accepted)
            if (extension.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

void CZrMainWindowImpl::dragEnterEvent(QDragEnterEvent* event)
{
    if (AcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void CZrMainWindowImpl::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void CZrMainWindowImpl::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CZrMainWindowImpl::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasText() && data->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0) {
        event->ignore();
        return;
    }
    bool overDocument = false;
    for (QWidget* widget = childAt(event->position().toPoint()); widget && widget != this;
         widget = widget->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(widget))
            overDocument = true;
    if (!overDocument && m_services)
        for (const QUrl& url : data->urls())
            m_services->OpenDocument(CZrString(url.toLocalFile()), 0);
    event->acceptProposedAction();
}

void CZrMainWindowImpl::OnActiveDocumentChanged(QWidget* window)
{
    if (!window || !m_services)
        return;
    CZrDocument* active = m_services->ActiveDocument();
    auto* documentWindow = qobject_cast<CZrDocumentWindow*>(window);
    CZrDocument* found = documentWindow ? documentWindow->GetDocument() : nullptr;
    if (!found || found == active)
        return;
    // The active document changes only through the command road.
    // Only posted: this runs inside the window area's own signal, and the
    // switch may close or rebuild what is delivering it.
    if (active && !m_services->HasQueuedTokens(active))
        RunDocumentSwitch(*m_services, active, m_services->DocumentNumber(found));
}

void CZrMainWindowImpl::DocumentCreated(CZrDocument* document)
{
    if (!m_services || GetDocumentWindow(document))
        return;
    auto* window = new CZrDocumentWindow(m_services, document);
    m_documentWindows[document] = window;
    window->SetViewWidget(m_services->CreateDocumentView(document, window));
    QWidget* host = m_windowManager->AddDocumentWindow(window);
    if (host) {
        host->setWindowIcon(windowIcon());
        window->LayoutBottomBars();
    }
    if (QWidget* view = window->GetViewWidget())
        ShowDrawingCursor(*view);
    window->SetTitle(m_services->DocumentPath(document).isEmpty() ? m_services->DocumentTitle(document).toQString()
                                                                  : m_services->DocumentPath(document).toQString(),
                     m_services->IsDocumentReadOnly(document));
    window->UpdateFromDatabase();
    if (m_statusBar)
        m_statusBar->UpdateButtons(document);
}

void CZrMainWindowImpl::DocumentActivated(CZrDocument* document)
{
    CZrDocumentWindow* window = GetDocumentWindow(document);
    if (!window)
        return;
    QWidget* host = window->parentWidget();
    {
        const QSignalBlocker blocker(m_windowManager);
        const bool workspaceBlocked = m_workspace ? m_workspace->blockSignals(true) : false;
        if (host && !host->isVisible()) {
            if (m_separateWindows) {
                host->show();
            } else {
                QMdiSubWindow* active = m_workspace->activeSubWindow();
                if (m_services->OpenDocuments().size() <= 1 || !active || active->isMaximized())
                    host->showMaximized();
                else
                    host->showNormal();
            }
        }
        m_windowManager->ActivateDocumentWindow(window);
        if (m_workspace)
            m_workspace->blockSignals(workspaceBlocked);
    }
    if (host)
        host->setEnabled(true);
    if (QWidget* view = window->GetViewWidget()) {
        ShowDrawingCursor(*view);
        view->setFocus();
        view->update();
    }
    if (m_statusBar)
        m_statusBar->UpdateButtons(document);
}

void CZrMainWindowImpl::DocumentToBeDeactivated(CZrDocument* document)
{
    CZrDocumentWindow* window = GetDocumentWindow(document);
    if (!window)
        return;
    // The frame stays enabled: a drawing in the background still takes what
    // is dragged into it from the active one.
    if (QWidget* view = window->GetViewWidget())
        view->update();
}

void CZrMainWindowImpl::ShowDrawingCursor(QWidget& view)
{
    // The drawing is pointed at with a cross: the view draws no cross-hairs
    // of its own, so the pointer is never hidden.
    view.setEnabled(true);
    view.setCursor(Qt::CrossCursor);
}

void CZrMainWindowImpl::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    auto found = m_documentWindows.find(document);
    if (found == m_documentWindows.end())
        return;
    CZrDocumentWindow* window = found->second.data();
    m_documentWindows.erase(found);
    if (!window)
        return;
    m_windowManager->RemoveDocumentWindow(window);
    delete window;
}

CZrMainWindowImpl* CZrMainWindowImpl::FromWidget(QWidget* widget)
{
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* frame = qobject_cast<CZrMainWindowImpl*>(at))
            return frame;
    return nullptr;
}

CZrMainWindowImpl* CZrMainWindowImpl::Instance()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CZrMainWindowImpl*>(widget))
            return frame;
    return nullptr;
}

QSize CZrMainWindowImpl::ToolbarIconSize(QWidget* widget)
{
    CZrMainWindowImpl* frame = FromWidget(widget);
    if (frame && frame->m_toolBarModel) {
        const QSize size = frame->m_toolBarModel->GetToolbarIconSize();
        if (size.isValid())
            return size;
    }
    // Without a profile the style's tool-bar icons set the measure.
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, widget);
    return QSize(side, side);
}

int CZrMainWindowImpl::GetLockUI() const
{
    return m_services ? m_services->VariableInt("LOCKUI") : 0;
}

void CZrMainWindowImpl::ApplyToolbarLocks()
{
    const int lock = GetLockUI();
    for (CZrToolBarImpl* bar : findChildren<CZrToolBarImpl*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isFloating() || (bar->GetItem() && bar->GetItem()->IsInMatrix())) {
            bar->setMovable(!(lock & 1));
        } else {
            bar->setMovable(!(lock & 4));
            // A floating bar pinned where it docks may not dock anywhere.
            bar->setAllowedAreas((lock & 1) ? Qt::NoToolBarArea : Qt::AllToolBarAreas);
        }
    }
}

std::vector<std::pair<CZrString, bool>> CZrMainWindowImpl::ToolBarStates() const
{
    std::vector<std::pair<CZrString, bool>> states;
    for (CZrToolBarImpl* bar : findChildren<CZrToolBarImpl*>(Qt::FindDirectChildrenOnly))
        states.emplace_back(CZrString(bar->windowTitle()), !bar->isHidden());
    return states;
}

bool CZrMainWindowImpl::ShowToolBarByTitle(const CZrString& title, bool show)
{
    for (CZrToolBarImpl* bar : findChildren<CZrToolBarImpl*>(Qt::FindDirectChildrenOnly)) {
        if (bar->windowTitle().compare(title.toQString(), Qt::CaseInsensitive) != 0)
            continue;
        // Asked for while the user cannot see the Tool Matrix that holds it,
        // the tool bar leaves the panel and shows in the frame: dragged into
        // the panel, its bar was left floating where it was dropped, and goes
        // back where its item places it.
        if (CZrUIToolbarItem* item = bar->GetItem(); show && item && item->IsInMatrix() &&
                                                     item->DropFromHiddenMatrix() && !item->IsInMatrix() &&
                                                     bar->isFloating())
            PlaceToolBar(item, bar);
        bar->toggleView(show);
        return true;
    }
    return false;
}

bool CZrMainWindowImpl::IsOverVisibleMatrix(const QPoint& globalPoint)
{
    if (!m_matrixToolbar || !m_matrixToolbar->isVisible())
        return false;
    if (m_matrixToolbar->IsOverPanel(globalPoint))
        return true;
    m_matrixToolbar->HideDropIndicator();
    return false;
}

bool CZrMainWindowImpl::DragToolBarOverMatrix(const QPoint& globalPoint, QToolBar* bar)
{
    return m_matrixToolbar && m_matrixToolbar->isVisible() && m_matrixToolbar->DragMoveOver(globalPoint, bar);
}

void CZrMainWindowImpl::DropToolBarIntoMatrix(const QPoint& globalPoint, QToolBar* bar)
{
    if (m_matrixToolbar && m_matrixToolbar->isVisible())
        m_matrixToolbar->DropToolbar(globalPoint, bar);
}

bool CZrMainWindowImpl::IsMatrixSmallView() const
{
    return m_matrixToolbar && m_matrixToolbar->IsSmallView();
}

CZrPropertiesWindow* CZrMainWindowImpl::GetPropertiesWindow() const
{
    return m_propertiesContent ? static_cast<CZrPropertiesWindow*>(m_propertiesContent->Content()) : nullptr;
}

CZrPropertiesWindow* CZrMainWindowImpl::BuiltPropertiesWindow() const
{
    return m_propertiesContent ? static_cast<CZrPropertiesWindow*>(m_propertiesContent->BuiltContent()) : nullptr;
}

bool CZrMainWindowImpl::IsPropertiesWindowShown() const
{
    return m_propertiesContent && m_propertiesContent->isVisible();
}

void CZrMainWindowImpl::ShowPropertiesWindow(bool show)
{
    CZrDockWidgetImpl* dock = m_propertiesContent ? GetDockWidgetImpl(m_propertiesContent->parentWidget()) : nullptr;
    if (!dock)
        return;
    dock->setVisible(show);
    if (show)
        if (QWidget* widget = dock->GetQWidget())
            widget->raise();
}

void CZrMainWindowImpl::ShowLayersWindow(bool show)
{
    CZrDockWidgetImpl* dock = m_layersContent ? GetDockWidgetImpl(m_layersContent->parentWidget()) : nullptr;
    if (!dock)
        return;
    dock->setVisible(show);
    if (show)
        if (QWidget* widget = dock->GetQWidget())
            widget->raise();
}

void CZrMainWindowImpl::ShowMatrixToolbar(bool show)
{
    if (CZrDockWidgetImpl* dock = m_matrixToolbar ? GetDockWidgetImpl(m_matrixToolbar->parentWidget()) : nullptr)
        dock->setVisible(show);
}

QToolBar* CZrMainWindowImpl::CreateToolBar(CZrUIToolbarItem* toolbar)
{
    return new CZrToolBarImpl(this, toolbar);
}

QToolButton* CZrMainWindowImpl::CreateFlyoutButton(CZrUIToolbarItem* flyout, bool largeButtons, QWidget* parent)
{
    return new CZrFlyoutToolButton(flyout, largeButtons, parent);
}

std::vector<CZrToolBarImpl*> CZrMainWindowImpl::ToolBarsInArea(Qt::ToolBarArea area) const
{
    std::vector<CZrToolBarImpl*> bars;
    for (CZrToolBarImpl* bar : findChildren<CZrToolBarImpl*>(Qt::FindDirectChildrenOnly))
        if (!bar->isFloating() && toolBarArea(bar) == area && layout()->indexOf(bar) >= 0)
            bars.push_back(bar);
    std::sort(bars.begin(), bars.end(),
              [this](CZrToolBarImpl* a, CZrToolBarImpl* b) { return layout()->indexOf(a) < layout()->indexOf(b); });
    return bars;
}

void CZrMainWindowImpl::PlaceToolBar(CZrUIToolbarItem* item, QToolBar* bar)
{
    if (!item || !bar)
        return;
    const int placement = item->GetOrientation();
    if (placement == 16) {
        addToolBar(bar);
        bar->setFloatable(true);
        bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        bar->move(item->GetDefaultX(), item->GetDefaultY());
        return;
    }
    if (placement != Qt::LeftToolBarArea && placement != Qt::RightToolBarArea && placement != Qt::TopToolBarArea &&
        placement != Qt::BottomToolBarArea)
        return;
    const auto area = Qt::ToolBarArea(placement);
    QToolBar* before = nullptr;
    int row = 0;
    int position = 0;
    for (CZrToolBarImpl* other : ToolBarsInArea(area)) {
        if (other == bar || (m_toolBarModel && other->GetItem() && m_toolBarModel->IsInStartupGroup(other->GetItem())))
            continue;
        // The row is compared before the bar's own break is counted, as the
        // saved rows and orders were recorded that way.
        if (row == item->GetDockRow() && position >= item->GetDockColumn()) {
            before = other;
            break;
        }
        ++position;
        if (toolBarBreak(other)) {
            position = 0;
            ++row;
        }
    }
    if (!before) {
        addToolBar(area, bar);
    } else if (toolBarBreak(before)) {
        removeToolBarBreak(before);
        insertToolBar(before, bar);
        insertToolBarBreak(before);
    } else {
        insertToolBar(before, bar);
    }
}

void CZrMainWindowImpl::UpdateToolBarPositions(Qt::ToolBarArea area)
{
    int row = 0;
    int position = 0;
    for (CZrToolBarImpl* bar : ToolBarsInArea(area)) {
        // The start-up group's bars share the areas but not the count, as when placing.
        if (m_toolBarModel && bar->GetItem() && m_toolBarModel->IsInStartupGroup(bar->GetItem()))
            continue;
        if (toolBarBreak(bar)) {
            ++row;
            position = 0;
        }
        if (CZrUIToolbarItem* item = bar->GetItem()) {
            item->SetDockColumn(position);
            item->SetDockRow(row);
        }
        ++position;
    }
}

QMenu* CZrMainWindowImpl::createPopupMenu()
{
    if (!m_services || m_services->OpenDocuments().empty())
        return nullptr;
    auto* menu = new CZrMenu(this);

    std::map<int, CZrDockWidgetImpl*> docks;
    for (CZrDockWidgetImpl* dock : GetDockWidgets())
        docks[dock->GetQWidget()->property("index").toInt()] = dock;
    for (const auto& [index, dock] : docks) {
        QAction* toggle = dock->GetToggleViewAction();
        const bool blocked = toggle->blockSignals(true);
        toggle->setChecked(dock->GetQWidget()->isVisible());
        toggle->blockSignals(blocked);
        menu->addAction(toggle);
    }
    menu->addSeparator();

    CZrUI* ui = m_toolBarModel ? m_toolBarModel->GetUI() : nullptr;
    std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(ui ? ui->CreateGroupIterator() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        CZrUIGroup* group = groups->Current();
        CZrUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
        std::map<QString, QAction*> byName;
        for (unsigned i = 0; toolbars && i < toolbars->GetCount(); ++i) {
            CZrUIToolbarItem* item = toolbars->GetAt(i);
            if (!item)
                continue;
            const QString objectName = m_toolBarModel->GetObjectName(item).toQString();
            auto* bar = findChild<CZrToolBarImpl*>(objectName, Qt::FindDirectChildrenOnly);
            if (!bar)
                continue;
            QAction* toggle = bar->toggleViewAction();
            connect(toggle, &QAction::triggered, bar, &CZrToolBarImpl::toggleView, Qt::UniqueConnection);
            byName[item->GetName().toQString()] = toggle;
        }
        if (byName.empty())
            continue;
        QMenu* submenu = menu->addMenu(group->GetName().toQString());
        for (const auto& [name, toggle] : byName)
            submenu->addAction(toggle);
    }
    menu->addSeparator();

    const int lock = GetLockUI();
    QMenu* locks = menu->addMenu(tr("Lock Location"));
    QAction* floating = locks->addAction(tr("Floating Toolbars"));
    floating->setCheckable(true);
    floating->setChecked(lock & 4);
    connect(floating, &QAction::triggered, this, &CZrMainWindowImpl::OnLockFloatingToolbar);
    QAction* docked = locks->addAction(tr("Docking Toolbars"));
    docked->setCheckable(true);
    docked->setChecked(lock & 1);
    connect(docked, &QAction::triggered, this, &CZrMainWindowImpl::OnLockDockingToolbar);

    connect(menu->addAction(tr("Toolbars...")), &QAction::triggered, this, &CZrMainWindowImpl::OnToolbarConfig);
    connect(menu->addAction(tr("Customize Interface...")), &QAction::triggered, this, &CZrMainWindowImpl::OnCustomize);
    return menu;
}

void CZrMainWindowImpl::OnToolbarConfig()
{
    RunItems(CommandItems().String(CZrString("_TOOLBARS")));
}

void CZrMainWindowImpl::OnCustomize()
{
    // Called from the tool bar's pop-up menu while that menu is still
    // delivering its signal: the command starts from the event loop, once the
    // menu is closed and gone, as its dialog may run a loop of its own.
    QMetaObject::invokeMethod(
        this, [this] { RunItems(CommandItems().Cancel().Cancel().String(CZrString("_CUSTOMIZE"))); },
        Qt::QueuedConnection);
}

void CZrMainWindowImpl::OnLockFloatingToolbar()
{
    // Transparent and without cancels: a running command goes on.
    if (qobject_cast<QAction*>(sender()))
        RunItems(CommandItems().String(CZrString("'_LOCKUI")).Integer(GetLockUI() ^ 4));
}

void CZrMainWindowImpl::OnLockDockingToolbar()
{
    if (qobject_cast<QAction*>(sender()))
        RunItems(CommandItems().String(CZrString("'_LOCKUI")).Integer(GetLockUI() ^ 1));
}
