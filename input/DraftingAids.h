#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <optional>
#include <vector>

class OdDbDatabase;

// The drafting aids that place a picked point, as the drawing's and the
// program's variables set them: the snap grid (SNAPMODE, SNAPUNIT, SNAPBASE,
// SNAPANG), ortho (ORTHOMODE) and polar tracking (the status bar's Polar
// switch, POLARANG, POLARADDANG by POLARMODE, polar snap by SNAPTYPE and
// POLARDIST). Typed coordinates never pass here, and an object snap found
// at the cursor wins over all of them.
struct DraftingAids
{
    bool ortho = false;
    bool gridSnap = false;
    // Along the polar alignment by POLARDIST steps instead of onto the grid.
    bool polarSnap = false;
    OdGePoint2d snapUnit{10.0, 10.0};
    OdGePoint2d snapBase{0.0, 0.0};
    double snapAngle = 0.0; // radians
    // The isometric grid (SNAPSTYL 1): points SNAPUNIT's Y apart up each
    // column and along the 30 and 150 degree axes; ortho then runs along the
    // two axes of the plane SNAPISOPAIR names (0 left, 1 top, 2 right).
    bool isometric = false;
    int isoPair = 0;
    bool polar = false;
    double polarIncrement = 0.0;    // radians; 0 for none
    std::vector<double> polarExtra; // radians, each an angle of its own
    double polarDistance = 0.0;     // 0: the snap unit's X

    // The aids in force for `database` now.
    static DraftingAids Read(const OdDbDatabase* database);
};

// `point` rounded onto the snap grid: the nearest crossing of the grid lines
// through SNAPBASE, SNAPUNIT apart, turned by SNAPANG. Exact where the grid
// is not turned: each coordinate is the base plus a whole number of units.
OdGePoint3d SnapToGrid(const OdGePoint3d& point, const DraftingAids& aids);

// `point` moved onto the nearer of the two lines through `base` along the
// grid's axes (horizontal and vertical while SNAPANG is 0): the coordinate
// across the line is the base's own, exactly.
OdGePoint3d OrthoPoint(const OdGePoint3d& point, const OdGePoint3d& base, double axisAngle);

// The isometric grid's crossing nearest `point`: SNAPBASE plus a whole number
// of half units up and of half-unit-times-root-three across (the columns),
// turned by SNAPANG; a column's points and its neighbours' lie half a unit
// apart in height. Exact in height where the grid is not turned.
OdGePoint3d SnapToIsometricGrid(const OdGePoint3d& point, const DraftingAids& aids);

// The directions, in radians, of the two axes of the isometric plane `pair`
// (SNAPISOPAIR: 0 left, 90 and 150 degrees; 1 top, 30 and 150; 2 right, 90
// and 30), before SNAPANG turns them.
void IsometricAxes(int pair, double& first, double& second);

// `point` moved onto the nearer of the two lines through `base` along the
// isometric plane's axes. On the vertical axis the X is the base's own,
// exactly; `step`, when positive, rounds the distance from the base along
// the axis to whole steps (the grid's points on a line through one of them).
OdGePoint3d IsometricOrthoPoint(const OdGePoint3d& point, const OdGePoint3d& base, const DraftingAids& aids,
                                double step);

// A point on a polar alignment: the foot of `point` on the ray from `base`
// at the polar angle nearest its direction, when it lies within `reach` of
// that ray; with polar snap, its distance from the base rounded to the step.
struct PolarAlignment
{
    OdGePoint3d point;
    OdGeVector3d direction;
};
std::optional<PolarAlignment> PolarPoint(const OdGePoint3d& point, const OdGePoint3d& base, const DraftingAids& aids,
                                         double reach);

// Where the aids take a picked point: ortho (from a base), else the grid,
// else a polar alignment (from a base); none when they leave it alone.
// `tracking` receives the polar alignment's line.
struct AidedPoint
{
    OdGePoint3d point;
    std::optional<PolarAlignment> alignment;
};
std::optional<AidedPoint> AidPickedPoint(const OdGePoint3d& cursor, const OdGePoint3d* base, const DraftingAids& aids,
                                         double polarReach);
