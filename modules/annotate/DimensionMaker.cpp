/*
 * Turns a dimension draft into a DIMENSION entity and the lines, arcs, arrowheads and text that
 * show it. AddDimension starts from a draft and the current style; RemakeDimension first reads a
 * draft back out of an existing dimension with DraftOf and uses that dimension's own style. Both
 * go through DrawDraft, which measures the draft and then hands it to the picture function for its
 * kind, collecting entities in a Picture in memory. Only when that succeeds is a block filled, so
 * a draft that cannot be measured leaves the drawing untouched. DimensionGroups then files the
 * same points, the block name and the measurement as DXF groups, which DraftOf relies on later.
 */
#include "modules/annotate/DimensionMaker.h"

#include "modules/annotate/BlockContents.h"
#include "modules/annotate/DimensionStyleValues.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QString>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A zero vector gives the x axis, so callers can normalise the difference of two coinciding points
// without dividing by zero.
OdGeVector3d Unit(const OdGeVector3d& v)
{
    const double length = v.length();
    return length > 0 ? v / length : OdGeVector3d(1, 0, 0);
}

OdGeVector3d Direction(double angle)
{
    // The angle is in radians in the XY plane, as are the angles in the drawing functions; degrees
    // appear only in filed groups and in angular measurements.
    return {std::cos(angle), std::sin(angle), 0};
}

OdGeVector3d Left(const OdGeVector3d& v)
{
    // A quarter turn counter-clockwise that drops z, so a flat unit vector stays a unit vector.
    // (1, 0) becomes (0, 1).
    return {-v.y, v.x, 0};
}

double AngleOf(const OdGeVector3d& v)
{
    // The result lies between -pi and pi, so differences of two such angles are passed through
    // Wrapped before they are compared as sweeps.
    return std::atan2(v.y, v.x);
}

