// TRIM and EXTEND: cutting or boundary edges picked (Enter at once takes every
// entity, found near each pick through the spatial index), then the parts to
// cut away or the ends to extend picked one after another. A pick with Shift
// held does the other command's work against the same edges (TRIM extends,
// EXTEND trims). Fence crosses several at once, eRase erases entities on the
// way, Undo takes back the last pick.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditSteps.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/PlanShape.h"
#include "modules/modify/TrimCuts.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdPickModifiers.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// Tolerance in parameters, not in drawing units: on a straight segment 1000 units long it amounts
// to 0.000001 units.
constexpr double kParamSlack = 1e-9;

// The edges a command works against: those picked, or every entity.
struct Edges
{
    // While this is true `ids` is empty and not looked at. Edges are held as ids and opened again
    // for each pick, so an edge shortened by one pick cuts with its new shape at the next.
    bool everything = true;
    std::set<OdDbObjectId> ids;
};

Edges AskEdges(const DraftingSession& session, const QString& prompt)
{
    Edges edges;
    OdDbSelectionSetPtr chosen = session.io().select(OdString(prompt));
    // A null or empty selection leaves `everything` set, which is how Enter at once comes to mean
    // every entity.
    if (!chosen.isNull() && chosen->numEntities() > 0) {
        edges.everything = false;
        for (const OdDbObjectId& id : chosen->objectIdArray())
            edges.ids.insert(id);
    }
    return edges;
}

OdGeExtents3d BoxOf(const OdDbEntity* entity)
{
    OdGeExtents3d box;
    // An entity that reports no extents gets a box over the whole plan, so the search for its
    // edges leaves none out.
    if (entity->getGeomExtents(box) != eOk)
        box = OdGeExtents3d(OdGePoint3d(-1e300, -1e300, -1e300), OdGePoint3d(1e300, 1e300, 1e300));
    return box;
}

OdGeExtents3d Grown(OdGeExtents3d box, double by)
{
    // Grows in x and y only. Callers use it so that an edge just touching the box is not lost to
    // rounding.
    return OdGeExtents3d(box.minPoint() - OdGeVector3d(by, by, 0), box.maxPoint() + OdGeVector3d(by, by, 0));
}

// The shapes of the edges whose boxes overlap `box`, the entity `except` left out.
std::vector<PlanShape> EdgeShapes(const DraftingSession& session, const Edges& edges, const OdGeExtents3d& box,
                                  const OdDbObjectId& except)
{
    std::vector<PlanShape> shapes;
    const auto take = [&](const OdDbObjectId& id) {
        if (id == except)
            return;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (entity.isNull())
            return;
        PlanShape shape = ShapeOf(entity.get());
        if (shape.kind != ShapeKind::None)
            shapes.push_back(std::move(shape));
    };
    // Only this branch uses `box`. Picked edges are all taken wherever they lie, so the caller has
    // to sort out crossings that are too far away.
    if (edges.everything) {
        for (const OdDbObjectId& id : EntitiesNear(session, box))
            take(id);
    } else {
        for (const OdDbObjectId& id : edges.ids)
            take(id);
    }
    return shapes;
}

ShapeCut EndOf(const PlanShape& shape, bool last)
{
    const double u = last ? shape.lastParam() : shape.firstParam();
    // An endless line has no point at infinity, so a default point stands in; test the parameter
    // before using the point.
    return {u, std::isinf(u) ? OdGePoint2d() : shape.pointAt(u)};
}

