#include "platform/drawing/db/DxfHatchData.h"

#include <cstddef>
#include <cstdint>

namespace {

// Walks the hatch's own groups in order; every take fails once the groups
// do not follow the announced structure.
class CountedGroups
{
public:
    explicit CountedGroups(const DxfItemList& items) : m_items(&items) {}

    bool at(int code) const { return m_pos < m_items->size() && (*m_items)[m_pos].code == code; }
    // Moves past the subclass marker of this name, where there is one.
    void seekSubclass(const char16_t* name)
    {
        for (std::size_t i = m_pos; i < m_items->size(); ++i) {
            const DxfItem& item = (*m_items)[i];
            if (item.code == 100 && item.text == OdString(name)) {
                m_pos = i + 1;
                return;
            }
        }
    }
    // Moves to the first group of `code` from here; false when none.
    bool seek(int code)
    {
        while (m_pos < m_items->size() && (*m_items)[m_pos].code != code)
            ++m_pos;
        return m_pos < m_items->size();
    }
    // The count or flag of the group here, which must be of `code`.
    bool takeInteger(int code, std::int64_t& value)
    {
        if (!at(code) || (*m_items)[m_pos].kind != DxfValueKind::Integer)
            return false;
        value = (*m_items)[m_pos++].integer;
        return true;
    }
    bool take(int code)
    {
        if (!at(code))
            return false;
        ++m_pos;
        return true;
    }
    void skip(int code)
    {
        if (at(code))
            ++m_pos;
    }
    // `count` groups of `code` in a row; a count below zero or beyond what
    // the entity holds never matches.
    bool takeRun(int code, std::int64_t count)
    {
        if (count < 0 || static_cast<std::uint64_t>(count) > m_items->size())
            return false;
        for (std::int64_t i = 0; i < count; ++i) {
            if (!take(code))
                return false;
        }
        return true;
    }

private:
    const DxfItemList* m_items;
    std::size_t m_pos = 0;
};

bool polylinePath(CountedGroups& g)
{
    std::int64_t hasBulge = 0;
    std::int64_t vertices = 0;
    if (!g.takeInteger(72, hasBulge) || !g.take(73) || !g.takeInteger(93, vertices))
        return false;
    if (vertices < 0)
        return false;
    for (std::int64_t i = 0; i < vertices; ++i) {
        if (!g.take(10))
            return false;
        g.skip(42); // some writers give every vertex a bulge, flag or not
    }
    return true;
}

bool splineEdge(CountedGroups& g)
{
    std::int64_t knots = 0;
    std::int64_t controls = 0;
    if (!g.take(94) || !g.take(73) || !g.take(74) || !g.takeInteger(95, knots) || !g.takeInteger(96, controls) ||
        !g.takeRun(40, knots))
        return false;
    if (controls < 0)
        return false;
    for (std::int64_t i = 0; i < controls; ++i) {
        if (!g.take(10))
            return false;
        g.skip(42); // weight, after each control point
    }
    while (g.at(42)) // or all weights after the points
        g.take(42);
    // Fit points came with a later format: "97 n" here is theirs only when
    // the path's own 97 follows them.
    std::int64_t fit = 0;
    CountedGroups probe = g;
    if (probe.takeInteger(97, fit) && probe.takeRun(11, fit) && (fit > 0 || probe.at(97))) {
        g = probe;
        if (fit > 0) {
            g.skip(12);
            g.skip(13);
        }
    }
    return true;
}

bool edgePath(CountedGroups& g)
{
    std::int64_t edges = 0;
    if (!g.takeInteger(93, edges) || edges < 0)
        return false;
    for (std::int64_t i = 0; i < edges; ++i) {
        std::int64_t type = 0;
        if (!g.takeInteger(72, type))
            return false;
        bool ok = false;
        switch (type) {
        case 1: // line
            ok = g.take(10) && g.take(11);
            break;
        case 2: // circular arc
            ok = g.take(10) && g.take(40) && g.take(50) && g.take(51) && g.take(73);
            break;
        case 3: // elliptic arc
            ok = g.take(10) && g.take(11) && g.take(40) && g.take(50) && g.take(51) && g.take(73);
            break;
        case 4:
            ok = splineEdge(g);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool boundaryPaths(CountedGroups& g)
{
    std::int64_t paths = 0;
    if (!g.seek(91) || !g.takeInteger(91, paths) || paths < 0)
        return false;
    for (std::int64_t i = 0; i < paths; ++i) {
        std::int64_t type = 0;
        if (!g.takeInteger(92, type))
            return false;
        if (!((type & 2) != 0 ? polylinePath(g) : edgePath(g)))
            return false;
        std::int64_t sources = 0;
        if (!g.takeInteger(97, sources) || !g.takeRun(330, sources))
            return false;
    }
    return true;
}

} // namespace

namespace DxfHatchData {

bool countsAgree(const DxfItemList& items)
{
    CountedGroups g(items);
    g.seekSubclass(u"AcDbHatch");
    if (!boundaryPaths(g))
        return false;
    CountedGroups pattern = g;
    if (pattern.seek(78)) {
        std::int64_t lines = 0;
        if (!pattern.takeInteger(78, lines) || lines < 0)
            return false;
        for (std::int64_t i = 0; i < lines; ++i) {
            std::int64_t dashes = 0;
            if (!pattern.take(53) || !pattern.take(43) || !pattern.take(44) || !pattern.take(45) || !pattern.take(46) ||
                !pattern.takeInteger(79, dashes) || !pattern.takeRun(49, dashes))
                return false;
        }
    }
    CountedGroups seeds = g;
    if (seeds.seek(98)) {
        std::int64_t count = 0;
        if (!seeds.takeInteger(98, count) || !seeds.takeRun(10, count))
            return false;
    }
    return true;
}

} // namespace DxfHatchData
