#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrPainterRendererImpl.h"

#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/render/CZrGridTracker.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/CZrView.h"
#include "platform/render/DrawingPainter.h"
#include "platform/render/LayoutExtents.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include <cmath>

// Every painted frame of a drawing with its entity count and time, for
// measuring the program from outside (QT_LOGGING_RULES="orvel.render.frames=true").
Q_LOGGING_CATEGORY(lcDrawingFrames, "orvel.render.frames", QtWarningMsg)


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
        extents = OdGeExtents3d();
        extents.addPoint(OdGePoint3d(0, 0, 0));
        extents.addPoint(OdGePoint3d(1, 1, 0));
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
}

OdGePoint3d CZrOverallWindow::Center() const
{
    if (!m_fitted)
        const_cast<CZrOverallWindow*>(this)->ZoomExtents();
    return m_center;
}

double CZrOverallWindow::Scale() const
{
    if (!m_fitted)
        const_cast<CZrOverallWindow*>(this)->ZoomExtents();
    return m_scale;
}

void CZrOverallWindow::SetCenterAndScale(const OdGePoint3d& center, double scale)
{
    m_center = center;
    if (scale > 0 && std::isfinite(scale))
        m_scale = scale;
    m_fitted = true;
    update();
}

OdGeExtents3d CZrOverallWindow::DrawingExtents() const
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    return database ? ModelExtents(database) : OdGeExtents3d();
}

OdGePoint3d CZrOverallWindow::ScreenToWorld(const QPointF& position) const
{
    return OdGePoint3d(m_center.x + (position.x() - width() / 2.0) / m_scale,
                       m_center.y - (position.y() - height() / 2.0) / m_scale, 0.0);
}

QPointF CZrOverallWindow::WorldToScreen(const OdGePoint3d& point) const
{
    return QPointF(width() / 2.0 + (point.x - m_center.x) * m_scale, height() / 2.0 - (point.y - m_center.y) * m_scale);
}

bool CZrOverallWindow::HitTest(double x, double y) const
{
    return x >= 0 && y >= 0 && x < width() && y < height();
}

void CZrOverallWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fitted = false;
}

void CZrOverallWindow::paintEvent(QPaintEvent*)
{
    QElapsedTimer frameTime;
    frameTime.start();
    QPainter painter(this);
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    m_drawn = 0;
    if (!database) {
        painter.fillRect(rect(), QColor(33, 40, 48));
        return;
    }
    if (!m_fitted)
        ZoomExtents();
    const bool sheet = database->getActiveLayoutBTRId() != database->getModelSpaceId();
    // A sheet is paper: light, with dark drawing; model space is dark.
    painter.fillRect(rect(), sheet ? QColor(246, 246, 242) : QColor(33, 40, 48));
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGrid(painter, database);
    DrawFrame(database, sheet);
    painter.drawImage(QPointF(0, 0), m_frame);
    m_drawn = m_frameDrawn;
    DrawGrips(painter);
    if (m_overlay)
        m_overlay(painter);
    qCInfo(lcDrawingFrames, "frame: %d entities in %lld ms", m_drawn, static_cast<long long>(frameTime.elapsed()));
}

void CZrOverallWindow::DrawFrame(OdDbDatabase* database, bool sheet)
{
    const qreal ratio = devicePixelRatioF();
    const FrameKey key{database, database->getActiveLayoutBTRId(), m_center, m_scale, size(), ratio,
                       CZrSpatialIndex::Of(database).Changes()};
    if (key == m_frameKey && !m_frame.isNull())
        return;
    m_frame = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(ratio);
    m_frame.fill(Qt::transparent);
    QPainter painter(&m_frame);
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    DrawingPainter drawing(painter, database, [this](const OdGePoint3d& p) { return WorldToScreen(p); }, m_scale,
                           QRectF(rect()));
    if (sheet)
        drawing.SetForeground(Qt::black);
    // Texts take the faces the renderer finds for their styles.
    CZrPainterRendererImpl renderer(&painter);
    drawing.SetTextFont([&renderer](const OdDbText* text) { return renderer.TextFont(text); });
    m_frameDrawn = drawing.DrawBlock(database->getActiveLayoutBTRId(), VisibleBox());
    if (sheet)
        m_frameDrawn += DrawViewports(painter, database);
    // Drawing may have built the index, which counts as no change.
    m_frameKey = key;
    m_frameKey.changes = CZrSpatialIndex::Of(database).Changes();
}

