/*
 * Gives a paper layout without any viewport one that covers its sheet. The checks work on objects
 * opened without asking for write access, and the block record is reopened for writing only once a
 * viewport is needed, so a call that answers null adds nothing.
 */
#include "platform/kernel/CZrLayoutControl.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbViewport.h"

OdDbObjectId CZrLayoutControl::FixEmptyLayout(const OdString& layoutName, OdDbDatabase* db, bool /*activate*/,
                                              OdDbObjectId* created)
{
    // Cleared first, so that every early return leaves a null id here.
    if (created)
        *created = OdDbObjectId();
    if (!db)
        return {};
    OdDbLayoutPtr layout = OdDbLayout::cast(db->findLayoutNamed(layoutName).openObject());
    if (layout.isNull() || layout->modelType())
        return {};
    OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (sheet.isNull())
        return {};
    for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
        if (OdDbViewport::cast(it->entity().get()).get())
            return {};
    // The whole sheet, from the layout's lower limit to its upper one.
    const OdGePoint2d low = layout->getLIMMIN(), high = layout->getLIMMAX();
    // Limits (0,0) to (420,297) give a size of 420 by 297 and a centre of (210,148.5); an empty or
    // reversed range falls back to the database's PLIMMAX.
    const OdGePoint2d size(high.x - low.x, high.y - low.y);
    OdDbViewportPtr overall = oddbOverallViewport(size.x > 0 && size.y > 0 ? size : db->getPLIMMAX());
    if (size.x > 0 && size.y > 0) {
        overall->setCenterPoint(OdGePoint3d((low.x + high.x) / 2, (low.y + high.y) / 2, 0));
        overall->setViewCenter(OdGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2));
    }
    sheet = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
    const OdDbObjectId id = sheet->appendOdDbEntity(overall);
    if (created)
        *created = id;
    return id;
}
