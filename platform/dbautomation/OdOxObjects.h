#pragma once

#include "platform/dbautomation/OdOxObjectId.h"

class OdRxObject;

// Interfaces of the drawing platform's automation objects.
extern const IID IID_IAcadObject;
extern const IID IID_IAcadEntity; // {FFE64704-CEBD-4C88-A867-E7C821AFE488}
extern const IID IID_IAcadDatabase;

class OxClass;

// The automation object of a database object: IDispatch, IAcadObject and the
// object-id interface, entities IAcadEntity too. Each answers ObjectID, Handle,
// ObjectName, OwnerID, Database, Document (the document the program linked to
// the drawing) and Delete; records, layouts and dictionary entries their Name,
// collections (tables, blocks, dictionaries, groups) Count, Item, _NewEnum and
// Add, entities their properties and geometry. `application` is what the
// object's Application property hands out. One reference for the caller, or
// null for a null or erased id or an object that cannot be opened.
IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application);
// The same, of the class given (null: the class of the object's kind).
IUnknown* OdOxMakeObject(const OdDbObjectId& id, IDispatch* application, const OxClass* cls);

// The automation object (IAcadDatabase) of a drawing database, made and linked
// on first request; one reference for the caller, null for no database.
IDispatch* OdOxDatabaseObjectOf(OdRxObject* database);
