// LENGTHEN: the end of a line, an arc or an open polyline (light or
// old-style) nearer the pick moved along it, by a length (Delta), a share of
// its length (Percent), to a length (Total), or to a point shown (Dynamic:
// the end segment runs on or draws back along its line or circle). A pick
// before an option says the entity's length.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/OldPolylineVertices.h"
#include "modules/modify/PlanShape.h"
#include "modules/modify/PolylineLength.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <cmath>
#include <numeric>
#include <optional>

namespace {

// Changes the length of lines, arcs and open polylines by moving one end. A first loop measures
// whatever is picked until an option fixes the mode and its value; a second loop then applies that
// one setting to pick after pick until Enter. An open polyline is edited through the polyline
// helpers, an old-style one as a light copy that is written back, while a line or an arc gets an
// end point or angle worked out from the wanted length. Entities are read as a PlanShape first,
// and the pick's parameter on that shape decides which end moves.
bool IsOpenPolyline(const PlanShape& shape)
{
    return shape.kind == ShapeKind::Polyline && !shape.closed;
}

// Adds up the segments' own lengths, so an arc segment counts along its curve. A shape without
// segments gives 0.
double LengthOf(const PlanShape& shape)
{
    return std::accumulate(shape.segs.begin(), shape.segs.end(), 0.0,
                           [](double sum, const OdGeCurveSeg2d& s) { return sum + s.length(); });
}

// The order must match the keyword list "DElta Percent Total DYnamic", because the keyword's index
// is cast straight to this type.
enum class Mode
{
    Delta,
    Percent,
    Total,
    Dynamic
};

} // namespace

void LengthenCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    Mode mode = Mode::Total;
    double value = 0.0;
    for (bool chosen = false; !chosen;) {
        std::optional<OdGePoint3d> pick;
        try {
            pick = AskPointOrEnter(session, EditText("Select an entity to measure or [DElta/Percent/Total/DYnamic]: "),
                                   QStringLiteral("DElta Percent Total DYnamic"));
        } catch (const OdEdKeyword& keyword) {
            mode = Mode(keyword.keywordIndex());
            // Enter at these questions gives 0, 100 or 1. Dynamic reads no value here, since its
            // point is asked for each entity later.
            if (mode == Mode::Delta)
                value = io.getDist(OdString(EditText("Enter delta length <0>: ")), 0, 0.0);
            else if (mode == Mode::Percent)
                value = io.getReal(OdString(EditText("Enter percentage length <100>: ")), 0, 100.0);
            else if (mode == Mode::Total)
                value = io.getDist(OdString(EditText("Specify total length <1>: ")), 0, 1.0);
            chosen = true;
            continue;
        }
        if (!pick)
            return;
        OdDbEntityPtr entity = OdDbEntity::cast(PickEntityAt(session, *pick).openObject().get());
        const auto* old = OdDb2dPolyline::cast(entity).get();
        // This stays null for anything but an old-style polyline, and ShapeOf then reads the
        // entity itself.
        const OdDbPolylinePtr light = old ? LightCopyOf(*old) : OdDbPolylinePtr();
        const PlanShape shape = ShapeOf(light.isNull() ? entity.get() : light.get());
        // Measuring changes nothing and the loop goes round again, so several entities can be
        // measured before an option is chosen.
        if (shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arc || IsOpenPolyline(shape))
            session.message(EditText("Current length: %1").arg(LengthOf(shape), 0, 'f', 4));
        else if (!entity.isNull())
            session.message(CannotBe(entity.get(), EditText("measured")));
    }
    for (;;) {
        const std::optional<OdGePoint3d> pick = AskPointOrEnter(session, EditText("Select an entity to change: "));
        if (!pick)
            return;
        OdDbEntityPtr entity = OdDbEntity::cast(PickEntityAt(session, *pick).openObject(OdDb::kForWrite).get());
        // A polyline, light or old-style (through a light copy written back).
        auto* old = OdDb2dPolyline::cast(entity).get();
        // For a light polyline this is the entity itself, so the helpers' edits land on it
        // directly. For an old-style one it is a separate copy, and the edits are lost unless
        // TakeVerticesOf puts them back.
        OdDbPolylinePtr poly = old ? LightCopyOf(*old) : OdDbPolyline::cast(entity);
        // A closed polyline has no end to move. It drops through to the test for lines and arcs
        // and is refused there.
        if (!poly.isNull() && !poly->isClosed()) {
            const PlanShape shape = ShapeOf(poly.get());
            // The parameter counts segments: with four of them the limit is 2, so a pick at 1.3
            // moves the start and one at 2.6 moves the end.
            const bool atStart = shape.closestParam(pick->convert2d()) < 0.5 * double(shape.segs.size());
            bool changed = false;
            if (mode == Mode::Dynamic) {
                const OdGePoint3d to = io.getPoint(OdString(EditText("Specify new end point: ")));
                changed = SetPolylineEnd(poly.get(), shape, atStart, to.convert2d());
            } else {
                const double length = LengthOf(shape);
                // From a length of 8, a delta of -3 wants 5, a percentage of 150 wants 12, and a
                // total of 5 wants 5 whatever the length was.
                const double wanted = mode == Mode::Delta     ? length + value
                                      : mode == Mode::Percent ? length * value / 100.0
                                                              : value;
                changed = SetPolylineLength(poly.get(), shape, atStart, wanted);
            }
            // An old-style polyline is written back only after a successful change, so a refused
            // length leaves its vertices as they were.
            if (!changed)
                session.message(EditText("That length cannot be given to the entity."));
            else if (old)
                TakeVerticesOf(old, *poly);
            continue;
        }
        const PlanShape shape = ShapeOf(entity.get());
        if (shape.kind != ShapeKind::Line && shape.kind != ShapeKind::Arc) {
            if (!entity.isNull())
                session.message(CannotBe(entity.get(), EditText("lengthened")));
            continue;
        }
        const OdGeCurveSeg2d& seg = shape.segs.front();
        const double length = seg.length();
        // With a single segment the parameter's middle is 0.5, and a pick exactly there counts as
        // the end.
        const bool atEnd = shape.closestParam(pick->convert2d()) >= 0.5;
        double wanted = length;
        if (mode == Mode::Delta)
            wanted = length + value;
        else if (mode == Mode::Percent)
            wanted = length * value / 100.0;
        else if (mode == Mode::Total)
            wanted = value;
        else {
            const OdGePoint3d to = io.getPoint(OdString(EditText("Specify new end point: ")));
            const std::optional<OdGeCurveSeg2d> moved = OdGeWithEndMovedTo(seg, atEnd, to.convert2d());
            if (!moved) {
                session.message(EditText("That length cannot be given to the entity."));
                continue;
            }
            // A line is finished here from the point itself. Only an arc goes on, its new length
            // being turned into an angle further down.
            if (auto* line = OdDbLine::cast(entity).get()) {
                // The new end exactly where the point falls on the line.
                const OdGePoint2d end = atEnd ? moved->endPoint() : moved->startPoint();
                const OdGePoint3d at(end.x, end.y, shape.elevation);
                if (atEnd)
                    line->setEndPoint(at);
                else
                    line->setStartPoint(at);
                continue;
            }
            wanted = moved->length();
        }
        // The negated test refuses NaN along with zero and negative lengths. An arc must also stay
        // below a full turn: at radius 2 a length of 12.6 would sweep 6.3 radians, so it is
        // refused.
        if (!(wanted > 0.0) || (seg.isArc && wanted / seg.radius >= kOdGeTwoPi)) {
            session.message(EditText("That length cannot be given to the entity."));
            continue;
        }
        const double z = shape.elevation;
        if (auto* line = OdDbLine::cast(entity).get()) {
            // The new end is measured from the end that stays, which needs a direction of length
            // one: from (1, 0) along x, a wanted length of 5 ends at (6, 0).
            const OdGeVector2d dir = seg.tangentAt(0.0);
            if (atEnd) {
                const OdGePoint2d end = seg.start + dir * wanted;
                line->setEndPoint(OdGePoint3d(end.x, end.y, z));
            } else {
                const OdGePoint2d start = seg.end - dir * wanted;
                line->setStartPoint(OdGePoint3d(start.x, start.y, z));
            }
        } else if (auto* arc = OdDbArc::cast(entity).get()) {
            const double sweep = wanted / arc->radius();
            // With the normal pointing down the shape runs against the arc's angles, so the
            // shape's end is the arc's start angle. With the normal up, a start angle of 0.5 and a
            // sweep of 1.5, moving the end sets the end angle to 2.
            if (atEnd == (arc->normal().z > 0.0))
                arc->setEndAngle(arc->startAngle() + sweep);
            else
                arc->setStartAngle(arc->endAngle() - sweep);
        }
    }
}
