#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// One drawing of an external-reference graph: its database when it could be
// read, the block record that attaches it, and the drawings it attaches in
// turn. Drawings are told apart by their resolved file, so a drawing that
// several others attach is one node and a reference cycle is a cycle of nodes.
class OdDbXrefGraphNode
{
public:
    // The drawing, when its file could be read (null otherwise).
    OdDbDatabase* database() const { return m_database.get(); }
    // The record that attaches it (null for the host drawing).
    OdDbObjectId btrId() const { return m_btrId; }
    OdString name() const { return m_name; }
    int numOut() const { return static_cast<int>(m_out.size()); }
    OdDbXrefGraphNode* out(int index) const { return m_out.at(static_cast<std::size_t>(index)); }

private:
    friend class OdDbXrefGraph;
    OdDbDatabasePtr m_database;
    OdDbObjectId m_btrId;
    OdString m_name;
    std::vector<OdDbXrefGraphNode*> m_out;
};

// The external-reference graph of a host drawing. Building it reads each
// attached drawing's file once, for its own attachments; the drawings read
// here resolve nothing further themselves.
class OdDbXrefGraph
{
public:
    static OdResult getFrom(OdDbDatabase* host, OdDbXrefGraph& graph, bool includeGhosts = false);

    OdDbXrefGraphNode* hostDwg() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
    // The node of the drawing that the host's record attaches; null when the
    // record attaches nothing.
    OdDbXrefGraphNode* xrefNode(OdDbObjectId btrId) const;
    int numNodes() const { return static_cast<int>(m_nodes.size()); }
    OdDbXrefGraphNode* node(int index) const { return m_nodes.at(static_cast<std::size_t>(index)).get(); }

private:
    OdDbXrefGraphNode* addNode();

    std::vector<std::unique_ptr<OdDbXrefGraphNode>> m_nodes;
    std::map<QString, OdDbXrefGraphNode*> m_byFile;
    std::map<OdDbObjectId, OdDbXrefGraphNode*> m_byRecord;
};

// The file an attachment names, looked up beside the drawing that attaches
// it when the name is relative; empty when there is no such file.
QString oddbResolveXrefPath(const OdString& pathName, const OdDbDatabase* attachingDrawing);

// Reads a drawing for what it attaches, without resolving its own references;
// null when it cannot be read.
OdDbDatabasePtr oddbReadXrefDrawing(OdDbHostAppServices* services, const QString& path);

// What the platform does with a drawing's references once it has read it:
// each attachment is checked through the application's hook and, unless it
// leads back to the drawing, its drawing is read and kept with its block.
void oddbResolveXrefs(OdDbDatabase* db);
