// BREAK: the part of an entity between two points taken out (the pick is the
// first point unless First point is chosen), or the entity split in two at
// one point when the second point is the first ("@").
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditSteps.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/PlanShape.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"

#include <algorithm>
#include <cmath>

void BreakCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    // This pick both finds the entity and serves as the first break point unless the user chooses
    // to give another.
    OdGePoint3d first = io.getPoint(OdString(EditText("Select entity: ")));
    const OdDbObjectId id = PickEntityAt(session, first);
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (entity.isNull()) {
        session.message(EditText("No entity there."));
        return;
    }
    const PlanShape shape = ShapeOf(entity.get());
    if (shape.kind == ShapeKind::None || shape.kind == ShapeKind::Other || shape.kind == ShapeKind::Spline) {
        session.message(CannotBe(entity.get(), EditText("broken")));
        return;
    }
    OdGePoint3d second;
    try {
        // The keyword arrives as an exception. The handler replaces the first point but keeps the
        // entity already picked.
        second = io.getPoint(OdString(EditText("Specify second break point or [First point]: ")), 0, nullptr,
                             OdString(u"First"));
    } catch (const OdEdKeyword&) {
        first = io.getPoint(OdString(EditText("Specify first break point: ")));
        second = io.getPoint(OdString(EditText("Specify second break point: ")));
    }
    OdGePoint2d p1;
    OdGePoint2d p2;
    // The picks need not lie on the curve: each is brought to its nearest point, and the parameter
    // and that point are kept as a pair.
    double u1 = shape.closestParam(first.convert2d(), &p1);
    double u2 = shape.closestParam(second.convert2d(), &p2);
    // The picks themselves are compared, exactly and in plan, since a repeated point has the very
    // same coordinates.
    const bool atPoint = first.x == second.x && first.y == second.y;
    std::vector<ShapeRange> parts;
    // A curve that runs to infinity has no end point to compute, so a default point fills the
    // place and only the parameter counts.
    const ShapeCut start{shape.firstParam(),
                         std::isinf(shape.firstParam()) ? OdGePoint2d() : shape.pointAt(shape.firstParam())};
    const ShapeCut end{shape.lastParam(),
                       std::isinf(shape.lastParam()) ? OdGePoint2d() : shape.pointAt(shape.lastParam())};
    // On a closed curve the order of the picks decides which side goes, so they are not sorted:
    // picks at 0 and then 90 degrees on a circle take out the first quarter and leave the rest.
    if (shape.closed) {
        if (atPoint) {
            session.message(CannotBe(entity.get(), EditText("broken at a single point")));
            return;
        }
        // Taken out counter-clockwise from the first point to the second.
        parts.push_back({{u2, p2}, {u1, p1}});
    } else {
        // On an open curve the order does not matter. Parameters and points are swapped together
        // to stay paired.
        if (u2 < u1) {
            std::swap(u1, u2);
            std::swap(p1, p2);
        }
        // Keeps out pieces of practically no length. With parameters from 0 to 10, cuts at 3 and 7
        // leave 0 to 3 and 7 to 10, while a cut at 0 leaves no first piece.
        const double slack = 1e-12;
        if (u1 > shape.firstParam() + slack)
            parts.push_back({start, {u1, p1}});
        if (u2 < shape.lastParam() - slack)
            parts.push_back({{u2, p2}, end});
        if (atPoint && parts.size() < 2) {
            session.message(EditText("An entity cannot be broken at its end."));
            return;
        }
    }
    // The cuts reached both ends, so nothing of the entity remains.
    if (parts.empty()) {
        entity->erase();
        return;
    }
    OdDbEntityPtr replacement;
    for (const OdDbEntityPtr& part : ApplyParts(entity.get(), shape, parts, replacement))
        AddBeside(entity.get(), part.get());
    // The replacement is added first, because AddBeside finds the block through the entity that is
    // then erased.
    if (!replacement.isNull()) {
        AddBeside(entity.get(), replacement.get());
        entity->erase();
    }
}
