#pragma once

#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/render/CZrGripPointsSetImpl.h"
#include "platform/render/CZrHitTestInfoImpl.h"
#include "platform/render/CZrOsnapPointImpl.h"
#include "platform/render/CZrView.h"

#include <QObject>

#include <list>
#include <memory>
#include <optional>
#include <vector>

class CZrDocument;
class CZrExpressionParser;
class CZrInputContext;
class CZrInputContextReactor;
class CZrSelectionSetImpl;
class CZrTracker;
class QEvent;
class QTimer;

// A document's input points and trackers: the parser that feeds answers to a
// waiting request, whether a request waits, the trackers that hear every input
// event of the document's views, the input-context reactors, the base, primary
// and rubber-band points, and the object-snap settings of the request. The
// input engine derives from it.
class CZrInputPointManagerImpl : public QObject
{
public:
    explicit CZrInputPointManagerImpl(CZrDocument* document);
    ~CZrInputPointManagerImpl() override;

    CZrDocument* GetManagerDocument() const { return m_document; }
    CZrView* GetActiveView() { return &m_view; }

    // The innermost input context and the number of them; the engine answers.
    virtual CZrInputContext* GetCurrentContext() { return nullptr; }
    virtual const CZrInputContext* GetCurrentContext() const { return nullptr; }
    virtual int GetInputContextCount() const { return 0; }
    virtual bool IsPending() const { return m_pending; }
    void SetPending(bool pending) { m_pending = pending; }

    CZrExpressionParser* GetParameterParser() const { return m_parser; }
    void SetParameterParser(CZrExpressionParser* parser) { m_parser = parser; }

    // Trackers hear events in the order they were added; `front` puts one first.
    void AddTracker(CZrTracker* tracker, bool front);
    void RemoveTracker(CZrTracker* tracker);
    const std::list<CZrTracker*>& GetTrackers() const { return m_trackers; }
    void SetMainTracker(CZrTracker* tracker) { m_mainTracker = tracker; }
    CZrTracker* GetMainTracker() const { return m_mainTracker; }

    // The events that open and close a wait (1265, 1266) and every input event
    // of the document's views: the hit-test information takes the event's
    // details, the trackers hear the cursor, and then the event itself, until
    // one handles it; what none handles goes to the main tracker.
    void InitializeHitTestInfo(QEvent* event, CZrView* view);
    void UpdateTrackers(QEvent* event);
    CZrHitTestInfoImpl& GetHitTestInfoImpl() { return m_hitTest; }
    const CZrHitTestInfoImpl& GetHitTestInfo() const { return m_hitTest; }

    void AddInputContextReactor(CZrInputContextReactor* reactor);
    void RemoveInputContextReactor(CZrInputContextReactor* reactor);
    const std::list<CZrInputContextReactor*>& GetInputContextReactors() const { return m_reactors; }

