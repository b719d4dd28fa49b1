#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint3d.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <cstdint>

#include <functional>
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
    // Where the view's mouse, wheel and key events go (the document's
    // trackers); without one the view only reports left clicks.
    using InputSink = std::function<void(QEvent*)>;

    // The database is asked for on every paint: a document attaches its drawing
    // after its window exists.
    static CZrOverallWindow* CreateOverallWindow(QWidget* parent, DatabaseSource database, bool flag = false);

    CZrOverallWindow(QWidget* parent, DatabaseSource database);

    // Fits the view to the drawing's extents (or a unit square when it is empty).
    void ZoomExtents();
    // Drawing coordinates of a widget position, and back.
    OdGePoint3d ScreenToWorld(const QPointF& position) const;
    QPointF WorldToScreen(const OdGePoint3d& point) const;
    // Whether a widget position lies inside the view (the hit test of a pick).
    bool HitTest(double x, double y) const;
    // The drawing point at the window's centre and the pixels per drawing unit.
    OdGePoint3d Center() const;
    double Scale() const;
    void SetCenterAndScale(const OdGePoint3d& center, double scale);
    // The extents of what the window shows (invalid for an empty drawing).
    OdGeExtents3d DrawingExtents() const;
    OdGePoint3d LastPickedPoint() const { return m_lastPick; }
    int DrawnEntityCount() const { return m_drawn; }
    // Draws the entities anew at the next paint, not from the kept picture.
    void Regenerate();
    // Grips drawn over the drawing as small squares.
    void SetGrips(const std::vector<OdGePoint3d>& grips);
    int DrawnGripCount() const { return m_drawnGrips; }
    void SetInputSink(InputSink sink) { m_input = std::move(sink); }
    // Drawn over the drawing and its grips at every paint (the document's
    // trackers).
    using Overlay = std::function<void(QPainter&)>;
    void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }

signals:
    void pointPicked(double x, double y, double z);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    OdGeExtents3d ModelExtents(OdDbDatabase* database) const;
    void DrawGrips(QPainter& painter);
    OdGeExtents3d VisibleBox() const;
    void DrawGrid(QPainter& painter, OdDbDatabase* database);
    int DrawViewports(QPainter& painter, OdDbDatabase* database);
    // Draws the drawing's entities into m_frame unless it shows them already.
    void DrawFrame(OdDbDatabase* database, bool sheet);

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
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey m_frameKey;
    QImage m_frame;
    int m_frameDrawn = 0;

    DatabaseSource m_database;
    OdGePoint3d m_center;
    double m_scale = 1.0; // pixels per drawing unit
    bool m_fitted = false;
    OdGePoint3d m_lastPick;
    int m_drawn = 0;
    std::vector<OdGePoint3d> m_grips;
    int m_drawnGrips = 0;
    InputSink m_input;
    Overlay m_overlay;
};
