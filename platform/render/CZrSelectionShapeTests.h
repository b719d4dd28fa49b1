#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"

#include <vector>

class OdDbEntity;

// The plan outline of an entity as selection sees it, and the tests that
// decide whether a pick, window, crossing, polygon or fence takes it. Lines and
// circular arcs are kept exact; ellipses and curves under a transform that is
// not a plain rotation, move and uniform scale are followed by short chords.
// Endless lines (rays, construction lines) are kept as segments that run on
// past one or both ends, so a window never holds them and a crossing can.
class CZrSelectionShape
{
public:
    struct Segment
    {
        OdGePoint2d a, b;
        bool beyondA = false; // runs on past a
        bool beyondB = false; // runs on past b
    };
    struct Arc
    {
        OdGePoint2d centre;
        double radius = 0.0;
        double start = 0.0; // radians
        double sweep = 0.0; // counter-clockwise, up to a full turn
    };

    // The outline of `entity` drawn through `transform` (a block reference's
    // contents are followed whole).
    static CZrSelectionShape Of(const OdDbEntity* entity, const OdGeMatrix3d& transform = OdGeMatrix3d());

    void AddSegment(const OdGePoint3d& a, const OdGePoint3d& b, bool beyondA = false, bool beyondB = false);
    void AddArc(const OdGePoint3d& centre, double radius, double start, double sweep, const OdGeMatrix3d& transform,
                const OdGeVector3d& normal);
    void AddPoint(const OdGePoint3d& point) { AddSegment(point, point); }
    // A closed outline whose inside a pick takes as well (a text's box: a
    // drafter clicks on the words, seldom on the box around them).
    void AddFace(const std::vector<OdGePoint2d>& corners) { m_faces.push_back(corners); }
    bool IsEmpty() const { return m_segments.empty() && m_arcs.empty(); }
    bool IsBounded() const;
    const std::vector<Segment>& Segments() const { return m_segments; }
    const std::vector<Arc>& Arcs() const { return m_arcs; }

    // Shortest plan distance from `point` to the outline.
    double DistanceTo(const OdGePoint2d& point) const;
    // How far a pick at `point` with an `aperture` lies from the entity: the
    // outline's distance, or the aperture itself inside a face, so that a pick
    // on a text takes it while anything whose outline runs nearer still wins.
    double PickDistance(const OdGePoint2d& point, double aperture) const;
    // Every part lies strictly inside the closed polygon (a window is its
    // four corners). Touching the border counts as crossing it.
    bool IsInside(const std::vector<OdGePoint2d>& polygon) const;
    // Some part lies inside the polygon or meets its border.
    bool Crosses(const std::vector<OdGePoint2d>& polygon) const;
    // Some part meets one of the open chain's segments.
    bool MeetsFence(const std::vector<OdGePoint2d>& fence) const;

private:
    bool MeetsSegment(const OdGePoint2d& p, const OdGePoint2d& q) const;

    std::vector<Segment> m_segments;
    std::vector<Arc> m_arcs;
    std::vector<std::vector<OdGePoint2d>> m_faces;
};

namespace ZrSelectionShapes {

// The corners of the window between two opposite corners, in order.
std::vector<OdGePoint2d> WindowCorners(const OdGePoint3d& a, const OdGePoint3d& b);
std::vector<OdGePoint2d> Plan(const std::vector<OdGePoint3d>& points);
// Whether a closed polygon's border crosses itself (or it has under three corners).
bool IsUnusablePolygon(const std::vector<OdGePoint2d>& polygon);
// Whether `p` lies inside the closed polygon (even-odd rule).
bool PointInPolygon(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& p);

} // namespace ZrSelectionShapes
