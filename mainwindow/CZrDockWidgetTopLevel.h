#pragma once

#include "mainwindow/DockWindow.h"

#include <QMainWindow>

// A panel of separate-windows mode: a free-standing tool window with its own
// toggle action. It stays hidden until the program has finished starting.
class CZrDockWidgetTopLevel : public DockWindow<QMainWindow>
{
    Q_OBJECT

public:
    CZrDockWidgetTopLevel(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = {});
    ~CZrDockWidgetTopLevel() override;

    void setVisible(bool visible) override;
    void SetContentWidget(QWidget* content) override { setCentralWidget(content); }
    QWidget* GetContentWidget() const override { return centralWidget(); }
    QAction* GetToggleViewAction() override;

signals:
    void topLevelChanged(bool topLevel);
    void visibilityChanged(bool visible);
    void dockLocationChanged(Qt::DockWidgetArea area);
    void tabified(bool tabified);
    void positionChanged(QPoint oldPosition, QPoint newPosition);

public slots:
    void OnTopLevelChanged(bool) override {}

protected:
    void OnMoved(const QPoint& oldPosition, const QPoint& newPosition) override
    {
        emit positionChanged(oldPosition, newPosition);
    }

private:
    QAction* m_toggleViewAction;
};
