/*
 * Turns drawing entities into plain plan geometry, finds where two such shapes cross, and writes
 * chosen stretches back as entities. ShapeOf makes a snapshot holding either a list of segments
 * or, for ellipses and splines, a smooth curve given by functions. Places on a shape are single
 * numbers: segment index plus fraction for segments, the curve's own parameter for smooth ones.
 * CrossingsOf reports its cuts in the target's numbers, and ApplyParts takes ranges in the same
 * numbers, so the shape passed to it must be the one made from that entity.
 */
#include "modules/modify/PlanShape.h"

#include "platform/drawing/OdGeNurbCurve3d.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbXline.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Marks the open end of a ray or xline as a parameter; ApplyParts recognises it with isinf.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Accepts a normal pointing up or down; callers for which the side matters test the sign of z
// themselves.
bool Flat(const OdGeVector3d& normal)
{
    return std::fabs(normal.x) < 1e-12 && std::fabs(normal.y) < 1e-12 && normal.z != 0.0;
}

OdGePoint2d Plan(const OdGePoint3d& p)
{
    return {p.x, p.y};
}

// An arc of the entity's plane seen from above: one whose normal points down
// turns the other way, its angles mirrored in the Y axis.
OdGeCurveSeg2d PlanArc(const OdGePoint3d& center, double radius, double start, double end, bool down)
{
    // The end angle may be smaller than the start when the arc runs over angle zero: from 350 to
    // 10 degrees is a sweep of 20.
    double sweep = OdGeNormalizeAngle(end - start);
    // Equal start and end angles mean a whole turn, not an empty arc.
    if (sweep == 0.0)
        sweep = kOdGeTwoPi;
    if (!down)
        return OdGeCurveSeg2d::Arc(Plan(center), radius, start, sweep);
    // An angle a seen from the other side is 180 degrees minus a. An arc from 30 to 90 degrees
    // starts at 150 and sweeps by -60, which ends at 90.
    return OdGeCurveSeg2d::Arc(Plan(center), radius, kOdGeTwoPi / 2.0 - start, -sweep);
}

OdGeCurveSeg2d SegOfPiece(const CurvePiece& piece)
{
    if (!piece.isArc)
        return OdGeCurveSeg2d::Line(Plan(piece.start), Plan(piece.end));
    const OdGePoint3d from = piece.startPoint();
    const OdGePoint2d c = Plan(piece.center);
    // A piece whose normal points down turns the other way when seen from above, so its sweep
    // changes sign.
    const double sweep = piece.normal.z < 0.0 ? -piece.sweep : piece.sweep;
    OdGeCurveSeg2d seg = OdGeCurveSeg2d::Arc(c, piece.radius, (Plan(from) - c).angle(), sweep);
    // The piece's own end points replace those worked out from angle and radius, so rounding does
    // not open gaps between neighbouring pieces.
    if (!piece.isFullCircle()) {
        seg.start = Plan(from);
        seg.end = Plan(piece.endPoint());
    }
    return seg;
}

} // namespace

// A ray starts at 0, its base point; an xline has no start, so its range opens at minus infinity.
double PlanShape::firstParam() const
{
    if (isSmooth())
        return startParam;
    return kind == ShapeKind::Xline ? -kInfinity : 0.0;
}

double PlanShape::lastParam() const
{
    if (isSmooth())
        return endParam;
    // Without open ends the range is the number of segments: a shape of three segments runs from 0
    // to 3.
    return isEndless() ? kInfinity : double(segs.size());
}

OdGePoint2d PlanShape::pointAt(double u) const
{
    if (isSmooth())
        return smooth.point(u);
    if (segs.empty())
        return {};
    // An endless shape is one segment used past its ends, so its parameter must not be clamped.
    if (isEndless())
        return segs.front().pointAt(u);
    const double clamped = std::clamp(u, 0.0, double(segs.size()));
    // The whole part picks the segment and the rest is the fraction along it: 1.25 is a quarter
    // along segment 1. The limit matters at the very end, where 3 of three segments becomes
    // segment 2 at fraction 1 and not a segment 3.
    std::size_t index = std::min(std::size_t(clamped), segs.size() - 1);
    return segs[index].pointAt(clamped - double(index));
}

