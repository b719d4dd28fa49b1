// PEDIT: a light polyline closed, opened, joined with the curves that meet
// its ends, given one width, or made of straight segments; a line or an arc
// picked is first made a polyline (when the user agrees); an old-style flat
// polyline is edited as it is.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditSteps.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/OldPolylineEdits.h"
#include "modules/modify/PlanShape.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbPolyline.h"

namespace {

// Joins to `poly` the curves among `ids` that meet its ends, in a chain.
int JoinTo(OdDbPolyline* poly, const std::vector<OdDbObjectId>& ids)
{
    // The shape is a copy of the geometry, so the polyline can be emptied and refilled further
    // down.
    const PlanShape own = ShapeOf(poly);
    // A closed polyline has no free ends to join to.
    if (own.closed)
        return 0;
    // The two lists run in parallel and entry 0 of both is the polyline itself; a chain link's
    // index is used in both, so they must be filled together.
    std::vector<PlanShape> shapes{own};
    std::vector<OdDbObjectId> pieceIds{poly->objectId()};
    for (const OdDbObjectId& id : ids) {
        // The polyline may be in the user's own selection; taken twice, it would be erased at the
        // end as a joined piece.
        if (id == poly->objectId())
            continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        PlanShape shape = ShapeOf(entity.get());
        if ((shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arc || shape.kind == ShapeKind::Polyline) &&
            !shape.closed) {
            shapes.push_back(std::move(shape));
            pieceIds.push_back(id);
        }
    }
    // Each shape is reduced to one straight segment from its first point to its last, since only
    // the ends matter for finding the chain.
    std::vector<OdGeCurveSeg2d> ends;
    for (const PlanShape& s : shapes)
        ends.push_back(OdGeCurveSeg2d::Line(s.segs.front().startPoint(), s.segs.back().endPoint()));
    const OdGePoint2d p = own.segs.front().startPoint();
    // The tolerance grows with the coordinates: 0.005 at a start point of (5000, 200), but not
    // less than 0.000001 near the origin.
    const double tol = 1e-6 * std::max(1.0, std::max(std::fabs(p.x), std::fabs(p.y)));
    const std::vector<OdGeChainLink> chain = OdGeJoinChain(ends, 0, tol);
    std::vector<OdGeCurveSeg2d> segs;
    for (const OdGeChainLink& link : chain) {
        const std::vector<OdGeCurveSeg2d>& part = shapes[link.index].segs;
        // A piece that runs against the chain has its segments taken last to first and each one
        // turned round, so the whole path keeps one direction.
        if (link.reversed)
            for (auto it = part.rbegin(); it != part.rend(); ++it)
                segs.push_back(it->reversed());
        else
            segs.insert(segs.end(), part.begin(), part.end());
    }
    // Pieces meet only within the tolerance, so each segment is made to start exactly where the
    // one before it ends. A vertex stores one point for both neighbours, and small gaps could not
    // be kept.
    for (std::size_t i = 1; i < segs.size(); ++i)
        segs[i] = OdGeWithEnds(segs[i], segs[i - 1].endPoint(), segs[i].endPoint());
    poly->reset(false, 0);
    unsigned int index = 0;
    // A vertex carries the bulge of the segment that leaves it. Three segments give three vertices
    // here, and the last end point is added after the loop as the fourth.
    for (const OdGeCurveSeg2d& seg : segs)
        poly->addVertexAt(index++, seg.startPoint(), seg.bulge());
    poly->addVertexAt(index, segs.back().endPoint());
    // Only the pieces in the chain are erased; selected curves that did not connect stay in the
    // drawing. Index 0 is skipped because it is the polyline that now holds the result.
    for (const OdGeChainLink& link : chain)
        if (link.index != 0)
            if (OdDbObjectPtr used = pieceIds[link.index].openObject(OdDb::kForWrite); !used.isNull())
                used->erase();
    // The polyline's own link is not counted: a chain of four links means three curves joined.
    return int(chain.size()) - 1;
}

} // namespace

