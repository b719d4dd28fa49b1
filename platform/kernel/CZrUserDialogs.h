#pragma once

#include "platform/drawing/OdResult.h"
#include "platform/kernel/MessageBoxRequest.h"

#include <QString>
#include <QStringList>

#include <optional>

// The file-dialog request as the services pass it on unchanged.
struct FileDialogRequest
{
    int type = 0; // 2 open, 4 save, 258 choose a folder
    QString title;
    QString defaultSuffix;
    QString filter;
    QString initialPath;
    int flags = 0;
    bool multiple = false;
};

// The credentials and proxy dialog as the network access manager fills it.
// With credentialsOnly the dialog asks for a user name and password alone (a
// web server's challenge); otherwise it shows the proxy's host, port and type
// as well. Types are the dialog's 0-4; -1 leaves the dialog's own choice.
struct ProxyDetailRequest
{
    bool credentialsOnly = false;
    QString title;
    QString description;
    QString host;
    int port = 0;
    QString user;
    int type = -1;
};

// What the user accepted.
struct ProxyDetailAnswer
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    int type = 0;
};

// Everything the services show modally, seen from the headless side. The GUI
// implementation draws real dialogs; tests answer them.
class CZrUserDialogs
{
public:
    virtual ~CZrUserDialogs() = default;

    // The button that closed the box, or nothing when it was closed otherwise.
    virtual std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) = 0;
    // The typed password, or nothing when the prompt was not accepted.
    virtual std::optional<QString> AskDrawingPassword(const QString& drawingName) = 0;
    virtual int RunFileDialog(const FileDialogRequest& request, QStringList* chosen) = 0;
    // The accepted details, or nothing when the dialog was cancelled. Without
    // a user interface there is nobody to ask.
    virtual std::optional<ProxyDetailAnswer> AskProxyDetail(const ProxyDetailRequest& /*request*/)
    {
        return std::nullopt;
    }
    // The font file the user chose in place of a missing font (font types as
    // the host services number them), or nothing when the dialog was
    // cancelled. Without a user interface there is nobody to ask.
    virtual std::optional<QString> AskFontFile(int /*fontType*/, const QString& /*fontName*/) { return std::nullopt; }
};
