/*
 * Runs the dimension commands: each entry point opens a DraftingSession and calls one routine,
 * with a flag where two commands share it. The routine collects origins or an entity into a
 * DimensionDraft, then repeats the placement prompt, where keywords arrive as OdEdKeyword
 * exceptions, until a point is given. Finish adds the dimension, ties it to any references
 * gathered on the way and reports its text. Baseline and continued dimensions are added in a loop
 * of their own instead, without references. Since a draft reaches the drawing only after its
 * prompts are answered, a cancelled prompt leaves no half-made dimension.
 */
#include "modules/annotate/DimensionCommands.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/CirclePick.h"
#include "modules/annotate/DimensionAssociation.h"
#include "modules/annotate/DimensionMaker.h"
#include "modules/annotate/DimensionStyleValues.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void Report(const DraftingSession& session, const OdString& shown)
{
    session.message(
        OdString(QCoreApplication::translate("AnnotationCommands", "Dimension text = %1").arg(shown.toQString())));
}

// Text and Angle, asked where the dimension line's place is asked; true
// when the keyword was one of them.
bool TextOrAngle(DraftingSession& session, int keyword, DimensionDraft& draft, double measured,
                 const DimensionStyleValues& style)
{
    // The keyword number counts from Text, so 0 is Text and 1 is Angle. A caller whose list puts
    // other words first must subtract them, as OrdinateDimension does.
    OdDbUserIO& io = session.io();
    if (keyword == 0) {
        const OdString now = style.format(measured, draft.kind == DimensionDraft::AngularByLines ||
                                                        draft.kind == DimensionDraft::AngularByPoints);
        const OdString text = io.getString(
            OdString(
                QCoreApplication::translate("AnnotationCommands", "Enter dimension text <%1>: ").arg(now.toQString())),
            OdEd::kGstAllowSpaces);
        // Only the draft changes, so asking for Text again before the line is placed simply
        // replaces the earlier answer.
        draft.text = text;
        return true;
    }
    if (keyword == 1) {
        draft.textAngle = io.getAngle(AnnotateTr("Specify angle of dimension text: "), 0, 0.0);
        return true;
    }
    return false;
}

// A point reference of a dimension's slot.
DimensionPointRef Ref(int slot, int snap, OdDbObjectId source, int vertex, double parameter, const OdGePoint3d& at)
{
    DimensionPointRef ref;
    ref.slot = slot;
    ref.snap = snap;
    ref.source = source;
    ref.vertex = vertex;
    ref.parameter = parameter;
    ref.point = at;
    return ref;
}

// The ends of a line or an arc, or a circle's breadth, picked for a linear
// dimension, with the references that tie them; false for anything else.
bool EndsOf(OdDbObjectId id, OdGePoint3d& a, OdGePoint3d& b, std::vector<DimensionPointRef>& refs)
{
    OdDbObjectPtr object = id.openObject();
    // The output arguments are written only in a branch that returns true, so a caller can try one
    // entity after another with the same variables.
    if (OdDbLinePtr line = OdDbLine::cast(object); !line.isNull()) {
        a = line->startPoint();
        b = line->endPoint();
        refs = {Ref(0, 1, id, 0, 0, a), Ref(1, 1, id, 1, 0, b)};
        return true;
    }
    if (OdDbArcPtr arc = OdDbArc::cast(object); !arc.isNull()) {
        // The ends are worked out from centre, radius and angles in radians: centre (5, 5), radius
        // 2 and a start angle of 0 give (7, 5), and an end angle of pi/2 gives (5, 7).
        a = arc->center() + OdGeVector3d(std::cos(arc->startAngle()), std::sin(arc->startAngle()), 0) * arc->radius();
        b = arc->center() + OdGeVector3d(std::cos(arc->endAngle()), std::sin(arc->endAngle()), 0) * arc->radius();
        refs = {Ref(0, 1, id, 0, 0, a), Ref(1, 1, id, 1, 0, b)};
        return true;
    }
    if (OdDbCirclePtr circle = OdDbCircle::cast(object); !circle.isNull()) {
        // A circle has no ends, so its leftmost and rightmost points serve: centre (5, 5) and
        // radius 2 give (3, 5) and (7, 5). They are filed as points at the angles pi and 0, which
        // still describe the same two places after the radius changes.
        a = circle->center() - OdGeVector3d(circle->radius(), 0, 0);
        b = circle->center() + OdGeVector3d(circle->radius(), 0, 0);
        refs = {Ref(0, 10, id, 0, kPi, a), Ref(1, 10, id, 0, 0, b)};
        return true;
    }
    return false;
}

