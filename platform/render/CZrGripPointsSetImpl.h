#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"

#include <utility>
#include <vector>

class CZrDocument;
class CZrSelectionSetImpl;
class OdDbEntity;

// One grip: the entity it belongs to and where it sits.
struct CZrGripPoint
{
    OdDbObjectId id;
    OdGePoint3d point;
};

// The grips of a document's pick-first set: for each member its end, mid,
// centre and vertex points, as the view draws them.
class CZrGripPointsSetImpl
{
public:
    // Builds the grips again from the members of `selection` (none when null).
    // Without `force` an entity that already has grips keeps them.
    void UpdateAll(const CZrSelectionSetImpl* selection, bool force);
    // Drops the grips of one entity.
    void Remove(const OdDbObjectId& id);
    void Clear() { m_grips.clear(); }
    bool IsEmpty() const { return m_grips.empty(); }
    bool Has(const OdDbObjectId& id) const;
    std::vector<OdGePoint3d> PointsOf(const OdDbObjectId& id) const;
    std::vector<OdGePoint3d> AllPoints() const;
    const std::vector<std::pair<OdDbObjectId, std::vector<OdGePoint3d>>>& Entries() const { return m_grips; }

    // The grip points of one entity.
    static std::vector<OdGePoint3d> GripPointsOf(const OdDbEntity* entity);

private:
    std::vector<std::pair<OdDbObjectId, std::vector<OdGePoint3d>>> m_grips;
};
