#include "platform/render/CZrOverallWindow.h"
#include "platform/render/ViewBackground.h"
#include "platform/render/CZrPainterRendererImpl.h"
#include "platform/render/ClearedImage.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/SheetModelViewport.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/render/CZrGridTracker.h"
#include "platform/render/CZrGsModel.h"
#include "platform/render/InputOverlay.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/CZrView.h"
#include "platform/render/DrawingPainter.h"
#include "platform/render/LayoutExtents.h"
#include "platform/render/ShiftPixels.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QPainter>

#include <cmath>
#include <new>
#include <utility>

// Every painted frame of a drawing with its entity count and time, for
// measuring the program from outside (QT_LOGGING_RULES="orvel.render.frames=true").
Q_LOGGING_CATEGORY(lcDrawingFrames, "orvel.render.frames", QtWarningMsg)

namespace {

// Model space is drawn on a dark background.
const QColor kModelSpaceBackground(33, 40, 48);

// Whether a block owns no entity at all (erased ones count: the picture
// is then drawn as usual).
bool BlockHoldsNoEntity(const OdDbObjectId& blockId)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    return !block.isNull() && block->entityIds().empty();
}

// Model space's active viewport's render mode: 0 2D, 1 wireframe, 2 hidden
// line, 3-6 shaded.
int ModelRenderMode(OdDbDatabase* database)
{
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(database->activeViewportId().openObject().get());
    return record.isNull() ? 0 : record->renderMode();
}

// How model space's faces are filled in a render mode. Closed outlines count
// as faces: hidden lines (2) fill them with the background, so they cover
// what lies beneath; flat and smooth shading (3, 4) with their colour, the
// shaded modes with edges (5, 6) with a darker tone so the edges stand out;
// the plan view has no light, so smooth shading looks as flat shading does.
// 2D and wireframe draw outlines only.
std::function<QColor(const QColor&)> FaceFillOfRenderMode(int mode)
{
    if (mode == 2)
        return [](const QColor&) { return kModelSpaceBackground; };
    if (mode == 3 || mode == 4)
        return [](const QColor& colour) { return colour; };
    if (mode == 5 || mode == 6)
        return [](const QColor& colour) { return colour.darker(170); };
    return {};
}

// The centre and height of model space's active viewport when the drawing
// carries a view of its own: a drawing read without one gets the view of its
// limits, and a sheet shows paper, so neither has a saved model view.
bool SavedModelView(OdDbDatabase* database, OdGePoint3d& centre, double& viewHeight)
{
    if (database->getActiveLayoutBTRId() != database->getModelSpaceId())
        return false;
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(database->activeViewportId().openObject().get());
    if (record.isNull())
        return false;
    const OdDbViewParameters view = record->view();
    if (!(view.height > 0) || !std::isfinite(view.height) || !std::isfinite(view.centerPoint.x) ||
        !std::isfinite(view.centerPoint.y))
        return false;
    const OdGePoint2d limits = database->getLIMMAX();
    const double tolerance = 1e-9 * std::max(1.0, std::abs(limits.y));
    if (std::abs(view.centerPoint.x - limits.x / 2) < tolerance &&
        std::abs(view.centerPoint.y - limits.y / 2) < tolerance && std::abs(view.height - limits.y) < tolerance)
        return false;
    centre = OdGePoint3d(view.centerPoint.x, view.centerPoint.y, 0.0);
    viewHeight = view.height;
    return true;
}

} // namespace

CZrOverallWindow* CZrOverallWindow::CreateOverallWindow(QWidget* parent, DatabaseSource database, bool)
{
    return new CZrOverallWindow(parent, std::move(database));
}

