#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdEdEntityDrag.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdGeMatrix3d.h"

#include <functional>
#include <optional>
#include <vector>

// What a point request of MOVE, COPY, MIRROR and STRETCH shows while the
// user points: the selected entities where the point would put them, and a
// rubber band from the base point. The command says how a point places them.
class DragCopiesTracker : public OdEdPointTracker, public OdEdEntityDrag
{
public:
    using Placement = std::function<std::vector<OdGeMatrix3d>(const OdGePoint3d& point)>;

    DragCopiesTracker(std::vector<OdDbObjectId> ids, Placement placement,
                      std::optional<OdGePoint3d> base = std::nullopt)
        : m_ids(std::move(ids)), m_placement(std::move(placement)), m_base(base)
    {}

    void setValue(const OdGePoint3d&) override {}

    const std::vector<OdDbObjectId>& draggedIds() const override { return m_ids; }
    std::vector<OdGeMatrix3d> placementsAt(const OdGePoint3d& point) const override { return m_placement(point); }
    const OdGePoint3d* dragBasePoint() const override { return m_base ? &*m_base : nullptr; }

private:
    std::vector<OdDbObjectId> m_ids;
    Placement m_placement;
    std::optional<OdGePoint3d> m_base;
};
