// Exact extents of curves and inserts, answered from the kernel's per-object
// cache while an object stays unchanged.
#include "database/CZrDbExtensionImpl.h"

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/KeptBlockMeasures.h"
#include "platform/drawing/OdGeArcExtents.h"
#include "platform/kernel/ZrCurvesHelper.h"
#include "platform/kernel/ZrSelectionSetHelper.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// The cases of the switch in GetCurveExtents. kOther has no entry in the class map; it is the
// answer when neither the class nor an ancestor is mapped.
enum ObjectKind
{
    kOther = 0,
    kLine = 2,
    kXline = 3,
    kRay = 4,
    kArc = 5,
    kCircle = 6,
    kEllipse = 7,
    kPolyline = 8,
    k2dPolyline = 9,
    k3dPolyline = 10,
    kSpline = 11,
    kBlockReference = 28
};

// Built on first use and kept for the process. The nearest mapped class
// wins, so an arc is measured as an arc and not as the circle it derives from.
int objectKind(const OdDbObject* object)
{
    static const std::map<const OdRxClass*, int> kinds = {
        {OdDbLine::desc(), kLine},
        {OdDbXline::desc(), kXline},
        {OdDbRay::desc(), kRay},
        {OdDbArc::desc(), kArc},
        {OdDbCircle::desc(), kCircle},
        {OdDbEllipse::desc(), kEllipse},
        {OdDbPolyline::desc(), kPolyline},
        {OdDb2dPolyline::desc(), k2dPolyline},
        {OdDb3dPolyline::desc(), k3dPolyline},
        {OdDbSpline::desc(), kSpline},
        {OdDbBlockReference::desc(), kBlockReference},
    };
    // Starts at the object's own class and climbs to its parents, so a class derived from a mapped
    // one is found through its ancestor.
    for (const OdRxClass* c = object->isA(); c; c = c->myParent()) {
        const auto it = kinds.find(c);
        if (it != kinds.end())
            return it->second;
    }
    return kOther;
}

// Either kind of change makes a kept box doubtful, so callers then turn the cache off for both
// reading and storing.
bool isModified(const OdDbObject* object)
{
    return object->isModified() || object->isModifiedGraphics();
}

// The tolerance below which a thickness sweeps nothing, grown with the size of
// the coordinates so that it stays meaningful far from the origin.
double vectorTolerance(const OdGeExtents3d& box)
{
    // Starting at 1 keeps the tolerance from shrinking for small drawings. A box reaching from
    // (-250000, 0, 0) to (10, 10, 0) gives a scale of 250000, since absolute values count; an
    // empty box leaves it at 1.
    double scale = 1.0;
    if (box.isValidExtents()) {
        for (const OdGePoint3d& p : {box.minPoint(), box.maxPoint()})
            scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    return OdGeContext::gTol.equalVector() * scale;
}

// Widens the box by a copy of itself moved along the normal. For (0,0,0) to (1,1,0), normal
// (0,0,1) and thickness 5, the points (0,0,5) and (1,1,5) are added and the box ends at (1,1,5).
void extrude(OdGeExtents3d& box, double thickness, const OdGeVector3d& normal)
{
    // An empty box has no corners to move, so it stays empty.
    if (thickness == 0.0 || !box.isValidExtents())
        return;
    const double e = vectorTolerance(box);
    // Thickness may be negative, which sweeps against the normal; both signs are tested against
    // the tolerance.
    if (thickness > e || thickness < -e) {
        const OdGeVector3d up = normal * thickness;
        // Both corners are copied before the first addPoint, because that call may already move
        // the corners of the box.
        const OdGePoint3d lo = box.minPoint();
        const OdGePoint3d hi = box.maxPoint();
        box.addPoint(lo + up);
        box.addPoint(hi + up);
    }
}

// Writes the corners as min x, y, z and then max x, y, z. loadBox relies on the same order, so
// change the two together.
void storeBox(CZrObjectExtentsRecord& record, bool variant, const OdGeExtents3d& box)
{
    const double values[6] = {box.minPoint().x, box.minPoint().y, box.minPoint().z,
                              box.maxPoint().x, box.maxPoint().y, box.maxPoint().z};
    record.SetBox(variant, values);
}

// Gives back whatever the slot holds; the caller must first check the validity bit of that slot.
OdGeExtents3d loadBox(const CZrObjectExtentsRecord& record, bool variant)
{
    double slot[6];
    record.GetBox(variant, slot);
    return OdGeExtents3d(OdGePoint3d(slot[0], slot[1], slot[2]), OdGePoint3d(slot[3], slot[4], slot[5]));
}

} // namespace

