/*
 * Works out the text of two path variables from folders that exist on disk at the time of the
 * call. The functions share no state and return an empty string when no folder qualifies.
 */
#include "database/PathVariableValues.h"

#include <QDir>
#include <QFileInfo>

QString GetDWGPREFIXValue(bool titled, const QString& drawingPath, const QStringList& drawingsPaths)
{
    QString folder;
    // A drawing file that no longer exists has no folder to give.
    if (titled && !drawingPath.isEmpty() && QFileInfo::exists(drawingPath))
        folder = QFileInfo(drawingPath).canonicalPath();
    if (folder.isEmpty() && !drawingsPaths.isEmpty() && QFileInfo(drawingsPaths.first()).isDir())
        folder = QFileInfo(drawingsPaths.first()).canonicalFilePath();
    folder = QDir::toNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString GetACADPREFIXValue(const QStringList& supportPaths, const QStringList& driverPaths)
{
    QString text;
    // Supports come before drivers and duplicates stay. The empty check matters because an empty
    // path makes QDir stand for the current directory, which would pass exists().
    for (const QStringList* paths : {&supportPaths, &driverPaths})
        for (const QString& path : *paths)
            if (!path.isEmpty() && QDir(path).exists())
                text += path + QLatin1Char(';');
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}
