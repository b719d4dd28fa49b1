#include "platform/drawing/db/HatchGroups.h"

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
        const OdGeVector2d major(axisEnd.x, axisEnd.y);
        if (!(major.length() > 0))
            return false;
        // The groups give angles; the ellipse is drawn by its parameter.
        const auto toParameter = [ratio](double angle) {
            const double t = std::atan2(std::sin(angle) / ratio, std::cos(angle));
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
        cursor.TakeNumber(73, flag);
        cursor.TakeNumber(74, flag);
        if (!cursor.TakeCount(95, knotCount) || !cursor.TakeCount(96, controlCount))
            return false;
        std::vector<double> knots;
        double knot = 0;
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
            if (cursor.Code() == 42) {
                if (!cursor.TakeNumber(42, weight))
                    return false;
                weights.push_back(weight);
            }
        }
        std::vector<OdGePoint3d> fitPoints;
        std::size_t fitCount = 0;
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
        sound = cursor.TakePoint(10, point) && sound;
        double bulge = 0;
        if (cursor.Code() == 42)
            sound = cursor.TakeNumber(42, bulge) && sound;
        points.push_back(point);
        bulges.push_back(bulge);
    }
    if (!sound || points.size() != count || points.size() < 2)
        return false;
    // Straight runs are one piece each; a bulge makes its segment an arc.
    HatchGroups::Piece run;
    for (std::size_t i = 0; i < points.size(); ++i) {
        run.points.push_back(points[i]);
        const OdGePoint2d& to = points[(i + 1) % points.size()];
        const OdGeVector2d chord(to.x - points[i].x, to.y - points[i].y);
        const double length = chord.length();
        if (bulges[i] == 0 || !(length > 0))
            continue;
        loop.push_back(std::move(run));
        run = HatchGroups::Piece();
        // A bulge is the tangent of a quarter of the arc's angle.
        const double angle = 4 * std::atan(bulges[i]);
        const double radius = length / (2 * std::sin(angle / 2));
        const OdGeVector2d left(-chord.y / length, chord.x / length);
        const double along = radius * std::cos(angle / 2);
        const OdGePoint2d centre(points[i].x + chord.x / 2 + left.x * along,
                                 points[i].y + chord.y / 2 + left.y * along);
        const double start = std::atan2(points[i].y - centre.y, points[i].x - centre.x);
        loop.push_back(ArcPiece(centre, OdGeVector2d(std::fabs(radius), 0), 1.0, start, angle));
    }
    if (!run.points.empty())
        loop.push_back(std::move(run));
    return true;
}

void AddArcPoints(const HatchGroups::Piece& arc, double tolerance, std::vector<OdGePoint2d>& out)
{
    const OdGeVector2d minor(-arc.major.y * arc.ratio, arc.major.x * arc.ratio);
    const double radius = std::max(arc.major.length(), minor.length());
    // The chord of an angle step a strays radius·(1 - cos(a/2)) from the curve.
    double step = kDegree;
    if (tolerance > 0 && radius > tolerance)
        step = std::max(2 * std::acos(1 - tolerance / radius), kFullTurn / kMostChords);
    else if (tolerance > 0)
        step = kFullTurn / 4;
    const int chords = std::clamp(int(std::ceil(std::fabs(arc.sweep) / step)), 1, kMostChords);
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
    const std::size_t spans = std::max<std::size_t>(1, spline.spanBreaks().size());
    const int perSpan = tolerance > 0 ? std::clamp(int(std::sqrt(size / tolerance) / double(spans)) + 1, 1, 64) : 32;
    for (double t : spline.sampleParams(perSpan)) {
        const OdGePoint3d p = spline.evalPoint(t);
        out.emplace_back(p.x, p.y);
    }
}

} // namespace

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
            const OdGeVector3d n(direction->x, direction->y, direction->z);
            if (direction->kind == DxfValueKind::Point && std::isfinite(n.length()) && n.length() > 1e-12)
                normal = n / n.length();
        } else if (code == 2) {
            patternName = cursor.Take(2)->text;
        } else if (code == 70) {
            double flag = 0;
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
        if (!cursor.TakeNumber(92, flags)) {
            skippedLoops += int(std::min<std::size_t>(loopCount - i, 1000000));
            break;
        }
        Loop loop;
        bool sound = true;
        if ((std::int64_t(flags) & 2) != 0) {
            sound = ReadPolylineLoop(cursor, loop);
        } else {
            std::size_t edges = 0;
            sound = cursor.TakeCount(93, edges);
            for (std::size_t e = 0; sound && e < edges; ++e)
                sound = ReadEdge(cursor, loop);
        }
        // The objects the loop was made from are not needed to draw it.
        std::size_t sources = 0;
        if (cursor.TakeCount(97, sources))
            while (cursor.Code() == 330)
                cursor.Skip();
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
        if (slot < 0 || seen[slot] || !cursor.TakeNumber(code, value)) {
            if (slot < 0 || seen[slot])
                cursor.Skip();
            continue;
        }
        seen[slot] = true;
        if (code == 76)
            patternType = int(std::clamp(value, -1.0, 3.0));
        else if (code == 52)
            patternAngle = value * kDegree;
        else if (code == 41 && value != 0 && std::fabs(value) < 1e12)
            patternScale = value;
        else if (code == 77)
            doubled = value != 0;
    }
    return true;
}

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
    return OdGeMatrix3d::planeToWorld(normal) * OdGeMatrix3d::translation(OdGeVector3d(0, 0, elevation));
}

OdGeExtents3d HatchGroups::WorldExtents() const
{
    OdGeExtents3d box;
    const OdGeMatrix3d toWorld = PlaneToWorld();
    const bool plan = normal == OdGeVector3d(0, 0, 1);
    for (const auto& outline : Outlines(0.0))
        for (const OdGePoint2d& p : outline)
            box.addPoint(plan ? OdGePoint3d(p.x, p.y, elevation) : toWorld * OdGePoint3d(p.x, p.y, 0));
    return box;
}
