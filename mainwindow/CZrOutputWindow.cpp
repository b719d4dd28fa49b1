/*
 * Keeps a read-only text pane selectable while passing typed keys to another widget,
 * m_focusTarget. A key press reaches event first, which lets QTextEdit dispatch it to
 * keyPressEvent; that either keeps the key by accepting it, or moves the focus and ignores it.
 * Back in event, an ignored key is sent on to the target, so the two methods depend on each
 * other's use of the accepted flag.
 */
#include "mainwindow/CZrOutputWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QFontMetrics>
#include <QKeyEvent>

CZrOutputWindow::CZrOutputWindow(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("output"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUndoRedoEnabled(false);
}

int CZrOutputWindow::GetVisibleLineCount() const
{
    // A height of 200 with a spacing of 16 is 12.5 lines, cut to 12; a spacing of zero gives 0
    // instead of a division by zero.
    const int spacing = fontMetrics().lineSpacing();
    return spacing > 0 ? int(double(height()) / spacing) : 0;
}

namespace {

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

} // namespace

bool CZrOutputWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_C || key->key() == Qt::Key_Insert) {
                // Accepting the override makes Qt deliver the key as a normal press, so copying
                // here wins over a shortcut bound to the same keys.
                key->accept();
                return true;
            }
            if (key->key() == Qt::Key_V) {
                // With no text to paste, the key stays free for a shortcut.
                key->setAccepted(ClipboardHasText());
                return true;
            }
        }
    }
    const bool handled = QTextEdit::event(event);
    // A key the pane does not keep is typed into the input line.
    if (event->type() == QEvent::KeyPress && !event->isAccepted() && m_focusTarget) {
        QCoreApplication::sendEvent(m_focusTarget, event);
        return true;
    }
    return handled;
}

void CZrOutputWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys on the number pad carry an extra modifier, which would otherwise make its arrows fail
    // the navigation test.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool navigation = IsNavigationKey(event->key()) && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    const bool control = (modifiers & Qt::ControlModifier) && event->key() != Qt::Key_V;
    if (navigation || control || !m_focusTarget) {
        QTextEdit::keyPressEvent(event);
        // QTextEdit may ignore a key it has no use for; accepting it here stops event from
        // forwarding it.
        event->accept();
        return;
    }
    m_focusTarget->setFocus();
    event->ignore();
}

void CZrOutputWindow::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}
