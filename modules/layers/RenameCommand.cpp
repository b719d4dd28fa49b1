// RENAME: a new name for a layer, linetype, block, text or dimension style,
// view or user coordinate system, checked as every new name is.
#include "modules/layers/CommandInput.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/SymbolRecords.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"

namespace {

// Records other records or the file format refer to by their names.
bool FixedName(const QString& name)
{
    // One list serves all the kinds. "Standard" is not in it, so a style of that name can be
    // renamed although PURGE keeps it.
    for (const char* fixed : {"0", "DEFPOINTS", "ByLayer", "ByBlock", "Continuous"})
        if (name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0)
            return true;
    // A leading asterisk marks the spaces and anonymous blocks, a bar the records of an external
    // reference.
    return name.startsWith(QLatin1Char('*')) || name.contains(QLatin1Char('|'));
}

} // namespace

void LayerCommandBodies::Rename(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbDatabase& db = session.database();
    // The answer indexes both arrays below, so the keywords, `tables` and `kinds` must keep one
    // order: LType is index 3, which gives the linetype table and the word "linetype".
    const int kind = CommandInput::AskKeyword(
        session.io(), QStringLiteral("Enter object type to rename [Block/Dimstyle/LAyer/LType/Style/Ucs/View]:"),
        QStringLiteral("Block Dimstyle LAyer LType Style Ucs View_Block Dimstyle LAyer LType Style Ucs View"));
    // A negative answer means no choice and must not reach the arrays as an index.
    if (kind < 0)
        return;
    const OdDbObjectId tables[] = {db.getBlockTableId(),    db.getDimStyleTableId(),  db.getLayerTableId(),
                                   db.getLinetypeTableId(), db.getTextStyleTableId(), db.getUCSTableId(),
                                   db.getViewTableId()};
    const char* const kinds[] = {"block", "dimension style", "layer", "linetype", "text style", "UCS", "view"};
    const OdDbObjectId table = tables[kind];
    const QString what = QLatin1String(kinds[kind]);
    const QString before = CommandInput::AskText(session.io(), QStringLiteral("Enter old %1 name:").arg(what));
    if (before.isEmpty())
        return;
    const OdDbObjectId id = db.getSymbolTableRecordId(table, OdString(before));
    if (id.isNull()) {
        session.message(QStringLiteral("Cannot find %1 \"%2\".").arg(what, before));
        return;
    }
    // The name is taken from the record found rather than from the typed text, so the test and the
    // message use the spelling the drawing holds.
    if (FixedName(SymbolRecords::NameOf(id))) {
        session.message(QStringLiteral("The %1 %2 cannot be renamed.").arg(what, SymbolRecords::NameOf(id)));
        return;
    }
    const QString after = CommandInput::AskText(session.io(), QStringLiteral("Enter new %1 name:").arg(what));
    // An empty new name gets a message from here, while an empty old name above ends the command
    // quietly.
    if (const QString refusal = SymbolRecords::NameRefusal(after); !refusal.isEmpty()) {
        session.message(refusal);
        return;
    }
    // Finding the record itself is no clash, so a name that leads back to the same record is let
    // through.
    const OdDbObjectId other = db.getSymbolTableRecordId(table, OdString(after));
    if (!other.isNull() && other != id) {
        session.message(QStringLiteral("A %1 named \"%2\" already exists.").arg(what, after));
        return;
    }
    // Opened for writing only after all the checks, so a refused rename leaves the record
    // untouched.
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForWrite).get());
    if (!record.isNull())
        record->setName(OdString(after));
}