// An angle in [0, 2 pi).
double Wrapped(double angle)
{
    // fmod keeps the sign of its argument, so a negative remainder needs one more turn: -90
    // degrees comes out as 270.
    angle = std::fmod(angle, 2 * std::numbers::pi);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// A text direction that reads from left to right: within (-90, 90] degrees.
double Readable(double angle)
{
    angle = Wrapped(angle);
    // Directions on the left half are turned round: 135 degrees becomes -45 and 270 becomes 90.
    // The small tolerance keeps a vertical text at 90 when rounding puts it a hair above.
    // Directions past 270 are left as they are, so 300 is returned and not -60.
    if (angle > std::numbers::pi / 2 + 1e-9 && angle <= 3 * std::numbers::pi / 2 + 1e-9)
        angle -= std::numbers::pi;
    return angle;
}

// The entities of a dimension's picture, made in its block's coordinates
// (those of the drawing), on layer 0 in the dimension's own colour.
class Picture
{
public:
    // Both arguments are kept by reference, so the database and the style must outlive the
    // picture.
    Picture(OdDbDatabase& database, const DimensionStyleValues& style) : m_database(database), m_style(style) {}

    void line(const OdGePoint3d& a, const OdGePoint3d& b)
    {
        // Segments without length are dropped here, which lets the picture functions pass
        // coinciding points, such as a knee that falls on the end of a leader.
        if (a.distanceTo(b) <= 0)
            return;
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        own(line.get());
    }

    void arc(const OdGePoint3d& centre, double radius, double from, double to)
    {
        // Written as a negation so that a NaN radius is refused along with zero and negative ones.
        if (!(radius > 0))
            return;
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(centre);
        arc->setRadius(radius);
        arc->setStartAngle(from);
        arc->setEndAngle(to);
        own(arc.get());
    }

    // An arrowhead of the style's kind with its tip at `tip`, pointing along
    // `pointing`.
    void arrow(const OdGePoint3d& tip, const OdGeVector3d& pointing)
    {
        // The size is the style's arrow size put through style.size; a size of zero or less draws
        // no arrowhead.
        const double size = m_style.size(m_style.arrowSize);
        if (!(size > 0))
            return;
        const OdGeVector3d along = Unit(pointing);
        const OdGeVector3d side = Left(along);
        // Case and underscores are removed before comparing, so "_Oblique" and "OBLIQUE" select
        // the same shape. A name that matches none of the kinds below falls through to the filled
        // arrow.
        const QString kind = m_style.arrowBlock.toQString().toUpper().remove(QLatin1Char('_'));
        const OdGePoint3d back = tip - along * size;
        if (kind == QLatin1String("NONE"))
            return;
        if (kind == QLatin1String("OBLIQUE") || kind == QLatin1String("ARCHTICK")) {
            // The sum of the two unit vectors points 45 degrees off the line. Half the size on
            // each side of the tip makes the whole stroke one arrow size long.
            const OdGeVector3d slant = Unit(along + side) * (size / 2);
            line(tip - slant, tip + slant);
            return;
        }
        if (kind == QLatin1String("OPEN") || kind == QLatin1String("OPEN30")) {
            // Each barb ends one size back and a sixth of the size aside, so an arrow of size 3 is
            // 1 wide at its back.
            line(tip, back + side * (size / 6));
            line(tip, back - side * (size / 6));
            return;
        }
        if (kind == QLatin1String("CLOSEDBLANK") || kind == QLatin1String("CLOSED")) {
            line(tip, back + side * (size / 6));
            line(tip, back - side * (size / 6));
            line(back + side * (size / 6), back - side * (size / 6));
            return;
        }
        if (kind == QLatin1String("DOT") || kind == QLatin1String("DOTSMALL")) {
            // The dot is drawn as two filled triangles sharing a base through the tip, which
            // together form a square standing on its corner. With size 4, its corners lie 1 from
            // the tip for DOT and 0.5 for DOTSMALL.
            const double r = kind == QLatin1String("DOT") ? size / 4 : size / 8;
            triangle(tip + side * r, tip - side * r, tip + along * r);
            triangle(tip + side * r, tip - side * r, tip - along * r);
            return;
        }
        // The closed filled arrow, a third as wide as it is long.
        triangle(tip, back + side * (size / 6), back - side * (size / 6));
    }

    // The text, its middle at `middle`.
    void text(const OdGePoint3d& middle, double angle, const OdString& contents)
    {
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setTextStyle(m_database.getTextStyleStandardId());
        text->setTextHeight(m_style.size(m_style.textHeight));
        // With this attachment the location is the middle of the text, which is what the placing
        // code computes.
        text->setAttachment(OdDbMText::kMiddleCenter);
        text->setLocation(middle);
        text->setRotation(angle);
        text->setContents(contents);
        own(text.get());
    }

    // About how long a text of this many characters runs, for breaking a
    // line around it.
    double textLength(const OdString& contents) const
    {
        // An estimate, not a measured extent: 0.7 of the text height for each character, so five
        // characters at height 2 count as 7. Formatting codes in the contents count as characters
        // too.
        return m_style.size(m_style.textHeight) * 0.7 * double(contents.getLength());
    }

    std::vector<OdDbEntityPtr>& entities() { return m_entities; }

private:
    void triangle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c)
    {
        // A SOLID: every reader fills it.
        DxfItemList groups{DxfItem::makeText(100, OdString(u"AcDbEntity")),
                           DxfItem::makeText(8, OdString(u"0")),
                           DxfItem::makeInt(62, 0),
                           DxfItem::makeText(100, OdString(u"AcDbTrace")),
                           DxfItem::makePoint(10, a.x, a.y, a.z),
                           DxfItem::makePoint(11, b.x, b.y, b.z),
                           DxfItem::makePoint(12, c.x, c.y, c.z),
                           DxfItem::makePoint(13, c.x, c.y, c.z)};
        // The solid is built from its groups and does not pass through own(), so layer 0 and
        // colour 0 (by block) are among the groups above. The third corner is given twice, which
        // makes the four-cornered SOLID a triangle.
        OdSmartPtr<OdDbProxyEntity> solid = OdDbProxyEntity::createObject();
        solid->setOriginalDxfName(OdString(u"SOLID"));
        DxfItemFiler filer(&m_database, std::move(groups));
        filer.setFilerType(1);
        solid->dxfInFields(&filer);
        m_entities.push_back(solid);
    }

    void own(OdDbEntity* entity)
    {
        // The defaults come first because the settings below must replace the layer, colour and
        // linetype they bring. Colour 0 and the by-block linetype let the picture follow the
        // dimension that shows the block.
        entity->setDatabaseDefaults(&m_database);
        entity->setLayer(m_database.getLayerZeroId());
        entity->setColorIndex(0);
        entity->setLinetype(m_database.getLinetypeByBlockId());
        m_entities.push_back(entity);
    }

    OdDbDatabase& m_database;
    const DimensionStyleValues& m_style;
    // Kept in drawing order and held here until a block takes them; a picture that is given up
    // leaves nothing in the database.
    std::vector<OdDbEntityPtr> m_entities;
};

OdString ShownText(const DimensionDraft& draft, const OdString& measured)
{
    // An empty text shows the measurement alone. Otherwise each "<>" stands for the measurement,
    // so "2x <>" with 12.5 shows "2x 12.5", and a text without "<>" hides the measured value.
    if (draft.text.isEmpty())
        return measured;
    QString text = draft.text.toQString();
    text.replace(QLatin1String("<>"), measured.toQString());
    return OdString(text);
}

// Places a text about a point of a line running along `along`: above it
// (by the gap and half the text) when the style says so, else on it.
OdGePoint3d TextMiddle(const DimensionStyleValues& style, const OdGePoint3d& onLine, double textAngle)
{
    if (style.textAbove == 0)
        return onLine;
    // Up is taken from the text's angle and not from the line's, so a horizontal text over a
    // slanting line moves straight up the page. With a gap of 1 and a height of 2.5 the middle
    // moves by 2.25.
    const OdGeVector3d up = Left(Direction(textAngle));
    return onLine + up * (style.size(style.gap) + style.size(style.textHeight) / 2);
}

