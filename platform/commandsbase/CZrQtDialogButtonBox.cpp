/*
 * Stacks OK and Cancel vertically; Qt deletes the box with its parent.
 */
#include "platform/commandsbase/CZrQtDialogButtonBox.h"

CZrQtDialogButtonBox::CZrQtDialogButtonBox(QWidget* parent)
    : QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, parent)
{}
