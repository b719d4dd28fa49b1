/*
 * Turns a hatch's flat list of DXF groups into loops of point runs, arcs and splines plus its
 * pattern data, flattens the loops into outlines, and moves a hatch by rewriting its groups.
 * Reading goes forward through GroupCursor; rewriting goes through the same sequence with
 * GroupEditor, so a change to the groups one accepts has to be matched in the other. Transform
 * reads the list first and goes on only if no loop was skipped, then edits a copy under a PlaneMap
 * and puts it in place at the end. Edge and pattern angles are degrees in the groups and radians
 * once read.
 */
#include "platform/drawing/db/HatchGroups.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeEllipseAngles.h"
#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kFullTurn = 2 * std::numbers::pi;
// No curve is split into more chords than this, whatever the tolerance.
constexpr int kMostChords = 1024;

bool IsNumber(const DxfItem& item)
{
    return item.kind == DxfValueKind::Integer || item.kind == DxfValueKind::Real;
}

double NumberOf(const DxfItem& item)
{
    return item.kind == DxfValueKind::Integer ? double(item.integer) : item.x;
}

bool Finite(const OdGePoint2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Walks the hatch's groups in order. A wanted group that is not next is not
// taken, so a missing group leaves the reader where it was.
class GroupCursor
{
public:
    GroupCursor(const DxfItemList& groups, std::size_t from) : m_groups(groups), m_at(from) {}

    bool AtEnd() const { return m_at >= m_groups.size(); }
    int Code() const { return AtEnd() ? -1 : m_groups[m_at].code; }
    void Skip() { ++m_at; }
    const DxfItem* Take(int code)
    {
        if (Code() != code)
            return nullptr;
        return &m_groups[m_at++];
    }
    bool TakeNumber(int code, double& value)
    {
        // Take has already stepped over a group whose code matches, even when its value then turns
        // out not to be a finite number. Callers that loop on a code rely on this to get past a
        // bad group.
        const DxfItem* item = Take(code);
        if (!item || !IsNumber(*item))
            return false;
        value = NumberOf(*item);
        return std::isfinite(value);
    }
    // A count: a whole number no less than zero.
    bool TakeCount(int code, std::size_t& count)
    {
        double value = 0;
        if (!TakeNumber(code, value) || value < 0 || value != std::floor(value))
            return false;
        // The cap keeps the conversion from double within the range of size_t. A huge count costs
        // little, because the loops it drives stop at the first group that is not there.
        count = std::size_t(std::min(value, 1e15));
        return true;
    }
    bool TakePoint(int code, OdGePoint2d& point)
    {
        const DxfItem* item = Take(code);
        if (!item || item->kind != DxfValueKind::Point)
            return false;
        point = OdGePoint2d(item->x, item->y);
        return Finite(point);
    }

private:
    const DxfItemList& m_groups;
    std::size_t m_at;
};

HatchGroups::Piece ArcPiece(const OdGePoint2d& centre, const OdGeVector2d& major, double ratio, double start,
                            double sweep)
{
    HatchGroups::Piece piece;
    piece.kind = HatchGroups::Piece::Kind::Arc;
    piece.centre = centre;
    piece.major = major;
    piece.ratio = ratio;
    piece.start = start;
    piece.sweep = sweep;
    return piece;
}

// The sweep from `start` to `end` (radians) going counter-clockwise, in
// (0, a full turn]: equal ends make a whole turn.
double CounterClockwiseSweep(double start, double end)
{
    // fmod keeps the sign of the difference, so a negative result needs one more turn: 350 to 10
    // degrees gives -340, then 20. From 0 to 360 the remainder is 0 and becomes a whole turn; the
    // small margin lets ends that differ only by rounding count as equal.
    double sweep = std::fmod(end - start, kFullTurn);
    if (sweep <= 1e-12)
        sweep += kFullTurn;
    return sweep;
}

// An arc or elliptic edge from its two angles as the groups give them (a
// clockwise edge's angles are kept as their complements to a full turn) and
// its direction; `toParameter` turns an angle into the ellipse's parameter.
template <class ToParameter>
HatchGroups::Piece CurvedEdge(const OdGePoint2d& centre, const OdGeVector2d& major, double ratio, double startAngle,
                              double endAngle, bool counterClockwise, ToParameter toParameter)
{
    if (counterClockwise) {
        const double start = toParameter(startAngle), end = toParameter(endAngle);
        return ArcPiece(centre, major, ratio, start, CounterClockwiseSweep(start, end));
    }
    // The sweep is measured counter-clockwise from the end back to the start and then negated.
    // Stored angles 210 and 270 stand for 150 and 90 degrees, so the piece starts at 150 and
    // sweeps -60.
    const double from = toParameter(kFullTurn - startAngle), to = toParameter(kFullTurn - endAngle);
    return ArcPiece(centre, major, ratio, from, -CounterClockwiseSweep(to, from));
}

// One edge of an edge-defined loop; false when its groups are not all there.
bool ReadEdge(GroupCursor& cursor, HatchGroups::Loop& loop)
{
    double type = 0;
    if (!cursor.TakeNumber(72, type))
        return false;
    if (type == 1) {
        OdGePoint2d from, to;
        if (!cursor.TakePoint(10, from) || !cursor.TakePoint(11, to))
            return false;
        HatchGroups::Piece piece;
        piece.points = {from, to};
        loop.push_back(std::move(piece));
        return true;
    }
    if (type == 2) {
        OdGePoint2d centre;
        double radius = 0, start = 0, end = 0, ccw = 1;
        // The radius test is written as a negation so that it fails for zero and negative values
        // alike. The direction flag is read afterwards and may be absent, in which case ccw keeps
        // its 1 and the edge runs counter-clockwise.
        if (!cursor.TakePoint(10, centre) || !cursor.TakeNumber(40, radius) || !cursor.TakeNumber(50, start) ||
            !cursor.TakeNumber(51, end) || !(radius > 0))
            return false;
        cursor.TakeNumber(73, ccw);
        loop.push_back(CurvedEdge(centre, OdGeVector2d(radius, 0), 1.0, start * kDegree, end * kDegree, ccw != 0,
                                  [](double angle) { return angle; }));
        return true;
    }
    if (type == 3) {
        OdGePoint2d centre, axisEnd;
        double ratio = 0, start = 0, end = 0, ccw = 1;
        if (!cursor.TakePoint(10, centre) || !cursor.TakePoint(11, axisEnd) || !cursor.TakeNumber(40, ratio) ||
            !cursor.TakeNumber(50, start) || !cursor.TakeNumber(51, end) || !(ratio > 0) || ratio > 1e6)
            return false;
        cursor.TakeNumber(73, ccw);
        // The axis end is relative to the centre, so it is used as a vector as it stands. A zero
        // axis is refused because it gives the ellipse neither a direction nor a size.
        const OdGeVector2d major(axisEnd.x, axisEnd.y);
        if (!(major.length() > 0))
            return false;
        // The groups give angles; the ellipse is drawn by its parameter.
        const auto toParameter = [ratio](double angle) {
            // The whole turns are added back from the angle itself: 360 degrees gives floor(540 /
            // 360) = 1 turn, while 0 degrees gives floor(180 / 360) = 0.
            const double t = OdGeEllipseAngles::paramAtAngle(ratio, angle);
            // Keep whole turns, so that 0 to 360 stays a whole ellipse.
            return t + kFullTurn * std::floor((angle + std::numbers::pi) / kFullTurn);
        };
        loop.push_back(CurvedEdge(centre, major, ratio, start * kDegree, end * kDegree, ccw != 0, toParameter));
        return true;
    }
    if (type == 4) {
        double degree = 0, flag = 0;
        std::size_t knotCount = 0, controlCount = 0;
        if (!cursor.TakeNumber(94, degree))
            return false;
        // These two flags are stepped over when present; their values are not used.
        cursor.TakeNumber(73, flag);
        cursor.TakeNumber(74, flag);
        if (!cursor.TakeCount(95, knotCount) || !cursor.TakeCount(96, controlCount))
            return false;
        std::vector<double> knots;
        double knot = 0;
        // Knots, and the controls after them, are gathered for as long as their code goes on, not
        // by the declared count. The counts are compared once everything is read, so a list that
        // is too short or too long fails the edge.
        while (cursor.Code() == 40) {
            if (!cursor.TakeNumber(40, knot))
                return false;
            knots.push_back(knot);
        }
        std::vector<OdGePoint3d> controls;
        std::vector<double> weights;
        OdGePoint2d point;
        while (cursor.Code() == 10) {
            if (!cursor.TakePoint(10, point))
                return false;
            controls.emplace_back(point.x, point.y, 0);
            double weight = 0;
            // A weight belongs to the control point just before it. The weights must come to none
            // at all or to one for each control, which is checked below.
            if (cursor.Code() == 42) {
                if (!cursor.TakeNumber(42, weight))
                    return false;
                weights.push_back(weight);
            }
        }
        std::vector<OdGePoint3d> fitPoints;
        std::size_t fitCount = 0;
        // The fit data is optional. The tangents are taken only to move the cursor past them, so
        // that the next edge's 72 comes next.
        if (cursor.TakeCount(97, fitCount)) {
            while (cursor.Code() == 11) {
                if (!cursor.TakePoint(11, point))
                    return false;
                fitPoints.emplace_back(point.x, point.y, 0);
            }
            if (fitPoints.size() != fitCount)
                return false;
            OdGePoint2d tangent;
            cursor.TakePoint(12, tangent);
            cursor.TakePoint(13, tangent);
        }
        if (knots.size() != knotCount || controls.size() != controlCount ||
            (!weights.empty() && weights.size() != controls.size()))
            return false;
        auto curve = std::make_shared<OdGeNurbCurve3d>();
        // The degree is bounded before it is narrowed to int. When the control data does not make
        // a curve, the fit points are tried instead, and the edge fails only if both are refused.
        const bool made = degree >= 1 && degree <= 32 && curve->set(int(degree), knots, controls, weights);
        if (!made && !curve->setFitPoints(fitPoints))
            return false;
        HatchGroups::Piece piece;
        piece.kind = HatchGroups::Piece::Kind::Spline;
        piece.spline = std::move(curve);
        loop.push_back(std::move(piece));
        return true;
    }
    return false;
}

// A loop given as a polyline; false when its groups are not all there.
bool ReadPolylineLoop(GroupCursor& cursor, HatchGroups::Loop& loop)
{
    double flag = 0;
    cursor.TakeNumber(72, flag);
    cursor.TakeNumber(73, flag);
    std::size_t count = 0;
    if (!cursor.TakeCount(93, count))
        return false;
    std::vector<OdGePoint2d> points;
    std::vector<double> bulges;
    bool sound = true;
    while (cursor.Code() == 10) {
        OdGePoint2d point;
        // TakePoint stands before && so that it runs even after an earlier failure. With the
        // operands swapped the cursor would stay on the same group 10 and the loop would not end.
        sound = cursor.TakePoint(10, point) && sound;
        double bulge = 0;
        if (cursor.Code() == 42)
            sound = cursor.TakeNumber(42, bulge) && sound;
        points.push_back(point);
        bulges.push_back(bulge);
    }
    // Both vectors grow together, so bulges[i] is always the bulge of the segment that starts at
    // points[i].
    if (!sound || points.size() != count || points.size() < 2)
        return false;
    // Straight runs are one piece each; a bulge makes its segment an arc.
    HatchGroups::Piece run;
    // With points A, B, C, D and a bulge at B only, the loop becomes the run {A, B}, the arc from
    // B to C and the run {C, D}. The modulo closes the loop, so a bulge on the last point makes an
    // arc back to the first.
    for (std::size_t i = 0; i < points.size(); ++i) {
        run.points.push_back(points[i]);
        const OdGePoint2d& to = points[(i + 1) % points.size()];
        const OdGeCurveSeg2d arc = OdGeCurveSeg2d::FromBulge(points[i], to, bulges[i]);
        if (!arc.isArc)
            continue;
        loop.push_back(std::move(run));
        // The run was moved from, so a new piece is assigned before more points go into it.
        run = HatchGroups::Piece();
        loop.push_back(ArcPiece(arc.center, OdGeVector2d(arc.radius, 0), 1.0, arc.startAngle, arc.sweep));
    }
    // The run is empty here when the closing segment was an arc, and an empty piece is not added.
    if (!run.points.empty())
        loop.push_back(std::move(run));
    return true;
}

void AddArcPoints(const HatchGroups::Piece& arc, double tolerance, std::vector<OdGePoint2d>& out)
{
    // The minor axis is the major one turned a quarter counter-clockwise and scaled by the ratio.
    // The ratio may exceed 1, so the longer of the two sets the step.
    const OdGeVector2d minor(-arc.major.y * arc.ratio, arc.major.x * arc.ratio);
    const double radius = std::max(arc.major.length(), minor.length());
    // The chord of an angle step a strays radius·(1 - cos(a/2)) from the curve.
    double step = kDegree;
    // Solving the chord formula for the step: radius 10 and tolerance 0.1 give 2·acos(0.99), about
    // 0.283 radians, so a full circle takes 23 chords. The lower bound also keeps the step above
    // zero when tolerance / radius is too small to change 1. Without a tolerance the step stays
    // one degree, and a curve no larger than the tolerance gets quarter turns.
    if (tolerance > 0 && radius > tolerance)
        step = std::max(2 * std::acos(1 - tolerance / radius), kFullTurn / kMostChords);
    else if (tolerance > 0)
        step = kFullTurn / 4;
    const int chords = std::clamp(int(std::ceil(std::fabs(arc.sweep) / step)), 1, kMostChords);
    // Both ends are included, so n chords give n + 1 points. A negative sweep runs the same
    // formula clockwise.
    for (int i = 0; i <= chords; ++i) {
        const double t = arc.start + arc.sweep * i / chords;
        out.emplace_back(arc.centre.x + arc.major.x * std::cos(t) + minor.x * std::sin(t),
                         arc.centre.y + arc.major.y * std::cos(t) + minor.y * std::sin(t));
    }
}

void AddSplinePoints(const OdGeNurbCurve3d& spline, double tolerance, std::vector<OdGePoint2d>& out)
{
    // Finer spans where the spline is large against the tolerance.
    OdGeExtents3d box;
    spline.addExtents(box);
    const double size = box.isValidExtents() ? box.minPoint().distanceTo(box.maxPoint()) : 0.0;
    // At least one span is assumed, since the count is a divisor below.
    const std::size_t spans = std::max<std::size_t>(1, spline.spanBreaks().size());
    // The total effort grows with the square root of size over tolerance and is shared among the
    // spans. A box diagonal of 100 with tolerance 0.01 gives 100, which over 4 spans makes 25 + 1
    // = 26 for each.
    const int perSpan = tolerance > 0 ? std::clamp(int(std::sqrt(size / tolerance) / double(spans)) + 1, 1, 64) : 32;
    for (double t : spline.sampleParams(perSpan)) {
        const OdGePoint3d p = spline.evalPoint(t);
        out.emplace_back(p.x, p.y);
    }
}

} // namespace

