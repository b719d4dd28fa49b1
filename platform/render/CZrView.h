#pragma once

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <QPointF>

#include <QPointer>

#include <cstdint>

#include <vector>

class CZrOverallWindow;
class CZrDocument;
class QPointF;

// The active view of a document. Shown in a CZrOverallWindow it maps widget
// positions to drawing points as the window draws them; with no widget it is a
// plan view of 800 x 600 pixels centred on the origin at one pixel per drawing
// unit, so headless runs still turn positions into points.
class CZrView
{
public:
    explicit CZrView(CZrDocument* document) : m_document(document) {}

    CZrDocument* GetDocument() const { return m_document; }
    void SetWindow(CZrOverallWindow* window);
    CZrOverallWindow* GetWindow() const;

    OdGePoint3d ScreenToWorld(const QPointF& position) const;
    // Whether a widget position lies inside the view.
    bool HitTest(double x, double y) const;
    double GetDeviceWidth() const;
    double GetDeviceHeight() const;
    // The drawing extent the view shows, in drawing units.
    double GetFieldWidth() const;
    double GetFieldHeight() const;
    // The view looks straight down (plan view): the direction is +Z, up is +Y.
    OdGePoint3d GetTarget() const;
    OdGePoint3d GetPosition() const { return GetTarget() + OdGeVector3d(0, 0, 1); }
    OdGeVector3d GetDirection() const { return OdGeVector3d(0, 0, 1); }
    OdGeVector3d GetUpVector() const { return OdGeVector3d(0, 1, 0); }
    bool IsPerspective() const { return false; }
    // World to eye: the target is the eye's origin.
    OdGeMatrix3d GetViewingMatrix() const;
    // The drawing's extents in eye coordinates (a unit box around the target
    // when the drawing is empty).
    OdGeExtents3d GetEyeExtents() const;
    // Moves the view: the target becomes the centre and the field fits inside
    // the view's pixels.
    void SetView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& up, double fieldWidth,
                 double fieldHeight, bool perspective);
    // Fits the drawing into the view, and a rectangle of the drawing.
    void ZoomExtents();
    void ZoomWindow(const OdGePoint3d& first, const OdGePoint3d& second);
    // Centres the view on a point, `height` drawing units from top to bottom.
    void ZoomCenter(const OdGePoint3d& centre, double height);
    // Shows more (factor < 1) or less (factor > 1) of the drawing around the target.
    void Zoom(double factor);
    // Moves position and target together by a vector in eye coordinates.
    void Dolly(const OdGeVector3d& eyeShift);
    // Moves the view so that the drawing point shown at widget position `from`
    // shows at `to` (a pan that follows the cursor).
    void PanScreen(const QPointF& from, const QPointF& to);
    // The point of the working plane (z = 0) under a widget position.
    OdGePoint3d ScreenToPlane(const QPointF& position) const { return ScreenToWorld(position); }
    // Where a drawing point shows, in widget pixels, and the drawing units one
    // pixel spans.
    QPointF WorldToScreen(const OdGePoint3d& point) const;
    double PixelSize() const;
    // This platform's views show model space.
    bool IsPaperSpaceView() const { return false; }
    // The cursor moved: the view remembers where, for the trackers.
    void Update(const OdGePoint3d& cursor) { m_cursor = cursor; }
    const OdGePoint3d& GetCursor() const { return m_cursor; }
    // A view change that zoom-previous can take back: the view as it was at the
    // beginning is kept when the change moved it (the last ten are kept).
    void BeginViewChange();
    void EndViewChange();
    // Shows the view before the last kept change; false when none is kept.
    bool ZoomPrevious();
    // The drawing's extents in eye coordinates; false when it has none.
    bool ViewExtents(OdGeExtents3d& eyeBox) const;
    // Fits a box of eye coordinates, widened by `margin`, into the view.
    void ZoomEyeBox(const OdGeExtents3d& eyeBox, double margin);
    // How the view is shaded, kept in the drawing's active viewport record.
    std::int16_t GetRenderMode() const;
    void SetRenderMode(std::int16_t mode);
    // Draws the drawing anew (regeneration) or repaints what is drawn.
    void Regen();
    void Redraw();
    // The grips the view shows over the drawing (the pick-first set's).
    void SetGrips(const std::vector<OdGePoint3d>& grips);
    const std::vector<OdGePoint3d>& GetGrips() const { return m_grips; }
    // The window's size changed what it shows: the active viewport record
    // follows, as a change of the screen rather than of the drawing.
    void FollowWindowSize();

private:
    void WriteToViewport(bool followingWindow = false);

    struct KeptView
    {
        OdGePoint3d target;
        double fieldWidth = 0;
        double fieldHeight = 0;
        bool operator==(const KeptView&) const = default;
    };
    KeptView CurrentView() const;

    CZrDocument* m_document;
    QPointer<CZrOverallWindow> m_window;
    OdGePoint3d m_cursor;
    std::vector<OdGePoint3d> m_grips;
    // The plan view without a widget.
    OdGePoint3d m_planTarget;
    double m_planScale = 1.0;
    KeptView m_changeStart;
    bool m_changing = false;
    std::vector<KeptView> m_previous;
};
