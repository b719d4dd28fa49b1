#include "platform/render/LayoutExtents.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"

OdDbObjectId ShownLayoutBlock(const OdDbDatabase* database)
{
    if (!database)
        return OdDbObjectId();
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    return layout.isNull() ? database->getModelSpaceId() : layout->getBlockTableRecordId();
}

OdGeExtents3d LayoutExtents(OdDbDatabase* database)
{
    return database ? BlockExtents(ShownLayoutBlock(database)) : OdGeExtents3d();
}

OdGeExtents3d BlockExtents(const OdDbObjectId& block)
{
    OdGeExtents3d all;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject());
    if (space.isNull())
        return all;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        OdGeExtents3d extents;
        if (!entity.isNull() && !OdDbRay::cast(entity.get()).get() && !OdDbXline::cast(entity.get()).get() &&
            entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
            all.addPoint(extents.minPoint());
            all.addPoint(extents.maxPoint());
        }
    }
    return all;
}
