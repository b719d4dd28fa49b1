#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrTracker.h"

#include <QPointF>

#include <optional>
#include <vector>

class CZrEdInputTracker;
class TrackerCanvas;

// Wraps a caller's tracker for one wait: the caller hears every cursor point.
class CZrUserIOTracker : public CZrTracker
{
public:
    explicit CZrUserIOTracker(CZrEdInputTracker* caller, CZrTrackerName name = u"CZrUserIOTracker");
    CZrEdInputTracker* GetCaller() const { return m_caller; }
    void Update(const OdGePoint3d& point) override;
    // Draws what the caller makes as it would be at the cursor.
    void DrawTracker(QPainter* painter) override;
    const OdGePoint3d& GetCursor() const { return m_cursor; }
    // The cursor has moved since the wait began (before that it is nowhere).
    bool HasCursor() const { return m_hasCursor; }
    // A snap marker of `size` pixels centred on a screen point: kind 5 a
    // cross (an intersection), kind 7 a cross in a square (an apparent one),
    // any other kind a square.
    static void DrawTrackIcon(QPainter* painter, const QPointF& at, int kind, int size);

private:
    CZrEdInputTracker* m_caller;
    OdGePoint3d m_cursor;
    bool m_hasCursor = false;
};

// A rubber line from a base point to the cursor, dashed or solid.
class CZrUserIOLineTracker : public CZrUserIOTracker
{
public:
    CZrUserIOLineTracker(CZrEdInputTracker* caller, const OdGePoint3d& base, bool dashed, bool flag);
    const OdGePoint3d& GetBase() const { return m_base; }
    bool IsDashed() const { return m_dashed; }
    void DrawTracker(QPainter* painter) override;

private:
    OdGePoint3d m_base;
    bool m_dashed;
    bool m_flag;
};

// A rubber frame: a rectangle from the first corner to the cursor (frame mode
// 0), or a polygon through the corners and the cursor (modes 1 and 2).
// Colour mode -1 draws dashed, -2 solid; 0 to 2 pick the selection colours.
class CZrFrameTracker : public CZrTracker
{
public:
    CZrFrameTracker(int frameMode, int colourMode, const std::vector<OdGePoint3d>& corners);
    // A box from `first`: its colour follows the drag's direction (window to
    // the right, crossing to the left).
    explicit CZrFrameTracker(const OdGePoint3d& first);
    int GetFrameMode() const { return m_frameMode; }
    int GetColourMode() const { return m_colourMode; }
    const std::vector<OdGePoint3d>& GetCorners() const { return m_corners; }
    void Update(const OdGePoint3d& point) override { m_cursor = point; }
    // Frame mode 0 a rectangle, 1 a closed polygon, 2 an open line (a fence),
    // each through the cursor. A window has a solid outline and a blue area,
    // a crossing a dashed outline and a green area (SELECTIONAREA, at
    // SELECTIONAREAOPACITY); a corner request's frame is the bare outline.
    void DrawTracker(QPainter* painter) override;

private:
    int m_frameMode;
    int m_colourMode;
    std::vector<OdGePoint3d> m_corners;
    OdGePoint3d m_cursor;
};

// Recognised by name only: an additional tracker so named lets a point request
// take a pick on the button's release as well (dragging a point).
class CZrPickDragEnablerTracker : public CZrTracker
{
public:
    CZrPickDragEnablerTracker() : CZrTracker(u"CZrPickDragEnablerTracker") {}
};

// A cursor shape a prompt draws where the mouse is in the view, without
// smoothing; nothing before the mouse first moves.
class CZrCursorShapeTracker : public CZrTracker
{
public:
    void Update(const OdGePoint3d& point) override { m_cursor = point; }
    void DrawTracker(QPainter* painter) override;

protected:
    explicit CZrCursorShapeTracker(CZrTrackerName name) : CZrTracker(name) {}
    // Draws the shape around the cursor's pixel `at`.
    virtual void DrawShape(const TrackerCanvas& canvas, const QPointF& at) const = 0;

private:
    std::optional<OdGePoint3d> m_cursor;
};

// The cursor of a selection prompt that takes picks: a square of PICKBOX.
class CZrPickboxCursor : public CZrCursorShapeTracker
{
public:
    CZrPickboxCursor() : CZrCursorShapeTracker(u"CZrPickboxCursor") {}

protected:
    void DrawShape(const TrackerCanvas& canvas, const QPointF& at) const override;
};

// The cursor of a corner or polygon prompt: a cross over the whole view.
class CZrBigCrossCursor : public CZrCursorShapeTracker
{
public:
    CZrBigCrossCursor() : CZrCursorShapeTracker(u"CZrBigCrossCursor") {}

protected:
    void DrawShape(const TrackerCanvas& canvas, const QPointF& at) const override;
};

// Follows the Shift key through the input events of a selection, so a pick
// with Shift held can take entities out of the set.
class CZrShiftTracker : public CZrTracker
{
public:
    CZrShiftTracker() : CZrTracker(u"CZrShiftTracker") {}
    bool IsShiftHeld() const { return m_held; }
    bool DoAction(QEvent* event) override;

private:
    bool m_held = false;
};
