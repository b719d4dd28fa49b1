#include "mainwindow/CZrWorkspaceImpl.h"

#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrDocumentWindowManager.h"
#include "mainwindow/DocumentSwitch.h"
#include "mainwindow/MainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <utility>

CZrWorkspaceImpl::CZrWorkspaceImpl(MainWindowServices* services, QWidget* parent)
    : QMdiArea(parent), m_services(services)
{
    setObjectName(QStringLiteral("Workspace"));
    setActivationOrder(QMdiArea::CreationOrder);
    setViewMode(QMdiArea::SubWindowView);
}

QMdiSubWindow* CZrWorkspaceImpl::AddSubWindow(QWidget* documentWindow)
{
    QMdiSubWindow* window = addSubWindow(documentWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    // A drawing cannot be kept above the others.
    if (QMenu* menu = window->systemMenu()) {
        const QString stayOnTop = QCoreApplication::translate("QMdiSubWindow", "Stay on &Top");
        for (QAction* action : menu->actions())
            if (action->text() == stayOnTop)
                menu->removeAction(action);
    }
    return window;
}

void CZrWorkspaceImpl::RemoveSubWindow(QWidget* documentWindow)
{
    QMdiSubWindow* window = nullptr;
    for (QMdiSubWindow* candidate : subWindowList())
        if (candidate->widget() == documentWindow)
            window = candidate;
    if (!window)
        return;
    QMdiSubWindow* active = activeSubWindow();
    const Qt::WindowStates noted = active ? active->windowState() : Qt::WindowNoState;
    const bool wasBlocked = blockSignals(true);
    removeSubWindow(window);
    blockSignals(wasBlocked);
    window->removeEventFilter(this);
    window->close();
    // Its own close button may have asked for the close: it goes once that
    // has returned.
    window->deleteLater();
    std::erase_if(m_removed, [](const QPointer<QMdiSubWindow>& removed) { return removed.isNull(); });
    m_removed.emplace_back(window);
    // A maximised layout survives closing a drawing.
    if (QMdiSubWindow* next = activeSubWindow(); next && (noted & Qt::WindowMaximized))
        next->showMaximized();
}

void CZrWorkspaceImpl::DeleteRemovedSubWindows()
{
    const std::vector<QPointer<QMdiSubWindow>> removed = std::exchange(m_removed, {});
    for (const QPointer<QMdiSubWindow>& window : removed)
        delete window.data();
}

void CZrWorkspaceImpl::showEvent(QShowEvent* event)
{
    QMdiArea::showEvent(event);
    // The frame's window sees a click before any widget in it: the focus the
    // click gives activates a drawing before its sub-window hears of it.
    if (QWindow* frame = window()->windowHandle())
        frame->installEventFilter(this);
}

void CZrWorkspaceImpl::NoteActivatingClick(QEvent* event)
{
    if (!m_services)
        return;
    // A press on the title bar of a drawing that is not active makes it
    // active before the release reaches the close button; the close that
    // release runs is then no request to close the drawing. The mark lasts
    // until the release has been handled.
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* under = QApplication::widgetAt(mouse->globalPosition().toPoint());
    QMdiSubWindow* window = nullptr;
    for (QWidget* widget = under; widget && !window; widget = widget->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget); sub && sub->mdiArea() == this)
            window = sub;
    auto* documentWindow = window ? qobject_cast<CZrDocumentWindow*>(window->widget()) : nullptr;
    if (!documentWindow)
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        documentWindow->SetActivatingClick(documentWindow->GetDocument() != m_services->ActiveDocument());
    } else {
        QMetaObject::invokeMethod(
            documentWindow, [documentWindow]() { documentWindow->SetActivatingClick(false); }, Qt::QueuedConnection);
    }
}

bool CZrWorkspaceImpl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            NoteActivatingClick(event);
        return false;
    }
    // The keys that switch and close drawings go the command road, whichever
    // watched object they reach first. The window manager is looked for among
    // the frame's children only for a key: this filter sees every event of
    // the program, each pointer move among them.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* manager = parent() ? parent()->findChild<CZrDocumentWindowManager*>() : nullptr;
        if (CZrDocumentWindowManager::HandleDocumentKey(m_services, manager, event))
            return true;
    }
    if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
        auto* documentWindow = qobject_cast<CZrDocumentWindow*>(window->widget());
        if (event->type() == QEvent::MouseButtonPress && m_services) {
            CZrDocument* active = m_services->ActiveDocument();
            if (active && !m_services->HasQueuedTokens(active) && !window->isEnabled() && documentWindow) {
                window->setEnabled(true);
                window->setFocus();
                auto* press = static_cast<QMouseEvent*>(event);
                QMouseEvent move(QEvent::MouseMove, press->position(), press->globalPosition(), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &move);
                RunDocumentSwitch(*m_services, active, m_services->DocumentNumber(documentWindow->GetDocument()));
            }
        } else if (event->type() == QEvent::WindowStateChange && documentWindow) {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const Qt::WindowStates old = change->oldState();
            const Qt::WindowStates now = window->windowState();
            if (!change->isOverride() && old != now) {
                if ((old & Qt::WindowMinimized) && (now == Qt::WindowNoState || now == Qt::WindowActive))
                    window->setWindowState(Qt::WindowStates(documentWindow->GetRestoreState()) | now);
                else if (now & Qt::WindowMinimized)
                    documentWindow->SetRestoreState(int(old));
            }
        }
    }
    return QMdiArea::eventFilter(watched, event);
}
