/*
 * Keeps a dock's name, limits, sizes and state record, and handles its keys and closing.
 * SetFixedSize pins the dock by equal minimum and maximum and posts an update event; when that
 * event arrives, event() calls ReleasePinnedSizes, which gives the docks their remembered limits
 * back. RestoreState and showEvent start the same release. Keys typed into a floating dock go on
 * to the main window.
 */
#include "mainwindow/CZrDockWidget.h"

#include "mainwindow/MainWindowServices.h"
#include "shared/CustomEventTypes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QKeySequence>
#include <QMainWindow>

CZrDockWidget::CZrDockWidget(MainWindowServices* services, QWidget* parent)
    : QDockWidget(parent), m_services(services)
{
    // Qt also emits this when a tabbed dock comes to the front or is covered, so the flag tells
    // more than shown or hidden.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) { m_onTop = visible; });
}

void CZrDockWidget::SetName(const CZrString& name)
{
    m_name = name;
    setObjectName(name.toQString());
}

void CZrDockWidget::SetMinimumSize(int width, int height)
{
    const QSize size(width, height);
    // Zero is valid and a negative value is not: a refused size leaves both the widget's limit and
    // the remembered one unchanged.
    if (!size.isValid())
        return;
    setMinimumSize(size);
    m_minimumWidth = width;
    m_minimumHeight = height;
}

void CZrDockWidget::SetMaximumSize(int width, int height)
{
    const QSize size(width, height);
    if (!size.isValid())
        return;
    setMaximumSize(size);
    m_maximumWidth = width;
    m_maximumHeight = height;
}

void CZrDockWidget::SetFixedSize(int width, int height)
{
    if (!QSize(width, height).isValid())
        return;
    resize(width, height);
    m_width = width;
    m_height = height;
    // The pin bypasses m_minimumWidth and its fellows. With a remembered minimum of 100, a fixed
    // width of 300 holds at 300 until the posted event sets the minimum back to 100.
    setMinimumSize(width, height);
    setMaximumSize(width, height);
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::DockWidgetUpdate)));
}

QByteArray CZrDockWidget::SaveState() const
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    // RestoreState reads these fields in this order: three one-byte bools and four 4-byte
    // integers, 19 bytes in all.
    out << isVisible() << isWindow() << qint32(x()) << qint32(y()) << qint32(width()) << qint32(height()) << m_onTop;
    return record;
}

void CZrDockWidget::RestoreState(const QByteArray& record)
{
    m_restoring = true;
    QDataStream in(record);
    bool visible = false;
    bool floating = false;
    qint32 x = 0, y = 0, w = 0, h = 0;
    in >> visible >> floating >> x >> y >> w >> h >> m_onTop;
    // An empty or short record fails here, so position and size stay as they are.
    if (in.status() == QDataStream::Ok) {
        // Floating comes first because x and y are screen coordinates for a window but relative to
        // the parent for a docked dock.
        setFloating(floating);
        move(x, y);
        SetFixedSize(w, h);
        if (m_onTop)
            raise();
        setProperty("on_top", int(m_onTop));
    }
    m_restoring = false;
}

void CZrDockWidget::ReleasePinnedSizes()
{
    auto* frame = qobject_cast<QMainWindow*>(parentWidget());
    const QList<CZrDockWidget*> docks = frame ? frame->findChildren<CZrDockWidget*>() : QList<CZrDockWidget*>{this};
    for (CZrDockWidget* dock : docks) {
        dock->setMinimumSize(dock->m_minimumWidth, dock->m_minimumHeight);
        dock->setMaximumSize(dock->m_maximumWidth, dock->m_maximumHeight);
    }
}

void CZrDockWidget::ForwardToMainWindow(QEvent* event)
{
    QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
    if (!frame || frame == this)
        return;
    frame->activateWindow();
    // sendEvent returns after the frame has handled the event, so event() can then read the
    // frame's answer from isAccepted().
    QApplication::sendEvent(frame, event);
}

bool CZrDockWidget::event(QEvent* event)
{
    const int type = int(event->type());
    if (type == QEvent::ShortcutOverride && isWindow()) {
        ForwardToMainWindow(event);
        return event->isAccepted();
    }
    if (type == CustomEventTypes::DockWidgetUpdate) {
        ReleasePinnedSizes();
        return true;
    }
    if (type == CustomEventTypes::DockWidgetShown) {
        repaint();
        return true;
    }
    return QDockWidget::event(event);
}

void CZrDockWidget::keyPressEvent(QKeyEvent* event)
{
    QDockWidget::keyPressEvent(event);
    // Qt stops passing an unused key to parents at a window, so a floating dock has to hand it
    // over itself.
    if (isFloating())
        ForwardToMainWindow(event);
}

void CZrDockWidget::moveEvent(QMoveEvent* event)
{
    QDockWidget::moveEvent(event);
    emit positionChanged(event->oldPos(), event->pos());
}

void CZrDockWidget::RememberSize()
{
    m_width = width();
    m_height = height();
}

void CZrDockWidget::hideEvent(QHideEvent* event)
{
    QDockWidget::hideEvent(event);
    RememberSize();
}

void CZrDockWidget::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // Events of equal priority arrive in posting order: the limits are released before the
    // repaint.
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::DockWidgetUpdate)));
    QCoreApplication::postEvent(this, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::DockWidgetShown)));
}

void CZrDockWidget::closeEvent(QCloseEvent* event)
{
    // The base handler accepts the event, so it must run before a refusal can call ignore().
    QDockWidget::closeEvent(event);
    if (!isHidden()) {
        CZrDocument* active = m_services ? m_services->ActiveDocument() : nullptr;
        // No question is asked without an active document or while Lisp is being evaluated in it.
        if (m_name.toQString().compare(QLatin1String("CommandWindow"), Qt::CaseInsensitive) == 0 && active &&
            !m_services->IsEvaluatingLisp(active)) {
            const QString text =
                tr("Closing the command window means you will no longer see command line feedback. \n"
                   "Once closed, pressing %1 will display the command window again.\nDo you want to proceed?")
                    .arg(QKeySequence(QStringLiteral("CTRL+9")).toString(QKeySequence::NativeText));
            if (!m_services->AskYesNo(CZrString(tr("Close Command Window")), CZrString(text))) {
                event->ignore();
                RememberSize();
                return;
            }
        }
        QString title = widget() ? widget()->windowTitle() : QString();
        if (title.isEmpty())
            title = windowTitle();
        if (m_services)
            m_services->WriteToCommandWindow(CZrString(tr("\"%1\" palette closed ").arg(title)));
    }
    RememberSize();
}
