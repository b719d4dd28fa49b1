/*
 * Flattens a drawing entity into plan segments and circular arcs, then answers pick, window,
 * crossing and fence questions from those alone. CZrSelectionShape::Of starts an AddEntity walk
 * that picks a branch by the entity's kind, recurses into block references with an accumulated
 * matrix, and appends to the shape through AddSegment, AddArc, AddPoint and AddFace. Z is dropped
 * as parts are stored, after the transform has been applied. The queries read only the stored
 * lists: the polygon tests look for a meeting with the border first and fall back on
 * PointInPolygon, which settles a part by one of its points.
 */
#include "platform/render/CZrSelectionShapeTests.h"
#include "platform/render/OpenBlocks.h"

#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/WrappedAngle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// One number serves three uses: radians in AngleOnArc, a fraction of a segment's length in the
// meeting tests, and a distance or area once multiplied by a scale. Changing it moves all of them.
constexpr double kTol = 1e-10;
// A partial sweep gets its share of these, but at least 8: a quarter turn takes about 64 chords, a
// hundredth of a turn would take 2 and so takes 8.
constexpr int kChordsPerTurn = 256;
// Block references nest; a drawing whose blocks reference each other in a
// ring would otherwise never end.
constexpr int kMaxNesting = 32;

// A line parallel to Z ends up with both ends on one point here, so the tests below must cope with
// segments of no length.
OdGePoint2d Plan2(const OdGePoint3d& p)
{
    return OdGePoint2d(p.x, p.y);
}

// Positive when b points counter-clockwise of a, zero when they are parallel. KeepsCircles relies
// on the sign, SegmentsMeet on the size.
double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

bool AngleOnArc(const CZrSelectionShape::Arc& arc, double angle)
{
    // A full turn holds every angle, so it is answered before rounding in the wrapped difference
    // can matter.
    if (arc.sweep >= kTwoPi - kTol)
        return true;
    // Measuring from the start lets an arc run over angle zero: with start 350 and sweep 20
    // degrees, an angle of 5 gives -345, which wraps to 15 and is on the arc.
    return WrappedAngle(angle - arc.start) <= arc.sweep + kTol;
}

OdGePoint2d ArcPoint(const CZrSelectionShape::Arc& arc, double angle)
{
    return OdGePoint2d(arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle));
}

// Projects p on the line through a and b, then holds the foot between the ends unless that end
// runs on. For a (0,0), b (10,0) and p (13,4), t is 1.3 and is cut to 1, giving a distance of 5;
// with beyondB set it stays 1.3 and the distance is 4.
double SegmentDistance(const CZrSelectionShape::Segment& s, const OdGePoint2d& p)
{
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    // Points are stored as segments of no length; t = 0 then measures to the point itself and
    // avoids a division by zero.
    double t = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0.0;
    if (!s.beyondA)
        t = std::max(t, 0.0);
    if (!s.beyondB)
        t = std::min(t, 1.0);
    return std::hypot(s.a.x + t * dx - p.x, s.a.y + t * dy - p.y);
}

// The circle's nearest point lies in the direction of p from the centre, so it counts only if the
// arc covers that angle; otherwise the nearer end does. For the upper half of a circle of radius 5
// about the origin, p (0,8) is 3 away, while (0,-8) is measured to an end, about 9.43.
double ArcDistance(const CZrSelectionShape::Arc& arc, const OdGePoint2d& p)
{
    const double d = std::hypot(p.x - arc.centre.x, p.y - arc.centre.y);
    if (d > 0 && AngleOnArc(arc, std::atan2(p.y - arc.centre.y, p.x - arc.centre.x)))
        return std::fabs(d - arc.radius);
    const OdGePoint2d a = ArcPoint(arc, arc.start), b = ArcPoint(arc, arc.start + arc.sweep);
    const double da = std::hypot(p.x - a.x, p.y - a.y), db = std::hypot(p.x - b.x, p.y - b.y);
    // At the exact centre there is no direction to test, but every point of the arc is one radius
    // away.
    return d > 0 ? std::min(da, db) : arc.radius;
}

