/*
 * Stands in for the program behind the database layer: output is dropped, questions get fixed
 * answers, and only the temporary folder can be set.
 */
#pragma once

#include "database/DatabaseServices.h"

#include <QString>

// Answers the database layer's questions as for a drawing with no document.
class QuietDatabaseServices : public DatabaseServices
{
public:
    void WriteToCommandWindow(const CZrString&) override {}
    void WriteLineToCommandWindow(const CZrString&) override {}
    // Returns 1 at once whatever the arguments, so a run never waits for a click.
    int MessageBox(const CZrString&, const CZrString&, int) override { return 1; }
    const OdRxObject* ActiveDocumentDatabase() override { return nullptr; }
    CZrString ActiveCommandName() override { return {}; }
    CZrString ProgramName() override { return CZrString(u"Orvel"); }
    QString TemporaryFolder() override { return folder; }
    bool HasDocument(const OdRxObject*) override { return false; }
    short CommandActiveOf(const OdRxObject*) override { return 0; }
    CZrString CommandNamesOf(const OdRxObject*) override { return {}; }
    CZrString LastCommandOf(const OdRxObject*) override { return {}; }
    void DialogClosed(const OdRxObject*) override {}
    QStringList DrawingsPaths() override { return {}; }

    // Handed out by TemporaryFolder as it is at each call; a null string until a test sets it.
    QString folder;
};
