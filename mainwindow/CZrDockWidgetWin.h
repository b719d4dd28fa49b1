#pragma once

#include "mainwindow/CZrDockWidgetImpl.h"

#include <QDockWidget>

// A dock of the normal docked layout. Showing a dock joins it to the tab group
// of its area; a dock that floats becomes a dialog-type window.
class CZrDockWidgetWin : public QDockWidget, public CZrDockWidgetImpl
{
    Q_OBJECT

public:
    CZrDockWidgetWin(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = {});

    using QDockWidget::isVisible;

    void setVisible(bool visible) override;
    QWidget* GetQWidget() const override { return const_cast<CZrDockWidgetWin*>(this); }
    void SetContentWidget(QWidget* content) override { setWidget(content); }
    QWidget* GetContentWidget() const override { return widget(); }
    QAction* GetToggleViewAction() override { return toggleViewAction(); }

    // Tabifies this dock onto every other visible docked dock of its area.
    void UpdateTabification();

signals:
    void tabified(bool tabified);
    void positionChanged(QPoint oldPosition, QPoint newPosition);

public slots:
    void OnToggleViewAction();
    void OnTopLevelChanged(bool floating) override;
    void OnVisibilityChanged(bool visible) override { CZrDockWidgetImpl::OnVisibilityChanged(visible); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Qt::DockWidgetArea Area() const;
    // The other visible, docked docks of this dock's area.
    std::vector<CZrDockWidgetWin*> VisibleNeighbours() const;
    void MakeDialogWindow();
};
