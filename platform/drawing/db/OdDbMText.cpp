/*
 * Holds a paragraph text, breaks it into rows, places them about the attachment point and reads
 * and writes the entity as DXF. Contents pass through text() and wrapRows(), which feeds box() for
 * extents and layout() for the single-line texts of an explode. Both finish in boxOfRows(), which
 * also keeps the box for the next call to box(). Coordinates up to there are relative to the
 * location; textFrame() supplies the axes that carry them into the drawing. Values read from DXF
 * skip most checks of the setters, so measuring guards itself through usableHeight().
 */
#include "platform/drawing/db/OdDbMText.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGiTextStyle.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/MTextContents.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/PlaneCoordinates.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

ODDB_DEFINE_MEMBERS(OdDbMText, OdDbEntity, "MTEXT")

namespace mtext_entity {

// Serves both as the marker written and as the subclass dxfInField compares with, so the two stay
// in step.
const OdString kMTextSubclass(u"AcDbMText");
// Contents longer than this go in leading chunks (group 3) before the last (group 1).
constexpr std::size_t kChunkLength = 250;
// Baselines lie 5/3 of the text height apart at a spacing factor of 1.
constexpr double kLineSpacing = 5.0 / 3.0;

// How a run of text measures from where it starts: the right edge of its ink
// (when it has any) and how far it moves the pen along the baseline.
struct RunMeasure
{
    bool ink = false;
    double right = 0.0;
    double advance = 0.0;
};

// A line grown word by word. Glyphs sit one after another by their advances,
// so a line's ink is its words' ink, each moved by the advance of what comes
// before it: a line is measured from its words without measuring it again.
struct LineMeasure
{
    RunMeasure run;
    std::size_t length = 0;

    // Adds a run after this one without changing this one, so a caller can try a word and discard
    // the result. With an advance of 10 and a right edge of 9, a next run with right edge 4 and
    // advance 5 gives a right edge of 14 and an advance of 15. A run without ink moves the pen but
    // leaves the right edge alone.
    LineMeasure followedBy(const RunMeasure& next, std::size_t nextLength) const
    {
        LineMeasure longer = *this;
        if (next.ink) {
            const double right = run.advance + next.right;
            // The maximum matters when earlier ink reaches past the ink of the run that follows.
            longer.run.right = run.ink ? std::max(run.right, right) : right;
            longer.run.ink = true;
        }
        longer.run.advance += next.advance;
        longer.length += nextLength;
        return longer;
    }
    // A line without ink measures as the measure of text without a font does.
    double width(double widthPerCharacter) const { return run.ink ? run.right : widthPerCharacter * double(length); }
};

// How a run of a line measures in `style`, as single-line text measures it.
RunMeasure MeasureRun(std::u16string_view run, const OdGiTextStyle& style)
{
    RunMeasure out;
    CZrDbRootExtension* hook = GetZrDbRootExtension();
    // Without a hook or characters the measure has no ink and no advance, and width() falls back
    // to counting characters.
    if (!hook || run.empty())
        return out;
    double box[4];
    // Starting from NaN shows afterwards whether the hook set an advance at all.
    double advance = std::numeric_limits<double>::quiet_NaN();
    out.ink = hook->textBox(run.data(), int(run.size()), false, &style, box, &advance);
    out.right = out.ink ? box[2] : 0.0;
    // Without a font nothing has ink, and lines measure by the text metric.
    out.advance = std::isnan(advance) ? 0.0 : advance;
    return out;
}

// Splits a paragraph into the lines that fit `width` by whole words; a word
// wider than the width has a line of its own. Each distinct word is measured
// once, so the cost grows with the paragraph's length, however it wraps.
// Each line goes to `take` as it is found.
template <class MeasureRun, class Take>
void WrapParagraph(std::u16string_view text, double width, double widthPerCharacter, MeasureRun measureRun, Take take)
{
    // The keys are views into the paragraph, which outlives the map, so no word is copied.
    std::unordered_map<std::u16string_view, RunMeasure> words;
    const auto measured = [&](std::u16string_view word) -> const RunMeasure& {
        auto found = words.find(word);
        if (found == words.end())
            found = words.emplace(word, measureRun(word)).first;
        return found->second;
    };
    const RunMeasure space = measureRun(u" ");
    std::size_t lineStart = 0, lineEnd = 0;
    LineMeasure line;
    std::size_t at = 0;
    // The bound is inclusive so that an empty paragraph still yields one empty word and therefore
    // one row. The final step sets at to size + 1, which ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find(u' ', at);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view word = text.substr(at, end - at);
        const RunMeasure& measure = measured(word);
        // A length of 0 also occurs after a leading space, whose empty word adds nothing; the
        // start then moves past that space and the row loses it.
        if (line.length == 0) {
            // An empty line takes the word without a space before it.
            lineStart = at;
            line = LineMeasure().followedBy(measure, word.size());
        } else {
            const LineMeasure longer = line.followedBy(space, 1).followedBy(measure, word.size());
            // A line that fits exactly stays whole. Counting 1 per character with a width of 10,
            // "aaaa bbbb cc" grows from 4 to 9, and 12 would be too wide, so "aaaa bbbb" is taken
            // and "cc" starts the next row. The space at the break belongs to neither row.
            if (longer.width(widthPerCharacter) > width) {
                take(text.substr(lineStart, lineEnd - lineStart));
                lineStart = at;
                line = LineMeasure().followedBy(measure, word.size());
            } else {
                line = longer;
            }
        }
        lineEnd = end;
        at = end + 1;
    }
    // The last line is still pending when the loop ends, so each paragraph gives at least one row.
    take(text.substr(lineStart, lineEnd - lineStart));
}

} // namespace mtext_entity

