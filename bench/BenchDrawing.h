#pragma once

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"

#include <vector>

// The drawing a benchmark measures its work on: the drawing platform started,
// a new drawing in `measurement` units, and the ids of the entities the
// benchmark adds to its model space. Got through BuiltOnce, so that no run
// pays for building it.
struct BenchDrawing
{
    explicit BenchDrawing(OdDb::MeasurementValue measurement = OdDb::kEnglish)
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, measurement);
    }

    OdDbBlockTableRecordPtr ModelSpaceForWrite() const
    {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    std::vector<OdDbObjectId> ids;
};

// The one `Drawing` of a benchmark program, built at its first use.
template <class Drawing>
Drawing& BuiltOnce()
{
    static Drawing drawing;
    return drawing;
}