// Cuts away the part of `id` around `pick` between the cutting edges that
// cross it nearest on either side. False (with a message) when nothing was cut.
bool TrimEntity(const DraftingSession& session, const Edges& edges, const OdDbObjectId& id, const OdGePoint3d& pick,
                EditStep& step)
{
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
    if (entity.isNull())
        return false;
    const PlanShape shape = ShapeOf(entity.get());
    if (shape.kind == ShapeKind::None || shape.kind == ShapeKind::Other || shape.kind == ShapeKind::Spline) {
        session.message(CannotBe(entity.get(), EditText("trimmed")));
        return false;
    }
    std::vector<ShapeCut> cuts;
    const OdGeExtents3d box = Grown(BoxOf(entity.get()), 1e-6);
    if (edges.everything) {
        cuts = CutsByEveryEntity(session.database(), entity->ownerId(), id, shape, box);
    } else {
        for (const PlanShape& edge : EdgeShapes(session, edges, box, id))
            for (const ShapeCut& cut : CrossingsOf(shape, edge))
                cuts.push_back(cut);
        std::sort(cuts.begin(), cuts.end(), [](const ShapeCut& a, const ShapeCut& b) { return a.param < b.param; });
    }
    const double at = shape.closestParam(pick.convert2d());
    const double first = shape.firstParam();
    const double last = shape.lastParam();
    // The cuts are sorted, so `below` is overwritten until it holds the last cut before the pick,
    // while `above` keeps the first one after it. With cuts at 0.2, 0.5 and 0.8 and a pick at 0.6
    // they end as 0.5 and 0.8. Both point into `cuts`, which must not change from here on.
    const ShapeCut* below = nullptr;
    const ShapeCut* above = nullptr;
    for (const ShapeCut& cut : cuts) {
        // A cut at an open entity's own end cuts nothing off.
        if (!shape.closed && (cut.param <= first + kParamSlack || cut.param >= last - kParamSlack))
            continue;
        if (cut.param < at - kParamSlack)
            below = &cut;
        else if (cut.param > at + kParamSlack && !above)
            above = &cut;
    }
    std::vector<ShapeRange> parts;
    if (shape.closed) {
        // Round a closed entity the nearest cuts either side may lie over its start.
        std::vector<const ShapeCut*> inside;
        // Several edges through one point give the same parameter; counted separately they would
        // pass for the two crossings needed.
        for (const ShapeCut& cut : cuts)
            if (inside.empty() || std::fabs(cut.param - inside.back()->param) > kParamSlack)
                inside.push_back(&cut);
        // The start of a closed shape can be reported at both ends of its range: with four
        // segments, 0 and 4 are the same corner. One of the two is dropped.
        if (inside.size() >= 2 &&
            std::fabs(inside.back()->param - inside.front()->param - (last - first)) < kParamSlack)
            inside.pop_back();
        if (inside.size() < 2) {
            session.message(EditText("The entity must cross the cutting edges twice to be trimmed."));
            return false;
        }
        // The part kept runs from the cut after the pick round to the cut before it. On a circle
        // cut at 0.1 and 0.4, a pick at 0.2 keeps 0.4 over the start to 0.1; a pick at 0.7 has no
        // cut above, so it keeps 0.1 to 0.4.
        const ShapeCut* from = above ? above : inside.front();
        const ShapeCut* to = below ? below : inside.back();
        parts.push_back({*from, *to});
    } else {
        if (!below && !above) {
            session.message(EditText("The entity does not cross a cutting edge there."));
            return false;
        }
        // One cut is enough on an open entity: without `below` all from its start up to `above`
        // goes, and without `above` all from `below` to its end.
        if (below)
            parts.push_back({EndOf(shape, false), *below});
        if (above)
            parts.push_back({*above, EndOf(shape, true)});
    }
    // Write access is taken only once the cut is certain, so a refused pick changes nothing. The
    // step is told of the entity while it is still uncut.
    entity->upgradeOpen();
    step.changing(entity.get());
    OdDbEntityPtr replacement;
    const std::vector<OdDbEntityPtr> added = ApplyParts(entity.get(), shape, parts, replacement);
    for (const OdDbEntityPtr& part : added)
        step.added(AddBeside(entity.get(), part.get()));
    // The replacement goes in beside the original before that is erased, and both are noted in the
    // same step, so one Undo covers the exchange.
    if (!replacement.isNull()) {
        step.added(AddBeside(entity.get(), replacement.get()));
        entity->erase();
        step.erased(id);
    }
    return true;
}

// The box of the drawing's entities, or an endless one when unknown.
OdGeExtents3d DrawingBox(const DraftingSession& session)
{
    OdGeExtents3d box;
    try {
        OdResBufPtr low = session.database().getSysVar(OdString(u"EXTMIN"));
        OdResBufPtr high = session.database().getSysVar(OdString(u"EXTMAX"));
        // In an empty drawing EXTMIN lies above EXTMAX, which the test on x catches. The endless
        // box answered then makes ExtendEntity go on looking until it meets an edge or runs out of
        // rounds.
        if (!low.isNull() && !high.isNull() && low->getPoint3d().x <= high->getPoint3d().x)
            return OdGeExtents3d(low->getPoint3d(), high->getPoint3d());
    } catch (...) {
    }
    return OdGeExtents3d(OdGePoint3d(-1e300, -1e300, -1e300), OdGePoint3d(1e300, 1e300, 1e300));
}

