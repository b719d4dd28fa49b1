/*
 * Records what one step of a command does to the drawing and reverses it on request. The command
 * reports an entity before changing it, and additions and erasures by id; takeBack then works
 * through the three lists. Changed entities get their geometry back from a clone, written into the
 * same object, so its id stays valid. AddBeside stands apart and puts a new entity into the block
 * of an existing one.
 */
#include "modules/modify/EditSteps.h"

#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"

namespace {

// The geometry of `before` put back into `entity`, which is of its kind: the
// fields the editing commands change.
void RestoreGeometry(OdDbEntity* entity, const OdDbEntity* before)
{
    // `before` is a clone of this same entity, so once one cast succeeds the matching one does
    // too. The raw pointers stay valid because the caller holds both objects.
    if (auto* line = OdDbLine::cast(entity).get()) {
        const auto* was = OdDbLine::cast(before).get();
        line->setStartPoint(was->startPoint());
        line->setEndPoint(was->endPoint());
    } else if (auto* arc = OdDbArc::cast(entity).get()) {
        const auto* was = OdDbArc::cast(before).get();
        arc->setCenter(was->center());
        arc->setRadius(was->radius());
        arc->setStartAngle(was->startAngle());
        arc->setEndAngle(was->endAngle());
    } else if (auto* circle = OdDbCircle::cast(entity).get()) {
        const auto* was = OdDbCircle::cast(before).get();
        circle->setCenter(was->center());
        circle->setRadius(was->radius());
    } else if (auto* poly = OdDbPolyline::cast(entity).get()) {
        const auto* was = OdDbPolyline::cast(before).get();
        // The edit may have changed the number of vertices, so all are dropped and rebuilt in
        // order with their bulges and widths.
        poly->reset(false, 0);
        for (unsigned int i = 0; i < was->numVerts(); ++i) {
            OdGePoint2d p;
            double start = 0.0;
            double end = 0.0;
            was->getPointAt(i, p);
            was->getWidthsAt(i, start, end);
            poly->addVertexAt(i, p, was->getBulgeAt(i), start, end);
        }
        poly->setClosed(was->isClosed());
        poly->setConstantWidth(was->getConstantWidth());
    } else if (auto* ellipse = OdDbEllipse::cast(entity).get()) {
        const auto* was = OdDbEllipse::cast(before).get();
        ellipse->set(was->center(), was->normal(), was->majorAxis(), was->radiusRatio(), was->startParam(),
                     was->endParam());
    } else if (auto* ray = OdDbRay::cast(entity).get()) {
        // Only the base point is put back; the direction is left as it stands.
        ray->setBasePoint(OdDbRay::cast(before)->basePoint());
    } else {
        // Any other kind was changed by a transform only: the editing commands
        // that repeat change nothing else.
    }
}

} // namespace

// The first copy in a step wins. A second call for the same entity would otherwise record a
// half-edited state, and undoing would stop there.
void EditStep::changing(const OdDbEntity* entity)
{
    for (const auto& change : m_changed)
        if (change.first == entity->objectId())
            return;
    m_changed.emplace_back(entity->objectId(), OdDbEntity::cast(entity->clone().get()));
}

// The order matters: entities erased in the step are revived before geometry is restored, because
// an erased one would not open in the last loop. An entity both added and changed is erased first
// and then passed over there.
void EditStep::takeBack() const
{
    for (const OdDbObjectId& id : m_added)
        if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite); !object.isNull())
            object->erase();
    // The second argument opens the object although it is erased, and erase(false) brings it back.
    for (const OdDbObjectId& id : m_erased)
        if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true); !object.isNull())
            object->erase(false);
    for (const auto& [id, before] : m_changed)
        if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get()); !entity.isNull())
            RestoreGeometry(entity.get(), before.get());
}

// Gives a null id when the owner does not open as a block, and then nothing is added.
OdDbObjectId AddBeside(const OdDbEntity* beside, OdDbEntity* entity)
{
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(beside->ownerId().openObject(OdDb::kForWrite).get());
    return owner.isNull() ? OdDbObjectId() : owner->appendOdDbEntity(entity);
}
