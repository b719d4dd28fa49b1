/*
 * Keeps a growing polyline as a list of vertices in which each segment's bulge and widths sit on
 * the vertex it leaves. The constructor puts in the start point and removal stops there, so the
 * list is never empty and the last vertex of an open draft has no segment data yet. Adding,
 * removing and closing edit that last vertex, and make() builds a fresh entity from the list
 * without changing it.
 */
#include "modules/draw/PolylineDraft.h"

#include "platform/drawing/OdGeCircleConstruction.h"

PolylineDraft::PolylineDraft(const OdGePoint2d& start, double elevation) : m_elevation(elevation)
{
    m_vertices.push_back({start});
}

OdGeVector2d PolylineDraft::endDirection() const
{
    if (m_vertices.size() < 2)
        return OdGeVector2d(0.0, 0.0);
    // The last segment's bulge is on the vertex before the last, where that segment begins.
    const Vertex& from = m_vertices[m_vertices.size() - 2];
    return OdGeCircleConstruction::endTangentOfBulge(from.point, m_vertices.back().point, from.bulge);
}

void PolylineDraft::addSegment(const OdGePoint2d& to, double bulge, double startWidth, double endWidth)
{
    Vertex& from = m_vertices.back();
    from.bulge = bulge;
    from.startWidth = startWidth;
    from.endWidth = endWidth;
    // The segment data is written first because push_back may move the vertices, after which
    // `from` would no longer be valid.
    m_vertices.push_back({to});
}

std::optional<PolylineDraft::Widths> PolylineDraft::removeLastSegment()
{
    if (m_vertices.size() < 2)
        return std::nullopt;
    m_vertices.pop_back();
    Vertex& now = m_vertices.back();
    const Widths undone{now.startWidth, now.endWidth};
    // The vertex is the open end again, so it must not keep the bulge and widths of the removed
    // segment.
    now.bulge = now.startWidth = now.endWidth = 0.0;
    return undone;
}

void PolylineDraft::close(double bulge, double startWidth, double endWidth)
{
    Vertex& from = m_vertices.back();
    from.bulge = bulge;
    from.startWidth = startWidth;
    from.endWidth = endWidth;
    m_closed = true;
}

OdDbPolylinePtr PolylineDraft::make() const
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    // A closed draft has one segment more, from the last vertex back to the first: four vertices
    // make four segments closed and three open.
    const std::size_t segments = m_closed ? m_vertices.size() : m_vertices.size() - 1;
    bool constant = segments > 0;
    const double width = m_vertices.front().startWidth;
    // Only vertices that begin a segment are compared; the open end's zero widths would otherwise
    // spoil an even width of 2.
    for (std::size_t i = 0; i < segments; ++i)
        constant = constant && m_vertices[i].startWidth == width && m_vertices[i].endWidth == width;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const Vertex& vertex = m_vertices[i];
        const bool ownWidths = !constant && i < segments;
        polyline->addVertexAt(unsigned(i), vertex.point, vertex.bulge, ownWidths ? vertex.startWidth : 0.0,
                              ownWidths ? vertex.endWidth : 0.0);
    }
    if (constant && width != 0.0)
        polyline->setConstantWidth(width);
    polyline->setElevation(m_elevation);
    polyline->setClosed(m_closed);
    return polyline;
}
