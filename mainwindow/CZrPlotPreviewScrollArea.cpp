/*
 * Draws a print-preview page and lets the user pan, zoom or frame a part of it. m_pageRect is the
 * shared state: mouse, wheel and scroll bars change it, UpdateScrollBars brings the bars into line
 * and calls RefreshImage, and paintEvent draws m_pixmap stretched into it. Drags and wheel steps
 * work from the rectangle saved by RememberPage, so that must run before ZoomAbout. m_tool is the
 * lasting choice and m_mode the one in force, which a middle-button pan may replace until release.
 */
#include "mainwindow/CZrPlotPreviewScrollArea.h"

#include "mainwindow/DrawnPixmap.h"
#include "platform/export/CZrPlPreviewEngine.h"
#include "platform/render/CZrMouseWheelAccumulator.h"
#include "platform/render/ViewVariable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWheelNotch = 120;

// Halves round up, as everywhere the preview rounds.
int RoundUpHalf(double value)
{
    // 2.5 becomes 3 and -2.5 becomes -2, whereas std::round would give -3; page edges left of or
    // above the view are negative, so this matters.
    return int(std::floor(value + 0.5));
}

// An application variable read through the variable dictionary; `fallback`
// when it is not registered (no drawing is needed for these).
int PreviewVariable(const char16_t* name, int fallback)
{
    return ViewVariable(nullptr, name, fallback);
}

// A magnifying glass with its hot spot in the middle.
QCursor MakeZoomCursor()
{
    const QPixmap glass = DrawnPixmap(QSize(32, 32), QPen(Qt::white, 4), [](QPainter& painter) {
        // The glass is drawn twice, in wide white and then in narrower black, which leaves a white
        // rim that shows on dark ground.
        painter.drawEllipse(QRectF(8, 8, 14, 14));
        painter.drawLine(QPointF(21, 21), QPointF(28, 28));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QRectF(8, 8, 14, 14));
        painter.drawLine(QPointF(21, 21), QPointF(28, 28));
        painter.drawLine(QPointF(12, 15), QPointF(18, 15));
        painter.drawLine(QPointF(15, 12), QPointF(15, 18));
    });
    return QCursor(glass, glass.width() / 2, glass.height() / 2);
}

// Shown until the engine has a page.
QPixmap NoPreviewPixmap()
{
    QPixmap pixmap(297, 210);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QObject::tr("No preview"));
    return pixmap;
}

} // namespace

CZrPlotPreviewScrollArea::CZrPlotPreviewScrollArea(CZrPlPreviewEngine* engine, QScrollBar* vertical,
                                                   QScrollBar* horizontal, QWidget* parent)
    : QFrame(parent), m_vertical(vertical), m_horizontal(horizontal), m_engine(engine)
{
    setMouseTracking(true);
    connect(m_vertical, &QScrollBar::valueChanged, this, &CZrPlotPreviewScrollArea::onVSliderChanged);
    connect(m_horizontal, &QScrollBar::valueChanged, this, &CZrPlotPreviewScrollArea::onHSliderChanged);
    m_zoomCursor = MakeZoomCursor();
    m_tool = kZoom;
    // m_mode starts at -1, so this first call is not taken for a repeat and does set the cursor.
    SetMode(kZoom);
    // The placeholder must be in place before RefreshImage, which returns at once on a null
    // pixmap. Its size also gives the first page rectangle.
    m_pixmap = NoPreviewPixmap();
    m_pageRect = QRect(QPoint(0, 0), m_pixmap.size());
    RefreshImage();
}

CZrPlotPreviewScrollArea::~CZrPlotPreviewScrollArea() = default;

void CZrPlotPreviewScrollArea::SetTool(int tool)
{
    m_tool = tool;
    SetMode(tool);
}

