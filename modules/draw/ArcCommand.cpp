// ARC: through three points, or from a centre, a start and an end (or the
// included angle, or the chord's length), counter-clockwise; or from a start
// and an end with a centre, an angle or a radius.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdGeCircleConstruction.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbArc.h"

#include <QObject>

#include <cmath>
#include <numbers>
#include <optional>

namespace Circles = OdGeCircleConstruction;

namespace {

// A counter-clockwise arc in the drawing plane at height z.
struct ArcShape
{
    OdGePoint3d center;
    double radius = 0.0;
    // Radians from the x axis, running counter-clockwise from start to end. The end may be the
    // smaller number: 170 to -170 degrees is the arc of 20 degrees across the negative x axis.
    double startAngle = 0.0;
    double endAngle = 0.0;
};

double AngleOf(const OdGePoint3d& center, const OdGePoint3d& p)
{
    return std::atan2(p.y - center.y, p.x - center.x);
}

// The previews and AddArc both build their arc here, so the shape shown under the cursor is the
// one added. The entity belongs to no drawing until addEntity appends it.
OdDbEntityPtr MakeArc(const ArcShape& shape)
{
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(shape.center);
    arc->setRadius(shape.radius);
    arc->setStartAngle(shape.startAngle);
    arc->setEndAngle(shape.endAngle);
    return OdDbEntityPtr(arc.get());
}

void AddArc(const DraftingSession& session, const std::optional<ArcShape>& shape)
{
    // No shape, a zero radius or one that is not a number adds nothing, without a word; addOrSay
    // is the way in for answers that deserve a message.
    if (shape && shape->radius > 0.0)
        session.addEntity(MakeArc(*shape).get());
}

// Finds the circle in x and y and lays the arc at the start point's height. Empty when no circle
// passes through the points, which threePoints turns into another question.
std::optional<ArcShape> ThroughThree(const OdGePoint3d& start, const OdGePoint3d& second, const OdGePoint3d& end)
{
    const auto circle = Circles::throughThreePoints(OdGePoint2d(start.x, start.y), OdGePoint2d(second.x, second.y),
                                                    OdGePoint2d(end.x, end.y));
    if (!circle)
        return std::nullopt;
    const OdGePoint3d center(circle->center.x, circle->center.y, start.z);
    // An arc runs counter-clockwise: when the way from start through the
    // second point to the end turns right, the arc runs from the end.
    const double turn = (second.x - start.x) * (end.y - second.y) - (second.y - start.y) * (end.x - second.x);
    // From (1,0) through (0,1) to (-1,0) the turn is 2 and the arc runs from 0 to pi. Through
    // (0,-1) instead it is -2, and the swapped angles, pi to 0, give the lower half.
    ArcShape shape{center, circle->radius, AngleOf(center, start), AngleOf(center, end)};
    if (turn < 0.0)
        std::swap(shape.startAngle, shape.endAngle);
    return shape;
}

// The arc about `center` from `start`, ending on the ray towards `toward`.
std::optional<ArcShape> FromCenter(const OdGePoint3d& center, const OdGePoint3d& start, const OdGePoint3d& toward)
{
    const double radius = center.distanceTo(start);
    // The test is written as a negation so that a radius that is not a number fails it too. A
    // point on the centre shows no direction to end on.
    if (!(radius > 0.0) || toward.isEqualTo(center))
        return std::nullopt;
    // Only the direction of the last point counts, not its distance: about (0,0) from (2,0)
    // towards (0,5) gives radius 2 and a quarter turn.
    return ArcShape{center, radius, AngleOf(center, start), AngleOf(center, toward)};
}

std::optional<ArcShape> FromCenterAngle(const OdGePoint3d& center, const OdGePoint3d& start, double included)
{
    const double radius = center.distanceTo(start);
    if (!(radius > 0.0) || included == 0.0)
        return std::nullopt;
    const double from = AngleOf(center, start);
    // A negative angle runs clockwise: the same arc seen from its end.
    return included > 0.0 ? ArcShape{center, radius, from, from + included}
                          : ArcShape{center, radius, from + included, from};
}

std::optional<ArcShape> FromCenterChord(const OdGePoint3d& center, const OdGePoint3d& start, double chord)
{
    const double radius = center.distanceTo(start);
    // A chord longer than the diameter fits no circle of this radius, and would take asin out of
    // its range.
    if (!(radius > 0.0) || chord == 0.0 || std::fabs(chord) > 2.0 * radius)
        return std::nullopt;
    // Both arcs on the chord run counter-clockwise from the start: a positive
    // length takes the smaller, a negative one the larger.
    const double minor = 2.0 * std::asin(std::fabs(chord) / (2.0 * radius));
    // Radius 1 and chord 1 give a minor angle of 60 degrees; chord -1 gives 300. Both are
    // positive, so FromCenterAngle keeps the start where it is.
    return FromCenterAngle(center, start, chord > 0.0 ? minor : 2.0 * std::numbers::pi - minor);
}

// From start and end with the included angle (counter-clockwise when positive).
std::optional<ArcShape> FromEndsAngle(const OdGePoint3d& start, const OdGePoint3d& end, double included)
{
    const double chord = start.distanceTo(end);
    const double s = std::sin(included / 2.0);
    if (!(chord > 0.0) || s == 0.0)
        return std::nullopt;
    const double radius = std::fabs(chord / (2.0 * s));
    // The centre lies off the chord's middle, to the left for a
    // counter-clockwise arc under half a turn.
    const double offset = chord / (2.0 * std::tan(included / 2.0));
    // From (1,0) to (0,1) with 90 degrees: the chord is 1.414, the radius 1 and the offset 0.707,
    // and stepping that far to the left of the chord's middle (0.5,0.5) lands on (0,0). Past half
    // a turn the tangent is negative, so the same formula puts the centre on the right.
    const double ux = (end.x - start.x) / chord, uy = (end.y - start.y) / chord;
    const OdGePoint3d center((start.x + end.x) / 2.0 - uy * offset, (start.y + end.y) / 2.0 + ux * offset, start.z);
    // The offset has followed the sign of the angle by itself; what is left for a negative one is
    // to swap the ends, which makes the clockwise way from start to end a counter-clockwise arc.
    return included > 0.0 ? ArcShape{center, radius, AngleOf(center, start), AngleOf(center, end)}
                          : ArcShape{center, radius, AngleOf(center, end), AngleOf(center, start)};
}

// From start and end with a radius: the smaller counter-clockwise arc (a
// negative radius takes the larger).
std::optional<ArcShape> FromEndsRadius(const OdGePoint3d& start, const OdGePoint3d& end, double radius)
{
    const double chord = start.distanceTo(end);
    // Ends farther apart than the diameter cannot share the circle. A radius of 0 fails here as
    // well, since the chord is longer than 0.
    if (!(chord > 0.0) || chord > 2.0 * std::fabs(radius))
        return std::nullopt;
    const double minor = 2.0 * std::asin(chord / (2.0 * std::fabs(radius)));
    // Ends 1 apart with radius 1 give 60 degrees, with radius -1 300 degrees; FromEndsAngle then
    // works the radius back out of the angle as 1 in both cases.
    return FromEndsAngle(start, end, radius > 0.0 ? minor : 2.0 * std::numbers::pi - minor);
}

class ArcCommand
{
public:
    explicit ArcCommand(const DraftingSession& session) : m_session(session), m_io(session.io()) {}

