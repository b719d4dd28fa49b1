#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class CZrSettings;
class CZrWorkspaceImpl;
class MainWindowServices;
class QMainWindow;
class QMdiSubWindow;

// Decides where the drawing windows live (MDI sub-windows, or top-level
// windows of their own in separate-windows mode), places new ones in a
// cascade, and turns the window system's activation and closing and the keys
// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 into commands, so that the active
// drawing only ever changes through the command road.
class CZrDocumentWindowManager : public QObject
{
    Q_OBJECT

public:
    // `frame` is the main window; in MDI mode the manager makes the MDI area
    // its central widget.
    CZrDocumentWindowManager(QMainWindow* frame, MainWindowServices* services, bool separateWindows);

    bool IsSeparateWindowsMode() const { return m_separateWindows; }
    CZrWorkspaceImpl* GetWorkspace() const { return m_workspace; }

    // The window that now hosts the drawing window (sub-window or top-level).
    QWidget* AddDocumentWindow(QWidget* documentWindow);
    void RemoveDocumentWindow(QWidget* documentWindow);
    void ActivateDocumentWindow(QWidget* documentWindow);
    QWidget* GetActiveWindow() const;
    void ResetCascade() { m_cascadeX = m_cascadeY = 0; }

    // Separate-windows mode only: the last window's size and place, in the
    // profile's settings group "window".
    void LoadWindowPlacement(CZrSettings* settings);
    void SaveWindowPlacement(CZrSettings* settings) const;

    // The number of the open drawing after (or before) the active one.
    quint16 NextDocumentNumber(bool forward) const;

    // The separate top-level windows, in creation order.
    const QList<QWidget*>& TopLevelWindows() const { return m_topLevelWindows; }

    // Runs cancel, cancel, "_SETACTIVEDOCUMENT", "_NU", n or cancel, cancel,
    // "_CLOSE" for Ctrl+Tab / Ctrl+Shift+Tab / Ctrl+F4; true when the key is
    // one of them (it is then consumed, also while tokens are queued).
    static bool HandleDocumentKey(MainWindowServices* services, const CZrDocumentWindowManager* manager, QEvent* event);

signals:
    void subWindowActivated(QWidget* documentWindow);

public slots:
    void OnSubWindowActivated(QMdiSubWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize AvailableSize() const;

    MainWindowServices* m_services;
    QMainWindow* m_frame;
    bool m_separateWindows;
    CZrWorkspaceImpl* m_workspace = nullptr;
    QList<QWidget*> m_topLevelWindows;
    QPointer<QWidget> m_activeTopLevel;
    // The top-level window whose own activation is being handled.
    QPointer<QWidget> m_activatedByUser;
    int m_cascadeX = 0;
    int m_cascadeY = 0;
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    int m_lastX = 0;
    int m_lastY = 0;
};