// Tries the kept box, then the graphics system, then measure. Thickness is added here and not in
// measure, so the stored box already contains it and a cache hit must not be extruded again.
template <typename Measure>
OdResult CZrDbExtensionImpl::CachedExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                           bool useCache, double thickness, const OdGeVector3d& normal, Measure measure)
{
    extents = OdGeExtents3d();
    // Repeated from GetCurveExtents because the public operations for the single classes can also
    // be called directly.
    if (isModified(object))
        useCache = false;
    ObjectCacheScope scope(m_objects);
    // Without the cache no context is taken, so the result is neither looked up nor stored.
    CZrObjectCtx* context = useCache ? scope.Insert(object) : nullptr;
    // Each kind of box has its own validity bit: 1 for plain, 2 for variant. A record with
    // validity 1 answers a plain request but still has to be measured for a variant one.
    const uint32_t wanted = variant ? 2u : 1u;
    // Flag bit 1 says the context holds an extents record at all, the validity bit says which slot
    // is filled; both are needed before the slot may be read.
    if (context && (context->GetFlags() & 1) && (context->Record().validity & wanted)) {
        const OdGeExtents3d cached = loadBox(context->Record(), variant);
        if (cached.isValidExtents()) {
            extents = cached;
            return eOk;
        }
    }
    // What the graphics system drew last answers before anything is measured.
    const OdResult drawn = GetCachedGraphicsExtents(object, extents);
    // eNullExtents is a final answer too: the object shows nothing, so measuring it would be
    // pointless. Other results lead on to the measurement.
    if (drawn == eOk || drawn == eNullExtents)
        return drawn;
    // Clears anything the graphics query may have left, since measure only adds to the box it is
    // given.
    extents = OdGeExtents3d();
    const OdResult measured = measure(extents);
    // A failure leaves before the store below, so a failed measurement is not remembered and the
    // next call tries again.
    if (measured != eOk)
        return measured;
    // A measure may succeed and yet add no point, as for a polyline without segments; that becomes
    // an error here and is not stored.
    if (!extents.isValidExtents())
        return eInvalidExtents;
    extrude(extents, thickness, normal);
    if (context) {
        CZrObjectExtentsRecord& record = context->Record();
        storeBox(record, variant, extents);
        // The bit is added with OR so that a box of the other kind, stored earlier, remains valid.
        record.validity |= wanted;
        context->SetFlags(context->GetFlags() | 1);
        // Reached only once the box, its validity bit and the flag are all set, so no half-filled
        // record is kept.
        scope.Keep();
    }
    return eOk;
}

OdResult CZrDbExtensionImpl::GetCurveExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                             bool useCache)
{
    extents = OdGeExtents3d();
    if (!object)
        return eNotApplicable;
    if (isModified(object))
        useCache = false;
    // Kinds whose operation takes no variant or no useCache drop that argument here: a circle, for
    // instance, gives the same box for both values of variant.
    switch (objectKind(object)) {
    case kLine:
        return GetLineExtents(object, extents);
    case kXline:
        return GetXlineExtents(object, extents, variant);
    case kRay:
        return GetRayExtents(object, extents, variant);
    case kArc:
        return GetArcExtents(object, extents, variant, useCache);
    case kCircle:
        return GetCircleExtents(object, extents, useCache);
    case kEllipse:
        return GetEllipseExtents(object, extents, variant, useCache);
    case kPolyline:
        return GetPolylineExtents(object, extents, useCache);
    case k2dPolyline:
        return Get2dPolylineExtents(object, extents, useCache);
    case k3dPolyline:
        return Get3dPolylineExtents(object, extents, useCache);
    case kSpline:
        return GetSplineExtents(object, extents, variant, useCache);
    case kBlockReference:
        return GetBlockReferenceExtents(object, extents, variant, useCache);
    default:
        break;
    }
    // Only for unmapped classes; the mapped curves ask the same question inside CachedExtents.
    if (useCache) {
        const OdResult drawn = GetCachedGraphicsExtents(object, extents);
        if (drawn != eNotApplicable)
            return drawn;
    }
    // Anything else is measured as it draws itself.
    const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object);
    // An object that is not an entity has no geometry to ask for.
    if (!entity)
        return eNotApplicable;
    const OdResult drawn = entity->getGeomExtents(extents);
    // Kept apart from the other failures because the walk over an insert skips entities without
    // extents but stops at real errors.
    if (drawn == eNullExtents)
        return eNullExtents;
    // Success with an empty box counts as a failure, so eOk promises a valid box. Other error
    // codes are folded into eInvalidExtents.
    return drawn == eOk && extents.isValidExtents() ? eOk : eInvalidExtents;
}