void OdDbMText::setLocation(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_location = p;
}
void OdDbMText::setTextHeight(double h)
{
    // Written as a negated comparison so that NaN is refused as well; the finite check refuses
    // infinity. The object is unchanged when this throws.
    if (!(h > 0.0) || !std::isfinite(h))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_height = h;
}
// A width of 0 is valid and means no wrapping: wrapRows then takes each paragraph as one row.
void OdDbMText::setWidth(double w)
{
    if (!(w >= 0.0) || !std::isfinite(w))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_width = w;
}
void OdDbMText::setAttachment(AttachmentPoint point)
{
    if (point < kTopLeft || point > kBottomRight)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_attachment = point;
}
// A stored direction wins over the rotation angle. Without one, the angle is turned into a unit
// vector in the XY plane.
OdGeVector3d OdDbMText::direction() const
{
    if (m_hasDirection && !m_direction.isZeroLength())
        return m_direction.normal();
    return OdGeVector3d(std::cos(m_rotation.radians()), std::sin(m_rotation.radians()), 0);
}
void OdDbMText::setDirection(const OdGeVector3d& direction)
{
    if (direction.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_direction = direction.normal();
    m_hasDirection = true;
    // The angle follows the direction as seen in the XY plane, so the two fields agree whichever
    // one is filed.
    m_rotation.setRadians(std::atan2(m_direction.y, m_direction.x));
}
// With a stored direction the angle is computed from it rather than read from m_rotation.
double OdDbMText::rotation() const
{
    const OdGeVector3d d = direction();
    return m_hasDirection ? std::atan2(d.y, d.x) : m_rotation.radians();
}
void OdDbMText::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation.setRadians(angle);
    // The vector is updated along with the angle because direction() and rotation() prefer it once
    // m_hasDirection is set; otherwise the old direction would win.
    m_direction = OdGeVector3d(std::cos(angle), std::sin(angle), 0);
}
void OdDbMText::setContents(const OdString& contents)
{
    assertWriteEnabled();
    m_contents = contents;
    // The kept box doesn't record the contents it was made from, so it must be dropped here.
    // Height, width, spacing, attachment and style need no reset in their setters, as box()
    // compares them.
    m_keptBox.reset();
}
OdString OdDbMText::text() const
{
    return mtextPlainText(m_contents);
}
void OdDbMText::setTextStyle(OdDbObjectId styleId)
{
    assertWriteEnabled();
    m_styleId = styleId;
}
void OdDbMText::setLineSpacingFactor(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_spacingFactor = factor;
}
void OdDbMText::setNormal(const OdGeVector3d& n)
{
    assertWriteEnabled();
    m_normal = n;
}