// Whether segment s (possibly running on) meets the bounded segment p-q.
bool SegmentsMeet(const CZrSelectionShape::Segment& s, const OdGePoint2d& p, const OdGePoint2d& q)
{
    const double rx = s.b.x - s.a.x, ry = s.b.y - s.a.y;
    const double ux = q.x - p.x, uy = q.y - p.y;
    const double denominator = Cross(rx, ry, ux, uy);
    const double wx = p.x - s.a.x, wy = p.y - s.a.y;
    // The cross products below grow with the square of the lengths, so the tolerance is scaled the
    // same way; the floor of 1 keeps it from vanishing for tiny segments.
    const double scale = std::max({std::fabs(rx), std::fabs(ry), std::fabs(ux), std::fabs(uy), 1.0});
    // A segment of no length also lands here, since its cross product is zero. A single-point s
    // makes the first test below zero too, so it is not turned away before its own check.
    if (std::fabs(denominator) <= kTol * scale * scale) {
        // Parallel: they meet only when on one line and overlapping.
        if (std::fabs(Cross(wx, wy, rx, ry)) > kTol * scale * scale &&
            std::fabs(Cross(wx, wy, ux, uy)) > kTol * scale * scale)
            return false;
        const double r2 = rx * rx + ry * ry;
        // Without this exit the two divisions by r2 below would divide by zero.
        if (r2 <= 0) {
            // s is a single point: on p-q?
            CZrSelectionShape::Segment pq{p, q};
            return SegmentDistance(pq, s.a) <= kTol * scale;
        }
        // The positions of p and q along s, as fractions of its length. With s from (0,0) to
        // (10,0) and p-q from (12,0) to (20,0) they are 1.2 and 2.0: no overlap with 0 to 1, but a
        // meeting if s runs on past b.
        const double t0 = (wx * rx + wy * ry) / r2;
        const double t1 = ((q.x - s.a.x) * rx + (q.y - s.a.y) * ry) / r2;
        const double lo = std::min(t0, t1), hi = std::max(t0, t1);
        const double from = s.beyondA ? -std::numeric_limits<double>::infinity() : 0.0;
        const double to = s.beyondB ? std::numeric_limits<double>::infinity() : 1.0;
        return hi >= from - kTol && lo <= to + kTol;
    }
    // Solves s.a + t * r = p + u * (q - p). For s from (0,0) to (10,0), p (4,-2) and q (4,2), the
    // denominator is 40, t = 16/40 = 0.4 and u = 20/40 = 0.5, so they cross at (4,0).
    const double t = Cross(wx, wy, ux, uy) / denominator;
    const double u = Cross(wx, wy, rx, ry) / denominator;
    // p-q is bounded at both ends whatever s is; the limits on t apply only at an end of s that
    // does not run on.
    if (u < -kTol || u > 1 + kTol)
        return false;
    if (!s.beyondA && t < -kTol)
        return false;
    if (!s.beyondB && t > 1 + kTol)
        return false;
    return true;
}

// Puts p + t * (q - p) into the circle's equation and solves the quadratic for t. A root counts
// only when it falls on the segment and its angle falls on the arc, so a segment lying wholly
// within the circle meets nothing.
bool ArcMeetsSegment(const CZrSelectionShape::Arc& arc, const OdGePoint2d& p, const OdGePoint2d& q)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double fx = p.x - arc.centre.x, fy = p.y - arc.centre.y;
    const double a = dx * dx + dy * dy;
    const double b = 2 * (fx * dx + fy * dy);
    const double c = fx * fx + fy * fy - arc.radius * arc.radius;
    // With p equal to q there is no quadratic to solve, and dividing by 2 * a would fail; the
    // single point is tested against the arc instead.
    if (a <= 0)
        return std::fabs(std::sqrt(fx * fx + fy * fy) - arc.radius) <= kTol * std::max(1.0, arc.radius) &&
               AngleOnArc(arc, std::atan2(fy, fx));
    double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) {
        // A tangent segment can come out slightly negative through rounding. That is taken as
        // zero, which makes both roots the same touching point.
        if (discriminant < -kTol * std::max(1.0, b * b))
            return false;
        discriminant = 0;
    }
    const double root = std::sqrt(discriminant);
    // Both roots are needed, as one may miss the arc where the other hits. For radius 5 about the
    // origin and a segment from (-10,3) to (10,3), the roots are 0.3 and 0.7, at x = -4 and x = 4;
    // an arc covering only the right half is found by the second.
    for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
        if (t < -kTol || t > 1 + kTol)
            continue;
        const double x = p.x + t * dx - arc.centre.x, y = p.y + t * dy - arc.centre.y;
        if (AngleOnArc(arc, std::atan2(y, x)))
            return true;
    }
    return false;
}

