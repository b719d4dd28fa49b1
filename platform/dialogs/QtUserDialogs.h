#pragma once

#include "platform/kernel/CZrUserDialogs.h"

#include <functional>

// The services' dialogs drawn with the program's message box, file dialogs
// and password prompt. The parent is the active window; the arrow cursor shows
// while a box is open.
class QtUserDialogs : public CZrUserDialogs
{
public:
    QtUserDialogs() = default;
    // Where nobody can answer (see UnattendedAnswers.h): the password, font and
    // file dialogs are not shown but cancelled, and each says so through
    // `unattended`; message boxes go to the process's answerer.
    explicit QtUserDialogs(std::function<void(const QString& text)> unattended) : m_unattended(std::move(unattended)) {}

    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<QString> AskDrawingPassword(const QString& drawingName) override;
    std::optional<QString> AskFontFile(int fontType, const QString& fontName) override;
    int RunFileDialog(const FileDialogRequest& request, QStringList* chosen) override;
    std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& request) override;

private:
    // True (after saying so) when the dialog of that title cannot be shown.
    bool NobodyToAsk(const QString& title, const QString& question) const;

    std::function<void(const QString& text)> m_unattended;
};
