// JOIN: collinear lines into one line, arcs of one circle into one arc (a
// circle when they close it), other curves that meet end to end (lines, arcs,
// open polylines, light or old-style) into one polyline in the place of the
// first, each segment keeping its bulge and widths. An old-style polyline
// chosen first stays old-style and takes the others in; else the joined
// polyline is a light one.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/EditSteps.h"
#include "modules/modify/OldPolylineVertices.h"
#include "modules/modify/PlanShape.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <algorithm>
#include <cmath>

namespace {

struct Piece
{
    OdDbObjectId id;
    PlanShape shape;
    // Each segment's start and end width (none for a line or an arc).
    std::vector<std::pair<double, double>> widths;
    bool oldStyle = false;
};

// The segments' widths of a light polyline.
std::vector<std::pair<double, double>> WidthsOf(const OdDbPolyline& poly, std::size_t segments)
{
    std::vector<std::pair<double, double>> widths;
    for (unsigned int i = 0; i < segments; ++i) {
        double startWidth = 0.0;
        double endWidth = 0.0;
        poly.getWidthsAt(i, startWidth, endWidth);
        widths.emplace_back(startWidth, endWidth);
    }
    return widths;
}

bool Collinear(const OdGeCurveSeg2d& a, const OdGeCurveSeg2d& b, double tol)
{
    const OdGeVector2d d = a.tangentAt(0.0);
    return std::fabs(OdGeCross(d, b.start - a.start)) <= tol && std::fabs(OdGeCross(d, b.end - a.start)) <= tol;
}

} // namespace

void JoinCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    const std::vector<OdDbObjectId> ids =
        SelectForEditing(session, EditText("Select source entity or entities to join at once: "));
    std::vector<Piece> pieces;
    for (const OdDbObjectId& id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        // An old-style polyline joins as the light polyline of its vertices.
        const auto* old = OdDb2dPolyline::cast(entity).get();
        const OdDbPolylinePtr light = old ? LightCopyOf(*old) : OdDbPolyline::cast(entity);
        const PlanShape shape = ShapeOf(light.isNull() ? entity.get() : light.get());
        const bool joinable =
            (shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arc || shape.kind == ShapeKind::Polyline) &&
            !shape.closed;
        if (!joinable) {
            session.message(CannotBe(entity.get(), EditText("joined")));
            continue;
        }
        pieces.push_back({id, shape,
                          light.isNull() ? std::vector<std::pair<double, double>>(shape.segs.size())
                                         : WidthsOf(*light, shape.segs.size()),
                          old != nullptr});
    }
    if (pieces.size() < 2) {
        session.message(EditText("Select at least two entities to join."));
        return;
    }
    const OdGeCurveSeg2d& first = pieces.front().shape.segs.front();
    const double tol = 1e-9 * std::max(1.0, std::max(std::fabs(first.start.x), std::fabs(first.start.y)));
    OdDbEntityPtr source = OdDbEntity::cast(pieces.front().id.openObject(OdDb::kForWrite).get());
    const auto eraseOthers = [&] {
        for (std::size_t i = 1; i < pieces.size(); ++i)
            if (OdDbObjectPtr other = pieces[i].id.openObject(OdDb::kForWrite); !other.isNull())
                other->erase();
    };
    // Lines along one line: one line from the farthest end to the farthest end.
    const bool allCollinear = std::all_of(pieces.begin(), pieces.end(), [&](const Piece& p) {
        return p.shape.kind == ShapeKind::Line && Collinear(first, p.shape.segs.front(), tol);
    });
    if (allCollinear) {
        OdGePoint2d low = first.start;
        OdGePoint2d high = first.end;
        double lowT = 0.0;
        double highT = 1.0;
        for (const Piece& p : pieces)
            for (const OdGePoint2d& end : {p.shape.segs.front().start, p.shape.segs.front().end}) {
                const double t = first.paramOf(end);
                if (t < lowT) {
                    lowT = t;
                    low = end;
                }
                if (t > highT) {
                    highT = t;
                    high = end;
                }
            }
        auto* line = OdDbLine::cast(source.get()).get();
        const double z = pieces.front().shape.elevation;
        line->setStartPoint(OdGePoint3d(low.x, low.y, z));
        line->setEndPoint(OdGePoint3d(high.x, high.y, z));
        eraseOthers();
        session.message(
            EditText("%n entity joined into one line.", "%n entities joined into one line.", int(pieces.size())));
        return;
    }
    // Otherwise a chain end to end: each entity's ends stand for it.
    std::vector<OdGeCurveSeg2d> ends;
    for (const Piece& p : pieces)
        ends.push_back(OdGeCurveSeg2d::Line(p.shape.segs.front().startPoint(), p.shape.segs.back().endPoint()));
    const std::vector<OdGeChainLink> chain = OdGeJoinChain(ends, 0, tol * 1e3);
    if (chain.size() < 2) {
        session.message(EditText("The entities do not meet end to end; nothing was joined."));
        return;
    }
    std::vector<OdGeCurveSeg2d> segs;
    std::vector<std::pair<double, double>> widths;
    for (const OdGeChainLink& link : chain) {
        const Piece& piece = pieces[link.index];
        const std::vector<OdGeCurveSeg2d>& own = piece.shape.segs;
        for (std::size_t k = 0; k < own.size(); ++k) {
            // A piece run backwards: its segments turned, each width's ends swapped.
            const std::size_t i = link.reversed ? own.size() - 1 - k : k;
            segs.push_back(link.reversed ? own[i].reversed() : own[i]);
            const auto [startWidth, endWidth] = piece.widths[i];
            widths.emplace_back(link.reversed ? endWidth : startWidth, link.reversed ? startWidth : endWidth);
        }
    }
    // Neighbours meet exactly: each segment starts where the one before ends.
    for (std::size_t i = 1; i < segs.size(); ++i)
        segs[i] = OdGeWithEnds(segs[i], segs[i - 1].endPoint(), segs[i].endPoint());
    const bool closed = segs.front().startPoint().isEqualTo(segs.back().endPoint(), OdGeTol(tol * 1e3));
    // Arcs alone close up or run on as one arc; polylines keep their segments.
    const bool onlyArcs =
        std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.shape.kind == ShapeKind::Arc; });
    const bool arcsOfOneCircle = onlyArcs && std::all_of(segs.begin(), segs.end(), [&](const OdGeCurveSeg2d& s) {
                                     return s.isArc && s.center.isEqualTo(segs.front().center, OdGeTol(tol * 1e3)) &&
                                            std::fabs(s.radius - segs.front().radius) <= tol * 1e3;
                                 });
    OdDbEntityPtr joined;
    if (arcsOfOneCircle) {
        double sweep = 0.0;
        for (const OdGeCurveSeg2d& s : segs)
            sweep += s.sweep;
        OdGeCurveSeg2d arc =
            closed ? OdGeCurveSeg2d::Circle(segs.front().center, segs.front().radius)
                   : OdGeCurveSeg2d::Arc(segs.front().center, segs.front().radius, segs.front().startAngle, sweep);
        if (!closed) {
            arc.start = segs.front().startPoint();
            arc.end = segs.back().endPoint();
        }
        joined = EntityOfSegs({arc}, false, pieces.front().shape.elevation);
    } else {
        if (closed)
            segs.back() = OdGeWithEnds(segs.back(), segs.back().startPoint(), segs.front().startPoint());
        OdDbPolylinePtr poly = OdDbPolyline::createObject();
        for (std::size_t i = 0; i < segs.size(); ++i)
            poly->addVertexAt(unsigned(i), segs[i].startPoint(), segs[i].bulge(), widths[i].first, widths[i].second);
        if (closed)
            poly->setClosed(true);
        else
            poly->addVertexAt(unsigned(segs.size()), segs.back().endPoint());
        poly->setElevation(pieces.front().shape.elevation);
        if (auto* old = OdDb2dPolyline::cast(source).get(); old && pieces.front().oldStyle) {
            // The old-style polyline chosen first takes the others in.
            TakeVerticesOf(old, *poly);
            for (const OdGeChainLink& link : chain)
                if (link.index != 0)
                    if (OdDbObjectPtr used = pieces[link.index].id.openObject(OdDb::kForWrite); !used.isNull())
                        used->erase();
            session.message(EditText("%n entity joined.", "%n entities joined.", int(chain.size())));
            return;
        }
        joined = poly;
    }
    joined->setPropertiesFrom(source.get());
    AddBeside(source.get(), joined.get());
    for (const OdGeChainLink& link : chain)
        if (OdDbObjectPtr used = pieces[link.index].id.openObject(OdDb::kForWrite); !used.isNull())
            used->erase();
    session.message(EditText("%n entity joined.", "%n entities joined.", int(chain.size())));
}