CZrOverallWindow::CZrOverallWindow(QWidget* parent, DatabaseSource database)
    : QWidget(parent), m_database(std::move(database))
{
    setObjectName(QStringLiteral("DrawingView"));
    setAutoFillBackground(false);
    setMouseTracking(true);
    setMinimumSize(64, 64);
    // A wheel turned in a run of steps comes a few hundredths of a second
    // apart: the exact picture waits for a pause at least that long.
    constexpr int kWheelRestMilliseconds = 40;
    m_wheelRest.setSingleShot(true);
    m_wheelRest.setInterval(kWheelRestMilliseconds);
    connect(&m_wheelRest, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

OdGeExtents3d CZrOverallWindow::ModelExtents(OdDbDatabase* database) const
{
    return LayoutExtents(database);
}

void CZrOverallWindow::ZoomExtents()
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    OdGeExtents3d extents = database ? ModelExtents(database) : OdGeExtents3d();
    if (!extents.isValidExtents()) {
        // Nothing drawn yet: the drawing's limits, the sheet a drafter means
        // to draw on (a unit square would leave anything drawn at real sizes
        // outside the view, and a script's drawing would be saved so).
        extents = OdGeExtents3d();
        const OdGePoint2d low = database ? database->getLIMMIN() : OdGePoint2d(0, 0);
        const OdGePoint2d high = database ? database->getLIMMAX() : OdGePoint2d(1, 1);
        if (std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y) &&
            high.x > low.x && high.y > low.y) {
            extents.addPoint(OdGePoint3d(low.x, low.y, 0));
            extents.addPoint(OdGePoint3d(high.x, high.y, 0));
        } else {
            extents.addPoint(OdGePoint3d(0, 0, 0));
            extents.addPoint(OdGePoint3d(1, 1, 0));
        }
    }
    const OdGePoint3d low = extents.minPoint();
    const OdGePoint3d high = extents.maxPoint();
    m_center = OdGePoint3d((low.x + high.x) / 2, (low.y + high.y) / 2, 0);
    const double w = std::max(high.x - low.x, 1e-9);
    const double h = std::max(high.y - low.y, 1e-9);
    // A small margin keeps the outermost lines off the window's edge.
    m_scale = 0.9 * std::min(width() / w, height() / h);
    if (!std::isfinite(m_scale) || m_scale <= 0)
        m_scale = 1.0;
    m_fitted = true;
    m_chosenView = false;
    m_scaleSize = size();
}

void CZrOverallWindow::Regenerate()
{
    m_frame = QImage();
    m_spare = QImage();
    m_frameBlank = false;
    update();
}

void CZrOverallWindow::StartOver()
{
    m_unpaintable = nullptr;
    m_fitted = false;
    m_chosenView = false;
    m_savedViewTaken = false;
    Regenerate();
}

CZrOverallWindow::StandingView CZrOverallWindow::CurrentView() const
{
    if (!m_fitted)
        const_cast<CZrOverallWindow*>(this)->FitUnfitted();
    return StandingView{m_center, m_scale, m_chosenView, m_scaleSize};
}

void CZrOverallWindow::ShowView(const StandingView& view)
{
    m_unpaintable = nullptr;
    m_savedViewTaken = true;
    m_center = view.center;
    m_scale = view.scale;
    m_chosenView = view.chosen;
    if (view.chosen) {
        // Kept through a resize as resizeEvent keeps it: the same height of drawing shows.
        if (height() > 0 && view.size.height() > 0 && height() != view.size.height())
            m_scale *= double(height()) / view.size.height();
        m_fitted = true;
        m_scaleSize = size();
    } else {
        // A fitted view left at another window size fits again.
        m_fitted = view.size == size();
        m_scaleSize = view.size;
    }
    Regenerate();
}

void CZrOverallWindow::ReleasePicture()
{
    m_frame = QImage();
    m_spare = QImage();
    m_frameBlank = false;
    m_frameKey = FrameKey();
}

void CZrOverallWindow::FitUnfitted()
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    OdGePoint3d centre;
    double viewHeight = 0;
    // The saved view is where the drawing opens; later fits (after a zoom to
    // extents and a resize, say) fit the drawing.
    if (!m_savedViewTaken && database && height() > 0 && SavedModelView(database, centre, viewHeight)) {
        m_savedViewTaken = true;
        m_center = centre;
        m_scale = height() / viewHeight;
        m_fitted = true;
        // Kept through resizes like a view the user chose.
        m_chosenView = true;
        m_scaleSize = size();
    } else {
        m_savedViewTaken = true;
        ZoomExtents();
    }
    // The fit that follows a resize changes what is shown.
    if (m_viewResized)
        m_viewResized();
}

