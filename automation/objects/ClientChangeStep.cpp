/*
 * Begins a change step on the database unless a non-null document already has a command.
 */
#include "automation/objects/ClientChangeStep.h"

#include "platform/dbautomation/OdOxEdits.h"
#include "platform/kernel/CZrDocument.h"

void BeginClientChange(const CZrDocument* document, OdDbDatabase* database)
{
    if (document && document->HasCommand())
        return;
    OxBeginChange(database);
}
