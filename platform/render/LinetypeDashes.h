#pragma once

#include "platform/drawing/OdDbObjectId.h"

#include <QLineF>
#include <QPointF>
#include <QString>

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

    // A text the pattern writes at the end of one of its dashes, in pixels:
    // its start that far along and across (up from) the line, this high, in
    // its style, turned from the line's direction (or, when absolute, from
    // the drawing's X axis). A shape has no outline here: its place stays a
    // gap, as the dashes leave it.
    struct Inscription
    {
        std::size_t dash = 0;
        double along = 0.0, across = 0.0;
        double height = 0.0;
        double rotation = 0.0; // radians, counter-clockwise as the drawing turns
        bool absolute = false;
        QString text;
        OdDbObjectId style;
    };
    // Where a text of the pattern falls: its start on the screen and the
    // unit direction its baseline runs in (screen Y runs down).
    struct PlacedText
    {
        const Inscription* inscription = nullptr;
        QPointF at;
        QPointF direction;
    };
    LinetypeDashes() = default;
    // The record's pattern at `pixelsPerPatternUnit` (the zoom times the
    // linetype scales); solid for a continuous or too fine one.
    LinetypeDashes(const OdDbLinetypeTableRecord& linetype, double pixelsPerPatternUnit);
    // A pattern from its lengths in pixels, and the texts it writes.
    explicit LinetypeDashes(std::vector<double> pixels, std::vector<Inscription> texts = {});

    bool IsSolid() const { return m_dashes.empty(); }
    double Length() const { return m_length; }
    // How far the first dash runs (the whole of a solid pattern): a line no
    // longer than this is drawn whole.
    double FirstDash() const { return m_firstDash; }

    const std::vector<Inscription>& Inscriptions() const { return m_inscriptions; }

    // The pieces of the polyline `points` (screen) that the pattern draws,
    // the pattern starting `phase` pixels before the first point; dots go to
    // `dots`, and the pattern's texts, where given, to `texts`. Pieces on one
    // straight stretch come whole; a dash running over a corner comes as a
    // piece on each side.
    void Lay(const QPointF* points, std::size_t count, double phase, std::vector<QLineF>& dashes,
             std::vector<QPointF>& dots, std::vector<PlacedText>* texts = nullptr) const;

private:
    std::vector<double> m_dashes;
    std::vector<Inscription> m_inscriptions;
    // Per dash, its inscription's index in m_inscriptions, or -1.
    std::vector<int> m_inscriptionOfDash;
    double m_length = 0.0;
    double m_firstDash = 0.0;
};
