#include "customisation/CZrMenuImpl.h"

#include "platform/kernel/CZrUIMenuItem.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>

CZrMenuImpl::CZrMenuImpl(CZrUIMenuItem* menuItem, QWidget* parent)
    : CZrMenu(menuItem ? menuItem->GetLabel().toQString() : QString(), parent), m_menuItem(menuItem)
{
    connect(this, &QMenu::aboutToShow, this, &CZrMenuImpl::OnShow);
    connect(this, &QMenu::aboutToHide, this, &CZrMenuImpl::OnHide);
    connect(this, &QMenu::hovered, this, &CZrMenuImpl::OnHover);
}

CZrMenuImpl::~CZrMenuImpl() = default;

void CZrMenuImpl::ShowStatusText(const QString& text)
{
    // The main window hands status tips to its status bar, where an empty
    // text brings back the bar's own message.
    if (QWidget* target = parentWidget())
    {
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(target, &tip);
    }
}

void CZrMenuImpl::OnShow()
{
}

void CZrMenuImpl::OnHide()
{
    ShowStatusText(QString());
}

void CZrMenuImpl::OnHover(QAction* action)
{
    ShowStatusText(action ? action->statusTip() : QString());
}

void CZrMenuImpl::mouseMoveEvent(QMouseEvent* event)
{
    QAction* action = actionAt(event->position().toPoint());
    if (!action || action->isSeparator())
        ShowStatusText(QString());
    CZrMenu::mouseMoveEvent(event);
}
