#pragma once

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGeNurbCurve3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdHatchPatternManager.h"

#include <memory>
#include <vector>

// What a HATCH's DXF groups say about its look: the boundary loops in the
// hatch's plane, the pattern and how it is placed, and the layer and colour
// its entity groups give. The drawing keeps a hatch as the groups it was read
// with; this reads them for drawing and measuring the hatch, and never trusts
// a count: a loop whose data do not agree with its counts, or that holds a
// value that is no finite number, is left out (and counted in skippedLoops),
// the others stay.
struct HatchGroups
{
    // One stretch of a loop: straight pieces through points, an arc of an
    // ellipse (a circle when ratio is 1), or a spline.
    struct Piece
    {
        enum class Kind
        {
            Points,
            Arc,
            Spline
        };
        Kind kind = Kind::Points;
        std::vector<OdGePoint2d> points;
        // Arc: centre + major·cos(t) + minor·sin(t), t from start through
        // start + sweep (negative: clockwise); minor is major turned a
        // quarter to the left and scaled by ratio.
        OdGePoint2d centre;
        OdGeVector2d major;
        double ratio = 1.0;
        double start = 0.0;
        double sweep = 0.0;
        std::shared_ptr<const OdGeNurbCurve3d> spline;
    };
    using Loop = std::vector<Piece>;

    OdString layer; // empty when the groups name none
    int colour = 256;
    bool visible = true;
    double elevation = 0.0;
    OdGeVector3d normal = OdGeVector3d(0, 0, 1);
    OdString patternName;
    bool solid = false;
    int patternType = 1;       // 0 user-defined, 1 predefined, 2 custom
    double patternAngle = 0.0; // radians
    double patternScale = 1.0; // the spacing of a user-defined pattern
    bool doubled = false;      // a user-defined pattern crossed by a second one
    // The pattern's lines as the hatch keeps them, in its plane: each line's
    // own angle, base point, offset and dashes with the hatch's angle and
    // scale applied already, so they stay with the hatch wherever it moves.
    // Empty when the hatch keeps none, or they do not hold together.
    OdHatchPattern patternLines;
    std::vector<Loop> loops;
    int skippedLoops = 0;

    // Reads the groups of a HATCH (from its entity subclass on); false when
    // they are no hatch's (no hatch subclass marker).
    bool Read(const DxfItemList& groups);

    // The loops as closed outlines in the hatch's plane, every curve split
    // into chords that stray at most `tolerance` from it (and turn at most
    // a degree when `tolerance` is 0).
    std::vector<std::vector<OdGePoint2d>> Outlines(double tolerance) const;
    // From the hatch's plane to the drawing.
    OdGeMatrix3d PlaneToWorld() const;
    // The box of the loops in the drawing; invalid without a loop.
    OdGeExtents3d WorldExtents() const;

    // Moves, turns, scales alike or mirrors the hatch whose groups these are:
    // its plane, its loops of every kind, its seed points and how its pattern
    // lies. False (the groups untouched) for a transform that would distort
    // the hatch (scaling unlike along its axes) and for groups that do not
    // hold together well enough to be changed without losing their sense.
    static bool Transform(DxfItemList& groups, const OdGeMatrix3d& transform);
};
