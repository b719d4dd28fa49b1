#pragma once

#include "platform/kernel/CZrString.h"

#include <QString>
#include <QStringList>

class CZrHostAppServices;
class OdRxObject;

// What the drawing-database layer needs from the rest of the program, in one
// narrow interface: the command window, message boxes, the active document
// and the folder for temporary files. The default answers go through
// GetZrSystemServices(); tests install their own with ScopedDatabaseServices.
class DatabaseServices
{
public:
    virtual ~DatabaseServices() = default;

    // Text for the active document's command window; silent while its
    // command output is suppressed.
    virtual void WriteToCommandWindow(const CZrString& text) = 0;
    // A new line, then the text (same suppression).
    virtual void WriteLineToCommandWindow(const CZrString& text) = 0;
    // A message box with Windows-style flags and answer.
    virtual int MessageBox(const CZrString& text, const CZrString& caption, int flags) = 0;
    // The database of the active document, or null.
    virtual const OdRxObject* ActiveDocumentDatabase() = 0;
    // The global name of the command the active document is running, or empty.
    virtual CZrString ActiveCommandName() = 0;
    // The program's name, the caption of the database's messages.
    virtual CZrString ProgramName() = 0;
    // Where the undo controller keeps its spill file.
    virtual QString TemporaryFolder() = 0;

    // Facts about the document that holds `database`; without one: no
    // document, 0 and empty texts.
    virtual bool HasDocument(const OdRxObject* database) = 0;
    // CMDACTIVE: 1 while a command runs, plus 8 while a modal window is open.
    virtual short CommandActiveOf(const OdRxObject* database) = 0;
    virtual CZrString CommandNamesOf(const OdRxObject* database) = 0;
    virtual CZrString LastCommandOf(const OdRxObject* database) = 0;
    // DIASTAT went to 0: the document's dialog has closed.
    virtual void DialogClosed(const OdRxObject* database) = 0;
    // The current profile's drawings folders: where an untitled drawing's
    // DWGPREFIX points.
    virtual QStringList DrawingsPaths() = 0;
};

// Everything through the application services object; without one (before
// start-up, in tools) text goes nowhere and questions get their safe answer.
// The state of a document's commands is the document layer's to compute: here
// no command ever runs, and the program installs services that ask its documents.
class SystemDatabaseServices : public DatabaseServices
{
public:
    void WriteToCommandWindow(const CZrString& text) override;
    void WriteLineToCommandWindow(const CZrString& text) override;
    int MessageBox(const CZrString& text, const CZrString& caption, int flags) override;
    const OdRxObject* ActiveDocumentDatabase() override;
    CZrString ActiveCommandName() override;
    CZrString ProgramName() override;
    QString TemporaryFolder() override;
    bool HasDocument(const OdRxObject* database) override;
    short CommandActiveOf(const OdRxObject*) override { return 0; }
    CZrString CommandNamesOf(const OdRxObject*) override { return CZrString(); }
    CZrString LastCommandOf(const OdRxObject*) override { return CZrString(); }
    void DialogClosed(const OdRxObject*) override {}
    QStringList DrawingsPaths() override { return QStringList(); }
};

// The folder for the undo spill files: the current profile's temporary-files
// folder as the TEMPPREFIX variable reports it, so that the files stay with
// the user's other temporary files; the system's temporary folder when there
// are no host services or that folder is missing or cannot take files.
QString UndoSpillFolder(const CZrHostAppServices* host);

// The services in force: the installed ones, else those over GetZrSystemServices().
DatabaseServices& GetDatabaseServices();

// Installs `services` for its lifetime and then restores the previous ones.
class ScopedDatabaseServices
{
public:
    explicit ScopedDatabaseServices(DatabaseServices* services);
    ~ScopedDatabaseServices();
    ScopedDatabaseServices(const ScopedDatabaseServices&) = delete;
    ScopedDatabaseServices& operator=(const ScopedDatabaseServices&) = delete;

private:
    DatabaseServices* m_previous;
};
