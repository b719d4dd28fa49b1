// OFFSET: copies of lines, arcs, circles, polylines and endless lines at a
// distance (or through a point) on the side the user shows, repeating until
// Enter; Erase takes the source away, Layer puts the copy on the current
// layer.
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
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEndlessLine.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The signed distance that puts the offset on the side of `side`: positive
// to the left of the shape's direction of travel at its nearest point.
double SignedDistance(const PlanShape& shape, const OdGePoint2d& side, double distance)
{
    OdGePoint2d nearest;
    const double u = shape.closestParam(side, &nearest);
    // The whole part of the parameter is the segment: 2.3 gives segment 2 and leaves 0.3 along it.
    // The end of the last segment would give one too many and is held back, and an infinite
    // parameter counts as 0. The shape must have at least one segment.
    const std::size_t index = std::min(std::size_t(std::max(0.0, std::isinf(u) ? 0.0 : u)), shape.segs.size() - 1);
    const OdGeCurveSeg2d& seg = shape.segs[index];
    // An endless line has the same direction everywhere, so its start will do.
    const double t = shape.isEndless() ? 0.0 : u - double(index);
    // For a segment running along x and a point 2 above it, the cross product is 2, so the
    // distance stays positive, to the left. A point exactly on the curve gives 0 and counts as
    // left.
    const double cross = OdGeCross(seg.tangentAt(std::clamp(t, 0.0, 1.0)), side - nearest);
    return cross >= 0.0 ? distance : -distance;
}

// The offset copy of an entity, or null (with the reason) when it has none.
OdDbEntityPtr OffsetOf(const OdDbEntity* entity, const PlanShape& shape, const OdGePoint2d& side, double distance,
                       QString& reason)
{
    const double signedDistance = SignedDistance(shape, side, distance);
    switch (shape.kind) {
    case ShapeKind::Line:
    case ShapeKind::Arc:
    case ShapeKind::Circle:
    case ShapeKind::Polyline: {
        const std::vector<OdGeCurveSeg2d> moved = OdGeOffsetChain(shape.segs, shape.closed, signedDistance);
        // An empty chain means nothing is left at this distance. A line, an arc or a circle must
        // also come back as one segment, because its copy is to be of the same kind.
        if (moved.empty() || (shape.kind != ShapeKind::Polyline && moved.size() != 1)) {
            reason = EditText("The offset of that entity at that distance has no length.");
            return OdDbEntityPtr();
        }
        // The closed flag is passed for polylines alone; a circle is already closed as a single
        // segment.
        OdDbEntityPtr made = EntityOfSegs(moved, shape.closed && shape.kind == ShapeKind::Polyline, shape.elevation);
        if (!made.isNull())
            made->setPropertiesFrom(entity);
        return made;
    }
    case ShapeKind::Xline:
    case ShapeKind::Ray: {
        // The clone keeps the direction and the properties of the source. An offset of an endless
        // line is parallel to it, so moving the base point is enough.
        OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
        const std::optional<OdGeCurveSeg2d> moved = shape.segs.front().offset(signedDistance);
        auto* endless = dynamic_cast<OdDbEndlessLine*>(copy.get());
        endless->setBasePoint(OdGePoint3d(moved->start.x, moved->start.y, shape.elevation));
        return copy;
    }
    default:
        reason = CannotBe(entity, EditText("offset"));
        return OdDbEntityPtr();
    }
}

} // namespace