    void SetCurrentOSMODE(int mode) { m_osmode = mode; }
    int GetCurrentOSMODE() const { return m_osmode; }
    void EnableOsnapCalculation(bool on) { m_osnapOn = on; }
    bool IsOsnapCalculationEnabled() const { return m_osnapOn; }
    void EnableOtrackCalculation(bool on) { m_otrackOn = on; }
    bool IsOtrackCalculationEnabled() const { return m_otrackOn; }
    // ---- object snaps
    // The snap point of the running request, held by the innermost input
    // context (a request starts with none). With `compute` it is first looked
    // for at the primary point: the current OSMODE over the entities under the
    // aperture, while snap calculation is on. Where the cursor set the primary
    // point, only snap points the aperture box shows count (see OsnapReach);
    // a point set by SetPrimaryPoint (typed or handed over) takes any point of
    // the entities under the box. Null when there is none.
    const CZrOsnapPoint* GetOsnapPoint(bool compute);
    void SetOsnapPoint(const CZrOsnapPoint* point);
    void SetOsnapPoint(int mode, const OdGePoint3d& point, const OdDbFullSubentPath& first,
                       const OdDbFullSubentPath& second);
    // Object tracking: the acquired base points, and the tracking point at the
    // primary point with the lines it lies on (an extension of a curve under
    // OSMODE's extension bit, a parallel to an acquired line through the base
    // point under its parallel bit). False when there is none.
    // An acquired point also lines up the cursor with it: while tracking
    // calculation is on, the horizontal and vertical through it are tracking
    // lines, and where those of two points cross is a tracking point on both.
    // `show` marks it on the view while it stays acquired.
    void AddOtrackBasePoint(const CZrOsnapPoint& point, bool show);
    const std::vector<CZrOsnapPointImpl>& GetOtrackBasePoints() const { return m_otrackBases; }
    bool IsOtrackBasePointShown(std::size_t index) const
    {
        return index < m_otrackShown.size() && m_otrackShown[index];
    }
    // The request that acquired them is over.
    void ForgetOtrackBasePoints();
    // The tracking point the cursor found while a request waits, with the lines
    // it lies on, as the view shows them; null when there is none.
    const CZrOsnapPointImpl* GetShownOtrackPoint() const { return m_shownOtrack.get(); }
    const std::vector<CZrOtrackCurve>& GetShownOtrackCurves() const { return m_shownOtrackCurves; }
    bool GetOtrackPoint(OdGePoint3d& point);
    bool GetOtrackPointAndCurves(std::unique_ptr<CZrOsnapPointImpl>& point, std::unique_ptr<CZrOtrackCurve>& first,
                                 std::unique_ptr<CZrOtrackCurve>& second);
    // ---- picking
    // The aperture (APERTURE) and the pick box, in pixels of the active view.
    void SetAperture(int pixels) { m_aperture = pixels > 0 ? pixels : 10; }
    int GetAperture() const { return m_aperture; }
    // The entities whose geometry passes through the square of `halfSize`
    // drawing units around `point`, block contents included: each as the path
    // from the outermost block reference to the entity. Answered by the
    // drawing's spatial index.
    std::vector<OdDbFullSubentPath> EntitiesInPickBox(const OdGePoint3d& point, double halfSize) const;
    // What the last pick selected (entities mode 1: the paths under the box).
    const std::vector<OdDbFullSubentPath>& GetSelectionSet(int mode) const;
    void SetPickedEntities(std::vector<OdDbFullSubentPath> paths) { m_picked = std::move(paths); }

    void SetBasePoint(const OdGePoint3d* point);
    bool GetBasePoint(OdGePoint3d& point) const;
    void SetPrimaryPoint(const OdGePoint3d& point, bool update);
    const OdGePoint3d& GetPrimaryPoint() const { return m_primary; }
    // Where the rubber band from the base point ends: the cursor, or where
    // the drafting aids took it (AidCursorPoint). A distance typed along the
    // rubber band runs towards this point.
    const OdGePoint3d& GetRubberBandEndPoint() const { return m_aided ? *m_aided : m_hitTest.GetCursorPoint(); }
    // Whether the rubber band ends anywhere a user showed: false in a run
    // whose cursor never entered a view, where it shows no direction.
    bool HasRubberBandEnd() const { return m_aided || m_hitTest.IsCursorPlaced(); }
    void SetWorkingPlane(const OdGePoint3d& origin, const OdGeVector3d& normal);
    void SetWorkingPlane(const OdGePlane& plane) { SetWorkingPlane(plane.pointOnPlane(), plane.normal()); }
    OdGePlane GetWorkingPlane() const { return OdGePlane(m_planeOrigin, m_planeNormal); }
    // World coordinates to the working plane's own (its origin at 0,0,0, its
    // normal along Z; the plane's axes by the arbitrary-axis rule).
    OdGeMatrix3d WorldToWorkingPlaneMatrix() const;

    // ---- long press
    // While a button pressed outside a request stays down, the trackers hear
    // the continuous event now and then (the first after the press-and-hold
    // time); a release, a double click or this call ends it.
    void StopContinuousEventTimer();
    bool IsContinuousEventTimerActive() const;

    // ---- geometry dragged over the view
    // A drag of geometry moves over the view at `position` (the view's pixels):
    // the hit-test information takes the drag's data and the cursor, the
    // trackers hear the cursor, and the view shows the dragged geometry.
    void UpdateDrag(const QPointF& position, DragGeometry::Source data);
    // The drag left the view or dropped: its data goes.
    void EndDrag();

    // Lets go of the trackers and the hit-test state; tolerates a second call.
    virtual void FinalRelease();

    // The document's pick-first set (its owner hands it over) and its grips:
    // the grips follow the set whenever a selection of it ends; the grip the
    // user works on is the current grip point.
    void SetMainSelectionSet(CZrSelectionSetImpl* selection);
    CZrSelectionSetImpl* GetMainSelectionSet() const { return m_mainSelection; }
    CZrGripPointsSetImpl& GetGripPointsImpl() { return m_grips; }
    const CZrGripPoint* GetGripPoint() const { return m_gripPoint ? &*m_gripPoint : nullptr; }
    void SetGripPoint(const CZrGripPoint* grip);
    void UpdateOnMainSelectionChanged();

