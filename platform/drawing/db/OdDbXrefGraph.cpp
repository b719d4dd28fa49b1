/*
 * Finds the drawings attached to a drawing, either as a graph of nodes or by loading them onto
 * their block records. Both ways collect the attaching records, resolve each path name to a
 * canonical file and read that file into a new database. The graph identifies drawings by that
 * canonical path, so the same file reached by different routes ends up as one node.
 * oddbResolveXrefs handles only the direct attachments of the drawing it is given.
 */
#include "platform/drawing/db/OdDbXrefGraph.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

namespace {

// The block records of a drawing that attach another drawing, in table order.
std::vector<OdDbBlockTableRecordPtr> attachments(OdDbDatabase* db)
{
    // Erased records, ordinary blocks and attachments without a path name are left out; a block
    // table that cannot be opened gives an empty list.
    std::vector<OdDbBlockTableRecordPtr> found;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    if (table.isNull())
        return found;
    for (OdDbObjectId id : table->recordIds()) {
        if (id.isErased())
            continue;
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject());
        if (!record.isNull() && record->isFromExternalReference() && !record->pathName().isEmpty())
            found.push_back(record);
    }
    return found;
}

QString canonicalFile(const OdDbDatabase* db)
{
    // Qt returns an empty string here when the file does not exist, as for a drawing that was
    // never saved.
    return QFileInfo(db->getFilename().toQString()).canonicalFilePath();
}

} // namespace

QString oddbResolveXrefPath(const OdString& pathName, const OdDbDatabase* attachingDrawing)
{
    QString path = QDir::fromNativeSeparators(pathName.toQString());
    if (path.isEmpty())
        return QString();
    // With the attaching drawing at /work/plan.dxf, the name refs/wall.dxf becomes
    // /work/refs/wall.dxf. Without an attaching drawing a relative name is looked up from the
    // current directory.
    if (QFileInfo(path).isRelative() && attachingDrawing) {
        const QString folder = QFileInfo(attachingDrawing->getFilename().toQString()).absolutePath();
        path = QDir(folder).filePath(path);
    }
    const QFileInfo file(path);
    // The canonical form removes symbolic links and dot segments, so two spellings of one file
    // compare equal as keys of m_byFile.
    return file.isFile() ? file.canonicalFilePath() : QString();
}

OdDbDatabasePtr oddbReadXrefDrawing(OdDbHostAppServices* services, const QString& path)
{
    if (!services || path.isEmpty())
        return OdDbDatabasePtr();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OdDbDatabasePtr();
    try {
        OdDbDatabasePtr db = services->createDatabase(false);
        // This name is what the relative paths of the drawing's own attachments are later resolved
        // against.
        db->setFilename(OdString(path));
        db->readDxf(file.readAll());
        return db;
    } catch (const OdError&) {
        // A file that is no readable drawing attaches nothing.
        return OdDbDatabasePtr();
    }
}

OdDbXrefGraphNode* OdDbXrefGraph::addNode()
{
    // Nodes are allocated one by one so that the raw pointers in m_out and the maps stay valid
    // when the vector grows.
    m_nodes.push_back(std::make_unique<OdDbXrefGraphNode>());
    return m_nodes.back().get();
}

OdDbXrefGraphNode* OdDbXrefGraph::xrefNode(OdDbObjectId btrId) const
{
    const auto it = m_byRecord.find(btrId);
    return it == m_byRecord.end() ? nullptr : it->second;
}

OdResult OdDbXrefGraph::getFrom(OdDbDatabase* host, OdDbXrefGraph& graph, bool)
{
    // Earlier contents go first, even when the host is null, so node pointers taken from a reused
    // graph become invalid.
    graph = OdDbXrefGraph();
    if (!host)
        return eInvalidInput;
    OdDbXrefGraphNode* root = graph.addNode();
    root->m_database = OdDbDatabasePtr(host);
    root->m_name = host->getFilename();
    // Entering the host by its file lets an attachment that leads back to it find the root: if A
    // attaches B and B attaches A, the graph has two nodes that point at each other.
    if (const QString file = canonicalFile(host); !file.isEmpty())
        graph.m_byFile[file] = root;

    // Each drawing's attachments are read once: a drawing already in the graph
    // is linked to, not read again, which is also what ends a cycle.
    std::deque<OdDbXrefGraphNode*> pending{root};
    // Works breadth first; only nodes with a database are queued, since the others have no block
    // table to look through.
    while (!pending.empty()) {
        OdDbXrefGraphNode* from = pending.front();
        pending.pop_front();
        for (const OdDbBlockTableRecordPtr& record : attachments(from->database())) {
            const QString file = oddbResolveXrefPath(record->pathName(), from->database());
            OdDbXrefGraphNode* to = nullptr;
            if (!file.isEmpty()) {
                const auto known = graph.m_byFile.find(file);
                if (known != graph.m_byFile.end())
                    to = known->second;
            }
            if (!to) {
                // An attachment whose file was not found gets here each time and receives a node
                // of its own, without a database. A shared drawing keeps the record and name of
                // the attachment that reached it first.
                to = graph.addNode();
                to->m_btrId = record->objectId();
                to->m_name = record->getName();
                if (!file.isEmpty()) {
                    // Entered before the file is read, so a file that proves unreadable is not
                    // tried again for the next attachment.
                    graph.m_byFile[file] = to;
                    OdDbXrefGraphNode* resolved = to;
                    // A database already loaded on one of the host's own records is reused; deeper
                    // drawings are read from their files.
                    OdDbDatabase* kept = from == root ? record->xrefDatabase() : nullptr;
                    resolved->m_database =
                        kept ? OdDbDatabasePtr(kept) : oddbReadXrefDrawing(host->appServices(), file);
                    if (resolved->database())
                        pending.push_back(resolved);
                }
            }
            // One link per attaching record: two records for the same file give two entries but a
            // single node.
            from->m_out.push_back(to);
            if (from == root)
                graph.m_byRecord[record->objectId()] = to;
        }
    }
    return eOk;
}

void oddbResolveXrefs(OdDbDatabase* db)
{
    if (!db)
        return;
    for (const OdDbBlockTableRecordPtr& record : attachments(db)) {
        // Attachments that already have a database are passed over, so a repeated call only tries
        // the unresolved ones.
        if (record->xrefDatabase())
            continue;
        // The application is asked first; a reference that leads back to this
        // drawing is reported there and left unresolved.
        if (CZrDbExtension* hook = GetZrDbExtension(); hook && hook->CheckXrefCircularReference(db, record.get()))
            continue;
        const QString file = oddbResolveXrefPath(record->pathName(), db);
        if (file.isEmpty() || file == canonicalFile(db))
            continue; // without the application nothing else tells a self-reference
        // When the file cannot be read, the record simply stays without a database.
        if (OdDbDatabasePtr attached = oddbReadXrefDrawing(db->appServices(), file); !attached.isNull())
            record->setXrefDatabase(attached.get());
    }
}
