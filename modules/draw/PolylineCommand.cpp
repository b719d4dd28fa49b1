// PLINE: one LWPOLYLINE of straight and arc segments. An arc segment leaves
// the polyline's end along its direction unless the user gives another way
// (a second point, a centre, a direction, an angle, a radius); widths carry
// from one segment's end to the next one's start. Esc keeps what was drawn.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"
#include "modules/draw/PolylineDraft.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCircleConstruction.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <QObject>

#include <cmath>
#include <functional>
#include <optional>

namespace Circles = OdGeCircleConstruction;

namespace {

// Drops the Z of a point: the polyline lies in one plane, and the start point's Z holds for all of
// it, whatever Z later points have.
OdGePoint2d Flat(const OdGePoint3d& p)
{
    return OdGePoint2d(p.x, p.y);
}

// Puts a point of the draft back at the polyline's elevation, for the previews, which start from
// points in space.
OdGePoint3d Lifted(const OdGePoint2d& p, double z)
{
    return OdGePoint3d(p.x, p.y, z);
}

// The keywords of the two modes, in the order their indexes are tested.
enum LineKeyword
{
    kLineArc,
    kLineClose,
    kLineHalfwidth,
    kLineLength,
    kLineUndo,
    kLineWidth
};
// The answer carries the position of the word chosen, so a word added here needs its enumerator in
// the same place: Undo is the fifth word and kLineUndo is 4.
const char* const kLineKeywords = "Arc Close Halfwidth Length Undo Width";

enum ArcKeyword
{
    kArcAngle,
    kArcCenter,
    kArcClose,
    kArcDirection,
    kArcHalfwidth,
    kArcLine,
    kArcRadius,
    kArcSecond,
    kArcUndo,
    kArcWidth
};
// CEnter and CLose have two capitals each because a single C would not tell them apart. Their
// order must match ArcKeyword.
const char* const kArcKeywords = "Angle CEnter CLose Direction Halfwidth Line Radius Second Undo Width";

// run() takes the start point and then lets lineStep() or arcStep() handle one answer at a time.
// The steps change m_draft, and finish() turns it into a single entity at the end, so until then
// the user sees the segments only through the previews. The steps and helpers dereference m_draft,
// so run() has to fill it before the first of them is called. The session is held by reference and
// must outlive the command.
class PolylineCommand
{
public:
    explicit PolylineCommand(const DraftingSession& session) : m_session(session), m_io(session.io()) {}

    void run()
    {
        const Answer<OdGePoint3d> start = AskPoint(m_io, QObject::tr("Specify start point:"));
        if (!start.hasValue())
            return;
        m_elevation = start.value.z;
        m_draft.emplace(Flat(start.value), m_elevation);
        // Both widths start from PLINEWID, so the first segment has an even width unless the user
        // changes it.
        m_startWidth = m_endWidth = m_session.database().getPLINEWID();
        m_session.message(QObject::tr("Current line-width is %1").arg(Shown(m_endWidth)));
        try {
            // The mode is looked up again before each step, so a step switches between lines and
            // arcs just by setting m_arcMode and returning true.
            while (m_arcMode ? arcStep() : lineStep()) {
            }
        } catch (const OdEdCancel&) {
            // Esc keeps the segments already drawn.
            finish();
            // The cancellation is passed on after the polyline is stored, so the caller still
            // learns that the command was cancelled.
            throw;
        }
        finish();
    }

private:
    // One answer in straight-segment mode; false when the command ends.
    bool lineStep()
    {
        PolylineDraft& draft = *m_draft;
        OdStaticRxObject<PointPreviewFrom> preview(&m_session.database(), Lifted(draft.last(), m_elevation),
                                                   [this](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                       // The preview works on a copy, so moving the cursor
                                                       // never adds to the real draft. With the cursor on
                                                       // the last point no segment is added, and the copy
                                                       // shows just what is drawn so far.
                                                       PolylineDraft shown = *m_draft;
                                                       if (!Flat(cursor).isEqualTo(shown.last()))
                                                           shown.addSegment(Flat(cursor), 0.0, m_startWidth,
                                                                            m_endWidth);
                                                       into.add(shown.make());
                                                   });
        const QString prompt = draft.segmentCount() >= 2
                                   ? QObject::tr("Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:")
                                   : QObject::tr("Specify next point or [Arc/Halfwidth/Length/Undo/Width]:");
        const Answer<OdGePoint3d> next = AskPoint(m_io, prompt, QString::fromLatin1(kLineKeywords), &preview);
        if (next.isNothing())
            return false;
        if (next.hasValue()) {
            addLine(Flat(next.value));
            return true;
        }
        switch (next.keyword) {
        case kLineArc:
            m_arcMode = true;
            return true;
        case kLineClose:
            // The prompt leaves Close out before two segments, but the keyword list still holds
            // it, so the count is checked here too. One straight segment closed by another would
            // only run back over itself.
            if (draft.segmentCount() < 2) {
                m_session.message(QObject::tr("A polyline closes after two segments."));
                return true;
            }
            // The closing segment takes the current widths like any other, and false ends the
            // command, after which run() stores the closed draft.
            draft.close(0.0, m_startWidth, m_endWidth);
            return false;
        case kLineHalfwidth:
        case kLineWidth:
            askWidths(next.keyword == kLineHalfwidth);
            return true;
        case kLineLength: {
            const Answer<double> length =
                AskDistance(m_io, QObject::tr("Specify length of line:"), {}, nullptr, std::nullopt);
            if (length.hasValue()) {
                OdGeVector2d direction = draft.endDirection();
                // Before the first segment there is no direction to go on in, and dividing by its
                // zero length below would give no usable point, so the X axis stands in.
                if (direction.length() == 0.0)
                    direction = OdGeVector2d(1.0, 0.0);
                // Dividing by the direction's length makes the result right for a direction of any
                // length: direction (3, 4) with length 10 gives scale 2 and a step of (6, 8).
                const double scale = length.value / direction.length();
                addLine(OdGePoint2d(draft.last().x + direction.x * scale, draft.last().y + direction.y * scale));
            }
            return true;
        }
        case kLineUndo:
            undo();
            return true;
        default:
            return true;
        }
    }

