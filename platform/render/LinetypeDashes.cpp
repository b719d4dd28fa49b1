#include "platform/render/LinetypeDashes.h"

#include "platform/drawing/db/OdDbSymbolTable.h"

#include <cmath>
#include <limits>

LinetypeDashes::LinetypeDashes(const OdDbLinetypeTableRecord& linetype, double pixelsPerPatternUnit)
{
    std::vector<double> pixels;
    for (int i = 0; i < linetype.numDashes(); ++i)
        pixels.push_back(linetype.dashLengthAt(i) * pixelsPerPatternUnit);
    *this = LinetypeDashes(std::move(pixels));
}

LinetypeDashes::LinetypeDashes(std::vector<double> pixels)
{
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
    m_dashes = std::move(pixels);
    m_length = length;
    m_firstDash = m_dashes.front() > 0.0 ? m_dashes.front() : 0.0;
}

void LinetypeDashes::Lay(const QPointF* points, std::size_t count, double phase, std::vector<QLineF>& dashes,
                         std::vector<QPointF>& dots) const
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
    if (phase < 0.0)
        phase += m_length;
    std::size_t element = 0;
    double left = std::fabs(m_dashes[0]);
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
        if (!(span > 0.0) || !std::isfinite(span))
            continue;
        const QPointF unit = (b - a) / span;
        double at = 0.0;
        while (at < span) {
            const double d = m_dashes[element];
            const double run = std::min(left, span - at);
            if (d > 0.0)
                dashes.emplace_back(a + unit * at, a + unit * (at + run));
            else if (d == 0.0 && left == 0.0)
                dots.push_back(a + unit * at);
            at += run;
            left -= run;
            if (left <= 0.0) {
                element = (element + 1) % m_dashes.size();
                left = std::fabs(m_dashes[element]);
            }
        }
    }
}