// Rotated and aligned: extension lines from the origins to the dimension
// line, the line between arrows, the text over its middle.
void LinearPicture(Picture& picture, const DimensionStyleValues& style, const DimensionDraft& draft, double angle,
                   const OdString& text, OdGePoint3d& textAt)
{
    const OdGeVector3d along = Direction(angle);
    const OdGeVector3d across = Left(along);
    const OdGePoint3d on = draft.definition;
    // Each origin is moved square to the dimension line until it reaches it. For a line at angle 0
    // through (5, 10), an origin at (0, 0) gives the end (0, 10); the distance along the line is
    // untouched.
    const OdGePoint3d end1 = draft.first + across * (on - draft.first).dotProduct(across);
    const OdGePoint3d end2 = draft.second + across * (on - draft.second).dotProduct(across);
    for (const auto& [origin, end] : {std::pair{draft.first, end1}, std::pair{draft.second, end2}}) {
        const OdGeVector3d out = end - origin;
        // An origin nearer to the line than the offset gets no extension line, since the line
        // would have to start past its own end. This also covers an origin lying on the dimension
        // line, which has no direction to follow.
        if (out.length() <= style.size(style.extensionOffset))
            continue;
        const OdGeVector3d unit = Unit(out);
        picture.line(origin + unit * style.size(style.extensionOffset), end + unit * style.size(style.extensionBeyond));
    }
    // An angle given in the draft wins over the style, then the style's horizontal setting, then
    // the direction of the line turned to be readable.
    const double textAngle = draft.textAngle ? *draft.textAngle : style.textHorizontal ? 0.0 : Readable(angle);
    const OdGePoint3d middle = end1 + (end2 - end1) * 0.5;
    const double length = end1.distanceTo(end2);
    // Room for two arrowheads decides which way they point; the length of the text plays no part.
    const bool fits = length > 2 * style.size(style.arrowSize);
    if (style.textAbove == 0 && !draft.textAt) {
        // The line breaks around the text.
        const double half = std::min(length / 2, picture.textLength(text) / 2 + style.size(style.gap));
        const OdGeVector3d toSecond = Unit(end2 - end1);
        picture.line(end1, middle - toSecond * half);
        picture.line(middle + toSecond * half, end2);
    } else {
        picture.line(end1, end2);
    }
    // A line without length has no direction, so it gets its text but no arrows.
    if (length > 0) {
        const OdGeVector3d toSecond = Unit(end2 - end1);
        // Arrows point outwards at the ends; inwards from outside when the
        // line is too short to hold them.
        picture.arrow(end1, fits ? -toSecond : toSecond);
        picture.arrow(end2, fits ? toSecond : -toSecond);
    }
    textAt = draft.textAt ? *draft.textAt : TextMiddle(style, middle, textAngle);
    picture.text(textAt, textAngle, text);
}

// Radius and diameter: the line through the point on the curve, its arrow
// there, the text at the line's end.
void RadialPicture(Picture& picture, const DimensionStyleValues& style, const DimensionDraft& draft,
                   const OdString& text, OdGePoint3d& textAt)
{
    const bool diameter = draft.kind == DimensionDraft::Diameter;
    const OdGePoint3d chord = draft.third;
    // The definition point means two things: the centre for a radius, but the far end of the
    // measured line for a diameter, whose centre is then halfway to the chord point.
    const OdGePoint3d centre = diameter ? draft.definition + (chord - draft.definition) * 0.5 : draft.definition;
    const double radius = centre.distanceTo(chord);
    // Without a placed text this is the chord point itself, which is not farther out than the
    // radius, so the text counts as inside.
    const OdGePoint3d at = draft.textAt ? *draft.textAt : chord;
    const OdGeVector3d outwards = Unit(chord - centre);
    const bool outside = centre.distanceTo(at) > radius;
    const double textAngle = draft.textAngle        ? *draft.textAngle
                             : style.textHorizontal ? 0.0
                                                    : Readable(AngleOf(outwards));
    // A diameter is drawn right across in either case, with an arrow at each end. A radius gets
    // its line from the centre only when the text is inside; when it is outside, the line runs
    // from the curve to the text point instead.
    if (diameter) {
        picture.line(draft.definition, chord);
        picture.arrow(draft.definition, -outwards);
    } else if (!outside) {
        picture.line(centre, chord);
    }
    picture.arrow(chord, outwards);
    if (outside)
        picture.line(chord, at);
    // The text beyond the line's end, along it.
    const double half = picture.textLength(text) / 2 + style.size(style.gap);
    textAt = outside ? at + Unit(at - chord) * half : TextMiddle(style, centre + (chord - centre) * 0.5, textAngle);
    if (draft.textAt && !outside)
        textAt = *draft.textAt;
    picture.text(textAt, textAngle, text);
    // The centre cross belongs to a radius with its text inside. Its arms reach the mark size to
    // each side, so each stroke is twice that long; a mark of zero or less draws none.
    if (!diameter && !outside && style.centreMark > 0) {
        const double mark = style.size(style.centreMark);
        picture.line(centre - OdGeVector3d(mark, 0, 0), centre + OdGeVector3d(mark, 0, 0));
        picture.line(centre - OdGeVector3d(0, mark, 0), centre + OdGeVector3d(0, mark, 0));
    }
}

