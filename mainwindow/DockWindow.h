#pragma once

#include "mainwindow/CZrDockWidgetImpl.h"

#include <QAction>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPoint>
#include <QResizeEvent>

// The Qt window a dock variant is made of (a QDockWidget docked, a free-standing
// QMainWindow in separate-windows mode) joined to the dock part, with the event
// handling both variants share: events reach the dock part before Qt sees them,
// resizes too; keys, closes and hides after. A variant adds its own handling on
// top and says where a move is reported.
template <class QtWindow>
class DockWindow : public QtWindow, public CZrDockWidgetImpl
{
public:
    DockWindow(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent, Qt::WindowFlags flags)
        : QtWindow(parent, flags), CZrDockWidgetImpl(services, frame)
    {}

    using QtWindow::isVisible;

    QWidget* GetQWidget() const override { return const_cast<DockWindow*>(this); }
    // Declared here, not only in the dock part, so that a Qt signal can reach it.
    void OnVisibilityChanged(bool visible) override { CZrDockWidgetImpl::OnVisibilityChanged(visible); }

    // The toggle action shows and raises the dock when it is checked and closes
    // it otherwise, through closeEvent, so that the command window's question is asked.
    void OnToggleViewAction()
    {
        auto* action = qobject_cast<QAction*>(this->sender());
        if (action && action->isChecked()) {
            this->show();
            this->raise();
        } else {
            this->close();
        }
    }

protected:
    // The window moved; the variant tells its listeners.
    virtual void OnMoved(const QPoint& oldPosition, const QPoint& newPosition) = 0;

    bool event(QEvent* event) override
    {
        if (OnEvent(event))
            return true;
        return QtWindow::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        QtWindow::keyPressEvent(event);
        OnKeyPress(event);
    }
    void moveEvent(QMoveEvent* event) override
    {
        QtWindow::moveEvent(event);
        OnMoved(event->oldPos(), event->pos());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        OnResize(event);
        QtWindow::resizeEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        QtWindow::closeEvent(event);
        OnClose(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        QtWindow::hideEvent(event);
        OnHide();
    }
};
