#include "app/AddOnApplicationEnvironment.h"

#include "app/AddOnApplicationFileSearch.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrExpressionParserData.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/resources/CZrResources.h"
#include "services/CZrSystemServicesImpl.h"

namespace {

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
        if (auto* own = dynamic_cast<CZrSystemServicesImpl*>(services))
            return FindApplicationFile(own->GetFileFinder(), name, report, database);
        return services ? services->FindFile(name, report, database, kFindApplicationFileKind) : CZrString();
    };
    environment.runScript = [](CZrDocument*, const CZrString& script) {
        CZrSystemServices* services = GetZrSystemServices();
        if (!services)
            return;
        // The path is an item of its own: blanks, ";" or line ends in it
        // cannot add commands.
        const OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"_LOADSCRIPT"));
        chain->insert(OdResBuf::newRb(OdResBuf::kRtString, script.toOdString()).get());
        CZrExpressionParserData options;
        options.Set(CZrExpressionParserData::SuppressSystemOutput);
        options.Set(CZrExpressionParserData::SuppressCommandOutput);
        services->EvaluateResBuf(&options, chain);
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