// Whether new dimensions are tied to what they measure.
bool Associates(const OdDbDatabase& database)
{
    // Any value other than 2 leaves new dimensions without references; they are still drawn and
    // reported as usual.
    return DrawingNumber(database, u"DIMASSOC", 2) == 2;
}

// The entities whose points two picked origins are, the same entity for
// both where one has both.
std::vector<DimensionPointRef> PickedRefs(OdDbDatabase& database, const OdGePoint3d& first, const OdGePoint3d& second)
{
    // Only the space the user works in is searched, so a point that belongs to an entity elsewhere
    // finds no source.
    const OdDbObjectId space = database.getActiveLayoutBTRId();
    // The first origin is looked up with no preference, as nothing is known yet; the second then
    // prefers the entity found for the first.
    std::optional<DimensionPointRef> a = SnapSourceAt(database, space, first);
    std::optional<DimensionPointRef> b =
        SnapSourceAt(database, space, second, a ? std::vector<OdDbObjectId>{a->source} : std::vector<OdDbObjectId>{});
    // Where several entities share the first point, the first search may have settled on the wrong
    // one. Say lines A and B meet at the first origin and the second is B's far end: the first
    // search may answer A and the second answers B, so the first is sought again with B preferred,
    // and both references end on B.
    if (b && (!a || a->source != b->source))
        if (std::optional<DimensionPointRef> again = SnapSourceAt(database, space, first, {b->source}))
            a = again;
    // There may be none, one or two references. The slot is set here because the search does not
    // know which origin it was asked about, and a lone reference may be for slot 1, so its place
    // in the list does not tell its slot.
    std::vector<DimensionPointRef> refs;
    if (a) {
        a->slot = 0;
        refs.push_back(*a);
    }
    if (b) {
        b->slot = 1;
        refs.push_back(*b);
    }
    return refs;
}

// Two origins, picked or taken from an entity, with what they are points
// of; false when none came.
bool AskOrigins(DraftingSession& session, OdGePoint3d& first, OdGePoint3d& second, std::vector<DimensionPointRef>& refs)
{
    OdDbUserIO& io = session.io();
    const std::optional<OdGePoint3d> picked =
        PointOrEnter(io, AnnotateTr("Specify first extension line origin or <select object>: "));
    // An empty answer means Enter was pressed, which leads on to selecting an entity below.
    if (picked) {
        first = *picked;
        second = io.getPoint(AnnotateTr("Specify second extension line origin: "));
        refs = PickedRefs(session.database(), first, second);
        return true;
    }
    // The first selected entity that EndsOf accepts supplies both origins and the references; the
    // rest of the selection is ignored.
    for (OdDbObjectId id : SelectEntities(io, AnnotateTr("Select object to dimension: ")))
        if (EndsOf(id, first, second, refs))
            return true;
    session.message(AnnotateTr("No line, arc or circle selected."));
    return false;
}

// The arc or circle a single pick means; the command ends at the first
// pick, as peers' prompt does.
bool PickCircle(DraftingSession& session, const OdString& prompt, OdGePoint3d& centre, double& radius,
                OdDbObjectId& picked)
{
    OdDbDatabase& database = session.database();
    const OdGePoint3d at = session.io().getPoint(prompt);
    picked = CircleOrArcAt(database, database.getActiveLayoutBTRId(), at, session.pickAperture());
    if (OdDbCirclePtr circle = OdDbCircle::cast(picked.openObject()); !circle.isNull()) {
        centre = circle->center();
        radius = circle->radius();
        return true;
    }
    session.message(AnnotateTr("No arc or circle selected."));
    return false;
}

void Finish(const DraftingSession& session, const DimensionDraft& draft,
            const std::vector<DimensionPointRef>& refs = {})
{
    OdString shown;
    // The dimension has to be in the drawing before it can be tied, because the association is
    // filed by its id. With the default empty list AssociateDimension does nothing, which is how
    // angular and ordinate dimensions pass through here.
    const OdDbObjectId made = AddDimension(session, draft, &shown);
    if (!made.isNull() && Associates(session.database()))
        AssociateDimension(made, refs);
    Report(session, shown);
}

