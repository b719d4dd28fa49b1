/*
 * Builds a document manager with one open drawing, and takes it down again when the object dies.
 * The two callbacks in the environment supply the drawing's database and its add-on interface, and
 * the constructor then reads both back from the document as concrete types. A bench makes one of
 * these, checks the pointers for null and works through them.
 */
#pragma once

// What the add-on benches share: a document manager with one new drawing whose
// add-on interface object is the program's, and a wall-clock timer.
#include "bench/BenchSeconds.h"
#include "addon_api/CHRTWrapper.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <chrono>
#include <functional>
#include <memory>

struct AddOnBenchDrawing
{
    AddOnBenchDrawing()
    {
        odInitialize(nullptr);
        RegisterShellCommands(odedRegCmds());
        DocumentEnvironment environment;
        // Both callbacks capture this object, so it has to stay at one address as long as the
        // manager lives; copying is deleted below.
        environment.createDatabase = [this](bool) { return OdRxObjectPtr(services.createDatabase(true).get()); };
        environment.makeAddOnInterface = [this](CZrDocumentImpl& owner) -> CZrAPI* {
            return new CHRTWrapper(owner, addOnEnvironment);
        };
        manager = std::make_unique<CZrDocumentManagerImpl>(std::move(environment));
        document = dynamic_cast<CZrDocumentImpl*>(
            manager->NewDocument(CZrString(), CZrNewDocumentRequest{}, OdString(), CZrString()));
        // Without a document both pointers stay null instead of the constructor failing.
        api = document ? dynamic_cast<CHRTWrapper*>(document->GetAPI()) : nullptr;
        database = document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
    }
    ~AddOnBenchDrawing()
    {
        // Documents close while the manager still exists, and the platform is shut down last.
        manager->CloseAllDocuments();
        manager.reset();
        UnregisterShellCommands(odedRegCmds());
        odUninitialize();
    }
    AddOnBenchDrawing(const AddOnBenchDrawing&) = delete;
    AddOnBenchDrawing& operator=(const AddOnBenchDrawing&) = delete;

    OdStaticRxObject<OdDbHostAppServices> services;
    AddOnInterfaceEnvironment addOnEnvironment;
    std::unique_ptr<CZrDocumentManagerImpl> manager;
    // These three are borrowed: the destructor closes the documents without deleting any of them,
    // so they must not be used after that.
    CZrDocumentImpl* document = nullptr;
    CHRTWrapper* api = nullptr;
    OdDbDatabase* database = nullptr;
};