// The second argument may be null when only the parameter is wanted. A shape without segments
// answers 0 and leaves the point unset.
double PlanShape::closestParam(const OdGePoint2d& point, OdGePoint2d* nearest) const
{
    if (isSmooth()) {
        const double u = OdGeClosestParam(smooth, point);
        if (nearest)
            *nearest = smooth.point(u);
        return u;
    }
    double best = kInfinity;
    double answer = 0.0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        double t = 0.0;
        OdGePoint2d at = segs[i].closestPoint(point, isEndless(), &t);
        // The segment is treated as a whole line, so a point behind a ray's base would get a
        // negative parameter; it is held at the base instead.
        if (kind == ShapeKind::Ray && t < 0.0) {
            t = 0.0;
            at = segs[i].start;
        }
        const double d = at.distanceTo(point);
        // The strict comparison keeps the first of equally near segments. At a corner that changes
        // nothing: the end of segment 0 and the start of segment 1 are both parameter 1.
        if (d < best) {
            best = d;
            answer = double(i) + t;
            if (nearest)
                *nearest = at;
        }
    }
    return answer;
}

// Tests the entity classes in turn and fills the shape only once the geometry has passed its
// checks; a refused entity gives the shape as default-constructed. The result holds no pointer to
// the entity, so it stays usable after the entity is changed.
PlanShape ShapeOf(const OdDbEntity* entity)
{
    PlanShape shape;
    if (entity == nullptr)
        return shape;
    if (const auto* line = OdDbLine::cast(entity).get()) {
        const OdGePoint3d a = line->startPoint();
        const OdGePoint3d b = line->endPoint();
        // A line must lie at one height, and one whose ends coincide in plan has no direction to
        // work with.
        if (a.z != b.z || (a.x == b.x && a.y == b.y))
            return shape;
        shape.kind = ShapeKind::Line;
        shape.elevation = a.z;
        shape.segs.push_back(OdGeCurveSeg2d::Line(Plan(a), Plan(b)));
    } else if (const auto* arc = OdDbArc::cast(entity).get()) {
        if (!Flat(arc->normal()))
            return shape;
        shape.kind = ShapeKind::Arc;
        shape.elevation = arc->center().z * (arc->normal().z < 0 ? -1.0 : 1.0);
        shape.segs.push_back(
            PlanArc(arc->center(), arc->radius(), arc->startAngle(), arc->endAngle(), arc->normal().z < 0.0));
        // For an arc facing up the entity's own end points are used instead of those computed from
        // the angles, which keeps the ends exact.
        if (arc->normal().z >= 0.0) {
            shape.segs.back().start = Plan(arc->startPoint());
            shape.segs.back().end = Plan(arc->endPoint());
        }
    } else if (const auto* circle = OdDbCircle::cast(entity).get()) {
        if (!Flat(circle->normal()))
            return shape;
        shape.kind = ShapeKind::Circle;
        shape.closed = true;
        shape.elevation = circle->center().z;
        shape.segs.push_back(OdGeCurveSeg2d::Circle(Plan(circle->center()), circle->radius()));
    } else if (const auto* poly = OdDbPolyline::cast(entity).get()) {
        // The vertices are read as plan points directly, which holds only for a normal pointing
        // up.
        if (!Flat(poly->normal()) || poly->normal().z < 0.0 || poly->numVerts() < 2)
            return shape;
        shape.kind = ShapeKind::Polyline;
        shape.closed = poly->isClosed();
        shape.elevation = poly->elevation();
        const unsigned int n = poly->numVerts();
        // A closed polyline has one more segment, from the last vertex back to the first: four
        // vertices give four segments when closed and three when open. The remainder in the loop
        // supplies that return to vertex 0.
        const unsigned int count = shape.closed ? n : n - 1;
        for (unsigned int i = 0; i < count; ++i) {
            OdGePoint2d a;
            OdGePoint2d b;
            poly->getPointAt(i, a);
            poly->getPointAt((i + 1) % n, b);
            shape.segs.push_back(OdGeCurveSeg2d::FromBulge(a, b, poly->getBulgeAt(i)));
        }
    } else if (const auto* ellipse = OdDbEllipse::cast(entity).get()) {
        if (!Flat(ellipse->normal()))
            return shape;
        shape.kind = ShapeKind::Ellipse;
        shape.closed = ellipse->isClosed();
        shape.elevation = ellipse->center().z;
        const OdGePoint2d c = Plan(ellipse->center());
        const OdGeVector2d major(ellipse->majorAxis().x, ellipse->majorAxis().y);
        const OdGeVector2d minor(ellipse->minorAxis().x, ellipse->minorAxis().y);
        shape.startParam = ellipse->startParam();
        // The end is the start plus the sweep, so it may pass a full turn: start 5 and sweep 2 end
        // at 7. This keeps parameters rising along the curve.
        shape.endParam = shape.startParam + ellipse->sweep();
        shape.smooth.point = [c, major, minor](double t) { return c + major * std::cos(t) + minor * std::sin(t); };
        shape.smooth.derivative = [major, minor](double t) { return major * -std::sin(t) + minor * std::cos(t); };
        // Samples are spaced at 64 steps to a full turn, with at least 8 steps: half an ellipse
        // gets 32 steps and so 33 samples, both ends included.
        const int steps = std::max(8, int(std::ceil(64.0 * ellipse->sweep() / kOdGeTwoPi)));
        for (int i = 0; i <= steps; ++i)
            shape.smooth.samples.push_back(shape.startParam + (shape.endParam - shape.startParam) * i / steps);
    } else if (const auto* spline = OdDbSpline::cast(entity).get()) {
        const OdGeNurbCurve3d& nurbs = spline->curve();
        if (!nurbs.isValid())
            return shape;
        // The functions below share this copy of the curve, so they keep working after the spline
        // is closed or changed, and copies of the shape need not copy the curve.
        auto curve = std::make_shared<OdGeNurbCurve3d>(nurbs);
        shape.kind = ShapeKind::Spline;
        shape.closed = spline->isClosed();
        shape.startParam = curve->startParam();
        shape.endParam = curve->endParam();
        shape.elevation = curve->evalPoint(shape.startParam).z;
        shape.smooth.point = [curve](double t) { return Plan(curve->evalPoint(t)); };
        shape.smooth.derivative = [curve](double t) {
            const OdGeVector3d d = curve->evalDeriv(t);
            return OdGeVector2d(d.x, d.y);
        };
        shape.smooth.samples = curve->sampleParams(8);
    } else if (const auto* endless = dynamic_cast<const OdDbEndlessLine*>(entity)) {
        // A direction with any slope has no single elevation and is refused.
        if (endless->unitDir().z != 0.0)
            return shape;
        shape.kind = OdDbXline::cast(entity).isNull() ? ShapeKind::Ray : ShapeKind::Xline;
        shape.elevation = endless->basePoint().z;
        const OdGePoint2d base = Plan(endless->basePoint());
        // The segment is one unit long, so its parameter is the distance from the base point: with
        // base (2, 0) and direction (1, 0), parameter 5 is (7, 0). ApplyParts also relies on this
        // when it takes the direction back from the segment.
        shape.segs.push_back(
            OdGeCurveSeg2d::Line(base, base + OdGeVector2d(endless->unitDir().x, endless->unitDir().y)));
    } else {
        std::vector<CurvePiece> pieces;
        // Other entities take part if they can describe themselves as line and arc pieces; a
        // failure or an empty list gives the default shape.
        if (!entity->getCurvePieces(pieces) || pieces.empty())
            return shape;
        shape.kind = ShapeKind::Other;
        for (const CurvePiece& piece : pieces)
            shape.segs.push_back(SegOfPiece(piece));
    }
    return shape;
}

