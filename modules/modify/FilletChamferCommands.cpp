// FILLET and CHAMFER: two entities picked on the parts that stay, cut or
// extended to meet in a round (of FILLETRAD, 0 making a sharp corner) or a
// straight corner (CHAMFERA and CHAMFERB, or a length and an angle). A
// polyline's corners are rounded or cut one by one, or all at once with the
// Polyline option.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditSteps.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/PlanShape.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/OdGeFillet2d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The options in force during one run of the command. They start from the drawing's variables,
// change through the keywords, and are read by CornerOf for every corner; `byAngle` decides
// whether `distanceB` or `angle` goes with `distanceA`.
struct CornerSettings
{
    bool chamfer = false;
    double radius = 0.0;    // FILLET
    double distanceA = 0.0; // CHAMFER
    double distanceB = 0.0;
    bool byAngle = false; // CHAMFER by a length and an angle
    double angle = 0.0;
    bool trim = true;
};

// The corner between two segments on the picked sides, by the settings.
std::optional<OdGeCorner2d> CornerOf(const CornerSettings& s, const OdGeCurveSeg2d& a, const OdGePoint2d& pickA,
                                     const OdGeCurveSeg2d& b, const OdGePoint2d& pickB)
{
    if (!s.chamfer)
        return OdGeFillet(a, pickA, b, pickB, s.radius);
    if (!s.byAngle)
        return OdGeChamfer(a, pickA, b, pickB, s.distanceA, s.distanceB);
    // A length along the first line and an angle from it: the second
    // distance is where the chamfer line at that angle meets the second line.
    const std::optional<OdGeCorner2d> square = OdGeChamfer(a, pickA, b, pickB, s.distanceA, 0.0);
    // The sine rule below needs straight sides, so a chamfer by angle takes no arcs.
    if (!square || a.isArc || b.isArc)
        return std::nullopt;
    // The second distance was 0, so `pointB` is the corner itself and `pointA` lies the chamfer
    // length away along the first line.
    const OdGePoint2d corner = square->pointB;
    const OdGeVector2d alongA = (square->pointA - corner);
    const double lengthA = alongA.length();
    // A length of 0 leaves a sharp corner; going on would divide by zero.
    if (lengthA == 0.0)
        return square;
    // The segment's own direction may run toward the corner, so it is turned to point at the
    // picked side. The angle below divides by `lengthA` alone, which relies on the tangent having
    // unit length.
    OdGeVector2d towardB = b.tangentAt(0.0);
    if ((pickB - corner).dotProduct(towardB) < 0.0)
        towardB = -towardB;
    // Rounding can push the cosine of nearly parallel lines just past 1, where the arc cosine is
    // NaN; the clamp prevents that.
    const double included = std::acos(std::clamp(alongA.dotProduct(towardB) / lengthA, -1.0, 1.0));
    const double third = std::numbers::pi - included - s.angle;
    // At a third angle of 0 the chamfer line runs parallel to the second line, and below 0 it
    // leans away, so the two never meet on the picked side. A square corner with a chamfer angle
    // of 90 degrees is such a case.
    if (third <= 0.0)
        return std::nullopt;
    // The triangle's sine rule: the side along B faces the chamfer angle.
    const double distanceB = lengthA * std::sin(s.angle) / std::sin(third);
    // With a length of 1 at a square corner, an angle of 45 degrees gives a second distance of 1,
    // and 30 degrees gives sin 30 / sin 60, about 0.577.
    return OdGeChamfer(a, pickA, b, pickB, s.distanceA, distanceB);
}

