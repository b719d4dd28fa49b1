#include "app/PerformanceDataShortcut.h"

#include "platform/dialogs/CZrDlgPerformanceData.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PerformanceDataShortcut::PerformanceDataShortcut(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    qApp->installEventFilter(this);
}

bool PerformanceDataShortcut::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers wanted = Qt::ControlModifier | Qt::AltModifier;
    if (key->key() != Qt::Key_T || (key->modifiers() & wanted) != wanted || key->isAutoRepeat())
        return false;
    // Qt hands the press to the focus widget first and then up its parents;
    // only the first of these deliveries opens the table.
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != QApplication::focusWidget() && !(QApplication::focusWidget() == nullptr && widget == m_mainWindow))
        return false;
    if (widget->window() != m_mainWindow || !CZrIncrementalTimerManager::instance().isEnabled())
        return false;
    CZrDlgPerformanceData dialog;
    dialog.exec();
    return false;
}