OdGePoint3d CZrOverallWindow::Center() const
{
    if (!m_fitted)
        const_cast<CZrOverallWindow*>(this)->FitUnfitted();
    return m_center;
}

double CZrOverallWindow::Scale() const
{
    if (!m_fitted)
        const_cast<CZrOverallWindow*>(this)->FitUnfitted();
    return m_scale;
}

void CZrOverallWindow::SetCenterAndScale(const OdGePoint3d& center, double scale)
{
    m_center = center;
    if (scale > 0 && std::isfinite(scale))
        m_scale = scale;
    m_fitted = true;
    m_chosenView = true;
    m_scaleSize = size();
    update();
}

bool CZrOverallWindow::PanByPixels(const QPointF& shift)
{
    if (ModelViewport())
        return false;
    if (!m_fitted)
        FitUnfitted();
    SetCenterAndScale(OdGePoint3d(m_center.x - shift.x() / m_scale, m_center.y + shift.y() / m_scale, m_center.z),
                      m_scale);
    return true;
}

bool CZrOverallWindow::SetModelView(const OdGePoint3d& target, double scale)
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    if (!database || !(scale > 0) || !std::isfinite(scale))
        return false;
    const OdDbObjectId id = SheetModelViewportId(database);
    if (id.isNull())
        return false;
    if (!m_fitted)
        ZoomExtents();
    try {
        OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject(OdDb::kForWrite));
        if (viewport.isNull() || viewport->height() <= 0)
            return false;
        const double zoom = scale / m_scale; // paper units per model unit
        const OdGePoint3d centre = viewport->centerPoint();
        viewport->setViewHeight(viewport->height() / zoom);
        viewport->setViewCenter(
            OdGePoint2d(target.x - (m_center.x - centre.x) / zoom, target.y - (m_center.y - centre.y) / zoom));
    } catch (const OdError&) {
        return false;
    }
    update();
    return true;
}

OdGeExtents3d CZrOverallWindow::DrawingExtents() const
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    return database ? ModelExtents(database) : OdGeExtents3d();
}

OdGePoint3d CZrOverallWindow::ScreenToPaper(const QPointF& position) const
{
    return OdGePoint3d(m_center.x + (position.x() - width() / 2.0) / m_scale,
                       m_center.y - (position.y() - height() / 2.0) / m_scale, 0.0);
}

QPointF CZrOverallWindow::PaperToScreen(const OdGePoint3d& point) const
{
    return QPointF(width() / 2.0 + (point.x - m_center.x) * m_scale, height() / 2.0 - (point.y - m_center.y) * m_scale);
}

std::optional<CZrOverallWindow::ViewportMap> CZrOverallWindow::ModelViewport() const
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    if (!database)
        return std::nullopt;
    OdDbViewportPtr viewport = OdDbViewport::cast(SheetModelViewportId(database).openObject());
    if (viewport.isNull() || viewport->viewHeight() <= 0 || viewport->height() <= 0)
        return std::nullopt;
    return ViewportMap{viewport->centerPoint(), viewport->viewCenter(), viewport->height() / viewport->viewHeight()};
}

OdGePoint3d CZrOverallWindow::ScreenToWorld(const QPointF& position) const
{
    // While model space is worked in through a sheet's viewport, the point
    // under the cursor is the model point that viewport shows there.
    const OdGePoint3d paper = ScreenToPaper(position);
    if (const std::optional<ViewportMap> map = ModelViewport())
        return OdGePoint3d(map->viewCentre.x + (paper.x - map->centre.x) / map->zoom,
                           map->viewCentre.y + (paper.y - map->centre.y) / map->zoom, 0.0);
    return paper;
}