// Fills this object from an entity's groups, dropping whatever it held before. The result is false
// only when there is no hatch marker. Damaged content still gives true: loops that cannot be read
// are counted in skippedLoops, and a broken pattern definition leaves patternLines empty, so
// callers that need the whole hatch must look at those as well.
bool HatchGroups::Read(const DxfItemList& groups)
{
    *this = HatchGroups();
    // The entity's own groups, up to the hatch's subclass marker.
    std::size_t at = 0;
    for (; at < groups.size(); ++at) {
        const DxfItem& item = groups[at];
        if (item.code == 100 && item.text.iCompare(OdString(u"AcDbHatch")) == 0)
            break;
        if (item.code == 8 && item.kind == DxfValueKind::Text)
            layer = item.text;
        else if (item.code == 62 && IsNumber(item))
            colour = int(std::clamp(NumberOf(item), -32768.0, 32767.0));
        else if (item.code == 60 && IsNumber(item))
            visible = NumberOf(item) == 0;
    }
    // Without the marker there is nothing to read, though layer, colour and visibility may already
    // have been filled in from the entity's groups.
    if (at == groups.size())
        return false;
    GroupCursor cursor(groups, at + 1);
    // Placing and pattern, up to the number of loops.
    std::size_t loopCount = 0;
    bool counted = false;
    while (!cursor.AtEnd() && !counted) {
        const int code = cursor.Code();
        if (code == 10) {
            const DxfItem* point = cursor.Take(10);
            if (point->kind == DxfValueKind::Point && std::isfinite(point->z))
                elevation = point->z;
        } else if (code == 210) {
            const DxfItem* direction = cursor.Take(210);
            // The direction is kept as a unit vector. One that is not finite or is nearly zero is
            // ignored, which leaves the normal as it was and avoids dividing by almost nothing.
            const OdGeVector3d n(direction->x, direction->y, direction->z);
            if (direction->kind == DxfValueKind::Point && std::isfinite(n.length()) && n.length() > 1e-12)
                normal = n / n.length();
        } else if (code == 2) {
            patternName = cursor.Take(2)->text;
        } else if (code == 70) {
            double flag = 0;
            // Only the lowest bit decides: 1 and 3 are solid, 0 and 2 are not.
            solid = cursor.TakeNumber(70, flag) && (std::int64_t(flag) & 1) != 0;
        } else if (code == 91) {
            counted = cursor.TakeCount(91, loopCount);
            if (!counted)
                return true; // no loops to be read
        } else {
            cursor.Skip();
        }
    }
    // The loops: each one's data must agree with its counts. Where the groups
    // stop making a loop, no further loop can be told apart.
    for (std::size_t i = 0; i < loopCount; ++i) {
        double flags = 0;
        // Without its 92 this loop and all after it are lost: with 5 loops declared and i at 2, 3
        // are added. The cap keeps the conversion to int in range.
        if (!cursor.TakeNumber(92, flags)) {
            skippedLoops += int(std::min<std::size_t>(loopCount - i, 1000000));
            break;
        }
        Loop loop;
        bool sound = true;
        // The bit of value 2 marks a polyline: flags 3 take that path, flags 1 the edge path. The
        // two layouts share group codes such as 72 and 73 with different uses, so the choice has
        // to come before any of them is read.
        if ((std::int64_t(flags) & 2) != 0) {
            sound = ReadPolylineLoop(cursor, loop);
        } else {
            std::size_t edges = 0;
            sound = cursor.TakeCount(93, edges);
            // The first edge that fails ends the loop's reading, since the start of the next edge
            // is then unknown.
            for (std::size_t e = 0; sound && e < edges; ++e)
                sound = ReadEdge(cursor, loop);
        }
        // The objects the loop was made from are not needed to draw it.
        std::size_t sources = 0;
        if (cursor.TakeCount(97, sources))
            while (cursor.Code() == 330)
                cursor.Skip();
        // A loop that read well but has no pieces counts as skipped too, so loops.size() plus
        // skippedLoops accounts for the declared loops up to the cap above.
        if (sound && !loop.empty())
            loops.push_back(std::move(loop));
        else
            ++skippedLoops;
        if (!sound)
            // Skip to the next loop's start, if there is one.
            while (!cursor.AtEnd() && cursor.Code() != 92 && cursor.Code() != 75 && cursor.Code() != 76)
                cursor.Skip();
    }
    // How the pattern is placed: the first of each group after the loops.
    bool seen[5] = {};
    while (!cursor.AtEnd() && cursor.Code() != 78) {
        const int code = cursor.Code();
        double value = 0;
        const int slot = code == 76 ? 0 : code == 52 ? 1 : code == 41 ? 2 : code == 77 ? 3 : -1;
        // The three tests run in this order on purpose. An unknown or repeated group is not taken,
        // so it is skipped by hand; a first one with an unusable value was already passed by
        // TakeNumber, so skipping again would lose a group. Its slot stays unseen, and a later
        // group of the same code can still supply the value.
        if (slot < 0 || seen[slot] || !cursor.TakeNumber(code, value)) {
            if (slot < 0 || seen[slot])
                cursor.Skip();
            continue;
        }
        seen[slot] = true;
        // The clamp bounds the value before it becomes an int. Further down, a scale that is zero
        // or enormous is ignored and the earlier patternScale stays.
        if (code == 76)
            patternType = int(std::clamp(value, -1.0, 3.0));
        else if (code == 52)
            patternAngle = value * kDegree;
        else if (code == 41 && value != 0 && std::fabs(value) < 1e12)
            patternScale = value;
        else if (code == 77)
            doubled = value != 0;
    }
    std::size_t lineCount = 0;
    if (!cursor.TakeCount(78, lineCount))
        return true;
    for (std::size_t i = 0; i < lineCount; ++i) {
        OdHatchPatternLine line;
        double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
        std::size_t dashCount = 0;
        // The groups must come in exactly this order; && stops at the first one that is missing,
        // and the dashes are then not read either.
        bool sound = cursor.TakeNumber(53, angle) && cursor.TakeNumber(43, baseX) && cursor.TakeNumber(44, baseY) &&
                     cursor.TakeNumber(45, offsetX) && cursor.TakeNumber(46, offsetY) &&
                     cursor.TakeCount(79, dashCount);
        for (std::size_t d = 0; sound && d < dashCount; ++d) {
            double dash = 0;
            sound = cursor.TakeNumber(49, dash);
            line.dashes.push_back(dash);
        }
        if (!sound) {
            // Part of a pattern would draw another one: the named pattern is drawn instead.
            patternLines.clear();
            break;
        }
        // Only the angle changes unit here. Base point, offset and dashes are taken over as the
        // groups give them.
        line.angle = angle * kDegree;
        line.basePoint = OdGePoint2d(baseX, baseY);
        line.patternOffset = OdGeVector2d(offsetX, offsetY);
        patternLines.push_back(std::move(line));
    }
    return true;
}

