#pragma once

#include "platform/drawing/db/OdDbObject.h"

class OdDbDatabase;

// A client's change of a drawing is one step of the drawing's undo, so the
// user can take back each change alone; the drawing counts as modified.
void OxBeginChange(OdDbDatabase* database);

// The object opened for write as the first part of a change; throws the
// drawing's error when it cannot be opened.
OdDbObjectPtr OxOpenForChange(const OdDbObjectId& id);

// Whether the drawing model lets the object go: the standard records, the
// current ones and everything another object refers to stay, as do the
// tables and the drawing's own dictionaries.
bool OxMayDelete(OdDbDatabase* database, const OdDbObject* object);

// Whether a record may take a new name: the standard records and the blocks
// of layouts are known by theirs.
bool OxMayRename(OdDbDatabase* database, const OdDbObject* object);
