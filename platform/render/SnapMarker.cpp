/*
 * Draws the small yellow figure that shows which object snap is about to be taken. One square box
 * is worked out around the snap point, and the figures are laid out from its corners, its middle
 * and half its side. Painter state is saved before the pen and brush change and restored on the
 * single way out, so each case must end in a break, not a return.
 */
#include "platform/render/SnapMarker.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace {

// The snap markers' colour stands out on the dark model background and on
// paper alike.
const QColor kMarkerColour(255, 200, 0);

void Cross(QPainter& painter, const QRectF& box)
{
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

} // namespace

void DrawSnapMarker(QPainter& painter, const QPointF& at, int mode, int size)
{
    // With size 12 at (100, 50), half is 6 and the box runs from (94, 44) to (106, 56).
    const double half = size / 2.0;
    const QRectF box(at.x() - half, at.y() - half, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kMarkerColour, 2));
    painter.setBrush(Qt::NoBrush);
    switch (mode) {
    case 2: // midpoint
        painter.drawPolygon(QPolygonF({QPointF(at.x(), box.top()), box.bottomRight(), box.bottomLeft()}));
        break;
    case 3: // centre
        painter.drawEllipse(box);
        break;
    case 4: // node
        painter.drawEllipse(box);
        // Shrinking by a third of half keeps the cross inside the circle: at size 12 its arms
        // reach about 5.7 from the centre, under the radius of 6.
        Cross(painter, box.adjusted(half / 3, half / 3, -half / 3, -half / 3));
        break;
    case 5: // quadrant
        painter.drawPolygon(QPolygonF({QPointF(at.x(), box.top()), QPointF(box.right(), at.y()),
                                       QPointF(at.x(), box.bottom()), QPointF(box.left(), at.y())}));
        break;
    case 6: // intersection
        Cross(painter, box);
        break;
    case 7: // insertion
        painter.drawRect(box);
        // The second square is centred on the box's top left corner, so it sticks out of the box
        // by a quarter of size.
        painter.drawRect(QRectF(box.left() - half / 2, box.top() - half / 2, half, half));
        break;
    case 8: // perpendicular
        painter.drawPolyline(QPolygonF({box.topLeft(), box.bottomLeft(), box.bottomRight()}));
        painter.drawPolyline(QPolygonF({QPointF(box.left(), at.y()), at, QPointF(at.x(), box.bottom())}));
        break;
    case 9: // tangent
        painter.drawEllipse(box.adjusted(0, half / 2, 0, 0));
        painter.drawLine(box.topLeft(), box.topRight());
        break;
    case 10: // nearest
        // The corner order matters: going from top right to bottom left makes the sides cross in
        // the middle, which gives the hourglass.
        painter.drawPolygon(QPolygonF({box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}));
        break;
    case 12: // apparent intersection
        painter.drawRect(box);
        Cross(painter, box);
        break;
    case 13: { // extension
        // Changing a copy of the current pen keeps its colour and width.
        QPen dotted = painter.pen();
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.drawLine(QPointF(box.left(), at.y()), QPointF(box.right(), at.y()));
        painter.drawLine(QPointF(at.x(), box.top()), QPointF(at.x(), box.bottom()));
        break;
    }
    case 14: // parallel
        painter.drawLine(QPointF(box.left(), box.bottom()), QPointF(at.x(), box.top()));
        painter.drawLine(QPointF(at.x(), box.bottom()), QPointF(box.right(), box.top()));
        break;
    default: // end point, and any other kind
        painter.drawRect(box);
        break;
    }
    painter.restore();
}