bool Covers(const OdGeExtents3d& outer, const OdGeExtents3d& inner)
{
    // Compares x and y only, as the search boxes already run over all heights.
    return outer.minPoint().x <= inner.minPoint().x && outer.minPoint().y <= inner.minPoint().y &&
           outer.maxPoint().x >= inner.maxPoint().x && outer.maxPoint().y >= inner.maxPoint().y;
}

// How far past an end a crossing of the end segment's line or circle lies
// (the parameter `t` of the whole segment), or infinity when it is not past it.
double PastEnd(const OdGeCurveSeg2d& seg, double t, bool atEnd)
{
    // On a straight segment t = 1.5 lies 0.5 past the end and t = -0.25 lies 0.25 past the start;
    // a hit on the segment or beyond its other end gives infinity.
    if (!seg.isArc)
        return atEnd ? (t > 1.0 + kParamSlack ? t - 1.0 : std::numeric_limits<double>::infinity())
                     : (t < -kParamSlack ? -t : std::numeric_limits<double>::infinity());
    // `wrap` is the parameter of one whole turn, 4 for a quarter circle. A hit at t = 3 is then 2
    // past the end, or 1 past the start going the other way round. Hits on the arc itself, or back
    // at its start, extend nothing.
    const double wrap = kOdGeTwoPi / std::fabs(seg.sweep);
    if (t <= 1.0 + kParamSlack || t >= wrap - kParamSlack)
        return std::numeric_limits<double>::infinity();
    return atEnd ? t - 1.0 : wrap - t;
}

