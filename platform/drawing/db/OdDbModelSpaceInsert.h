#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <vector>

class OdDbDatabase;
class OdGeMatrix3d;

// Copies every entity of `source`'s model space into the block
// `targetBlockId` of `target`, with the layers, linetypes, text styles and
// blocks they name (records of a name the target has are used as they are),
// each moved by `transform`. Answers the new entities' ids.
std::vector<OdDbObjectId> oddbInsertModelSpace(OdDbDatabase* source, OdDbDatabase* target, OdDbObjectId targetBlockId,
                                               const OdGeMatrix3d& transform);
