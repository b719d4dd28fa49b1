/*
 * Keeps a tool bar in step with its customisation item, the frame's UI locks and the Tool Matrix
 * panel it can be dragged into. Docking, floating, showing and hiding are written back to the
 * item, except that visibility is left alone while the item sits in the matrix. During a drag,
 * event() takes away the docking areas while the pointer is over the panel and gives them back
 * afterwards, using m_savedAllowedAreas as the memory between mouse events. The frame is looked up
 * from the parent on each use and may be null, in which case the bar acts as a plain QToolBar with
 * no locks.
 */
#include "mainwindow/CZrToolBarImpl.h"

#include "mainwindow/CZrCloseButton.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/kernel/CZrUIToolbarItem.h"
#include "shared/CZrToolBarModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Bits of the value LockUI() returns, tested with &, so both locks can be set at once.
constexpr int kLockDocked = 1;
constexpr int kLockFloating = 4;
// Stored as the item's orientation while the bar floats. Docked bars store the Qt::ToolBarArea
// value, which is 1, 2, 4 or 8, so 16 can't be mistaken for a docked place.
constexpr int kFloatingPlacement = 16;

} // namespace

CZrToolBarImpl::CZrToolBarImpl(QWidget* parent, CZrUIToolbarItem* item) : QToolBar(parent), m_item(item)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setAcceptDrops(true);
    setFloatable(true);
    if (LockUI() & kLockDocked)
        setMovable(false);

    connect(this, &QToolBar::movableChanged, this, &CZrToolBarImpl::OnMovableChanged);
    connect(this, &QToolBar::orientationChanged, this, &CZrToolBarImpl::OnOrientationChanged);
    connect(this, &QToolBar::iconSizeChanged, this, &CZrToolBarImpl::OnIconSizeChanged);
    connect(this, &QToolBar::topLevelChanged, this, &CZrToolBarImpl::OnTopLevelChanged);

    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    // A floating tool bar is a window of its own; without this it would count among the windows
    // that keep the application running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);

    connect(this, &QToolBar::actionTriggered, this, &CZrToolBarImpl::ChangeDefaultAction);
    // The menu entry goes through the customisation model, so that the item,
    // its Tool Matrix entry and the check mark agree.
    QAction* toggle = toggleViewAction();
    // Drops Qt's own connection, which would show or hide the bar directly beside toggleView.
    toggle->disconnect();
    connect(toggle, &QAction::triggered, this, &CZrToolBarImpl::toggleView);
}

// Creates the button on first use. It stays hidden until setVisible puts it on a floating bar; a
// click closes the bar, which ends in setVisible(false) and so reaches the item too.
CZrCloseButton* CZrToolBarImpl::GetCloseButton()
{
    if (!m_closeButton) {
        m_closeButton = new CZrCloseButton(this);
        m_closeButton->hide();
        connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
    }
    return m_closeButton;
}

int CZrToolBarImpl::LockUI() const
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    return frame ? frame->GetLockUI() : 0;
}

void CZrToolBarImpl::toggleView(bool visible)
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    if (frame && frame->GetToolBarModel() && m_item)
        frame->GetToolBarModel()->SetToolbarVisible(m_item, visible);
    else
        setVisible(visible);
}

void CZrToolBarImpl::OnMovableChanged(bool)
{
    // The drag handle comes and goes with movability and changes the size the bar needs.
    resize(sizeHint());
}

void CZrToolBarImpl::OnIconSizeChanged(const QSize&)
{
    resize(sizeHint());
}

void CZrToolBarImpl::OnTopLevelChanged(bool floating)
{
    if (floating) {
        if (m_item)
            m_item->SetOrientation(kFloatingPlacement);
        return;
    }
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    if (!frame)
        return;
    const Qt::ToolBarArea area = frame->toolBarArea(this);
    frame->UpdateToolBarPositions(area);
    if (area != Qt::NoToolBarArea && m_item)
        m_item->SetOrientation(int(area));
}

void CZrToolBarImpl::ChangeDefaultAction(QAction* action)
{
    // A button with a drop-down list shows and repeats the command last chosen from it.
    auto* menu = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
    // Works by parentage: the action must belong to a menu and that menu to a tool button. Other
    // actions leave the buttons as they are.
    auto* button = menu ? qobject_cast<QToolButton*>(menu->parent()) : nullptr;
    if (button)
        button->setDefaultAction(action);
}

void CZrToolBarImpl::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    if (isFloating())
        resize(sizeHint());
}

void CZrToolBarImpl::keyPressEvent(QKeyEvent* event)
{
    // Calls QWidget's handler and marks the event ignored, so that without a command line the key
    // goes on to the parent.
    QWidget::keyPressEvent(event);
    event->ignore();
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    QWidget* line = frame ? frame->GetCommandLineWidget() : nullptr;
    if (!line)
        return;
    // Focus moves first, so the keys that follow go straight to the command line. This key was
    // already delivered here and has to be sent on as a copy; sendEvent returns after delivery, so
    // a copy on the stack is enough.
    line->setFocus();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(line, &copy);
    // Handed over: the frame, next up the chain, must not type it a second time.
    event->accept();
}