// Extends the end of `id` nearer `pick` to the nearest boundary edge it
// would meet. False (with a message) when none lies ahead.
bool ExtendEntity(const DraftingSession& session, const Edges& edges, const OdDbObjectId& id, const OdGePoint3d& pick,
                  EditStep& step)
{
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
    if (entity.isNull())
        return false;
    const PlanShape shape = ShapeOf(entity.get());
    const bool canExtend =
        (shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arc || shape.kind == ShapeKind::Polyline) &&
        !shape.closed;
    if (!canExtend) {
        session.message(CannotBe(entity.get(), EditText("extended")));
        return false;
    }
    const double at = shape.closestParam(pick.convert2d());
    // The middle is taken by parameter, not by length: a polyline of three segments divides at
    // 1.5, halfway along its second segment, however long the others are. A pick right at the
    // middle takes the last end.
    const bool atEnd = at >= (shape.firstParam() + shape.lastParam()) / 2.0;
    const OdGeCurveSeg2d& seg = atEnd ? shape.segs.back() : shape.segs.front();
    const OdGePoint2d end = atEnd ? seg.endPoint() : seg.startPoint();
    // Look for boundaries in boxes that grow ahead of the end until one is
    // met or the boxes cover the drawing: each look asks the spatial index.
    const OdGeExtents3d drawing = DrawingBox(session);
    // The pick aperture sets a lower limit, so a very short end segment does not start the search
    // with a tiny box.
    double reach = std::max(seg.length(), PickAperture(session));
    double best = std::numeric_limits<double>::infinity();
    OdGePoint2d meet;
    for (int round = 0; round < 64 && best == std::numeric_limits<double>::infinity(); ++round, reach *= 8.0) {
        OdGeExtents3d box;
        // Extending an arc cannot leave its circle, so the circle's box holds every possible
        // boundary and `reach` plays no part.
        if (seg.isArc) {
            box = OdGeExtents3d(OdGePoint3d(seg.center.x - seg.radius, seg.center.y - seg.radius, -1e300),
                                OdGePoint3d(seg.center.x + seg.radius, seg.center.y + seg.radius, 1e300));
        } else {
            const OdGeVector2d out = atEnd ? seg.tangentAt(1.0) : -seg.tangentAt(0.0);
            const OdGePoint2d far = end + out * reach;
            box = OdGeExtents3d(OdGePoint3d(std::min(end.x, far.x), std::min(end.y, far.y), -1e300),
                                OdGePoint3d(std::max(end.x, far.x), std::max(end.y, far.y), 1e300));
        }
        // A horizontal or vertical extension gives a box with no height or width; growing it lets
        // edges on that line be found despite rounding.
        for (const PlanShape& edge : EdgeShapes(session, edges, Grown(box, 1e-6), id)) {
            const auto consider = [&](double t, const OdGePoint2d& point) {
                const double past = PastEnd(seg, t, atEnd);
                // An edge whose box is near may still meet the line far away. With a reach of 10,
                // a hit at 50 waits for a later round, because an edge at 20 may not have been
                // looked at yet. Hits not past the end come as infinity and fail the first test.
                if (past < best && (seg.isArc || point.distanceTo(end) <= reach * (1.0 + 1e-12))) {
                    best = past;
                    meet = point;
                }
            };
            if (edge.isSmooth()) {
                // For a smooth edge an arc is widened to almost its whole circle, turning the same
                // way as before. The hit is then measured again on `seg`, since the scales differ:
                // 0.75 of the whole circle is t = 3 on a quarter arc.
                OdGeCurveSeg2d whole = seg;
                if (seg.isArc)
                    whole.sweep = seg.sweep >= 0 ? kOdGeTwoPi - 1e-12 : -(kOdGeTwoPi - 1e-12);
                for (const OdGeCurveHit2d& hit : OdGeIntersect(edge.smooth, whole, true))
                    consider(seg.paramOf(hit.point), hit.point);
                continue;
            }
            // A ray is crossed as an endless line, so hits behind its base, where `paramB` is
            // negative, are dropped here.
            for (const OdGeCurveSeg2d& edgeSeg : edge.segs)
                for (const OdGeCurveHit2d& hit : OdGeIntersect(seg, edgeSeg, true, edge.isEndless()))
                    if (edge.kind != ShapeKind::Ray || hit.paramB >= -kParamSlack)
                        consider(hit.paramA, hit.point);
        }
        // A second look for an arc would search the same box again.
        if (seg.isArc || Covers(box, drawing))
            break;
    }
    if (best == std::numeric_limits<double>::infinity()) {
        session.message(EditText("No boundary lies ahead of that end."));
        return false;
    }
    entity->upgradeOpen();
    step.changing(entity.get());
    const double z = shape.elevation;
    if (auto* line = OdDbLine::cast(entity).get()) {
        if (atEnd)
            line->setEndPoint(OdGePoint3d(meet.x, meet.y, z));
        else
            line->setStartPoint(OdGePoint3d(meet.x, meet.y, z));
    } else if (auto* arc = OdDbArc::cast(entity).get()) {
        // A plan arc turning clockwise is the file's arc seen from below.
        const double angle = arc->normal().z > 0.0 ? (meet - seg.center).angle()
                                                   : OdGeNormalizeAngle(kOdGeTwoPi / 2.0 - (meet - seg.center).angle());
        if (atEnd == (arc->normal().z > 0.0))
            arc->setEndAngle(angle);
        else
            arc->setStartAngle(angle);
    } else if (auto* poly = OdDbPolyline::cast(entity).get()) {
        const unsigned int n = poly->numVerts();
        if (atEnd) {
            poly->setPointAt(n - 1, meet);
            // The bulge belongs to the vertex that starts the segment, hence n - 2. It must change
            // with the point, being the tangent of a quarter of the included angle: a 90 degree
            // arc run on to 180 goes from about 0.414 to 1. The old bulge would put the segment on
            // another circle.
            poly->setBulgeAt(n - 2, OdGeWithEnds(seg, seg.startPoint(), meet).bulge());
        } else {
            poly->setPointAt(0, meet);
            poly->setBulgeAt(0, OdGeWithEnds(seg, meet, seg.endPoint()).bulge());
        }
    }
    return true;
}

using EditAt = bool (*)(const DraftingSession&, const Edges&, const OdDbObjectId&, const OdGePoint3d&, EditStep&);