QPointF CZrOverallWindow::WorldToScreen(const OdGePoint3d& point) const
{
    if (const std::optional<ViewportMap> map = ModelViewport())
        return PaperToScreen(OdGePoint3d(map->centre.x + (point.x - map->viewCentre.x) * map->zoom,
                                         map->centre.y + (point.y - map->viewCentre.y) * map->zoom, 0.0));
    return PaperToScreen(point);
}

bool CZrOverallWindow::HitTest(double x, double y) const
{
    return x >= 0 && y >= 0 && x < width() && y < height();
}

void CZrOverallWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A view fitted to the drawing stays fitted (the window settling into
    // its place shows the whole drawing). A view zoomed or panned to is kept:
    // the same centre and the same height of drawing. The size the scale was
    // set for is kept too, as a hidden window hears of its resizes only once
    // shown, without the size it had.
    if (!m_chosenView) {
        m_fitted = false;
    } else if (const int before = m_scaleSize.height(); m_fitted && before > 0 && height() > 0 && height() != before) {
        m_scale *= double(height()) / before;
    }
    const bool settled = m_fitted;
    m_scaleSize = size();
    // A view kept through the resize now shows another width; one to fit
    // again tells when it has fitted.
    if (settled && m_viewResized)
        m_viewResized();
}

void CZrOverallWindow::paintEvent(QPaintEvent*)
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    m_drawn = 0;
    if (!database || database == m_unpaintable) {
        QPainter(this).fillRect(rect(), ViewBackground(database));
        return;
    }
    try {
        PaintDrawing(database);
        return;
    } catch (const std::bad_alloc&) {
        // The painter of the failed frame has ended with the unwinding.
    }
    // Nothing of the failed frame is kept: a later paint would put back a
    // picture drawn only in part.
    m_frame = QImage();
    m_spare = QImage();
    m_frameKey = FrameKey();
    m_frameBlank = false;
    m_frameStopped = false;
    m_previewShown = false;
    m_drawn = 0;
    m_unpaintable = database;
    qCWarning(lcDrawingFrames, "frame dropped: out of memory");
    QPainter(this).fillRect(rect(), ViewBackground(database));
    if (m_paintFailed)
        m_paintFailed();
}

void CZrOverallWindow::PaintDrawing(OdDbDatabase* database)
{
    QElapsedTimer frameTime;
    frameTime.start();
    QPainter painter(this);
    if (!m_fitted)
        FitUnfitted();
    const bool sheet = ShownLayoutBlock(database) != database->getModelSpaceId();
    // A sheet is paper: light, with dark drawing; model space is dark.
    painter.fillRect(rect(), ViewBackground(database));
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGrid(painter, database);
    const FrameKey key = KeyOfView(database, sheet);
    // A turn of the wheel shows the kept picture scaled at once; the exact
    // picture follows once the wheel rests, and a turn during it stops it.
    const bool wheelTurned = std::exchange(m_wheelTurned, false);
    if (wheelTurned && !(key == m_frameKey) && ShowsZoomPreview(painter, key)) {
        m_previewShown = true;
        m_drawn = m_frameDrawn;
        m_wheelRest.start();
        DrawOverPicture(painter, database);
        qCInfo(lcDrawingFrames, "preview: %d entities in %lld ms", m_drawn,
               static_cast<long long>(frameTime.elapsed()));
        return;
    }
    DrawFrame(database, sheet);
    m_drawn = m_frameDrawn;
    if (m_frameStopped && m_previewShown && ShowsZoomPreview(painter, key)) {
        // Stopped by the wheel again: the kept picture is whole, and shows
        // scaled until the wheel rests.
        m_frameStopped = false;
        qCInfo(lcDrawingFrames, "frame stopped for input, the picture shown scaled");
        m_wheelRest.start();
        DrawOverPicture(painter, database);
        return;
    }
    m_previewShown = false;
    painter.drawImage(QPointF(0, 0), m_frame);
    if (m_frameStopped) {
        // Shown this once, the partial picture is dropped; the next paint
        // (after the input that stopped it) draws it whole.
        m_frameStopped = false;
        m_frame = QImage();
        m_frameKey = FrameKey();
        qCInfo(lcDrawingFrames, "frame stopped for input after %d entities", m_drawn);
        QTimer::singleShot(0, this, [this] { update(); });
    }
    DrawOverPicture(painter, database);
    qCInfo(lcDrawingFrames, "frame: %d entities in %lld ms", m_drawn, static_cast<long long>(frameTime.elapsed()));
}