// First settles the distance or Through along with the options, then offsets one picked entity
// after another until Enter or Exit, noting each result as a step so that Undo can take back the
// latest.
void OffsetCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();
    bool through = false;
    bool eraseSource = false;
    bool onCurrentLayer = false;
    double distance = RealVariable(session, u"OFFSETDIST", 1.0);
    for (;;) {
        try {
            const QString prompt =
                through || distance < 0.0
                    ? EditText("Specify offset distance or [Through/Erase/Layer] <Through>: ")
                    : EditText("Specify offset distance or [Through/Erase/Layer] <%1>: ").arg(distance, 0, 'f', 4);
            const double none = -1.0;
            // A negative distance stands for Through, both as the default offered here and in the
            // answer: Enter at the Through prompt returns -1 and sets the flag below.
            distance = io.getDist(OdString(prompt), 0, through || distance < 0.0 ? none : distance,
                                  OdString(u"Through Erase Layer"));
            through = distance < 0.0;
            if (distance == 0.0) {
                session.message(EditText("The offset distance must be more than 0."));
                // After a distance of 0 the question comes again with Through as its default.
                distance = none;
                continue;
            }
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0) {
                through = true;
            } else if (keyword.keywordIndex() == 1) {
                // Erase and Layer only set a flag and ask again, while Through leaves the loop.
                eraseSource = io.getKeyword(OdString(EditText("Erase source entity after offsetting? [Yes/No] <No>: ")),
                                            OdString(u"Yes No"), 1) == 0;
                continue;
            } else {
                onCurrentLayer =
                    io.getKeyword(
                        OdString(EditText("Enter layer option for offset entities [Current/Source] <Source>: ")),
                        OdString(u"Current Source"), 1) == 0;
                continue;
            }
        }
        break;
    }
    // Through has no fixed distance, so the stored OFFSETDIST is left as it was.
    if (!through) {
        try {
            session.database().setSysVar(OdString(u"OFFSETDIST"), OdResBuf::newRb(OdResBuf::kRtDouble, distance).get());
        } catch (...) {
            // Kept for this command only.
        }
    }
    // One step per offset, newest last. A step holds the copy and, where the source was erased,
    // the source as well, so one Undo deals with both.
    std::vector<EditStep> steps;
    for (;;) {
        std::optional<OdGePoint3d> pick;
        try {
            pick = AskPointOrEnter(session, EditText("Select entity to offset or [Exit/Undo] <Exit>: "),
                                   QStringLiteral("Exit Undo"));
        } catch (const OdEdKeyword& keyword) {
            if (keyword.keywordIndex() == 0)
                return;
            if (steps.empty()) {
                session.message(EditText("Everything has been undone."));
            } else {
                steps.back().takeBack();
                steps.pop_back();
            }
            continue;
        }
        if (!pick)
            return;
        const OdDbObjectId id = PickEntityAt(session, *pick);
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (entity.isNull()) {
            session.message(EditText("No entity there."));
            continue;
        }
        const PlanShape shape = ShapeOf(entity.get());
        // Refused before the side is asked, so the user does not show a point for nothing.
        if (shape.kind == ShapeKind::None || shape.kind == ShapeKind::Other || shape.isSmooth()) {
            session.message(CannotBe(entity.get(), EditText("offset")));
            continue;
        }
        const OdGePoint3d side = io.getPoint(
            OdString(through ? EditText("Specify through point: ") : EditText("Specify point on side to offset: ")));
        double by = distance;
        // The distance is worked out afresh for each entity: for a line along the x axis and a
        // through point of (3, 2) it is 2, and the same point also decides the side.
        if (through) {
            OdGePoint2d nearest;
            shape.closestParam(side.convert2d(), &nearest);
            by = nearest.distanceTo(side.convert2d());
        }
        QString reason;
        OdDbEntityPtr copy = OffsetOf(entity.get(), shape, side.convert2d(), by, reason);
        if (copy.isNull()) {
            session.message(reason);
            continue;
        }
        // Has to come after OffsetOf, which gives the copy its source's properties, the layer
        // among them.
        if (onCurrentLayer)
            copy->setLayer(database.getCLAYER());
        EditStep step;
        // The copy is added while the source is still in place, because AddBeside is given the
        // source to go by.
        step.added(AddBeside(entity.get(), copy.get()));
        if (eraseSource) {
            // The entity was opened for reading, so it must be raised to writing before it can be
            // erased.
            entity->upgradeOpen();
            entity->erase();
            step.erased(id);
        }
        steps.push_back(std::move(step));
    }
}
