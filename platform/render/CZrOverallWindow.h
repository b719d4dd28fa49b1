#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

class OdDbDatabase;
class QPainter;

// A document's view: shows the current layout of its drawing (model space, or
// a sheet with the model seen through its viewports) with every entity kind of
// the drawing model and the grid, first fitted to the window; it turns a left
// click into a picked point in drawing coordinates.
class CZrOverallWindow : public QWidget
{
    Q_OBJECT

public:
    using DatabaseSource = std::function<OdDbDatabase*()>;
    // Where the view's mouse and wheel events go (the document's trackers);
    // without one the view only reports left clicks. Keys go to the window
    // around the view.
    using InputSink = std::function<void(QEvent*)>;

    // The database is asked for on every paint: a document attaches its drawing
    // after its window exists.
    static CZrOverallWindow* CreateOverallWindow(QWidget* parent, DatabaseSource database, bool flag = false);

    CZrOverallWindow(QWidget* parent, DatabaseSource database);

    // The drawing shown (null while the document has none).
    OdDbDatabase* Database() const { return m_database ? m_database() : nullptr; }
    // Fits the view to the drawing's extents (or a unit square when it is empty).
    void ZoomExtents();
    // Draws every entity anew at the next paint instead of the kept picture.
    void Regenerate();
    // Another drawing is shown from now on: the view forgets where it stood
    // and, at the next paint, takes that drawing's saved view (or fits it).
    void StartOver();
    // Where the view stands, to be shown again later (each layout of a
    // drawing keeps its own view while another is shown).
    struct StandingView
    {
        OdGePoint3d center;
        double scale = 1.0;
        bool chosen = false; // zoomed or panned to; a fitted view fits again after a resize
        QSize size;          // the window's size when the scale was set
    };
    StandingView CurrentView() const;
    // Shows `view` again, drawn anew at the next paint.
    void ShowView(const StandingView& view);
    // Lets go of the kept picture without painting: the next paint draws it.
    void ReleasePicture();
    // Whether a picture of the entities is kept for the next paint.
    bool HasKeptPicture() const { return !m_frame.isNull(); }
    // Drawing coordinates of a widget position, and back.
    OdGePoint3d ScreenToWorld(const QPointF& position) const;
    QPointF WorldToScreen(const OdGePoint3d& point) const;
    // Whether a widget position lies inside the view (the hit test of a pick).
    bool HitTest(double x, double y) const;
    // The drawing point at the window's centre and the pixels per drawing unit.
    OdGePoint3d Center() const;
    double Scale() const;
    void SetCenterAndScale(const OdGePoint3d& center, double scale);
    // Moves the drawing by `shift` pixels at the scale it has, so the kept
    // picture moves over instead of being drawn again. False (nothing moves)
    // while model space is worked in through a sheet's viewport.
    bool PanByPixels(const QPointF& shift);
    // While model space is worked in through a sheet's viewport: that
    // viewport shows `target` at the window's centre at `scale` pixels per
    // model unit. False (nothing changes) otherwise.
    bool SetModelView(const OdGePoint3d& target, double scale);
    // While model space is worked in through a sheet's viewport: that
    // viewport shows all of model space; the sheet's own view stays. False
    // (nothing changes) otherwise.
    bool ZoomModelViewportExtents();
    // The extents of what the window shows (invalid for an empty drawing).
    OdGeExtents3d DrawingExtents() const;
    OdGePoint3d LastPickedPoint() const { return m_lastPick; }
    int DrawnEntityCount() const { return m_drawn; }
    // Grips drawn over the drawing as small squares.
    void SetGrips(const std::vector<OdGePoint3d>& grips);
    int DrawnGripCount() const { return m_drawnGrips; }
    void SetInputSink(InputSink sink) { m_input = std::move(sink); }
    // The entities shown highlighted (the document's selection), asked for at
    // every paint; they are drawn dashed over the kept picture.
    using HighlightSource = std::function<std::vector<OdDbObjectId>()>;
    void SetHighlightSource(HighlightSource source) { m_highlight = std::move(source); }
    int DrawnHighlightCount() const { return m_drawnHighlights; }
    // Drawn over the drawing and its grips at every paint (the document's
    // trackers).
    using Overlay = std::function<void(QPainter&)>;
    void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }
    // A regeneration that input interrupts: `begin` is called as a new
    // picture of the entities starts, `check` now and then while it is drawn;
    // true stops it. A stopped picture is shown once and never kept: the
    // next paint draws the whole picture again, and runs to its end.
    void SetRegenAbort(std::function<void()> begin, std::function<bool()> check)
    {
        m_regenBegin = std::move(begin);
        m_regenCheck = std::move(check);
    }
    // A picture the memory does not suffice for (fitting the view, laying out
    // its text, drawing it) is dropped: the view shows its background, `failed`
    // is told once, and the view draws that drawing no more until another one
    // is shown (StartOver), so the failure is neither repeated at every paint
    // nor carried into the event loop.
    void SetPaintFailed(std::function<void()> failed) { m_paintFailed = std::move(failed); }
    // Whether the drawing shown is left undrawn after such a failure.
    bool PaintFailed() const { return m_unpaintable != nullptr && m_unpaintable == Database(); }
    // Told when a change of the window's size changed the part of the drawing
    // shown, once the view has settled at the new size.
    void SetViewResized(std::function<void()> resized) { m_viewResized = std::move(resized); }

