#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdString.h"

#include <vector>

class OdDbDatabase;

// The live block of that name; null when there is none.
OdDbObjectId FindBlock(const OdDbDatabase& database, const OdString& name);

// The block of that name, new or emptied of its entities (a redefinition),
// with `origin` as its base point.
OdDbObjectId BlockForDefinition(OdDbDatabase& database, const OdString& name, const OdGePoint3d& origin);

// A new anonymous block named `prefix` and the first free number (*D1, *U3).
OdDbObjectId NewAnonymousBlock(OdDbDatabase& database, const char16_t* prefix);

// Appends copies of the entities `ids` (with their attributes or vertices)
// to the block `blockId`, in order; answers the copies' ids.
std::vector<OdDbObjectId> CopyEntitiesIntoBlock(OdDbDatabase& database, const std::vector<OdDbObjectId>& ids,
                                                OdDbObjectId blockId);

// Whether the block, or a block it inserts, inserts `blockId`: a block may
// not be made of references to itself.
bool BlockInsertsBlock(OdDbObjectId outer, OdDbObjectId blockId);
