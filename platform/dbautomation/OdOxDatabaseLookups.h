#pragma once

#include "platform/com/ComObjects.h"

#include <QString>

#include <cstdint>

class OdDbDatabase;

// The Application object a database's automation objects hand out: asked of
// the automation document linked to the database (IRetrieveApplication). One
// reference for the caller, or null while no document is linked.
IDispatch* OdOxApplicationOfDatabase(OdDbDatabase* database);

// The automation object of the database's object with that handle (hexadecimal
// text) or that ObjectID, as IDispatch with one reference for the caller.
// E_INVALIDARG for a handle or number that names no live object of the database.
HRESULT OdOxObjectOfHandle(OdDbDatabase* database, const QString& handle, IDispatch** object);
HRESULT OdOxObjectOfNumber(OdDbDatabase* database, int32_t number, IDispatch** object);
