#pragma once

#include "mainwindow/CZrDockWidgetImpl.h"

#include <QMainWindow>

class QAction;

// A panel of separate-windows mode: a free-standing tool window with its own
// toggle action. It stays hidden until the program has finished starting.
class CZrDockWidgetTopLevel : public QMainWindow, public CZrDockWidgetImpl
{
    Q_OBJECT

public:
    CZrDockWidgetTopLevel(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = {});
    ~CZrDockWidgetTopLevel() override;

    using QMainWindow::isVisible;

    void setVisible(bool visible) override;
    QWidget* GetQWidget() const override { return const_cast<CZrDockWidgetTopLevel*>(this); }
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
    void OnToggleViewAction();
    void OnTopLevelChanged(bool) override {}
    void OnVisibilityChanged(bool visible) override { CZrDockWidgetImpl::OnVisibilityChanged(visible); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAction* m_toggleViewAction;
};
