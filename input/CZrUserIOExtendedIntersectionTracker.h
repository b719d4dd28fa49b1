#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbFullSubentPath.h"
#include "platform/kernel/CZrTracker.h"

#include <vector>

class CZrInputPointManagerImpl;
class CZrUserIOImpl;
class CZrView;

// What the intersection (6) and apparent-intersection (12) snaps show while
// they ask for their picks. When a pick does not land on an intersection the
// manager finds, the user picks two curves one after the other and the
// tracker works out where they meet when both are extended (for the apparent
// one, as the view shows them). During the second pick it hands the
// candidate nearest the cursor on the screen to the manager as its snap
// point. It wraps the request's own tracker, which hears everything first.
class CZrUserIOExtendedIntersectionTracker : public CZrTracker
{
public:
    CZrUserIOExtendedIntersectionTracker(CZrUserIOImpl* engine, CZrTracker* requestTracker, int mode);

    void Update(const OdGePoint3d& point) override;
    void DrawTracker(QPainter* painter) override;
    void DrawDDTracker(QPainter* painter) override;

    void SetSecondPick(bool second) { m_secondPick = second; }
    bool IsFound() const { return m_found; }
    const OdDbFullSubentPath& GetFirstPath() const { return m_firstPath; }
    OdGePoint3d GetIntersectionPoint() const { return m_intersection; }
    // The calculation for the manager's primary point: the first stage takes
    // the manager's snap point or records the one curve under the pick; the
    // second intersects the recorded curve with the one under the pick.
    void CalculateIntersection(CZrInputPointManagerImpl* manager, CZrView* view);

    // The only curve among the picked paths; empty when none or several.
    static OdDbFullSubentPath PickSingleCurve(const std::vector<OdDbFullSubentPath>& picked);

private:
    CZrUserIOImpl* m_engine;
    int m_mode;
    CZrTracker* m_requestTracker;
    OdDbFullSubentPath m_firstPath;
    OdDbFullSubentPath m_secondPath;
    OdGePoint3d m_firstPick;
    OdGePoint3d m_secondPick3d;
    bool m_secondPick = false;
    bool m_found = false;
    OdGePoint3d m_intersection;
};