// Cuts or extends a line or arc entity to end at `point` on its picked side.
void EndAt(OdDbEntity* entity, const PlanShape& shape, const OdGePoint2d& point, const OdGePoint2d& pick)
{
    const double z = shape.elevation;
    const OdGeCurveSeg2d& seg = shape.segs.front();
    if (auto* line = OdDbLine::cast(entity).get()) {
        // The end that stays lies farthest along the pick's side of the new end.
        const bool keepStart =
            (seg.start - point).dotProduct(pick - point) >= (seg.end - point).dotProduct(pick - point);
        // For a line from (0,0) to (10,0), a new end at (8,0) and a pick at (2,0), the products
        // are 48 and -12: the start stays and the end is cut back to 8. A new end at (15,0) with a
        // pick at (5,0) gives 150 and 50, so the end is stretched to 15.
        if (keepStart)
            line->setEndPoint(OdGePoint3d(point.x, point.y, z));
        else
            line->setStartPoint(OdGePoint3d(point.x, point.y, z));
        return;
    }
    auto* arc = OdDbArc::cast(entity).get();
    if (!arc || arc->normal().z <= 0.0)
        return;
    const double t = seg.paramOf(point);
    const double tPick = seg.paramOf(pick);
    // The full circle in the arc's own parameter, where the arc runs from 0 to 1: a quarter arc
    // has a wrap of 4.
    const double wrap = kOdGeTwoPi / std::fabs(seg.sweep);
    const double angle = (point - seg.center).angle();
    // On the arc, the end on the far side of the pick moves: a pick beyond `t` keeps the end and
    // moves the start. Off the arc, the nearer end is extended. For a quarter arc, t = 1.5 lies
    // 0.5 past the end and 2.5 before the start, so the end moves; at t = 3.5 the start does.
    const bool moveStart = t <= 1.0 ? tPick > t : (wrap - t) < (t - 1.0);
    if (moveStart)
        arc->setStartAngle(angle);
    else
        arc->setEndAngle(angle);
}

// The segment of a shape nearest a pick, and its index.
std::size_t SegNear(const PlanShape& shape, const OdGePoint2d& pick)
{
    const double u = shape.closestParam(pick);
    // The whole part of the parameter is the segment's index. The far end of the last segment
    // would give one too many, as 3.0 does with three segments, and is brought back to 2. The
    // shape must have at least one segment, or the subtraction wraps around.
    return std::min(std::size_t(std::max(0.0, u)), shape.segs.size() - 1);
}

// Rounds or cuts the corners of a polyline: each vertex between two segments
// when `only` is none, else the one vertex `only` (between `only - 1` and
// `only`). Answers how many corners were made.
int CornerPolyline(OdDbPolyline* poly, const PlanShape& shape, const CornerSettings& s, std::optional<std::size_t> only)
{
    const std::size_t n = shape.segs.size();
    std::vector<OdGeCurveSeg2d> segs = shape.segs;
    std::vector<std::optional<OdGeCorner2d>> corners(n); // corner at the start of segment i
    int made = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The first vertex of an open polyline has no segment before it, so it never gets a
        // corner.
        if (!shape.closed && i == 0)
            continue;
        if (only && *only != i)
            continue;
        // In a closed polyline of four segments, the one before segment 0 is segment 3.
        const std::size_t before = (i + n - 1) % n;
        const OdGeCurveSeg2d& a = shape.segs[before];
        const OdGeCurveSeg2d& b = shape.segs[i];
        // Nobody picked these sides, so the middle of each segment serves as the pick. The corners
        // are worked out from the untouched shape before the polyline is emptied, so one corner
        // does not shift the next.
        corners[i] = CornerOf(s, a, a.pointAt(0.5), b, b.pointAt(0.5));
        // An arc whose ends coincide rounds nothing; the vertex stays as it was and is not
        // counted.
        if (corners[i] && corners[i]->pointA.isEqualTo(corners[i]->pointB) && corners[i]->hasArc)
            corners[i].reset();
        if (corners[i])
            ++made;
    }
    // The polyline again: each segment from its corner's end to the next one's start.
    poly->reset(false, 0);
    // An L through (0,0), (10,0) and (10,10) with radius 2 comes out as (0,0), (8,0) with the
    // bulge of the round, (10,2) and (10,10).
    unsigned int index = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<OdGeCorner2d>& in = corners[i];
        const std::optional<OdGeCorner2d>& out = corners[(i + 1) % n];
        // The last segment of an open polyline must write its own end point; in a closed one, the
        // closing flag leads back to the first vertex.
        const bool lastOpen = !shape.closed && i + 1 == n;
        OdGePoint2d from = in ? in->pointB : segs[i].startPoint();
        OdGePoint2d to = (out && !lastOpen) ? out->pointA : segs[i].endPoint();
        if (in) {
            // The corner itself: an arc (its bulge) or a straight cut.
            if (in->hasArc) {
                // A bulge is the tangent of a quarter of the sweep, about 0.414 for a quarter
                // turn, and belongs to the vertex where the arc begins. A sharp corner adds no
                // vertex here, since `from` below already is that point.
                poly->addVertexAt(index, in->pointA, std::tan(in->arc.sweep / 4.0));
                ++index;
            } else if (!in->pointA.isEqualTo(in->pointB)) {
                poly->addVertexAt(index++, in->pointA, 0.0);
            }
        }
        // An arc segment shortened by its corners spans a smaller angle, so its bulge is taken
        // anew from the new ends.
        const double bulge = segs[i].isArc ? OdGeWithEnds(segs[i], from, to).bulge() : 0.0;
        poly->addVertexAt(index++, from, bulge);
        if (lastOpen)
            poly->addVertexAt(index++, to, 0.0);
    }
    poly->setClosed(shape.closed);
    return made;
}

