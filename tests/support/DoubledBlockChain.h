#pragma once

// Blocks that each hold two references of the one before: a few entities a
// level that show two to the power of the nesting copies.
#include "platform/drawing/db/OdDbBlockReference.h"
#include "tests/support/DrawingContents.h"

#include <QString>

#include <cmath>
#include <vector>

// Adds blocks D0 ... D<depth> to `db`: D0 holds a line from (0, 0) to (1, 1)
// in colour `colour`, and block k holds references of block k - 1 at the
// origin and 2^k along X. Block k spans [0, 2^(k+1) - 1] by [0, 1], and its
// copy j of the line runs from (2j, 0) to (2j + 1, 1). The blocks' ids,
// D0 first.
inline std::vector<OdDbObjectId> AddDoubledBlockChain(OdDbDatabase& db, int depth, std::int16_t colour = 256)
{
    std::vector<OdDbObjectId> blocks;
    for (int k = 0; k <= depth; ++k) {
        OdDbBlockTableRecordPtr block = NewBlockDefinition(db, OdString(QStringLiteral("D%1").arg(k).toStdU16String()));
        blocks.push_back(block->objectId());
        if (k == 0) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setEndPoint(OdGePoint3d(1, 1, 0));
            line->setColorIndex(colour);
            block->appendOdDbEntity(line);
            continue;
        }
        for (const double x : {0.0, std::ldexp(1.0, k)}) {
            OdDbBlockReferencePtr copy = OdDbBlockReference::createObject();
            copy->setBlockTableRecord(blocks[std::size_t(k) - 1]);
            copy->setPosition(OdGePoint3d(x, 0, 0));
            block->appendOdDbEntity(copy);
        }
    }
    return blocks;
}

// A reference of `block` at `position` in the model space of `db`; its id.
inline OdDbObjectId AddReferenceToModelSpace(OdDbDatabase& db, const OdDbObjectId& block,
                                             const OdGePoint3d& position = OdGePoint3d::kOrigin)
{
    OdDbBlockTableRecordPtr space = db.getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition(position);
    return space->appendOdDbEntity(reference);
}
