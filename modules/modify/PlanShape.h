#pragma once

#include "platform/drawing/OdGeCurveIntersect2d.h"
#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <limits>
#include <vector>

// An entity as the editing geometry sees it in the plan: straight and
// circular segments end to end (a line, an arc, a circle, a polyline; an
// endless line as one unit segment from its base), or a smooth curve known by
// evaluation (an ellipse, a spline). A place along it is a parameter: the
// segment's index plus the fraction along it, or the smooth curve's own.
enum class ShapeKind
{
    None,
    Line,
    Arc,
    Circle,
    Polyline,
    Ellipse,
    Spline,
    Xline,
    Ray,
    Other // a curve known by its pieces only (an old-style polyline): an edge, never edited
};

struct PlanShape
{
    ShapeKind kind = ShapeKind::None;
    std::vector<OdGeCurveSeg2d> segs;
    bool closed = false;
    double elevation = 0.0;
    OdGeParamCurve2d smooth;
    double startParam = 0.0;
    double endParam = 0.0;

    bool isSmooth() const { return kind == ShapeKind::Ellipse || kind == ShapeKind::Spline; }
    bool isEndless() const { return kind == ShapeKind::Xline || kind == ShapeKind::Ray; }
    // The range of parameters the entity covers (endless lines run to infinity).
    double firstParam() const;
    double lastParam() const;
    OdGePoint2d pointAt(double u) const;
    // The parameter of the shape's point nearest `point`, and that point.
    double closestParam(const OdGePoint2d& point, OdGePoint2d* nearest = nullptr) const;
};

// What the editing commands can do with an entity: ShapeKind::None for one
// that is no curve in the plan (a text, a block reference, a curve tilted out
// of the plan).
PlanShape ShapeOf(const OdDbEntity* entity);

// A place where a shape is crossed.
struct ShapeCut
{
    double param;
    OdGePoint2d point;
};

// Where `target` crosses `edge`. With `extendTarget` the target's first and
// last segments run on as their whole lines or circles (to extend it); the
// edge is taken as it is (endless lines endless). Sorted by parameter.
std::vector<ShapeCut> CrossingsOf(const PlanShape& target, const PlanShape& edge, bool extendTarget = false);

// A part of a shape to keep, from one place to another along it (a closed
// shape's part may run over its start).
struct ShapeRange
{
    ShapeCut from;
    ShapeCut to;
};

// Makes `entity` (open for write) the first of `parts` and answers new
// entities, with its properties, for the rest (not yet in the drawing). A
// circle or a closed shape cut open, or an endless line given ends, cannot
// stay the kind it was: then `replacement` answers the entity to take its
// place (the caller erases the original), else it is left null.
std::vector<OdDbEntityPtr> ApplyParts(OdDbEntity* entity, const PlanShape& shape, const std::vector<ShapeRange>& parts,
                                      OdDbEntityPtr& replacement);

// The entity for a chain of segments: a line or arc for one segment, else a
// light polyline (closed when asked) at `elevation`.
OdDbEntityPtr EntityOfSegs(const std::vector<OdGeCurveSeg2d>& segs, bool closed, double elevation);