// The place of a linear dimension's line, with its options; false when the
// command is to end.
void LinearDimension(DraftingSession& session, bool aligned)
{
    OdDbUserIO& io = session.io();
    DimensionDraft draft;
    draft.kind = aligned ? DimensionDraft::Aligned : DimensionDraft::Rotated;
    std::vector<DimensionPointRef> refs;
    if (!AskOrigins(session, draft.first, draft.second, refs))
        return;
    // Equal origins leave nothing to measure and give an aligned line no direction, so the command
    // stops before asking for a place.
    if (draft.first.distanceTo(draft.second) <= 0) {
        session.message(AnnotateTr("The two points are the same."));
        return;
    }
    const DimensionStyleValues style = CurrentDimensionStyle(session.database());
    // 0 horizontal or vertical by where the line goes, 1 horizontal,
    // 2 vertical, 3 rotated as given.
    int orientation = 0;
    // Only a picked point leaves this loop normally. Every keyword changes the draft or the
    // orientation and asks again, so options can be combined in any order before the line is
    // placed.
    for (;;) {
        try {
            const OdGePoint3d at = io.getPoint(
                aligned ? AnnotateTr("Specify dimension line location or [Text/Angle]: ")
                        : AnnotateTr("Specify dimension line location or [Text/Angle/Horizontal/Vertical/Rotated]: "),
                0, nullptr, aligned ? OdString(u"Text Angle") : OdString(u"Text Angle Horizontal Vertical Rotated"));
            draft.definition = at;
            break;
        } catch (const OdEdKeyword& keyword) {
            if (TextOrAngle(session, keyword.keywordIndex(), draft, Measure(draft, style), style))
                continue;
            // Horizontal, Vertical and Rotated are keywords 2, 3 and 4, which become orientations
            // 1, 2 and 3; the last one given wins. The aligned prompt offers only Text and Angle,
            // so it does not get this far.
            orientation = keyword.keywordIndex() - 1;
            if (orientation == 3)
                draft.rotation = io.getAngle(AnnotateTr("Specify angle of dimension line <0>: "), 0, 0.0);
        }
    }
    if (!aligned) {
        // This refers to the draft's own definition point, which is still the raw pick here; it
        // must not be moved onto the line until the orientation has been chosen.
        const OdGePoint3d& at = draft.definition;
        // The rotation is set even for horizontal, since an earlier Rotated answer may have left
        // another angle in the draft. Orientation 3 matches none of these branches and keeps the
        // angle given.
        if (orientation == 1) {
            draft.rotation = 0;
        } else if (orientation == 2) {
            draft.rotation = kPi / 2;
        } else if (orientation == 0) {
            // Between the origins' X values the line runs across: a
            // horizontal dimension; beside them, a vertical one.
            const double lowX = std::min(draft.first.x, draft.second.x);
            const double highX = std::max(draft.first.x, draft.second.x);
            const double lowY = std::min(draft.first.y, draft.second.y);
            const double highY = std::max(draft.first.y, draft.second.y);
            const bool acrossX = at.x >= lowX && at.x <= highX;
            const bool acrossY = at.y >= lowY && at.y <= highY;
            // With origins (0, 0) and (10, 4), a pick at (5, 8) lies between the X values only and
            // gives a horizontal dimension; one at (15, 2) lies between the Y values only and
            // gives a vertical one. The two remaining cases are settled below.
            bool horizontal = acrossX || !acrossY;
            // Off a corner of the box, the larger distance from it decides: (12, 9) is 5 above and
            // 2 to the right, so the dimension is horizontal. A tie is horizontal too.
            if (!acrossX && !acrossY)
                horizontal = std::min(std::fabs(at.y - lowY), std::fabs(at.y - highY)) >=
                             std::min(std::fabs(at.x - lowX), std::fabs(at.x - highX));
            // Inside the box the pick says nothing about direction, so the longer side is
            // measured: 10 across against 4 up gives a horizontal dimension.
            if (acrossX && acrossY)
                horizontal = (highX - lowX) >= (highY - lowY);
            draft.rotation = horizontal ? 0.0 : kPi / 2;
        }
    }
    // The definition point lies on the line at the second origin.
    const double angle =
        aligned ? std::atan2(draft.second.y - draft.first.y, draft.second.x - draft.first.x) : draft.rotation;
    // A unit vector square to the dimension line. Only the pick's offset along it is kept, so
    // where the user clicked along the line does not matter: origins (0, 0) and (10, 4),
    // horizontal, with a pick at (5, 8), give an offset of 4 and a definition point of (10, 8).
    const OdGeVector3d across(-std::sin(angle), std::cos(angle), 0);
    draft.definition = draft.second + across * (draft.definition - draft.second).dotProduct(across);
    Finish(session, draft, refs);
}

