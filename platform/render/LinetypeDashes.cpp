/*
 * Turns a linetype's dash pattern into screen-space strokes, dots and placed texts along a
 * polyline. One constructor scales the record's dashes and texts to pixels and hands them to the
 * other, which checks them and keeps the pattern only if it can be shown as dashes. Laying then
 * walks the points with two running values, the current pattern element and how much of it is
 * left, and carries both across the vertices. Positive lengths draw, negative ones are gaps and
 * zero is a dot.
 */
#include "platform/render/LinetypeDashes.h"

#include "platform/drawing/db/LinetypeInscriptions.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <cmath>
#include <limits>

namespace {

// Where `text` starts for the end of its dash at `end`, the line running in
// the unit screen direction `along`: offsets and turns are the drawing's,
// counter-clockwise, so on the screen (Y down) "up" is the direction turned
// the other way.
LinetypeDashes::PlacedText Place(const LinetypeDashes::Inscription& text, const QPointF& end, const QPointF& along)
{
    // For a line running right, (1, 0), this gives (0, -1), towards the top of the screen.
    const QPointF up(along.y(), -along.x());
    LinetypeDashes::PlacedText placed;
    // Points into the inscriptions of the LinetypeDashes, so a placed text must not outlive that
    // object.
    placed.inscription = &text;
    placed.at = end + along * text.along + up * text.across;
    const double c = std::cos(text.rotation), s = std::sin(text.rotation);
    // An absolute text ignores the line's direction in its turn, though its offsets above still
    // follow the line.
    placed.direction = text.absolute ? QPointF(c, -s) : along * c + up * s;
    return placed;
}

} // namespace

LinetypeDashes::LinetypeDashes(const OdDbLinetypeTableRecord& linetype, double pixelsPerPatternUnit)
{
    std::vector<double> pixels;
    // Signs survive the scaling: 0.5, -0.25 at 20 pixels a unit becomes 10, -5.
    for (int i = 0; i < linetype.numDashes(); ++i)
        pixels.push_back(linetype.dashLengthAt(i) * pixelsPerPatternUnit);
    std::vector<Inscription> texts;
    OdDbDatabase* database = linetype.database();
    for (const LinetypeInscription& filed : LinetypeInscriptions(linetype)) {
        if (!filed.IsText() || filed.text.isEmpty())
            continue;
        Inscription text;
        text.dash = std::size_t(filed.dash);
        text.along = filed.offsetX * pixelsPerPatternUnit;
        text.across = filed.offsetY * pixelsPerPatternUnit;
        text.height = filed.scale * pixelsPerPatternUnit;
        text.rotation = filed.rotation;
        text.absolute = filed.IsAbsolute();
        text.text = filed.text.toQString();
        if (database && filed.styleHandle != 0)
            text.style = database->getOdDbObjectId(OdDbHandle(filed.styleHandle));
        texts.push_back(std::move(text));
    }
    *this = LinetypeDashes(std::move(pixels), std::move(texts));
}

LinetypeDashes::LinetypeDashes(std::vector<double> pixels, std::vector<Inscription> texts)
{
    // Stays infinite on the early returns below, which leave no dashes set.
    m_firstDash = std::numeric_limits<double>::infinity();
    double length = 0.0;
    bool anyGap = false;
    for (const double d : pixels) {
        if (!std::isfinite(d))
            return;
        length += std::fabs(d);
        anyGap = anyGap || d < 0.0;
    }
    // Without a gap the pattern draws the whole curve; finer than a few
    // pixels its dashes would merge into a grey line.
    if (!anyGap || !(length >= kFinestPixels))
        return;
    // A gap was found, so there is at least one element and the length is above zero; Lay indexes
    // element 0 and divides by the length relying on this.
    m_dashes = std::move(pixels);
    m_length = length;
    m_firstDash = m_dashes.front() > 0.0 ? m_dashes.front() : 0.0;
    m_inscriptionOfDash.assign(m_dashes.size(), -1);
    for (Inscription& text : texts) {
        // Only the first text of a dash is kept; -1 marks a dash without one.
        if (!std::isfinite(text.along) || !std::isfinite(text.across) || !std::isfinite(text.height) ||
            !std::isfinite(text.rotation) || !(text.height > 0.0) || text.dash >= m_dashes.size() ||
            m_inscriptionOfDash[text.dash] >= 0)
            continue;
        m_inscriptionOfDash[text.dash] = int(m_inscriptions.size());
        m_inscriptions.push_back(std::move(text));
    }
}

void LinetypeDashes::Lay(const QPointF* points, std::size_t count, double phase, std::vector<QLineF>& dashes,
                         std::vector<QPointF>& dots, std::vector<PlacedText>* texts) const
{
    if (count < 2)
        return;
    if (IsSolid()) {
        for (std::size_t i = 1; i < count; ++i)
            dashes.emplace_back(points[i - 1], points[i]);
        return;
    }
    // Where in the pattern the first point lies: the element and how much of
    // it is still to come.
    phase = std::fmod(phase, m_length);
    // fmod keeps the sign, so with a length of 12 a phase of -2 becomes 10.
    if (phase < 0.0)
        phase += m_length;
    std::size_t element = 0;
    double left = std::fabs(m_dashes[0]);
    // With 6, -3, 0, -3 and phase 7, the dash takes 6 and the remaining 1 leaves 2 of the first
    // gap. A phase ending exactly on a boundary starts the next element whole.
    while (phase > 0.0) {
        if (phase < left) {
            left -= phase;
            break;
        }
        phase -= left;
        element = (element + 1) % m_dashes.size();
        left = std::fabs(m_dashes[element]);
    }
    for (std::size_t i = 1; i < count; ++i) {
        const QPointF a = points[i - 1], b = points[i];
        const double span = std::hypot(b.x() - a.x(), b.y() - a.y());
        // A repeated point has no direction and is skipped without using up any of the pattern.
        if (!(span > 0.0) || !std::isfinite(span))
            continue;
        const QPointF unit = (b - a) / span;
        double at = 0.0;
        while (at < span) {
            const double d = m_dashes[element];
            // A dash longer than the rest of the segment is cut at the vertex and goes on in the
            // next: 6 pixels over a span of 4 gives pieces of 4 and 2.
            const double run = std::min(left, span - at);
            if (d > 0.0)
                dashes.emplace_back(a + unit * at, a + unit * (at + run));
            else if (d == 0.0 && left == 0.0)
                dots.push_back(a + unit * at);
            at += run;
            left -= run;
            // A dot has nothing left from the start, so it moves on here without advancing along
            // the segment; the gap in the pattern keeps the loop from standing still.
            if (left <= 0.0) {
                if (texts && !m_inscriptionOfDash.empty() && m_inscriptionOfDash[element] >= 0)
                    texts->push_back(
                        Place(m_inscriptions[std::size_t(m_inscriptionOfDash[element])], a + unit * at, unit));
                element = (element + 1) % m_dashes.size();
                left = std::fabs(m_dashes[element]);
            }
        }
    }
}
