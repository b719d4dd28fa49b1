#include "mainwindow/CZrDockWidgetTopLevel.h"

#include "mainwindow/CZrMainWindowImpl.h"

#include <QAction>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

CZrDockWidgetTopLevel::CZrDockWidgetTopLevel(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent,
                                             Qt::WindowFlags flags)
    : QMainWindow(parent, flags), CZrDockWidgetImpl(services, frame), m_toggleViewAction(new QAction(nullptr))
{
    m_toggleViewAction->setCheckable(true);
    connect(m_toggleViewAction, &QAction::triggered, this, &CZrDockWidgetTopLevel::OnToggleViewAction);
    connect(this, &CZrDockWidgetTopLevel::visibilityChanged, this, &CZrDockWidgetTopLevel::OnVisibilityChanged);
    setAttribute(Qt::WA_QuitOnClose, false);
}

CZrDockWidgetTopLevel::~CZrDockWidgetTopLevel()
{
    delete m_toggleViewAction;
}

QAction* CZrDockWidgetTopLevel::GetToggleViewAction()
{
    m_toggleViewAction->setText(windowTitle());
    m_toggleViewAction->setChecked(isVisible());
    return m_toggleViewAction;
}

void CZrDockWidgetTopLevel::setVisible(bool visible)
{
    // Panels appear with the program, not while it is still being built.
    if (visible && m_frame && !m_frame->IsStartupComplete())
        return;
    const bool wasVisible = isVisible();
    QMainWindow::setVisible(visible);
    if (isVisible() != wasVisible)
        emit visibilityChanged(isVisible());
    ReportVisibility();
}

void CZrDockWidgetTopLevel::OnToggleViewAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action && action->isChecked()) {
        show();
        raise();
    } else {
        close();
    }
}

bool CZrDockWidgetTopLevel::event(QEvent* event)
{
    if (OnEvent(event))
        return true;
    return QMainWindow::event(event);
}

void CZrDockWidgetTopLevel::keyPressEvent(QKeyEvent* event)
{
    QMainWindow::keyPressEvent(event);
    OnKeyPress(event);
}

void CZrDockWidgetTopLevel::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    emit positionChanged(event->oldPos(), event->pos());
}

void CZrDockWidgetTopLevel::resizeEvent(QResizeEvent* event)
{
    OnResize(event);
    QMainWindow::resizeEvent(event);
}

void CZrDockWidgetTopLevel::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    OnClose(event);
}

void CZrDockWidgetTopLevel::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    OnHide();
}
