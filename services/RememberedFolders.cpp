/*
 * Chooses the folder a file dialog starts in and records the folder of the file picked. Both
 * directions share one table from kind to variable name, and the profile's folders stand in while
 * a variable is empty. Saving a drawing takes its own path, through the drawing's file name or the
 * folder last stored in this object.
 */
#include "services/RememberedFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* variableOfKind(int kind)
{
    switch (kind) {
    case 0:
        return "LASTOPENFOLDER";
    case 1:
        return "LASTATTACHFOLDER";
    case 2:
        return "LASTINSERTFOLDER";
    case 3:
        return "LASTSHAPEFOLDER";
    case 4:
        return "LASTSCRIPTFOLDER";
    case 5:
        return "LASTLISPFOLDER";
    // Kind 6 shares the variable of kind 0, so saving a drawing also moves the folder that opening
    // starts in.
    case 6:
        return "LASTOPENFOLDER";
    default:
        return nullptr;
    }
}

QString firstOf(const QStringList& list)
{
    return list.isEmpty() ? QString() : list.front();
}

} // namespace

void RememberedFolders::GetFolderPath(int kind, QString& folder, const DrawingForFolder* drawing)
{
    if (kind >= 0 && kind <= 5) {
        QString value = m_source.Variable(variableOfKind(kind));
        if (value.isEmpty()) {
            const FileSearchLocations locations = m_source.Locations();
            switch (kind) {
            case 0:
            case 2:
                value = firstOf(locations.drawingsPaths);
                break;
            case 1:
                value = locations.xrefPath;
                break;
            default:
                value = firstOf(locations.supportPaths);
                break;
            }
        }
        folder = value;
        return;
    }
    if (kind != 6 || !drawing)
        return;

    if (drawing->neverSaved) {
        // m_lastDrawingFolder is empty until StoreFolderPath has stored a path of kind 0 or 6;
        // until then the profile's first drawings folder is used.
        if (m_lastDrawingFolder.isEmpty() || m_source.UseDefaultFileLocationSetting())
            folder = firstOf(m_source.Locations().drawingsPaths);
        else
            folder = m_lastDrawingFolder;
        return;
    }
    const QFileInfo file(drawing->fileName);
    // A drawing whose folder was removed meanwhile is saved where it was.
    QDir().mkpath(file.absolutePath());
    folder = file.absolutePath();
}

void RememberedFolders::StoreFolderPath(int kind, const QString& path)
{
    const char* variable = variableOfKind(kind);
    if (!variable)
        return;
    QString folder;
    // "/work/a.dwg" is stored as "/work/"; a root folder already ends with a slash and gets no
    // second one. An empty path stores an empty folder, which sends GetFolderPath back to the
    // profile.
    if (!path.isEmpty()) {
        folder = QFileInfo(path).dir().absolutePath();
        if (!folder.endsWith(u'/'))
            folder += u'/';
    }
    if (kind == 0 || kind == 6)
        m_lastDrawingFolder = folder;
    // Only the variable gets native separators; m_lastDrawingFolder keeps forward slashes.
    m_source.SetVariable(variable, QDir::toNativeSeparators(folder));
    if (kind == 6)
        m_source.SetVariable("SAVENAME", path);
}

QString RememberedFolders::GetOpenFilterExtension()
{
    switch (m_source.OpenFilterIndex()) {
    case 1:
        return QStringLiteral(".dxf");
    case 2:
        return QStringLiteral(".dwf");
    case 3:
        return QStringLiteral(".dwt");
    case 4:
        return QStringLiteral(".shp");
    case 5: {
        const QString legacy = m_source.LegacyFormatExtension();
        return legacy.isEmpty() ? QStringLiteral(".dwg") : legacy;
    }
    default:
        return QStringLiteral(".dwg");
    }
}