void CZrPlotPreviewScrollArea::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    switch (mode) {
    case kPan:
        setCursor(Qt::OpenHandCursor);
        break;
    case kZoom:
        setCursor(m_zoomCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void CZrPlotPreviewScrollArea::FitPage()
{
    if (m_pixmap.isNull() || m_pixmap.height() <= 0)
        return;
    // The height alone decides the scale. In a view of 1000 by 500 the 297 by 210 placeholder
    // becomes 566 by 400, with its corner at (217, 50).
    const double scale = 0.8 * height() / m_pixmap.height();
    const QSize size(RoundUpHalf(m_pixmap.width() * scale), RoundUpHalf(m_pixmap.height() * scale));
    m_pageRect = QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    UpdateScrollBars();
    update();
}

void CZrPlotPreviewScrollArea::ZoomAbout(double factor, const QPoint& point)
{
    // Works from the rectangle saved at the press, not the current one, so the factors of a long
    // drag do not multiply up. With the point at x 300, a saved left edge of 100 and factor 1.5,
    // the new left edge is 300 - 300 = 0.
    const QPoint topLeft = m_pageRectAtPress.topLeft();
    const QPoint bottomRight = m_pageRectAtPress.bottomRight();
    const QPoint newBottomRight(point.x() + RoundUpHalf((bottomRight.x() - point.x()) * factor),
                                point.y() + RoundUpHalf((bottomRight.y() - point.y()) * factor));
    const QPoint newTopLeft(point.x() - RoundUpHalf((point.x() - topLeft.x()) * factor),
                            point.y() - RoundUpHalf((point.y() - topLeft.y()) * factor));
    m_pageRect = QRect(newTopLeft, newBottomRight);
}

void CZrPlotPreviewScrollArea::UpdateScrollBars()
{
    {
        // Setting range and value would otherwise call the slider slots, which move the page while
        // it is being measured.
        const QSignalBlocker blockVertical(m_vertical);
        const QSignalBlocker blockHorizontal(m_horizontal);
        // The bar of one direction is enabled while the page sticks out of
        // the view that way; its value is the page's edge.
        const auto follow = [](QScrollBar* bar, int view, int page, int edge) {
            // View 500, page 800, edge -100: the range is -301 to 1 and the value -100. View 500,
            // page 450, edge 100: the page ends at 550, so the range is 49 to 100. At the lowest
            // value the page's far side lies just inside the view.
            if (edge < 0 || edge + page > view) {
                bar->setEnabled(true);
                if (edge < 0)
                    bar->setRange(std::min(view - page - 1, edge), 1);
                else
                    bar->setRange(view - page - 1, edge);
                bar->setValue(edge);
            } else {
                bar->setEnabled(false);
            }
        };
        follow(m_vertical, height(), m_pageRect.height(), m_pageRect.top());
        follow(m_horizontal, width(), m_pageRect.width(), m_pageRect.left());
    }
    RefreshImage();
}

void CZrPlotPreviewScrollArea::RefreshImage()
{
    if (m_pixmap.isNull() || !m_engine || !m_engine->GetPreviewPlotter())
        return;
    const QImage& image = m_engine->GetPreviewPlotter()->GetPageImage();
    // Above the limit the old pixmap stays and the painter stretches it, which avoids building
    // huge images while zooming in.
    if (image.isNull() || m_pageRect.width() > kLargestRescaledPage || m_pageRect.height() > kLargestRescaledPage ||
        m_pageRect.width() <= 0 || m_pageRect.height() <= 0)
        return;
    // Scaled from the engine's full image each time, never from the last pixmap, so repeated
    // zooming does not add up losses.
    m_pixmap = QPixmap::fromImage(image.scaled(m_pageRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QRect CZrPlotPreviewScrollArea::PageRect() const
{
    return m_pageRect;
}

void CZrPlotPreviewScrollArea::onVSliderChanged(int value)
{
    // A disabled bar belongs to a direction in which the page fits, so its value says nothing
    // about the page's place.
    if (!m_vertical->isEnabled())
        return;
    m_pageRect.moveTop(value);
    update();
}

void CZrPlotPreviewScrollArea::onHSliderChanged(int value)
{
    if (!m_horizontal->isEnabled())
        return;
    m_pageRect.moveLeft(value);
    update();
}

void CZrPlotPreviewScrollArea::RememberPage()
{
    m_pagePositionAtPress = m_pageRect.topLeft();
    m_pageRectAtPress = m_pageRect;
}

void CZrPlotPreviewScrollArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(m_pageRect, m_pixmap);
    const int rotation = m_engine && m_engine->GetPreviewPlotter()
                             ? m_engine->GetPreviewPlotter()->GetExportSettingsCopy().GetPlotRotation()
                             : 0;
    // The page itself is already drawn, so the half turn affects just what follows; the shadow
    // then falls to the upper left.
    if (rotation == 2 || rotation == 3) {
        // A turned page casts its shadow the other way.
        const QPointF centre = QRectF(m_pageRect).center();
        painter.translate(centre);
        painter.rotate(180);
        painter.translate(-centre);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The frame runs one pixel outside the page: for columns 10 to 19 its lines are at 9 and 20.
    painter.drawRect(m_pageRect.adjusted(-1, -1, 0, 0));
    if (m_mode == kZoomWindow) {
        const QPoint cursorAt = mapFromGlobal(QCursor::pos());
        painter.drawRect(QRect(cursorAt + QPoint(20, 20), QSize(15, 10)));
        if (m_zoomRect.width() != 0 || m_zoomRect.height() != 0)
            painter.drawRect(m_zoomRect);
    }
    const QRect page = m_pageRect;
    // Two strips ten pixels wide form the shadow, both starting ten pixels in from the page's
    // corner. They overlap where they meet at the lower right.
    painter.fillRect(QRect(QPoint(page.left() + 10, page.bottom() + 1), QPoint(page.right() + 10, page.bottom() + 10)),
                     Qt::black);
    painter.fillRect(QRect(QPoint(page.right() + 1, page.top() + 10), QPoint(page.right() + 10, page.bottom() + 10)),
                     Qt::black);
    painter.resetTransform();
}

void CZrPlotPreviewScrollArea::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->position().toPoint();
    RememberPage();
    m_zoomRect = QRect();
    // The pan lasts for this drag; the release goes back to m_tool.
    if (event->buttons() & Qt::MiddleButton)
        SetMode(kPan);
    if (m_mode == kZoom)
        RefreshImage();
    update();
}

void CZrPlotPreviewScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    update();
    const QPoint at = event->position().toPoint();
    const Qt::MouseButtons held = event->buttons();
    if (m_mode == kPan && (held & (Qt::LeftButton | Qt::MiddleButton))) {
        m_pageRect.moveTopLeft(m_pagePositionAtPress + (at - m_pressPosition));
        UpdateScrollBars();
    } else if (m_mode == kZoom && (held & Qt::LeftButton)) {
        // Dragging up enlarges.
        const double factor = 1.0 + double(m_pressPosition.y() - at.y()) / std::max(height(), 1);
        ZoomAbout(factor, m_pageRectAtPress.center());
        UpdateScrollBars();
    } else if (m_mode == kZoomWindow && (held & Qt::LeftButton)) {
        m_zoomRect = QRect(m_pressPosition, at);
    }
}

void CZrPlotPreviewScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Another button let go during a left drag must not end that drag.
    if (event->buttons() & Qt::LeftButton)
        return;
    // A box dragged up or to the left has a negative size until this.
    m_zoomRect = m_zoomRect.normalized();
    // A plain click leaves at most one pixel each way and changes nothing.
    if (m_zoomRect.width() > 1 || m_zoomRect.height() > 1) {
        // The smaller ratio keeps the whole box in view: a view of 800 by 600 and a box of 200 by
        // 100 give min(6, 4) = 4. The box's centre is then held as a fraction of the page, so that
        // after scaling it can be placed in the middle of the view.
        const double scale = std::min(double(height()) / std::max(m_zoomRect.height(), 1),
                                      double(width()) / std::max(m_zoomRect.width(), 1));
        const QPointF centre = QRectF(m_zoomRect).center();
        const double fractionX = m_pageRect.width() > 0 ? (centre.x() - m_pageRect.left()) / m_pageRect.width() : 0.5;
        const double fractionY = m_pageRect.height() > 0 ? (centre.y() - m_pageRect.top()) / m_pageRect.height() : 0.5;
        const QSize size(RoundUpHalf(m_pageRect.width() * scale), RoundUpHalf(m_pageRect.height() * scale));
        m_pageRect = QRect(QPoint(0, 0), size);
        m_pageRect.moveTopLeft(QPoint(RoundUpHalf(width() / 2.0 - fractionX * size.width()),
                                      RoundUpHalf(height() / 2.0 - fractionY * size.height())));
        UpdateScrollBars();
        // Framing works once and then falls back to zoom. This is set before the signal, so a slot
        // that picks another tool has the last word when SetMode runs below.
        m_tool = kZoom;
        emit zoomWindowFinished();
        update();
    }
    RefreshImage();
    m_zoomRect = QRect();
    SetMode(m_tool);
}

void CZrPlotPreviewScrollArea::wheelEvent(QWheelEvent* event)
{
    update();
    RememberPage();
    if (m_mode != kZoom)
        return;
    // The default of 60 gives a step of 0.1.
    const double step = PreviewVariable(u"ZOOMFACTOR", 60) / 600.0;
    int delta = event->angleDelta().y();
    if (PreviewVariable(u"ZOOMWHEEL", 0) == 1)
        delta = -delta;
    CZrMouseWheelAccumulator* accumulator = CZrMouseWheelAccumulator::instance();
    int rest = accumulator->getAccumulatedDelta(delta, 0);
    double factor = 1.0;
    while (std::abs(rest) >= kWheelNotch) {
        // Zooming in divides by what zooming out multiplies with, so a notch up and a notch down
        // cancel: 1 / 0.9 and then 0.9. A rest of 300 makes two notches and hands 60 back to the
        // accumulator for the next event.
        factor *= rest > 0 ? 1.0 / (1.0 - step) : 1.0 - step;
        rest += rest > 0 ? -kWheelNotch : kWheelNotch;
    }
    accumulator->setAccumulatedDelta(rest, 0);
    ZoomAbout(factor, event->position().toPoint());
    UpdateScrollBars();
    event->accept();
}
