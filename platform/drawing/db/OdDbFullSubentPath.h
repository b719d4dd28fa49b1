#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbObjectId.h"

#include <cstdint>

namespace OdDb {
enum SubentType : int
{
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3
};
}

using OdGsMarker = std::intptr_t;
using OdDbObjectIdArray = OdArray<OdDbObjectId>;

// A sub-entity's kind and index within its entity; a polyline's edge n is
// its segment n - 1 (index 0 names no sub-entity).
class OdDbSubentId
{
public:
    OdDbSubentId() = default;
    OdDbSubentId(OdDb::SubentType type, OdGsMarker index) : m_type(type), m_index(index) {}
    OdDb::SubentType type() const { return m_type; }
    void setType(OdDb::SubentType type) { m_type = type; }
    OdGsMarker index() const { return m_index; }
    void setIndex(OdGsMarker index) { m_index = index; }
    bool operator==(const OdDbSubentId& other) const = default;

private:
    OdDb::SubentType m_type = OdDb::kNullSubentType;
    OdGsMarker m_index = 0;
};

// The way to an entity (or a piece of one) from the space that shows it: the
// block references it sits in from the outermost, then the entity itself.
class OdDbFullSubentPath
{
public:
    OdDbFullSubentPath() = default;
    explicit OdDbFullSubentPath(const OdDbObjectIdArray& ids, OdDbSubentId subent = OdDbSubentId())
        : m_ids(ids), m_subent(subent)
    {}
    const OdDbObjectIdArray& objectIds() const { return m_ids; }
    OdDbObjectIdArray& objectIds() { return m_ids; }
    const OdDbSubentId& subentId() const { return m_subent; }
    OdDbSubentId& subentId() { return m_subent; }
    bool isEmpty() const { return m_ids.empty(); }
    bool operator==(const OdDbFullSubentPath& other) const = default;

private:
    OdDbObjectIdArray m_ids;
    OdDbSubentId m_subent;
};
