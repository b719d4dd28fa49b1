#pragma once

// What tests put into a drawing of the platform.
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"

#include <cstdint>
#include <optional>

// Adds a line from `from` to `to` to the model space of `db`; its id.
inline OdDbObjectId AddLineToModelSpace(OdDbDatabase& db, const OdGePoint3d& from, const OdGePoint3d& to)
{
    OdDbBlockTableRecordPtr space = db.getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    return space->appendOdDbEntity(line);
}

// Adds an empty block definition named `name` to `db`; the definition, open
// for entities to be added.
inline OdDbBlockTableRecordPtr NewBlockDefinition(OdDbDatabase& db, const OdString& name)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr definition = OdDbBlockTableRecord::createObject();
    definition->setName(name);
    blocks->add(definition);
    return definition;
}

// Adds an empty block definition named `name` to `db`; its id.
inline OdDbObjectId AddBlockDefinition(OdDbDatabase& db, const OdString& name)
{
    return NewBlockDefinition(db, name)->objectId();
}

// Adds a layer named `name` to `db`, of colour `colourIndex` where one is
// given; its id.
inline OdDbObjectId AddLayer(OdDbDatabase& db, const OdString& name,
                             std::optional<std::int16_t> colourIndex = std::nullopt)
{
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db.getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    if (colourIndex)
        layer->setColorIndex(*colourIndex);
    return layers->add(layer);
}