// Whether the transform keeps circles circles in plan: a rotation, move and
// uniform scale about Z, without a mirror.
bool KeepsCircles(const OdGeMatrix3d& m, double& scale, double& rotation)
{
    // Only the images of the X and Y axes matter, because circles handed to this test lie in the
    // plane z = 0 of the matrix's own input.
    const OdGeVector3d x = m.transformVector(OdGeVector3d(1, 0, 0));
    const OdGeVector3d y = m.transformVector(OdGeVector3d(0, 1, 0));
    // Lengths are taken in plan, so a tilt shows up as unequal scales: turning 60 degrees about X
    // leaves sx at 1 and sy at 0.5, and the circle is then seen as an ellipse.
    const double sx = std::hypot(x.x, x.y), sy = std::hypot(y.x, y.y);
    // The axes must stay equally long and perpendicular, and must not swap their turning sense: a
    // mirrored arc would run clockwise, which Arc cannot hold. Both outputs are left untouched on
    // failure.
    if (sx <= 0 || std::fabs(sx - sy) > 1e-9 * sx || std::fabs(x.x * y.x + x.y * y.y) > 1e-9 * sx * sy ||
        Cross(x.x, x.y, y.x, y.y) <= 0)
        return false;
    scale = sx;
    rotation = std::atan2(x.y, x.x);
    return true;
}

// Joins n points by n - 1 segments. A lone point is kept as a point so the entity still has
// something to select; an empty list adds nothing.
void AddChords(CZrSelectionShape& shape, const std::vector<OdGePoint3d>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        shape.AddSegment(points[i - 1], points[i]);
    if (points.size() == 1)
        shape.AddPoint(points.front());
}

void AddBoxOutline(CZrSelectionShape& shape, const OdDbEntity* entity, const OdGeMatrix3d& transform)
{
    OdGeExtents3d box;
    // An entity without a usable box adds nothing, which can leave the whole shape empty.
    if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
        return;
    const OdGePoint3d& lo = box.minPoint();
    const OdGePoint3d& hi = box.maxPoint();
    // The first corner is repeated so that AddChords closes the outline. Each corner is
    // transformed on its own, so a box inside a rotated block stays a rotated rectangle and does
    // not grow into an upright one.
    std::vector<OdGePoint3d> corners = {lo, OdGePoint3d(hi.x, lo.y, lo.z), hi, OdGePoint3d(lo.x, hi.y, lo.z), lo};
    for (OdGePoint3d& corner : corners)
        corner = transform.transformPoint(corner);
    AddChords(shape, corners);
    // Words are picked where they stand; the boxes of other kinds (images,
    // hatches) hold more than the entity shows and keep to their outline.
    if (!OdDbText::cast(entity).isNull() || !OdDbMText::cast(entity).isNull())
        shape.AddFace(ZrSelectionShapes::Plan(corners));
}

