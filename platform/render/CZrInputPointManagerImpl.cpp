#include "platform/render/CZrInputPointManagerImpl.h"

#include "platform/kernel/CZrTracker.h"
#include "shared/CustomEventTypes.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

bool IsButtonEvent(const QEvent* event, Qt::MouseButton button)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    return static_cast<const QMouseEvent*>(event)->button() == button;
}

// What the main tracker still hears while a request waits: the wheel zooms,
// the middle button pans (its press, the moves it is held through and its
// release), and the right button, which no request takes, still opens the
// command's shortcut menu or acts as Enter.
bool ReachesMainTrackerWhilePending(const QEvent* event)
{
    if (event->type() == QEvent::Wheel || IsButtonEvent(event, Qt::RightButton) ||
        IsButtonEvent(event, Qt::MiddleButton))
        return true;
    return event->type() == QEvent::MouseMove &&
           static_cast<const QMouseEvent*>(event)->buttons().testFlag(Qt::MiddleButton);
}

} // namespace

CZrInputPointManagerImpl::CZrInputPointManagerImpl(CZrDocument* document) : m_document(document), m_view(document)
{
    m_hitTest.SetDocument(document);
    m_hitTest.SetZrInputPointManager(this);
}

CZrInputPointManagerImpl::~CZrInputPointManagerImpl() = default;

void CZrInputPointManagerImpl::AddTracker(CZrTracker* tracker, bool front)
{
    if (!tracker)
        return;
    if (front)
        m_trackers.push_front(tracker);
    else
        m_trackers.push_back(tracker);
}

void CZrInputPointManagerImpl::RemoveTracker(CZrTracker* tracker)
{
    // One registration goes: the last one, so that nested waits that add the
    // same tracker again unwind in order.
    const auto found = std::find(m_trackers.rbegin(), m_trackers.rend(), tracker);
    if (found != m_trackers.rend())
        m_trackers.erase(std::next(found).base());
}

void CZrInputPointManagerImpl::InitializeHitTestInfo(QEvent* event, CZrView* view)
{
    m_hitTest.SetDocument(m_document);
    if (event && view)
        m_hitTest.SetCursorPoint(view->GetCursor());
}

void CZrInputPointManagerImpl::UpdateTrackers(QEvent* event)
{
    if (!event)
        return;
    m_hitTest.Update(event, &m_view);
    if (event->type() == QEvent::MouseButtonPress && !IsPending())
        StartContinuousEventTimer();
    else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
        StopContinuousEventTimer();
    const bool moved = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease;
    if (moved) {
        m_view.Update(m_hitTest.GetCursorPoint());
        UpdateFinalPoint();
    } else if (int(event->type()) == CustomEventTypes::WaitBegins && IsPending()) {
        // A new request may bring a base point of its own: the aids place
        // the resting cursor anew, so a distance typed at once runs the way
        // the rubber band shows.
        m_aided.reset();
        std::optional<CZrOtrackCurve> tracking;
        OdGePoint3d aided;
        if (AidCursorPoint(m_hitTest.GetCursorPoint(), aided, tracking))
            m_aided = aided;
    }
    // A snapshot: a tracker may add or remove trackers while it handles the event.
    std::vector<CZrTracker*> trackers(m_trackers.begin(), m_trackers.end());
    std::stable_partition(trackers.begin(), trackers.end(), [](CZrTracker* tracker) { return tracker->IsEager(); });
    if (moved) {
        // What follows the cursor (a rubber band) follows the aided point.
        for (CZrTracker* tracker : trackers)
            tracker->Update(GetRubberBandEndPoint());
        if (m_mainTracker)
            m_mainTracker->Update(GetRubberBandEndPoint());
    }
    for (CZrTracker* tracker : trackers)
        if (tracker->DoAction(event))
            return;
    // While a request waits, its clicks answer the request.
    if (m_mainTracker && (!IsPending() || ReachesMainTrackerWhilePending(event)))
        m_mainTracker->DoAction(event);
}

void CZrInputPointManagerImpl::UpdateFinalPoint()
{
    // The running snap answers the pick: the primary point follows the
    // cursor, and a snap point found there becomes the final point.
    m_primary = m_hitTest.GetCursorPoint();
    m_primaryAtCursor = true;
    m_aided.reset();
    const CZrOsnapPoint* snap = m_osnapOn && m_osmode != 0 ? GetOsnapPoint(true) : nullptr;
    if (snap)
        m_hitTest.SetFinalPoint(snap->GetPoint());
    m_shownOtrack.reset();
    m_shownOtrackCurves.clear();
    if (snap || !IsPending())
        return;
    UpdateRunningTracking();
    if (m_shownOtrack)
        return;
    // Object snaps and tracking found nothing: the drafting aids place the point.
    std::optional<CZrOtrackCurve> tracking;
    OdGePoint3d aided;
    if (!AidCursorPoint(m_hitTest.GetCursorPoint(), aided, tracking))
        return;
    m_aided = aided;
    m_hitTest.SetFinalPoint(aided);
    if (tracking) {
        m_shownOtrack = std::make_unique<CZrOsnapPointImpl>(tracking->mode, aided);
        m_shownOtrackCurves.push_back(*tracking);
    }
}

void CZrInputPointManagerImpl::AddInputContextReactor(CZrInputContextReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CZrInputPointManagerImpl::RemoveInputContextReactor(CZrInputContextReactor* reactor)
{
    m_reactors.remove(reactor);
}

void CZrInputPointManagerImpl::SetBasePoint(const OdGePoint3d* point)
{
    if (point)
        m_base = *point;
    else
        m_base.reset();
}

bool CZrInputPointManagerImpl::GetBasePoint(OdGePoint3d& point) const
{
    if (!m_base)
        return false;
    point = *m_base;
    return true;
}

void CZrInputPointManagerImpl::SetPrimaryPoint(const OdGePoint3d& point, bool)
{
    m_primary = point;
    m_primaryAtCursor = false;
}

void CZrInputPointManagerImpl::SetWorkingPlane(const OdGePoint3d& origin, const OdGeVector3d& normal)
{
    m_planeOrigin = origin;
    m_planeNormal = normal;
}

OdGeMatrix3d CZrInputPointManagerImpl::WorldToWorkingPlaneMatrix() const
{
    return OdGeMatrix3d::worldToPlane(m_planeNormal) * OdGeMatrix3d::translation(OdGePoint3d(0, 0, 0) - m_planeOrigin);
}

void CZrInputPointManagerImpl::FinalRelease()
{
    m_osnapOutside.reset();
    ForgetOtrackBasePoints();
    m_picked.clear();
    m_trackers.clear();
    m_mainTracker = nullptr;
    m_base.reset();
    StopContinuousEventTimer();
}

void CZrInputPointManagerImpl::SetMainSelectionSet(CZrSelectionSetImpl* selection)
{
    m_mainSelection = selection;
    m_gripPoint.reset();
    m_grips.UpdateAll(selection, true);
    m_view.SetGrips(m_grips.AllPoints());
}

void CZrInputPointManagerImpl::SetGripPoint(const CZrGripPoint* grip)
{
    if (grip)
        m_gripPoint = *grip;
    else
        m_gripPoint.reset();
}

void CZrInputPointManagerImpl::UpdateOnMainSelectionChanged()
{
    m_grips.UpdateAll(m_mainSelection, false);
    m_view.SetGrips(m_grips.AllPoints());
    for (CZrTracker* tracker : std::list<CZrTracker*>(m_trackers))
        tracker->OnMainSelectionSetChanged();
}
