#include "mainwindow/CZrOutputWindow.h"

#include <QApplication>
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
    const int spacing = fontMetrics().lineSpacing();
    return spacing > 0 ? int(double(height()) / spacing) : 0;
}

void CZrOutputWindow::keyPressEvent(QKeyEvent* event)
{
    // Copying a selection stays here; anything typed belongs to the command line.
    if (event->matches(QKeySequence::Copy) || !m_focusTarget) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    m_focusTarget->setFocus();
    QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                        ushort(event->count()));
    QApplication::sendEvent(m_focusTarget, &forwarded);
    event->accept();
}
