#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdString.h"

#include <optional>

class DraftingSession;
class OdDbDatabase;
class OdDbDimension;
struct DimensionStyleValues;

// What a dimension measures and where its lines go, in the drawing's plan.
// The points are the ones the dimension files:
//   rotated, aligned: first and second origins (13, 14), a point on the
//     dimension line (10);
//   radius, diameter: the centre or far end (10), the point on the curve (15);
//   angular by lines: first line (13, 14), second line (15, 10), arc point (16);
//   angular by three points: ends (13, 14), vertex (15), arc point (10);
//   ordinate: feature (13), leader end (14), X along `ordinateX`.
struct DimensionDraft
{
    enum Kind
    {
        Rotated = 0,
        Aligned = 1,
        AngularByLines = 2,
        Diameter = 3,
        Radius = 4,
        AngularByPoints = 5,
        Ordinate = 6
    };
    Kind kind = Rotated;
    OdGePoint3d first{0, 0, 0};      // 13
    OdGePoint3d second{0, 0, 0};     // 14
    OdGePoint3d third{0, 0, 0};      // 15
    OdGePoint3d fourth{0, 0, 0};     // 16
    OdGePoint3d definition{0, 0, 0}; // 10
    double rotation = 0.0;           // of a rotated dimension's line, radians
    bool ordinateX = false;
    // The user's text: empty for the measurement, "<>" standing for it.
    OdString text;
    // The user's text direction, radians from the X axis.
    std::optional<double> textAngle;
    // The text where the user put it (a radius's and diameter's line point).
    std::optional<OdGePoint3d> textAt;
};

// The value the draft measures: a length by DIMLFAC, or an angle in degrees.
double Measure(const DimensionDraft& draft, const DimensionStyleValues& style);

// Makes the dimension's picture block and adds the DIMENSION to the space
// the user works in; answers its id, with the text shown in `shown`.
OdDbObjectId AddDimension(const DraftingSession& session, const DimensionDraft& draft, OdString* shown = nullptr);

// Measures an existing dimension again from its points and fills its
// picture block (which it must own alone) anew, by the values it was made
// with: after its points were moved, stretched, scaled or turned. The
// dimension is open for write; false leaves it as it was.
bool RemakeDimension(OdDbDimension& dimension);

// The draft an existing dimension's points give; false for a dimension of
// no kind this knows.
bool DraftOf(OdDbObjectId dimensionId, DimensionDraft& draft);
bool DraftOf(const OdDbDimension& dimension, DimensionDraft& draft);