    // One answer in arc mode; false when the command ends.
    bool arcStep()
    {
        PolylineDraft& draft = *m_draft;
        OdStaticRxObject<PointPreviewFrom> preview(
            &m_session.database(), Lifted(draft.last(), m_elevation), arcPreview([this](const OdGePoint2d& end) {
                // The tangent is asked for anew at each cursor position and again for the final
                // answer below, so the arc shown and the arc added follow the same rule.
                return Circles::bulgeFromTangent(m_draft->last(), startDirection(), end);
            }));
        const Answer<OdGePoint3d> end =
            AskPoint(m_io,
                     QObject::tr("Specify endpoint of arc or "
                                 "[Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]:"),
                     QString::fromLatin1(kArcKeywords), &preview);
        if (end.isNothing())
            return false;
        if (end.hasValue()) {
            addArc(Flat(end.value), Circles::bulgeFromTangent(draft.last(), startDirection(), Flat(end.value)));
            return true;
        }
        switch (end.keyword) {
        case kArcAngle:
            arcByAngle();
            return true;
        case kArcCenter:
            arcByCenter();
            return true;
        case kArcClose:
            // One segment is enough here, unlike in line mode, because an arc back to the start
            // can enclose an area with a single straight segment.
            if (draft.segmentCount() < 1) {
                m_session.message(QObject::tr("A polyline closes after one segment."));
                return true;
            }
            // The closing arc leaves the last point along the tangent and ends at the first point;
            // its direction there is whatever results, so the joint at the start may have a
            // corner.
            draft.close(Circles::bulgeFromTangent(draft.last(), startDirection(), draft.first()), m_startWidth,
                        m_endWidth);
            return false;
        case kArcDirection:
            arcByDirection();
            return true;
        case kArcHalfwidth:
        case kArcWidth:
            askWidths(end.keyword == kArcHalfwidth);
            return true;
        case kArcLine:
            m_arcMode = false;
            return true;
        case kArcRadius:
            arcByRadius();
            return true;
        case kArcSecond:
            arcBySecondPoint();
            return true;
        case kArcUndo:
            undo();
            return true;
        default:
            return true;
        }
    }

    // The direction a tangent arc leaves the last point in: the polyline's,
    // or the X axis before the first segment.
    OdGeVector2d startDirection() const
    {
        const OdGeVector2d direction = m_draft->endDirection();
        return direction.length() > 0.0 ? direction : OdGeVector2d(1.0, 0.0);
    }