// Flattens each loop into one list of points in the order of its pieces. Neighbouring pieces both
// give their shared end, so points can repeat, and the last point is not joined back to the first:
// closing the outline is left to the caller. Loops with fewer than two points are dropped, so an
// index here need not match one in loops.
std::vector<std::vector<OdGePoint2d>> HatchGroups::Outlines(double tolerance) const
{
    std::vector<std::vector<OdGePoint2d>> outlines;
    outlines.reserve(loops.size());
    for (const Loop& loop : loops) {
        std::vector<OdGePoint2d> points;
        for (const Piece& piece : loop) {
            if (piece.kind == Piece::Kind::Points)
                points.insert(points.end(), piece.points.begin(), piece.points.end());
            else if (piece.kind == Piece::Kind::Arc)
                AddArcPoints(piece, tolerance, points);
            else if (piece.spline)
                AddSplinePoints(*piece.spline, tolerance, points);
        }
        if (points.size() >= 2)
            outlines.push_back(std::move(points));
    }
    return outlines;
}

OdGeMatrix3d HatchGroups::PlaneToWorld() const
{
    // The right-hand factor acts first: a point is lifted along the plane's own Z by the
    // elevation, then turned into world directions. Points passed in therefore have z = 0.
    return OdGeMatrix3d::planeToWorld(normal) * OdGeMatrix3d::translation(OdGeVector3d(0, 0, elevation));
}

