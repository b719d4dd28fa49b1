#pragma once

#include <QMdiArea>
#include <QPointer>

#include <vector>

class MainWindowServices;
class QMdiSubWindow;

// The MDI area that hosts the drawing windows: sub-windows in creation order,
// no "stay on top" entry in their system menus, a press on a disabled drawing
// and Ctrl+Tab / Ctrl+Shift+Tab / Ctrl+F4 turned into commands of the command
// road, and a minimised drawing restored to the state it had before.
class CZrWorkspaceImpl : public QMdiArea
{
    Q_OBJECT

public:
    CZrWorkspaceImpl(MainWindowServices* services, QWidget* parent);

    QMdiSubWindow* AddSubWindow(QWidget* documentWindow);
    void RemoveSubWindow(QWidget* documentWindow);
    // Deletes the removed sub-windows that are still waiting for the event
    // loop to delete them; for a caller that knows none of them is on the stack.
    void DeleteRemovedSubWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void NoteActivatingClick(QEvent* event);

    MainWindowServices* m_services;
    // The removed sub-windows not yet deleted.
    std::vector<QPointer<QMdiSubWindow>> m_removed;
};