    // Wraps a bulge rule into a preview builder. The rule is copied into the returned function,
    // since it is called after this method has returned; the draft is read through `this` at each
    // call.
    PointPreviewBuilder arcPreview(std::function<double(const OdGePoint2d&)> bulgeTo)
    {
        return [this, bulgeTo](const OdGePoint3d& cursor, PreviewEntities& into) {
            PolylineDraft shown = *m_draft;
            if (!Flat(cursor).isEqualTo(shown.last()))
                shown.addSegment(Flat(cursor), bulgeTo(Flat(cursor)), m_startWidth, m_endWidth);
            into.add(shown.make());
        };
    }

    // Asks for the arc's end with the arc drawn to the cursor as `bulgeTo` makes it.
    std::optional<OdGePoint2d> askArcEnd(const QString& prompt, std::function<double(const OdGePoint2d&)> bulgeTo)
    {
        OdStaticRxObject<PointPreviewFrom> preview(&m_session.database(), Lifted(m_draft->last(), m_elevation),
                                                   arcPreview(bulgeTo));
        const Answer<OdGePoint3d> end = AskPoint(m_io, prompt, {}, &preview);
        if (!end.hasValue())
            return std::nullopt;
        return Flat(end.value);
    }

    // The included angle alone fixes the bulge, which is the tangent of a quarter of it: 180
    // degrees gives 1, whatever the chord. The rule therefore ignores the end point. An angle of 0
    // is turned down, as it would make a straight segment.
    void arcByAngle()
    {
        const Answer<double> angle = AskSweep(m_io, QObject::tr("Specify included angle:"));
        if (!angle.hasValue() || angle.value == 0.0)
            return;
        const double bulge = Circles::bulgeFromIncludedAngle(angle.value);
        if (const auto end =
                askArcEnd(QObject::tr("Specify endpoint of arc:"), [bulge](const OdGePoint2d&) { return bulge; }))
            addArc(*end, bulge);
    }

    void arcByCenter()
    {
        const Answer<OdGePoint3d> center = AskPoint(m_io, QObject::tr("Specify center point of arc:"));
        if (!center.hasValue())
            return;
        const OdGePoint2d middle = Flat(center.value);
        // A centre on the last point would leave an arc of radius 0.
        if (middle.isEqualTo(m_draft->last()))
            return;
        const auto bulgeTo = [this, middle](const OdGePoint2d& toward) {
            OdGePoint2d end;
            return Circles::bulgeFromCenter(m_draft->last(), middle, toward, end);
        };
        if (const auto toward = askArcEnd(QObject::tr("Specify endpoint of arc:"), bulgeTo)) {
            // The picked point is only passed in as `toward`; the segment ends at the point that
            // bulgeFromCenter hands back in `end`, together with its bulge.
            OdGePoint2d end;
            const double bulge = Circles::bulgeFromCenter(m_draft->last(), middle, *toward, end);
            addArc(end, bulge);
        }
    }

    void arcByDirection()
    {
        OdStaticRxObject<BasePointOnly> band(Lifted(m_draft->last(), m_elevation));
        const Answer<OdGePoint3d> toward =
            AskPoint(m_io, QObject::tr("Specify the tangent direction for the start point of arc:"), {}, &band);
        // A point equal to the last one would give a zero vector, which has no direction.
        if (!toward.hasValue() || Flat(toward.value).isEqualTo(m_draft->last()))
            return;
        const OdGeVector2d direction(toward.value.x - m_draft->last().x, toward.value.y - m_draft->last().y);
        const auto bulgeTo = [this, direction](const OdGePoint2d& end) {
            return Circles::bulgeFromTangent(m_draft->last(), direction, end);
        };
        if (const auto end = askArcEnd(QObject::tr("Specify endpoint of the arc:"), bulgeTo))
            addArc(*end, bulgeTo(*end));
    }

    void arcByRadius()
    {
        const Answer<double> radius = AskDistance(m_io, QObject::tr("Specify radius of arc:"));
        if (!radius.hasValue())
            return;
        const double r = radius.value;
        const auto bulgeTo = [this, r](const OdGePoint2d& end) {
            // While the cursor is where no arc of this radius reaches, the preview falls back to
            // bulge 0, a straight segment.
            return Circles::bulgeFromRadius(m_draft->last(), end, r).value_or(0.0);
        };
        if (const auto end = askArcEnd(QObject::tr("Specify endpoint of arc:"), bulgeTo)) {
            const std::optional<double> bulge = Circles::bulgeFromRadius(m_draft->last(), *end, r);
            // The final answer gets no such fallback. With radius 5 the end can lie at most 10
            // away, since a chord is never longer than the diameter; an end 12 away adds nothing
            // and brings a message.
            if (!bulge)
                m_session.message(QObject::tr("The endpoint is farther than the arc's diameter."));
            else
                addArc(*end, *bulge);
        }
    }