void OdDbMText::setBackgroundFill(bool on)
{
    assertWriteEnabled();
    if (on) {
        // A fill that is already on keeps its flags, so one that uses the window's colour isn't
        // switched to its own colour.
        if (!backgroundFillOn())
            m_fillFlags |= kFillWithColor;
        m_hasFill = true;
        return;
    }
    // Other flag bits survive. If any is left, the fill data stays and is still filed.
    m_fillFlags &= ~(kFillWithColor | kFillWithWindowColor);
    if (m_fillFlags == 0) {
        // Nothing left to fill or frame: the file carries no fill groups.
        m_hasFill = false;
        m_fillTrueColor.reset();
        m_fillColorName.reset();
        m_fillTransparency.reset();
    }
}
void OdDbMText::setUseBackgroundColor(bool on)
{
    assertWriteEnabled();
    if (on) {
        // Both bits, as other writers file "use the window's colour".
        m_fillFlags |= kFillWithColor | kFillWithWindowColor;
        m_hasFill = true;
    } else {
        // The colour bit stays set, so the fill remains on and goes back to the stored fill
        // colour.
        m_fillFlags &= ~kFillWithWindowColor;
    }
}
OdCmColor OdDbMText::getBackgroundFillColor() const
{
    OdCmColor color;
    // The true colour has priority over the index. It is packed as red, green, blue from the high
    // byte down: 0xFF8000 gives 255, 128, 0. An index outside 1 to 255 without a true colour
    // answers a colour of method kNone.
    if (m_fillTrueColor) {
        const std::uint32_t rgb = std::uint32_t(*m_fillTrueColor);
        color.setRGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    } else if (m_fillIndex >= 1 && m_fillIndex <= 255) {
        color.setColorIndex(m_fillIndex);
    } else {
        color.setColorMethod(OdCmEntityColorMethods::kNone);
    }
    return color;
}
// Stores the colour without touching the flags, so it doesn't turn the fill on by itself. A colour
// that is neither RGB nor an index from 1 to 255 throws before anything changes.
void OdDbMText::setBackgroundFillColor(const OdCmColor& color)
{
    if (color.isByColor()) {
        assertWriteEnabled();
        m_fillTrueColor = std::int32_t((std::uint32_t(color.red()) << 16) | (std::uint32_t(color.green()) << 8) |
                                       std::uint32_t(color.blue()));
        // An index is kept beside the true colour, since group 63 is filed whenever there is a
        // fill.
        m_fillIndex = OdCmEntityColor::lookUpACI(color.red(), color.green(), color.blue());
    } else if (color.isByACI() && color.colorIndex() >= 1 && color.colorIndex() <= 255) {
        assertWriteEnabled();
        m_fillIndex = color.colorIndex();
        // A leftover true colour would hide the new index in getBackgroundFillColor().
        m_fillTrueColor.reset();
    } else {
        throw OdError(eInvalidInput);
    }
    // The name belonged to the previous colour.
    m_fillColorName.reset();
    m_hasFill = true;
}
void OdDbMText::setBackgroundScaleFactor(double scale)
{
    if (!(scale >= 1.0) || !std::isfinite(scale))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_fillScale = scale;
}

// The setter refuses bad heights, but DXF reading stores the height as it came. Code that measures
// or places text asks here first and treats an unusable height as 0 or produces no text.
bool OdDbMText::usableHeight() const
{
    return m_height > 0.0 && std::isfinite(m_height);
}

// A scratch single-line text carrying this text's style and height. It lets rows be measured, and
// the style be resolved, the way the texts made by lineTexts() would be.
OdDbTextPtr OdDbMText::probe() const
{
    OdDbTextPtr text = OdDbText::createObject();
    if (usableHeight())
        text->setHeight(m_height);
    text->setTextStyle(m_styleId);
    return text;
}

// The width is the x of the box's far edge rather than the width of the box, so a gap before the
// first ink counts too. Failure to measure answers 0.
double OdDbMText::measure(const OdString& line) const
{
    if (line.isEmpty() || !usableHeight())
        return 0.0;
    OdDbTextPtr text = probe();
    text->setTextString(line);
    OdGeExtents3d box;
    return text->getGeomExtents(box) == eOk ? box.maxPoint().x : 0.0;
}

namespace {

// Decides whether two styles may share a kept box. A style property that comes to affect measuring
// must be added here, or box() would answer a stale result.
bool SameDrawing(const OdGiTextStyle& a, const OdGiTextStyle& b)
{
    const OdTtfDescriptor& fa = a.ttfDecriptor();
    const OdTtfDescriptor& fb = b.ttfDecriptor();
    return fa.flags() == fb.flags() && fa.fileName() == fb.fileName() && fa.typeface() == fb.typeface() &&
           a.textSize() == b.textSize() && a.xScale() == b.xScale() && a.obliquingAngle() == b.obliquingAngle() &&
           a.trackingPercent() == b.trackingPercent();
}

} // namespace