// A widget in a QToolBar is shown and hidden through the action addWidget made for it, so the
// button's action has to be found again. Reads m_closeButton directly, as GetCloseButton would
// create the button just by looking.
QWidgetAction* CZrToolBarImpl::FindCloseButtonAction() const
{
    QWidgetAction* found = nullptr;
    if (!m_closeButton)
        return found;
    for (QWidgetAction* action : findChildren<QWidgetAction*>())
        if (action->defaultWidget() == m_closeButton)
            found = action;
    return found;
}

void CZrToolBarImpl::setVisible(bool visible)
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    // Showing is refused until startup is complete, and the item is not touched either; hiding
    // goes through at any time.
    if (visible && frame && !frame->IsStartupComplete())
        return;
    // A tool bar in the Tool Matrix shows there and its own bar stays hidden:
    // hiding the bar (as the end of the drag that dropped it there does) says
    // nothing about whether the user still has the tool bar.
    if (m_item && !m_item->IsInMatrix())
        m_item->SetVisible(visible);
    QWidgetAction* closeAction = FindCloseButtonAction();
    // The close button belongs to a floating bar: it is added at the first showing afloat, and its
    // action is reused later and hidden once the bar is docked.
    if (isFloating() && visible) {
        if (!closeAction)
            closeAction = qobject_cast<QWidgetAction*>(addWidget(GetCloseButton()));
        if (closeAction)
            closeAction->setVisible(true);
    } else if (!isFloating() && closeAction) {
        closeAction->setVisible(false);
    }
    QToolBar::setVisible(visible);
}

void CZrToolBarImpl::OnOrientationChanged(Qt::Orientation orientation)
{
    // Controls and the close button fit only a horizontal tool bar.
    const bool horizontal = orientation == Qt::Horizontal;
    bool changed = false;
    for (QAction* action : actions()) {
        if (qobject_cast<QComboBox*>(widgetForAction(action))) {
            action->setVisible(horizontal);
            changed = true;
        }
    }
    if (QWidgetAction* closeAction = FindCloseButtonAction()) {
        closeAction->setVisible(horizontal);
        changed = true;
    }
    if (changed)
        resize(sizeHint());
}

bool CZrToolBarImpl::IsOverMatrix(const QPoint& globalPoint)
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    if ((LockUI() & kLockDocked) || !frame)
        return false;
    return frame->IsOverVisibleMatrix(globalPoint);
}

// A saved value of -1 means nothing is saved, while 0 is a real value (no areas). With 15 saved,
// the first call sets 15 and clears the memory; a second call with fallback -1 then changes
// nothing, which lets event() call this on each move outside the panel.
void CZrToolBarImpl::RestoreAllowedAreas(int fallback)
{
    const int areas = m_savedAllowedAreas >= 0 ? m_savedAllowedAreas : fallback;
    if (areas >= 0)
        setAllowedAreas(Qt::ToolBarAreas(areas));
    m_savedAllowedAreas = -1;
}

bool CZrToolBarImpl::event(QEvent* event)
{
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    if (isMovable() && frame) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!IsOverMatrix(global)) {
                RestoreAllowedAreas(-1);
            } else {
                // Over the panel the bar may not dock anywhere.
                if (m_savedAllowedAreas < 0)
                    m_savedAllowedAreas = int(allowedAreas());
                setAllowedAreas(Qt::NoToolBarArea);
                if (frame->DragToolBarOverMatrix(global, this))
                    event->accept();
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (IsOverMatrix(global)) {
                frame->DropToolBarIntoMatrix(global, this);
                // If no move over the panel saved the areas before the release, all areas are
                // allowed.
                RestoreAllowedAreas(int(Qt::AllToolBarAreas));
            }
        }
    }
    // Status tips go to the left label of the status bar and stop here; without a status bar the
    // event is left ignored.
    if (event->type() == QEvent::StatusTip) {
        CZrStatusBarImpl* statusBar = frame ? frame->GetStatusBarImpl() : nullptr;
        if (!statusBar) {
            event->ignore();
            return false;
        }
        statusBar->UpdateRefEditLabel(CZrString(static_cast<QStatusTipEvent*>(event)->tip()), true);
        return true;
    }
    const bool handled = QToolBar::event(event);
    // Comes after the base class has handled the release, so the drag is finished before
    // movability changes. A bar left floating is fixed in place if the floating lock is set; one
    // dropped into the matrix is left as it is.
    if (event->type() == QEvent::MouseButtonRelease && isFloating() && !(m_item && m_item->IsInMatrix()))
        setMovable(!(LockUI() & kLockFloating));
    return handled;
}