OdGeExtents3d HatchGroups::WorldExtents() const
{
    // Tolerance 0 selects the fixed steps, one degree for arcs and 32 per spline span. With no
    // outlines the box comes back as it was constructed.
    OdGeExtents3d box;
    const OdGeMatrix3d toWorld = PlaneToWorld();
    // For the world's own plane the coordinates are used directly, without going through the
    // matrix.
    const bool plan = normal == OdGeVector3d(0, 0, 1);
    for (const auto& outline : Outlines(0.0))
        for (const OdGePoint2d& p : outline)
            box.addPoint(plan ? OdGePoint3d(p.x, p.y, elevation) : toWorld * OdGePoint3d(p.x, p.y, 0));
    return box;
}

namespace {

// What a transform of the drawing does within a hatch's plane: from the
// coordinates of its plane before to those of its plane after.
struct PlaneMap
{
    // Holds the elevation of both planes, so a point with z = 0 before lands on z = 0 after. That
    // is why Point can drop the third coordinate.
    OdGeMatrix3d toNew;
    double scale = 1.0;
    double turn = 0.0; // degrees the plane's X axis turns through
    bool mirrored = false;

    OdGePoint2d Point(double x, double y) const
    {
        const OdGePoint3d p = toNew.transformPoint(OdGePoint3d(x, y, 0));
        return OdGePoint2d(p.x, p.y);
    }
    OdGeVector2d Vector(double x, double y) const
    {
        // Vectors skip the matrix's translation, as offsets and axis directions must.
        const OdGeVector3d v = toNew.transformVector(OdGeVector3d(x, y, 0));
        return OdGeVector2d(v.x, v.y);
    }
    // A direction given in degrees from the plane's X axis; a mirror turns
    // it the other way round.
    double Angle(double degrees, double turnBy) const { return mirrored ? turnBy - degrees : degrees + turnBy; }
};

void SetNumber(DxfItem& item, double value)
{
    // The item keeps its kind: an Integer one takes the rounded value, so 44.6 is stored as 45.
    if (item.kind == DxfValueKind::Integer)
        item.integer = DxfItem::wholePartOf(std::round(value));
    else
        item.x = value;
}

// Walks a hatch's groups in order for changing them, as GroupCursor reads them.
class GroupEditor
{
public:
    GroupEditor(DxfItemList& groups, std::size_t from) : m_groups(groups), m_at(from) {}