    void arcBySecondPoint()
    {
        OdStaticRxObject<BasePointOnly> band(Lifted(m_draft->last(), m_elevation));
        const Answer<OdGePoint3d> second = AskPoint(m_io, QObject::tr("Specify second point on arc:"), {}, &band);
        if (!second.hasValue())
            return;
        const OdGePoint2d through = Flat(second.value);
        const auto bulgeTo = [this, through](const OdGePoint2d& end) {
            return Circles::bulgeThroughPoint(m_draft->last(), through, end);
        };
        if (const auto end = askArcEnd(QObject::tr("Specify end point of arc:"), bulgeTo))
            addArc(*end, bulgeTo(*end));
    }

    void askWidths(bool half)
    {
        // The draft holds full widths, so half-widths are converted on the way out and in: a width
        // of 3 is offered as 1.5, and an answer of 2 is stored as 4.
        const double factor = half ? 2.0 : 1.0;
        const QString startPrompt =
            half ? QObject::tr("Specify starting half-width <%1>:") : QObject::tr("Specify starting width <%1>:");
        const Answer<double> start =
            AskDistance(m_io, startPrompt.arg(Shown(m_endWidth / factor)), {}, nullptr, m_endWidth / factor, false);
        if (!start.hasValue())
            return;
        if (start.value < 0.0) {
            m_session.message(QObject::tr("A width cannot be negative."));
            return;
        }
        const QString endPrompt =
            half ? QObject::tr("Specify ending half-width <%1>:") : QObject::tr("Specify ending width <%1>:");
        const Answer<double> end =
            AskDistance(m_io, endPrompt.arg(Shown(start.value)), {}, nullptr, start.value, false);
        if (!end.hasValue())
            return;
        if (end.value < 0.0) {
            m_session.message(QObject::tr("A width cannot be negative."));
            return;
        }
        // Both widths are set only after both answers have passed, so a missing or negative second
        // answer leaves the old pair whole.
        m_startWidth = start.value * factor;
        m_endWidth = end.value * factor;
    }

    void addLine(const OdGePoint2d& to)
    {
        if (to.isEqualTo(m_draft->last()))
            return;
        m_draft->addSegment(to, 0.0, m_startWidth, m_endWidth);
        // The next segment starts as wide as this one ended and keeps that width: after a taper
        // from 0 to 4 the pair is 4 and 4.
        m_startWidth = m_endWidth;
    }

    void addArc(const OdGePoint2d& to, double bulge)
    {
        // A segment of no length is dropped without a message, and the widths stay ready for the
        // next one.
        if (to.isEqualTo(m_draft->last()))
            return;
        m_draft->addSegment(to, bulge, m_startWidth, m_endWidth);
        m_startWidth = m_endWidth;
    }

    // The next segment is drawn with the widths the undone one had, as if it
    // had never been drawn.
    void undo()
    {
        const std::optional<PolylineDraft::Widths> undone = m_draft->removeLastSegment();
        if (!undone) {
            m_session.message(QObject::tr("All segments already undone."));
            return;
        }
        // After a taper from 0 to 4 the current pair is 4 and 4; undoing it brings back 0 and 4,
        // so a new segment tapers the same way.
        m_startWidth = undone->start;
        m_endWidth = undone->end;
    }

    void finish()
    {
        // A draft with only its start point is not stored. The flag is set before the entity is
        // added, so a further call adds nothing.
        if (m_draft && m_draft->segmentCount() >= 1 && !m_finished) {
            m_finished = true;
            m_session.addEntity(m_draft->make().get());
        }
    }

    const DraftingSession& m_session;
    OdDbUserIO& m_io;
    // Empty until the start point is known, because a draft cannot exist without its first vertex.
    std::optional<PolylineDraft> m_draft;
    double m_elevation = 0.0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    bool m_arcMode = false;
    bool m_finished = false;
};

} // namespace

void RunPline(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    PolylineCommand(session).run();
}
