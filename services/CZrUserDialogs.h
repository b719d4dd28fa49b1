#pragma once

#include "services/MessageBoxRequest.h"

#include <QString>
#include <QStringList>

#include <optional>

// The file-dialog request as the services pass it on unchanged.
struct FileDialogRequest {
    int type = 0; // 2 open, 4 save, 258 choose a folder
    QString title;
    QString defaultSuffix;
    QString filter;
    QString initialPath;
    int flags = 0;
    bool multiple = false;
};

// Result codes of a file dialog: a chosen path, or cancelled.
inline constexpr int kFileDialogChosen = 5100;
inline constexpr int kFileDialogCancelled = -5002;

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
};