// The vertex and the two rays an angular dimension measures between,
// counter-clockwise from `from` through `sweep`, on the side of its arc point.
struct AngleRays
{
    OdGePoint3d vertex;
    // Both angles are in radians. The second ray lies at from + sweep, which may exceed a full
    // turn and is used unwrapped.
    double from = 0.0;
    double sweep = 0.0;
    OdGePoint3d arcPoint;
    // The ends of what is measured, for the extension lines.
    OdGePoint3d reach1, reach2;
};

// Treats both segments as endless lines in the XY plane, so the meeting point may lie outside
// either of them. On failure the point is not changed.
bool LinesMeet(const OdGePoint3d& a1, const OdGePoint3d& a2, const OdGePoint3d& b1, const OdGePoint3d& b2,
               OdGePoint3d& at)
{
    const OdGeVector3d d1 = a2 - a1;
    const OdGeVector3d d2 = b2 - b1;
    const double cross = d1.x * d2.y - d1.y * d2.x;
    // The tolerance is scaled by both lengths, so it tests the angle between the lines and not
    // their size. It also catches a line whose two points coincide.
    if (std::fabs(cross) <= 1e-12 * d1.length() * d2.length())
        return false;
    const OdGeVector3d w = b1 - a1;
    // Crossing with d2 cancels the unknown along the second line and leaves the share of d1 to
    // travel. For (0, 0) to (10, 0) and (4, -2) to (4, 2), cross is 40 and t is 16 / 40 = 0.4,
    // giving (4, 0).
    const double t = (w.x * d2.y - w.y * d2.x) / cross;
    at = a1 + d1 * t;
    return true;
}

bool RaysOf(const DimensionDraft& draft, AngleRays& rays)
{
    OdGeVector3d r1, r2;
    if (draft.kind == DimensionDraft::AngularByLines) {
        // The second line runs from the third point to the definition point; the arc point is the
        // fourth. The three-point case below uses the same fields differently.
        if (!LinesMeet(draft.first, draft.second, draft.third, draft.definition, rays.vertex))
            return false;
        rays.arcPoint = draft.fourth;
        // Of each line's two directions from the vertex, the pair whose
        // sector holds the arc point.
        const OdGeVector3d d1 = Unit(draft.second - draft.first);
        const OdGeVector3d d2 = Unit(draft.definition - draft.third);
        const double towards = AngleOf(rays.arcPoint - rays.vertex);
        bool found = false;
        for (double s1 : {1.0, -1.0})
            for (double s2 : {1.0, -1.0}) {
                const OdGeVector3d a = d1 * s1;
                const OdGeVector3d b = d2 * s2;
                double from = AngleOf(a);
                double sweep = Wrapped(AngleOf(b) - from);
                // The sector between two crossing lines is the smaller one, so a wide sweep is
                // measured from the other ray instead. Rays at 0 and 270 degrees become a start of
                // 270 and a sweep of 90.
                if (sweep > std::numbers::pi) {
                    from = AngleOf(b);
                    sweep = 2 * std::numbers::pi - sweep;
                }
                // The four sectors share their borders, so an arc point lying on a line can fit
                // two of them; the first one found is kept.
                if (!found && Wrapped(towards - from) <= sweep + 1e-12) {
                    rays.from = from;
                    rays.sweep = sweep;
                    found = true;
                }
            }
        // The measured lines' far ends in those directions.
        auto farEnd = [&](const OdGePoint3d& p, const OdGePoint3d& q, double angle) {
            const OdGeVector3d dir = Direction(angle);
            // The end with the larger projection on the ray is the farther one in that direction,
            // even when the vertex lies between the two ends.
            return (p - rays.vertex).dotProduct(dir) >= (q - rays.vertex).dotProduct(dir) ? p : q;
        };
        const double to = rays.from + rays.sweep;
        // The rays may have been swapped or reversed above, so the line that the first ray lies on
        // has to be found again. The sine is near zero for a line along the ray in either
        // direction, which makes the test blind to the sign.
        const bool firstLineFirst =
            std::fabs(std::sin(AngleOf(d1) - rays.from)) < std::fabs(std::sin(AngleOf(d2) - rays.from));
        rays.reach1 = firstLineFirst ? farEnd(draft.first, draft.second, rays.from)
                                     : farEnd(draft.third, draft.definition, rays.from);
        rays.reach2 =
            firstLineFirst ? farEnd(draft.third, draft.definition, to) : farEnd(draft.first, draft.second, to);
        return found;
    }
    rays.vertex = draft.third;
    rays.arcPoint = draft.definition;
    r1 = draft.first - rays.vertex;
    r2 = draft.second - rays.vertex;
    // A leg that ends on the vertex has no direction to measure from.
    if (r1.length() <= 0 || r2.length() <= 0)
        return false;
    rays.from = AngleOf(r1);
    rays.sweep = Wrapped(AngleOf(r2) - rays.from);
    // The sector that holds the arc point: from the first counter-clockwise
    // to the second, or the other way round.
    if (Wrapped(AngleOf(rays.arcPoint - rays.vertex) - rays.from) > rays.sweep) {
        // When the rays swap, their reaches swap with them so that extension lines stay on their
        // own ray. With the first leg at 0 degrees, the second at 90 and the arc point at 200, the
        // start becomes 90 and the sweep 270; unlike the angle between lines, this one may exceed
        // 180.
        rays.from = AngleOf(r2);
        rays.sweep = 2 * std::numbers::pi - rays.sweep;
        rays.reach1 = draft.second;
        rays.reach2 = draft.first;
    } else {
        rays.reach1 = draft.first;
        rays.reach2 = draft.second;
    }
    return true;
}

