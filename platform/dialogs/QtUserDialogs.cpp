/*
 * Puts the program's questions to the user through modal boxes and turns each outcome into an
 * optional value or a result code. The password, font, file and proxy prompts first call
 * NobodyToAsk; when a callback is set, it reports the question as cancelled and the prompt returns
 * its cancel value before a dialog is built. ShowMessageBox skips that check and translates
 * buttons and icons between the request's enums and Qt's. While a box made here runs, a scope
 * object holds the arrow cursor.
 */
#include "platform/dialogs/QtUserDialogs.h"

#include "platform/commandsbase/CZrDlgFontStyle.h"
#include "platform/commandsbase/CZrDlgProxyDetail.h"
#include "platform/dialogs/CZrFileDialog.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/dialogs/CZrDlgPassword.h"
#include "platform/dialogs/UnattendedAnswers.h"

#include <QApplication>
#include <QCursor>

namespace {

QMessageBox::StandardButton toQt(MessageBoxButton button)
{
    switch (button) {
    case MessageBoxButton::Ok:
        return QMessageBox::Ok;
    case MessageBoxButton::Cancel:
        return QMessageBox::Cancel;
    case MessageBoxButton::Abort:
        return QMessageBox::Abort;
    case MessageBoxButton::Retry:
        return QMessageBox::Retry;
    case MessageBoxButton::Ignore:
        return QMessageBox::Ignore;
    case MessageBoxButton::Yes:
        return QMessageBox::Yes;
    case MessageBoxButton::No:
        return QMessageBox::No;
    case MessageBoxButton::Save:
        return QMessageBox::Save;
    case MessageBoxButton::Discard:
        return QMessageBox::Discard;
    }
    // Reached only by a value outside the listed enumerators; the switch has no default label, so
    // compilers can warn when a new button is not handled.
    return QMessageBox::Ok;
}

QMessageBox::Icon toQt(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Critical:
        return QMessageBox::Critical;
    case MessageBoxIcon::Question:
        return QMessageBox::Question;
    case MessageBoxIcon::Warning:
        return QMessageBox::Warning;
    case MessageBoxIcon::Information:
        return QMessageBox::Information;
    case MessageBoxIcon::None:
        break;
    }
    // None and unlisted values both end here, giving a box without an icon.
    return QMessageBox::NoIcon;
}

// The arrow cursor over whatever the drawing view showed, for the life of a box.
class ArrowCursorScope
{
public:
    ArrowCursorScope() { QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowCursorScope() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. A copy would
    // restore twice and pop a cursor that someone else had set.
    ArrowCursorScope(const ArrowCursorScope&) = delete;
    ArrowCursorScope& operator=(const ArrowCursorScope&) = delete;
};

} // namespace

std::optional<MessageBoxButton> QtUserDialogs::ShowMessageBox(const MessageBoxRequest& request)
{
    CZrMessageBox box(QApplication::activeWindow());
    box.setText(request.text);
    box.setWindowTitle(request.caption);
    box.setIcon(toQt(request.icon));
    QMessageBox::StandardButtons buttons;
    for (MessageBoxButton button : request.buttons)
        buttons |= toQt(button);
    box.setStandardButtons(buttons, request.defaultButton ? toQt(*request.defaultButton) : QMessageBox::NoButton);

    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, restoring the old cursor before the box opens.
    const ArrowCursorScope arrow;
    const int pressed = box.exec();
    // The pressed Qt button is translated back by comparing it with the requested ones, so the
    // caller only ever receives a button it asked for.
    for (MessageBoxButton button : request.buttons)
        if (pressed == toQt(button))
            return button;
    // No requested button matched the result, which is also the outcome when the request lists
    // none.
    return std::nullopt;
}

bool QtUserDialogs::NobodyToAsk(const QString& title, const QString& question) const
{
    if (!m_unattended)
        return false;
    // The reported answer is Cancel because the callers then return their cancel value.
    m_unattended(UnattendedAnswerText(title, question, QStringLiteral("Cancel")));
    return true;
}

std::optional<QString> QtUserDialogs::AskDrawingPassword(const QString& drawingName)
{
    if (NobodyToAsk(QStringLiteral("Password"), drawingName))
        return std::nullopt;
    CZrDlgPassword dialog(drawingName, nullptr);
    const ArrowCursorScope arrow;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetPassword();
}

std::optional<QString> QtUserDialogs::AskFontFile(int fontType, const QString& fontName)
{
    if (NobodyToAsk(QStringLiteral("Font"), fontName))
        return std::nullopt;
    CZrDlgFontStyle dialog(fontType, fontName, QApplication::activeWindow());
    const ArrowCursorScope arrow;
    // Accepting without having selected a file counts as cancelling, so a returned path is not
    // empty.
    if (dialog.exec() != QDialog::Accepted || dialog.getSelectedFile().isEmpty())
        return std::nullopt;
    return dialog.getSelectedFile();
}

int QtUserDialogs::RunFileDialog(const FileDialogRequest& request, QStringList* chosen)
{
    // The caller's list stays untouched on this path.
    if (NobodyToAsk(request.title, request.initialPath))
        return OdRoadResult::kCancel;
    CZrFileDialog::Request dialog;
    dialog.type = request.type;
    dialog.title = request.title;
    dialog.defaultSuffix = request.defaultSuffix;
    dialog.filter = request.filter;
    dialog.initialPath = request.initialPath;
    QWidget* parent = QApplication::activeWindow();
    if (request.multiple)
        return CZrFileDialog::GetFileNames(parent, dialog, chosen);
    // A single choice is collected in a local and wrapped in a list of one, so callers read both
    // modes alike. Here the list may be null, and it is written only on kNormal.
    QString path;
    const int result = CZrFileDialog::GetFileName(parent, dialog, &path);
    if (result == OdRoadResult::kNormal && chosen)
        *chosen = QStringList{path};
    return result;
}

std::optional<ProxyDetailAnswer> QtUserDialogs::AskProxyDetail(const ProxyDetailRequest& request)
{
    if (NobodyToAsk(request.title, request.host))
        return std::nullopt;
    ArrowCursorScope arrow;
    CZrDlgProxyDetail dialog(request.credentialsOnly, QApplication::activeWindow());
    dialog.SetTitle(request.title);
    dialog.SetDescription(request.description);
    dialog.SetHost(request.host);
    dialog.SetPort(request.port);
    dialog.SetUserName(request.user);
    dialog.SetType(request.type);
    // Any result but 1 drops what was typed. The password is not filled in beforehand, so the one
    // returned comes from the dialog.
    if (dialog.exec() != 1)
        return std::nullopt;
    return ProxyDetailAnswer{dialog.GetHost(), dialog.GetPort(), dialog.GetUserName(), dialog.GetPassword(),
                             dialog.GetType()};
}
