/*
 * Audits one object by casting it to the record types it knows; an object that is no symbol-table
 * record passes without a report. The tests do not stop at the first failure, so one record can
 * give several errors. Each failure adds one to the count and prints one line.
 */
#include "platform/drawing/db/OdDbRecordAudit.h"

#include "platform/drawing/db/OdDbAuditInfo.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

namespace {

void ReportRecordError(OdDbAuditInfo* info, const OdString& record, const char16_t* what, const char16_t* expected)
{
    info->errorsFound(1);
    info->printError(record, OdString(what), OdString(expected), OdString());
}

} // namespace

void oddbAuditObject(OdDbObject* object, OdDbAuditInfo* info)
{
    if (object == nullptr || info == nullptr)
        return;
    const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(object).get();
    if (record == nullptr)
        return;
    if (record->getName().isEmpty())
        ReportRecordError(info, record->getName(), u"name", u"a name");
    if (const OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(object).get()) {
        OdDbObjectPtr linetype = layer->linetypeObjectId().openObject(OdDb::kForRead);
        // The null test comes first because the two after it call through the pointer.
        if (linetype.isNull() || !linetype->isKindOf(OdDbLinetypeTableRecord::desc()) ||
            linetype->database() != layer->database())
            ReportRecordError(info, layer->getName(), u"linetype", u"a linetype of the drawing");
    }
    if (const OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(object).get()) {
        // Negated rather than written as `<= 0.0`, so that a NaN factor is reported too.
        if (!(style->xScale() > 0.0))
            ReportRecordError(info, style->getName(), u"width factor", u"above zero");
        if (style->textSize() < 0.0)
            ReportRecordError(info, style->getName(), u"height", u"zero or more");
    }
}