// Calls row for each row in order and returns their number, which is at least 1 even for empty
// contents; boxOfRows relies on that. "a\n\nb" gives three rows, the middle one empty.
template <class Row>
std::size_t OdDbMText::wrapRows(const OdGiTextStyle& style, Row row) const
{
    // The plain text must stay alive in this local, because paragraphs and words are views into
    // it.
    const OdString plainText = text();
    const std::u16string& plain = plainText.text();
    // Each row as it is found: a box keeps none of them.
    std::size_t count = 0;
    const auto take = [&](std::u16string_view one) {
        row(OdString(one));
        ++count;
    };
    std::size_t at = 0;
    while (at <= plain.size()) {
        std::size_t end = plain.find(u'\n', at);
        if (end == std::u16string::npos)
            end = plain.size();
        const std::u16string_view paragraph = std::u16string_view(plain).substr(at, end - at);
        if (m_width > 0.0 && usableHeight())
            mtext_entity::WrapParagraph(
                paragraph, m_width, m_height * OdDbText::kCharacterWidthPerHeight,
                [&style](std::u16string_view run) { return mtext_entity::MeasureRun(run, style); }, take);
        else
            take(paragraph);
        at = end + 1;
    }
    return count;
}

// Needs rows to be at least 1, since rows - 1 is unsigned. With height 3, spacing factor 1 and 3
// rows, the step is 5 and the total 3 + 5 * 2 = 13. Attachment 5 gives column 1 and row 1, so the
// box runs from 6.5 down to -6.5 and is centred sideways.
OdDbMText::Box OdDbMText::boxOfRows(std::size_t rows, double widest, const OdGiTextStyle& style) const
{
    const double height = usableHeight() ? m_height : 0.0;
    const double step = height * mtext_entity::kLineSpacing * m_spacingFactor;
    const double total = height + step * double(rows - 1);
    const int column = (int(m_attachment) - 1) % 3; // left, centre, right
    const int row = (int(m_attachment) - 1) / 3;    // top, middle, bottom
    Box box;
    box.top = row == 0 ? 0.0 : row == 1 ? total / 2.0 : total;
    // A word wider than the set width widens the box; shorter rows leave it at the set width.
    const double boxWidth = std::max(m_width, widest);
    box.left = column == 0 ? 0.0 : column == 1 ? -boxWidth / 2.0 : -boxWidth;
    box.right = box.left + boxWidth;
    box.bottom = box.top - total;
    // Stores the box with the inputs that box() compares later, so a new input to the computation
    // above must be added in both places.
    m_keptBox = KeptBox{box, m_height, m_width, m_spacingFactor, m_attachment, style};
    return box;
}

OdDbMText::Box OdDbMText::box() const
{
    const OdGiTextStyle style = probe()->engineStyle();
    // The style is resolved anew on each call, so a change made inside the style record is noticed
    // even though the text itself didn't change.
    if (m_keptBox && m_keptBox->height == m_height && m_keptBox->width == m_width &&
        m_keptBox->spacingFactor == m_spacingFactor && m_keptBox->attachment == m_attachment &&
        SameDrawing(m_keptBox->style, style))
        return m_keptBox->box;
    double widest = 0.0;
    // Rows are measured and let go one by one; just the widest and the count are needed.
    const std::size_t rows = wrapRows(style, [&](OdString&& row) { widest = std::max(widest, measure(row)); });
    return boxOfRows(rows, widest, style);
}

OdDbMText::Layout OdDbMText::layout() const
{
    Layout out;
    const OdGiTextStyle style = probe()->engineStyle();
    double widest = 0.0;
    wrapRows(style, [&](OdString&& row) {
        Line line;
        // Measured before the string is moved into the line on the next step.
        line.width = measure(row);
        line.text = std::move(row);
        widest = std::max(widest, line.width);
        out.lines.push_back(std::move(line));
    });
    const Box box = boxOfRows(out.lines.size(), widest, style);
    const double height = usableHeight() ? m_height : 0.0;
    const double step = height * mtext_entity::kLineSpacing * m_spacingFactor;
    const int column = (int(m_attachment) - 1) % 3; // left, centre, right
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        Line& line = out.lines[i];
        // Each row is aligned by its own width, not by the box's, so centred rows of different
        // lengths share a middle.
        line.x = column == 0 ? 0.0 : column == 1 ? -line.width / 2.0 : -line.width;
        // This is the baseline, one text height below the row's top. With a top of 6.5, height 3
        // and step 5, the baselines are 3.5, -1.5 and -6.5; the last one lies on the box's bottom
        // edge.
        line.y = box.top - height - step * double(i);
    }
    out.left = box.left;
    out.right = box.right;
    out.top = box.top;
    out.bottom = box.bottom;
    return out;
}

