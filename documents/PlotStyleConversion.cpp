/*
 * Converts a drawing from named to colour-dependent plot styles, working through the layouts, then
 * the entities of model and paper space, and last the mode itself.
 */
#include "documents/PlotStyleConversion.h"

#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLayout.h"

#include <utility>
#include <vector>

bool ConvertNamedPlotStylesToColour(OdDbDatabase& drawing)
{
    // Only mode 0 is converted, so a second call changes nothing and returns false.
    if (drawing.getPSTYLEMODE() != 0)
        return false;
    // The layouts first: note each one's table, then clear the named ones.
    std::vector<std::pair<OdDbObjectId, OdString>> sheets;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(drawing.getLayoutDictionaryId(false).openObject());
    if (!layouts.isNull()) {
        for (const auto& entry : layouts->entries()) {
            OdDbLayoutPtr layout = OdDbLayout::cast(entry.id.openObject());
            if (!layout.isNull())
                sheets.emplace_back(entry.id, layout->getCurrentStyleSheet());
        }
    }
    // The ids were gathered first, so no layout is opened for writing while the dictionary's
    // entries are being walked.
    for (const auto& [id, sheet] : sheets) {
        if (sheet.isEmpty())
            continue;
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
        if (!layout.isNull())
            layout->setCurrentStyleSheet(OdString());
    }
    for (OdDbObjectId blockId : {drawing.getModelSpaceId(), drawing.getPaperSpaceId()}) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (block.isNull())
            continue;
        for (OdDbObjectId id : block->entityIds()) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            // Entities without a plot style name id are skipped and never opened for writing.
            if (entity.isNull() || oddbPlotStyleNameId(*entity).isNull())
                continue;
            // Opened for reading above, the entity needs write access just for this change.
            entity->upgradeOpen();
            oddbSetPlotStyleName(*entity, OdString(u"ByLayer"));
            entity->downgradeOpen();
        }
    }
    // Set last: if an exception ends the work earlier, the mode is still 0 and a later call runs
    // the conversion again.
    odDbSetPSTYLEMODE(drawing, true);
    return true;
}
