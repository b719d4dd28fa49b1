#pragma once

#include <QColor>
#include <QIcon>

class OdCmColor;

// The small pictures the property boxes show beside their entries.

// The colour an index colour (1-255) is drawn in on a light background; 7
// shows as white, as the swatches of the layer list show it.
QColor IndexColourShown(int index);
// A layer's or an object's colour as shown: a true colour as its RGB, an
// index as above.
QColor ColourShown(const OdCmColor& colour);

// A square of `colour` in a dark frame.
QIcon ColourSwatchIcon(const QColor& colour);

// A layer's states as the layer list shows them, left to right: a lamp lit
// while the layer is on, a sun while thawed (a snowflake while frozen), an
// open or closed padlock, and the layer's colour.
struct LayerStates
{
    bool on = true;
    bool frozen = false;
    bool locked = false;
    QColor colour;

    bool operator==(const LayerStates&) const = default;
};
QIcon LayerStatesIcon(const LayerStates& states);
// The size of that picture.
QSize LayerStatesIconSize();
