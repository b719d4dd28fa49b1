/*
 * Turns an entity path or a pick into an entity ready for use. OpenEntityAtPath opens the last
 * object of the path, narrows it to a sub-entity if one is named, and applies the matrix
 * GetTransform builds from the objects before it. GetPolySegment works apart from paths, measuring
 * each piece of a polyline against the pick.
 */
#include "platform/kernel/CZrGeomUtils.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbViewport.h"

OdGeMatrix3d CZrGeomUtils::GetTransform(const OdDbFullSubentPath& path)
{
    OdGeMatrix3d transform;
    const OdDbObjectIdArray& ids = path.objectIds();
    // The last id is the entity itself and adds no transform. Writing i + 1 < size also keeps an
    // empty path from wrapping below zero.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        const OdDbObjectPtr object = ids[i].openObject();
        if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(object.get()); !reference.isNull()) {
            // Multiplying on the right lets the innermost reference act on a point first and the
            // outermost last.
            transform = transform * reference->blockTransform();
            continue;
        }
        // A path that starts at a sheet's viewport reaches model space through
        // it: the viewport shows its view centre at its own centre, scaled by
        // its paper height over the height of model space it shows.
        OdDbViewportPtr viewport = OdDbViewport::cast(object.get());
        if (i == 0 && !viewport.isNull() && viewport->viewHeight() > 0) {
            const OdGePoint2d seen = viewport->viewCenter();
            // With centre (100,50), height 200, view height 400 and view centre (10,20), model
            // point (30,20) moves to (20,0), shrinks to (10,0) and lands at (110,50).
            transform = OdGeMatrix3d::translation(viewport->centerPoint().asVector()) *
                        OdGeMatrix3d::scaling(viewport->height() / viewport->viewHeight()) *
                        OdGeMatrix3d::translation(OdGeVector3d(-seen.x, -seen.y, 0));
        }
    }
    return transform;
}

OdDbEntityPtr CZrGeomUtils::OpenEntityAtPath(const OdDbFullSubentPath& path)
{
    const OdDbObjectIdArray& ids = path.objectIds();
    if (ids.empty())
        throw OdError_InvalidIndex();
    const OdDbObjectPtr object = ids.back().safeOpenObject();
    OdDbEntityPtr entity = OdDbEntity::cast(object.get());
    if (entity.isNull())
        throw OdError_NotThatKindOfClass(object->isA(), OdDbEntity::desc());
    if (path.subentId().type() != OdDb::kNullSubentType) {
        OdDbEntityPtr part = entity->subentPtr(path);
        if (part.isNull())
            throw OdError(eInvalidInput);
        entity = part;
    }
    // With a single id there is nothing to transform, so the object or its sub-entity is returned
    // without cloning.
    if (ids.size() > 1) {
        if (!entity->isNewObject()) // never move the drawing's own entity
            entity = OdDbEntity::cast(entity->clone().get());
        if (entity.isNull())
            throw OdError(eInvalidInput);
        entity->transformBy(GetTransform(path));
    }
    return entity;
}

OdDbEntityPtr CZrGeomUtils::GetPolySegment(const OdDbEntity* entity, const OdGePoint3d& pick)
{
    OdDbPolylinePtr polyline = OdDbPolyline::cast(entity);
    if (polyline.isNull())
        return OdDbEntityPtr(const_cast<OdDbEntity*>(entity));
    std::vector<CurvePiece> pieces;
    if (!polyline->getCurvePieces(pieces))
        return OdDbEntityPtr(const_cast<OdDbEntity*>(entity));
    std::size_t nearest = 0;
    // Distances are never negative, so -1 marks that no piece has been measured yet.
    double best = -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double d = pieces[i].closestPoint(pick).distanceTo(pick);
        // The strict comparison keeps the earlier segment on a tie, as at a shared vertex.
        if (best < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    OdDbFullSubentPath edge;
    // Edge markers here are the piece index plus one, so index 2 becomes marker 3.
    edge.subentId() = OdDbSubentId(OdDb::kEdgeSubentType, OdGsMarker(nearest + 1));
    return polyline->subentPtr(edge);
}