// A 2D bulge segment from a to b (bulge = tan(sweep / 4)), in the plane's own
// coordinates, as an arc through `toWorld`.
void AddBulge(CZrSelectionShape& shape, const OdGePoint3d& a, const OdGePoint3d& b, double bulge,
              const OdGeMatrix3d& toWorld, const OdGeVector3d& normal)
{
    // A nearly flat bulge would need an enormous radius, so it is kept as a straight segment. For
    // comparison, a bulge of 1 is tan(45 degrees), a half circle.
    if (std::fabs(bulge) < 1e-12) {
        shape.AddSegment(toWorld.transformPoint(a), toWorld.transformPoint(b));
        return;
    }
    const OdGeCurveSeg2d arc = OdGeCurveSeg2d::FromBulge(OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y), bulge);
    if (!arc.isArc) {
        shape.AddPoint(toWorld.transformPoint(a));
        return;
    }
    // The shape's arcs turn counter-clockwise: a clockwise one is taken from
    // its end.
    const double start = arc.sweep > 0 ? arc.startAngle : arc.startAngle + arc.sweep;
    // A clockwise arc from 90 degrees with sweep -60 is passed as start 30, sweep 60. The centre
    // stays in plane coordinates, since toWorld places it.
    shape.AddArc(OdGePoint3d(arc.center.x, arc.center.y, a.z), arc.radius, start, std::fabs(arc.sweep), toWorld,
                 normal);
}

void AddMeshEdges(CZrSelectionShape& shape, const std::vector<OdDbMeshEdge>& edges, const OdGeMatrix3d& m)
{
    for (const OdDbMeshEdge& edge : edges)
        shape.AddSegment(m.transformPoint(edge.from), m.transformPoint(edge.to));
}

// Declared ahead because AddEntity and AddBlockContents call each other for nested references.
void AddEntity(CZrSelectionShape& shape, const OdDbEntity* entity, const OdGeMatrix3d& m, OpenBlocks& open);

void AddBlockContents(CZrSelectionShape& shape, const OdDbBlockReference* reference, const OdGeMatrix3d& m,
                      OpenBlocks& open)
{
    const OdDbObjectId blockId = reference->blockTableRecord();
    OdDbObjectPtr block = blockId.openObject();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.get());
    // A refused block returns before Leave, so only a successful Enter is paired with it; any new
    // exit between the two must call Leave as well. Refusal skips the reference's attributes too.
    if (record.isNull() || !open.Enter(blockId, std::size_t(kMaxNesting)))
        return;
    // The rightmost matrix acts first: a point in the block goes through this reference's
    // placement, then through everything around it.
    const OdGeMatrix3d inner = m * reference->blockTransform();
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr child = OdDbEntity::cast(it->entity().get());
        if (!child.isNull())
            AddEntity(shape, child.get(), inner, open);
    }
    open.Leave();
    // Attributes take m and not inner, since they hang on the reference and not on the block's
    // definition; inner would apply the placement to them a second time.
    for (const OdDbObjectId& id : reference->attributeIds()) {
        OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject().get());
        if (!attribute.isNull())
            AddBoxOutline(shape, attribute.get(), m);
    }
}