    // ---- drag support
    // A line an add-on draws over a view for a while: it is no part of the
    // drawing and stays until the display is redrawn or regenerated.
    struct GrVecsVector
    {
        int colour = 7;
        OdGePoint3d from;
        OdGePoint3d to;
        bool highlight = false;
    };
    // Adds one temporary vector (world points) to the view's overlay and asks
    // the view to show it.
    void AddGrVecsVector(CZrView* view, int colour, const OdGePoint3d& from, const OdGePoint3d& to, bool highlight);
    const std::vector<GrVecsVector>& GetGrVecsVectors() const { return m_grVecs; }
    // Forgets every temporary vector; how many there were.
    int ClearGrVecsVectors();
    // The drag band drawn from a fixed point to the cursor: 1 a line from the
    // first point, 2 a rectangle with the first point as one corner, 3 a line
    // between the two points that follows no cursor; -1 ends it. kNormal, or
    // kError for an unknown mode or a missing point (the band stays as it was).
    int SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second);
    int GetDragMode() const { return m_dragMode; }
    const OdGePoint3d& GetDragPoint(int index) const { return m_dragPoints[index == 0 ? 0 : 1]; }
    // Whether the user cancelled the running operation (Esc).
    bool OperationAborted() const { return m_hitTest.IsEsc(); }

protected:
    // Where the drafting aids (grid snap, ortho, polar tracking) take the
    // cursor's point while a request waits and no object snap or tracking
    // point answers there: false leaves the cursor's point as it is. A polar
    // alignment gives the line it lies on in `tracking`, which the view shows.
    // The input engine answers; the manager itself has no aids.
    virtual bool AidCursorPoint(const OdGePoint3d& /*cursor*/, OdGePoint3d& /*aided*/,
                                std::optional<CZrOtrackCurve>& /*tracking*/)
    {
        return false;
    }

private:
    // The cursor moved (or a wait began, with a base point of its own): the
    // final point is worked out again, object snaps first, then tracking,
    // then the drafting aids.
    void UpdateFinalPoint();
    // After the cursor moved while a request waits and no snap was found: the
    // tracking point there, which a pick then takes, and its lines.
    void UpdateRunningTracking();
    void StartContinuousEventTimer();
    void RaiseContinuousEvent();
    QTimer* m_continuousTimer = nullptr;
    std::vector<GrVecsVector> m_grVecs;
    int m_dragMode = -1;
    OdGePoint3d m_dragPoints[2];
    CZrSelectionSetImpl* m_mainSelection = nullptr;
    CZrGripPointsSetImpl m_grips;
    std::optional<CZrGripPoint> m_gripPoint;
    CZrDocument* m_document;
    CZrView m_view;
    CZrHitTestInfoImpl m_hitTest;
    bool m_pending = false;
    CZrExpressionParser* m_parser = nullptr;
    std::list<CZrTracker*> m_trackers;
    CZrTracker* m_mainTracker = nullptr;
    std::list<CZrInputContextReactor*> m_reactors;
    int m_osmode = 0;
    bool m_osnapOn = true;
    bool m_otrackOn = true;
    std::optional<OdGePoint3d> m_base;
    OdGePoint3d m_primary;
    // Whether the cursor set the primary point (a hover or a click) rather
    // than SetPrimaryPoint: its snap points stay inside the aperture box.
    bool m_primaryAtCursor = false;
    // The cursor's point as the drafting aids placed it; none while they left it.
    std::optional<OdGePoint3d> m_aided;
    int m_aperture = 10;
    // The snap point when no request's context holds one.
    std::unique_ptr<CZrOsnapPointImpl> m_osnapOutside;
    std::vector<CZrOsnapPointImpl> m_otrackBases;
    std::vector<bool> m_otrackShown;
    std::unique_ptr<CZrOsnapPointImpl> m_shownOtrack;
    std::vector<CZrOtrackCurve> m_shownOtrackCurves;
    std::vector<OdDbFullSubentPath> m_picked;
    OdGePoint3d m_planeOrigin;
    OdGeVector3d m_planeNormal{0.0, 0.0, 1.0};
};
