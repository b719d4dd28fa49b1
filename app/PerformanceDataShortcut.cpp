#include "app/PerformanceDataShortcut.h"

#include "mainwindow/CZrDocumentWindow.h"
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
    if (widget != QApplication::focusWidget() && !(QApplication::focusWidget() == nullptr && widget->isWindow()))
        return false;
    QWidget* window = widget->window();
    const bool drawingWindow = window == m_mainWindow || window->findChild<CZrDocumentWindow*>() != nullptr;
    if (!drawingWindow || !CZrIncrementalTimerManager::instance().isEnabled())
        return false;
    // The press goes on up the parents once the table closes, and by then the
    // focus may have moved to one of them: it opens the table only once.
    if (key == m_lastOpened.event && key->timestamp() == m_lastOpened.timestamp)
        return false;
    m_lastOpened = {key, key->timestamp()};
    CZrDlgPerformanceData dialog;
    dialog.exec();
    return false;
}