void RadialDimension(DraftingSession& session, bool diameter)
{
    OdDbUserIO& io = session.io();
    OdGePoint3d centre;
    double radius = 0;
    OdDbObjectId circleId;
    if (!PickCircle(session, AnnotateTr("Select arc or circle: "), centre, radius, circleId))
        return;
    DimensionDraft draft;
    draft.kind = diameter ? DimensionDraft::Diameter : DimensionDraft::Radius;
    draft.definition = centre;
    // Until a place is picked the point on the curve lies due east of the centre, so that Measure
    // has a length to work with if Text is asked for first.
    draft.third = centre + OdGeVector3d(radius, 0, 0);
    const DimensionStyleValues style = CurrentDimensionStyle(session.database());
    OdGePoint3d at;
    for (;;) {
        try {
            at = io.getPoint(AnnotateTr("Specify dimension line location or [Text/Angle]: "), 0, nullptr,
                             OdString(u"Text Angle"));
            break;
        } catch (const OdEdKeyword& keyword) {
            // The answer is not needed: Text and Angle are the only keywords offered, and both
            // lead back to the prompt.
            TextOrAngle(session, keyword.keywordIndex(), draft, Measure(draft, style), style);
        }
    }
    OdGeVector3d toward = at - centre;
    // A pick exactly on the centre gives no direction, and dividing by its zero length would spoil
    // every point below, so the line then runs along X.
    if (toward.length() <= 0)
        toward = OdGeVector3d(1, 0, 0);
    toward = toward / toward.length();
    // The pick gives only the direction; the radius puts the point on the curve. Centre (5, 5),
    // radius 2 and a pick at (5, 9) give (5, 7), and for a diameter the opposite point (5, 3).
    draft.third = centre + toward * radius;
    if (diameter)
        draft.definition = centre - toward * radius;
    // The text goes where the user picked, not on the curve.
    draft.textAt = at;
    // Tied to the circle: the centre (a diameter's far end) and the point
    // on the curve at the angle the line goes.
    const double angle = std::atan2(toward.y, toward.x);
    // A radius files the centre, which needs no angle. A diameter files two opposite points half a
    // turn apart: a line going straight up has its near end at pi/2 and its far end at 3pi/2.
    std::vector<DimensionPointRef> refs{diameter ? Ref(0, 10, circleId, 0, angle + kPi, draft.definition)
                                                 : Ref(0, 3, circleId, 0, 0, centre),
                                        Ref(1, 10, circleId, 0, angle, draft.third)};
    Finish(session, draft, refs);
}

