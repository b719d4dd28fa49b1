/*
 * Implements tool buttons whose pop-up tool bar opens while the mouse is held down and whose last
 * choice becomes the button's own command. A press starts a timer or opens the flyout at once; the
 * flyout then sends hover events to its children, and on release it records the action under the
 * pointer and forwards the event to its owner button. A nested button hands the choice to the
 * flyout it sits in, and the outermost button triggers it.
 */
#include "mainwindow/CZrFlyoutToolButton.h"

#include "mainwindow/CZrMainWindowImpl.h"
#include "mainwindow/CZrStatusBarImpl.h"
#include "platform/kernel/CZrUIToolbarItem.h"
#include "shared/CZrToolBarModel.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QStyle>

namespace {

constexpr int kFlyoutItem = 2;

} // namespace

CZrFlyoutToolButton::CZrFlyoutToolButton(CZrUIToolbarItem* item, bool largeButtons, QWidget* parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Stored before Fill runs, because the nesting check there compares against this name.
    if (item)
        m_flyoutName = item->GetFlyout();
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parent);
    CZrToolBarModel* model = frame ? frame->GetToolBarModel() : nullptr;
    CZrUIToolbarItem* toolbar = model && item ? model->FindFlyoutToolbar(item, m_flyoutName) : nullptr;
    if (toolbar && !toolbar->IsObsolete())
        Fill(toolbar, largeButtons);
}

CZrFlyoutToolButton::~CZrFlyoutToolButton()
{
    // The marker menu is created without a parent and setMenu does not take ownership, so it is
    // deleted here. The flyout is a child of the button and goes with it.
    delete m_marker;
}

void CZrFlyoutToolButton::Fill(CZrUIToolbarItem* toolbar, bool largeButtons)
{
    m_flyout = new CZrFlyoutToolBar(this);
    CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
    CZrToolBarModel* model = frame ? frame->GetToolBarModel() : nullptr;
    QAction* first = nullptr;
    CZrUIToolbarItemCollection* children = toolbar->GetSubItems();
    const unsigned count = children ? children->GetCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CZrUIToolbarItem* child = children->GetAt(i);
        if (!child)
            continue;
        if (child->GetType() == kFlyoutItem) {
            if (!IsInFlyoutChain(child->GetFlyout()))
                m_flyout->addWidget(new CZrFlyoutToolButton(child, largeButtons, m_flyout));
            continue;
        }
        if (child->GetType() != 0)
            continue;
        if (child->IsSeparator()) {
            m_flyout->addSeparator();
            continue;
        }
        QAction* action = model ? model->GetButtonAction(child, largeButtons) : nullptr;
        if (!action)
            continue;
        if (!action->parent()) // one the model keeps stays the model's
            action->setParent(m_flyout);
        m_flyout->addAction(action);
        if (!first)
            first = action;
    }
    if (first)
        setDefaultAction(first);
    // Set only once the flyout exists, so a non-null menu() tells the press, hover and showMenu
    // code that there is something to open.
    m_marker = new QMenu;
    setMenu(m_marker);
}

// Climbs from this button to the flyout holding it and on to that flyout's owner, until a name
// matches or the parent is no flyout. If A's flyout holds a button for B, and B's tool bar names A
// again, the check from B's button finds A one level up and Fill skips it; otherwise construction
// would recurse without end.
bool CZrFlyoutToolButton::IsInFlyoutChain(const CZrString& uid) const
{
    if (uid == m_flyoutName)
        return true;
    auto* bar = qobject_cast<CZrFlyoutToolBar*>(parent());
    auto* outer = bar ? qobject_cast<CZrFlyoutToolButton*>(bar->parent()) : nullptr;
    return outer && outer->IsInFlyoutChain(uid);
}

void CZrFlyoutToolButton::mousePressEvent(QMouseEvent* event)
{
    if (!menu() || popupMode() == QToolButton::MenuButtonPopup) {
        event->ignore();
        return;
    }
    const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this);
    if (delay > 0 && !m_timer.isActive() && popupMode() == QToolButton::DelayedPopup)
        m_timer.start(delay, this);
    else if ((delay == 0 || popupMode() == QToolButton::InstantPopup) && menu())
        showFlyout();
    // QToolButton's own press handler is bypassed because it would open the empty marker menu.
    QAbstractButton::mousePressEvent(event);
}

void CZrFlyoutToolButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        showFlyout();
    else
        QToolButton::timerEvent(event);
}