namespace {

bool EdgeKeeps(const PlanShape& edge, double t)
{
    // A ray is intersected as a whole line, so hits behind its base are dropped here. The small
    // slack keeps a hit at the base itself that rounding put just below 0.
    return edge.kind != ShapeKind::Ray || t >= -1e-12;
}

} // namespace

// Each cut holds the parameter on the target and the point; the edge's parameter serves only to
// test rays. Cuts that fall together are not merged, so a caller must cope with equal parameters.
std::vector<ShapeCut> CrossingsOf(const PlanShape& target, const PlanShape& edge, bool extendTarget)
{
    std::vector<ShapeCut> cuts;
    const bool edgeEndless = edge.isEndless();
    if (target.isSmooth()) {
        if (edge.isSmooth()) {
            for (const OdGeCurveHit2d& hit : OdGeIntersect(target.smooth, edge.smooth))
                cuts.push_back({hit.paramA, hit.point});
        } else {
            for (const OdGeCurveSeg2d& seg : edge.segs)
                for (const OdGeCurveHit2d& hit : OdGeIntersect(target.smooth, seg, edgeEndless))
                    if (EdgeKeeps(edge, hit.paramB))
                        cuts.push_back({hit.paramA, hit.point});
        }
    } else {
        const std::size_t n = target.segs.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Only the outer segments of an open target can be extended. A cut beyond the last of
            // three straight segments, half its length further on, gets parameter 3.5; one before
            // the first segment is negative.
            const bool extend = target.isEndless() || (extendTarget && !target.closed && (i == 0 || i + 1 == n));
            if (edge.isSmooth()) {
                // Extending against a smooth curve: its crossings with the
                // segment's whole line or circle.
                OdGeCurveSeg2d seg = target.segs[i];
                if (extend && seg.isArc)
                    seg.sweep = seg.sweep >= 0 ? kOdGeTwoPi : -kOdGeTwoPi;
                // The smooth edge is the first argument here, so the target's parameter comes back
                // as paramB and not as paramA.
                for (const OdGeCurveHit2d& hit : OdGeIntersect(edge.smooth, seg, extend))
                    cuts.push_back({double(i) + hit.paramB, hit.point});
                continue;
            }
            // With segments on both sides the target goes first: paramA is its parameter, paramB
            // the edge's, and each is checked if its shape is a ray.
            for (const OdGeCurveSeg2d& seg : edge.segs)
                for (const OdGeCurveHit2d& hit : OdGeIntersect(target.segs[i], seg, extend, edgeEndless))
                    if (EdgeKeeps(edge, hit.paramB) && (target.kind != ShapeKind::Ray || hit.paramA >= -1e-12))
                        cuts.push_back({double(i) + hit.paramA, hit.point});
        }
    }
    // Callers get the cuts in order along the target, whatever the order of the edge's segments.
    std::sort(cuts.begin(), cuts.end(), [](const ShapeCut& a, const ShapeCut& b) { return a.param < b.param; });
    return cuts;
}

