#include "platform/commands/GripCommands.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/kernel/CZrEdInputTracker.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrTracker.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrGripPointsSetImpl.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/DrawingPainter.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace {

CZrString GripTr(const char* text)
{
    return CZrString(u"\n") + CZrString(QCoreApplication::translate("GripCommands", text));
}

CZrUserIO& GripEngine(OdEdCommandContext* context)
{
    auto* engine = context ? dynamic_cast<CZrUserIO*>(context->userIO()) : nullptr;
    if (!engine)
        throw OdError(eNotInitializedYet);
    return *engine;
}

// A point, or false for an empty answer; a cancel leaves the command.
// `preview`, when given, is shown while the point is asked.
bool GripPoint(CZrUserIO& engine, const CZrString& prompt, const OdGePoint3d* base, OdGePoint3d& point,
               CZrTracker* preview = nullptr)
{
    CZrEdInputTracker tracker;
    std::vector<CZrTracker*> additional;
    if (preview)
        additional.push_back(preview);
    const int code = engine.RequestPoint(
        prompt, &point,
        {.basePoint = base, .tracker = &tracker, .rubberBand = base != nullptr, .additional = &additional});
    if (code == OdRoadResult::kCancel)
        throw OdEdCancel();
    return code == OdRoadResult::kNormal;
}

bool SamePoint(const OdGePoint3d& a, const OdGePoint3d& b, double tolerance)
{
    return a.distanceTo(b) <= tolerance;
}

// An arc's end or middle grip goes where it is dropped while its other two
// grips stay: the arc becomes the one through those three points (points in
// a line make none, and the arc stays as it was). False when `grip` is none
// of the three (the centre, which moves the arc).
bool StretchArc(OdDbArc* arc, const OdGePoint3d& grip, const OdGePoint3d& to, double tolerance)
{
    std::vector<OdGePoint3d> points = CZrGripPointsSetImpl::GripPointsOf(arc); // start, middle, end, centre
    std::size_t moved = 0;
    while (moved < 3 && !SamePoint(points[moved], grip, tolerance))
        ++moved;
    if (moved == 3)
        return false;
    points[moved] = to;
    // In the arc's own plane, about its centre.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(arc->normal());
    const OdGeMatrix3d toPlane = toWorld.inverse();
    const OdGePoint3d origin = arc->center();
    double x[3];
    double y[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const OdGeVector3d v = toPlane.transformVector(points[i] - origin);
        x[i] = v.x;
        y[i] = v.y;
    }
    const double cross = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (std::abs(cross) <= 1e-10 * std::hypot(x[1] - x[0], y[1] - y[0]) * std::hypot(x[2] - x[0], y[2] - y[0]))
        return true;
    const double d = 2.0 * cross;
    const double s0 = x[0] * x[0] + y[0] * y[0];
    const double s1 = x[1] * x[1] + y[1] * y[1];
    const double s2 = x[2] * x[2] + y[2] * y[2];
    const double cx = (s0 * (y[1] - y[2]) + s1 * (y[2] - y[0]) + s2 * (y[0] - y[1])) / d;
    const double cy = (s0 * (x[2] - x[1]) + s1 * (x[0] - x[2]) + s2 * (x[1] - x[0])) / d;
    double start = std::atan2(y[0] - cy, x[0] - cx);
    double end = std::atan2(y[2] - cy, x[2] - cx);
    const double middle = std::atan2(y[1] - cy, x[1] - cx);
    // An arc runs counter-clockwise from its start: when the middle does not
    // lie on that way to the end, the points run the other way round.
    const auto sweep = [](double from, double angle) {
        const double turn = 2.0 * std::numbers::pi;
        return std::fmod(std::fmod(angle - from, turn) + turn, turn);
    };
    if (sweep(start, middle) > sweep(start, end))
        std::swap(start, end);
    arc->setCenter(origin + toWorld.transformVector(OdGeVector3d(cx, cy, 0.0)));
    arc->setRadius(std::hypot(x[0] - cx, y[0] - cy));
    arc->setStartAngle(start);
    arc->setEndAngle(end);
    return true;
}

enum class GripMoved
{
    NoGripThere,
    Moved,
    Refused // the entity cannot be moved and stays where it was
};

// The members of a grip edit that would not move make the edit fail, after
// the others moved: a script must not go on as if they had.
void ReportRefused(int refused)
{
    if (refused == 1)
        throw OdError(OdString(QCoreApplication::translate("GripCommands", "1 object could not be moved.")));
    if (refused > 1)
        throw OdError(
            OdString(QCoreApplication::translate("GripCommands", "%1 objects could not be moved.").arg(refused)));
}

