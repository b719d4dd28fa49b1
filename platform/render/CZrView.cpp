#include "platform/render/CZrView.h"

#include "platform/render/CZrOverallWindow.h"
#include "platform/render/LayoutExtents.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kPlanWidth = 800.0;
constexpr double kPlanHeight = 600.0;

// The most pixels per drawing unit a view about `target` can take: a pixel
// stays far coarser than the spacing of the numbers there. Finer than that,
// points a pixel apart become the same number: the picture breaks up and the
// field, worked out from its corners, shrinks to nothing, after which no zoom
// by a factor brings the view back.
double FinestScale(const OdGePoint3d& target)
{
    constexpr double kPixelInSpacings = 256.0;
    const double magnitude = std::max({1.0, std::abs(target.x), std::abs(target.y)});
    return 1.0 / (kPixelInSpacings * std::numeric_limits<double>::epsilon() * magnitude);
}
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
    return OdGePoint3d(m_planTarget.x + (position.x() - kPlanWidth / 2.0) / m_planScale,
                       m_planTarget.y + (kPlanHeight / 2.0 - position.y()) / m_planScale, 0.0);
}

OdGePoint3d CZrView::GetTarget() const
{
    return m_window ? m_window->Center() : m_planTarget;
}

OdGeMatrix3d CZrView::GetViewingMatrix() const
{
    const OdGePoint3d target = GetTarget();
    return OdGeMatrix3d::translation(OdGeVector3d(-target.x, -target.y, -target.z));
}

OdGeExtents3d CZrView::GetEyeExtents() const
{
    OdGeExtents3d world =
        m_window ? m_window->DrawingExtents()
                 : LayoutExtents(m_document ? dynamic_cast<OdDbDatabase*>(m_document->GetZrDatabase().get()) : nullptr);
    OdGeExtents3d eye;
    if (!world.isValidExtents()) {
        eye.addPoint(OdGePoint3d(-0.5, -0.5, 0));
        eye.addPoint(OdGePoint3d(0.5, 0.5, 0));
        return eye;
    }
    const OdGeMatrix3d toEye = GetViewingMatrix();
    eye.addPoint(toEye * world.minPoint());
    eye.addPoint(toEye * world.maxPoint());
    return eye;
}

void CZrView::SetView(const OdGePoint3d&, const OdGePoint3d& target, const OdGeVector3d&, double fieldWidth,
                      double fieldHeight, bool)
{
    const double w = GetDeviceWidth();
    const double h = GetDeviceHeight();
    // A field without width or height (a horizontal line fitted) is fitted by
    // its other side alone.
    double scale = 0.0;
    if (fieldWidth > 0 && fieldHeight > 0)
        scale = std::min(w / fieldWidth, h / fieldHeight);
    else if (fieldWidth > 0)
        scale = w / fieldWidth;
    else if (fieldHeight > 0)
        scale = h / fieldHeight;
    const auto current = [this] { return m_window ? m_window->Scale() : m_planScale; };
    if (!(scale > 0) || !std::isfinite(scale))
        scale = current();
    // A zoom in stops where the coordinates stop telling pixels apart (a view
    // already finer keeps its scale); pans and zooms out are always taken.
    if (const double finest = FinestScale(target); scale > finest)
        scale = std::max(finest, std::min(scale, current()));
    if (m_window) {
        // Through a sheet's viewport the view is that viewport's.
        if (!m_window->SetModelView(target, scale))
            m_window->SetCenterAndScale(target, scale);
    } else {
        m_planTarget = target;
        m_planScale = scale;
    }
    WriteToViewport();
}

void CZrView::ZoomExtents()
{
    if (m_window) {
        // Through a sheet's viewport, model space fills that viewport.
        if (!m_window->ZoomModelViewportExtents())
            m_window->ZoomExtents();
        m_window->update();
        WriteToViewport();
        return;
    }
    const OdGeExtents3d eye = GetEyeExtents();
    OdGePoint3d centre = eye.minPoint() + (eye.maxPoint() - eye.minPoint()) * 0.5;
    centre.transformBy(GetViewingMatrix().inverse());
    SetView(centre + GetDirection(), centre, GetUpVector(), eye.maxPoint().x - eye.minPoint().x,
            eye.maxPoint().y - eye.minPoint().y, false);
}

void CZrView::ZoomWindow(const OdGePoint3d& first, const OdGePoint3d& second)
{
    const OdGePoint3d centre((first.x + second.x) / 2.0, (first.y + second.y) / 2.0, 0.0);
    SetView(centre + GetDirection(), centre, GetUpVector(), std::abs(second.x - first.x), std::abs(second.y - first.y),
            false);
}

void CZrView::ZoomCenter(const OdGePoint3d& centre, double height)
{
    // A field of height alone: its width follows from the view's shape.
    SetView(centre + GetDirection(), centre, GetUpVector(), 0.0, height, false);
}

void CZrView::FollowWindowSize()
{
    if (m_window)
        WriteToViewport(true);
}