namespace {

// The segments from one place of a segment shape to another, running over
// the start of a closed one; the ends are the places' own points.
std::vector<OdGeCurveSeg2d> SegsBetween(const PlanShape& shape, const ShapeCut& from, const ShapeCut& to)
{
    // The shape needs at least one segment, since n - 1 is used as the last index.
    const std::size_t n = shape.segs.size();
    // Splits a parameter as pointAt does, so the end of the shape is fraction 1 of the last
    // segment.
    const auto locate = [n](double u, std::size_t& index, double& t) {
        const double clamped = std::clamp(u, 0.0, double(n));
        index = std::min(std::size_t(clamped), n - 1);
        t = clamped - double(index);
    };
    std::size_t i0 = 0;
    std::size_t i1 = 0;
    double t0 = 0.0;
    double t1 = 0.0;
    locate(from.param, i0, t0);
    locate(to.param, i1, t1);
    std::vector<OdGeCurveSeg2d> segs;
    // Going from 0.75 to 0.25 becomes 0.75 to 1.25, half a turn over the circle's start. Equal
    // places give the whole turn.
    if (n == 1 && shape.segs.front().isFullCircle()) {
        // A circle's part runs round from one place to the other.
        segs.push_back(shape.segs.front().between(t0, t1 <= t0 ? t1 + 1.0 : t1));
    } else if (i0 == i1 && t1 >= t0 && !(shape.closed && to.param < from.param)) {
        segs.push_back(shape.segs[i0].between(t0, t1));
    } else {
        // The rest of the first segment, the whole ones between, then the start of the last. On a
        // closed square from 3.5 to 1.25 that is the second half of segment 3, all of segment 0
        // and the first quarter of segment 1.
        segs.push_back(shape.segs[i0].between(t0, 1.0));
        for (std::size_t i = (i0 + 1) % n; i != i1; i = (i + 1) % n)
            segs.push_back(shape.segs[i]);
        // A place exactly on a corner needs nothing of the next segment; adding it would leave one
        // of no length.
        if (t1 > 0.0)
            segs.push_back(shape.segs[i1].between(0.0, t1));
    }
    // The places' points win over those computed from parameters. A straight last segment extended
    // to 3.5 was clamped to 3 above, and setting its end here is what makes it reach the cut.
    segs.front().start = from.point;
    segs.back().end = to.point;
    return segs;
}

OdGePoint3d At(const OdGePoint2d& p, double z)
{
    return {p.x, p.y, z};
}

} // namespace

