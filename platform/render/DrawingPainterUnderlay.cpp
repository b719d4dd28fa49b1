// PDF underlays in the drawing painter: the page rendered by the PDF module
// at the size it shows, placed on the underlay's corners.
#include "platform/render/DrawingPainter.h"

#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdDbPdfPageRenderer.h"
#include "platform/drawing/db/OdDbPdfReference.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {
// Larger pages are rendered at this many pixels across and scaled up.
constexpr double kLargestUnderlayPixels = 4096.0;
} // namespace

bool DrawingPainter::DrawPdfUnderlay(const OdDbPdfReference& underlay, const OdGeMatrix3d& transform)
{
    if ((underlay.flags() & OdDbPdfReference::kOn) == 0)
        return false;
    OdDbPdfPageRenderer* renderer = odPdfPageRenderer();
    OdDbPdfDefinitionPtr definition = OdDbPdfDefinition::cast(underlay.definitionId().openObject());
    OdGePoint3d corners[4];
    if (!renderer || definition.isNull() || !underlay.pageCorners(corners))
        return false;
    const QPointF lowerLeft = Screen(corners[0], transform);
    const QPointF lowerRight = Screen(corners[1], transform);
    const QPointF upperLeft = Screen(corners[3], transform);
    const double across = QLineF(lowerLeft, lowerRight).length();
    const double up = QLineF(lowerLeft, upperLeft).length();
    if (!(across >= 1.0) || !(up >= 1.0))
        return false;
    const double shrink = std::min(1.0, kLargestUnderlayPixels / std::max(across, up));
    const int width = std::max(1, int(std::lround(across * shrink)));
    const int height = std::max(1, int(std::lround(up * shrink)));
    // The key fades towards, and inverts on, the paper the painter draws on.
    const QColor paper = m_foreground.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
    const std::uint32_t background =
        std::uint32_t(paper.red()) | std::uint32_t(paper.green()) << 8 | std::uint32_t(paper.blue()) << 16;
    const OdGiRasterImagePtr page =
        renderer->renderPage(*definition, width, height, background, underlay.keyParameters());
    if (page.isNull() || page->pixelWidth() == 0 || page->pixelHeight() == 0)
        return false;
    QImage picture(int(page->pixelWidth()), int(page->pixelHeight()), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = page->pixelAt(std::uint32_t(x), std::uint32_t(y));
    }
    // The picture's top left on the page's upper left corner, its rows along
    // the page's sides.
    const QTransform place((lowerRight.x() - lowerLeft.x()) / picture.width(),
                           (lowerRight.y() - lowerLeft.y()) / picture.width(),
                           (lowerLeft.x() - upperLeft.x()) / picture.height(),
                           (lowerLeft.y() - upperLeft.y()) / picture.height(), upperLeft.x(), upperLeft.y());
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setTransform(place, true);
    m_painter.drawImage(QPointF(0, 0), picture);
    m_painter.restore();
    return true;
}
