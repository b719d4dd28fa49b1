#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <optional>
#include <vector>

// A polyline as PLINE and RECTANG build it: its vertices in the drawing
// plane, each holding the bulge and the start and end widths of the segment
// that leaves it.
class PolylineDraft
{
public:
    explicit PolylineDraft(const OdGePoint2d& start, double elevation = 0.0);

    std::size_t segmentCount() const { return m_vertices.size() - 1; }
    const OdGePoint2d& first() const { return m_vertices.front().point; }
    const OdGePoint2d& last() const { return m_vertices.back().point; }
    // The direction the polyline runs at its last point; none (zero) before
    // its first segment.
    OdGeVector2d endDirection() const;

    // A segment from the last point to `to`: straight for bulge 0.
    void addSegment(const OdGePoint2d& to, double bulge, double startWidth, double endWidth);
    // The widths a segment starts and ends with.
    struct Widths
    {
        double start = 0.0;
        double end = 0.0;
    };
    // Takes the last segment back and gives the widths it was drawn with;
    // none when there is no segment.
    std::optional<Widths> removeLastSegment();
    // The last point joins the first with a segment of `bulge`.
    void close(double bulge, double startWidth, double endWidth);
    bool isClosed() const { return m_closed; }

    // The LWPOLYLINE: widths that are the same on every segment become its
    // constant width.
    OdDbPolylinePtr make() const;

private:
    struct Vertex
    {
        OdGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    std::vector<Vertex> m_vertices;
    double m_elevation;
    bool m_closed = false;
};