// Gives the location and two unit axes: u along the rows, v towards their top. The normal crossed
// with u gives v, so normal Z and u along X make v the Y axis.
void OdDbMText::textFrame(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const
{
    origin = m_location;
    u = direction();
    OdGeVector3d up = m_normal.isZeroLength() ? OdGeVector3d(0, 0, 1) : m_normal.normal();
    v = up.crossProduct(u);
    // When the normal runs along u the cross product vanishes, and u turned by 90 degrees in the
    // XY plane stands in.
    if (v.isZeroLength())
        v = OdGeVector3d(-u.y, u.x, 0);
    v = v.normal();
}

std::vector<OdGePoint3d> OdDbMText::backgroundBox(const Layout& laidOut) const
{
    return backgroundBox(Box{laidOut.left, laidOut.bottom, laidOut.right, laidOut.top});
}

// The corners run counter-clockwise as seen against the normal, starting at the bottom left. With
// height 2 and scale 1.5 the border is 1 on each side.
std::vector<OdGePoint3d> OdDbMText::backgroundBox(const Box& laidOut) const
{
    OdGePoint3d origin;
    OdGeVector3d u, v;
    textFrame(origin, u, v);
    // The scale factor 1 fits the text exactly; each half above it adds a
    // border of half the text height.
    const double border = usableHeight() ? (m_fillScale - 1.0) * m_height : 0.0;
    const double left = laidOut.left - border, right = laidOut.right + border;
    const double bottom = laidOut.bottom - border, top = laidOut.top + border;
    return {origin + u * left + v * bottom, origin + u * right + v * bottom, origin + u * right + v * top,
            origin + u * left + v * top};
}

std::vector<OdDbTextPtr> OdDbMText::lineTexts(const Layout& laidOut) const
{
    OdGePoint3d origin;
    OdGeVector3d u, v;
    textFrame(origin, u, v);
    std::vector<OdDbTextPtr> texts;
    if (!usableHeight())
        return texts;
    for (const Line& line : laidOut.lines) {
        // Empty rows give no text, yet they keep their gap, as the later baselines already allow
        // for them.
        if (line.text.isEmpty())
            continue;
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(line.text);
        text->setHeight(m_height);
        text->setTextStyle(m_styleId);
        // The line's turn is taken in its own plane, about the normal.
        const OdGeVector3d along = WorldToPlane(m_normal).transformVector(u);
        text->setRotation(LiesFlatOnWorld(m_normal) ? rotation() : std::atan2(along.y, along.x));
        text->setNormal(m_normal);
        text->setPosition(origin + u * line.x + v * line.y);
        texts.push_back(text);
    }
    return texts;
}

OdResult OdDbMText::getGeomExtents(OdGeExtents3d& extents) const
{
    const Box laidOut = box();
    OdGePoint3d origin;
    OdGeVector3d u, v;
    textFrame(origin, u, v);
    extents = OdGeExtents3d();
    const double corners[4][2] = {{laidOut.left, laidOut.bottom},
                                  {laidOut.right, laidOut.bottom},
                                  {laidOut.right, laidOut.top},
                                  {laidOut.left, laidOut.top}};
    for (const auto& k : corners)
        extents.addPoint(origin + u * k[0] + v * k[1]);
    // Both boxes are added, since a scale read from a file may be below 1 and make the fill's box
    // the smaller one.
    if (backgroundFillOn())
        for (const OdGePoint3d& p : backgroundBox(laidOut))
            extents.addPoint(p);
    return eOk;
}

OdResult OdDbMText::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    OdGePoint3d origin;
    OdGeVector3d u, v;
    // The axes are read before any field changes, as they depend on the direction and normal
    // replaced below.
    textFrame(origin, u, v);
    const OdGeVector3d along = transform.transformVector(u);
    const OdGeVector3d across = transform.transformVector(v);
    m_location = transform.transformPoint(m_location);
    // A transform that flattens either axis leaves no usable direction or size, so just the
    // location moves.
    if (along.isZeroLength() || across.isZeroLength())
        return eOk;
    // Taking the normal from the moved axes handles mirroring: flipping Y turns v into (0,-1,0),
    // and X crossed with that gives a normal of (0,0,-1).
    const OdGeVector3d normal = along.crossProduct(across);
    if (!normal.isZeroLength())
        m_normal = normal.normal();
    m_direction = along.normal();
    m_rotation.setRadians(std::atan2(m_direction.y, m_direction.x));
    // Height follows the scale across the rows and width the scale along them, so stretching X by
    // 2 doubles the wrap width and leaves the letters' height. A width of 0 stays 0.
    m_height *= across.length();
    m_width *= along.length();
    return eOk;
}

