#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrPainterRendererImpl.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>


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
    OdGeExtents3d all;
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        OdGeExtents3d extents;
        if (!entity.isNull() && entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
            all.addPoint(extents.minPoint());
            all.addPoint(extents.maxPoint());
        }
    }
    return all;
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
    QPainter painter(this);
    painter.fillRect(rect(), QColor(33, 40, 48));
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    m_drawn = 0;
    if (!database)
        return;
    if (!m_fitted)
        ZoomExtents();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawModelSpace(painter, database);
    DrawGrips(painter);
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

void CZrOverallWindow::DrawModelSpace(QPainter& painter, OdDbDatabase* database)
{
    // World to the window: the view's centre in the middle, y upwards.
    OdGeMatrix3d toWindow = OdGeMatrix3d::translation(OdGeVector3d(width() / 2.0, height() / 2.0, 0));
    OdGeMatrix3d scale;
    scale(0, 0) = m_scale;
    scale(1, 1) = -m_scale;
    toWindow *= scale;
    toWindow *= OdGeMatrix3d::translation(OdGeVector3d(-m_center.x, -m_center.y, 0));
    CZrPainterRendererImpl renderer(&painter);
    renderer.SetWorldToOutput(toWindow);
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    m_drawn = renderer.Draw(space.get());
}

void CZrOverallWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_lastPick = ScreenToWorld(event->position());
    emit pointPicked(m_lastPick.x, m_lastPick.y, m_lastPick.z);
    event->accept();
}