// The dialogue behind both commands. A pass of the loop either handles a keyword or takes two
// picks and makes one corner. It ends on Enter at the first pick, or after one finished piece of
// work unless Multiple was chosen.
void RunCorners(OdEdCommandContext* context, bool chamfer)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();
    CornerSettings s;
    s.chamfer = chamfer;
    s.radius = database.getFILLETRAD();
    s.distanceA = database.getCHAMFERA();
    s.distanceB = database.getCHAMFERB();
    s.trim = IntVariable(session, u"TRIMMODE", 1) != 0;
    if (chamfer)
        session.message(EditText("(TRIM mode) Current chamfer Dist1 = %1, Dist2 = %2")
                            .arg(s.distanceA, 0, 'f', 4)
                            .arg(s.distanceB, 0, 'f', 4));
    else
        session.message(EditText("Current settings: Mode = %1, Radius = %2")
                            .arg(s.trim ? QStringLiteral("TRIM") : QStringLiteral("NOTRIM"))
                            .arg(s.radius, 0, 'f', 4));
    const QString firstPrompt = chamfer
                                    ? EditText("Select first line or [Undo/Polyline/Distance/Angle/Trim/Multiple]: ")
                                    : EditText("Select first entity or [Undo/Polyline/Radius/Trim/Multiple]: ");
    const QString keywords = chamfer ? QStringLiteral("Undo Polyline Distance Angle Trim Multiple")
                                     : QStringLiteral("Undo Polyline Radius Trim Multiple");
    bool multiple = false;
    // The finished pieces of work, for Undo to take back. The first prompt comes round again with
    // entries here only once Multiple is on, because otherwise a finished step ends the command.
    std::vector<EditStep> steps;
    for (;;) {
        std::optional<OdGePoint3d> first;
        try {
            first = AskPointOrEnter(session, firstPrompt, keywords);
        } catch (const OdEdKeyword& keyword) {
            // The keyword arrives as an exception carrying its place in the `keywords` list, so
            // the branches compare words and the two lists may differ in order. Polyline has no
            // test of its own and is handled by the last branch.
            const QString word = keywords.split(QLatin1Char(' ')).value(keyword.keywordIndex());
            if (word.compare(QLatin1String("Undo"), Qt::CaseInsensitive) == 0) {
                if (steps.empty()) {
                    session.message(EditText("Everything has been undone."));
                } else {
                    // The newest step goes first, since it may have changed an entity that an
                    // earlier step had changed too.
                    steps.back().takeBack();
                    steps.pop_back();
                }
            } else if (word.compare(QLatin1String("Radius"), Qt::CaseInsensitive) == 0) {
                const double r = io.getDist(OdString(EditText("Specify fillet radius <%1>: ").arg(s.radius, 0, 'f', 4)),
                                            0, s.radius);
                if (r < 0.0) {
                    session.message(EditText("The radius cannot be negative."));
                } else {
                    s.radius = r;
                    // Stored in the drawing as well, so the next run starts from this radius.
                    database.setFILLETRAD(r);
                }
            } else if (word.compare(QLatin1String("Distance"), Qt::CaseInsensitive) == 0) {
                const double a =
                    io.getDist(OdString(EditText("Specify first chamfer distance <%1>: ").arg(s.distanceA, 0, 'f', 4)),
                               0, s.distanceA);
                // The second distance offers the first one just given, so 5 followed by Enter
                // makes an even chamfer of 5 by 5.
                const double b =
                    io.getDist(OdString(EditText("Specify second chamfer distance <%1>: ").arg(a, 0, 'f', 4)), 0, a);
                if (a < 0.0 || b < 0.0) {
                    session.message(EditText("A chamfer distance cannot be negative."));
                } else {
                    s.distanceA = a;
                    s.distanceB = b;
                    // The method chosen last counts: giving two distances ends a chamfer by angle.
                    s.byAngle = false;
                    database.setCHAMFERA(a);
                    database.setCHAMFERB(b);
                }
            } else if (word.compare(QLatin1String("Angle"), Qt::CaseInsensitive) == 0) {
                // Length and angle hold for this run; unlike the Distance answers they are not
                // written to the drawing's variables.
                s.distanceA = io.getDist(
                    OdString(EditText("Specify chamfer length on the first line <%1>: ").arg(s.distanceA, 0, 'f', 4)),
                    0, s.distanceA);
                s.angle = io.getAngle(OdString(EditText("Specify chamfer angle from the first line <0>: ")), 0, 0.0);
                s.byAngle = true;
            } else if (word.compare(QLatin1String("Trim"), Qt::CaseInsensitive) == 0) {
                // The answer is the index in the list "Trim No", so 0 turns trimming on; the
                // default is the mode now in force.
                s.trim = io.getKeyword(OdString(EditText("Enter Trim mode option [Trim/No trim] <Trim>: ")),
                                       OdString(u"Trim No"), s.trim ? 0 : 1) == 0;
                // If the variable cannot be set, the chosen mode still holds for the rest of this
                // run.
                try {
                    database.setSysVar(OdString(u"TRIMMODE"),
                                       OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(s.trim ? 1 : 0)).get());
                } catch (...) {
                }
            } else if (word.compare(QLatin1String("Multiple"), Qt::CaseInsensitive) == 0) {
                multiple = true;
            } else {
                // Polyline: every corner of one polyline.
                const OdGePoint3d at = io.getPoint(OdString(EditText("Select 2D polyline: ")));
                const OdDbObjectId id = PickEntityAt(session, at);
                OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
                auto* poly = OdDbPolyline::cast(entity.get()).get();
                const PlanShape shape = ShapeOf(entity.get());
                if (!poly || shape.kind != ShapeKind::Polyline) {
                    session.message(EditText("That is no 2D polyline."));
                    continue;
                }
                EditStep step;
                // The step has to be told of the polyline before its vertices are rebuilt, so that
                // Undo can return to the earlier ones.
                step.changing(poly);
                const int made = CornerPolyline(poly, shape, s, std::nullopt);
                session.message(chamfer ? EditText("%n line was chamfered.", "%n lines were chamfered.", made)
                                        : EditText("%n line was filleted.", "%n lines were filleted.", made));
                steps.push_back(std::move(step));
                if (!multiple)
                    return;
            }
            continue;
        }
        if (!first)
            return;
        const OdDbObjectId idA = PickEntityAt(session, *first);
        OdDbEntityPtr a = OdDbEntity::cast(idA.openObject(OdDb::kForWrite).get());
        if (a.isNull()) {
            session.message(EditText("No entity there."));
            continue;
        }
        const PlanShape shapeA = ShapeOf(a.get());
        // A chamfer needs straight sides, so arcs and circles are let in for a fillet alone. A
        // polyline passes here, but is turned down later if the second pick lands on another
        // entity.
        const bool aIsCurve = shapeA.kind == ShapeKind::Line || shapeA.kind == ShapeKind::Polyline ||
                              (!chamfer && (shapeA.kind == ShapeKind::Arc || shapeA.kind == ShapeKind::Circle));
        if (!aIsCurve) {
            session.message(CannotBe(a.get(), chamfer ? EditText("chamfered") : EditText("filleted")));
            continue;
        }
        const OdGePoint3d second =
            io.getPoint(OdString(chamfer ? EditText("Select second line: ") : EditText("Select second entity: ")));
        const OdDbObjectId idB = PickEntityAt(session, second);
        EditStep step;
        if (idB == idA) {
            // Two segments of one polyline: the corner between them.
            auto* poly = OdDbPolyline::cast(a.get()).get();
            const std::size_t i = SegNear(shapeA, first->convert2d());
            const std::size_t j = SegNear(shapeA, second.convert2d());
            const std::size_t n = shapeA.segs.size();
            std::optional<std::size_t> vertex;
            // Corner i stands at the start of segment i, so of two neighbours the higher index
            // names the vertex: picks on segments 1 and 2 give vertex 2. In a closed polyline the
            // last and first segments meet at vertex 0.
            if (j == i + 1)
                vertex = j;
            else if (i == j + 1)
                vertex = i;
            else if (shapeA.closed && n > 2 && ((i == 0 && j == n - 1) || (j == 0 && i == n - 1)))
                vertex = 0;
            // Also reached when a single line or arc is picked twice, as it is no polyline.
            if (!poly || !vertex) {
                session.message(EditText("Pick two segments of the polyline that meet."));
                continue;
            }
            step.changing(poly);
            if (CornerPolyline(poly, shapeA, s, vertex) == 0)
                session.message(EditText("Those segments cannot be joined so."));
            steps.push_back(std::move(step));
            if (!multiple)
                return;
            continue;
        }
        OdDbEntityPtr b = OdDbEntity::cast(idB.openObject(OdDb::kForWrite).get());
        if (b.isNull()) {
            session.message(EditText("No entity there."));
            continue;
        }
        const PlanShape shapeB = ShapeOf(b.get());
        const bool bIsCurve = shapeB.kind == ShapeKind::Line ||
                              (!chamfer && (shapeB.kind == ShapeKind::Arc || shapeB.kind == ShapeKind::Circle));
        // Two separate entities must each be a line, arc or circle. The message names the second
        // entity if that is the unfit one, otherwise the polyline picked first.
        if (!bIsCurve || shapeA.kind == ShapeKind::Polyline) {
            session.message(
                CannotBe(bIsCurve ? a.get() : b.get(), chamfer ? EditText("chamfered so") : EditText("filleted so")));
            continue;
        }
        // These refer to the shapes taken before any trimming, so cutting the first entity does
        // not alter what the second is measured against.
        const OdGeCurveSeg2d& segA = shapeA.segs.front();
        const OdGeCurveSeg2d& segB = shapeB.segs.front();
        const std::optional<OdGeCorner2d> corner = CornerOf(s, segA, first->convert2d(), segB, second.convert2d());
        // Nothing has been changed yet, so the step is simply dropped and the user picks again.
        if (!corner) {
            session.message(chamfer
                                ? EditText("Those lines cannot be chamfered (parallel, or the distances do not fit).")
                                : EditText("No fillet of that radius joins those entities."));
            continue;
        }
        // A circle has no end to move, so it stays whole and the round merely touches it. With
        // trimming off both entities keep their length and just the joining piece is added.
        if (s.trim) {
            if (shapeA.kind != ShapeKind::Circle) {
                step.changing(a.get());
                EndAt(a.get(), shapeA, corner->pointA, first->convert2d());
            }
            if (shapeB.kind != ShapeKind::Circle) {
                step.changing(b.get());
                EndAt(b.get(), shapeB, corner->pointB, second.convert2d());
            }
        }
        OdDbEntityPtr joint;
        // A sharp corner, from a radius or distances of 0, needs no joining piece: the trimmed
        // ends already meet.
        if (corner->hasArc)
            joint = EntityOfSegs({corner->arc}, false, shapeA.elevation);
        else if (chamfer && !corner->pointA.isEqualTo(corner->pointB))
            joint = EntityOfSegs({OdGeCurveSeg2d::Line(corner->pointA, corner->pointB)}, false, shapeA.elevation);
        if (!joint.isNull()) {
            // The joining piece takes its properties, space and elevation from the first entity
            // picked, and is noted in the step so that Undo removes it with the trimming.
            joint->setPropertiesFrom(a.get());
            step.added(AddBeside(a.get(), joint.get()));
        }
        steps.push_back(std::move(step));
        if (!multiple)
            return;
    }
}

} // namespace

// With `false`, corners come from the radius, and arcs and circles may be picked too.
void FilletCommand(OdEdCommandContext* context)
{
    RunCorners(context, false);
}

// With `true`, corners come from the two distances or a length and an angle.
void ChamferCommand(OdEdCommandContext* context)
{
    RunCorners(context, true);
}