OdResult OdDbMText::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    // Each non-empty row becomes its own text; formatting codes are already gone, as the rows come
    // from the plain text.
    for (OdDbTextPtr& text : lineTexts(layout())) {
        text->setPropertiesFrom(this);
        entitySet.push_back(OdRxObjectPtr(text.get()));
    }
    return eOk;
}

OdResult OdDbMText::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                   const OdGeMatrix3d&, OdGePoint3dArray& points) const
{
    if (mode == OdDb::kOsModeIns)
        points.push_back(m_location);
    return eOk;
}

void OdDbMText::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(mtext_entity::kMTextSubclass);
    filer->wrPoint3d(10, m_location);
    filer->wrDouble(40, m_height);
    filer->wrDouble(41, m_width);
    filer->wrInt16(71, static_cast<std::int16_t>(m_attachment));
    filer->wrInt16(72, m_flow);
    // Leading chunks of 250 characters, a pair of surrogates never split.
    const std::u16string& all = m_contents.text();
    std::size_t at = 0;
    // Strictly greater, so exactly 250 characters go out in group 1 alone, while 600 give two
    // chunks of 250 in group 3 and a last one of 100.
    while (all.size() - at > mtext_entity::kChunkLength) {
        std::size_t length = mtext_entity::kChunkLength;
        // A chunk that would end in a high surrogate stops at 249 characters, and the pair opens
        // the next one.
        if (all[at + length - 1] >= 0xD800 && all[at + length - 1] <= 0xDBFF)
            --length;
        filer->wrString(3, OdString(all.substr(at, length)));
        at += length;
    }
    filer->wrString(1, OdString(all.substr(at)));
    filer->wrName(7, symbolRecordName(m_styleId, OdString(u"Standard")));
    filer->wrVector3d(210, m_normal);
    if (m_hasDirection)
        filer->wrVector3d(11, m_direction);
    if (m_hasRotation)
        filer->wrAngle(50, m_rotation.degrees());
    filer->wrInt16(73, m_spacingStyle);
    filer->wrDouble(44, m_spacingFactor);
    // The groups below go out as a set; the true colour, name and transparency are added when
    // present.
    if (!m_hasFill)
        return;
    filer->wrDouble(45, m_fillScale);
    filer->wrInt32(90, m_fillFlags);
    filer->wrInt16(63, m_fillIndex);
    if (m_fillTrueColor)
        filer->wrInt32(421, *m_fillTrueColor);
    if (m_fillColorName)
        filer->wrString(431, *m_fillColorName);
    if (m_fillTransparency)
        filer->wrInt32(441, *m_fillTransparency);
}

OdResult OdDbMText::dxfInFields(OdDbDxfFiler* filer)
{
    // Every field the file may leave out starts from its default: reading
    // replaces the whole text (an undo restores an earlier state this way).
    m_location = OdGePoint3d(0, 0, 0);
    m_height = 0.2;
    m_width = 0.0;
    m_attachment = kTopLeft;
    m_flow = 1;
    m_contents = OdString();
    m_styleId = OdDbObjectId();
    m_normal = OdGeVector3d(0, 0, 1);
    m_direction = OdGeVector3d(1, 0, 0);
    m_hasDirection = false;
    m_rotation = DxfAngle();
    m_hasRotation = false;
    m_spacingStyle = 1;
    m_spacingFactor = 1.0;
    m_hasFill = false;
    m_fillFlags = 0;
    m_fillIndex = 0;
    m_fillTrueColor.reset();
    m_fillColorName.reset();
    m_fillScale = 1.5;
    m_fillTransparency.reset();
    m_pendingChunks.clear();
    m_inEmbeddedObject = false;
    m_inColumns = false;
    // The new contents would otherwise be answered with the box of the old ones.
    m_keptBox.reset();
    const OdResult res = OdDbEntity::dxfInFields(filer);
    if (!m_pendingChunks.empty()) {
        // Leading chunks without a last one: the contents are what came.
        m_contents = OdString(m_pendingChunks + m_contents.text());
        m_pendingChunks.clear();
    }
    // With neither group in the file, the default direction along X set above becomes the one in
    // use.
    if (!m_hasDirection && !m_hasRotation)
        m_hasDirection = true;
    return res;
}

