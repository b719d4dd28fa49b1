/*
 * Answers questions about a drawing's named records by going from a table id to record ids and
 * from those to names. Matching builds on RecordIds and NameOf, and LayerDeleteRefusal on NameOf
 * and InUse. The functions share no state and open records afresh on each call, so a list of ids
 * is a snapshot that a later erase can outdate. Refusals come back as message text, with an empty
 * text meaning consent.
 */
#include "modules/layers/SymbolRecords.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrUtils.h"

#include <QRegularExpression>

namespace SymbolRecords {

// The tests run from the plainest reason to the most general, and the first that fails gives the
// message. A name of 255 characters passes the length test, one of 256 does not.
QString NameRefusal(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("A name cannot be empty.");
    if (name.size() > kLongestName)
        return QStringLiteral("A name can have at most %1 characters.").arg(kLongestName);
    if (!CZrUtils::IsValidBlockName(name))
        return QStringLiteral("\"%1\" is not a valid name: it cannot hold < > / \\ \" : ; ? * | , = ` nor begin or "
                              "end with a blank.")
            .arg(name);
    return QString();
}

std::vector<OdDbObjectId> RecordIds(OdDbObjectId tableId)
{
    // An id that does not open as a symbol table yields an empty list, so callers can loop over
    // the result without a check.
    std::vector<OdDbObjectId> ids;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (table.isNull())
        return ids;
    for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step())
        ids.push_back(it->objectId());
    return ids;
}

QString NameOf(OdDbObjectId recordId)
{
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(recordId.openObject());
    return record.isNull() ? QString() : record->getName().toQString();
}

// The expressions are anchored at both ends: "WALL*" finds "Wall-Ext" but not "OuterWall". With no
// patterns nothing is found.
std::vector<OdDbObjectId> Matching(OdDbObjectId tableId, const QStringList& patterns)
{
    std::vector<QRegularExpression> expressions;
    for (const QString& pattern : patterns)
        expressions.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                                 QRegularExpression::CaseInsensitiveOption);
    std::vector<OdDbObjectId> found;
    for (OdDbObjectId id : RecordIds(tableId)) {
        const QString name = NameOf(id);
        for (const QRegularExpression& expression : expressions)
            if (expression.match(name).hasMatch()) {
                found.push_back(id);
                // One match is enough; going on would list a record twice when two patterns fit
                // it.
                break;
            }
    }
    return found;
}

// Purge strikes from the list what is still referred to, so a list of one that comes back empty
// means the record is in use.
bool InUse(const OdDbDatabase& database, OdDbObjectId recordId)
{
    std::vector<OdDbObjectId> candidates{recordId};
    database.purge(candidates);
    return candidates.empty();
}

OdDbObjectId EnsureLayer(OdDbDatabase& database, const QString& name)
{
    return database.layerIdForName(OdString(name));
}

OdDbLayerTableRecordPtr OpenLayer(OdDbObjectId id, OdDb::OpenMode mode)
{
    return OdDbLayerTableRecord::cast(id.openObject(mode).get());
}

// The current layer is tested ahead of the general use test, so that the user reads the more
// precise reason.
QString LayerDeleteRefusal(const OdDbDatabase& database, OdDbObjectId layerId)
{
    const QString name = NameOf(layerId);
    if (name.compare(QLatin1String("0"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Layer 0 cannot be deleted.");
    if (name.compare(QLatin1String("DEFPOINTS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Layer DEFPOINTS cannot be deleted: dimensions keep their points on it.");
    if (layerId == database.getCLAYER())
        return QStringLiteral("Layer %1 cannot be deleted: it is the current layer.").arg(name);
    if (InUse(database, layerId))
        return QStringLiteral("Layer %1 cannot be deleted: entities or other objects in the drawing use it.").arg(name);
    return QString();
}

} // namespace SymbolRecords
