/*
 * Files an attribute as its text fields, then the AcDbAttribute marker, then the tag fields that
 * follow it.
 */
#include "platform/drawing/db/OdDbAttribute.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbAttribute, OdDbText, "ATTRIB")

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* filer) const
{
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbAttribute"));
    dxfOutTagFields(filer);
}