void AngularPicture(Picture& picture, const DimensionStyleValues& style, const AngleRays& rays,
                    const DimensionDraft& draft, const OdString& text, OdGePoint3d& textAt)
{
    // The arc point fixes only the radius here; its direction has already been used to choose the
    // sector.
    const double radius = rays.vertex.distanceTo(rays.arcPoint);
    const double to = rays.from + rays.sweep;
    picture.arc(rays.vertex, radius, rays.from, to);
    const OdGePoint3d end1 = rays.vertex + Direction(rays.from) * radius;
    const OdGePoint3d end2 = rays.vertex + Direction(to) * radius;
    // Extension lines where the arc lies beyond what it measures.
    for (const auto& [reach, end, angle] :
         {std::tuple{rays.reach1, end1, rays.from}, std::tuple{rays.reach2, end2, to}}) {
        // With a measured end 10 from the vertex, a radius of 30, an offset of 1 and 2 beyond, the
        // extension line runs from 11 to 32 along the ray. An arc that passes within the measured
        // leg needs none.
        const double have = rays.vertex.distanceTo(reach);
        if (radius > have + style.size(style.extensionOffset))
            picture.line(rays.vertex + Direction(angle) * (have + style.size(style.extensionOffset)),
                         rays.vertex + Direction(angle) * (radius + style.size(style.extensionBeyond)));
    }
    // The arrows follow the tangent at each end and point out of the sector: clockwise at the
    // first ray, counter-clockwise at the second.
    picture.arrow(end1, -Left(Direction(rays.from)));
    picture.arrow(end2, Left(Direction(to)));
    const double middle = rays.from + rays.sweep / 2;
    // The tangent at the middle of the arc lies a quarter turn behind the ray through it, so a
    // middle at 90 degrees gives a level text.
    const double textAngle = draft.textAngle        ? *draft.textAngle
                             : style.textHorizontal ? 0.0
                                                    : Readable(middle - std::numbers::pi / 2);
    const OdGePoint3d onArc = rays.vertex + Direction(middle) * radius;
    // A text that is not placed sits outside the arc, away from the vertex, whatever the style's
    // textAbove holds.
    textAt = draft.textAt ? *draft.textAt
                          : onArc + Direction(middle) * (style.size(style.gap) + style.size(style.textHeight) / 2);
    picture.text(textAt, textAngle, text);
}

void OrdinatePicture(Picture& picture, const DimensionStyleValues& style, const DimensionDraft& draft,
                     const OdString& text, OdGePoint3d& textAt)
{
    const OdGePoint3d feature = draft.first;
    const OdGePoint3d end = draft.second;
    // The leader leaves the feature square to the measured axis, then runs
    // to its end.
    const OdGeVector3d away = draft.ordinateX ? OdGeVector3d(0, end.y >= feature.y ? 1 : -1, 0)
                                              : OdGeVector3d(end.x >= feature.x ? 1 : -1, 0, 0);
    const OdGePoint3d start = feature + away * style.size(style.extensionOffset);
    // For an X ordinate the first leg runs straight up or down from the feature and the second
    // goes sideways: a feature at (3, 2) and an end at (5, 10) bend at (3, 10). When the end is
    // already in line, the second leg has no length and is dropped.
    const OdGePoint3d knee = draft.ordinateX ? OdGePoint3d(feature.x, end.y, 0) : OdGePoint3d(end.x, feature.y, 0);
    picture.line(start, knee);
    picture.line(knee, end);
    // The text runs along the first leg unless the draft gives an angle; the style's horizontal
    // setting is not consulted.
    const double textAngle = draft.textAngle ? *draft.textAngle : draft.ordinateX ? std::numbers::pi / 2 : 0.0;
    // The text runs in the direction of the leader, so half its length plus the gap keeps its near
    // edge clear of the end.
    const double half = picture.textLength(text) / 2 + style.size(style.gap);
    textAt = draft.textAt ? *draft.textAt : end + away * half;
    picture.text(textAt, textAngle, text);
}