void CZrOverallWindow::DrawOverPicture(QPainter& painter, OdDbDatabase* database)
{
    DrawHighlights(painter, database);
    DrawGrips(painter);
    if (m_overlay)
        m_overlay(painter);
}

CZrOverallWindow::FrameKey CZrOverallWindow::KeyOfView(OdDbDatabase* database, bool sheet) const
{
    return FrameKey{database,
                    ShownLayoutBlock(database),
                    m_center,
                    m_scale,
                    size(),
                    devicePixelRatioF(),
                    CZrSpatialIndex::Of(database).Changes(),
                    SheetModelViewportId(database),
                    CZrGsModel::Changes(database),
                    sheet ? 0 : ModelRenderMode(database),
                    !database || database->getFILLMODE() != 0,
                    database ? database->getLTSCALE() : 1.0,
                    database ? database->getPDSIZE() : 0.0,
                    database ? (database->getPDMODE() << 2) | (database->getLWDISPLAY() != 0 ? 2 : 0) |
                                   (database->getPSLTSCALE() != 0 ? 1 : 0)
                             : 0};
}

bool CZrOverallWindow::ShowsZoomPreview(QPainter& painter, const FrameKey& key) const
{
    if (m_frame.isNull() || !(m_frameKey.scale > 0))
        return false;
    FrameKey same = key;
    same.center = m_frameKey.center;
    same.scale = m_frameKey.scale;
    if (!(same == m_frameKey))
        return false;
    // A drawing point at p on the kept picture lies at
    // W/2 + (p - W/2) k + (c0 - c1) s1 across (and likewise down, Y turned)
    // in the view now, k being the new scale over the kept one.
    const double k = key.scale / m_frameKey.scale;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(width() / 2.0 + (m_frameKey.center.x - key.center.x) * key.scale,
                      height() / 2.0 - (m_frameKey.center.y - key.center.y) * key.scale);
    painter.scale(k, k);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.drawImage(QPointF(0, 0), m_frame);
    painter.restore();
    return true;
}

