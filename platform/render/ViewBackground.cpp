/*
 * Compares the shown layout's block with model space to choose between two fixed colours; without
 * a database it is the dark one.
 */
#include "platform/render/ViewBackground.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/render/LayoutExtents.h"

QColor ViewBackground(const OdDbDatabase* database)
{
    const bool sheet = database != nullptr && ShownLayoutBlock(database) != database->getModelSpaceId();
    return sheet ? QColor(246, 246, 242) : QColor(33, 40, 48);
}
