#pragma once

#include "mainwindow/DockWindow.h"

#include <QDockWidget>

// A dock of the normal docked layout. Showing a dock joins it to the tab group
// of its area; a dock that floats becomes a dialog-type window.
class CZrDockWidgetWin : public DockWindow<QDockWidget>
{
    Q_OBJECT

public:
    CZrDockWidgetWin(MainWindowServices* services, CZrMainWindowImpl* frame, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = {});

    void setVisible(bool visible) override;
    void SetContentWidget(QWidget* content) override { setWidget(content); }
    QWidget* GetContentWidget() const override { return widget(); }
    QAction* GetToggleViewAction() override { return toggleViewAction(); }

    // Tabifies this dock onto every other visible docked dock of its area.
    void UpdateTabification();

signals:
    void tabified(bool tabified);
    void positionChanged(QPoint oldPosition, QPoint newPosition);

public slots:
    void OnTopLevelChanged(bool floating) override;

protected:
    void OnMoved(const QPoint& oldPosition, const QPoint& newPosition) override
    {
        emit positionChanged(oldPosition, newPosition);
    }
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Qt::DockWidgetArea Area() const;
    // The other visible, docked docks of this dock's area.
    std::vector<CZrDockWidgetWin*> VisibleNeighbours() const;
    void MakeDialogWindow();
};
