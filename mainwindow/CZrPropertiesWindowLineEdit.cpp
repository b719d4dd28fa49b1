/*
 * Lets a row editor put back its last shown text silently and select everything on a left
 * double-click.
 */
#include "mainwindow/CZrPropertiesWindowLineEdit.h"

#include <QMouseEvent>
#include <QSignalBlocker>

CZrPropertiesWindowLineEdit::CZrPropertiesWindowLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CZrPropertiesWindowLineEdit::RestoreShownText()
{
    const QSignalBlocker blocker(this);
    setText(m_shownText);
}

void CZrPropertiesWindowLineEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // Comes after the base handler, whose word selection it replaces.
    if (event->button() == Qt::LeftButton)
        selectAll();
}
