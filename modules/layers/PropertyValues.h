#pragma once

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
// "1 (red)", "BYLAYER", "42".
QString ColourName(std::int16_t index);

// Every lineweight a drawing stores, thinnest first.
const std::array<OdDb::LineWeight, 24>& StandardWeights();
// A weight in millimetres ("0.25", ".25", "0.25mm"), the nearest stored
// weight not thinner; or ByLayer, ByBlock, Default. None when it is not a
// number or is negative or above 2.11 mm.
std::optional<OdDb::LineWeight> ParseLineWeight(const QString& text, bool allowByValues);
// "0.25 mm", "ByLayer", "ByBlock", "Default".
QString LineWeightName(OdDb::LineWeight weight);

} // namespace PropertyValues