void CZrOverallWindow::DrawFrame(OdDbDatabase* database, bool sheet)
{
    const qreal ratio = devicePixelRatioF();
    const FrameKey key = KeyOfView(database, sheet);
    if (key == m_frameKey && (!m_frame.isNull() || m_frameBlank))
        return;
    // A model space without entities (a new drawing) draws nothing: no
    // picture the size of the window is kept for it.
    if (!sheet && BlockHoldsNoEntity(key.layout)) {
        m_frame = QImage();
        m_spare = QImage();
        m_frameBlank = true;
        m_frameDrawn = 0;
        m_lastFrameStopped = false;
        m_frameKey = key;
        return;
    }
    m_frameBlank = false;
    // Entities the drawing marks hidden stay out of the picture.
    const std::vector<OdDbObjectId> hiddenIds = CZrGsModel::MarkedWith(database, CZrGsModel::kHidden);
    const std::unordered_set<OdDbObjectId> hidden(hiddenIds.begin(), hiddenIds.end());
    if (key.marks != m_frameKey.marks)
        qCInfo(lcInputOverlay, "marks: %d hidden, %d highlighted", static_cast<int>(hidden.size()),
               static_cast<int>(CZrGsModel::MarkedWith(database, CZrGsModel::kHighlighted).size()));
    // A pan by whole pixels keeps what stays in view: the kept picture moves
    // over and only the strips it uncovers are drawn.
    const double dx = (m_frameKey.center.x - key.center.x) * m_scale;
    const double dy = (key.center.y - m_frameKey.center.y) * m_scale;
    const bool panned = BlitForPan(key);
    // After a scaled preview the kept picture stays whole until the new one
    // is: a picture the wheel stops shows it scaled again.
    const bool keepsOld = !panned && m_previewShown;
    if (keepsOld)
        std::swap(m_frame, m_spare);
    if (!panned) {
        // The kept picture's memory is drawn over when it fits: a new one
        // would be as large and cleared all the same.
        if (m_frame.size() != size() * ratio || m_frame.format() != QImage::Format_ARGB32_Premultiplied)
            m_frame = NewClearedImage(size() * ratio);
        else
            m_frame.fill(Qt::transparent);
    }
    m_frame.setDevicePixelRatio(ratio);
    QPainter painter(&m_frame);
    painter.setFont(font());
    // What "the window's colour" means to a text's filled background.
    painter.setBackground(ViewBackground(database));
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<QRectF> areas{QRectF(rect())};
    if (panned) {
        // A band the height of the window where the sideways move uncovered
        // it, and one across the rest where the move up or down did.
        const double w = width(), h = height();
        const double sx = std::round(dx), sy = std::round(dy);
        areas.clear();
        const QRectF band = sx > 0 ? QRectF(0, 0, sx, h) : QRectF(w + sx, 0, -sx, h);
        if (sx != 0)
            areas.push_back(band);
        const double left = sx > 0 ? sx : 0.0;
        const double across = w - std::abs(sx);
        if (sy != 0)
            areas.push_back(sy > 0 ? QRectF(left, 0, across, sy) : QRectF(left, h + sy, across, -sy));
    }
    int drawnNow = 0;
    // A picture after a stopped one is not stopped again, so one always ends.
    const bool mayStop = m_regenCheck && !m_lastFrameStopped;
    if (mayStop && m_regenBegin)
        m_regenBegin();
    bool stopped = false;
    for (const QRectF& area : areas) {
        if (stopped)
            break;
        painter.save();
        if (panned)
            painter.setClipRect(area);
        {
            // The painter draws what it gathered when it goes: inside the clip.
            CZrPainterRendererImpl renderer(&painter);
            DrawingPainter drawing(
                painter, database, [this](const OdGePoint3d& p) { return PaperToScreen(p); }, m_scale, area);
            if (sheet)
                drawing.SetForeground(Qt::black);
            else {
                const int mode = ModelRenderMode(database);
                drawing.SetFaceFill(FaceFillOfRenderMode(mode));
                // Faces cover what lies beneath them once anything is not a wireframe.
                drawing.SetBottomUp(mode >= 2);
            }
            drawing.SetHiddenEntities(hidden);
            // Texts take the faces the renderer finds for their styles.
            drawing.SetTextFont([&renderer](const OdDbText* text) { return renderer.TextFont(text); });
            if (mayStop)
                drawing.SetAbortCheck(m_regenCheck);
            drawnNow += drawing.DrawBlock(ShownLayoutBlock(database), BoxOf(area));
            stopped = drawing.Aborted();
        }
        if (sheet)
            drawnNow += DrawViewports(painter, database, hidden);
        painter.restore();
    }
    // A large drawing's first picture was drawn before its index was sorted:
    // that is done now, while the user looks at the picture.
    CZrSpatialIndex::Of(database).SortInBackground();
    // A full frame counts what it drew; a panned one what the window shows
    // is not counted again.
    if ((!panned || stopped) && !(keepsOld && stopped))
        m_frameDrawn = drawnNow;
    m_lastFrameStopped = stopped;
    if (keepsOld) {
        if (stopped)
            std::swap(m_frame, m_spare);
        else
            m_spare = QImage();
    }
    if (stopped) {
        m_frameStopped = true;
        return;
    }
    // Drawing may have built the index, which counts as no change.
    m_frameKey = key;
    m_frameKey.changes = CZrSpatialIndex::Of(database).Changes();
}