    bool AtEnd() const { return m_at >= m_groups.size(); }
    int Code() const { return AtEnd() ? -1 : m_groups[m_at].code; }
    std::size_t At() const { return m_at; }
    void Skip() { ++m_at; }
    DxfItem* TakeNumber(int code)
    {
        // Unlike GroupCursor, a group with an unusable value is not stepped over here. The callers
        // give up on the whole change in that case, so nothing reads on from it.
        if (Code() != code || !IsNumber(m_groups[m_at]) || !std::isfinite(NumberOf(m_groups[m_at])))
            return nullptr;
        return &m_groups[m_at++];
    }
    bool TakeCount(int code, std::size_t& count)
    {
        const DxfItem* item = TakeNumber(code);
        if (!item || NumberOf(*item) < 0 || NumberOf(*item) != std::floor(NumberOf(*item)))
            return false;
        count = std::size_t(std::min(NumberOf(*item), 1e15));
        return true;
    }
    DxfItem* TakePoint(int code)
    {
        if (Code() != code || m_groups[m_at].kind != DxfValueKind::Point)
            return nullptr;
        DxfItem& item = m_groups[m_at++];
        return std::isfinite(item.x) && std::isfinite(item.y) ? &item : nullptr;
    }
    // Puts a group before the next one and steps over it.
    void Insert(const DxfItem& item)
    {
        // Inserting may move the whole list in memory, so pointers handed out by TakeNumber or
        // TakePoint must not be used after this call.
        m_groups.insert(m_groups.begin() + std::ptrdiff_t(m_at), item);
        ++m_at;
    }

private:
    DxfItemList& m_groups;
    std::size_t m_at;
};

// For positions in the plane, which take the full map with its translation. Only x and y are
// written; the item's z is left alone.
bool MovePoint(GroupEditor& editor, int code, const PlaneMap& map)
{
    DxfItem* item = editor.TakePoint(code);
    if (!item)
        return false;
    const OdGePoint2d p = map.Point(item->x, item->y);
    item->x = p.x;
    item->y = p.y;
    return true;
}

// For directions and for points given relative to another, such as an ellipse's axis end or a
// spline's tangents, which must turn and scale but not shift.
bool TurnVector(GroupEditor& editor, int code, const PlaneMap& map)
{
    DxfItem* item = editor.TakePoint(code);
    if (!item)
        return false;
    const OdGeVector2d v = map.Vector(item->x, item->y);
    item->x = v.x;
    item->y = v.y;
    return true;
}

// The two angles of an arc or elliptic edge and its direction flag, which
// follows them when it is there. A clockwise edge keeps its angles as their
// complements to a full turn; a mirror makes the edge run the other way.
bool TurnEdgeAngles(GroupEditor& editor, const PlaneMap& map, double turnBy)
{
    DxfItem* start = editor.TakeNumber(50);
    DxfItem* end = start ? editor.TakeNumber(51) : nullptr;
    if (!end)
        return false;
    DxfItem* flag = editor.Code() == 73 ? editor.TakeNumber(73) : nullptr;
    if (editor.Code() == 73 && !flag)
        return false;
    const bool counterClockwise = !flag || NumberOf(*flag) != 0;
    // These two undo and redo the complement. For a counter-clockwise edge from 30 to 90 mirrored
    // with a turn of 180, the true angles become 150 and 90; the edge now runs clockwise, so 210
    // and 270 are stored with flag 0.
    const auto actual = [&](double stored) { return counterClockwise ? stored : 360.0 - stored; };
    const bool turnsCounterClockwise = map.mirrored ? !counterClockwise : counterClockwise;
    const auto stored = [&](double angle) { return turnsCounterClockwise ? angle : 360.0 - angle; };
    double from = stored(map.Angle(actual(NumberOf(*start)), turnBy));
    double to = stored(map.Angle(actual(NumberOf(*end)), turnBy));
    // The same sweep from an angle kept within a turn either way, so that
    // repeated turns do not pile up; an angle already there stays as it was.
    if (std::fabs(from) > 360.0) {
        // Both angles lose the same whole turns, so their difference holds: 400 to 460 becomes 40
        // to 100. Since floor rounds down, -370 goes to 350.
        const double whole = 360.0 * std::floor(from / 360.0);
        from -= whole;
        to -= whole;
    }
    SetNumber(*start, from);
    SetNumber(*end, to);
    // A missing flag means counter-clockwise to the reader, so an edge that now runs clockwise
    // needs one written. It goes right after group 51, where ReadEdge looks for it, and comes last
    // because it invalidates start and end.
    if (flag)
        SetNumber(*flag, turnsCounterClockwise ? 1 : 0);
    else if (!turnsCounterClockwise)
        editor.Insert(DxfItem::makeInt(73, 0));
    return true;
}

bool TransformEdge(GroupEditor& editor, const PlaneMap& map)
{
    const DxfItem* type = editor.TakeNumber(72);
    if (!type)
        return false;
    const double kind = NumberOf(*type);
    if (kind == 1)
        return MovePoint(editor, 10, map) && MovePoint(editor, 11, map);
    if (kind == 2) {
        if (!MovePoint(editor, 10, map))
            return false;
        DxfItem* radius = editor.TakeNumber(40);
        if (!radius)
            return false;
        SetNumber(*radius, NumberOf(*radius) * map.scale);
        return TurnEdgeAngles(editor, map, map.turn);
    }
    // The ratio is only stepped over, as a uniform scale leaves it unchanged. Mirrored, a
    // counter-clockwise edge from 0 to 90 is stored as 360 to 450 with flag 0, which reads back as
    // going clockwise from 0 to -90.
    if (kind == 3) {
        // The angles are taken from the major axis, which turns with the
        // edge: only a mirror changes them.
        return MovePoint(editor, 10, map) && TurnVector(editor, 11, map) && editor.TakeNumber(40) &&
               TurnEdgeAngles(editor, map, 0.0);
    }
    if (kind == 4) {
        if (!editor.TakeNumber(94))
            return false;
        if (editor.Code() == 73 && !editor.TakeNumber(73))
            return false;
        if (editor.Code() == 74 && !editor.TakeNumber(74))
            return false;
        std::size_t knots = 0, controls = 0;
        if (!editor.TakeCount(95, knots) || !editor.TakeCount(96, controls))
            return false;
        // Knots and weights are passed unchanged: moving the control points with a uniform scale
        // moves the whole curve.
        while (editor.Code() == 40)
            if (!editor.TakeNumber(40))
                return false;
        while (editor.Code() == 10) {
            if (!MovePoint(editor, 10, map))
                return false;
            if (editor.Code() == 42 && !editor.TakeNumber(42))
                return false;
        }
        std::size_t fits = 0;
        if (editor.TakeCount(97, fits)) {
            while (editor.Code() == 11)
                if (!MovePoint(editor, 11, map))
                    return false;
            if (editor.Code() == 12 && !TurnVector(editor, 12, map))
                return false;
            if (editor.Code() == 13 && !TurnVector(editor, 13, map))
                return false;
        }
        return true;
    }
    return false;
}

bool TransformLoop(GroupEditor& editor, const PlaneMap& map)
{
    const DxfItem* flags = editor.TakeNumber(92);
    if (!flags)
        return false;
    if ((std::int64_t(NumberOf(*flags)) & 2) != 0) {
        if (editor.Code() == 72 && !editor.TakeNumber(72))
            return false;
        if (editor.Code() == 73 && !editor.TakeNumber(73))
            return false;
        std::size_t count = 0;
        if (!editor.TakeCount(93, count))
            return false;
        // The points are not counted again, because Transform lets in only lists whose loops Read
        // has already matched against their counts.
        while (editor.Code() == 10) {
            if (!MovePoint(editor, 10, map))
                return false;
            if (editor.Code() == 42) {
                // A mirrored arc bends to the other side of its chord.
                DxfItem* bulge = editor.TakeNumber(42);
                if (!bulge)
                    return false;
                if (map.mirrored)
                    SetNumber(*bulge, -NumberOf(*bulge));
            }
        }
    } else {
        std::size_t edges = 0;
        if (!editor.TakeCount(93, edges))
            return false;
        for (std::size_t e = 0; e < edges; ++e)
            if (!TransformEdge(editor, map))
                return false;
    }
    std::size_t sources = 0;
    // The references to source objects are stepped over and stay in the list as they were.
    if (editor.TakeCount(97, sources))
        while (editor.Code() == 330)
            editor.Skip();
    return true;
}

// One line of the pattern as the hatch holds it: its angle, a point it runs
// through, the offset to the next line and its dashes, all in the plane.
bool TransformPatternLine(GroupEditor& editor, const PlaneMap& map)
{
    DxfItem* angle = editor.TakeNumber(53);
    DxfItem* baseX = angle ? editor.TakeNumber(43) : nullptr;
    DxfItem* baseY = baseX ? editor.TakeNumber(44) : nullptr;
    DxfItem* offsetX = baseY ? editor.TakeNumber(45) : nullptr;
    DxfItem* offsetY = offsetX ? editor.TakeNumber(46) : nullptr;
    std::size_t dashes = 0;
    if (!offsetY || !editor.TakeCount(79, dashes))
        return false;
    // The first writes happen only after all six leading groups were found. The pointers stay
    // valid meanwhile, since nothing is inserted while a pattern line is handled.
    SetNumber(*angle, map.Angle(NumberOf(*angle), map.turn));
    const OdGePoint2d base = map.Point(NumberOf(*baseX), NumberOf(*baseY));
    SetNumber(*baseX, base.x);
    SetNumber(*baseY, base.y);
    const OdGeVector2d offset = map.Vector(NumberOf(*offsetX), NumberOf(*offsetY));
    SetNumber(*offsetX, offset.x);
    SetNumber(*offsetY, offset.y);
    // Dashes are lengths along the line, so they scale but are not affected by a turn or mirror.
    for (std::size_t d = 0; d < dashes; ++d) {
        DxfItem* dash = editor.TakeNumber(49);
        if (!dash)
            return false;
        SetNumber(*dash, NumberOf(*dash) * map.scale);
    }
    return true;
}

bool TransformHatchBody(DxfItemList& groups, std::size_t from, const PlaneMap& map, const OdGeVector3d& normal,
                        double elevation)
{
    GroupEditor editor(groups, from);
    // The plane, up to the number of loops.
    std::size_t loopCount = 0;
    std::size_t elevationAt = from;
    bool normalGiven = false;
    while (true) {
        const int code = editor.Code();
        if (code == 10) {
            DxfItem* point = editor.TakePoint(10);
            if (!point)
                return false;
            point->x = 0;
            point->y = 0;
            point->z = elevation;
            point->is3d = true;
            // Remembers the place right after the elevation point, where a normal goes if the list
            // has none.
            elevationAt = editor.At();
        } else if (code == 210) {
            DxfItem* direction = editor.TakePoint(210);
            if (!direction)
                return false;
            direction->x = normal.x;
            direction->y = normal.y;
            direction->z = normal.z;
            direction->is3d = true;
            normalGiven = true;
        } else if (code == 91) {
            if (!editor.TakeCount(91, loopCount))
                return false;
            break;
        } else if (code < 0 || code >= 1000) {
            // Running out of groups or reaching extended data before the loop count means there is
            // nothing that can be changed as a whole.
            return false;
        } else {
            editor.Skip();
        }
    }
    for (std::size_t i = 0; i < loopCount; ++i)
        if (!TransformLoop(editor, map))
            return false;
    // The pattern and the seed points; extended data from 1000 on is left.
    bool angleSeen = false, scaleSeen = false;
    // As in Read, only the first 52 and the first 41 after the loops are the pattern's angle and
    // scale; later ones are skipped untouched.
    while (!editor.AtEnd() && editor.Code() < 1000) {
        const int code = editor.Code();
        if (code == 52 && !angleSeen) {
            DxfItem* angle = editor.TakeNumber(52);
            if (!angle)
                return false;
            SetNumber(*angle, map.Angle(NumberOf(*angle), map.turn));
            angleSeen = true;
        } else if (code == 41 && !scaleSeen) {
            DxfItem* scale = editor.TakeNumber(41);
            if (!scale)
                return false;
            SetNumber(*scale, NumberOf(*scale) * map.scale);
            scaleSeen = true;
        } else if (code == 78) {
            std::size_t lines = 0;
            if (!editor.TakeCount(78, lines))
                return false;
            for (std::size_t l = 0; l < lines; ++l)
                if (!TransformPatternLine(editor, map))
                    return false;
        } else if (code == 98) {
            std::size_t seeds = 0;
            if (!editor.TakeCount(98, seeds))
                return false;
            for (std::size_t s = 0; s < seeds; ++s)
                if (!MovePoint(editor, 10, map))
                    return false;
        } else if (code == 460) {
            // A gradient's angle, in radians.
            DxfItem* angle = editor.TakeNumber(460);
            if (!angle)
                return false;
            // The map works in degrees, so the angle is converted there and back.
            SetNumber(*angle, map.Angle(NumberOf(*angle) / kDegree, map.turn) * kDegree);
        } else {
            editor.Skip();
        }
    }
    // A list without a 210 describes the plane with normal (0, 0, 1), so one is added only when
    // the new normal differs. Direction flags inserted on the way all lie behind elevationAt, so
    // that index still holds, and adding the normal last keeps the editor's position from
    // shifting.
    if (!normalGiven && normal != OdGeVector3d(0, 0, 1))
        groups.insert(groups.begin() + std::ptrdiff_t(elevationAt),
                      DxfItem::makePoint(210, normal.x, normal.y, normal.z));
    return true;
}

} // namespace

