/*
 * Paints and runs a button whose live part is only the top square of a taller widget. The press
 * and release handlers test the pointer against that square before the base class sees the event,
 * so a click needs both inside it. No hover state is stored: the mouse handlers just ask for a
 * repaint, and painting looks up the pointer's position anew.
 */
#include "mainwindow/CZrCloseButton.h"

#include "mainwindow/CZrMainWindowImpl.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

CZrCloseButton::CZrCloseButton(QWidget* toolBar) : QAbstractButton(toolBar)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a button is held, and the highlight would not
    // follow the pointer in and out of the square.
    setMouseTracking(true);
    setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_height = CZrMainWindowImpl::ToolbarIconSize(toolBar).height();
    // Icons 24 high give a square of 12 in a widget 12 wide and 24 high.
    m_side = m_height / 2;
    resize(m_side, m_height);
}

void CZrCloseButton::mousePressEvent(QMouseEvent* event)
{
    if (ActiveSquare().contains(event->position().toPoint()))
        QAbstractButton::mousePressEvent(event);
}

void CZrCloseButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class would count a release anywhere in the widget as a click, the strip below the
    // square included. Outside the square the button is only raised again.
    if (ActiveSquare().contains(event->position().toPoint()))
        QAbstractButton::mouseReleaseEvent(event);
    else
        setDown(false);
}

void CZrCloseButton::mouseMoveEvent(QMouseEvent* event)
{
    update();
    QAbstractButton::mouseMoveEvent(event);
}

void CZrCloseButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled())
        update();
    QAbstractButton::enterEvent(event);
}

void CZrCloseButton::leaveEvent(QEvent* event)
{
    if (isEnabled())
        update();
    QAbstractButton::leaveEvent(event);
}

void CZrCloseButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.rect = ActiveSquare();
    option.state |= QStyle::State_AutoRaise;
    if (style()->styleHint(QStyle::SH_DockWidget_ButtonsHaveFrame, nullptr, this) != 0) {
        // underMouse holds for the whole strip, so the position is tested against the square as
        // well.
        const bool over = underMouse() && ActiveSquare().contains(mapFromGlobal(QCursor::pos()));
        if (isEnabled() && over && !isChecked() && !isDown())
            option.state |= QStyle::State_Raised;
        if (isChecked())
            option.state |= QStyle::State_On;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    }
    option.icon = icon();
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.features = QStyleOptionToolButton::None;
    option.arrowType = Qt::NoArrow;
    const int iconSide = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.iconSize = QSize(iconSide, iconSide);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