bool CZrOverallWindow::BlitForPan(const FrameKey& key)
{
    if (m_frame.isNull())
        return false;
    FrameKey same = key;
    same.center = m_frameKey.center;
    if (!(same == m_frameKey))
        return false;
    const double dx = (m_frameKey.center.x - key.center.x) * m_scale;
    const double dy = (key.center.y - m_frameKey.center.y) * m_scale;
    // Only whole pixels move without blurring, and at least a strip must stay.
    constexpr double kWhole = 1e-3;
    if (std::abs(dx - std::round(dx)) > kWhole || std::abs(dy - std::round(dy)) > kWhole ||
        std::abs(dx) >= width() / 2.0 || std::abs(dy) >= height() / 2.0)
        return false;
    // The kept picture is in device pixels: a move that is no whole number
    // of them (a fractional device pixel ratio) is drawn afresh.
    const double ratio = m_frame.devicePixelRatio();
    const double deviceX = std::round(dx) * ratio, deviceY = std::round(dy) * ratio;
    if (std::abs(deviceX - std::round(deviceX)) > kWhole || std::abs(deviceY - std::round(deviceY)) > kWhole)
        return false;
    return ShiftPixels(m_frame, int(std::lround(deviceX)), int(std::lround(deviceY)), qRgba(0, 0, 0, 0));
}

OdGeExtents3d CZrOverallWindow::BoxOf(const QRectF& area) const
{
    OdGeExtents3d box;
    box.addPoint(ScreenToPaper(area.topLeft()));
    box.addPoint(ScreenToPaper(area.bottomRight()));
    return box;
}

void CZrOverallWindow::DrawHighlights(QPainter& painter, OdDbDatabase* database)
{
    m_drawnHighlights = 0;
    // The document's selection, and what the drawing marks highlighted; an
    // entity marked hidden shows in neither way.
    std::vector<OdDbObjectId> ids = m_highlight ? m_highlight() : std::vector<OdDbObjectId>();
    const std::vector<OdDbObjectId> marked = CZrGsModel::MarkedWith(database, CZrGsModel::kHighlighted);
    ids.insert(ids.end(), marked.begin(), marked.end());
    std::erase_if(ids, [](const OdDbObjectId& id) { return (CZrGsModel::GetMarks(id) & CZrGsModel::kHidden) != 0; });
    if (ids.empty())
        return;
    // The kept picture shows the entities solid: gaps of the background drawn
    // over them leave them dashed, in their own colours.
    const QColor background = ViewBackground(database);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::optional<ViewportMap> map = ModelViewport();
    {
        // The painter draws what it gathered when it goes: before the restore.
        DrawingPainter drawing(
            painter, database, [this](const OdGePoint3d& p) { return WorldToScreen(p); },
            map ? m_scale * map->zoom : m_scale, QRectF(rect()));
        drawing.SetPenStyle([background](const QColor&) {
            QPen gap(background, 3);
            gap.setCapStyle(Qt::FlatCap);
            gap.setDashPattern({2.0, 2.0});
            gap.setDashOffset(2.0);
            return gap;
        });
        const OdDbObjectId layout = database->getActiveLayoutBTRId();
        for (const OdDbObjectId& id : ids) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            // Only what the active block holds directly: entities seen through
            // a sheet's viewport keep their look, and texts would vanish
            // under the gaps.
            if (entity.isNull() || entity->ownerId() != layout || !OdDbText::cast(entity.get()).isNull())
                continue;
            if (drawing.DrawEntity(entity.get(), OdGeMatrix3d(), QColor()))
                ++m_drawnHighlights;
        }
    }
    painter.restore();
}

void CZrOverallWindow::SetGrips(const std::vector<OdGePoint3d>& grips)
{
    m_grips = grips;
    update();
}

void CZrOverallWindow::DrawGrips(QPainter& painter)
{
    m_drawnGrips = 0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const OdGePoint3d& grip : m_grips) {
        const QPointF at = WorldToScreen(grip);
        painter.fillRect(QRectF(at.x() - 3, at.y() - 3, 7, 7), QColor(0, 90, 255));
        ++m_drawnGrips;
    }
}

OdGeExtents3d CZrOverallWindow::VisibleBox() const
{
    OdGeExtents3d box;
    box.addPoint(ScreenToPaper(QPointF(0, 0)));
    box.addPoint(ScreenToPaper(QPointF(width(), height())));
    return box;
}