// Picks the simplest entity that holds the segments: a line, circle or arc for a single open one,
// otherwise a polyline. No segments give a null pointer. The entity is not added to the drawing
// here.
OdDbEntityPtr EntityOfSegs(const std::vector<OdGeCurveSeg2d>& segs, bool closed, double elevation)
{
    if (segs.empty())
        return OdDbEntityPtr();
    if (segs.size() == 1 && !closed) {
        const OdGeCurveSeg2d& seg = segs.front();
        if (!seg.isArc) {
            OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
            line->setStartPoint(At(seg.start, elevation));
            line->setEndPoint(At(seg.end, elevation));
            return line;
        }
        if (seg.isFullCircle()) {
            OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
            circle->setCenter(At(seg.center, elevation));
            circle->setRadius(seg.radius);
            return circle;
        }
        // An arc entity runs counterclockwise from its start angle to its end angle, so a
        // clockwise segment is turned round first: one from 90 to 0 degrees is stored as start 0
        // and end 90.
        const OdGeCurveSeg2d ccw = seg.sweep < 0.0 ? seg.reversed() : seg;
        OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
        arc->setCenter(At(ccw.center, elevation));
        arc->setRadius(ccw.radius);
        arc->setStartAngle((ccw.start - ccw.center).angle());
        arc->setEndAngle((ccw.end - ccw.center).angle());
        return arc;
    }
    OdSmartPtr<OdDbPolyline> poly = OdDbPolyline::createObject();
    unsigned int index = 0;
    // Each segment gives its start vertex. Four segments make four vertices when closed, as the
    // last returns to the first, and five when open, with the final end point added.
    for (const OdGeCurveSeg2d& seg : segs)
        poly->addVertexAt(index++, seg.startPoint(), seg.bulge());
    if (!closed)
        poly->addVertexAt(index, segs.back().endPoint());
    poly->setClosed(closed);
    poly->setElevation(elevation);
    return poly;
}

