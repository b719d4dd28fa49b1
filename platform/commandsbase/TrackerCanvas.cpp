/*
 * Finds the view window behind a painter and answers questions about it. Test the canvas as a bool
 * first: the mapping methods use the window without a check.
 */
#include "platform/commandsbase/TrackerCanvas.h"

#include "platform/render/CZrOverallWindow.h"
#include "platform/render/ViewBackground.h"
#include "platform/render/ViewVariable.h"

#include <QPainter>

#include <cmath>

TrackerCanvas::TrackerCanvas(QPainter* painter) : m_painter(painter)
{
    if (!m_painter)
        return;
    m_window = dynamic_cast<CZrOverallWindow*>(m_painter->device());
    if (m_window)
        m_database = m_window->Database();
}

QPointF TrackerCanvas::ToScreen(const OdGePoint3d& point) const
{
    return m_window->WorldToScreen(point);
}

QRectF TrackerCanvas::Bounds() const
{
    return QRectF(m_window->rect());
}

QColor TrackerCanvas::Ink() const
{
    return ViewBackground(m_database).lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

int TrackerCanvas::Variable(const char16_t* name, int fallback) const
{
    return ViewVariable(m_database, name, fallback);
}

double TrackerCanvas::PixelsPerUnit() const
{
    const QPointF origin = ToScreen(OdGePoint3d(0.0, 0.0, 0.0));
    const QPointF unit = ToScreen(OdGePoint3d(1.0, 0.0, 0.0));
    // The distance, not the x difference, keeps the scale right in a turned view: a step of (3, 4)
    // pixels gives 5. The result is always positive and finite, so callers can divide by it.
    const double pixels = std::hypot(unit.x() - origin.x(), unit.y() - origin.y());
    return pixels > 0.0 && std::isfinite(pixels) ? pixels : 1.0;
}
