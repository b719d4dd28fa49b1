#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

class DraftingSession;

// Where and how a block is placed.
struct BlockPlacement
{
    OdGePoint3d position{0, 0, 0};
    OdGeVector3d scale{1, 1, 1};
    double rotation = 0.0; // radians
};

// Adds a reference of the block to the space the user works in, with an
// attribute for every attribute definition of the block that is not
// constant. With `askAttributes` (and ATTREQ on) each value is asked by its
// prompt, the definition's value the default; else the defaults are taken.
OdDbObjectId InsertBlockReference(const DraftingSession& session, OdDbObjectId blockId, const BlockPlacement& placement,
                                  bool askAttributes);
