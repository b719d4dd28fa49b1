#include "platform/render/CZrView.h"

#include "platform/render/CZrOverallWindow.h"

namespace {
constexpr double kPlanWidth = 800.0;
constexpr double kPlanHeight = 600.0;
} // namespace

void CZrView::SetWindow(CZrOverallWindow* window)
{
  m_window = window;
  if (m_window)
    m_window->SetGrips(m_grips);
}

CZrOverallWindow* CZrView::GetWindow() const
{
  return m_window.data();
}

OdGePoint3d CZrView::ScreenToWorld(const QPointF& position) const
{
  if (m_window)
    return m_window->ScreenToWorld(position);
  return OdGePoint3d(position.x() - kPlanWidth / 2.0, kPlanHeight / 2.0 - position.y(), 0.0);
}

QPointF CZrView::WorldToScreen(const OdGePoint3d& point) const
{
  if (m_window)
    return m_window->WorldToScreen(point);
  return QPointF(point.x + kPlanWidth / 2.0, kPlanHeight / 2.0 - point.y);
}

double CZrView::PixelSize() const
{
  const double width = GetDeviceWidth();
  return width > 0 ? GetFieldWidth() / width : 1.0;
}

bool CZrView::HitTest(double x, double y) const
{
  if (m_window)
    return m_window->HitTest(x, y);
  return x >= 0 && y >= 0 && x < kPlanWidth && y < kPlanHeight;
}

double CZrView::GetDeviceWidth() const
{
  return m_window ? m_window->width() : kPlanWidth;
}

double CZrView::GetDeviceHeight() const
{
  return m_window ? m_window->height() : kPlanHeight;
}

double CZrView::GetFieldWidth() const
{
  if (!m_window)
    return kPlanWidth;
  return m_window->ScreenToWorld(QPointF(m_window->width(), 0)).x - m_window->ScreenToWorld(QPointF(0, 0)).x;
}

double CZrView::GetFieldHeight() const
{
  if (!m_window)
    return kPlanHeight;
  return m_window->ScreenToWorld(QPointF(0, 0)).y - m_window->ScreenToWorld(QPointF(0, m_window->height())).y;
}

void CZrView::SetGrips(const std::vector<OdGePoint3d>& grips)
{
  m_grips = grips;
  if (m_window)
    m_window->SetGrips(grips);
}
