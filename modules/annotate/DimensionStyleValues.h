#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdString.h"

#include <map>

class OdDbDatabase;
class OdDbDimension;

// The dimension variables a dimension's picture is made by, as the current
// dimension style and the drawing's own overrides give them.
struct DimensionStyleValues
{
    double scale = 1.0;             // DIMSCALE: every size below is multiplied by it
    double arrowSize = 2.5;         // DIMASZ
    double extensionOffset = 0.625; // DIMEXO: from the measured point
    double extensionBeyond = 1.25;  // DIMEXE: past the dimension line
    double textHeight = 2.5;        // DIMTXT
    double gap = 0.625;             // DIMGAP: around the text
    int decimals = 2;               // DIMDEC
    double linearFactor = 1.0;      // DIMLFAC
    int zeroSuppression = 8;        // DIMZIN: 8 drops trailing zeros
    int textAbove = 1;              // DIMTAD: 0 in the line, 1 above it
    bool textHorizontal = false;    // DIMTIH: text horizontal whatever the line's direction
    double baselineSpacing = 3.75;  // DIMDLI
    double centreMark = 2.5;        // DIMCEN
    int angularDecimals = 0;        // DIMADEC
    OdString arrowBlock;            // DIMBLK: empty for the closed filled arrow
    OdDbObjectId styleId;           // the dimension style record

    double size(double value) const { return value * scale; }
    // The text of a measured length or, with `angle`, of an angle in degrees.
    OdString format(double value, bool angle = false) const;
};

// The values in force: the current style's, then the drawing's variables.
DimensionStyleValues CurrentDimensionStyle(OdDbDatabase& database);

// The values a dimension was drawn by: its style's, then the overrides it
// carries (the "DSTYLE" list of its extended data, as peers file them).
// The arrow block is the drawing's.
DimensionStyleValues DimensionStyleOf(const OdDbDimension& dimension);

// The extended data that keeps, for a new dimension of the style `styleId`,
// the values in force that differ from that style's: so the dimension is
// drawn again as it was made, here and by peers. Null when none differ.
OdResBufPtr StyleOverrides(OdDbDatabase& database, const DimensionStyleValues& inForce);

// The numeric values by the group codes of the style record.
std::map<int, double> ValuesByCode(const DimensionStyleValues& values);

// The names and group codes of the variables a style keeps, for -DIMSTYLE's
// status and for saving the current values as a style.
struct DimensionVariable
{
    const char16_t* name;
    int code;
    bool integer;
};
const DimensionVariable* DimensionVariables(std::size_t& count);
