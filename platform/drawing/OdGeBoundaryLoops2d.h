#pragma once

#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/OdGePoint2d.h"

#include <cstddef>
#include <vector>

// The loops that bound a region of the plan: what a hatch fills when the
// user picks a point inside. The curves come as their straight and circular
// segments (an ellipse or spline as its chords); they are split where they
// cross (OdGeIntersect) or touch, dangling ends are left out, and the region
// is the smallest face of what remains around the point.
namespace BoundaryLoops {

// One stretch of a loop, in the order the loop runs: from `start`, straight
// when `bulge` is 0, else along an arc whose bulge is the tangent of a
// quarter of its sweep (positive counter-clockwise), as polylines keep it.
struct Vertex
{
    OdGePoint2d start;
    double bulge = 0.0;
};

struct Loop
{
    std::vector<Vertex> vertices;
    // The indexes (into the pieces' sources) of what the loop runs along.
    std::vector<std::size_t> sources;
    // Counter-clockwise positive.
    double area = 0.0;
    OdGePoint2d low, high; // its box
};

// How the loops inside the region count: every one (nested ones alternate
// when filled), only the outermost ones, or none.
enum class Islands
{
    Nested = 0,
    Outermost = 1,
    Ignored = 2
};

struct Region
{
    bool found = false;
    Loop outer;
    std::vector<Loop> islands;
};

// The region around `seed`. `sources[i]` says which entity segment i comes
// from. Not found when no loop of the segments closes around the seed.
Region FindAround(const std::vector<OdGeCurveSeg2d>& segments, const std::vector<std::size_t>& sources,
                  const OdGePoint2d& seed, Islands islands);

// The loop one closed curve makes of its segments, in order (a circle, a
// closed polyline, an ellipse or spline as chords). False when they do
// not run end to end back to their start.
bool LoopOfCurve(const std::vector<OdGeCurveSeg2d>& segments, std::size_t source, Loop& loop);

// Whether a point lies inside a loop.
bool Contains(const Loop& loop, const OdGePoint2d& point);

} // namespace BoundaryLoops
