// Multiline text in the view: the filled box behind it, then each laid-out
// line as the single-line text it reads as.
#include "platform/render/DrawingPainter.h"

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// The lines of a laid-out multiline text that can show in `visible` (all of
// them when the view is unknown): a long text draws only those.
template <class ToScreen>
OdDbMText::Layout LinesInView(const OdDbMText& text, const OdDbMText::Layout& laidOut, const QRectF& visible,
                              ToScreen screen)
{
    OdDbMText::Layout shown;
    shown.left = laidOut.left, shown.right = laidOut.right, shown.top = laidOut.top, shown.bottom = laidOut.bottom;
    if (visible.isEmpty()) {
        shown.lines = laidOut.lines;
        return shown;
    }
    OdGePoint3d origin;
    OdGeVector3d u, v;
    text.textFrame(origin, u, v);
    // A line's box with a text height's room around it for what reaches
    // past its measure (descenders, slant), against the view grown by half
    // on every side.
    const double room = text.textHeight();
    const QRectF view =
        visible.adjusted(-visible.width() / 2, -visible.height() / 2, visible.width() / 2, visible.height() / 2);
    for (const OdDbMText::Line& line : laidOut.lines) {
        QPolygonF corners;
        for (const double along : {line.x - room, line.x + line.width + room})
            for (const double across : {line.y - room, line.y + 2 * room})
                corners << screen(origin + u * along + v * across);
        if (corners.boundingRect().intersects(view))
            shown.lines.push_back(line);
    }
    return shown;
}

} // namespace

bool DrawingPainter::DrawMText(const OdDbMText& text, const QColor& colour, const OdGeMatrix3d& transform)
{
    const OdDbMText::Layout laidOut = text.layout();
    if (text.backgroundFillOn()) {
        QColor fill;
        if (text.useBackgroundColorOn()) {
            // The view says what its background is through the painter's.
            fill = m_painter.background().color();
        } else {
            const OdCmColor chosen = text.getBackgroundFillColor();
            fill = chosen.isByColor() ? QColor(chosen.red(), chosen.green(), chosen.blue())
                   : chosen.isByACI() ? IndexColor(chosen.colorIndex())
                                      : QColor();
        }
        if (fill.isValid()) {
            QPolygonF box;
            for (const OdGePoint3d& corner : text.backgroundBox(laidOut))
                box << Screen(corner, transform);
            m_painter.save();
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(fill);
            m_painter.drawPolygon(box);
            m_painter.restore();
        }
    }

    const double pixels = text.textHeight() * m_pixelsPerUnit;
    const std::size_t visible =
        std::max<std::size_t>(1024, static_cast<std::size_t>(2 * std::hypot(m_visible.width(), m_visible.height())));
    for (const OdDbTextPtr& line : text.lineTexts(
             LinesInView(text, laidOut, m_visible, [&](const OdGePoint3d& p) { return Screen(p, transform); }))) {
        if (pixels < 1.0) {
            m_painter.drawPoint(Screen(line->position(), transform));
            continue;
        }
        if (DrawTextOutlines(line.get(), visible, colour, transform))
            continue;
        // Without the text engine: the painter's font at the text's height.
        QFont font = m_textFont ? m_textFont(line.get()) : m_painter.font();
        font.setPixelSize(std::max(1, int(pixels)));
        m_painter.save();
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.translate(Screen(line->position(), transform));
        m_painter.rotate(-line->rotation() * 180.0 / M_PI);
        const OdString value = line->textString();
        const std::u16string& all = value.text();
        m_painter.drawText(QPointF(0, 0), QString::fromStdU16String(all.substr(0, visible)));
        m_painter.restore();
    }
    return true;
}
