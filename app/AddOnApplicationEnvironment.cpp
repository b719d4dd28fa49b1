/*
 * Fills an environment with functions that reach the program through its registered system
 * services. None of them captures anything: each looks the services, document manager or drawing
 * up again when called, so the environment can be built before they exist and follows later
 * changes. Where a link in that chain is missing, they answer with an empty or null value, or do
 * nothing.
 */
#include "app/AddOnApplicationEnvironment.h"

#include "app/AddOnApplicationFileSearch.h"
#include "app/AddOnApplicationScript.h"

#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/resources/CZrResources.h"
#include "services/CZrSystemServicesImpl.h"

namespace {

// Null for a null document, for one without a database and for a database of another class. The
// plain pointer doesn't keep the drawing alive, so use it at once.
CZrDatabase* drawingOf(CZrDocument* document)
{
    return document ? dynamic_cast<CZrDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

CZrDocumentManager* documentManager()
{
    CZrSystemServices* services = GetZrSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

AddOnApplicationEnvironment ServicesAddOnApplicationEnvironment()
{
    AddOnApplicationEnvironment environment;
    environment.findApplicationFile = [](const CZrString& name, bool report, OdRxObject* database) {
        CZrSystemServices* services = GetZrSystemServices();
        // The cast also gives null when there are no services, which is why the fallback below
        // tests them again.
        if (auto* own = dynamic_cast<CZrSystemServicesImpl*>(services))
            return FindApplicationFile(own->GetFileFinder(), name, report, database);
        return services ? services->FindFile(name, report, database, kFindApplicationFile) : CZrString();
    };
    environment.runScript = [](CZrDocument*, const CZrString& script) {
        // Without services the script is simply not run, and the caller gets no sign of it.
        if (CZrSystemServices* services = GetZrSystemServices())
            RunCommandLineScript(*services, script);
    };
    environment.documents = [] {
        std::vector<CZrDocument*> documents;
        if (CZrDocumentManager* manager = documentManager())
            for (int index = 0; index < manager->GetDocumentCount(); ++index)
                if (CZrDocument* document = manager->GetDocumentAt(index))
                    documents.push_back(document);
        return documents;
    };
    environment.activeDocument = []() -> CZrDocument* {
        CZrDocumentManager* manager = documentManager();
        return manager ? manager->GetCurrentDocument() : nullptr;
    };
    environment.lispAutoLoad = [](CZrDocument* document) {
        CZrDatabase* drawing = drawingOf(document);
        return drawing ? CZrString(drawing->GetLSPALOAD()) : CZrString();
    };
    // The return type is spelled out because the two returns differ in type. An ERRNO of 0 is a
    // real answer, distinct from having no drawing.
    environment.activeDrawingErrno = []() -> std::optional<int> {
        CZrDocumentManager* manager = documentManager();
        CZrDatabase* drawing = manager ? drawingOf(manager->GetCurrentDocument()) : nullptr;
        if (!drawing)
            return std::nullopt;
        return int(drawing->GetERRNO());
    };
    environment.programName = [] { return CZrString(CZrResources().getProgramName()); };
    return environment;
}
