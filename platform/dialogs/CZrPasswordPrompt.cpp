/*
 * Asks for a password in a modal input dialog with hidden typing, unless a process-wide answerer
 * is set, which then replies without a window.
 */
#include "platform/dialogs/CZrPasswordPrompt.h"

#include <QInputDialog>
#include <QLineEdit>

#include <utility>

namespace {

CZrPasswordPrompt::Answerer& answererSlot()
{
    static CZrPasswordPrompt::Answerer answerer;
    return answerer;
}

} // namespace

std::optional<QString> CZrPasswordPrompt::Ask(QWidget* parent, const QString& label)
{
    if (const Answerer& answerer = answererSlot())
        return answerer(label);
    QInputDialog dialog(parent);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Ok on an empty field gives an empty string, which callers can tell from the nullopt of a
    // cancelled prompt.
    return dialog.textValue();
}

void CZrPasswordPrompt::SetAnswerer(Answerer answerer)
{
    answererSlot() = std::move(answerer);
}
