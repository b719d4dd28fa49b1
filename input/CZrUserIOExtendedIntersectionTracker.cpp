/*
 * Works out where two picked curves meet once both are extended, in two stages told apart by the
 * second-pick flag. Each update reaches the request's own tracker first and then recalculates from
 * the engine's primary point. The first stage leaves a snap point or a curve path with its pick;
 * the second stage builds on that path, so the flag has to change only after a first-stage
 * calculation has run.
 */
#include "input/CZrUserIOExtendedIntersectionTracker.h"

#include "input/CZrUserIOImpl.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/db/OdDbCurve.h"
#include "platform/kernel/CZrGeomUtils.h"
#include "platform/kernel/CZrOsnapPoint.h"

#include <climits>
#include <cmath>

// Both pointers are kept without ownership and must outlive this tracker. The request's tracker
// may be null, the engine may not.
CZrUserIOExtendedIntersectionTracker::CZrUserIOExtendedIntersectionTracker(CZrUserIOImpl* engine,
                                                                           CZrTracker* requestTracker, int mode)
    : CZrTracker(u"CZrUserIOExtendedIntersectionTracker"), m_engine(engine), m_mode(mode),
      m_requestTracker(requestTracker)
{}

OdDbFullSubentPath CZrUserIOExtendedIntersectionTracker::PickSingleCurve(const std::vector<OdDbFullSubentPath>& picked)
{
    OdDbFullSubentPath result;
    for (const OdDbFullSubentPath& path : picked) {
        OdDbEntityPtr entity;
        // An entity that cannot be opened is passed over, so it does not spoil the pick for the
        // others.
        try {
            entity = CZrGeomUtils::OpenEntityAtPath(path);
        } catch (const OdError&) {
            continue;
        }
        if (!entity->isKindOf(OdDbCurve::desc()))
            continue;
        // A line and a text give the line's path, but the same curve listed twice already counts
        // as two and gives an empty path.
        if (!result.isEmpty())
            return OdDbFullSubentPath(); // two curves under the pick: which one is meant is unclear
        result = path;
    }
    return result;
}

void CZrUserIOExtendedIntersectionTracker::CalculateIntersection(CZrInputPointManagerImpl* manager, CZrView* view)
{
    if ((m_mode != CZrOsnapPoint::kIntersection && m_mode != CZrOsnapPoint::kApparentIntersection) || !manager)
        return;
    const OdGePoint3d primary = manager->GetPrimaryPoint();
    const auto select = [&] {
        if (CZrInputContext* context = m_engine->GetCurrentContext())
            context->SelectEntities(manager, view, primary);
        return PickSingleCurve(manager->GetSelectionSet(1));
    };
    if (!m_secondPick) {
        // This stage runs afresh on every update, so what the second stage inherits is the state
        // at the last cursor position.
        m_firstPath = OdDbFullSubentPath();
        m_found = false;
        // A snap point wins over a curve: the first path stays empty, which later stops the second
        // stage before it intersects anything.
        if (const CZrOsnapPoint* snap = manager->GetOsnapPoint(false)) {
            m_found = true;
            m_intersection = snap->GetPoint();
            return;
        }
        m_firstPath = select();
        m_firstPick = primary;
        return;
    }
    const OdDbFullSubentPath second = select();
    // An unmoved cursor skips the work only once a point is found; until then the same position is
    // tried again.
    if (m_found && primary.isEqualTo(m_secondPick3d))
        return; // nothing has moved
    m_secondPath = second;
    m_secondPick3d = primary;
    if (m_secondPath.isEmpty() || m_firstPath.isEmpty())
        return;
    const OdDbEntityPtr first =
        CZrGeomUtils::GetPolySegment(CZrGeomUtils::OpenEntityAtPath(m_firstPath).get(), m_firstPick);
    const OdDbEntityPtr other =
        CZrGeomUtils::GetPolySegment(CZrGeomUtils::OpenEntityAtPath(m_secondPath).get(), m_secondPick3d);
    if (first.isNull() || other.isNull())
        return;
    OdGePoint3dArray points;
    OdResult res = eOk;
    // The curves are compared as projected along the view direction, or along Z without a view, so
    // lines at z = 0 and z = 5 can still meet.
    if (m_mode == CZrOsnapPoint::kApparentIntersection) {
        const OdGeVector3d direction = view ? view->GetDirection() : OdGeVector3d(0, 0, 1);
        res = first->intersectWith(other.get(), OdDb::kExtendBoth, OdGePlane(OdGePoint3d(0, 0, 0), direction), points);
    } else {
        res = first->intersectWith(other.get(), OdDb::kExtendBoth, points);
    }
    if (res != eOk || points.empty())
        return;
    // The candidate nearest the cursor on the screen.
    const auto screen = [&](const OdGePoint3d& p) {
        const QPointF at = view ? view->WorldToScreen(p) : QPointF(p.x, p.y);
        return QPoint(int(std::lround(at.x())), int(std::lround(at.y())));
    };
    const QPoint cursor = screen(primary);
    int best = INT_MAX;
    OdGePoint3d nearest = points.front();
    for (const OdGePoint3d& p : points) {
        // The distance is |dx| + |dy| in whole pixels: an offset of (6, 0) scores 6 and beats (3,
        // 4), which scores 7. On a tie the earlier point stays.
        const int length = (screen(p) - cursor).manhattanLength();
        if (length < best) {
            best = length;
            nearest = p;
        }
    }
    m_found = true;
    m_intersection = nearest;
    manager->SetOsnapPoint(m_mode, nearest, m_firstPath, m_secondPath);
}

void CZrUserIOExtendedIntersectionTracker::Update(const OdGePoint3d& point)
{
    if (m_requestTracker)
        m_requestTracker->Update(point);
    CalculateIntersection(m_engine, m_engine->GetActiveView());
}

void CZrUserIOExtendedIntersectionTracker::DrawTracker(QPainter* painter)
{
    if (m_requestTracker)
        m_requestTracker->DrawTracker(painter);
    if (m_secondPick || m_firstPath.isEmpty())
        return;
    const OdDbEntityPtr first = CZrGeomUtils::OpenEntityAtPath(m_firstPath);
    CZrView* view = m_engine->GetActiveView();
    OdGePoint3dArray points;
    // The icon sits on the curve's near point to the cursor, not at the cursor itself.
    first->getOsnapPoints(OdDb::kOsModeNear, -1, m_engine->GetPrimaryPoint(), OdGePoint3d(0, 0, 0),
                          view->GetViewingMatrix(), points);
    if (!points.empty())
        CZrUserIOTracker::DrawTrackIcon(painter, view->WorldToScreen(points.front()),
                                        m_mode == CZrOsnapPoint::kIntersection ? 5 : 7, CZrOsnapPoint::GetOsnapSize());
}

void CZrUserIOExtendedIntersectionTracker::DrawDDTracker(QPainter* painter)
{
    if (m_requestTracker)
        m_requestTracker->DrawDDTracker(painter);
}
