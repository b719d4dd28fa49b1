// PURGE: erases the named records nothing uses (layers, linetypes, blocks,
// text and dimension styles), as often as one purge frees another (a
// block's entities were all that used a layer).
#include "modules/layers/CommandInput.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/SymbolRecords.h"

#include "modules/common/CountedText.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <algorithm>

namespace {

using SymbolRecords::NameOf;

// The values follow the order of the keywords Purge offers, because the keyword index it gets back
// is passed on to TablesOf as the kind. A kind added or moved here must be added or moved in both
// halves of that keyword text too.
enum Kind
{
    kBlocks,
    kLayers,
    kLinetypes,
    kStyles,
    kDimStyles,
    kAll
};

// Records a drawing always keeps, whether used or not.
bool AlwaysKept(const OdDbDatabase& db, OdDbObjectId id)
{
    // The fixed names are checked whatever table the record lies in, so a block called Standard is
    // kept just as the text style is. A record that cannot be opened gives an empty name, which
    // matches none of them.
    const QString name = NameOf(id);
    for (const char* fixed : {"0", "DEFPOINTS", "ByLayer", "ByBlock", "Continuous", "Standard"})
        if (name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0)
            return true;
    // A bar in the name marks a record that belongs to an external reference. The current layer,
    // linetype and styles are kept because new entities take them up.
    if (name.contains(QLatin1Char('|')) || id == db.getCLAYER() || id == db.getCELTYPE() || id == db.getTEXTSTYLE() ||
        id == db.getDIMSTYLE())
        return true;
    // The cast is null for layers, linetypes and styles, which then fall through to the last line;
    // only blocks can be layouts, external references or one of the two spaces.
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get()); !block.isNull())
        return block->isLayout() || block->isFromExternalReference() || id == db.getModelSpaceId() ||
               id == db.getPaperSpaceId();
    return false;
}

std::vector<OdDbObjectId> TablesOf(const OdDbDatabase& db, int kind)
{
    switch (kind) {
    case kBlocks:
        return {db.getBlockTableId()};
    case kLayers:
        return {db.getLayerTableId()};
    case kLinetypes:
        return {db.getLinetypeTableId()};
    case kStyles:
        return {db.getTextStyleTableId()};
    case kDimStyles:
        return {db.getDimStyleTableId()};
    default:
        return {db.getBlockTableId(), db.getLayerTableId(), db.getLinetypeTableId(), db.getTextStyleTableId(),
                db.getDimStyleTableId()};
    }
}

} // namespace

void LayerCommandBodies::Purge(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbDatabase& db = session.database();
    const int kind = CommandInput::AskKeyword(
        session.io(),
        QStringLiteral("Enter type of unused objects to purge [Blocks/LAyers/LTypes/STyles/Dimstyles/All]:"),
        QStringLiteral("Blocks LAyers LTypes STyles Dimstyles All_Blocks LAyers LTypes STyles Dimstyles All"));
    if (kind < 0)
        return;
    const QStringList patterns = CommandInput::SplitNames(
        CommandInput::AskText(session.io(), QStringLiteral("Enter name(s) to purge <*>:"), QStringLiteral("*")));
    // Index 0 is Yes, and Enter gives the default 1, so names are confirmed one by one only on an
    // explicit Yes.
    const bool verify =
        CommandInput::AskKeyword(session.io(), QStringLiteral("Verify each name to be purged? [Yes/No] <N>:"),
                                 QStringLiteral("Yes No_Yes No"), 1) == 0;
    int purged = 0;
    std::vector<OdDbObjectId> declined;
    // Candidates are gathered afresh on each pass, since erasing a block can free the layer its
    // entities used: one pass erases the block, a later one the layer. A pass that erases nothing
    // ends the loop.
    for (bool again = true; again;) {
        again = false;
        std::vector<OdDbObjectId> candidates;
        for (OdDbObjectId table : TablesOf(db, kind))
            for (OdDbObjectId id : SymbolRecords::Matching(table, patterns))
                if (!AlwaysKept(db, id) && std::find(declined.begin(), declined.end(), id) == declined.end())
                    candidates.push_back(id);
        // Narrows the list in place to the records nothing refers to; the erasing itself is done
        // below.
        db.purge(candidates);
        for (OdDbObjectId id : candidates) {
            // Read before the erase, because an erased record no longer opens and the message
            // needs its name.
            const QString name = NameOf(id);
            if (verify && CommandInput::AskKeyword(session.io(), QStringLiteral("Purge %1? [Yes/No] <N>:").arg(name),
                                                   QStringLiteral("Yes No_Yes No"), 1) != 0) {
                // Remembered across passes, or the user would be asked about the same record again
                // after another one was erased.
                declined.push_back(id);
                continue;
            }
            OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
            // A record that refuses to open or erase leaves `again` alone, so it cannot keep the
            // loop running by itself.
            if (record.isNull() || record->erase() != eOk)
                continue;
            session.message(QStringLiteral("Deleting \"%1\".").arg(name));
            ++purged;
            again = true;
        }
    }
    session.message(purged == 0 ? QStringLiteral("No unreferenced objects found.")
                                : CountedText("PurgeCommand", "%n object deleted.", "%n objects deleted.", purged));
}
