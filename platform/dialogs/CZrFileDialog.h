#pragma once

#include "platform/drawing/OdResult.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The file-dialog library: open, save and folder dialogs. Each call asks the
// process-wide answerer first when one is set (tests), otherwise it runs a
// QFileDialog. Results: kNormal with the chosen path(s), kCancel when cancelled,
// kError when the library was not started.
class CZrFileDialog
{
public:
    enum Type : int
    {
        Open = 2,
        Save = 4,
        Folder = 258
    };

    struct Request
    {
        int type = Open;
        QString title;
        QString defaultSuffix;
        // Filters separated by '&', each "Description (*.a *.b)".
        QString filter;
        QString initialPath;
        bool multiple = false;
    };

    // The chosen paths, or nothing for a cancelled dialog.
    using Answerer = std::function<std::optional<QStringList>(const Request& request)>;

    static void Create();
    static void Destroy();
    static bool IsCreated();

    static int GetFileName(QWidget* parent, const Request& request, QString* path);
    static int GetFileNames(QWidget* parent, const Request& request, QStringList* paths);

    static void SetAnswerer(Answerer answerer);

    // The filter in Qt's form: '&' separators become ";;".
    static QString QtFilter(const QString& filter);

private:
    static int Run(QWidget* parent, const Request& request, QStringList* paths);
};
