#pragma once

#include <QLineF>
#include <QPointF>

#include <vector>

class OdDbLinetypeTableRecord;

// A linetype's pattern as the view lays it along a curve on the screen:
// dashes (positive lengths), gaps (negative) and dots (0), in pixels, from
// the curve's start, and again and again to its end. A pattern too fine to
// show at the zoom (or one that would cost a dash per pixel) is no pattern:
// the curve is drawn solid.
class LinetypeDashes
{
public:
    // The shortest pattern, in pixels, drawn as dashes.
    static constexpr double kFinestPixels = 4.0;

    LinetypeDashes() = default;
    // The record's pattern at `pixelsPerPatternUnit` (the zoom times the
    // linetype scales); solid for a continuous or too fine one.
    LinetypeDashes(const OdDbLinetypeTableRecord& linetype, double pixelsPerPatternUnit);
    // A pattern from its lengths in pixels.
    explicit LinetypeDashes(std::vector<double> pixels);

    bool IsSolid() const { return m_dashes.empty(); }
    double Length() const { return m_length; }
    // How far the first dash runs (the whole of a solid pattern): a line no
    // longer than this is drawn whole.
    double FirstDash() const { return m_firstDash; }

    // The pieces of the polyline `points` (screen) that the pattern draws,
    // the pattern starting `phase` pixels before the first point; dots go to
    // `dots`. Pieces on one straight stretch come whole; a dash running over
    // a corner comes as a piece on each side.
    void Lay(const QPointF* points, std::size_t count, double phase, std::vector<QLineF>& dashes,
             std::vector<QPointF>& dots) const;

private:
    std::vector<double> m_dashes;
    double m_length = 0.0;
    double m_firstDash = 0.0;
};
