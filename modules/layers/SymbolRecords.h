#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QString>
#include <QStringList>

#include <vector>

class OdDbDatabase;

// What the layer, linetype, purge and rename commands ask of a drawing's
// symbol tables.
namespace SymbolRecords {

// The longest record name a drawing file keeps.
constexpr int kLongestName = 255;

// Why `name` cannot name a record (empty, too long, a character that
// separates names, paths or patterns, blanks at either end), or an empty text
// when it can: the same rule every road that makes a record applies.
QString NameRefusal(const QString& name);

// The live records of a table, in the table's order.
std::vector<OdDbObjectId> RecordIds(OdDbObjectId tableId);
QString NameOf(OdDbObjectId recordId);

// The records of the table whose names match any of `patterns` (compared
// without regard to case; * and ? as wildcards), in the table's order.
std::vector<OdDbObjectId> Matching(OdDbObjectId tableId, const QStringList& patterns);

// Whether anything in the drawing refers to the record: an entity, another
// record, a header variable.
bool InUse(const OdDbDatabase& database, OdDbObjectId recordId);

// A new layer named `name` with the Continuous linetype, or the existing one.
OdDbObjectId EnsureLayer(OdDbDatabase& database, const QString& name);

OdDbLayerTableRecordPtr OpenLayer(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead);

// Why the layer cannot be deleted (0, DEFPOINTS, the current layer, a layer
// in use), or an empty text when it can.
QString LayerDeleteRefusal(const OdDbDatabase& database, OdDbObjectId layerId);

} // namespace SymbolRecords
