#pragma once

// What a block holds, measured once in the block's own coordinates and kept
// with its drawing until the block, or anything it references at any depth,
// changes. The walks through block references (a reference's extents, the
// view, picking, selection, snaps) ask it before they go into a reference: a
// drawing whose blocks each hold two references of the next, thirty levels
// deep, files a few hundred entities yet shows a billion, and a walk into
// every copy would never end.
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdResult.h"

#include <cstdint>
#include <optional>

struct BlockMeasure
{
    // The box of the block's entities as a reference measures them: nested
    // references at every depth, their attributes left out. Invalid when
    // nothing in it has a box.
    OdGeExtents3d extents;
    // All that is shown of it (drawn or picked): the box with the attributes
    // of the references inside and every copy of a grid reference inside.
    OdGeExtents3d shown;
    // Something in it, at any depth, has no finite box (an endless line, an
    // entity that cannot be measured): `shown` does not bound what it shows.
    bool unbounded = false;
    // How many entities a walk through every copy meets (references counted
    // too), up to kManyEntities.
    std::uint64_t entities = 0;
    // The first entity with a box, at any depth: a copy too small to see is
    // shown as a dot in its colour.
    OdDbObjectId dotEntity;

    static constexpr std::uint64_t kManyEntities = std::uint64_t(1) << 62;
};

// The measure of the block `blockId`, kept with its drawing; nothing when the
// id opens no block.
std::optional<BlockMeasure> KeptBlockMeasure(const OdDbObjectId& blockId);

// Whether `transform` carries the axes onto the axes (moves, scales, quarter
// turns and mirrors): a box it carries is the box of what it carries.
bool KeepsAxes(const OdGeMatrix3d& transform);

// The box of block `blockId`'s entities carried by `transform` (a reference's
// block transform, after those of the references around it), as a reference
// measures its block: eNullExtents when nothing in it has a box, eInvalidInput
// when the id is no block. Where the transform keeps the axes the kept box is
// carried; else each entity's box is carried through the nested references,
// while that walk meets a few tens of thousands of entities, and the kept box
// beyond that.
OdResult BlockExtentsCarried(const OdDbObjectId& blockId, const OdGeMatrix3d& transform, OdGeExtents3d& extents);