int CZrOverallWindow::DrawViewports(QPainter& painter, OdDbDatabase* database,
                                    const std::unordered_set<OdDbObjectId>& hidden)
{
    // Model space through each floating viewport of the sheet (the first
    // viewport is the sheet itself), clipped to the viewport's frame.
    int drawn = 0;
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(ShownLayoutBlock(database).openObject());
    if (paper.isNull())
        return 0;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        if (viewport.isNull() || viewport->number() == 1 || viewport->viewHeight() <= 0 || viewport->height() <= 0)
            continue;
        const OdGePoint3d centre = viewport->centerPoint();
        const QPointF a = PaperToScreen(centre - OdGeVector3d(viewport->width() / 2, viewport->height() / 2, 0));
        const QPointF b = PaperToScreen(centre + OdGeVector3d(viewport->width() / 2, viewport->height() / 2, 0));
        const QRectF frame = QRectF(a, b).normalized();
        const double zoom = viewport->height() / viewport->viewHeight(); // sheet units per model unit
        const OdGePoint2d viewCentre = viewport->viewCenter();
        const auto toScreen = [&](const OdGePoint3d& p) {
            return PaperToScreen(
                OdGePoint3d(centre.x + (p.x - viewCentre.x) * zoom, centre.y + (p.y - viewCentre.y) * zoom, 0));
        };
        painter.save();
        painter.setClipRect(frame, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        {
            // The painter draws what it gathered when it goes: inside the frame.
            CZrPainterRendererImpl renderer(&painter);
            DrawingPainter model(painter, database, toScreen, m_scale * zoom, frame);
            model.SetPaperLinetypeScale(1.0 / zoom);
            model.SetForeground(Qt::black);
            model.SetHiddenEntities(hidden);
            model.SetTextFont([&renderer](const OdDbText* text) { return renderer.TextFont(text); });
            OdGeExtents3d box;
            const double halfW = viewport->width() / 2 / zoom;
            const double halfH = viewport->viewHeight() / 2;
            box.addPoint(OdGePoint3d(viewCentre.x - halfW, viewCentre.y - halfH, 0));
            box.addPoint(OdGePoint3d(viewCentre.x + halfW, viewCentre.y + halfH, 0));
            drawn += model.DrawBlock(database->getModelSpaceId(), box);
        }
        painter.restore();
        // The viewport model space is worked in through shows a heavy frame.
        if (it->objectId() == SheetModelViewportId(database)) {
            painter.save();
            painter.setPen(QPen(QColor(0, 90, 255), 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
            painter.restore();
        }
    }
    return drawn;
}

void CZrOverallWindow::DrawGrid(QPainter& painter, OdDbDatabase* database)
{
    CZrGridTracker::Draw(
        painter, database, VisibleBox(), [this](const OdGePoint3d& point) { return PaperToScreen(point); }, m_scale,
        ViewBackground(database));
}

void CZrOverallWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_input)
        m_input(event);
    event->accept();
}

void CZrOverallWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_input)
        m_input(event);
    if (event->button() == Qt::LeftButton) {
        m_lastPick = ScreenToWorld(event->position());
        emit pointPicked(m_lastPick.x, m_lastPick.y, m_lastPick.z);
    }
    event->accept();
}

void CZrOverallWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_input)
        m_input(event);
    event->accept();
}

void CZrOverallWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_input)
        m_input(event);
    // What follows the cursor (a rubber band, a frame, a snap marker) is drawn
    // over the kept picture, which a paint only puts back.
    if (m_overlay)
        update();
    event->accept();
}

void CZrOverallWindow::wheelEvent(QWheelEvent* event)
{
    const OdGePoint3d centre = m_center;
    const double scale = m_scale;
    if (m_input)
        m_input(event);
    // Only a turn that zoomed is shown scaled first: a later change of view
    // by other means draws at once.
    if (!(m_center == centre) || m_scale != scale)
        m_wheelTurned = true;
    event->accept();
}