    void run()
    {
        // Keywords are told apart by their place in the list, so Center is 0 here, and below
        // Center is 0 and End is 1: reordering a list means renumbering its branches.
        const Answer<OdGePoint3d> start =
            AskPoint(m_io, QObject::tr("Specify start point of arc or [Center]:"), QStringLiteral("Center"));
        if (start.isKeyword(0)) {
            centerFirst();
            return;
        }
        if (!start.hasValue())
            return;
        OdStaticRxObject<BasePointOnly> band(start.value);
        const Answer<OdGePoint3d> second = AskPoint(m_io, QObject::tr("Specify second point of arc or [Center/End]:"),
                                                    QStringLiteral("Center End"), &band);
        if (second.hasValue()) {
            threePoints(start.value, second.value);
        } else if (second.isKeyword(0)) {
            const Answer<OdGePoint3d> center = AskPoint(m_io, QObject::tr("Specify center point of arc:"), {}, &band);
            if (center.hasValue())
                fromCenterAndStart(center.value, start.value);
        } else if (second.isKeyword(1)) {
            startEnd(start.value);
        }
    }

private:
    void threePoints(const OdGePoint3d& start, const OdGePoint3d& second)
    {
        // The lambda holds start and second by reference. They live in run, which waits for this
        // method, so they outlast the preview.
        OdStaticRxObject<PointPreviewFrom> preview(&m_session.database(), second,
                                                   [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                       if (const auto arc = ThroughThree(start, second, cursor))
                                                           into.add(MakeArc(*arc));
                                                   });
        for (;;) {
            const Answer<OdGePoint3d> end = AskPoint(m_io, QObject::tr("Specify end point of arc:"), {}, &preview);
            if (!end.hasValue())
                return;
            if (const auto arc = ThroughThree(start, second, end.value)) {
                AddArc(m_session, arc);
                return;
            }
            m_session.message(QObject::tr("The three points lie on one line: no arc passes through them."));
        }
    }

