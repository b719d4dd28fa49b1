#pragma once

#include "database/CZrDatabaseImpl.h"
#include "database/DatabaseServices.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdInitialize.h"
#include "sysvars/dictionary/SystemVariableAccessors.h"
#include "sysvars/dictionary/SystemVariableDictionary.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"

#include <QString>

// The program's variable dictionary over a fresh platform one, a drawing, and
// the host services that hold the application values: what a bench of
// reading or writing variables by name needs.
struct BenchVariables
{
    BenchVariables()
    {
        services.folder = QStringLiteral("/tmp");
        dictionary = odrxCreateSysVarDictionary();
        oddbInstallPlatformSysVars(dictionary.get());
        registerSystemVariables();
        drawing = drawings.NewDatabase();
    }
    CZrDatabaseImpl& database() { return *drawing; }

    QuietDatabaseServices services;
    ScopedDatabaseServices servicesScope{&services};
    OdStaticRxObject<CZrHostAppServicesImpl> hostVariables;
    ScopedDictionaryHostServices hostScope{&hostVariables};
    OdStaticRxObject<ProgramDrawingHost> hostServices;
    OdRxDictionaryPtr dictionary;
    // Last: the drawing closes before the dictionary goes.
    ProgramDrawings drawings{hostServices};
    CZrDatabaseImpl* drawing = nullptr;
};
