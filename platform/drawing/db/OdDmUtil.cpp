/*
 * Derives values for dimension styles: the name behind an arrow block's id, empty if it cannot be
 * opened as a symbol table record, and the combined fit number.
 */
#include "platform/drawing/db/OdDmUtil.h"

#include "platform/drawing/db/OdDbSymbolTable.h"

namespace OdDmUtil {

OdString arrowName(OdDbObjectId blockId)
{
    if (blockId.isNull())
        return OdString();
    OdDbSymbolTableRecordPtr block = OdDbSymbolTableRecord::cast(blockId.openObject(OdDb::kForRead));
    return block.isNull() ? OdString() : block->getName();
}

int dimfit(int dimatfit, int dimtmove)
{
    // DIMTMOVE takes precedence: (3, 1) gives 4, while (3, 0) gives 3.
    if (dimtmove == 1)
        return 4;
    if (dimtmove == 2)
        return 5;
    return dimatfit;
}

} // namespace OdDmUtil