// The first cast that succeeds decides the branch, so a class must be tested ahead of any class it
// derives from. Each kind ends up as segments, arcs or a box, already carried through m.
void AddEntity(CZrSelectionShape& shape, const OdDbEntity* entity, const OdGeMatrix3d& m, OpenBlocks& open)
{
    if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
        shape.AddSegment(m.transformPoint(line->startPoint()), m.transformPoint(line->endPoint()));
    } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
        double sweep = arc->endAngle() - arc->startAngle();
        // Carries an arc over angle zero: from 350 to 10 degrees the difference is -340, which
        // wraps to 20. Equal angles leave zero, which the next lines take as a full turn.
        sweep = WrappedAngle(sweep);
        if (sweep <= 0)
            sweep = kTwoPi;
        shape.AddArc(arc->center(), arc->radius(), arc->startAngle(), sweep, m, arc->normal());
    } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
        shape.AddArc(circle->center(), circle->radius(), 0.0, kTwoPi, m, circle->normal());
    } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
        double from = ellipse->startParam(), to = ellipse->endParam();
        // An end at or before the start means the curve passes the parameter's origin; equal
        // parameters give the whole ellipse.
        if (to <= from)
            to += kTwoPi;
        const int chords = std::max(8, int(kChordsPerTurn * (to - from) / kTwoPi));
        std::vector<OdGePoint3d> points;
        const OdGeVector3d major = ellipse->majorAxis(), minor = ellipse->minorAxis();
        // Running to chords inclusive yields one point more than there are chords, so both ends of
        // the curve are kept.
        for (int i = 0; i <= chords; ++i) {
            const double t = from + (to - from) * i / chords;
            points.push_back(m.transformPoint(ellipse->center() + major * std::cos(t) + minor * std::sin(t)));
        }
        AddChords(shape, points);
    } else if (const OdDbSpline* spline = OdDbSpline::cast(entity).get()) {
        // The chords between the spline's own samples.
        std::vector<OdGePoint3d> points;
        for (const double t : spline->sampleParams())
            points.push_back(m.transformPoint(spline->pointAt(t)));
        AddChords(shape, points);
    } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
        const unsigned count = polyline->numVerts();
        // Vertices are stored as 2D points in the polyline's own plane; this matrix lifts them
        // into the drawing and then applies m.
        const OdGeMatrix3d toWorld = m * OdGeMatrix3d::planeToWorld(polyline->normal());
        for (unsigned i = 0; i < count; ++i) {
            // The last vertex of an open polyline starts no segment. If it is also the only
            // vertex, it is kept as a point so the polyline does not vanish from selection.
            if (i + 1 == count && !polyline->isClosed()) {
                if (count == 1) {
                    OdGePoint2d p;
                    polyline->getPointAt(0, p);
                    shape.AddPoint(toWorld.transformPoint(OdGePoint3d(p.x, p.y, polyline->elevation())));
                }
                break;
            }
            OdGePoint2d a, b;
            polyline->getPointAt(i, a);
            // The remainder joins the last vertex back to the first: with 4 vertices, i = 3 pairs
            // with 0. Only a closed polyline gets that far.
            polyline->getPointAt((i + 1) % count, b);
            // The normal passed is plain Z because toWorld already holds the polyline's plane; its
            // real normal would tilt the arcs twice.
            AddBulge(shape, OdGePoint3d(a.x, a.y, polyline->elevation()), OdGePoint3d(b.x, b.y, polyline->elevation()),
                     polyline->getBulgeAt(i), toWorld, OdGeVector3d(0, 0, 1));
        }
    } else if (const OdDb2dPolyline* flat = OdDb2dPolyline::cast(entity).get()) {
        // Picked where it is drawn: along its arcs, not their chords.
        if (const OdDbPolylinePtr light = flat->asLightPolyline(); !light.isNull())
            AddEntity(shape, light.get(), m, open);
    } else if (const OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(entity).get()) {
        AddMeshEdges(shape, mesh->edges(), m);
    } else if (const OdDbPolyFaceMesh* faces = OdDbPolyFaceMesh::cast(entity).get()) {
        AddMeshEdges(shape, faces->edges(), m);
    } else if (const OdDbComplexPolyline* complex = OdDbComplexPolyline::cast(entity).get()) {
        std::vector<OdGePoint3d> points;
        for (const OdDbObjectId& id : complex->vertexIds()) {
            OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject().get());
            // Face records can sit among the vertices but are no corners of the outline, so they
            // are left out.
            if (!vertex.isNull() && OdDbFaceRecord::cast(vertex.get()).isNull())
                points.push_back(m.transformPoint(complex->vertexPoint(*vertex)));
        }
        // With two points, closing would only lay a second chord over the first.
        if (complex->isClosed() && points.size() > 2)
            points.push_back(points.front());
        AddChords(shape, points);
    } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
        shape.AddPoint(m.transformPoint(point->position()));
    } else if (const OdDbXline* xline = OdDbXline::cast(entity).get()) {
        // The second point serves only to give the direction; the two flags make the line endless
        // both ways. A ray sets just the second flag, so its base point remains a real end.
        shape.AddSegment(m.transformPoint(xline->basePoint()), m.transformPoint(xline->basePoint() + xline->unitDir()),
                         true, true);
    } else if (const OdDbRay* ray = OdDbRay::cast(entity).get()) {
        shape.AddSegment(m.transformPoint(ray->basePoint()), m.transformPoint(ray->basePoint() + ray->unitDir()), false,
                         true);
    } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
        AddBlockContents(shape, reference, m, open);
    } else {
        // Text, attributes and kinds without a curve of their own: their box.
        AddBoxOutline(shape, entity, m);
    }
}

} // namespace