// The picture of the draft, its measurement and where its text went.
bool DrawDraft(Picture& picture, const DimensionStyleValues& style, const DimensionDraft& draft, double& measurement,
               OdString& shown, OdGePoint3d& textAt)
{
    // NaN is how Measure reports a draft that cannot be drawn, such as parallel lines. It is
    // tested before anything is added to the picture.
    measurement = Measure(draft, style);
    if (!std::isfinite(measurement))
        return false;
    switch (draft.kind) {
    case DimensionDraft::Rotated:
    case DimensionDraft::Aligned: {
        // An aligned dimension has no stored angle; its direction follows from its two origins
        // each time.
        const double angle =
            draft.kind == DimensionDraft::Rotated ? draft.rotation : AngleOf(draft.second - draft.first);
        shown = ShownText(draft, style.format(measurement));
        LinearPicture(picture, style, draft, angle, shown, textAt);
        return true;
    }
    case DimensionDraft::Radius:
    case DimensionDraft::Diameter: {
        const bool diameter = draft.kind == DimensionDraft::Diameter;
        const OdString value = style.format(measurement);
        // The sign is joined to the value before the draft's text is applied, so "<>" brings it
        // along: a radius of 12.5 with "<> typ" shows "R12.5 typ".
        shown =
            ShownText(draft, OdString((diameter ? QString(QChar(0x2300)) : QStringLiteral("R")) + value.toQString()));
        RadialPicture(picture, style, draft, shown, textAt);
        return true;
    }
    case DimensionDraft::AngularByLines:
    case DimensionDraft::AngularByPoints: {
        AngleRays rays;
        if (!RaysOf(draft, rays))
            return false;
        shown = ShownText(draft, style.format(measurement, true));
        AngularPicture(picture, style, rays, draft, shown, textAt);
        return true;
    }
    case DimensionDraft::Ordinate:
        shown = ShownText(draft, style.format(measurement));
        OrdinatePicture(picture, style, draft, shown, textAt);
        return true;
    }
    return false;
}

DxfItem Point(int code, const OdGePoint3d& p)
{
    return DxfItem::makePoint(code, p.x, p.y, p.z);
}

// The groups of the DIMENSION, from its entity subclass on.
DxfItemList DimensionGroups(OdDbDatabase& database, const DimensionDraft& draft, const OdString& blockName,
                            const OdString& styleName, double measurement, const OdGePoint3d& textAt)
{
    // The order matters: each 100 marker says which subclass the groups after it belong to. Group
    // 70 joins the kind to 32 for a block of its own, 64 for an X ordinate and 128 for a placed
    // text, so a kind of 6 with both flags gives 6 + 32 + 64 + 128 = 230. Group 1 keeps the
    // draft's text with "<>" unreplaced, which lets a remake put in a new measurement.
    DxfItemList groups{
        DxfItem::makeText(100, OdString(u"AcDbEntity")),
        DxfItem::makeText(100, OdString(u"AcDbDimension")),
        DxfItem::makeText(2, blockName),
        Point(10, draft.definition),
        Point(11, textAt),
        DxfItem::makeInt(70, int(draft.kind) | 32 | (draft.ordinateX ? 64 : 0) | (draft.textAt ? 128 : 0)),
        DxfItem::makeInt(71, 5),
        DxfItem::makeReal(42, measurement),
        DxfItem::makeText(1, draft.text),
        DxfItem::makeReal(53, draft.textAngle ? *draft.textAngle * 180 / std::numbers::pi : 0.0),
        DxfItem::makeText(3, styleName)};
    (void)database;
    switch (draft.kind) {
    case DimensionDraft::Rotated:
    case DimensionDraft::Aligned:
        groups.push_back(DxfItem::makeText(100, OdString(u"AcDbAlignedDimension")));
        groups.push_back(Point(13, draft.first));
        groups.push_back(Point(14, draft.second));
        // A rotated dimension extends the aligned one, so its own marker follows the aligned
        // groups. The rotation is filed in degrees under 50, where DraftOf looks for it.
        if (draft.kind == DimensionDraft::Rotated) {
            groups.push_back(DxfItem::makeReal(50, draft.rotation * 180 / std::numbers::pi));
            groups.push_back(DxfItem::makeText(100, OdString(u"AcDbRotatedDimension")));
        }
        break;
    case DimensionDraft::Radius:
    case DimensionDraft::Diameter:
        groups.push_back(DxfItem::makeText(
            100, OdString(draft.kind == DimensionDraft::Radius ? u"AcDbRadialDimension" : u"AcDbDiametricDimension")));
        groups.push_back(Point(15, draft.third));
        // The leader length is the distance from the curve to the placed text, and zero when there
        // is none.
        groups.push_back(DxfItem::makeReal(40, draft.textAt ? draft.third.distanceTo(*draft.textAt) : 0.0));
        break;
    case DimensionDraft::AngularByLines:
        groups.push_back(DxfItem::makeText(100, OdString(u"AcDb2LineAngularDimension")));
        groups.push_back(Point(13, draft.first));
        groups.push_back(Point(14, draft.second));
        groups.push_back(Point(15, draft.third));
        groups.push_back(Point(16, draft.fourth));
        break;
    case DimensionDraft::AngularByPoints:
        groups.push_back(DxfItem::makeText(100, OdString(u"AcDb3PointAngularDimension")));
        groups.push_back(Point(13, draft.first));
        groups.push_back(Point(14, draft.second));
        groups.push_back(Point(15, draft.third));
        break;
    case DimensionDraft::Ordinate:
        groups.push_back(DxfItem::makeText(100, OdString(u"AcDbOrdinateDimension")));
        groups.push_back(Point(13, draft.first));
        groups.push_back(Point(14, draft.second));
        break;
    }
    return groups;
}