signals:
    void pointPicked(double x, double y, double z);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A window not yet fitted shows model space at the view the drawing was
    // saved with, or fitted when the drawing carries no view of its own.
    void FitUnfitted();
    // How a floating viewport shows model space on its sheet: its centre on
    // the paper, the model point shown there and the paper units per model unit.
    struct ViewportMap
    {
        OdGePoint3d centre;
        OdGePoint2d viewCentre;
        double zoom = 1.0;
    };
    // The viewport model space is worked in through, while it is.
    std::optional<ViewportMap> ModelViewport() const;
    // The window's own mapping of the layout it shows.
    OdGePoint3d ScreenToPaper(const QPointF& position) const;
    QPointF PaperToScreen(const OdGePoint3d& point) const;
    OdGeExtents3d ModelExtents(OdDbDatabase* database) const;
    void DrawGrips(QPainter& painter);
    void DrawHighlights(QPainter& painter, OdDbDatabase* database);
    OdGeExtents3d VisibleBox() const;
    void DrawGrid(QPainter& painter, OdDbDatabase* database);
    int DrawViewports(QPainter& painter, OdDbDatabase* database, const std::unordered_set<OdDbObjectId>& hidden);
    // Draws the drawing's entities into m_frame unless it shows them already.
    void DrawFrame(OdDbDatabase* database, bool sheet);
    // The highlights, grips and overlay, over the picture of the entities.
    void DrawOverPicture(QPainter& painter, OdDbDatabase* database);
    // The whole paint of a drawing (paintEvent keeps its failures in).
    void PaintDrawing(OdDbDatabase* database);

    // What the drawn picture of the entities depends on: a paint that finds
    // the same again (a tracker's cursor, a command line repaint) puts the
    // kept picture back instead of drawing a large drawing again.
    struct FrameKey
    {
        OdDbDatabase* database = nullptr;
        OdDbObjectId layout;
        OdGePoint3d center;
        double scale = 0;
        QSize size;
        qreal pixelRatio = 0;
        std::uint64_t changes = 0;
        OdDbObjectId modelViewport;
        std::uint64_t marks = 0; // the drawing's entity marks
        int renderMode = 0;      // model space's (kept in its viewport record)
        bool fills = true;       // FILLMODE: hatches filled, or their loops only
        // The drawing-wide looks of lines and points (LTSCALE, PSLTSCALE,
        // LWDISPLAY, PDMODE, PDSIZE): header variables, no object changes with them.
        double linetypeScale = 1;
        double pointSize = 0;
        int lineAndPointLook = 0;
        bool operator==(const FrameKey&) const = default;
    };
    // Moves the kept picture by a whole-pixel pan from the kept view to
    // `key`'s; false (nothing moved) when `key` differs otherwise or the move
    // is no such pan.
    bool BlitForPan(const FrameKey& key);
    FrameKey KeyOfView(OdDbDatabase* database, bool sheet) const;
    // Shows the kept picture moved and scaled to `key`'s view, when `key`
    // differs from the kept view in centre and scale only; false (nothing
    // drawn) otherwise. What it shows is only near: the exact picture follows.
    bool ShowsZoomPreview(QPainter& painter, const FrameKey& key) const;
    OdGeExtents3d BoxOf(const QRectF& area) const;
    FrameKey m_frameKey;
    QImage m_frame;
    QImage m_spare;            // the kept picture while the one after a preview is drawn
    bool m_frameBlank = false; // the drawn block held nothing, and no picture is kept
    int m_frameDrawn = 0;
    bool m_wheelTurned = false;  // a wheel event came since the last paint
    bool m_previewShown = false; // the last paint showed the kept picture scaled
    QTimer m_wheelRest;          // asks for the exact picture when the wheel rests

    DatabaseSource m_database;
    OdGePoint3d m_center;
    double m_scale = 1.0; // pixels per drawing unit
    bool m_fitted = false;
    QSize m_scaleSize;             // the window's size when the scale was set
    bool m_chosenView = false;     // zoomed or panned to, not fitted
    bool m_savedViewTaken = false; // the drawing's saved view is used once, at opening
    OdGePoint3d m_lastPick;
    int m_drawn = 0;
    std::vector<OdGePoint3d> m_grips;
    int m_drawnGrips = 0;
    InputSink m_input;
    HighlightSource m_highlight;
    int m_drawnHighlights = 0;
    Overlay m_overlay;
    std::function<void()> m_regenBegin;
    std::function<bool()> m_regenCheck;
    bool m_frameStopped = false;     // the picture just drawn was interrupted
    bool m_lastFrameStopped = false; // so this one runs to its end
    std::function<void()> m_paintFailed;
    std::function<void()> m_viewResized;
    const OdDbDatabase* m_unpaintable = nullptr; // the drawing a paint ran out of memory on
};
