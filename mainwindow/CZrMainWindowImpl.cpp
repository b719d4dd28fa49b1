#include "mainwindow/CZrMainWindowImpl.h"

#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDockWidget.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/MainWindowServices.h"
#include "shared/CZrCustomEvent.h"
#include "shared/CustomEventTypes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

CZrMainWindowImpl::CZrMainWindowImpl(MainWindowServices* services, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_services(services)
{
    m_workspace = new QMdiArea(this);
    m_workspace->setViewMode(QMdiArea::TabbedView);
    m_workspace->setTabsClosable(false);
    setCentralWidget(m_workspace);

    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(m_services ? m_services->ProgramName().toQString() : QString());

    m_commandWindow = new CZrCommandWindow(m_services, false, nullptr);
    m_menuBar = new CZrMenuBarImpl(this);
    setMenuBar(m_menuBar);

    setDockNestingEnabled(false);
    setDockOptions(QMainWindow::ForceTabbedDocks);

    m_commandDock = new CZrDockWidget(m_services, this);
    m_commandDock->SetName(CZrString("CommandWindow"));
    m_commandDock->setWindowTitle(tr("Command window"));
    m_commandDock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_commandDock->SetMinimumSize(344, 20);
    m_commandDock->setWidget(m_commandWindow);
    addDockWidget(Qt::BottomDockWidgetArea, m_commandDock);

    setStatusBar(new QStatusBar(this));

    setAcceptDrops(true);
    setAnimated(false);
    connect(m_workspace, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { OnActiveDocumentChanged(window); });
    if (layout())
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
    if (m_services)
        m_services->AddDocumentManagerReactor(this);
}

CZrMainWindowImpl::~CZrMainWindowImpl()
{
    if (m_services)
        m_services->RemoveDocumentManagerReactor(this);
}

QStatusBar* CZrMainWindowImpl::GetStatusBar() const
{
    return statusBar();
}

QList<CZrDockWidget*> CZrMainWindowImpl::GetDockWidgets() const
{
    return findChildren<CZrDockWidget*>();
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
    if (show)
        m_commandDock->show();
    else
        m_commandDock->close();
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

void CZrMainWindowImpl::AddDockWidget(QWidget* dock, int area, bool markShowOnRestore)
{
    auto* ourDock = qobject_cast<CZrDockWidget*>(dock);
    if (!ourDock)
        return;
    addDockWidget(Qt::DockWidgetArea(area), ourDock);
    if (markShowOnRestore)
        ourDock->SetStateRestored(true);
}

void CZrMainWindowImpl::RemoveDockWidget(QWidget* dock)
{
    if (auto* ourDock = qobject_cast<QDockWidget*>(dock))
        removeDockWidget(ourDock);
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
        if (statusBar())
            statusBar()->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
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
    case CustomEventTypes::OpenStartupDrawing:
        if (m_services)
            m_services->OpenDocumentOrNew(m_services->StartupDrawingPath());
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
    // The trackers of the document's input engine would see the event here.
}

void CZrMainWindowImpl::OpenForwardedDrawing(QEvent* event)
{
    auto* custom = dynamic_cast<CZrCustomEvent*>(event);
    if (!custom || !m_services)
        return;
    std::unique_ptr<QString> path = custom->TakeText();
    if (!path)
        return;
    if (!m_services->OpenDocument(CZrString(*path), 0))
        m_services->OpenDocumentOrNew(CZrString());
}

void CZrMainWindowImpl::handleMessage(const QString& message, bool& handled)
{
    handled = false;
    QString text = message.simplified();
    const int first = text.indexOf(QLatin1Char('"'));
    if (first >= 0)
        text.remove(first, 1);
    const int last = text.lastIndexOf(QLatin1Char('"'));
    if (last >= 0)
        text.remove(last, 1);
    std::vector<CZrString> arguments;
    for (const QString& part : text.split(QStringLiteral("\" \""), Qt::KeepEmptyParts))
        arguments.emplace_back(part);
    if (!m_services)
        return;
    // Only the drawing is taken from the other instance; its other switches are ignored.
    const CZrString path = m_services->DrawingPathFromArguments(arguments);
    if (path.isEmpty())
        return;
    RunItems(CommandItems().Cancel());
    QCoreApplication::postEvent(this, new CZrCustomEvent(m_services->ActiveDocument(),
                                                         CustomEventTypes::OpenForwardedDrawing,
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
    if (!event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QWidget* line = GetCommandLineWidget();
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
    for (QWidget* widget = childAt(event->position().toPoint()); widget && widget != this; widget = widget->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(widget))
            overDocument = true;
    if (!overDocument && m_services)
        for (const QUrl& url : data->urls())
            m_services->OpenDocument(CZrString(url.toLocalFile()), 0);
    event->acceptProposedAction();
}

void CZrMainWindowImpl::OnActiveDocumentChanged(QMdiSubWindow* window)
{
    if (!window || !m_services)
        return;
    CZrDocument* active = m_services->ActiveDocument();
    CZrDocument* found = nullptr;
    for (const auto& [document, subWindow] : m_documentWindows)
        if (subWindow == window)
            found = document;
    if (!found || found == active)
        return;
    // The active document changes only through the command road.
    if (active && !m_services->HasQueuedTokens(active))
        RunItems(CommandItems()
                     .Cancel()
                     .Cancel()
                     .String(CZrString("_SETACTIVEDOCUMENT"))
                     .String(CZrString("_NU"))
                     .String(CZrString(QString::number(m_services->DocumentNumber(found)))));
    QCoreApplication::sendPostedEvents();
}

void CZrMainWindowImpl::DocumentCreated(CZrDocument* document)
{
    if (!m_services || m_documentWindows.count(document))
        return;
    QWidget* view = m_services->CreateDocumentView(document, nullptr);
    if (!view)
        return;
    QMdiSubWindow* window = m_workspace->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(m_services->DocumentTitle(document).toQString());
    m_documentWindows[document] = window;
    window->showMaximized();
}

void CZrMainWindowImpl::DocumentActivated(CZrDocument* document)
{
    auto found = m_documentWindows.find(document);
    if (found == m_documentWindows.end())
        return;
    if (m_workspace->activeSubWindow() != found->second) {
        const bool wasBlocked = m_workspace->blockSignals(true);
        m_workspace->setActiveSubWindow(found->second);
        m_workspace->blockSignals(wasBlocked);
    }
}

void CZrMainWindowImpl::DocumentDestroyed(CZrDocument* document, const CZrString&)
{
    auto found = m_documentWindows.find(document);
    if (found == m_documentWindows.end())
        return;
    QMdiSubWindow* window = found->second;
    m_documentWindows.erase(found);
    m_workspace->removeSubWindow(window);
    delete window;
}