// The first part stays in the entity itself where its class can hold it, so the entity keeps its
// identity; otherwise it comes back in replacement. The further parts are returned as new
// entities, and adding them to the drawing is left to the caller.
std::vector<OdDbEntityPtr> ApplyParts(OdDbEntity* entity, const PlanShape& shape, const std::vector<ShapeRange>& parts,
                                      OdDbEntityPtr& replacement)
{
    replacement = OdDbEntityPtr();
    std::vector<OdDbEntityPtr> added;
    // No parts means no change: the entity is left as it is.
    if (parts.empty())
        return added;
    const double z = shape.elevation;
    // Each part as an entity of its own, with the entity's properties.
    const auto make = [&](const ShapeRange& part) -> OdDbEntityPtr {
        OdDbEntityPtr made;
        if (shape.kind == ShapeKind::Ellipse) {
            // A clone keeps the centre, axes and ratio, so only the parameter range has to be set
            // to the part's own.
            OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
            auto* ellipse = OdDbEllipse::cast(copy.get()).get();
            ellipse->set(ellipse->center(), ellipse->normal(), ellipse->majorAxis(), ellipse->radiusRatio(),
                         part.from.param, part.to.param);
            return copy;
        }
        if (shape.isEndless()) {
            const bool toStart = std::isinf(part.from.param);
            const bool toEnd = std::isinf(part.to.param);
            const OdGeVector2d dir = shape.segs.front().end - shape.segs.front().start;
            if (toStart || toEnd) {
                OdSmartPtr<OdDbRay> ray = OdDbRay::createObject();
                // A part without a start is a ray from its end point, facing backwards; one
                // without an end is a ray from its start point, facing forwards.
                ray->setBasePoint(At(toStart ? part.to.point : part.from.point, z));
                ray->setUnitDir(toStart ? OdGeVector3d(-dir.x, -dir.y, 0) : OdGeVector3d(dir.x, dir.y, 0));
                made = ray;
            } else {
                made = EntityOfSegs({OdGeCurveSeg2d::Line(part.from.point, part.to.point)}, false, z);
            }
        } else {
            made = EntityOfSegs(SegsBetween(shape, part.from, part.to), false, z);
        }
        if (!made.isNull())
            made->setPropertiesFrom(entity);
        return made;
    };
    const ShapeRange& first = parts.front();
    switch (shape.kind) {
    case ShapeKind::Line: {
        auto* line = OdDbLine::cast(entity).get();
        line->setStartPoint(At(first.from.point, z));
        line->setEndPoint(At(first.to.point, z));
        break;
    }
    case ShapeKind::Arc: {
        auto* arc = OdDbArc::cast(entity).get();
        // Only the angles move; centre and radius stay. With the normal down the entity's angles
        // are mirrored against the plan, so a new arc facing up is made instead.
        if (arc->normal().z > 0.0) {
            const OdGePoint2d c(arc->center().x, arc->center().y);
            arc->setStartAngle((first.from.point - c).angle());
            arc->setEndAngle((first.to.point - c).angle());
        } else {
            replacement = make(first);
        }
        break;
    }
    case ShapeKind::Polyline: {
        auto* poly = OdDbPolyline::cast(entity).get();
        const std::vector<OdGeCurveSeg2d> segs = SegsBetween(shape, first.from, first.to);
        // The width is read before the reset, so that it can be put back on the rebuilt vertices.
        const double width = poly->getConstantWidth();
        poly->reset(false, 0);
        unsigned int index = 0;
        for (const OdGeCurveSeg2d& seg : segs)
            poly->addVertexAt(index++, seg.startPoint(), seg.bulge());
        poly->addVertexAt(index, segs.back().endPoint());
        // A stretch of a polyline is open even when the polyline it was cut from was closed.
        poly->setClosed(false);
        if (width > 0.0)
            poly->setConstantWidth(width);
        break;
    }
    case ShapeKind::Ellipse: {
        auto* ellipse = OdDbEllipse::cast(entity).get();
        ellipse->set(ellipse->center(), ellipse->normal(), ellipse->majorAxis(), ellipse->radiusRatio(),
                     first.from.param, first.to.param);
        break;
    }
    case ShapeKind::Ray:
        // A ray that still runs to infinity only needs its base moved; one cut at its far end has
        // become a line, which is a different class.
        if (std::isinf(first.to.param)) {
            OdDbRay::cast(entity)->setBasePoint(At(first.from.point, z));
            break;
        }
        replacement = make(first);
        break;
    default:
        // The part may need another class than the entity has: a cut circle becomes an arc, a cut
        // xline a ray or a line.
        replacement = make(first);
        break;
    }
    // The entity has already been reshaped to the first part, but the others are still right: make
    // takes their geometry from the snapshot in shape, and for an ellipse only the centre, axes
    // and ratio, which the first part did not change.
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (OdDbEntityPtr part = make(parts[i]); !part.isNull())
            added.push_back(part);
    return added;
}