// A null entity gives an empty shape, which no window or crossing takes and whose distance is
// infinite. The record of open blocks lives for this one walk.
CZrSelectionShape CZrSelectionShape::Of(const OdDbEntity* entity, const OdGeMatrix3d& transform)
{
    CZrSelectionShape shape;
    OpenBlocks open;
    if (entity)
        AddEntity(shape, entity, transform, open);
    return shape;
}

void CZrSelectionShape::AddSegment(const OdGePoint3d& a, const OdGePoint3d& b, bool beyondA, bool beyondB)
{
    m_segments.push_back({Plan2(a), Plan2(b), beyondA, beyondB});
}

void CZrSelectionShape::AddArc(const OdGePoint3d& centre, double radius, double start, double sweep,
                               const OdGeMatrix3d& transform, const OdGeVector3d& normal)
{
    // The centre is where the arc's own plane (by its normal) is placed.
    const OdGeMatrix3d placed =
        transform * OdGeMatrix3d::translation(centre.asVector()) * OdGeMatrix3d::planeToWorld(normal);
    double scale = 1.0, rotation = 0.0;
    // Exact case: with a scale of 2 and a rotation of 90 degrees, radius 3 and start 30 become
    // radius 6 and start 120. Anything else is followed by chords below.
    if (KeepsCircles(placed, scale, rotation)) {
        // The arc's own origin is its centre, so transforming the origin gives the placed centre.
        const OdGePoint3d c = placed.transformPoint(OdGePoint3d());
        m_arcs.push_back({Plan2(c), radius * scale, WrappedAngle(start + rotation), std::min(sweep, kTwoPi)});
        return;
    }
    const int chords = std::max(8, int(kChordsPerTurn * sweep / kTwoPi));
    std::vector<OdGePoint3d> points;
    for (int i = 0; i <= chords; ++i) {
        const double t = start + sweep * i / chords;
        points.push_back(placed.transformPoint(OdGePoint3d(radius * std::cos(t), radius * std::sin(t), 0)));
    }
    AddChords(*this, points);
}

// An empty shape counts as bounded, so IsInside has to test for emptiness separately.
bool CZrSelectionShape::IsBounded() const
{
    for (const Segment& s : m_segments)
        if (s.beyondA || s.beyondB)
            return false;
    return true;
}

double CZrSelectionShape::DistanceTo(const OdGePoint2d& point) const
{
    // Infinity is what a shape without parts returns, so it loses against any finite distance.
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& s : m_segments)
        best = std::min(best, SegmentDistance(s, point));
    for (const Arc& arc : m_arcs)
        best = std::min(best, ArcDistance(arc, point));
    return best;
}

// With an aperture of 5, a click 3 from a text's box returns 3, one inside the box but 20 from its
// sides returns 5, and one 20 outside returns 20. The outline goes first so that a close side is
// not reported as the full aperture.
double CZrSelectionShape::PickDistance(const OdGePoint2d& point, double aperture) const
{
    const double outline = DistanceTo(point);
    if (outline <= aperture)
        return outline;
    for (const std::vector<OdGePoint2d>& face : m_faces)
        if (ZrSelectionShapes::PointInPolygon(face, point))
            return aperture;
    return outline;
}

// The shared test behind windows, crossings and fences. It looks at segments and arcs only; faces
// matter to picks alone.
bool CZrSelectionShape::MeetsSegment(const OdGePoint2d& p, const OdGePoint2d& q) const
{
    for (const Segment& s : m_segments)
        if (SegmentsMeet(s, p, q))
            return true;
    for (const Arc& arc : m_arcs)
        if (ArcMeetsSegment(arc, p, q))
            return true;
    return false;
}

