/*
 * Supplies the platform with the run-time class for its databases and a new undo controller at
 * each request.
 */
#include "app/ProgramHostAppServices.h"

#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"

OdRxClass* ProgramHostAppServices::databaseClass() const
{
    return CZrDatabaseImpl::desc();
}

OdDbUndoControllerPtr ProgramHostAppServices::newUndoController()
{
    return CZrUndoControllerImpl::createObject();
}
