#pragma once

#include <QObject>

class QWidget;

// Ctrl+Alt+T opens the performance-timers table while timing is on, whatever
// child of the main window, or of a drawing's own top-level window in the
// separate-windows mode, holds the focus. The key press still goes on to the
// window's own handling.
class PerformanceDataShortcut : public QObject
{
public:
    explicit PerformanceDataShortcut(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_mainWindow;
    // The press that last opened the table.
    struct
    {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
    } m_lastOpened;
};
