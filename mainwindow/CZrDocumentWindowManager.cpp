/*
 * Hosts the drawings' windows in one of two ways fixed at construction: as sub-windows of a
 * workspace inside the frame, or each in a top-level window of its own. For the second way it
 * keeps the list of those windows, the active one and the last size and place, and eventFilter
 * turns their key, activation and close events into commands, a signal or a close of the drawing's
 * window. ActivateDocumentWindow records which window is active, and eventFilter compares against
 * that record. LoadWindowPlacement has to run before the first window is added to affect it.
 */
#include "mainwindow/CZrDocumentWindowManager.h"

#include "mainwindow/CZrDocumentWindow.h"
#include "mainwindow/CZrWorkspaceImpl.h"
#include "mainwindow/CommandItems.h"
#include "mainwindow/DocumentSwitch.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/drawing/OdResBuf.h"
#include "shared/CZrSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kPlacementGroup = QStringLiteral("window");

} // namespace

CZrDocumentWindowManager::CZrDocumentWindowManager(QMainWindow* frame, MainWindowServices* services,
                                                   bool separateWindows)
    : QObject(frame), m_services(services), m_frame(frame), m_separateWindows(separateWindows)
{
    if (!m_separateWindows) {
        m_workspace = new CZrWorkspaceImpl(services, frame);
        frame->setCentralWidget(m_workspace);
        connect(m_workspace, &QMdiArea::subWindowActivated, this, &CZrDocumentWindowManager::OnSubWindowActivated);
    }
}

void CZrDocumentWindowManager::OnSubWindowActivated(QMdiSubWindow* window)
{
    // Qt sends null when no sub-window is active any more; that is not passed on.
    if (window)
        emit subWindowActivated(window->widget());
}

namespace {

// Moves `window` down below the shown frame when it would overlap it,
// keeping it on the frame's screen. False when the frame is not shown or
// leaves no room below it.
bool PlaceBelowFrame(const QWidget* frame, QWidget* window)
{
    if (!frame || !frame->isVisible() || !frame->screen())
        return false;
    const QRect screen = frame->screen()->availableGeometry();
    const int top = frame->frameGeometry().bottom() + 1;
    if (top >= screen.bottom() - 100)
        return false;
    QRect placed = window->geometry();
    if (!placed.intersects(frame->frameGeometry()))
        return true;
    // The offset from the screen's top is kept, so cascaded windows stay staggered. With the
    // screen from 0 to 1079 and the frame ending at 149, top is 150: a window at y 30 moves to
    // 180, and one 1000 high is cut to 900 to end at 1079.
    placed.moveTop(placed.top() + top - screen.top());
    placed.setBottom(std::min(placed.bottom(), screen.bottom()));
    window->move(placed.topLeft());
    window->resize(placed.size());
    return true;
}

} // namespace