// Moves the vertex of an old-style polyline that lies at `grip` to `to`; a 2D
// one keeps it in its own plane, at its elevation. False when no vertex lies
// there.
bool MoveComplexVertex(OdDbComplexPolyline& polyline, const OdGePoint3d& grip, const OdGePoint3d& to, double tolerance)
{
    for (const OdDbObjectId& id : polyline.vertexIds()) {
        OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject().get());
        if (vertex.isNull() || !SamePoint(polyline.vertexPoint(*vertex), grip, tolerance))
            continue;
        vertex = OdDbVertex::cast(id.openObject(OdDb::kForWrite).get());
        if (vertex.isNull())
            return false;
        if (OdDb2dPolyline::cast(&polyline).isNull()) {
            vertex->setPosition(to);
        } else {
            const OdGePoint3d own = OdGeMatrix3d::planeToWorld(polyline.normal()).inverse().transformPoint(to);
            vertex->setPosition(OdGePoint3d(own.x, own.y, vertex->position().z));
        }
        return true;
    }
    return false;
}

// Moves the grip of `entity` at `grip` to `to`.
GripMoved MoveGrip(OdDbEntity* entity, const OdGePoint3d& grip, const OdGePoint3d& to, double tolerance)
{
    bool found = false;
    for (const OdGePoint3d& point : CZrGripPointsSetImpl::GripPointsOf(entity))
        found = found || SamePoint(point, grip, tolerance);
    if (!found)
        return GripMoved::NoGripThere;
    if (OdDbLine* line = OdDbLine::cast(entity).get()) {
        if (SamePoint(line->startPoint(), grip, tolerance)) {
            line->setStartPoint(to);
            return GripMoved::Moved;
        }
        if (SamePoint(line->endPoint(), grip, tolerance)) {
            line->setEndPoint(to);
            return GripMoved::Moved;
        }
    } else if (OdDbArc* arc = OdDbArc::cast(entity).get()) {
        if (StretchArc(arc, grip, to, tolerance))
            return GripMoved::Moved;
    } else if (OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
        if (!SamePoint(circle->center(), grip, tolerance)) {
            const double radius = circle->center().distanceTo(to);
            if (radius > tolerance)
                circle->setRadius(radius);
            return GripMoved::Moved;
        }
    } else if (OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
        // An axis end sets that axis's length; the other axis keeps its own.
        const OdGePoint3d centre = ellipse->center();
        const OdGeVector3d major = ellipse->majorAxis();
        const OdGeVector3d minor = ellipse->minorAxis();
        const double length = centre.distanceTo(to);
        if (length > tolerance && !SamePoint(centre, grip, tolerance)) {
            if (SamePoint(centre + major, grip, tolerance) || SamePoint(centre - major, grip, tolerance)) {
                const double ratio = minor.length() / length;
                if (ratio <= 1.0)
                    ellipse->set(centre, ellipse->normal(), major.normal() * length, ratio, ellipse->startParam(),
                                 ellipse->endParam());
                else // the minor axis becomes the longer one
                    ellipse->set(centre, ellipse->normal(), minor, length / minor.length(), ellipse->startParam(),
                                 ellipse->endParam());
            } else if (length <= major.length()) {
                ellipse->set(centre, ellipse->normal(), major, length / major.length(), ellipse->startParam(),
                             ellipse->endParam());
            } else {
                ellipse->set(centre, ellipse->normal(), minor.normal() * length, major.length() / length,
                             ellipse->startParam(), ellipse->endParam());
            }
            return GripMoved::Moved;
        }
    } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
        for (unsigned i = 0; i < polyline->numVerts(); ++i)
            if (SamePoint(polyline->getPointAt(i), grip, tolerance)) {
                // The vertex is kept in the polyline's own plane: a mirrored
                // one (normal down) runs its x the other way.
                const OdGePoint3d own = OdGeMatrix3d::planeToWorld(polyline->normal()).inverse().transformPoint(to);
                polyline->setPointAt(i, OdGePoint2d(own.x, own.y));
                return GripMoved::Moved;
            }
    } else if (OdDbComplexPolyline* complex = OdDbComplexPolyline::cast(entity).get()) {
        // An old-style polyline's grips are its vertices: the one dropped
        // moves, the others stay.
        if (MoveComplexVertex(*complex, grip, to, tolerance))
            return GripMoved::Moved;
    }
    return entity->transformBy(OdGeMatrix3d::translation(to - grip)) == eOk ? GripMoved::Moved : GripMoved::Refused;
}