void AngularDimension(DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    DimensionDraft draft;
    std::vector<OdDbObjectId> first;
    // An error other than a cancel counts as selecting nothing, which leads to the vertex prompt;
    // a cancel must still end the command, so it is thrown on.
    try {
        first = SelectEntities(io, AnnotateTr("Select arc, circle, line, or <specify vertex>: "));
    } catch (const OdError& error) {
        if (dynamic_cast<const OdEdCancel*>(&error))
            throw;
    }
    // With nothing selected this pointer is null, the casts below all fail, and the isNull branch
    // asks for three points. Otherwise the first entity alone decides the kind.
    OdDbObjectPtr picked = first.empty() ? OdDbObjectPtr() : first.front().openObject();
    if (OdDbLinePtr line = OdDbLine::cast(picked); !line.isNull()) {
        OdDbLinePtr other;
        // Both lines may come in one selection, so the rest of it is searched before asking again.
        // A failed cast sets `other` back to null, so it is non-null after the loop only when a
        // line was found.
        for (OdDbObjectId id : first)
            if (id != first.front() && !(other = OdDbLine::cast(id.openObject())).isNull())
                break;
        if (other.isNull())
            for (OdDbObjectId id : SelectEntities(io, AnnotateTr("Select second line: ")))
                if (!(other = OdDbLine::cast(id.openObject())).isNull())
                    break;
        if (other.isNull()) {
            session.message(AnnotateTr("No second line selected."));
            return;
        }
        // The four line ends fill first, second, third and definition, which leaves only fourth
        // for the place of the arc.
        draft.kind = DimensionDraft::AngularByLines;
        draft.first = line->startPoint();
        draft.second = line->endPoint();
        draft.third = other->startPoint();
        draft.definition = other->endPoint();
    } else if (OdDbArcPtr arc = OdDbArc::cast(picked); !arc.isNull()) {
        // For an angle by points, third is the vertex and first and second lie on its two sides;
        // definition stays free for the place of the arc.
        draft.kind = DimensionDraft::AngularByPoints;
        draft.third = arc->center();
        draft.first =
            arc->center() + OdGeVector3d(std::cos(arc->startAngle()), std::sin(arc->startAngle()), 0) * arc->radius();
        draft.second =
            arc->center() + OdGeVector3d(std::cos(arc->endAngle()), std::sin(arc->endAngle()), 0) * arc->radius();
    } else if (OdDbCirclePtr circle = OdDbCircle::cast(picked); !circle.isNull()) {
        // The circle gives only the vertex. Where it was picked is not used as an endpoint, so
        // both endpoints are asked for.
        draft.kind = DimensionDraft::AngularByPoints;
        draft.third = circle->center();
        draft.first = io.getPoint(AnnotateTr("Specify first angle endpoint: "));
        draft.second = io.getPoint(AnnotateTr("Specify second angle endpoint: "));
    } else if (picked.isNull()) {
        draft.kind = DimensionDraft::AngularByPoints;
        draft.third = io.getPoint(AnnotateTr("Specify angle vertex: "));
        draft.first = io.getPoint(AnnotateTr("Specify first angle endpoint: "));
        draft.second = io.getPoint(AnnotateTr("Specify second angle endpoint: "));
    } else {
        session.message(AnnotateTr("Select an arc, a circle or a line."));
        return;
    }
    const DimensionStyleValues style = CurrentDimensionStyle(session.database());
    OdGePoint3d at;
    for (;;) {
        try {
            at = io.getPoint(AnnotateTr("Specify dimension arc line location or [Text/Angle]: "), 0, nullptr,
                             OdString(u"Text Angle"));
            break;
        } catch (const OdEdKeyword& keyword) {
            TextOrAngle(session, keyword.keywordIndex(), draft, 0.0, style);
        }
    }
    // The place goes into whichever point the kind has left free; writing it to definition for two
    // lines would overwrite the second line's end.
    if (draft.kind == DimensionDraft::AngularByLines)
        draft.fourth = at;
    else
        draft.definition = at;
    // Parallel lines have no vertex and so no angle. A measure that is not finite is taken to mean
    // this, and the command ends before anything is added.
    if (!std::isfinite(Measure(draft, style))) {
        session.message(AnnotateTr("The lines are parallel."));
        return;
    }
    Finish(session, draft);
}

// The newest rotated or aligned dimension of the space the user works in.
OdDbObjectId NewestLinearDimension(OdDbDatabase& database)
{
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database.getActiveLayoutBTRId().openObject());
    if (space.isNull())
        return OdDbObjectId();
    const OdDbEntityIdList& ids = space->entityIds();
    // Walks from the end of the space's list, where entities added later stand, so the first match
    // is the newest. The step back comes before the read because end() refers to no entry, and an
    // empty list never enters the loop.
    for (auto it = ids.end(); it != ids.begin();) {
        --it;
        const OdDbObjectId id = *it;
        // Erased entities keep their place in the list, so they are passed over before being
        // opened.
        if (id.isErased())
            continue;
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject());
        if (!dimension.isNull() && (dimension->dimensionType() == 0 || dimension->dimensionType() == 1))
            return id;
    }
    return OdDbObjectId();
}