OdResult CZrDbExtensionImpl::GetCachedGraphicsExtents(const OdDbObject*, OdGeExtents3d& extents)
{
    // The stand-in's objects carry no graphics-system cache node: the drawing
    // view paints them afresh and keeps no box per object.
    extents = OdGeExtents3d();
    return eNotApplicable;
}

// Read straight from the two end points on each call, with no cache. A line of zero length still
// gives a valid box, a single point.
OdResult CZrDbExtensionImpl::GetLineExtents(const OdDbObject* object, OdGeExtents3d& extents)
{
    extents = OdGeExtents3d();
    const OdDbLine* line = dynamic_cast<const OdDbLine*>(object);
    if (!line)
        return eNotApplicable;
    extents.addPoint(line->startPoint());
    extents.addPoint(line->endPoint());
    extrude(extents, line->thickness(), line->normal());
    return eOk;
}

namespace {
// Endless lines have a box only when the caller asks for one: their base
// point and one unit along them.
template <typename Endless>
OdResult endlessExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant)
{
    // The class is checked before variant: a wrong object gives eNotApplicable, the right one
    // without variant gives eInvalidExtents.
    extents = OdGeExtents3d();
    const Endless* line = dynamic_cast<const Endless*>(object);
    if (!line)
        return eNotApplicable;
    if (!variant)
        return eInvalidExtents;
    extents.addPoint(line->basePoint());
    // From base (2,3,0) with direction (1,0,0) the box runs from (2,3,0) to (3,3,0). It marks
    // place and direction, not the real reach of the line.
    extents.addPoint(line->basePoint() + line->unitDir());
    return eOk;
}
} // namespace

OdResult CZrDbExtensionImpl::GetRayExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant)
{
    return endlessExtents<OdDbRay>(object, extents, variant);
}

OdResult CZrDbExtensionImpl::GetXlineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant)
{
    return endlessExtents<OdDbXline>(object, extents, variant);
}

OdResult CZrDbExtensionImpl::GetArcExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                           bool useCache)
{
    const OdDbArc* arc = dynamic_cast<const OdDbArc*>(object);
    // The box is reset here because CachedExtents, which otherwise does it, is not reached.
    if (!arc) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    return CachedExtents(object, extents, variant, useCache, arc->thickness(), arc->normal(),
                         [arc](OdGeExtents3d& box) {
                             double sweep = arc->endAngle() - arc->startAngle();
                             // fmod keeps the sign of its first argument and stays within one
                             // turn, so a single added turn is enough to make the sweep positive.
                             // From 5.5 to 0.5 the difference is -5 and the sweep about 1.283.
                             sweep = std::fmod(sweep, 2.0 * std::numbers::pi);
                             // Equal angles give zero and so become a whole circle.
                             if (sweep <= 0.0)
                                 sweep += 2.0 * std::numbers::pi;
                             ZrCurvesHelper::AddCircularArcExtents(arc->center(), arc->normal(), arc->radius(),
                                                                   arc->startAngle(), sweep, box);
                             return eOk;
                         });
}

OdResult CZrDbExtensionImpl::GetCircleExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
    const OdDbCircle* circle = dynamic_cast<const OdDbCircle*>(object);
    if (!circle) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    return CachedExtents(object, extents, false, useCache, circle->thickness(), circle->normal(),
                         [circle](OdGeExtents3d& box) {
                             // A whole turn from angle 0. The box lies in the plane of the circle;
                             // the thickness is added afterwards by CachedExtents.
                             ZrCurvesHelper::AddCircularArcExtents(circle->center(), circle->normal(), circle->radius(),
                                                                   0.0, 2.0 * std::numbers::pi, box);
                             return eOk;
                         });
}

OdResult CZrDbExtensionImpl::GetEllipseExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                               bool useCache)
{
    const OdDbEllipse* ellipse = dynamic_cast<const OdDbEllipse*>(object);
    if (!ellipse) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    // Ellipses have no thickness.
    return CachedExtents(object, extents, variant, useCache, 0.0, ellipse->normal(), [ellipse](OdGeExtents3d& box) {
        // The sweep the ellipse is drawn with. Files round a whole turn up as
        // often as down (6.28318530718 is a whole ellipse): the hair past the
        // turn is not what is left of it.
        constexpr double kTurn = 2.0 * std::numbers::pi;
        double sweep = ellipse->endParam() - ellipse->startParam();
        // Brings an end that lies before the start into the range above zero and up to one turn:
        // from 5 to 1 the difference is -4 and the sweep about 2.283. Equal parameters give a
        // whole ellipse.
        if (sweep <= 0.0)
            sweep = std::fmod(sweep, kTurn) + kTurn;
        // From 0 to 6.28318530718 the sweep is about 4e-13 more than a turn and is cut to exactly
        // one. Taking the remainder instead would leave an arc of 4e-13.
        sweep = std::min(sweep, kTurn);
        OdGeAddEllipticalArcExtents(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(),
                                    ellipse->startParam(), sweep, box);
        return eOk;
    });
}

