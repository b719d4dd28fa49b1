/*
 * Runs a panel as a window of its own, with a toggle action brought up to date on each request and
 * a visibility signal sent only on a real change.
 */
#include "mainwindow/CZrDockWidgetTopLevel.h"

#include "mainwindow/CZrMainWindowImpl.h"

#include <QAction>

CZrDockWidgetTopLevel::CZrDockWidgetTopLevel(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent,
                                             Qt::WindowFlags flags)
    : DockWindow(services, frame, parent, flags), m_toggleViewAction(new QAction(nullptr))
{
    m_toggleViewAction->setCheckable(true);
    connect(m_toggleViewAction, &QAction::triggered, this, &CZrDockWidgetTopLevel::OnToggleViewAction);
    connect(this, &CZrDockWidgetTopLevel::visibilityChanged, this, &CZrDockWidgetTopLevel::OnVisibilityChanged);
    // An open panel then doesn't keep the program running once the last main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
}

CZrDockWidgetTopLevel::~CZrDockWidgetTopLevel()
{
    // The action was created without a parent, so no Qt object deletes it.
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
    // Comes after the change because it reads the widget's present visibility.
    ReportVisibility();
}