void CZrView::WriteToViewport(bool followingWindow)
{
    // The drawing's active viewport record follows the screen, so VIEWCTR and
    // VIEWSIZE answer what is shown and a saved drawing keeps the view. The
    // record is model space's view: a sheet's view (paper units, elsewhere)
    // would leave the drawing opening at the wrong place.
    OdDbDatabase* database = m_document ? dynamic_cast<OdDbDatabase*>(m_document->GetZrDatabase().get()) : nullptr;
    if (!database || ShownLayoutBlock(database) != database->getModelSpaceId())
        return;
    try {
        OdDbViewportTableRecordPtr record =
            OdDbViewportTableRecord::cast(database->activeViewportId().openObject(OdDb::kForWrite));
        if (record.isNull())
            return;
        OdDbViewParameters view = record->view();
        const OdGePoint3d target = GetTarget();
        view.centerPoint = OdGePoint2d(target.x, target.y);
        view.height = GetFieldHeight();
        view.width = GetFieldWidth();
        if (!followingWindow)
            record->setView(view);
        else if (view.centerPoint != record->view().centerPoint || view.height != record->view().height ||
                 view.width != record->view().width)
            record->followWindow(view);
    } catch (const OdError&) {
        // A drawing that refuses the change keeps its record; the screen still moves.
    }
}

void CZrView::Zoom(double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    SetView(GetPosition(), GetTarget(), GetUpVector(), GetFieldWidth() / factor, GetFieldHeight() / factor, false);
}

void CZrView::Dolly(const OdGeVector3d& eyeShift)
{
    OdGeVector3d world = eyeShift;
    world.transformBy(GetViewingMatrix().inverse());
    SetView(GetPosition() + world, GetTarget() + world, GetUpVector(), GetFieldWidth(), GetFieldHeight(), false);
}

void CZrView::PanScreen(const QPointF& from, const QPointF& to)
{
    // At the window's own scale the move is whole pixels, which the window
    // shows by moving its kept picture over.
    if (m_window && m_window->PanByPixels(to - from)) {
        WriteToViewport();
        return;
    }
    OdGeVector3d shift = ScreenToWorld(from) - ScreenToWorld(to);
    shift.transformBy(GetViewingMatrix());
    Dolly(shift);
}

QPointF CZrView::WorldToScreen(const OdGePoint3d& point) const
{
    if (m_window)
        return m_window->WorldToScreen(point);
    return QPointF(kPlanWidth / 2.0 + (point.x - m_planTarget.x) * m_planScale,
                   kPlanHeight / 2.0 - (point.y - m_planTarget.y) * m_planScale);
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
        return kPlanWidth / m_planScale;
    return m_window->ScreenToWorld(QPointF(m_window->width(), 0)).x - m_window->ScreenToWorld(QPointF(0, 0)).x;
}

double CZrView::GetFieldHeight() const
{
    if (!m_window)
        return kPlanHeight / m_planScale;
    return m_window->ScreenToWorld(QPointF(0, 0)).y - m_window->ScreenToWorld(QPointF(0, m_window->height())).y;
}

void CZrView::SetGrips(const std::vector<OdGePoint3d>& grips)
{
    m_grips = grips;
    if (m_window)
        m_window->SetGrips(grips);
}

CZrView::KeptView CZrView::CurrentView() const
{
    return {GetTarget(), GetFieldWidth(), GetFieldHeight()};
}

void CZrView::BeginViewChange()
{
    m_changeStart = CurrentView();
    m_changing = true;
}

void CZrView::EndViewChange()
{
    if (!m_changing)
        return;
    m_changing = false;
    if (CurrentView() == m_changeStart)
        return;
    constexpr std::size_t kKeptViews = 10;
    if (m_previous.size() == kKeptViews)
        m_previous.erase(m_previous.begin());
    m_previous.push_back(m_changeStart);
    if (m_window)
        m_window->update();
}

bool CZrView::ZoomPrevious()
{
    if (m_previous.empty())
        return false;
    const KeptView view = m_previous.back();
    m_previous.pop_back();
    SetView(view.target + GetDirection(), view.target, GetUpVector(), view.fieldWidth, view.fieldHeight, false);
    return true;
}

bool CZrView::ViewExtents(OdGeExtents3d& eyeBox) const
{
    const OdGeExtents3d world =
        m_window ? m_window->DrawingExtents()
                 : LayoutExtents(m_document ? dynamic_cast<OdDbDatabase*>(m_document->GetZrDatabase().get()) : nullptr);
    if (!world.isValidExtents())
        return false;
    eyeBox = GetEyeExtents();
    return true;
}

void CZrView::ZoomEyeBox(const OdGeExtents3d& eyeBox, double margin)
{
    const OdGePoint3d low = eyeBox.minPoint();
    const OdGePoint3d high = eyeBox.maxPoint();
    OdGePoint3d centre((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, (low.z + high.z) / 2.0);
    centre.transformBy(GetViewingMatrix().inverse());
    SetView(centre + GetDirection(), centre, GetUpVector(), std::abs(high.x - low.x) * margin,
            std::abs(high.y - low.y) * margin, false);
}

std::int16_t CZrView::GetRenderMode() const
{
    OdDbDatabase* database = m_document ? dynamic_cast<OdDbDatabase*>(m_document->GetZrDatabase().get()) : nullptr;
    if (!database)
        return 0;
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(database->activeViewportId().openObject());
    return record.isNull() ? 0 : record->renderMode();
}

void CZrView::SetRenderMode(std::int16_t mode)
{
    OdDbDatabase* database = m_document ? dynamic_cast<OdDbDatabase*>(m_document->GetZrDatabase().get()) : nullptr;
    if (!database)
        return;
    OdDbViewportTableRecordPtr record =
        OdDbViewportTableRecord::cast(database->activeViewportId().openObject(OdDb::kForWrite));
    if (!record.isNull())
        record->setRenderMode(mode);
    Redraw();
}

void CZrView::Regen()
{
    if (m_window)
        m_window->Regenerate();
}

void CZrView::Redraw()
{
    if (m_window)
        m_window->update();
}