OdResult CZrDbExtensionImpl::GetSplineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                              bool useCache)
{
    const OdDbSpline* spline = dynamic_cast<const OdDbSpline*>(object);
    if (!spline) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    // Splines have no thickness.
    return CachedExtents(object, extents, variant, useCache, 0.0, OdGeVector3d(0, 0, 1),
                         [spline, variant](OdGeExtents3d& box) {
                             ZrCurvesHelper::CZrSislCurveAutoPtr curve;
                             // The spline is first turned into a curve of the SISL library, which
                             // then yields the box. If either step fails, the result is
                             // eNotApplicable and nothing is stored.
                             if (!ZrCurvesHelper::CreateSislObjectFromDbObject(spline, curve, false) ||
                                 !ZrCurvesHelper::GetSislObjectExtents(*curve, box, variant))
                                 return eNotApplicable;
                             return eOk;
                         });
}

OdResult CZrDbExtensionImpl::GetPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
    const OdDbPolyline* polyline = dynamic_cast<const OdDbPolyline*>(object);
    if (!polyline) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    return CachedExtents(
        object, extents, false, useCache, polyline->thickness(), polyline->normal(), [polyline](OdGeExtents3d& box) {
            const unsigned int n = polyline->numVerts();
            // A closed polyline has one segment per vertex, an open one fewer: 4 vertices give 4
            // or 3. The test for n > 0 keeps the unsigned subtraction from wrapping round on an
            // empty polyline.
            const unsigned int segments = polyline->isClosed() ? n : (n > 0 ? n - 1 : 0);
            for (unsigned int i = 0; i < segments; ++i) {
                OdGePoint2d from;
                OdGePoint2d to;
                polyline->getPointAt(i, from);
                // The remainder leads the last segment of a closed polyline back to vertex 0. With
                // n at zero the loop does not run, so there is no division by zero.
                polyline->getPointAt((i + 1) % n, to);
                // The bulge of vertex i belongs to the segment that starts there. The points are
                // flat, so elevation and normal are needed to place the segment in space.
                OdGeAddBulgeExtents(from, to, polyline->getBulgeAt(i), polyline->elevation(), polyline->normal(), box);
            }
            return eOk;
        });
}

namespace {
// The vertices an old-style polyline draws through: spline frame control
// points (vertex flag 16) only shape the fit and are not on the path.
std::vector<OdDbVertexPtr> drawnVertices(const OdDbComplexPolyline* polyline)
{
    std::vector<OdDbVertexPtr> vertices;
    for (OdDbObjectId id : polyline->vertexIds()) {
        OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject());
        // A vertex that cannot be opened or is of another class comes out null and is left out, so
        // its neighbours are joined directly.
        if (!vertex.isNull() && (vertex->vertexFlags() & 16) == 0)
            vertices.push_back(vertex);
    }
    return vertices;
}
} // namespace

OdResult CZrDbExtensionImpl::Get2dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
    const OdDb2dPolyline* polyline = dynamic_cast<const OdDb2dPolyline*>(object);
    if (!polyline) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    return CachedExtents(object, extents, false, useCache, polyline->thickness(), polyline->normal(),
                         [polyline](OdGeExtents3d& box) {
                             const std::vector<OdDbVertexPtr> vertices = drawnVertices(polyline);
                             const std::size_t n = vertices.size();
                             // Counts the drawn vertices only, so a closed polyline returns to its
                             // first drawn vertex and not to a frame control point.
                             const std::size_t segments = polyline->isClosed() ? n : (n > 0 ? n - 1 : 0);
                             for (std::size_t i = 0; i < segments; ++i) {
                                 const OdGePoint3d a = vertices[i]->position();
                                 const OdGePoint3d b = vertices[(i + 1) % n]->position();
                                 // Only x and y are taken from the vertices; the height comes from
                                 // the elevation of the polyline, whatever z a vertex carries.
                                 OdGeAddBulgeExtents(OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y), vertices[i]->bulge(),
                                                     polyline->elevation(), polyline->normal(), box);
                             }
                             return eOk;
                         });
}

