/*
 * Creates the index through CZrSpatialIndex::Of, whose result is not needed here.
 */
#include "platform/render/SpatialIndexWhileReading.h"
#include "platform/render/CZrSpatialIndex.h"

void SpatialIndexWhileReading::beginDxfIn(OdDbDatabase* database)
{
    if (database)
        CZrSpatialIndex::Of(database);
}
