#include "input/CZrUserImageTracker.h"

#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The working plane's second axis by the arbitrary-axis rule.
OdGeVector3d SecondAxisOf(const OdGeVector3d& normal)
{
    constexpr double kNearAxis = 1.0 / 64.0;
    const OdGeVector3d first = (std::fabs(normal.x) < kNearAxis && std::fabs(normal.y) < kNearAxis)
                                   ? OdGeVector3d(0, 1, 0).crossProduct(normal)
                                   : OdGeVector3d(0, 0, 1).crossProduct(normal);
    return normal.crossProduct(first);
}

} // namespace

CZrUserImageTracker::CZrUserImageTracker(CZrDocument* document, CZrInputPointManagerImpl* manager)
    : CZrTracker(u"CZrUserImageTracker"), m_document(document), m_manager(manager)
{}

CZrUserImageTracker::~CZrUserImageTracker() = default;

void CZrUserImageTracker::Initialize(const OdGePoint3d& first, const OdGePoint3d& second, hrt_image_callback callback,
                                     int32_t value)
{
    m_first = first;
    m_second = second;
    m_callback = callback;
    m_value = value;
    m_active = true;
}

void CZrUserImageTracker::FindImageSize()
{
    m_width = -1;
    m_height = -1;
    CZrView* view = m_manager ? m_manager->GetActiveView() : nullptr;
    if (view == nullptr)
        return;
    // The view looks straight down, so the rectangle's sides run along the
    // screen's axes; its size in pixels is its size in drawing units over the
    // units one pixel spans.
    const double pixel = view->PixelSize();
    if (!(pixel > 0.0))
        return;
    const double w = std::fabs(m_second.x - m_first.x) / pixel;
    const double h = std::fabs(m_second.y - m_first.y) / pixel;
    if (w < kSmallestSide || h < kSmallestSide)
        return;
    m_width = static_cast<int>(std::min(w, double(kLargestSide)));
    m_height = static_cast<int>(std::min(h, double(kLargestSide)));
}

void CZrUserImageTracker::Update(const OdGePoint3d&)
{
    if (!m_active) {
        m_image = QImage();
        return;
    }
    FindImageSize();
    // The pixels are painted anew at every drawing; the buffer is kept while
    // its size stays.
    if (m_width < 0 || m_height < 0)
        m_image = QImage();
    else if (m_image.width() != m_width || m_image.height() != m_height)
        m_image = QImage(m_width, m_height, QImage::Format_RGB32);
}

void CZrUserImageTracker::DrawTracker(QPainter* painter)
{
    if (!m_active || painter == nullptr || m_manager == nullptr)
        return;
    CZrView* view = m_manager->GetActiveView();
    if (view == nullptr)
        return;
    const OdGeVector3d second = SecondAxisOf(m_manager->GetWorkingPlane().normal());
    if (!second.isParallelTo(view->GetUpVector(), OdGeContext::gTol)) {
        const OdGePoint3d corners[5] = {m_first, OdGePoint3d(m_first.x, m_second.y, 0.0), m_second,
                                        OdGePoint3d(m_second.x, m_first.y, 0.0), m_first};
        for (int i = 0; i < 4; ++i)
            painter->drawLine(view->WorldToScreen(corners[i]), view->WorldToScreen(corners[i + 1]));
        return;
    }
    if (m_callback == nullptr)
        return;
    // The view may have zoomed since the last cursor move.
    Update(OdGePoint3d());
    if (m_image.isNull()) {
        // No size: the add-on still hears of the drawing, with nothing to paint.
        m_callback(nullptr, -1, -1, m_value);
        return;
    }
    m_callback(&m_image, m_image.width(), m_image.height(), m_value);
    painter->drawImage(view->WorldToScreen(OdGePoint3d(m_first.x, m_second.y, 0.0)), m_image);
}

void CZrUserImageTracker::DocumentToBeDestroyed(CZrDocument* document)
{
    if (document != m_document || document == nullptr)
        return;
    m_document = nullptr;
    m_manager = nullptr;
    m_active = false;
}