// Works in two stages: the picked entity is first brought to a light polyline, or the command ends
// early, and then the option loop changes that polyline directly until the user leaves.
void PeditCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    const OdGePoint3d at = io.getPoint(OdString(EditText("Select polyline: ")));
    OdDbObjectId id = PickEntityAt(session, at);
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (entity.isNull()) {
        session.message(EditText("No entity there."));
        return;
    }
    // This test comes before the light polyline one, which would otherwise send an old-style
    // polyline to the conversion offer below. EditOldPolyline has its own loop, so the command is
    // over when it returns.
    if (auto* old = OdDb2dPolyline::cast(entity).get()) {
        EditOldPolyline(session, old);
        return;
    }
    if (OdDbPolyline::cast(entity).isNull()) {
        // ShapeOf sets the Line kind only when both ends share one z and differ in plan, and the
        // Arc kind only when the arc's plane is parallel to the plan.
        const PlanShape shape = ShapeOf(entity.get());
        if (shape.kind != ShapeKind::Line && shape.kind != ShapeKind::Arc) {
            session.message(CannotBe(entity.get(), EditText("edited as a polyline")));
            return;
        }
        // Yes is keyword 0; with another answer the command stops before the entity has been
        // touched.
        if (io.getKeyword(OdString(EditText("The entity is not a polyline. Turn it into one? [Yes/No] <Yes>: ")),
                          OdString(u"Yes No"), 0) != 0)
            return;
        OdDbEntityPtr poly = EntityOfSegs(shape.segs, false, shape.elevation);
        if (OdDbPolyline::cast(poly).isNull()) {
            // One segment gives a line or an arc: a polyline of it is made by hand.
            OdSmartPtr<OdDbPolyline> made = OdDbPolyline::createObject();
            // The first vertex holds the bulge, so an arc keeps its curve; the second only marks
            // the end.
            made->addVertexAt(0, shape.segs.front().startPoint(), shape.segs.front().bulge());
            made->addVertexAt(1, shape.segs.front().endPoint());
            made->setElevation(shape.elevation);
            poly = made;
        }
        // Properties and place in the drawing are taken from the original, so both steps come
        // before it is erased.
        poly->setPropertiesFrom(entity.get());
        id = AddBeside(entity.get(), poly.get());
        entity->erase();
        entity = poly;
    }
    // The smart pointer in entity keeps the object open while the loop uses this raw pointer.
    auto* poly = OdDbPolyline::cast(entity).get();
    for (;;) {
        const int option = io.getKeyword(OdString(EditText("Enter an option [Close/Open/Join/Width/Decurve] <eXit>: ")),
                                         OdString(u"Close Open Join Width Decurve eXit"), 5);
        switch (option) {
        case 0:
            poly->setClosed(true);
            break;
        case 1:
            poly->setClosed(false);
            break;
        case 2: {
            OdDbSelectionSetPtr chosen = io.select(OdString(EditText("Select entities to join: ")));
            // No selection counts as nothing joined and still reports 0.
            const int joined = chosen.isNull() ? 0 : JoinTo(poly, chosen->objectIdArray());
            session.message(EditText("%n segment added to polyline", "%n segments added to polyline", joined));
            break;
        }
        case 3: {
            const double width = io.getDist(OdString(EditText("Specify new width for all segments: ")));
            if (width < 0.0) {
                session.message(EditText("A width cannot be negative."));
                break;
            }
            for (unsigned int i = 0; i < poly->numVerts(); ++i)
                poly->setWidthsAt(i, width, width);
            // ApplyParts reads the constant width back when it rebuilds a cut polyline, so it is
            // set along with the widths of the single vertices.
            poly->setConstantWidth(width);
            break;
        }
        case 4:
            // A bulge of 0 is a straight segment; the vertices keep their places.
            for (unsigned int i = 0; i < poly->numVerts(); ++i)
                poly->setBulgeAt(i, 0.0);
            break;
        default:
            return;
        }
    }
}
