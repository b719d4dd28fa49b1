#pragma once

#include "platform/kernel/CZrString.h"

#include <QByteArray>
#include <QDockWidget>
#include <QSize>

class MainWindowServices;

// A dock of the main frame: a name that is also its object name and the key of
// its saved state, remembered sizes and limits, the on-top flag, the compact
// state record, the command window's close confirmation and keys of a floating
// dock forwarded to the main window.
class CZrDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    CZrDockWidget(MainWindowServices* services, QWidget* parent = nullptr);

    CZrString GetName() const { return m_name; }
    void SetName(const CZrString& name);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    void SetFixedSize(int width, int height);
    bool IsOnTop() const { return m_onTop; }
    void SetStateRestored(bool restored) { m_stateRestored = restored; }
    bool IsStateRestored() const { return m_stateRestored; }

    // visible, floating, x, y, width, height, on top: 19 bytes, big-endian.
    QByteArray SaveState() const;
    void RestoreState(const QByteArray& record);

    // Gives every dock of the main window its remembered limits back.
    void ReleasePinnedSizes();

signals:
    void tabified(bool tabified);
    void positionChanged(QPoint oldPosition, QPoint newPosition);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RememberSize();
    void ForwardToMainWindow(QEvent* event);

    MainWindowServices* m_services;
    CZrString m_name;
    int m_minimumHeight = 0;
    int m_maximumHeight = 16777215;
    int m_minimumWidth = 0;
    int m_maximumWidth = 16777215;
    int m_width = -1;
    int m_height = -1;
    bool m_stateRestored = false;
    bool m_onTop = false;
    bool m_restoring = false;
};