void CZrFlyoutToolButton::showFlyout()
{
    // A basic timer repeats until stopped, so this also keeps the flyout from being opened again
    // on the next tick.
    m_timer.stop();
    if (!m_flyout)
        return;
    if (auto* bar = qobject_cast<QToolBar*>(parentWidget()))
        m_flyout->setOrientation(bar->orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
    // The flyout runs across its bar: for a 24 by 22 button at global (100, 50), a horizontal
    // flyout starts at (124, 50) and a vertical one at (100, 72).
    QPoint position = mapToGlobal(QPoint(0, 0));
    if (m_flyout->orientation() == Qt::Horizontal)
        position.rx() += width();
    else
        position.ry() += height();
    m_flyout->move(position);
    m_flyout->show();
}

void CZrFlyoutToolButton::showMenu()
{
    if (menu())
        showFlyout();
}

void CZrFlyoutToolButton::hideMenu()
{
    if (menu() && m_flyout)
        m_flyout->hide();
}

void CZrFlyoutToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_timer.stop();
    if (!m_flyout)
        return;
    m_flyout->hide();
    QAction* chosen = m_flyout->GetChosenAction();
    m_flyout->SetChosenAction(nullptr);
    m_flyout->ClearHover();
    if (!chosen) {
        QWidget* parent = parentWidget();
        const QPoint at =
            parent ? parent->mapFromGlobal(event->globalPosition().toPoint()) : event->globalPosition().toPoint();
        // Released away from the button with nothing chosen: no command runs, but the base class
        // still gets the event so that the button comes up. A release on the button itself picks
        // its present command.
        if (!geometry().contains(at)) {
            QAbstractButton::mouseReleaseEvent(event);
            return;
        }
        chosen = defaultAction();
    }
    // No action fires on the way: the button only takes the chosen command.
    setDefaultAction(nullptr);
    QAbstractButton::mouseReleaseEvent(event);
    setDefaultAction(chosen);
    // A nested button only passes the choice up. When hover opened it, it was never pressed, so
    // the base class ignores the release and Qt offers it to the surrounding flyout, which
    // forwards it to its own owner.
    if (auto* bar = qobject_cast<CZrFlyoutToolBar*>(parent()))
        bar->SetChosenAction(chosen);
    else if (chosen)
        chosen->trigger();
}

CZrFlyoutToolBar::CZrFlyoutToolBar(CZrFlyoutToolButton* owner) : QToolBar(owner)
{
    setObjectName(QStringLiteral("flyoutToolbar"));
    // A pop-up need not be the active window, and tool tips are otherwise shown only for active
    // windows.
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    setOrientation(Qt::Vertical);
    setWindowFlags(windowFlags() | Qt::Popup);
    hide();
}

CZrFlyoutToolButton* CZrFlyoutToolBar::Owner() const
{
    return qobject_cast<CZrFlyoutToolButton*>(parent());
}

void CZrFlyoutToolBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* under = childAt(event->position().toPoint());
    if (m_hovered && m_hovered != under) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_hovered, &leave);
    }
    if (under) {
        m_hovered = under;
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(under, &enter);
        auto* nested = qobject_cast<CZrFlyoutToolButton*>(under);
        if (nested && nested != Owner() && nested->menu())
            nested->showMenu();
        return;
    }
    QWidget* elsewhere = QApplication::widgetAt(event->globalPosition().toPoint());
    // Moving onto a button of another flyout closes this one; moving back onto the owner button
    // leaves it open.
    if (elsewhere && elsewhere != Owner() && qobject_cast<CZrFlyoutToolBar*>(elsewhere->parentWidget()))
        hide();
}

void CZrFlyoutToolBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_hovered) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_hovered, &leave);
        m_hovered = nullptr;
    }
    // A choice already handed up by a nested button takes precedence over whatever lies under the
    // pointer here.
    if (!m_chosen)
        m_chosen = actionAt(event->position().toPoint());
    if (CZrFlyoutToolButton* owner = Owner()) {
        QMouseEvent copy(event->type(), owner->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                         event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(owner, &copy);
    }
}

bool CZrFlyoutToolBar::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The flyout is a window of its own, where Qt stops passing status tips to parents, so the
        // text is taken to the main window's status bar directly.
        CZrMainWindowImpl* frame = CZrMainWindowImpl::FromWidget(parentWidget());
        if (CZrStatusBarImpl* statusBar = frame ? frame->GetStatusBarImpl() : nullptr)
            statusBar->UpdateRefEditLabel(CZrString(static_cast<QStatusTipEvent*>(event)->tip()), true);
        return true;
    }
    if (event->type() == QEvent::Show) {
        // Hover and choice left from an earlier opening must not carry over into this one.
        m_hovered = nullptr;
        m_chosen = nullptr;
    }
    return QToolBar::event(event);
}
