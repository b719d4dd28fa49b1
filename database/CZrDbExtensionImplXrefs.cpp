// Whether a reference leads back to where it starts: attached drawings that
// lead back to their own file, and blocks that carry a name through nested
// inserts. Both walks remember what they have entered, so a cycle that does
// not pass through the start ends too.
#include "database/CZrDbExtensionImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbXrefGraph.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <set>

namespace {

constexpr int kXrefDrawingHint = 5;

// Gives an empty string when there are no system services or no path to look for. sameFile takes
// an empty string as no match, so an unresolved reference cannot pass for the start.
QString findXrefFile(const OdString& path, OdDbDatabase* db)
{
    CZrSystemServices* services = GetZrSystemServices();
    if (!services || path.isEmpty())
        return QString();
    return services->FindFile(CZrString(path), false, db, kXrefDrawingHint).toQString();
}

// Paths that did not resolve never name the same file.
bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a) == QFileInfo(b);
}

// Searches depth first from node for a drawing whose resolved file is rootPath. A node met a
// second time gives false at once: its first visit is either still running further up the call
// chain or has already found nothing, because a hit ends the whole walk.
bool leadsBack(OdDbXrefGraphNode* node, const QString& rootPath, OdDbDatabase* db,
               std::set<const OdDbXrefGraphNode*>& entered)
{
    if (!node || !entered.insert(node).second)
        return false;
    OdString path;
    // A loaded drawing gives its own file name. Without one, the path stored in the block record
    // stands in, and a node with neither cannot be compared and ends its branch.
    if (node->database()) {
        path = node->database()->getFilename();
    } else if (!node->btrId().isNull()) {
        OdDbObjectPtr object = node->btrId().openObject();
        if (object.isNull())
            return false;
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object.get());
        if (record.isNull())
            throw OdError_NotThatKindOfClass(object->isA(), OdDbBlockTableRecord::desc());
        path = record->pathName();
    } else {
        return false;
    }
    if (sameFile(findXrefFile(path, db), rootPath))
        return true;
    for (int i = 0; i < node->numOut(); ++i) {
        if (leadsBack(node->out(i), rootPath, db, entered))
            return true;
    }
    return false;
}

// The block's own name is compared first, ignoring case, so a start block that bears the name
// counts as containing it.
bool containsBlockNamed(OdDbObjectId blockId, const OdString& name, std::set<OdDbObjectId>& entered)
{
    OdDbObjectPtr object = blockId.openObject();
    if (object.isNull())
        return false;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object.get());
    if (block.isNull())
        throw OdError_NotThatKindOfClass(object->isA(), OdDbBlockTableRecord::desc());
    if (block->getName().toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0)
        return true;
    // Entered before its inserts are followed, so a cycle stops. If A inserts B and B inserts A, a
    // search from A for C enters both, skips the second A and returns false.
    entered.insert(blockId);
    for (OdDbObjectId id : block->entityIds()) {
        if (id.isErased())
            continue;
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject().get());
        if (reference.isNull())
            continue;
        const OdDbObjectId inserted = reference->blockTableRecord();
        // A block that inserts itself directly gives true whatever name was asked for.
        if (inserted == blockId)
            return true;
        if (!entered.count(inserted) && containsBlockNamed(inserted, name, entered))
            return true;
    }
    return false;
}

} // namespace

bool CZrDbExtensionImpl::CheckXrefCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* record)
{
    if (!db || !record)
        return false;
    // When this path does not resolve, rootPath is empty, no node can match it and the result is
    // false.
    const QString rootPath = findXrefFile(record->pathName(), db);
    OdDbXrefGraph graph;
    OdDbXrefGraph::getFrom(db, graph, false);
    OdDbXrefGraphNode* node = graph.xrefNode(record->objectId());
    if (!node)
        return false;
    std::set<const OdDbXrefGraphNode*> entered;
    // The walk begins at the nodes the reference leads to. Begun at its own node, it would compare
    // the reference's file with itself and report a cycle every time. The set is shared by these
    // branches, so a drawing reached through two of them is searched once.
    for (int i = 0; i < node->numOut(); ++i) {
        if (leadsBack(node->out(i), rootPath, db, entered)) {
            // The block's name comes from the drawing: it is shown as text.
            const QString text =
                QCoreApplication::translate("CZrDatabase", "Error: Xref \"%1\" contains circular reference")
                    .arg(record->getName().toQString().toHtmlEscaped());
            // Without services the message is dropped, but the cycle is still reported to the
            // caller.
            if (CZrSystemServices* services = GetZrSystemServices())
                services->WriteLineToCommandWindow(CZrString(text), nullptr);
            return true;
        }
    }
    return false;
}

bool CZrDbExtensionImpl::ContainsBlockNamed(OdDbObjectId blockId, const OdString& name)
{
    std::set<OdDbObjectId> entered;
    return containsBlockNamed(blockId, name, entered);
}