OdRxClass* ClassOf(DimensionDraft::Kind kind)
{
    switch (kind) {
    case DimensionDraft::Rotated:
        return OdDbRotatedDimension::desc();
    case DimensionDraft::Aligned:
        return OdDbAlignedDimension::desc();
    case DimensionDraft::AngularByLines:
        return OdDb2LineAngularDimension::desc();
    case DimensionDraft::Diameter:
        return OdDbDiametricDimension::desc();
    case DimensionDraft::Radius:
        return OdDbRadialDimension::desc();
    case DimensionDraft::AngularByPoints:
        return OdDb3PointAngularDimension::desc();
    case DimensionDraft::Ordinate:
        return OdDbOrdinateDimension::desc();
    }
    // AddDimension uses the result without a test. That holds because Measure gives NaN for a kind
    // outside the enumeration and DrawDraft refuses it first.
    return nullptr;
}

OdString NameOf(OdDbObjectId id)
{
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
    // An id that does not open as a symbol table record yields the name Standard instead of
    // failing.
    return record.isNull() ? OdString(u"Standard") : record->getName();
}

void FillBlock(OdDbObjectId blockId, std::vector<OdDbEntityPtr>& entities)
{
    // The id must name a block table record, since the cast is used without a test; the one caller
    // passes a block it has just made.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    for (OdDbEntityPtr& entity : entities)
        block->appendOdDbEntity(entity.get());
}

} // namespace

double Measure(const DimensionDraft& draft, const DimensionStyleValues& style)
{
    switch (draft.kind) {
    case DimensionDraft::Rotated:
        // Only the part of the distance along the rotation counts: from (0, 0) to (3, 4) a
        // rotation of 0 measures 3, where an aligned dimension measures 5.
        return std::fabs((draft.second - draft.first).dotProduct(Direction(draft.rotation))) * style.linearFactor;
    case DimensionDraft::Aligned:
        return draft.first.distanceTo(draft.second) * style.linearFactor;
    case DimensionDraft::Radius:
        return draft.definition.distanceTo(draft.third) * style.linearFactor;
    case DimensionDraft::Diameter:
        // The same formula as for a radius, but here the definition point is the opposite end of
        // the circle, so the distance is already the diameter.
        return draft.definition.distanceTo(draft.third) * style.linearFactor;
    case DimensionDraft::AngularByLines:
    case DimensionDraft::AngularByPoints: {
        AngleRays rays;
        // Angles are returned in degrees and are not multiplied by the style's linear factor.
        return RaysOf(draft, rays) ? rays.sweep * 180 / std::numbers::pi : std::nan("");
    }
    case DimensionDraft::Ordinate:
        // The definition point serves as the origin, and the sign is dropped, so features on
        // either side of it measure alike.
        return std::fabs(draft.ordinateX ? draft.first.x - draft.definition.x : draft.first.y - draft.definition.y) *
               style.linearFactor;
    }
    return std::nan("");
}