bool CZrSelectionShape::IsInside(const std::vector<OdGePoint2d>& polygon) const
{
    // An endless part can never fit in a polygon, and an empty shape would otherwise pass every
    // check below and be reported as inside.
    if (IsEmpty() || !IsBounded() || polygon.size() < 3)
        return false;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (MeetsSegment(polygon[i], polygon[(i + 1) % polygon.size()]))
            return false;
    // No part meets the border, so each part is wholly inside or wholly out.
    for (const Segment& s : m_segments)
        if (!ZrSelectionShapes::PointInPolygon(polygon, s.a))
            return false;
    for (const Arc& arc : m_arcs)
        if (!ZrSelectionShapes::PointInPolygon(polygon, ArcPoint(arc, arc.start)))
            return false;
    return true;
}

bool CZrSelectionShape::Crosses(const std::vector<OdGePoint2d>& polygon) const
{
    if (IsEmpty() || polygon.size() < 3)
        return false;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (MeetsSegment(polygon[i], polygon[(i + 1) % polygon.size()]))
            return true;
    // The border is untouched here, so one point tells for a whole part. An entity that surrounds
    // the polygon without touching it, such as a large circle round a small window, is not taken.
    for (const Segment& s : m_segments)
        if (ZrSelectionShapes::PointInPolygon(polygon, s.a))
            return true;
    for (const Arc& arc : m_arcs)
        if (ZrSelectionShapes::PointInPolygon(polygon, ArcPoint(arc, arc.start)))
            return true;
    return false;
}

bool CZrSelectionShape::MeetsFence(const std::vector<OdGePoint2d>& fence) const
{
    // Starting at 1 leaves the chain open, with no edge from last to first; a fence of fewer than
    // two points meets nothing.
    for (std::size_t i = 1; i < fence.size(); ++i)
        if (MeetsSegment(fence[i - 1], fence[i]))
            return true;
    return false;
}

namespace ZrSelectionShapes {

// Counts the edges crossed by a ray from p towards positive X; an odd count means inside. In the
// square from (0,0) to (10,10), p (4,5) passes the right side only, so it is inside.
bool PointInPolygon(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& p)
{
    bool inside = false;
    // j trails i by one and begins at the last corner, which brings in the closing edge. For an
    // empty polygon that index wraps round, but the loop never runs.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const OdGePoint2d& a = polygon[i];
        const OdGePoint2d& b = polygon[j];
        // Comparing strictly on one side only makes a corner level with p count once for an edge
        // passing through it. Level edges fail the first test, so the division never meets a zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Any two opposite corners give the same order, counter-clockwise from the lower left: (8,1) and
// (2,5) yield (2,1), (8,1), (8,5), (2,5).
std::vector<OdGePoint2d> WindowCorners(const OdGePoint3d& a, const OdGePoint3d& b)
{
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {OdGePoint2d(x0, y0), OdGePoint2d(x1, y0), OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)};
}

std::vector<OdGePoint2d> Plan(const std::vector<OdGePoint3d>& points)
{
    std::vector<OdGePoint2d> result;
    result.reserve(points.size());
    for (const OdGePoint3d& p : points)
        result.push_back(Plan2(p));
    return result;
}

// Tests each pair of edges that are not neighbours, so the work grows with the square of the
// corners. The corners (0,0), (10,10), (10,0), (0,10) are refused because edges 0 and 2 cross at
// (5,5). Mere touching counts as well.
bool IsUnusablePolygon(const std::vector<OdGePoint2d>& polygon)
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return true;
    for (std::size_t i = 0; i < n; ++i) {
        const CZrSelectionShape::Segment edge{polygon[i], polygon[(i + 1) % n]};
        // Starting two ahead skips the next edge, which shares a corner with this one and would
        // always be found to meet it.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // the closing edge shares the first corner
            if (SegmentsMeet(edge, polygon[j], polygon[(j + 1) % n]))
                return true;
        }
    }
    return false;
}

} // namespace ZrSelectionShapes
