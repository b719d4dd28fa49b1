#pragma once

#include <QString>
#include <QStringList>

#include <map>

class OdRxObject;

// The current profile's folders that file finding walks. Lists hold folders
// that already end in a separator; `hasProfile` is false when there is no
// current profile (then only the working and program folders count).
struct FileSearchLocations
{
    bool hasProfile = false;
    QStringList drawingsPaths;
    QString templateDwgPath;
    QString plotStyleTablesPath;
    QStringList supportPaths;
    QString linetypesPath;
    QString multilineStylePath;
    QStringList fontsPaths;
    QString xrefPath;
};

// What file finding needs of the rest of the program. The services object
// supplies the real one; tests supply fakes.
class FileFinderContext
{
public:
    virtual ~FileFinderContext() = default;

    virtual FileSearchLocations SearchLocations() = 0;
    virtual QString ProgramFolder() = 0;
    virtual QString WorkingFolder() = 0;
    // DWGPREFIX of the current document's drawing, or empty.
    virtual QString CurrentDrawingFolder() = 0;
    // The drawing platform's own default search (never the program's override).
    virtual QString PlatformFindFile(const QString& name, OdRxObject* database, int hint) = 0;
    // The per-drawing map from upper-case file name to full path, or null for a
    // database that keeps none.
    virtual std::map<QString, QString>* DrawingFindFileData(OdRxObject* database) = 0;
    // The drawing into which an external reference is being attached, or null.
    virtual OdRxObject* AttachTarget() = 0;
    // Fetches `url` into `localFile`; 0 or more on success.
    virtual int Download(const QString& url, const QString& localFile) = 0;
    // Text for the command window, dropped while the running command suppresses output.
    virtual void WriteToCommandWindow(const QString& text) = 0;
    // TrueType family names, or an empty list when there is no font database.
    virtual QStringList TrueTypeFamilyNames() = 0;
};