// Throws eInvalidInput for a draft that cannot be drawn. The shown text is written only on success
// and only when the caller asks for it.
OdDbObjectId AddDimension(const DraftingSession& session, const DimensionDraft& draft, OdString* shown)
{
    OdDbDatabase& database = session.database();
    const DimensionStyleValues style = CurrentDimensionStyle(database);
    Picture picture(database, style);
    double measurement = 0;
    OdString text;
    OdGePoint3d textAt;
    if (!DrawDraft(picture, style, draft, measurement, text, textAt))
        throw OdError(eInvalidInput);
    // The block is made after the drawing has succeeded, so a refused draft leaves no empty block
    // behind, and before the dimension, whose groups must carry its name.
    const OdDbObjectId blockId = NewAnonymousBlock(database, u"*D");
    FillBlock(blockId, picture.entities());

    OdDbDimensionPtr dimension = OdDbDimension::cast(ClassOf(draft.kind)->create());
    DxfItemFiler filer(&database,
                       DimensionGroups(database, draft, NameOf(blockId), NameOf(style.styleId), measurement, textAt));
    filer.setFilerType(1);
    dimension->dxfInFields(&filer);
    // Extended data is attached only when the style values in force yield overrides, and before
    // the dimension joins the drawing.
    if (const OdResBufPtr overrides = StyleOverrides(database, style); !overrides.isNull())
        dimension->setXData(overrides.get());
    const OdDbObjectId id = session.addEntity(dimension.get());
    if (shown)
        *shown = text;
    return id;
}

bool DraftOf(OdDbObjectId dimensionId, DimensionDraft& draft)
{
    OdDbDimensionPtr dimension = OdDbDimension::cast(dimensionId.openObject());
    return !dimension.isNull() && DraftOf(*dimension, draft);
}

bool DraftOf(const OdDbDimension& dimension, DimensionDraft& draft)
{
    // Checked before the cast below, so that the draft's kind is one of the seven filed types.
    if (dimension.dimensionType() < 0 || dimension.dimensionType() > 6)
        return false;
    // Starts from an empty draft so that nothing from an earlier use of the caller's object
    // survives, above all the optional text point and angle.
    draft = DimensionDraft();
    draft.kind = static_cast<DimensionDraft::Kind>(dimension.dimensionType());
    // The counterpart of DimensionGroups: a change to which point is filed under which group there
    // must be matched here, or remade dimensions will measure the wrong points.
    draft.first = dimension.point(0);
    draft.second = dimension.point(1);
    draft.third = dimension.point(2);
    draft.fourth = dimension.point(3);
    draft.definition = dimension.definitionPoint();
    draft.ordinateX = (dimension.flags() & 64) != 0;
    draft.text = dimension.dimensionText();
    if (dimension.textRotation() != 0)
        draft.textAngle = dimension.textRotation();
    if ((dimension.flags() & 128) != 0 || draft.kind == DimensionDraft::Radius ||
        draft.kind == DimensionDraft::Diameter)
        draft.textAt = dimension.textPosition();
    // Filed in degrees and turned back into radians. The other kinds leave the draft's rotation at
    // its default, since their pictures do not use it.
    if (draft.kind == DimensionDraft::Rotated) {
        // The filed rotation, as its groups hold it.
        for (const DxfItem& item : dimension.fieldImage())
            if (item.code == 50 && item.kind == DxfValueKind::Real)
                draft.rotation = item.x * std::numbers::pi / 180;
    }
    return true;
}

bool RemakeDimension(OdDbDimension& dimension)
{
    OdDbDatabase* database = dimension.database();
    DimensionDraft draft;
    // A dimension that belongs to no database is refused, because the new entities take their
    // layer and linetype from it.
    if (!database || !DraftOf(dimension, draft))
        return false;
    // The dimension's own style is used, not the current one, so remaking it does not restyle it.
    const DimensionStyleValues style = DimensionStyleOf(dimension);
    Picture picture(*database, style);
    double measurement = 0;
    OdString text;
    OdGePoint3d textAt;
    // Failing here leaves the old picture in place, as nothing has been erased yet.
    if (!DrawDraft(picture, style, draft, measurement, text, textAt))
        return false;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(dimension.dimBlockId().openObject(OdDb::kForWrite));
    // Everything in the block is erased next, so a layout, which holds the drawing's own entities,
    // must not get past this point.
    if (block.isNull() || block->isLayout())
        return false;
    // The ids are copied first so that erasing entities cannot disturb the list being walked.
    for (OdDbObjectId id : std::vector<OdDbObjectId>(block->entityIds().begin(), block->entityIds().end()))
        if (OdDbObjectPtr old = id.openObject(OdDb::kForWrite); !old.isNull())
            old->erase();
    // The same block is refilled, so its id and name stay valid for the dimension that refers to
    // it.
    for (OdDbEntityPtr& entity : picture.entities())
        block->appendOdDbEntity(entity.get());
    // The block and style names go back unchanged; the measurement and the text position are the
    // values that this drawing worked out.
    DxfItemFiler filer(database, DimensionGroups(*database, draft, NameOf(dimension.dimBlockId()),
                                                 NameOf(dimension.dimensionStyle()), measurement, textAt));
    filer.setFilerType(1);
    dimension.dxfInFields(&filer);
    return true;
}
