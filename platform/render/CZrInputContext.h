#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/render/CZrOsnapPointImpl.h"

#include <memory>

#include <vector>

class CZrDocument;
class CZrInputPointManagerImpl;
class CZrSelectionSetImpl;
class CZrView;

// The render library's part of one active input request: the object-snap
// points the request collected, the snap point it holds (none at its start)
// and its primary point.
class CZrInputContext
{
public:
    explicit CZrInputContext(CZrDocument* document);
    virtual ~CZrInputContext();
    CZrInputContext(const CZrInputContext&) = delete;
    CZrInputContext& operator=(const CZrInputContext&) = delete;

    CZrDocument* GetDocument() const { return m_document; }
    std::vector<OdGePoint3d>& GetOsnapPointNodes() { return m_osnapNodes; }
    const OdGePoint3d& GetPrimaryPoint() const { return m_primary; }
    void SetPrimaryPoint(const OdGePoint3d& point) { m_primary = point; }
    bool IsReleased() const { return m_released; }
    const CZrOsnapPointImpl* GetOsnapPoint() const { return m_osnapPoint.get(); }
    void SetOsnapPoint(std::unique_ptr<CZrOsnapPointImpl> point) { m_osnapPoint = std::move(point); }
    // Picks the entities under the pick box around `point` through a nested
    // selection set of the request's own (block contents as paths from the
    // outermost reference; on a sheet's paper also model space seen through
    // each floating viewport under the point) and hands the manager the paths
    // of what it found, which GetSelectionSet(1) answers: the set's own members
    // first, then each viewport's, with the viewport in front. Every pick
    // here takes what the box holds.
    void SelectEntities(CZrInputPointManagerImpl* manager, CZrView* view, const OdGePoint3d& point);
    // The set the last SelectEntities filled; null before the first.
    const CZrSelectionSetImpl* GetPickSet() const { return m_pickSet.get(); }
    // Whether the request's grid-snap data still fit the coordinate system and
    // the snap grid; cleared when either moves, so the data are worked out again.
    bool IsGridSnapValid() const { return m_gridSnapValid; }
    void SetGridSnapValid(bool valid) { m_gridSnapValid = valid; }
    // Lets go of what the request collected. A second call does nothing, so an
    // engine that shuts down and is then destroyed releases each context once.
    virtual void FinalRelease();

private:
    CZrDocument* m_document;
    std::vector<OdGePoint3d> m_osnapNodes;
    OdGePoint3d m_primary;
    bool m_released = false;
    std::unique_ptr<CZrOsnapPointImpl> m_osnapPoint;
    std::unique_ptr<CZrSelectionSetImpl> m_pickSet;
    bool m_gridSnapValid = true;
};
