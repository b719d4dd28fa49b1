#pragma once

#include "hostservices/CZrHostAppServicesImpl.h"

// The host-application services as the program runs them: every drawing the
// platform creates or reads is the program's database object, and its undo
// goes through the program's undo controller with its spill file.
class ProgramHostAppServices : public CZrHostAppServicesImpl
{
public:
    OdRxClass* databaseClass() const override;
    OdDbUndoControllerPtr newUndoController() override;
};
