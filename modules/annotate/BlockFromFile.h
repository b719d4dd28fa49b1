#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdString.h"

class OdDbDatabase;

// Reads the drawing file `path` (DXF) and makes its model space the block
// `blockName` of `database` (its base point the file's INSBASE), replacing
// the entities of a block of that name. Null, with `failure` telling why,
// when the file cannot be read: then nothing changed.
OdDbObjectId BlockFromDrawingFile(OdDbDatabase& database, const OdString& blockName, const OdString& path,
                                  OdString& failure);

// Where a drawing named on the command line lies: the name as given, with
// ".dxf" added when it has no suffix, found through the drawing's host; empty
// when there is no such file.
OdString FindDrawingFile(OdDbDatabase& database, const OdString& name);
