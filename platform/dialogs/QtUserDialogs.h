#pragma once

#include "platform/kernel/CZrUserDialogs.h"

// The services' dialogs drawn with the program's message box, file dialogs
// and password prompt. The parent is the active window; the arrow cursor shows
// while a box is open.
class QtUserDialogs : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<QString> AskDrawingPassword(const QString& drawingName) override;
    std::optional<QString> AskFontFile(int fontType, const QString& fontName) override;
    int RunFileDialog(const FileDialogRequest& request, QStringList* chosen) override;
    std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& request) override;
};
