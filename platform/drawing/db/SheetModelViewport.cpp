/*
 * Remembers, per drawing, which floating viewport of the current sheet model space is worked in
 * through. The choice is an object attached to the database, and setting, forgetting and restoring
 * it all go through one function that records the earlier value for undo. Reading checks the
 * stored id against the current sheet each time, so a stale choice reads as null. Switching by
 * number finds the viewport on the sheet's paper and then takes the same path as choosing by id.
 */
#include "platform/drawing/db/SheetModelViewport.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbViewport.h"

namespace {

const std::string kSheetModelViewportKey = "SheetModelViewport";

// The choice, kept with the drawing for its lifetime (never filed).
class SheetModelViewportChoice : public OdRxObject
{
public:
    OdDbObjectId viewport;
};

SheetModelViewportChoice* ChoiceOf(const OdDbDatabase* database, bool create)
{
    if (!database)
        return nullptr;
    if (OdRxObject* kept = database->attachment(kSheetModelViewportKey))
        return static_cast<SheetModelViewportChoice*>(kept);
    if (!create)
        return nullptr;
    OdSmartPtr<SheetModelViewportChoice> made = OdRxObjectImpl<SheetModelViewportChoice>::createObject();
    // The cast is reached only with `create` true, which only Choose passes, and its database is
    // not const.
    const_cast<OdDbDatabase*>(database)->setAttachment(kSheetModelViewportKey, OdRxObjectPtr(made.get()));
    return made.get();
}

// The current layout when it is a sheet.
OdDbLayoutPtr CurrentSheetOf(const OdDbDatabase* database)
{
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    if (layout.isNull() || layout->modelType() || layout->getBlockTableRecordId() == database->getModelSpaceId())
        return OdDbLayoutPtr();
    return layout;
}

// Changes the choice, recording the one it replaces for undo.
void Choose(OdDbDatabase* database, OdDbObjectId viewport)
{
    // An attachment is made only for a non-null viewport. With none attached and a null viewport,
    // both ids are null and the next check returns, so `choice` is never null at the assignment
    // below.
    SheetModelViewportChoice* choice = ChoiceOf(database, !viewport.isNull());
    const OdDbObjectId previous = choice ? choice->viewport : OdDbObjectId();
    if (previous == viewport)
        return;
    if (!database->isLoading()) {
        // A database record: the platform replays it through the choice again,
        // which records the reverse for redo.
        database->assertWriteEnabled(false, true);
        if (OdDbDwgFiler* filer = database->undoFiler()) {
            filer->wrAddress(OdDbDatabase::desc());
            filer->wrInt16(static_cast<std::int16_t>(kSheetModelViewportUndoOpcode));
            // Going from viewport A to B writes A; undo then restores A through this function,
            // which writes B for redo.
            filer->wrSoftPointerId(previous);
        }
    }
    choice->viewport = viewport;
}

} // namespace

OdDbObjectId SheetModelViewportId(const OdDbDatabase* database)
{
    const SheetModelViewportChoice* choice = ChoiceOf(database, false);
    // The stored id is not cleared here, so an erased viewport counts again once its erase is
    // undone.
    if (!choice || choice->viewport.isNull() || choice->viewport.isErased())
        return OdDbObjectId();
    OdDbLayoutPtr sheet = CurrentSheetOf(database);
    OdDbObjectPtr viewport = choice->viewport.openObject();
    if (sheet.isNull() || viewport.isNull() || viewport->ownerId() != sheet->getBlockTableRecordId())
        return OdDbObjectId();
    return choice->viewport;
}

bool SetSheetModelViewport(OdDbDatabase* database, OdDbObjectId viewportId)
{
    if (!database)
        return false;
    OdDbLayoutPtr sheet = CurrentSheetOf(database);
    if (sheet.isNull())
        return false;
    if (viewportId.isNull()) {
        Choose(database, OdDbObjectId());
        database->setCVPORT(1);
        return true;
    }
    OdDbViewportPtr viewport = OdDbViewport::cast(viewportId.openObject());
    // Number 1 stands for the paper in CVPORT, so a viewport with that number cannot be chosen.
    if (viewport.isNull() || viewportId.isErased() || viewport->number() == 1 ||
        viewport->ownerId() != sheet->getBlockTableRecordId())
        return false;
    Choose(database, viewportId);
    database->setCVPORT(viewport->number());
    return true;
}

void ForgetSheetModelViewport(OdDbDatabase* database)
{
    if (database)
        Choose(database, OdDbObjectId());
}

void RestoreSheetModelViewport(OdDbDatabase* database, OdDbObjectId viewport)
{
    // The viewport is not checked against the current sheet here; SheetModelViewportId does that
    // on reading.
    if (database)
        Choose(database, viewport);
}

bool SwitchSheetViewport(OdDbDatabase* database, int number)
{
    if (!database)
        return false;
    OdDbLayoutPtr sheet = CurrentSheetOf(database);
    if (sheet.isNull())
        return false;
    if (number == 1)
        return SetSheetModelViewport(database, OdDbObjectId());
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(sheet->getBlockTableRecordId().openObject());
    if (paper.isNull())
        return false;
    OdDbObjectId chosen;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        // Viewports with no height or view height are passed over. The loop runs to the end, so if
        // two share the number the later one wins.
        if (!viewport.isNull() && viewport->number() == number && viewport->viewHeight() > 0 && viewport->height() > 0)
            chosen = it->objectId();
    }
    return !chosen.isNull() && SetSheetModelViewport(database, chosen);
}
