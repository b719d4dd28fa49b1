/*
 * Answers questions about a document's state by finding the document that owns a database and
 * asking its command context, history or file name. Nothing is cached here, so a value is as fresh
 * as the call. The forms without a manager fetch it from the system services and pass it on, even
 * when it is null, because the forms with a manager check for that.
 */
#include "documents/DocumentStateValues.h"

#include "database/CZrDatabaseImpl.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QFileInfo>

namespace {

// One null result covers a missing manager, a missing database, a database without a document and
// a document of another class, so callers need a single test.
CZrDocumentImpl* DocumentOf(const CZrDocumentManager* manager, const OdRxObject* database)
{
    if (manager == nullptr || database == nullptr)
        return nullptr;
    return dynamic_cast<CZrDocumentImpl*>(manager->GetDocumentByDatabase(database));
}

CZrDocumentManager* ServicesManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

// The bits are added independently: a command with a transparent one inside it gives 1 + 2 = 3,
// and 7 if a script runs as well.
std::int16_t GetCMDACTIVEValue(const CZrDocumentManager* manager, const OdRxObject* database)
{
    CZrDocumentImpl* document = DocumentOf(manager, database);
    if (document == nullptr)
        return 0;
    const CZrCommandContextImpl& context = document->GetContext();
    std::int16_t value = 0;
    // An empty context answers 0 at once, before the script and LISP states are asked.
    if (context.IsEmpty())
        return value;
    if (context.HasCommand())
        value |= 1;
    if (context.HasNestedQuoted())
        value |= 2;
    if (context.IsScriptRunning())
        value |= 4;
    if (context.HasLISP())
        value |= 32;
    return value;
}

OdString GetCMDNAMESValue(const CZrDocumentManager* manager, const OdRxObject* database)
{
    CZrDocumentImpl* document = DocumentOf(manager, database);
    return document ? OdString(document->GetContext().GetActiveCommandNames().str()) : OdString();
}

OdString GetPREVCMDValue(const CZrDocumentManager* manager, const OdRxObject* database)
{
    CZrDocumentImpl* document = DocumentOf(manager, database);
    if (document == nullptr)
        return OdString();
    // Starts empty, so a history that fills in nothing yields an empty text.
    CZrString last;
    document->GetHistory().GetLastCommand(last);
    return OdString(last.str());
}

OdString GetDWGNAMEValue(const CZrDocumentManager* manager, const OdRxObject* database)
{
    CZrDocumentImpl* document = DocumentOf(manager, database);
    // QFileInfo only splits the path text here: "/work/plan.dwg" gives "plan.dwg", whether or not
    // the file exists.
    return document ? OdString(QFileInfo(document->GetFileName().toQString()).fileName()) : OdString();
}

bool GetDWGTITLEDValue(const CZrDocumentManager* manager, const OdRxObject* database)
{
    // A drawing of this program keeps the flag itself (its first save sets
    // it); a database of another kind has only its document's word.
    CZrDocumentImpl* document = DocumentOf(manager, database);
    // Tested before the database's own flag, so a drawing that no document owns counts as untitled
    // even if its flag is set.
    if (document == nullptr)
        return false;
    if (const auto* drawing = dynamic_cast<const CZrDatabaseImpl*>(database))
        return drawing->IsTitled();
    return document->IsTitled();
}

std::int16_t GetACTDBValue(const CZrDocumentManager* manager)
{
    // The current document is checked apart from the count, as documents may be open with none of
    // them current.
    if (manager == nullptr || manager->GetDocumentCount() == 0 || manager->GetCurrentDocument() == nullptr)
        return -1;
    return static_cast<std::int16_t>(manager->GetCurrentDocument()->GetZrNumber());
}

std::int16_t GetCMDACTIVEValue(const OdRxObject* database)
{
    return GetCMDACTIVEValue(ServicesManager(), database);
}
OdString GetCMDNAMESValue(const OdRxObject* database)
{
    return GetCMDNAMESValue(ServicesManager(), database);
}
OdString GetPREVCMDValue(const OdRxObject* database)
{
    return GetPREVCMDValue(ServicesManager(), database);
}
OdString GetDWGNAMEValue(const OdRxObject* database)
{
    return GetDWGNAMEValue(ServicesManager(), database);
}
bool GetDWGTITLEDValue(const OdRxObject* database)
{
    return GetDWGTITLEDValue(ServicesManager(), database);
}
std::int16_t GetACTDBValue()
{
    return GetACTDBValue(ServicesManager());
}

bool ActivateDocumentByNumber(CZrDocumentManager* manager, int number)
{
    if (manager == nullptr || manager->GetDocumentCount() == 0)
        return false;
    CZrDocument* document = manager->GetDocumentByNumber(number);
    if (document == nullptr)
        return false;
    // True means that the document was found and asked to activate; no result of the activation is
    // looked at.
    manager->ActivateDocument(document);
    return true;
}

void ClearCommandRepeat(const CZrDocumentManager* manager, const OdRxObject* database)
{
    if (CZrDocumentImpl* document = DocumentOf(manager, database))
        document->GetContext().SetRepeating(false);
}

// Only bits 8 and 1 are replaced; the other stored bits pass through. A stored 5 becomes 13 with a
// group open and recording on, and 4 with no group and recording off. A null database returns the
// stored value as it is.
std::int16_t GetUNDOCTLValue(std::int16_t stored, const OdDbDatabase* database)
{
    if (database == nullptr)
        return stored;
    std::int16_t value = stored;
    if (database->isUndoBlockStarted())
        value |= 8;
    else
        value &= ~8;
    if (database->isUndoRecordingDisabled())
        value &= ~1;
    else
        value |= 1;
    return value;
}
