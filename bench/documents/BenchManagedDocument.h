#pragma once

// One document of the document manager, made as the program makes its first
// one (the shell's commands registered, so that DOCINIT makes its drawing),
// for the document benchmarks. The platform is set up first and taken down
// last, once every document is closed.

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

class BenchManagedDocument
{
    // The platform and the shell's commands, for as long as the document lives.
    struct Platform
    {
        Platform()
        {
            odInitialize(nullptr);
            RegisterShellCommands(odedRegCmds());
        }
        ~Platform()
        {
            UnregisterShellCommands(odedRegCmds());
            odUninitialize();
        }
        Platform(const Platform&) = delete;
        Platform& operator=(const Platform&) = delete;
    };
    static DocumentEnvironment Environment(OdDbHostAppServices& services)
    {
        DocumentEnvironment environment;
        environment.createDatabase = [&services](bool) { return OdRxObjectPtr(services.createDatabase(true).get()); };
        return environment;
    }

public:
    BenchManagedDocument()
        : manager(Environment(services)),
          document(manager.NewDocument(CZrString(), CZrNewDocumentRequest{}, OdString(), CZrString())),
          drawing(dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()))
    {}
    ~BenchManagedDocument() { manager.CloseAllDocuments(); }

    // In the order they are made.
    Platform platform;
    OdStaticRxObject<OdDbHostAppServices> services;
    CZrDocumentManagerImpl manager;
    CZrDocument* document;
    OdDbDatabase* drawing;
};
