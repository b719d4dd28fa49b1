/*
 * A test sets the public fields before it runs database code and reads the lists and the counter
 * afterwards. Nothing here clears them, so they hold everything since construction, in call order.
 * Questions about a drawing's commands get fixed answers, zero or an empty string, whichever
 * drawing is asked about.
 */
#pragma once

#include "database/DatabaseServices.h"

#include <QStringList>

// Records what the database layer tells the rest of the program and answers
// its questions from plain fields.
class FakeDatabaseServices : public DatabaseServices
{
public:
    void WriteToCommandWindow(const CZrString& text) override { written << text.toQString(); }
    void WriteLineToCommandWindow(const CZrString& text) override { lines << text.toQString(); }
    int MessageBox(const CZrString& text, const CZrString&, int) override
    {
        messages << text.toQString();
        return 1;
    }
    const OdRxObject* ActiveDocumentDatabase() override { return activeDatabase; }
    CZrString ActiveCommandName() override { return activeCommand; }
    CZrString ProgramName() override { return CZrString(u"Orvel"); }
    QString TemporaryFolder() override { return temporaryFolder; }
    // The second operand matters while no drawing is active: a null argument then equals the null
    // field and must still give false.
    bool HasDocument(const OdRxObject* database) override { return database == activeDatabase && database; }
    short CommandActiveOf(const OdRxObject*) override { return 0; }
    CZrString CommandNamesOf(const OdRxObject*) override { return {}; }
    CZrString LastCommandOf(const OdRxObject*) override { return {}; }
    void DialogClosed(const OdRxObject*) override { ++dialogsClosed; }
    QStringList DrawingsPaths() override { return drawingsPaths; }
    QStringList drawingsPaths;

    QStringList written;
    QStringList lines;
    QStringList messages;
    // Borrowed, not owned: whoever sets it keeps the drawing alive.
    const OdRxObject* activeDatabase = nullptr;
    CZrString activeCommand;
    QString temporaryFolder;
    int dialogsClosed = 0;
};