// DIMBASELINE and DIMCONTINUE: more dimensions from the last one's first
// origin, a line further out each, or from its second origin along its line.
void ChainedDimensions(DraftingSession& session, bool baseline)
{
    OdDbUserIO& io = session.io();
    DimensionDraft previous;
    OdDbObjectId last = NewestLinearDimension(session.database());
    if (last.isNull() || !DraftOf(last, previous)) {
        for (OdDbObjectId id : SelectEntities(io, AnnotateTr("Select base dimension: ")))
            if (DraftOf(id, previous) &&
                (previous.kind == DimensionDraft::Rotated || previous.kind == DimensionDraft::Aligned)) {
                last = id;
                break;
            }
        if (last.isNull()) {
            session.message(AnnotateTr("No linear dimension to go on from."));
            return;
        }
    }
    const DimensionStyleValues style = CurrentDimensionStyle(session.database());
    // Enter ends the chain. Each round that gets a point adds one dimension and makes it the base
    // of the next.
    for (;;) {
        std::optional<OdGePoint3d> next;
        try {
            next = PointOrEnter(io, AnnotateTr("Specify second extension line origin or [Select] <done>: "),
                                OdString(u"Select"));
        } catch (const OdEdKeyword&) {
            // Each candidate is read into a draft of its own, so when nothing suitable is selected
            // the chain goes on from the dimension it already had.
            for (OdDbObjectId id : SelectEntities(io, AnnotateTr("Select base dimension: ")))
                if (DimensionDraft chosen; DraftOf(id, chosen) && (chosen.kind == DimensionDraft::Rotated ||
                                                                   chosen.kind == DimensionDraft::Aligned)) {
                    previous = chosen;
                    break;
                }
            continue;
        }
        if (!next)
            return;
        // A fresh draft for each dimension: the kind and rotation carry over from the previous
        // one, but its own text and text angle do not.
        DimensionDraft draft;
        draft.kind = previous.kind;
        draft.rotation = previous.rotation;
        const double angle =
            previous.kind == DimensionDraft::Rotated
                ? previous.rotation
                : std::atan2(previous.second.y - previous.first.y, previous.second.x - previous.first.x);
        OdGeVector3d across(-std::sin(angle), std::cos(angle), 0);
        // Take a previous dimension from (0, 0) to (10, 0) with its line at Y = 5, a next point
        // (25, 0) and a spacing of 4. Baseline measures from (0, 0) with its line at Y = 9;
        // continue measures from (10, 0) with its line still at Y = 5.
        draft.first = baseline ? previous.first : previous.second;
        draft.second = *next;
        // An aligned dimension turns with its origins, and the new point need not lie in line with
        // the old ones. Fixing the angle as a rotated dimension keeps the whole chain parallel.
        if (draft.kind == DimensionDraft::Aligned) {
            draft.kind = DimensionDraft::Rotated;
            draft.rotation = angle;
        }
        // The next line lies a spacing further from what is measured.
        const double side = (previous.definition - previous.first).dotProduct(across) >= 0 ? 1.0 : -1.0;
        // Any point on the previous line will do, as only its distance across the line is used to
        // place the new definition point beside the second origin.
        OdGePoint3d on = previous.definition;
        if (baseline)
            on = on + across * (side * style.size(style.baselineSpacing));
        draft.definition = draft.second + across * (on - draft.second).dotProduct(across);
        OdString shown;
        AddDimension(session, draft, &shown);
        Report(session, shown);
        // The next round builds on this dimension, so baseline lines step outward by one spacing
        // each time and continued ones start where the last one stopped.
        previous = draft;
    }
}

void OrdinateDimension(DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    DimensionDraft draft;
    draft.kind = DimensionDraft::Ordinate;
    draft.first = io.getPoint(AnnotateTr("Specify feature location: "));
    const DimensionStyleValues style = CurrentDimensionStyle(session.database());
    // -1 means that no datum has been chosen, so the direction of the leader decides; 0 is X and 1
    // is Y.
    int datum = -1;
    OdGePoint3d at;
    for (;;) {
        try {
            at = io.getPoint(AnnotateTr("Specify leader endpoint location or [Xdatum/Ydatum/Text/Angle]: "), 0, nullptr,
                             OdString(u"Xdatum Ydatum Text Angle"));
            break;
        } catch (const OdEdKeyword& keyword) {
            // Xdatum and Ydatum are keywords 0 and 1 here, so two is taken off before Text and
            // Angle go to TextOrAngle, which expects them as 0 and 1.
            if (keyword.keywordIndex() < 2)
                datum = keyword.keywordIndex();
            else
                TextOrAngle(session, keyword.keywordIndex() - 2, draft, 0.0, style);
        }
    }
    // For a feature at (10, 5), a leader ending at (12, 9) runs 4 up and 2 across and so measures
    // X; equal runs measure X as well. A datum given by keyword overrides this.
    draft.second = at;
    // Where the leader runs more up or down than across, it measures X.
    draft.ordinateX = datum == 0 || (datum < 0 && std::fabs(at.y - draft.first.y) >= std::fabs(at.x - draft.first.x));
    draft.definition = OdGePoint3d(0, 0, 0);
    Finish(session, draft);
}

} // namespace

void DimLinearCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    LinearDimension(session, false);
}

void DimAlignedCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    LinearDimension(session, true);
}

void DimRadiusCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    RadialDimension(session, false);
}

void DimDiameterCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    RadialDimension(session, true);
}

void DimAngularCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    AngularDimension(session);
}

void DimBaselineCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    ChainedDimensions(session, true);
}

void DimContinueCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    ChainedDimensions(session, false);
}

void DimOrdinateCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OrdinateDimension(session);
}
