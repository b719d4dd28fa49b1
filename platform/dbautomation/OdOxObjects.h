#pragma once

#include "platform/dbautomation/OdOxObjectId.h"

class OdRxObject;

// Interfaces of the drawing platform's automation objects.
extern const IID IID_IAcadObject;
extern const IID IID_IAcadEntity; // {FFE64704-CEBD-4C88-A867-E7C821AFE488}
extern const IID IID_IAcadDatabase;

// The automation object of a database object: IDispatch, IAcadObject and the
// object-id interface, entities IAcadEntity too. Each answers ObjectID, Handle,
// ObjectName, OwnerID, Database and Document (the document the program linked
// to the drawing), table records their Name; every other member E_NOTIMPL.
// `application` is what the object's Application property hands out. One
// reference for the caller, or null for a null id or an object that cannot be
// opened.
IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application);

// The automation object (IAcadDatabase) of a drawing database, made and linked
// on first request; one reference for the caller, null for no database. Its
// collection members answer E_NOTIMPL.
IDispatch* OdOxDatabaseObjectOf(OdRxObject* database);