// The selection as the grip edit would leave it with its point at the
// cursor, drawn dashed over the view while the point is asked: copies are
// changed, never the drawing. A large selection previews its first entities.
class GripEditPreview : public CZrTracker
{
public:
    using Edit = std::function<void(OdDbEntity* copy, const OdGePoint3d& cursor)>;
    GripEditPreview(CZrInputPointManagerImpl& manager, const std::vector<OdDbObjectId>& ids, Edit edit)
        : CZrTracker(u"GripEditPreview"), m_manager(manager), m_ids(ids), m_edit(std::move(edit))
    {
        constexpr std::size_t kMostPreviewed = 200;
        if (m_ids.size() > kMostPreviewed)
            m_ids.resize(kMostPreviewed);
    }
    void Update(const OdGePoint3d& point) override
    {
        m_cursor = point;
        m_moved = true;
    }
    void DrawTracker(QPainter* painter) override
    {
        CZrDocument* document = m_manager.GetManagerDocument();
        OdDbDatabase* database = document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
        if (!painter || !m_moved || !database)
            return;
        CZrView& view = *m_manager.GetActiveView();
        const QRectF visible(0, 0, painter->device()->width(), painter->device()->height());
        DrawingPainter drawing(
            *painter, database, [&view](const OdGePoint3d& p) { return view.WorldToScreen(p); }, 1.0 / view.PixelSize(),
            visible);
        drawing.SetPenStyle([](const QColor& colour) { return QPen(colour, 1, Qt::DashLine); });
        for (const OdDbObjectId& id : m_ids) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            if (entity.isNull())
                continue;
            for (const OdDbEntityPtr& copy : Copies(*entity)) {
                m_edit(copy.get(), m_cursor);
                drawing.DrawEntity(copy.get(), OdGeMatrix3d(), QColor());
            }
        }
    }

private:
    // Copies of `entity` the edit may change. An old-style polyline's copy
    // would share its vertices with the drawing: it is shown by its lines and
    // arcs, whose ends are its vertices.
    static std::vector<OdDbEntityPtr> Copies(const OdDbEntity& entity)
    {
        std::vector<OdDbEntityPtr> copies;
        if (OdDbComplexPolyline::cast(&entity).isNull()) {
            if (OdDbEntityPtr copy = OdDbEntity::cast(entity.clone()); !copy.isNull())
                copies.push_back(copy);
            return copies;
        }
        OdArray<OdRxObjectPtr> pieces;
        if (entity.explode(pieces) == eOk)
            for (const OdRxObjectPtr& piece : pieces)
                if (OdDbEntityPtr copy = OdDbEntity::cast(piece.get()); !copy.isNull())
                    copies.push_back(copy);
        return copies;
    }

    CZrInputPointManagerImpl& m_manager;
    std::vector<OdDbObjectId> m_ids;
    Edit m_edit;
    OdGePoint3d m_cursor;
    bool m_moved = false; // nothing to show before the cursor moves
};

} // namespace

namespace GripCommands {

void SnapGrip(OdEdCommandContext* context)
{
    CZrUserIO& engine = GripEngine(context);
    CZrSelectionSetImplPrivate* set = ss_impl(engine.GetPickFirstSelection());
    auto* manager = dynamic_cast<CZrInputPointManagerImpl*>(&engine);
    if (!set || !manager)
        throw OdError(eNotInitializedYet);
    OdGePoint3d grip;
    OdGePoint3d to;
    if (!GripPoint(engine, GripTr("Specify grip point: "), nullptr, grip))
        return;
    // A grip is a few pixels wide: the members with a grip within half a pick
    // box of the point all move.
    const double tolerance = manager->GetActiveView()->PixelSize() * 2.0;
    GripEditPreview preview(*manager, set->objectIdArray(), [&](OdDbEntity* copy, const OdGePoint3d& cursor) {
        MoveGrip(copy, grip, cursor, tolerance);
    });
    if (!GripPoint(engine, GripTr("Specify stretch point: "), &grip, to, &preview))
        return;
    int refused = 0;
    for (const OdDbObjectId& id : set->objectIdArray()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        if (!entity.isNull() && MoveGrip(entity.get(), grip, to, tolerance) == GripMoved::Refused)
            ++refused;
    }
    manager->SetGripPoint(nullptr);
    manager->GetGripPointsImpl().UpdateAll(set, true);
    manager->UpdateOnMainSelectionChanged();
    ReportRefused(refused);
}

void GripMove(OdEdCommandContext* context)
{
    CZrUserIO& engine = GripEngine(context);
    CZrSelectionSetImplPrivate* set = ss_impl(engine.GetPickFirstSelection());
    auto* manager = dynamic_cast<CZrInputPointManagerImpl*>(&engine);
    if (!set || !manager)
        throw OdError(eNotInitializedYet);
    OdGePoint3d base;
    OdGePoint3d to;
    if (!GripPoint(engine, GripTr("Specify base point: "), nullptr, base))
        return;
    GripEditPreview preview(*manager, set->objectIdArray(), [&](OdDbEntity* copy, const OdGePoint3d& cursor) {
        copy->transformBy(OdGeMatrix3d::translation(cursor - base));
    });
    if (!GripPoint(engine, GripTr("Specify second point: "), &base, to, &preview))
        return;
    const OdGeMatrix3d move = OdGeMatrix3d::translation(to - base);
    int refused = 0;
    for (const OdDbObjectId& id : set->objectIdArray()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        if (!entity.isNull() && entity->transformBy(move) != eOk)
            ++refused;
    }
    manager->GetGripPointsImpl().UpdateAll(set, true);
    manager->UpdateOnMainSelectionChanged();
    ReportRefused(refused);
}

} // namespace GripCommands