    void centerFirst()
    {
        const Answer<OdGePoint3d> center = AskPoint(m_io, QObject::tr("Specify center point of arc:"));
        if (!center.hasValue())
            return;
        OdStaticRxObject<BasePointOnly> band(center.value);
        const Answer<OdGePoint3d> start = AskPoint(m_io, QObject::tr("Specify start point of arc:"), {}, &band);
        if (start.hasValue())
            fromCenterAndStart(center.value, start.value);
    }

    // Both orders, start then centre and centre then start, meet here, so the ways of ending the
    // arc are asked in one place.
    void fromCenterAndStart(const OdGePoint3d& center, const OdGePoint3d& start)
    {
        OdStaticRxObject<PointPreviewFrom> preview(&m_session.database(), center,
                                                   [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                       if (const auto arc = FromCenter(center, start, cursor))
                                                           into.add(MakeArc(*arc));
                                                   });
        const Answer<OdGePoint3d> end = AskPoint(m_io, QObject::tr("Specify end point of arc or [Angle/chord Length]:"),
                                                 QStringLiteral("Angle Length"), &preview);
        if (end.hasValue()) {
            AddArc(m_session, FromCenter(center, start, end.value));
        } else if (end.isKeyword(0)) {
            OdStaticRxObject<ValueFrom> band(center);
            const Answer<double> angle = AskSweep(m_io, QObject::tr("Specify included angle:"), &band);
            if (angle.hasValue())
                addOrSay(FromCenterAngle(center, start, angle.value));
        } else if (end.isKeyword(1)) {
            OdStaticRxObject<ValueFrom> band(start);
            const Answer<double> chord =
                AskDistance(m_io, QObject::tr("Specify length of chord:"), {}, &band, std::nullopt, false);
            if (chord.hasValue())
                addOrSay(FromCenterChord(center, start, chord.value));
        }
    }

    void startEnd(const OdGePoint3d& start)
    {
        OdStaticRxObject<BasePointOnly> band(start);
        const Answer<OdGePoint3d> end = AskPoint(m_io, QObject::tr("Specify end point of arc:"), {}, &band);
        if (!end.hasValue())
            return;
        const Answer<OdGePoint3d> center = AskPoint(m_io, QObject::tr("Specify center point of arc or [Angle/Radius]:"),
                                                    QStringLiteral("Angle Radius"));
        if (center.hasValue()) {
            // The end was given before the centre, so it need not lie on the circle: the start
            // sets the radius, and the arc stops on the ray through the end.
            addOrSay(FromCenter(center.value, start, end.value));
        } else if (center.isKeyword(0)) {
            const Answer<double> angle = AskSweep(m_io, QObject::tr("Specify included angle:"));
            if (angle.hasValue())
                addOrSay(FromEndsAngle(start, end.value, angle.value));
        } else if (center.isKeyword(1)) {
            const Answer<double> radius =
                AskDistance(m_io, QObject::tr("Specify radius of arc:"), {}, nullptr, std::nullopt, false);
            if (radius.hasValue())
                addOrSay(FromEndsRadius(start, end.value, radius.value));
        }
    }

    // Ends the command either way: measures that fit no arc, such as a chord of 5 on a radius of
    // 2, bring the message and no second question.
    void addOrSay(const std::optional<ArcShape>& shape)
    {
        if (!shape) {
            m_session.message(QObject::tr("Invalid arc: no arc has these measures."));
            return;
        }
        AddArc(m_session, shape);
    }

    const DraftingSession& m_session;
    OdDbUserIO& m_io;
};

} // namespace

void RunArc(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    ArcCommand(session).run();
}
