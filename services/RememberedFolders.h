#pragma once

#include "services/FileFinderContext.h"

#include <QString>

// The application-level variables that remember folders, and the profile
// settings used while they are empty.
class RememberedFolderSource
{
public:
    virtual ~RememberedFolderSource() = default;
    virtual QString Variable(const char* name) = 0;
    virtual void SetVariable(const char* name, const QString& value) = 0;
    virtual int OpenFilterIndex() = 0;
    virtual FileSearchLocations Locations() = 0;
    virtual bool UseDefaultFileLocationSetting() = 0;
    // The extension of the legacy drawing format when the resources show it, else empty.
    virtual QString LegacyFormatExtension() = 0;
};

// What the folder for saving needs to know about a drawing.
struct DrawingForFolder
{
    bool neverSaved = true;
    QString fileName;
};

// Which folder a file dialog of a kind opens in, and how the folder of a
// chosen file is remembered for next time.
//   0 open drawing, 1 attach reference, 2 insert, 3 shape, 4 script, 5 LISP,
//   6 save drawing.
class RememberedFolders
{
public:
    explicit RememberedFolders(RememberedFolderSource& source) : m_source(source) {}

    // Leaves `folder` alone for unknown kinds and for kind 6 without a drawing.
    void GetFolderPath(int kind, QString& folder, const DrawingForFolder* drawing);
    void StoreFolderPath(int kind, const QString& path);
    QString GetOpenFilterExtension();

    QString LastDrawingFolder() const { return m_lastDrawingFolder; }

private:
    RememberedFolderSource& m_source;
    QString m_lastDrawingFolder;
};
