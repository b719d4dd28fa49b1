#include "platform/commands/GripCommands.h"

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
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

#include <functional>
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

// Moves the grip of `entity` at `grip` to `to`; false when it has none there.
bool MoveGrip(OdDbEntity* entity, const OdGePoint3d& grip, const OdGePoint3d& to, double tolerance)
{
    bool found = false;
    for (const OdGePoint3d& point : CZrGripPointsSetImpl::GripPointsOf(entity))
        found = found || SamePoint(point, grip, tolerance);
    if (!found)
        return false;
    if (OdDbLine* line = OdDbLine::cast(entity).get()) {
        if (SamePoint(line->startPoint(), grip, tolerance)) {
            line->setStartPoint(to);
            return true;
        }
        if (SamePoint(line->endPoint(), grip, tolerance)) {
            line->setEndPoint(to);
            return true;
        }
    } else if (OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
        if (!SamePoint(circle->center(), grip, tolerance)) {
            const double radius = circle->center().distanceTo(to);
            if (radius > tolerance)
                circle->setRadius(radius);
            return true;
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
            return true;
        }
    } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
        for (unsigned i = 0; i < polyline->numVerts(); ++i)
            if (SamePoint(polyline->getPointAt(i), grip, tolerance)) {
                polyline->setPointAt(i, OdGePoint2d(to.x, to.y));
                return true;
            }
    }
    entity->transformBy(OdGeMatrix3d::translation(to - grip));
    return true;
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
            OdDbEntityPtr copy = entity.isNull() ? OdDbEntityPtr() : OdDbEntity::cast(entity->clone());
            if (copy.isNull())
                continue;
            m_edit(copy.get(), m_cursor);
            drawing.DrawEntity(copy.get(), OdGeMatrix3d(), QColor());
        }
    }

private:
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
    for (const OdDbObjectId& id : set->objectIdArray()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        if (!entity.isNull())
            MoveGrip(entity.get(), grip, to, tolerance);
    }
    manager->SetGripPoint(nullptr);
    manager->GetGripPointsImpl().UpdateAll(set, true);
    manager->UpdateOnMainSelectionChanged();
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
    for (const OdDbObjectId& id : set->objectIdArray()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        if (!entity.isNull())
            entity->transformBy(move);
    }
    manager->GetGripPointsImpl().UpdateAll(set, true);
    manager->UpdateOnMainSelectionChanged();
}

} // namespace GripCommands
