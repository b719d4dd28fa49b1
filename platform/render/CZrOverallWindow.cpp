#include "platform/render/CZrOverallWindow.h"

#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The index colours a drafter expects on a dark background; anything else is drawn white.
QColor IndexColor(int index)
{
    switch (index) {
    case 1: return Qt::red;
    case 2: return Qt::yellow;
    case 3: return Qt::green;
    case 4: return Qt::cyan;
    case 5: return Qt::blue;
    case 6: return Qt::magenta;
    default: return Qt::white;
    }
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
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        if (entity.isNull())
            continue;
        painter.setPen(QPen(IndexColor(entity->colorIndex()), 0));
        if (OdDbLinePtr line = OdDbLine::cast(entity.get()); !line.isNull()) {
            painter.drawLine(WorldToScreen(line->startPoint()), WorldToScreen(line->endPoint()));
        } else if (OdDbArcPtr arc = OdDbArc::cast(entity.get()); !arc.isNull()) {
            const double r = arc->radius() * m_scale;
            const QPointF c = WorldToScreen(arc->center());
            double sweep = arc->endAngle() - arc->startAngle();
            if (sweep <= 0)
                sweep += 2 * kPi;
            painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(arc->startAngle() * 180 / kPi * 16),
                            int(sweep * 180 / kPi * 16));
        } else if (OdDbCirclePtr circle = OdDbCircle::cast(entity.get()); !circle.isNull()) {
            const double r = circle->radius() * m_scale;
            painter.drawEllipse(WorldToScreen(circle->center()), r, r);
        } else if (OdDbPolylinePtr polyline = OdDbPolyline::cast(entity.get()); !polyline.isNull()) {
            QPainterPath path;
            for (unsigned i = 0; i < polyline->numVerts(); ++i) {
                const QPointF p = WorldToScreen(polyline->getPointAt(i));
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            if (polyline->isClosed())
                path.closeSubpath();
            painter.drawPath(path);
        } else if (OdDbTextPtr text = OdDbText::cast(entity.get()); !text.isNull()) {
            const QPointF at = WorldToScreen(text->position());
            QFont font = painter.font();
            font.setPixelSize(std::max(1, int(text->height() * m_scale)));
            painter.setFont(font);
            painter.save();
            painter.translate(at);
            painter.rotate(-text->rotation() * 180 / kPi);
            // Shaping costs time and memory for every character, shown or not; a
            // line no longer than the view's diagonal in pixels (a glyph advances
            // at least a pixel) shows all that can be seen, so a huge text value
            // cannot stall every repaint.
            const OdString value = text->textString();
            const std::u16string& all = value.text();
            const std::size_t visible = std::max<std::size_t>(
                1024, static_cast<std::size_t>(2 * std::hypot(double(width()), double(height()))));
            painter.drawText(QPointF(0, 0), QString::fromStdU16String(all.substr(0, visible)));
            painter.restore();
        } else if (OdDbPointPtr point = OdDbPoint::cast(entity.get()); !point.isNull()) {
            painter.drawPoint(WorldToScreen(point->position()));
        } else {
            continue;
        }
        ++m_drawn;
    }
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
