#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The texts a drafter types for colours and lineweights, and the names shown
// back, shared by the command-line forms and the panels.
namespace PropertyValues {

// An index colour from a number (0 BYBLOCK, 1-255, 256 BYLAYER) or one of
// the names red, yellow, green, cyan, blue, magenta, white, BYLAYER and
// BYBLOCK; none for anything else. `allowByValues` false refuses 0 and 256
// (a layer's own colour).
std::optional<std::int16_t> ParseColour(const QString& text, bool allowByValues);
// A layer's colour: an index or a name as above (neither BYLAYER nor
// BYBLOCK), or a true colour typed "r,g,b" or "RGB:r,g,b", each 0-255; none
// for anything else.
std::optional<OdCmColor> ParseLayerColour(const QString& text);
// "1 (red)", "BYLAYER", "42".
QString ColourName(std::int16_t index);
// As above for an index; a true colour by its RGB, "255,128,0".
QString ColourName(const OdCmColor& colour);

// Every lineweight a drawing stores, thinnest first.
const std::array<OdDb::LineWeight, 24>& StandardWeights();
// A weight in millimetres ("0.25", ".25", "0.25mm"), the nearest stored
// weight not thinner; or ByLayer, ByBlock, Default. None when it is not a
// number or is negative or above 2.11 mm.
std::optional<OdDb::LineWeight> ParseLineWeight(const QString& text, bool allowByValues);
// "0.25 mm", "ByLayer", "ByBlock", "Default".
QString LineWeightName(OdDb::LineWeight weight);

} // namespace PropertyValues