OdResult CZrDbExtensionImpl::Get3dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache)
{
    const OdDb3dPolyline* polyline = dynamic_cast<const OdDb3dPolyline*>(object);
    if (!polyline) {
        extents = OdGeExtents3d();
        return eNotApplicable;
    }
    // 3D polylines have no extrusion.
    return CachedExtents(object, extents, false, useCache, 0.0, OdGeVector3d(0, 0, 1), [polyline](OdGeExtents3d& box) {
        const std::vector<OdDbVertexPtr> vertices = drawnVertices(polyline);
        // CachedExtents turns this into eInvalidExtents, the same answer an open flat polyline
        // with one vertex gets.
        if (vertices.size() < 2)
            return eOk; // no segment: the box stays invalid
        // The segments are straight, so the vertices alone bound them. A closing segment joins two
        // points already in the box, which is why isClosed is not asked.
        for (const OdDbVertexPtr& vertex : vertices)
            box.addPoint(vertex->position());
        return eOk;
    });
}

OdResult CZrDbExtensionImpl::GetBlockReferenceExtents(const OdDbObject* object, OdGeExtents3d& extents, bool variant,
                                                      bool useCache)
{
    extents = OdGeExtents3d();
    const OdDbBlockReference* reference = dynamic_cast<const OdDbBlockReference*>(object);
    if (!reference)
        return eNotApplicable;
    // The plain box with the cache allowed is left to the reference itself. The walk below serves
    // the variant box and callers who refused the cache.
    if (!variant && useCache)
        return reference->getGeomExtents(extents);
    // A changed insert has its entities measured without the cache as well, since useCache is
    // handed on to each of them.
    if (isModified(object))
        useCache = false;
    // Nested blocks that each hold several references of the next show
    // copies by the billion while the file holds a few hundred entities: a
    // reference whose walk would meet more than this many is measured from
    // the kept boxes of its blocks.
    constexpr std::size_t kMostEntitiesWalked = std::size_t(1) << 16;
    const auto kept = [&] {
        return BlockExtentsCarried(reference->blockTableRecord(), reference->blockTransform(), extents);
    };
    // When a kept measure is available, its count is compared before any walking: 65536 entities
    // are still walked, 65537 are not. Without a measure the walk itself is given the same limit.
    if (const std::optional<BlockMeasure> measure = KeptBlockMeasure(reference->blockTableRecord());
        measure && measure->entities > kMostEntitiesWalked)
        return kept();

    // The reference taken apart into the entities it shows, nested references
    // included, each with the transform that carries it into the reference's
    // space.
    CZrDetailedSubentPath start;
    // A reference stored in a database is named by its id; one that has no id yet can only be
    // passed by pointer.
    if (!reference->objectId().isNull())
        start.path = OdDbFullSubentPath(OdDbObjectIdArray{reference->objectId()});
    else
        start.entity = reference;
    bool failure = false;
    bool success = false;
    OdResult error = eOk;
    const int leaves = ZrSelectionSetHelper::ForEachLeaf(
        start, true,
        [&](const OdDbEntity* entity, const OdGeMatrix3d& transform) {
            // The callback cannot end the walk, so after the first error the remaining entities
            // are passed over without being measured.
            if (error != eOk)
                return;
            // An entity that could not be supplied is only noted; the walk goes on, and the note
            // matters at the end if no error came up.
            if (!entity) {
                failure = true;
                return;
            }
            OdGeExtents3d box;
            const OdResult r = GetCurveExtents(entity, box, variant, useCache);
            // An entity without extents adds nothing and does not spoil the box of the others.
            if (r == eNullExtents)
                return;
            // An error in one entity becomes the result of the whole insert, since a box lacking
            // that entity would be too small.
            if (r != eOk) {
                error = r;
                return;
            }
            // The nested box is in the entity's own coordinates; its eight
            // corners are carried into the reference's.
            extents.addExt(box.transformBy(transform));
            // Tells an insert with at least one measured entity from one whose entities were all
            // without extents.
            success = true;
        },
        kMostEntitiesWalked);
    // A negative count means the walk gave no usable total, so the kept boxes of the blocks answer
    // instead. This must be tested before the flags, which may come from an unfinished walk.
    if (leaves < 0)
        return kept();
    // An insert that shows no entity has null extents, which is not an error to a caller that
    // skips empty objects.
    if (leaves == 0)
        return eNullExtents;
    // A measuring error outranks a missing entity, so the more specific code reaches the caller.
    if (error != eOk)
        return error;
    if (failure)
        return eNotApplicable;
    if (success)
        return extents.isValidExtents() ? eOk : eInvalidExtents;
    // Entities were met, but each of them answered eNullExtents.
    return eNullExtents;
}
