#pragma once

#include "platform/kernel/CZrString.h"

#include <QByteArray>
#include <QSize>

class CZrMainWindowImpl;
class MainWindowServices;
class QAction;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QResizeEvent;
class QWidget;

// What the program adds to docking, apart from any Qt class: a name that is also
// the object name and the key of the saved state, remembered sizes and limits,
// the on-top flag, the compact state record, the command window's close
// confirmation and keys of a floating dock forwarded to the main window. The
// variants combine it with a QDockWidget (docked layout) or a free-standing
// QMainWindow (separate-windows mode) through DockWindow.
class CZrDockWidgetImpl
{
public:
    static constexpr int kUnlimited = 16777215;

    CZrDockWidgetImpl(MainWindowServices* services, CZrMainWindowImpl* frame);
    virtual ~CZrDockWidgetImpl();

    virtual void setVisible(bool visible) = 0;
    virtual QWidget* GetQWidget() const = 0;
    virtual void SetContentWidget(QWidget* content) = 0;
    virtual QWidget* GetContentWidget() const = 0;
    virtual QAction* GetToggleViewAction() = 0;
    virtual void OnHide();
    // After the Qt close handling; may ignore the event to keep the dock.
    virtual void OnClose(QCloseEvent* event);
    virtual void OnResize(QResizeEvent* event);
    virtual void OnKeyPress(QKeyEvent* event);
    // Before the Qt handling; true ends the event.
    virtual bool OnEvent(QEvent* event);
    virtual void OnTopLevelChanged(bool) {}
    virtual void OnVisibilityChanged(bool visible) { m_onTop = visible; }

    // Callers that only hold the dock part ask the widget.
    bool isVisible() const;

    CZrString GetName() const { return m_name; }
    void SetName(const CZrString& name);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    void SetFixedSize(int width, int height);
    bool IsOnTop() const { return m_onTop; }
    void SetStateRestored(bool restored) { m_stateRestored = restored; }
    bool IsStateRestored() const { return m_stateRestored; }
    bool IsRestoring() const { return m_restoring; }
    QSize RememberedSize() const { return QSize(m_width, m_height); }

    // visible, floating, x, y, width, height, on top: 19 bytes, big-endian.
    // `leastHeight`: the height recorded at the least for a docked dock.
    QByteArray SaveState(int leastHeight = 0) const;
    void RestoreState(const QByteArray& record);

    // Gives every dock of the main window its remembered limits back.
    void ReleasePinnedSizes();

protected:
    void RememberSize();
    void ForwardToMainWindow(QEvent* event);
    bool IsNamed(const char* name) const;
    // Documents are open: the workspace's record of this dock follows it.
    void ReportVisibility();

    MainWindowServices* m_services;
    CZrMainWindowImpl* m_frame;
    CZrString m_name;
    int m_minimumHeight = 0;
    int m_maximumHeight = kUnlimited;
    int m_minimumWidth = 0;
    int m_maximumWidth = kUnlimited;
    int m_width = -1;
    int m_height = -1;
    QSize m_previousSize{-1, -1};
    bool m_stateRestored = false;
    bool m_onTop = false;
    bool m_restoring = false;
};
