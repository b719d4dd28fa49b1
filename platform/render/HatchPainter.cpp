#include "platform/render/HatchPainter.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Chords of curves stray at most this far from them on the screen.
constexpr double kTolerancePixels = 0.3;
// Dashes whose whole cycle is shorter on the screen are drawn as one line.
constexpr double kShortestCyclePixels = 2.0;
// A line of more cycles than this is drawn as one line.
constexpr double kMostCycles = 100000;
// A hatch whose loops cross its pattern lines more often than this is
// filled instead: the lines would cost too much memory and time.
constexpr std::size_t kMostCrossings = 2000000;
// Loops reaching further than this many pixels beyond the view are cut at
// that distance: the painter's own arithmetic holds far smaller numbers.
constexpr double kReachPixels = 4096;

// The part of a closed outline within `rect` (one side of the rect after
// another): a point inside the outline and the rect stays inside the cut
// one, so the even-odd rule gives the same area within the rect.
std::vector<QPointF> CutTo(const std::vector<QPointF>& outline, const QRectF& rect)
{
    std::vector<QPointF> points = outline, kept;
    const auto cut = [&](auto inside, auto crossing) {
        kept.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF& a = points[i];
            const QPointF& b = points[(i + 1) % points.size()];
            if (inside(a))
                kept.push_back(a);
            if (inside(a) != inside(b))
                kept.push_back(crossing(a, b));
        }
        points.swap(kept);
    };
    const auto atX = [](double x) {
        return [x](const QPointF& a, const QPointF& b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    const auto atY = [](double y) {
        return [y](const QPointF& a, const QPointF& b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    cut([&](const QPointF& p) { return p.x() >= rect.left(); }, atX(rect.left()));
    cut([&](const QPointF& p) { return p.x() <= rect.right(); }, atX(rect.right()));
    cut([&](const QPointF& p) { return p.y() >= rect.top(); }, atY(rect.top()));
    cut([&](const QPointF& p) { return p.y() <= rect.bottom(); }, atY(rect.bottom()));
    return points;
}

double Dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF Turned(double x, double y, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return QPointF(x * c - y * s, x * s + y * c);
}

// The hatch's plane near its loops mapped to the screen as origin and axes.
struct PlaneMapping
{
    OdGePoint2d origin;
    QPointF screenOrigin, perX, perY;
    QPointF operator()(double x, double y) const
    {
        const double dx = x - origin.x, dy = y - origin.y;
        return screenOrigin + perX * dx + perY * dy;
    }
    QPointF Vector(double x, double y) const { return perX * x + perY * y; }
};

// Where the line from `from` along `along` lies within `rect`: the range of
// its parameter; false when it misses.
bool WithinRect(const QPointF& from, const QPointF& along, const QRectF& rect, double& low, double& high)
{
    low = -1e300;
    high = 1e300;
    const double starts[2] = {from.x(), from.y()};
    const double steps[2] = {along.x(), along.y()};
    const double lows[2] = {rect.left(), rect.top()};
    const double highs[2] = {rect.right(), rect.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (steps[axis] == 0) {
            if (starts[axis] < lows[axis] || starts[axis] > highs[axis])
                return false;
            continue;
        }
        double a = (lows[axis] - starts[axis]) / steps[axis];
        double b = (highs[axis] - starts[axis]) / steps[axis];
        if (a > b)
            std::swap(a, b);
        low = std::max(low, a);
        high = std::min(high, b);
    }
    return low < high;
}

// One family of parallel pattern lines on the screen: line k runs through
// base + k·offset along `along` (the screen length of a unit of the
// pattern), with its dashes counted from there.
struct Family
{
    QPointF base, offset, along;
    std::vector<double> dashes; // in the hatch's units
};

// Adds the pieces of a line between `from` and `to` (along its parameter)
// that its dashes draw.
void AddDashes(const Family& family, const QPointF& lineBase, double from, double to, std::vector<QLineF>& lines,
               std::vector<QPointF>& dots)
{
    const auto at = [&](double s) { return lineBase + family.along * s; };
    double cycle = 0;
    for (double dash : family.dashes)
        cycle += std::fabs(dash);
    const double pixelsPerUnit = std::hypot(family.along.x(), family.along.y());
    if (family.dashes.empty() || !(cycle * pixelsPerUnit >= kShortestCyclePixels) ||
        (to - from) / cycle > kMostCycles) {
        lines.emplace_back(at(from), at(to));
        return;
    }
    double position = std::floor(from / cycle) * cycle;
    // Counted as well, so that positions too large to grow by a cycle end.
    for (double cycles = 0; position < to && cycles <= kMostCycles + 1; ++cycles) {
        for (double dash : family.dashes) {
            const double end = position + std::fabs(dash);
            if (dash > 0 && end > from && position < to)
                lines.emplace_back(at(std::max(position, from)), at(std::min(end, to)));
            else if (dash == 0 && position >= from && position <= to)
                dots.push_back(at(position));
            position = end;
            if (position >= to)
                break;
        }
    }
}

// The pattern lines of one family within the outlines (even-odd) and the
// visible area; false when they would lie too close together to be drawn
// as lines, or be too many.
bool AddFamily(const Family& family, const std::vector<std::vector<QPointF>>& outlines, const QRectF& visible,
               std::vector<QLineF>& lines, std::vector<QPointF>& dots)
{
    const double length = std::hypot(family.along.x(), family.along.y());
    if (!(length > 0) || !std::isfinite(length))
        return true; // no line to draw
    const QPointF across(-family.along.y() / length, family.along.x() / length);
    double step = Dot(family.offset, across);
    QPointF offset = family.offset;
    if (step < 0) {
        step = -step;
        offset = -offset;
    }
    if (!(step >= HatchPainter::kDensestPixels))
        return false;
    // The lines that cross both the outlines and the visible area.
    const double first = Dot(family.base, across);
    double low = 1e300, high = -1e300;
    for (const auto& outline : outlines)
        for (const QPointF& p : outline) {
            low = std::min(low, Dot(p, across));
            high = std::max(high, Dot(p, across));
        }
    double viewLow = 1e300, viewHigh = -1e300;
    for (const QPointF& corner : {visible.topLeft(), visible.topRight(), visible.bottomLeft(), visible.bottomRight()}) {
        viewLow = std::min(viewLow, Dot(corner, across));
        viewHigh = std::max(viewHigh, Dot(corner, across));
    }
    low = std::max(low, viewLow);
    high = std::min(high, viewHigh);
    if (!(low <= high))
        return true;
    const double lowest = std::ceil((low - first) / step), highest = std::floor((high - first) / step);
    if (!(highest - lowest < double(HatchPainter::kMostLines)))
        return false;
    if (highest < lowest)
        return true;
    const auto firstLine = std::int64_t(lowest), lastLine = std::int64_t(highest);
    // Where each outline edge crosses each line, as (line, parameter).
    std::vector<std::pair<std::int64_t, double>> crossings;
    const double alongSquared = length * length;
    for (const auto& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const QPointF& p = outline[i];
            const QPointF& q = outline[(i + 1) % outline.size()];
            const double cp = Dot(p, across) - first, cq = Dot(q, across) - first;
            if (cp == cq)
                continue;
            // Each line counts the edge once: its lower end in, its upper out.
            const double lo = std::min(cp, cq), hi = std::max(cp, cq);
            const std::int64_t from = std::max(firstLine, std::int64_t(std::ceil(lo / step)));
            const std::int64_t to = std::min(lastLine, std::int64_t(std::ceil(hi / step)) - 1);
            if (to >= from && crossings.size() + std::size_t(to - from + 1) > kMostCrossings)
                return false; // a loop too intricate to cut into lines now
            for (std::int64_t k = from; k <= to; ++k) {
                const double t = (double(k) * step - cp) / (cq - cp);
                const QPointF crossing = p + (q - p) * t;
                const QPointF lineBase = family.base + offset * double(k);
                crossings.emplace_back(k, Dot(crossing - lineBase, family.along) / alongSquared);
            }
        }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size();) {
        const std::int64_t k = crossings[i].first;
        std::size_t end = i;
        while (end < crossings.size() && crossings[end].first == k)
            ++end;
        const QPointF lineBase = family.base + offset * double(k);
        double inLow = 0, inHigh = 0;
        if (WithinRect(lineBase, family.along, visible, inLow, inHigh))
            for (std::size_t j = i; j + 1 < end; j += 2) {
                const double from = std::max(crossings[j].second, inLow);
                const double to = std::min(crossings[j + 1].second, inHigh);
                if (from < to)
                    AddDashes(family, lineBase, from, to, lines, dots);
            }
        i = end;
    }
    return true;
}

// Fills the area without smoothing its edges: smoothing a loop of many
// crossing edges costs far more, and a fill's edge is within a pixel anyway.
void Fill(QPainter& painter, const QPainterPath& area, const QColor& colour)
{
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(area, colour);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace

OdHatchPattern HatchPainter::UserDefinedPattern(bool doubled)
{
    OdHatchPattern pattern(1);
    pattern[0].patternOffset = OdGeVector2d(0, 1);
    if (doubled) {
        pattern.push_back(pattern[0]);
        pattern[1].angle = std::acos(0.0);
    }
    return pattern;
}

bool HatchPainter::Draw(QPainter& painter, const HatchGroups& hatch,
                        const std::function<QPointF(const OdGePoint2d&)>& planeToScreen, const QRectF& visible,
                        const QColor& colour, bool fillsOn, const OdHatchPattern* pattern)
{
    // The mapping near the loops: from their middle, a span of their size each way.
    const std::vector<std::vector<OdGePoint2d>> coarse = hatch.Outlines(0.0);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& outline : coarse)
        for (const OdGePoint2d& p : outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    if (!(minX <= maxX && minY <= maxY))
        return false;
    PlaneMapping map;
    map.origin = OdGePoint2d((minX + maxX) / 2, (minY + maxY) / 2);
    const double span = std::max({maxX - minX, maxY - minY, 1e-9});
    map.screenOrigin = planeToScreen(map.origin);
    map.perX = (planeToScreen(OdGePoint2d(map.origin.x + span, map.origin.y)) - map.screenOrigin) / span;
    map.perY = (planeToScreen(OdGePoint2d(map.origin.x, map.origin.y + span)) - map.screenOrigin) / span;
    const double pixelsPerUnit =
        std::max(std::hypot(map.perX.x(), map.perX.y()), std::hypot(map.perY.x(), map.perY.y()));
    if (!std::isfinite(pixelsPerUnit) || !std::isfinite(map.screenOrigin.x()) || !std::isfinite(map.screenOrigin.y()))
        return false;

    // The whole hatch under a pixel: one point.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const QPointF& corner : {map(minX, minY), map(maxX, minY), map(minX, maxY), map(maxX, maxY)}) {
        left = std::min(left, corner.x());
        right = std::max(right, corner.x());
        top = std::min(top, corner.y());
        bottom = std::max(bottom, corner.y());
    }
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    if (!box.adjusted(-1, -1, 1, 1).intersects(visible))
        return true; // out of view
    if (box.width() < 1.0 && box.height() < 1.0) {
        painter.drawPoint(box.topLeft());
        return true;
    }

    // Loops of straight pieces only are the same at any tolerance.
    const bool curved = std::any_of(hatch.loops.begin(), hatch.loops.end(), [](const HatchGroups::Loop& loop) {
        return std::any_of(loop.begin(), loop.end(), [](const HatchGroups::Piece& piece) {
            return piece.kind != HatchGroups::Piece::Kind::Points;
        });
    });
    const QRectF reach = visible.adjusted(-kReachPixels, -kReachPixels, kReachPixels, kReachPixels);
    std::vector<std::vector<QPointF>> outlines;
    for (const auto& outline : curved&& pixelsPerUnit > 0 ? hatch.Outlines(kTolerancePixels / pixelsPerUnit) : coarse) {
        std::vector<QPointF> onScreen;
        onScreen.reserve(outline.size());
        for (const OdGePoint2d& p : outline)
            onScreen.push_back(map(p.x, p.y));
        // A loop beyond the reach of numbers on the screen is left out.
        if (!std::all_of(onScreen.begin(), onScreen.end(),
                         [](const QPointF& q) { return std::isfinite(q.x()) && std::isfinite(q.y()); }))
            continue;
        if (!reach.contains(box))
            onScreen = CutTo(onScreen, reach);
        if (onScreen.size() >= 2)
            outlines.push_back(std::move(onScreen));
    }
    if (outlines.empty())
        return true;
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    for (const auto& outline : outlines) {
        area.moveTo(outline.front());
        for (std::size_t i = 1; i < outline.size(); ++i)
            area.lineTo(outline[i]);
        area.closeSubpath();
    }
    const bool ownLines = !hatch.patternLines.empty();
    const bool solid = hatch.solid || (!ownLines && pattern && pattern->empty());
    if (!fillsOn || (!solid && !pattern && !ownLines)) {
        painter.drawPath(area);
        return true;
    }
    if (solid) {
        Fill(painter, area, colour);
        return true;
    }
    std::vector<QLineF> lines;
    std::vector<QPointF> dots;
    // Lines the hatch keeps lie in its plane as they are, turned and scaled
    // already: they move with the hatch.
    for (const OdHatchPatternLine& line : hatch.patternLines) {
        Family family;
        family.base = map(line.basePoint.x, line.basePoint.y);
        family.offset = map.Vector(line.patternOffset.x, line.patternOffset.y);
        family.along = map.Vector(std::cos(line.angle), std::sin(line.angle));
        family.dashes = line.dashes;
        if (!AddFamily(family, outlines, visible, lines, dots)) {
            Fill(painter, area, colour);
            return true;
        }
    }
    static const OdHatchPattern kNone;
    for (const OdHatchPatternLine& line : ownLines ? kNone : *pattern) {
        // The pattern turned by the hatch's angle and scaled by its scale;
        // a line's offset and dashes are in its own direction.
        const double angle = line.angle + hatch.patternAngle;
        const double scale = hatch.patternScale;
        Family family;
        const QPointF base = Turned(line.basePoint.x * scale, line.basePoint.y * scale, hatch.patternAngle);
        const QPointF offset = Turned(line.patternOffset.x * scale, line.patternOffset.y * scale, angle);
        family.base = map(base.x(), base.y());
        family.offset = map.Vector(offset.x(), offset.y());
        family.along = map.Vector(std::cos(angle), std::sin(angle));
        for (double dash : line.dashes)
            family.dashes.push_back(dash * std::fabs(scale));
        if (!AddFamily(family, outlines, visible, lines, dots)) {
            // Too dense to show as lines: the area they cover.
            Fill(painter, area, colour);
            return true;
        }
    }
    if (!lines.empty())
        painter.drawLines(lines.data(), int(lines.size()));
    if (!dots.empty())
        painter.drawPoints(dots.data(), int(dots.size()));
    return true;
}