// The picking loop both commands share: `edit` for a pick, `shifted` for one
// with Shift held.
void PickAndEdit(const DraftingSession& session, const Edges& edges, const QString& prompt, EditAt edit, EditAt shifted)
{
    // Holds one entry for each pick, fence or erasure that changed something, so Undo reaches back
    // no further than the start of this command.
    std::vector<EditStep> steps;
    for (;;) {
        std::optional<OdGePoint3d> pick;
        try {
            pick = AskPointOrEnter(session, prompt, QStringLiteral("Fence eRase Undo"));
        } catch (const OdEdKeyword& keyword) {
            // The index follows the keyword list above: 0 Fence, 1 eRase, 2 Undo.
            if (keyword.keywordIndex() == 0) {
                // Fence: every entity the fence's lines cross is edited where they cross it.
                EditStep step;
                // The fence shares one step over all its lines, so a single Undo takes back
                // everything it did. Each line takes effect as soon as its second point is given,
                // before the next is asked.
                std::optional<OdGePoint3d> from = AskPointOrEnter(session, EditText("Specify first fence point: "));
                while (from) {
                    const std::optional<OdGePoint3d> to =
                        AskPointOrEnter(session, EditText("Specify next fence point or <end>: "));
                    if (!to)
                        break;
                    const OdGeCurveSeg2d fence = OdGeCurveSeg2d::Line(from->convert2d(), to->convert2d());
                    PlanShape fenceShape;
                    fenceShape.kind = ShapeKind::Line;
                    fenceShape.segs.push_back(fence);
                    const OdGeExtents3d box(OdGePoint3d(std::min(from->x, to->x), std::min(from->y, to->y), -1e300),
                                            OdGePoint3d(std::max(from->x, to->x), std::max(from->y, to->y), 1e300));
                    // The ids are gathered before the first edit, so pieces made along this fence
                    // line are not visited by it, though the next line can find them.
                    for (const OdDbObjectId& id : EntitiesNear(session, Grown(box, 1e-6))) {
                        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
                        if (entity.isNull())
                            continue;
                        const PlanShape shape = ShapeOf(entity.get());
                        if (shape.kind == ShapeKind::None)
                            continue;
                        const std::vector<ShapeCut> crossings = CrossingsOf(shape, fenceShape);
                        // The pointer is let go before `edit` opens the same entity and raises it
                        // to write.
                        entity = OdDbEntityPtr();
                        if (!crossings.empty()) {
                            // The cuts are sorted, so an entity crossed several times by one fence
                            // line is edited once, at the crossing with the lowest parameter.
                            const OdGePoint2d p = crossings.front().point;
                            edit(session, edges, id, OdGePoint3d(p.x, p.y, 0), step);
                        }
                    }
                    from = to;
                }
                // An empty step is not kept, or a later Undo would appear to do nothing.
                if (!step.empty())
                    steps.push_back(std::move(step));
            } else if (keyword.keywordIndex() == 1) {
                EditStep step;
                OdDbSelectionSetPtr chosen = session.io().select(OdString(EditText("Select entities to erase: ")));
                if (!chosen.isNull())
                    for (const OdDbObjectId& id : chosen->objectIdArray())
                        if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite); !object.isNull()) {
                            object->erase();
                            step.erased(id);
                        }
                if (!step.empty())
                    steps.push_back(std::move(step));
            } else if (steps.empty()) {
                session.message(EditText("Everything has been undone."));
            } else {
                // Steps are taken back newest first, so an entity edited twice returns through its
                // middle state.
                steps.back().takeBack();
                steps.pop_back();
            }
            continue;
        }
        // Enter ends the command and leaves the edits made so far in place.
        if (!pick)
            return;
        const OdDbObjectId id = PickEntityAt(session, *pick);
        if (id.isNull()) {
            session.message(EditText("No entity there."));
            continue;
        }
        EditStep step;
        const bool shift = (OdEdPickModifiers(&session.io()) & OdEdPickKeys::kShift) != 0;
        const EditAt how = shift ? shifted : edit;
        // Both edit functions answer false only before they touch the entity or the step, so a
        // failed pick's step can simply be dropped.
        if (how(session, edges, id, *pick, step))
            steps.push_back(std::move(step));
    }
}

} // namespace

void TrimCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const Edges edges = AskEdges(session, EditText("Select cutting edges or <select all>: "));
    // The order of the two functions decides which one a plain pick runs and which one Shift runs.
    PickAndEdit(session, edges, EditText("Select entity to trim or shift-select to extend or [Fence/eRase/Undo]: "),
                TrimEntity, ExtendEntity);
}

void ExtendCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const Edges edges = AskEdges(session, EditText("Select boundary edges or <select all>: "));
    // The same loop with the functions exchanged; the boundary edges chosen here also serve as
    // cutting edges when Shift is held.
    PickAndEdit(session, edges, EditText("Select entity to extend or shift-select to trim or [Fence/eRase/Undo]: "),
                ExtendEntity, TrimEntity);
}
