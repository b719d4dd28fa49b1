/*
 * Turns drawing colours into QColor and paints small pixmaps from them. The layer picture is one
 * row of four square cells, filled from left to right by the helpers below. Each helper sets the
 * pen and brush it needs, because the painter keeps whatever the one before it left. Index colours
 * and true colours both end as plain RGB.
 */
#include "platform/commandsbase/PropertyBoxIcons.h"

#include "platform/drawing/OdCmColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

constexpr int kCell = 14;
constexpr int kCells = 4;

void DrawSwatch(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(colour);
    painter.drawRect(box);
}

void DrawLamp(QPainter& painter, const QRectF& cell, bool lit)
{
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    // Not the yellow of the Layers panel's lamps: the two are told apart on screen.
    painter.setBrush(lit ? QColor(250, 224, 64) : QColor(64, 72, 100));
    // In a 14-pixel cell the bulb is an 8 by 8 circle from y 2 to 10, and the base starts at 10,
    // right under it.
    painter.drawEllipse(cell.adjusted(3, 2, -3, -4));
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(QRectF(cell.center().x() - 2, cell.bottom() - 4, 4, 3));
}

void DrawSunOrSnowflake(QPainter& painter, const QRectF& cell, bool frozen)
{
    const QPointF centre = cell.center();
    if (frozen) {
        painter.setPen(QPen(QColor(40, 110, 200), 1.4));
        // Three lines through the centre, 60 degrees apart, make six arms.
        for (int ray = 0; ray < 3; ++ray) {
            const double angle = ray * std::numbers::pi / 3;
            const QPointF reach(5.5 * std::cos(angle), 5.5 * std::sin(angle));
            painter.drawLine(centre - reach, centre + reach);
        }
        return;
    }
    painter.setPen(QPen(QColor(230, 150, 20), 1.2));
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + 3.8 * direction, centre + 5.8 * direction);
    }
    painter.setBrush(QColor(245, 180, 40));
    painter.drawEllipse(centre, 2.8, 2.8);
}

void DrawPadlock(QPainter& painter, const QRectF& cell, bool locked)
{
    const QRectF body(cell.left() + 3, cell.top() + 7, 8, 6);
    QPainterPath shackle;
    // Closed, the shackle spans x 4.5 to 9.5 of the cell, centred over the body's 3 to 11. Open,
    // it moves 3 to the right and its right leg stops at y 5.5, short of the body's top at 7.
    const double shift = locked ? 0 : 3;
    shackle.moveTo(body.left() + 1.5 + shift, body.top());
    shackle.lineTo(body.left() + 1.5 + shift, cell.top() + 4.5);
    shackle.arcTo(QRectF(body.left() + 1.5 + shift, cell.top() + 1.5, 5, 5), 180, -180);
    shackle.lineTo(body.left() + 6.5 + shift, locked ? body.top() : cell.top() + 5.5);
    // Without this the path would be filled with the brush the previous picture left.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(90, 90, 90), 1.3));
    painter.drawPath(shackle);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(locked ? QColor(150, 150, 150) : QColor(215, 215, 215));
    painter.drawRect(body);
}

} // namespace

QColor IndexColourShown(int index)
{
    // The sign is dropped and the low eight bits kept, to fit the lookup's byte: -7 is looked up
    // as 7, 256 as 0.
    const ODCOLORREF rgb = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(std::abs(index) & 0xff));
    return QColor(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb));
}

QColor ColourShown(const OdCmColor& colour)
{
    if (colour.isByColor())
        return QColor(colour.red(), colour.green(), colour.blue());
    return IndexColourShown(colour.colorIndex());
}

QIcon ColourSwatchIcon(const QColor& colour)
{
    QPixmap pixmap(kCell, kCell);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawSwatch(painter, QRectF(1.5, 1.5, kCell - 3, kCell - 3), colour);
    return QIcon(pixmap);
}

QSize LayerStatesIconSize()
{
    return {kCell * kCells, kCell};
}

QIcon LayerStatesIcon(const LayerStates& states)
{
    QPixmap pixmap(LayerStatesIconSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto cell = [](int column) { return QRectF(column * kCell, 0, kCell, kCell); };
    DrawLamp(painter, cell(0), states.on);
    DrawSunOrSnowflake(painter, cell(1), states.frozen);
    DrawPadlock(painter, cell(2), states.locked);
    // The swatch's inside is the colour exactly.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The fourth cell starts at x 42, so the box runs from 43 to 54 and leaves room for the frame.
    DrawSwatch(painter, cell(3).adjusted(1, 1, -2, -2), states.colour);
    return QIcon(pixmap);
}
