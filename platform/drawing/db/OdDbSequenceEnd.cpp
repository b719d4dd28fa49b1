/*
 * Files the owner's id as group -2 for a bag filer only, and on reading takes that group off the
 * filer without keeping it.
 */
#include "platform/drawing/db/OdDbSequenceEnd.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity, "SEQEND")

void OdDbSequenceEnd::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    if (filer->filerType() == OdDbDwgFiler::kBagFiler && !ownerId().isNull())
        filer->wrObjectId(-2, ownerId());
}

bool OdDbSequenceEnd::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Groups other than -2 belong to the entity.
    if (code != -2)
        return OdDbEntity::dxfInField(filer, code, subclass);
    filer->rdObjectId(); // the owner says it
    return true;
}