bool OdDbMText::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Within the text's own subclass its codes are tried first; elsewhere the entity gets the
    // first try, so the order differs between the two branches.
    if (subclass == mtext_entity::kMTextSubclass) {
        if (dxfInTextField(filer, code))
            return true;
        // Some writers put the entity's own groups (layer, linetype, colour)
        // after the text's subclass marker.
        return !m_inEmbeddedObject && isCommonEntityCode(code) && OdDbEntity::dxfInField(filer, code, subclass);
    }
    if (OdDbEntity::dxfInField(filer, code, subclass))
        return true;
    // Some writers leave the text's subclass marker out: its groups then follow
    // the entity's, or stand alone.
    return dxfInTextField(filer, code);
}

bool OdDbMText::dxfInTextField(OdDbDxfFiler* filer, int code)
{
    // An embedded object's groups (after 101) and the column heights (50
    // after the column groups) repeat codes of the text: they are kept as filed.
    if (code == 101)
        m_inEmbeddedObject = true;
    // Once set, the flag lasts until the next dxfInFields(), so a 50 before this group is the
    // rotation and a 50 after it is not.
    if (code == 75)
        m_inColumns = true;
    if (m_inEmbeddedObject || (m_inColumns && code == 50))
        return false;
    switch (code) {
    case 10:
        m_location = filer->rdPoint3d();
        return true;
    case 40:
        m_height = filer->rdDouble();
        return true;
    case 41:
        m_width = filer->rdDouble();
        return true;
    case 71: {
        const std::int16_t point = filer->rdInt16();
        // boxOfRows and layout() derive column and row from this number, so a value out of range
        // becomes top left.
        m_attachment = point >= kTopLeft && point <= kBottomRight ? AttachmentPoint(point) : kTopLeft;
        return true;
    }
    case 72:
        m_flow = filer->rdInt16();
        return true;
    case 3:
        // Chunks gather here until group 1 arrives and closes the contents; dxfInFields() picks up
        // what is left if it doesn't.
        m_pendingChunks += filer->rdString().text();
        return true;
    case 1:
        m_contents = OdString(m_pendingChunks + filer->rdString().text());
        m_pendingChunks.clear();
        return true;
    case 7:
        m_styleId = dxfReadSymbolRecordId(filer, &OdDbDatabase::getTextStyleTableId);
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    case 11:
        m_direction = filer->rdVector3d();
        m_hasDirection = true;
        return true;
    case 50:
        m_rotation.setDegrees(filer->rdAngle());
        m_hasRotation = true;
        return true;
    case 73:
        m_spacingStyle = filer->rdInt16();
        return true;
    case 44:
        m_spacingFactor = filer->rdDouble();
        return true;
    case 45:
        m_fillScale = filer->rdDouble();
        // Scale, flags and index each mark the fill as present. The true colour, name and
        // transparency below are stored without doing so.
        m_hasFill = true;
        return true;
    case 90:
        m_fillFlags = filer->rdInt32();
        m_hasFill = true;
        return true;
    case 63:
        m_fillIndex = filer->rdInt16();
        m_hasFill = true;
        return true;
    case 421:
        m_fillTrueColor = filer->rdInt32();
        return true;
    case 431:
        m_fillColorName = filer->rdString();
        return true;
    case 441:
        m_fillTransparency = filer->rdInt32();
        return true;
    default:
        return false;
    }
}

void OdDbMText::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
    OdDbEntity::subCollectReferences(ids);
    // A null id means no style was assigned, so there is nothing to report.
    if (!m_styleId.isNull())
        ids.push_back(m_styleId);
}