QSize CZrDocumentWindowManager::AvailableSize() const
{
    if (!m_separateWindows)
        return m_workspace->size();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

QWidget* CZrDocumentWindowManager::AddDocumentWindow(QWidget* documentWindow)
{
    QWidget* hosting = nullptr;
    if (m_separateWindows) {
        auto* top = new QMainWindow(m_frame);
        // The drawing's window becomes a direct child of top; removing and activating it later
        // find top again through parentWidget().
        top->setCentralWidget(documentWindow);
        top->installEventFilter(this);
        // Closing a drawing's window never ends the program.
        top->setAttribute(Qt::WA_QuitOnClose, false);
        m_topLevelWindows.append(top);
        // The user's shortcut keys and the function keys they leave free.
        if (m_services)
            m_services->InstallShortcuts(top);
        hosting = top;
    } else {
        hosting = m_workspace->AddSubWindow(documentWindow);
    }

    const QSize available = AvailableSize();
    const int H = available.height();
    const int W = available.width();
    // Two thirds of the height, and a width that leaves 30 less free than the height does: for
    // 1920 by 1080, h is 720 and w is 1920 - 1080 + 720 + 30 = 1590, leaving 360 below and 330
    // beside.
    int h = 2 * H / 3;
    int w = std::abs(W - H + h + 30);
    if (m_separateWindows) {
        if (m_activeTopLevel) {
            m_lastWidth = m_activeTopLevel->width();
            m_lastHeight = m_activeTopLevel->height();
        }
        if (m_lastWidth >= 0 && m_lastHeight >= 0) {
            w = m_lastWidth;
            h = m_lastHeight;
        }
    }
    if (m_cascadeY + h + 30 >= H)
        ResetCascade();
    if (m_separateWindows && m_topLevelWindows.size() == 1)
        hosting->move(m_lastX, m_lastY);
    else
        hosting->move(m_cascadeX, m_cascadeY);
    hosting->resize(w, h);
    // The frame with the menus and tool bars stays in sight: a drawing's own
    // window opens below it, where it would otherwise cover it, and is not
    // maximised over it.
    if (m_separateWindows && !PlaceBelowFrame(m_frame, hosting) && (m_lastWidth < 0 || m_lastHeight < 0))
        hosting->setWindowState(hosting->windowState() | Qt::WindowMaximized);
    m_cascadeX += 30;
    m_cascadeY += 30;
    return hosting;
}

void CZrDocumentWindowManager::RemoveDocumentWindow(QWidget* documentWindow)
{
    if (!documentWindow)
        return;
    if (!m_separateWindows) {
        m_workspace->RemoveSubWindow(documentWindow);
        return;
    }
    auto* top = qobject_cast<QMainWindow*>(documentWindow->parentWidget());
    // Detached first, because deleting top would otherwise delete the drawing's window with it.
    documentWindow->setParent(nullptr);
    if (!top)
        return;
    // After the removal the same index names the window that followed. With A, B and C, removing B
    // leaves index 1, which is C; removing C leaves 2, which is past the end and becomes 0, so A
    // is activated.
    qsizetype index = m_topLevelWindows.indexOf(top);
    m_topLevelWindows.removeAll(top);
    if (index < 0 || index >= m_topLevelWindows.size())
        index = 0;
    if (m_activeTopLevel == top) {
        m_activeTopLevel = nullptr;
        if (!m_topLevelWindows.isEmpty())
            m_topLevelWindows.at(index)->activateWindow();
    }
    if (m_topLevelWindows.isEmpty()) {
        m_lastWidth = top->width();
        m_lastHeight = top->height();
        m_lastX = top->x();
        m_lastY = top->y();
    }
    // Without the filter, and already out of the list, top really closes; eventFilter would have
    // refused the close and passed it to the central widget.
    top->removeEventFilter(this);
    top->close();
    delete top;
}

void CZrDocumentWindowManager::ActivateDocumentWindow(QWidget* documentWindow)
{
    if (!documentWindow)
        return;
    if (!m_separateWindows) {
        for (QMdiSubWindow* window : m_workspace->subWindowList())
            if (window->widget() == documentWindow && m_workspace->activeSubWindow() != window)
                m_workspace->setActiveSubWindow(window);
        return;
    }
    // Recorded before activateWindow, so that the activation event finds this window already
    // current and eventFilter does not announce it again.
    m_activeTopLevel = documentWindow->parentWidget();
    if (m_activeTopLevel) {
        // A window the user activated is not activated again: by the time a
        // busy program gets here the user may have gone on to another window
        // (the command window, say), and the keys typed there would follow
        // the focus back.
        if (m_activeTopLevel != m_activatedByUser)
            m_activeTopLevel->activateWindow();
        m_lastWidth = m_activeTopLevel->width();
        m_lastHeight = m_activeTopLevel->height();
    }
}

QWidget* CZrDocumentWindowManager::GetActiveWindow() const
{
    if (!m_separateWindows)
        return m_workspace->activeSubWindow();
    return m_activeTopLevel.data();
}

void CZrDocumentWindowManager::SaveWindowPlacement(CZrSettings* settings) const
{
    if (!m_separateWindows || !settings)
        return;
    settings->SetValue<int>(kPlacementGroup, QStringLiteral("last_document_width"), m_lastWidth);
    settings->SetValue<int>(kPlacementGroup, QStringLiteral("last_document_height"), m_lastHeight);
    settings->SetValue<int>(kPlacementGroup, QStringLiteral("last_document_x"), m_lastX);
    settings->SetValue<int>(kPlacementGroup, QStringLiteral("last_document_y"), m_lastY);
}

void CZrDocumentWindowManager::LoadWindowPlacement(CZrSettings* settings)
{
    if (!m_separateWindows || !settings)
        return;
    const auto read = [&](const char* key, int& member) {
        if (settings->HasKey(kPlacementGroup, QString::fromLatin1(key)))
            member = settings->GetValue<int>(kPlacementGroup, QString::fromLatin1(key));
    };
    read("last_document_width", m_lastWidth);
    read("last_document_height", m_lastHeight);
    read("last_document_x", m_lastX);
    read("last_document_y", m_lastY);
}

// Steps through the open drawings in the order the services list them, wrapping at both ends. With
// 3, 5, 8 and 5 active, forward gives 8 and back gives 3; from 8 forward gives 3. Without an
// active drawing, forward gives 0 and back gives the last; with none open the result is 0.
quint16 CZrDocumentWindowManager::NextDocumentNumber(bool forward) const
{
    std::vector<int> numbers;
    for (CZrDocument* document : m_services->OpenDocuments())
        numbers.push_back(m_services->DocumentNumber(document));
    if (numbers.empty())
        return 0;
    CZrDocument* active = m_services->ActiveDocument();
    const int current = active ? m_services->DocumentNumber(active) : -1;
    auto found = std::find(numbers.begin(), numbers.end(), current);
    if (forward) {
        if (found == numbers.end())
            return 0;
        ++found;
        return quint16(found == numbers.end() ? numbers.front() : *found);
    }
    if (found == numbers.end() || found == numbers.begin())
        return quint16(numbers.back());
    return quint16(*(found - 1));
}

// Handles Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 for the active drawing; true means the event is
// used up. The manager may be null, and the switch then gets number 0. Without services or an
// active drawing the keys go their normal way.
bool CZrDocumentWindowManager::HandleDocumentKey(MainWindowServices* services, const CZrDocumentWindowManager* manager,
                                                 QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    CZrDocument* active = services ? services->ActiveDocument() : nullptr;
    if (!active || !(key->modifiers() & Qt::ControlModifier))
        return false;
    const int code = key->key();
    if (code != Qt::Key_Tab && code != Qt::Key_Backtab && code != Qt::Key_F4)
        return false;
    key->accept();
    // Releases are used up without acting, so one stroke acts on its press alone. Presses are
    // dropped too while the drawing still has queued tokens.
    if (event->type() != QEvent::KeyPress || services->HasQueuedTokens(active))
        return true;
    if (code == Qt::Key_F4) {
        services->RunItems(active, CZrExpressionParserData(), CommandItems::AfterCancel({QStringLiteral("_CLOSE")}));
        return true;
    }
    const bool forward = code == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    RunDocumentSwitch(*services, active, manager ? manager->NextDocumentNumber(forward) : 0);
    return true;
}

bool CZrDocumentWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_topLevelWindows.contains(widget))
        return QObject::eventFilter(watched, event);
    if (HandleDocumentKey(m_services, this, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that produce text, and Up and Down, go to the main frame even though this window
        // has the focus; the rest, such as Left and Right, are handled here as usual.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            QCoreApplication::sendEvent(m_frame, event);
            return true;
        }
        break;
    }
    case QEvent::WindowActivate:
        if (widget != m_activeTopLevel) {
            if (auto* top = qobject_cast<QMainWindow*>(widget)) {
                // Marks the window for the length of the signal only. If ActivateDocumentWindow is
                // called for it meanwhile, it sees the mark and does not activate it a second
                // time; the old value returns at the end of the block.
                const QScopedValueRollback<QPointer<QWidget>> activating(m_activatedByUser, top);
                emit subWindowActivated(top->centralWidget());
            }
            event->ignore();
            // The drawing that stays current (its command runs, say) takes
            // its window back; a window whose drawing became current keeps
            // the activation the user gave it.
            if (m_activeTopLevel && m_activeTopLevel != widget)
                m_activeTopLevel->activateWindow();
            return true;
        }
        break;
    case QEvent::Close:
        if (auto* top = qobject_cast<QMainWindow*>(widget); top && top->centralWidget())
            top->centralWidget()->close();
        // The hosting window itself refuses to close. It stays until RemoveDocumentWindow takes it
        // away, since the drawing's window may have answered the close with a command that has yet
        // to finish.
        event->ignore();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
