#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdSmartPtr.h"

#include <QByteArray>
#include <QString>

#include <vector>

class OdDbDatabase;
class QMimeData;

// The data of geometry dragged out of a drawing view: the text
// "._DROPGEOMETRY", the drawing file holding a copy of the dragged entities,
// and the formats "DATABASE", "ENTITIES" and "BASE_POINT". No address ever
// travels in it: "DATABASE" carries this process's random token with the key
// under which the source drawing is registered for the drag's life, and
// "ENTITIES" the entities' handles. A receiver uses them only when the drop
// comes from this process and the token is this process's; it then looks every
// entity up by its handle. Otherwise only the file counts.
namespace DragGeometry {

// The text of the drag ("._DROPGEOMETRY").
QString DropText();
// Whether mime data carries a drag of geometry.
bool IsGeometryDrag(const QMimeData& data);

// What a receiver may use of a drag.
struct Source
{
    // The dragged drawing when it lives in this process, else null.
    OdDbDatabase* database = nullptr;
    // The dragged entities of `database` (live ones, found by handle).
    std::vector<OdDbObjectId> ids;
    // The drawing file that holds a copy of them.
    QString file;
    // The point the entities are dragged by.
    OdGePoint3d base;
    bool hasBase = false;
};

// Registers the drawing geometry is dragged from while it lives, under a key
// of its own; the drawing is held, so it outlives a drag that closes it.
class SourceScope
{
public:
    explicit SourceScope(OdDbDatabase* database);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

    // Fills `data` with the drag of `ids` (entities of the registered drawing)
    // whose copy is `file`, dragged by `base`.
    void Fill(QMimeData& data, const std::vector<OdDbObjectId>& ids, const QString& file,
              const OdGePoint3d& base) const;

private:
    QByteArray m_key;
    OdSmartPtr<OdRxObject> m_held;
};

// Reads a drag. The drawing and its entities count only when the drop comes
// from this process (`fromThisProcess`, a drop with a source widget here) and
// the data carries this process's token with a key still registered.
Source Read(const QMimeData& data, bool fromThisProcess);

} // namespace DragGeometry