// Moves a hatch as a whole or not at all: false leaves the groups exactly as they were. A skipped
// loop refuses the change, since it would stay behind while the others move, and so does a scale
// that is not uniform, under which a circular arc would no longer be one.
bool HatchGroups::Transform(DxfItemList& groups, const OdGeMatrix3d& transform)
{
    HatchGroups hatch;
    if (!hatch.Read(groups) || hatch.skippedLoops != 0 || !oddbIsUniformScale(transform))
        return false;
    const OdGeVector3d turned = transform.transformVector(hatch.normal);
    const double length = turned.length();
    if (!std::isfinite(length) || !(length > 0))
        return false;
    // Only the new plane is set on this object, so that PlaneToWorld can be used for it; its loops
    // stay empty.
    HatchGroups placed;
    placed.normal = turned / length;
    const OdGePoint3d origin = transform.transformPoint(hatch.PlaneToWorld().transformPoint(OdGePoint3d(0, 0, 0)));
    // The elevation is the distance of the moved plane from the world origin along its new normal.
    // The old plane origin may shift sideways within the plane as well, and toNew carries that
    // part.
    placed.elevation = OdGeVector3d(origin.x, origin.y, origin.z).dotProduct(placed.normal);
    PlaneMap map;
    try {
        // Read from right to left: old plane to world, the drawing's transform, world to new
        // plane.
        map.toNew = placed.PlaneToWorld().inverse() * transform * hatch.PlaneToWorld();
    } catch (const OdError&) {
        return false;
    }
    const OdGeVector3d x = map.toNew.transformVector(OdGeVector3d(1, 0, 0));
    const OdGeVector3d y = map.toNew.transformVector(OdGeVector3d(0, 1, 0));
    map.scale = x.length();
    // The sign of the 2 by 2 determinant tells a mirror. With x going to (-1, 0) and y staying (0,
    // 1) it is -1, so the map is mirrored, and the turn below comes to 180 degrees.
    map.mirrored = x.x * y.y - x.y * y.x < 0;
    map.turn = std::atan2(x.y, x.x) / kDegree;
    if (!std::isfinite(map.scale) || !(map.scale > 0) || !std::isfinite(placed.elevation))
        return false;
    std::size_t marker = 0;
    while (marker < groups.size() &&
           !(groups[marker].code == 100 && groups[marker].text.iCompare(OdString(u"AcDbHatch")) == 0))
        ++marker;
    // The edits go into a copy because a failure can come halfway through, with some loops already
    // moved.
    DxfItemList changed = groups;
    if (!TransformHatchBody(changed, marker + 1, map, placed.normal, placed.elevation))
        return false;
    groups = std::move(changed);
    return true;
}
