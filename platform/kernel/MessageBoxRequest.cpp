/*
 * Turns Windows-style message box flags into a request free of widgets, and the button that closed
 * the box back into a Windows-style answer code. The two functions share no state: the request
 * goes to whatever draws the box, and the pressed button, or nothing, comes back to the second
 * function. Neither reports failure: an unlisted button set and a missing button both end at Ok.
 */
#include "platform/kernel/MessageBoxRequest.h"

#include "platform/win/MessageBoxFlags.h"

#include <QCoreApplication>

MessageBoxRequest MessageBoxRequestFromFlags(const QString& text, const QString& caption, int flags)
{
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption.isEmpty() ? QCoreApplication::translate("CZrSystemServicesImpl", "Alert") : caption;

    using B = MessageBoxButton;
    // The masked part is one number rather than a set of separate bits, so it is compared whole.
    // Flags 0x23 give 3 here (Yes, No, Cancel) and 0x20 in the icon switch below (Question).
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        request.buttons = {B::Ok};
        request.defaultButton = B::Ok;
        break;
    case MB_OKCANCEL:
        request.buttons = {B::Ok, B::Cancel};
        request.defaultButton = B::Ok;
        break;
    case MB_ABORTRETRYIGNORE:
        request.buttons = {B::Abort, B::Retry, B::Ignore};
        request.defaultButton = B::Retry;
        break;
    case MB_YESNOCANCEL:
        request.buttons = {B::Yes, B::No, B::Cancel};
        request.defaultButton = B::Yes;
        break;
    case MB_YESNO:
        request.buttons = {B::Yes, B::No};
        request.defaultButton = B::Yes;
        break;
    case MB_SAVEDISCARDCANCEL:
        request.buttons = {B::Save, B::Discard, B::Cancel};
        request.defaultButton = B::Save;
        break;
    default:
        // Sets the program does not offer fall back to a lone Ok without a default.
        request.buttons = {B::Ok};
        request.defaultButton.reset();
        break;
    }

    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        request.icon = MessageBoxIcon::Critical;
        break;
    case MB_ICONQUESTION:
        request.icon = MessageBoxIcon::Question;
        break;
    case MB_ICONEXCLAMATION:
        request.icon = MessageBoxIcon::Warning;
        break;
    case MB_ICONASTERISK:
        request.icon = MessageBoxIcon::Information;
        break;
    default:
        request.icon = MessageBoxIcon::None;
        break;
    }
    return request;
}

int MessageBoxAnswerCode(std::optional<MessageBoxButton> pressed)
{
    if (!pressed)
        return IDOK;
    switch (*pressed) {
    case MessageBoxButton::Ok:
        return IDOK;
    case MessageBoxButton::Cancel:
        return IDCANCEL;
    case MessageBoxButton::Abort:
        return IDABORT;
    case MessageBoxButton::Retry:
        return IDRETRY;
    case MessageBoxButton::Ignore:
        return IDIGNORE;
    case MessageBoxButton::Yes:
        return IDYES;
    // Save answers as Yes and Discard as No, so a caller handles the Save/Discard/Cancel set with
    // the same codes as Yes/No/Cancel.
    case MessageBoxButton::Save:
        return IDYES;
    case MessageBoxButton::No:
        return IDNO;
    case MessageBoxButton::Discard:
        return IDNO;
    }
    return IDOK;
}
