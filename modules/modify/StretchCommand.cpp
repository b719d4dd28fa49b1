// STRETCH: a crossing window or polygon names what moves: the ends and
// vertices inside it move by the displacement, the rest stays (an arc with
// one end inside keeps its included angle); an entity wholly inside (or one
// without ends, such as a circle or a text, whose middle is inside) moves
// whole. While the second point is asked the entities are drawn stretched
// to the cursor.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "modules/modify/EntityTransforms.h"
#include "platform/drawing/OdEdEntityDrag.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <algorithm>
#include <optional>

namespace {

// Whether a point lies inside the polygon (a window is its four corners).
bool Inside(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const OdGePoint2d& a = polygon[i];
        const OdGePoint2d& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool InsideBox(const OdGeExtents3d& box, const std::vector<OdGePoint2d>& polygon)
{
    return Inside(polygon, {box.minPoint().x, box.minPoint().y}) &&
           Inside(polygon, {box.maxPoint().x, box.minPoint().y}) &&
           Inside(polygon, {box.maxPoint().x, box.maxPoint().y}) &&
           Inside(polygon, {box.minPoint().x, box.maxPoint().y});
}

// Stretches one entity (open for write, or a copy outside the drawing) by
// `move`: whole when its box lies inside the polygon, else its ends and
// vertices inside. Whether it changed.
bool StretchEntity(OdDbEntity* entity, const std::vector<OdGePoint2d>& polygon, const OdGeVector3d& move)
{
    const OdGeMatrix3d shift = OdGeMatrix3d::translation(move);
    const OdGeVector2d plan(move.x, move.y);
    OdGeExtents3d box;
    if (entity->getGeomExtents(box) == eOk && InsideBox(box, polygon))
        return entity->transformBy(shift) == eOk;
    if (auto* dimension = OdDbDimension::cast(entity).get()) {
        // The defining points inside move; the dimension measures again.
        std::vector<OdGePoint3d> points;
        dimension->getStretchPoints(points);
        std::vector<int> inside;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (Inside(polygon, points[i].convert2d()))
                inside.push_back(int(i));
        if (inside.empty())
            return false;
        dimension->moveStretchPointsAt(inside, move);
        return true;
    }
    if (auto* line = OdDbLine::cast(entity).get()) {
        const bool a = Inside(polygon, line->startPoint().convert2d());
        const bool b = Inside(polygon, line->endPoint().convert2d());
        if (a)
            line->setStartPoint(line->startPoint() + move);
        if (b)
            line->setEndPoint(line->endPoint() + move);
        return a || b;
    }
    if (auto* poly = OdDbPolyline::cast(entity).get()) {
        bool any = false;
        for (unsigned int i = 0; i < poly->numVerts(); ++i) {
            OdGePoint2d p;
            poly->getPointAt(i, p);
            if (Inside(polygon, p)) {
                poly->setPointAt(i, p + plan);
                any = true;
            }
        }
        return any;
    }
    if (auto* arc = OdDbArc::cast(entity).get()) {
        // An arc keeps its included angle, as a polyline's curved segment
        // keeps its bulge: with one end inside it is turned and scaled
        // about the other end so that the end inside moves with the rest.
        const OdGePoint3d start = arc->startPoint();
        const OdGePoint3d end = arc->endPoint();
        const bool a = Inside(polygon, start.convert2d());
        const bool b = Inside(polygon, end.convert2d());
        if (a && b)
            return arc->transformBy(shift) == eOk;
        if (a == b)
            return false;
        const OdGePoint3d& fixed = a ? end : start;
        const OdGePoint3d& moving = a ? start : end;
        return !fixed.isEqualTo(moving + move) && arc->transformBy(PlanSimilarity(fixed, moving, moving + move)) == eOk;
    }
    if (!box.isValidExtents())
        return false;
    // A circle, a text, a block reference: moved when its middle is inside.
    const OdGePoint3d middle = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
    return Inside(polygon, middle.convert2d()) && entity->transformBy(shift) == eOk;
}

// What STRETCH shows while the second point is asked: the entities it will
// change, stretched by the cursor's displacement from the base point, made
// anew from copies taken once when the request starts.
class StretchDrag : public OdEdPointTracker, public OdEdEntityDrag
{
public:
    StretchDrag(const std::vector<OdDbObjectId>& ids, std::vector<OdGePoint2d> polygon, const OdGePoint3d& base)
        : m_polygon(std::move(polygon)), m_base(base)
    {
        for (const OdDbObjectId& id : ids) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            OdDbEntityPtr copy = entity.isNull() ? OdDbEntityPtr() : OdDbEntity::cast(entity->clone().get());
            if (!copy.isNull())
                m_copies.push_back(copy);
        }
    }

    void setValue(const OdGePoint3d&) override {}
    const std::vector<OdDbObjectId>& draggedIds() const override { return m_none; }
    std::vector<OdGeMatrix3d> placementsAt(const OdGePoint3d&) const override { return {}; }
    const OdGePoint3d* dragBasePoint() const override { return &m_base; }
    std::vector<OdDbEntityPtr> shapesAt(const OdGePoint3d& point) const override
    {
        std::vector<OdDbEntityPtr> shapes;
        for (const OdDbEntityPtr& copy : m_copies) {
            try {
                OdDbEntityPtr shape = OdDbEntity::cast(copy->clone().get());
                if (!shape.isNull() && StretchEntity(shape.get(), m_polygon, point - m_base))
                    shapes.push_back(shape);
            } catch (const OdError&) {
                // A copy that cannot take the change outside the drawing is not shown.
            }
        }
        return shapes;
    }

private:
    std::vector<OdDbEntityPtr> m_copies;
    std::vector<OdGePoint2d> m_polygon;
    OdGePoint3d m_base;
    std::vector<OdDbObjectId> m_none;
};

} // namespace

void StretchCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    session.message(EditText("Select entities to stretch by crossing-window or crossing-polygon..."));
    const int how = io.getKeyword(OdString(EditText("Specify the area [Crossing/CPolygon] <Crossing>: ")),
                                  OdString(u"Crossing CPolygon"), 0);
    std::vector<OdGePoint2d> polygon;
    if (how == 1) {
        for (;;) {
            const std::optional<OdGePoint3d> p =
                AskPointOrEnter(session, polygon.empty() ? EditText("First polygon point: ")
                                                         : EditText("Specify endpoint of line or [Undo]: "));
            if (!p)
                break;
            polygon.push_back(p->convert2d());
        }
        if (polygon.size() < 3) {
            session.message(EditText("A polygon needs three points at least."));
            return;
        }
    } else {
        const OdGePoint3d a = io.getPoint(OdString(EditText("Specify first corner: ")));
        const OdGePoint3d b = io.getPoint(OdString(EditText("Specify opposite corner: ")));
        polygon = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                   {std::max(a.x, b.x), std::min(a.y, b.y)},
                   {std::max(a.x, b.x), std::max(a.y, b.y)},
                   {std::min(a.x, b.x), std::max(a.y, b.y)}};
    }
    OdGeExtents3d area;
    for (const OdGePoint2d& p : polygon)
        area.addPoint(OdGePoint3d(p.x, p.y, 0));
    area = OdGeExtents3d(OdGePoint3d(area.minPoint().x, area.minPoint().y, -1e300),
                         OdGePoint3d(area.maxPoint().x, area.maxPoint().y, 1e300));
    std::vector<OdDbObjectId> ids = EntitiesNear(session, area);
    if (ids.empty()) {
        session.message(EditText("Nothing lies in that area."));
        return;
    }
    const OdGePoint3d base = io.getPoint(OdString(EditText("Specify base point: ")));
    OdStaticRxObject<StretchDrag> tracker(ids, polygon, base);
    const OdGePoint3d to = io.getPoint(OdString(EditText("Specify second point: ")), 0, nullptr, OdString(), &tracker);
    int stretched = 0;
    for (const OdDbObjectId& id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        if (!entity.isNull() && StretchEntity(entity.get(), polygon, to - base))
            ++stretched;
    }
    session.message(EditText("%n entity stretched.", "%n entities stretched.", stretched));
}