void CZrOverallWindow::Regenerate()
{
    m_frameKey = FrameKey();
    update();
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
    box.addPoint(ScreenToWorld(QPointF(0, 0)));
    box.addPoint(ScreenToWorld(QPointF(width(), height())));
    return box;
}

int CZrOverallWindow::DrawViewports(QPainter& painter, OdDbDatabase* database)
{
    // Model space through each floating viewport of the sheet (the first
    // viewport is the sheet itself), clipped to the viewport's frame.
    int drawn = 0;
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject());
    if (paper.isNull())
        return 0;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        if (viewport.isNull() || viewport->number() == 1 || viewport->viewHeight() <= 0 || viewport->height() <= 0)
            continue;
        const OdGePoint3d centre = viewport->centerPoint();
        const QPointF a = WorldToScreen(centre - OdGeVector3d(viewport->width() / 2, viewport->height() / 2, 0));
        const QPointF b = WorldToScreen(centre + OdGeVector3d(viewport->width() / 2, viewport->height() / 2, 0));
        const QRectF frame = QRectF(a, b).normalized();
        const double zoom = viewport->height() / viewport->viewHeight(); // sheet units per model unit
        const OdGePoint2d viewCentre = viewport->viewCenter();
        const auto toScreen = [&](const OdGePoint3d& p) {
            return WorldToScreen(OdGePoint3d(centre.x + (p.x - viewCentre.x) * zoom, centre.y + (p.y - viewCentre.y) * zoom, 0));
        };
        painter.save();
        painter.setClipRect(frame);
        DrawingPainter model(painter, database, toScreen, m_scale * zoom, frame);
        model.SetForeground(Qt::black);
        CZrPainterRendererImpl renderer(&painter);
        model.SetTextFont([&renderer](const OdDbText* text) { return renderer.TextFont(text); });
        OdGeExtents3d box;
        const double halfW = viewport->width() / 2 / zoom;
        const double halfH = viewport->viewHeight() / 2;
        box.addPoint(OdGePoint3d(viewCentre.x - halfW, viewCentre.y - halfH, 0));
        box.addPoint(OdGePoint3d(viewCentre.x + halfW, viewCentre.y + halfH, 0));
        drawn += model.DrawBlock(database->getModelSpaceId(), box);
        painter.restore();
    }
    return drawn;
}

void CZrOverallWindow::DrawGrid(QPainter& painter, OdDbDatabase* database)
{
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr mode = dictionary.isNull() ? OdSysVarInfoPtr()
                                               : OdSysVarInfo::cast(dictionary->getAt(OdString(u"GRIDMODE")).get());
    if (mode.isNull() || !mode->getter)
        return;
    const OdResBufPtr value = mode->getter(database);
    if (value.isNull() || !value->getBool())
        return;
    double stepX = 0, stepY = 0;
    CZrGridTracker::GridSpacing(database, stepX, stepY);
    if (stepX * m_scale < CZrGridTracker::kMinimumPixels || stepY * m_scale < CZrGridTracker::kMinimumPixels)
        return; // too dense to mean anything
    const OdGeExtents3d box = VisibleBox();
    painter.save();
    painter.setPen(QPen(QColor(90, 100, 110), 1));
    for (double x = std::floor(box.minPoint().x / stepX) * stepX; x <= box.maxPoint().x; x += stepX)
        for (double y = std::floor(box.minPoint().y / stepY) * stepY; y <= box.maxPoint().y; y += stepY)
            painter.drawPoint(WorldToScreen(OdGePoint3d(x, y, 0)));
    painter.restore();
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
    event->accept();
}

void CZrOverallWindow::wheelEvent(QWheelEvent* event)
{
    if (m_input)
        m_input(event);
    event->accept();
}

void CZrOverallWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_input && event->key() == Qt::Key_Escape) {
        m_input(event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
