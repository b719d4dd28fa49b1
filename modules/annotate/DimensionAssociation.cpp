/*
 * Ties dimensions to the entities they measure and moves them when those entities change. A tie is
 * an object in the dimension's extension dictionary holding one reference per measured point: the
 * source entity, the kind of point and, for a point on a circle, an angle. The source entities
 * carry that object as a reactor. Following a tie reads the references back, looks up where their
 * points are now, adjusts a draft of the dimension, and writes the dimension and then the
 * references. Reading and writing must agree on the slot bits, since a reference does not store
 * its own slot.
 */
#include "modules/annotate/DimensionAssociation.h"

#include "modules/annotate/DimensionMaker.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/render/CZrSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The first is the key in the extension dictionary, the second the DXF name of the object stored
// there, by which ReadAssociation recognises it.
constexpr const char16_t* kAssocKey = u"ACAD_DIMASSOC";
constexpr const char16_t* kAssocName = u"DIMASSOC";

// How far a point may lie from an entity's point and still be that point:
// what rounding leaves of a snap or of a typed coordinate, not a pick box.
double Hair(const OdGePoint3d& point)
{
    // Near the origin this is 1e-9; at a coordinate of 250000 it is 0.00025.
    return 1e-9 * std::max({1.0, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)});
}

// The normal must point up, not just lie along z: OnCircle measures angles in the world's xy
// plane, and on a circle facing down they would run the other way.
bool FlatCircle(const OdDbCircle& circle)
{
    const OdGeVector3d n = circle.normal();
    return std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0;
}

// Valid only for a circle that passes FlatCircle, which the callers check first. The angle is in
// radians.
OdGePoint3d OnCircle(const OdDbCircle& circle, double angle)
{
    return circle.center() + OdGeVector3d(std::cos(angle), std::sin(angle), 0) * circle.radius();
}

// Every point of the entity a reference may name, each as a reference.
std::vector<DimensionPointRef> NamedPoints(const OdDbObjectId& id)
{
    // Snap 1 is an end or a vertex, 2 a midpoint, 3 a centre and 4 a point entity. The pair of
    // snap and vertex must be unique within an entity, because CurrentPoint finds the point again
    // by that pair alone.
    std::vector<DimensionPointRef> points;
    OdDbObjectPtr object = id.openObject();
    // The slot is not set here: which point of the dimension a reference serves is not known from
    // the entity.
    const auto add = [&](int snap, int vertex, const OdGePoint3d& at) {
        DimensionPointRef ref;
        ref.snap = snap;
        ref.source = id;
        ref.vertex = vertex;
        ref.point = at;
        points.push_back(ref);
    };
    if (OdDbLinePtr line = OdDbLine::cast(object); !line.isNull()) {
        add(1, 0, line->startPoint());
        add(1, 1, line->endPoint());
        add(2, 0, line->startPoint() + (line->endPoint() - line->startPoint()) * 0.5);
    } else if (OdDbArcPtr arc = OdDbArc::cast(object); !arc.isNull()) {
        // Arcs are handled before circles because an arc is also a circle by type and would
        // otherwise lose its ends and its midpoint.
        if (FlatCircle(*arc)) {
            // An arc from 270 to 90 degrees gives -180, corrected to 180, so its midpoint lies at
            // 360 degrees and not on the opposite side.
            double sweep = arc->endAngle() - arc->startAngle();
            if (sweep <= 0)
                sweep += 2 * std::numbers::pi;
            add(1, 0, OnCircle(*arc, arc->startAngle()));
            add(1, 1, OnCircle(*arc, arc->endAngle()));
            add(2, 0, OnCircle(*arc, arc->startAngle() + sweep / 2));
            add(3, 0, arc->center());
        }
    } else if (OdDbCirclePtr circle = OdDbCircle::cast(object); !circle.isNull()) {
        // A full circle names only its centre; points on its curve are referred to by snap 10 with
        // an angle.
        if (FlatCircle(*circle))
            add(3, 0, circle->center());
    } else if (OdDbPolylinePtr polyline = OdDbPolyline::cast(object); !polyline.isNull()) {
        // The vertex index is the only identity of a polyline point, and midpoints of segments are
        // not offered.
        for (unsigned int i = 0; i < polyline->numVerts(); ++i)
            add(1, static_cast<int>(i), polyline->getPointAt(i));
    } else if (OdDbPointPtr node = OdDbPoint::cast(object); !node.isNull()) {
        add(4, 0, node->position());
    }
    return points;
}

DxfItemList AssociationGroups(OdDbObjectId dimensionId, const std::vector<DimensionPointRef>& refs)
{
    // Each slot sets one bit: slots 0 and 1 give 3, slot 1 alone gives 2. The references must be
    // in ascending order of slot, since the reader hands out the set bits in that order.
    int slotBits = 0;
    for (const DimensionPointRef& ref : refs)
        slotBits |= 1 << ref.slot;
    DxfItemList groups;
    groups.push_back(DxfItem::makeText(100, OdString(u"AcDbDimAssoc")));
    groups.push_back(DxfItem::makeHandle(330, dimensionId.getHandle()));
    groups.push_back(DxfItem::makeInt(90, slotBits));
    groups.push_back(DxfItem::makeInt(70, 0));
    groups.push_back(DxfItem::makeInt(71, 0));
    // Peers begin each point reference with group 1, not a subclass marker.
    for (const DimensionPointRef& ref : refs) {
        groups.push_back(DxfItem::makeText(1, OdString(u"AcDbOsnapPointRef")));
        groups.push_back(DxfItem::makeInt(72, ref.snap));
        groups.push_back(DxfItem::makeHandle(331, ref.source.getHandle()));
        groups.push_back(DxfItem::makeInt(73, 0));
        groups.push_back(DxfItem::makeInt(91, ref.vertex));
        groups.push_back(DxfItem::makeReal(40, ref.parameter));
        groups.push_back(DxfItem::makePoint(10, ref.point.x, ref.point.y, ref.point.z));
        groups.push_back(DxfItem::makeInt(75, 0));
    }
    return groups;
}

void FillGroups(OdDbObject& object, DxfItemList groups)
{
    // Loading goes through the object's own DXF reader, both for a new association and for
    // rewriting one already stored.
    DxfItemFiler filer(object.database(), std::move(groups));
    filer.setFilerType(1);
    object.dxfInFields(&filer);
}

OdDbObjectId Resolved(OdDbDatabase* database, const DxfItem& item)
{
    // An item that is not a handle gives a null id, which FollowAssociation later treats as an
    // entity that is gone.
    if (database == nullptr || item.kind != DxfValueKind::Handle)
        return OdDbObjectId();
    return database->getOdDbObjectId(OdDbHandle(item.handle()));
}

bool SamePoint(const OdGePoint3d& a, const OdGePoint3d& b)
{
    return a.distanceTo(b) <= Hair(a);
}

// Takes the DIMASSOC object out of the dimension's extension dictionary and
// erases it; `assoc` is open for write.
void Untie(const OdDbDimension& dimension, OdDbObject& assoc)
{
    // The dictionary entry goes before the object is erased, so the key is not left pointing at an
    // erased object.
    if (OdDbDictionaryPtr dictionary =
            OdDbDictionary::cast(dimension.extensionDictionary().openObject(OdDb::kForWrite));
        !dictionary.isNull())
        dictionary->remove(OdString(kAssocKey));
    assoc.erase();
}

} // namespace

std::optional<DimensionPointRef> SnapSourceAt(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint3d& point,
                                              const std::vector<OdDbObjectId>& preferred)
{
    const double hair = Hair(point);
    // The query ignores elevation, but the distance test below is three-dimensional, so an entity
    // passing above or below the point is found here and rejected there.
    const OdGeExtents3d box(OdGePoint3d(point.x - hair, point.y - hair, -1e300),
                            OdGePoint3d(point.x + hair, point.y + hair, 1e300));
    std::vector<OdDbObjectId> near = CZrSpatialIndex::Of(&database).Query(spaceId, box);
    // The entity already named wins; after it the oldest, so that a script
    // ties to the same entity on every run.
    std::sort(near.begin(), near.end(), [&](const OdDbObjectId& a, const OdDbObjectId& b) {
        // If the first origin was tied to entity 2A and both 1F and 2A end at this point, 2A sorts
        // first although 1F has the lower handle.
        const bool aFirst = std::find(preferred.begin(), preferred.end(), a) != preferred.end();
        const bool bFirst = std::find(preferred.begin(), preferred.end(), b) != preferred.end();
        if (aFirst != bFirst)
            return aFirst;
        return a.getHandle().value() < b.getHandle().value();
    });
    for (const OdDbObjectId& id : near) {
        if (id.isErased())
            continue;
        // Within one entity the first matching point wins, so ends are preferred to midpoints and
        // centres by the order in which NamedPoints adds them.
        for (const DimensionPointRef& ref : NamedPoints(id))
            if (ref.point.distanceTo(point) <= hair)
                return ref;
    }
    return std::nullopt;
}

std::optional<OdGePoint3d> CurrentPoint(const DimensionPointRef& ref)
{
    if (ref.source.isNull() || ref.source.isErased())
        return std::nullopt;
    // A point on the curve is kept as an angle, so it follows both centre and radius. At angle 0
    // on a circle around the origin, (5,0) becomes (8,0) when the radius grows from 5 to 8.
    if (ref.snap == 10) {
        OdDbCirclePtr circle = OdDbCircle::cast(ref.source.openObject());
        if (circle.isNull() || !FlatCircle(*circle))
            return std::nullopt;
        return OnCircle(*circle, ref.parameter);
    }
    // The points are worked out afresh from the entity as it is now. A reference to vertex 5 of a
    // polyline left with four vertices matches nothing and gives no point.
    for (const DimensionPointRef& named : NamedPoints(ref.source))
        if (named.snap == ref.snap && named.vertex == ref.vertex)
            return named.point;
    return std::nullopt;
}

void AssociateDimension(OdDbObjectId dimensionId, const std::vector<DimensionPointRef>& refs)
{
    if (refs.empty())
        return;
    OdDbDimensionPtr dimension = OdDbDimension::cast(dimensionId.openObject(OdDb::kForWrite));
    if (dimension.isNull())
        return;
    // The extension dictionary must exist before it can be opened below, where it takes the
    // association.
    dimension->createExtensionDictionary();
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dimension->extensionDictionary().openObject(OdDb::kForWrite));
    if (dictionary.isNull())
        return;
    // The association is kept as a proxy object that just holds its DXF groups under the given
    // name.
    OdSmartPtr<OdDbProxyObject> assoc = OdDbProxyObject::createObject();
    assoc->setOriginalDxfName(OdString(kAssocName));
    FillGroups(*assoc, AssociationGroups(dimensionId, refs));
    // Storing the object in the dictionary gives it the id that the source entities need for their
    // reactors, so this comes before the loop.
    const OdDbObjectId assocId = dictionary->setAt(OdString(kAssocKey), assoc.get());
    assoc->addPersistentReactor(dictionary->objectId());
    std::vector<OdDbObjectId> told;
    for (const DimensionPointRef& ref : refs) {
        // Both ends of one line give two references with the same source; the entity gets the
        // reactor once.
        if (std::find(told.begin(), told.end(), ref.source) != told.end())
            continue;
        told.push_back(ref.source);
        if (OdDbObjectPtr source = ref.source.openObject(OdDb::kForWrite); !source.isNull())
            source->addPersistentReactor(assocId);
    }
}

bool ReadAssociation(const OdDbObject& object, OdDbObjectId& dimensionId, std::vector<DimensionPointRef>& refs)
{
    const auto* proxy = dynamic_cast<const OdDbProxyObject*>(&object);
    // The name is compared without regard to case. The output arguments are cleared only after
    // this test, so an object of another kind leaves them untouched.
    if (proxy == nullptr || proxy->dxfName().iCompare(OdString(kAssocName)) != 0)
        return false;
    OdDbDatabase* database = object.database();
    refs.clear();
    dimensionId = OdDbObjectId();
    int slotBits = 0;
    int next = 0;
    DimensionPointRef* ref = nullptr;
    for (const DxfItem& item : proxy->keptGroups()) {
        // With slot bits 2 the search passes over slot 0 and the first reference gets slot 1.
        if (item.code == 1) {
            // The n-th reference is for the n-th slot the flags name.
            while (next < 4 && !(slotBits & (1 << next)))
                ++next;
            // Growing the vector can move its elements, so the pointer is taken again after each
            // addition.
            refs.emplace_back();
            ref = &refs.back();
            ref->slot = next++;
            continue;
        }
        // Groups ahead of the first reference belong to the association itself. The slot bits must
        // be read here, before the first group 1 asks for a slot.
        if (ref == nullptr) {
            if (item.code == 330)
                dimensionId = Resolved(database, item);
            else if (item.code == 90)
                slotBits = static_cast<int>(item.integer);
            continue;
        }
        switch (item.code) {
        case 72:
            ref->snap = static_cast<int>(item.integer);
            break;
        case 331:
            ref->source = Resolved(database, item);
            break;
        case 91:
            ref->vertex = static_cast<int>(item.integer);
            break;
        case 40:
            ref->parameter = item.x;
            break;
        case 10:
            ref->point = OdGePoint3d(item.x, item.y, item.z);
            break;
        default:
            break;
        }
    }
    // An empty list of references still counts as success; without a dimension the association is
    // of no use.
    return !dimensionId.isNull();
}

void FollowAssociation(OdDbObjectId assocId)
{
    OdDbObjectPtr assoc = assocId.openObject();
    OdDbObjectId dimensionId;
    std::vector<DimensionPointRef> refs;
    // The order matters: the object is tested for null before it is read, and `dimensionId` has a
    // value only after the reading.
    if (assoc.isNull() || assocId.isErased() || !ReadAssociation(*assoc, dimensionId, refs) || dimensionId.isErased())
        return;
    OdDbDimensionPtr dimension = OdDbDimension::cast(dimensionId.openObject());
    DimensionDraft draft;
    if (dimension.isNull() || !DraftOf(*dimension, draft))
        return;
    // References to entities that are gone are dropped; with none left the
    // dimension is tied to nothing and keeps its points.
    const auto gone = [](const DimensionPointRef& ref) { return ref.source.isNull() || ref.source.isErased(); };
    // The remaining references are written back at once, since the function may return further
    // down without writing again. If only slot 1 is left, the bits become 2 and it is read back as
    // slot 1.
    if (std::any_of(refs.begin(), refs.end(), gone)) {
        std::erase_if(refs, gone);
        assoc->upgradeOpen();
        if (refs.empty()) {
            Untie(*dimension, *assoc);
            return;
        }
        assoc->assertWriteEnabled();
        FillGroups(*assoc, AssociationGroups(dimensionId, refs));
        assoc->downgradeOpen();
    }
    // The dimension's points that the references name, by slot.
    const bool radial = draft.kind == DimensionDraft::Radius || draft.kind == DimensionDraft::Diameter;
    const bool linear = draft.kind == DimensionDraft::Rotated || draft.kind == DimensionDraft::Aligned;
    if (!radial && !linear)
        return;
    // Slot 0 is the first origin of a linear dimension or the definition point of a radial one;
    // slot 1 is the second origin or the third point. As these are pointers into the draft,
    // writing through them moves the draft itself.
    OdGePoint3d* place[2] = {linear ? &draft.first : &draft.definition, linear ? &draft.second : &draft.third};
    // Copies of the old positions, needed below to tell how far each point moved once the draft
    // has been overwritten.
    const OdGePoint3d before[2] = {*place[0], *place[1]};
    bool changed = false;
    for (DimensionPointRef& ref : refs) {
        const std::optional<OdGePoint3d> now = CurrentPoint(ref);
        // The slot is checked before it indexes the two-element array. A reference whose point
        // cannot be found leaves the dimension's point where it is.
        if (ref.slot > 1 || !now)
            continue;
        if (!SamePoint(*place[ref.slot], *now)) {
            *place[ref.slot] = *now;
            changed = true;
        }
        ref.point = *now;
    }
    // Nothing moved beyond rounding, so neither the dimension nor the association is opened for
    // write.
    if (!changed)
        return;
    if (draft.first.distanceTo(draft.second) <= 0 && linear)
        return; // a dimension of nothing keeps its last picture
    const OdGeVector3d moveFirst = *place[0] - before[0];
    const OdGeVector3d moveSecond = *place[1] - before[1];
    // Both origins moved by the same vector, so the whole dimension can be shifted without any
    // turning.
    const bool rigid = (moveFirst - moveSecond).length() <= Hair(before[0]);
    // The text follows the middle of what is measured: if one origin stays and the other moves by
    // (4,0), the text moves by (2,0).
    const OdGeVector3d moveMiddle = (moveFirst + moveSecond) * 0.5;
    if (radial) {
        // The text stays where it was beside the point on the curve.
        if (draft.textAt)
            *draft.textAt = *draft.textAt + moveSecond;
    } else {
        if (draft.textAt)
            *draft.textAt = *draft.textAt + moveMiddle;
        if (rigid) {
            // The line moves with its origins, which keeps its distance and side.
            draft.definition = draft.definition + moveFirst;
        } else if (draft.kind == DimensionDraft::Aligned) {
            // The line keeps its distance from what it measures, turning with it.
            const OdGeVector3d oldAlong = before[1] - before[0];
            const OdGeVector3d newAlong = draft.second - draft.first;
            // The lengths are divisors below, so a zero length leaves the definition point as it
            // is.
            if (oldAlong.length() > 0 && newAlong.length() > 0) {
                const OdGeVector3d oldAcross(-oldAlong.y / oldAlong.length(), oldAlong.x / oldAlong.length(), 0);
                const OdGeVector3d newAcross(-newAlong.y / newAlong.length(), newAlong.x / newAlong.length(), 0);
                // The offset is signed, so the line stays on its side. With origins (0,0) and
                // (10,0) and the definition point at (10,3) it is 3; when the second origin moves
                // to (0,10), the definition point becomes (-3,10).
                const double offset = (draft.definition - before[1]).dotProduct(oldAcross);
                draft.definition = draft.second + newAcross * offset;
            }
        } else {
            // A rotated dimension's line stays where it is, through the new second origin.
            const OdGeVector3d across(-std::sin(draft.rotation), std::cos(draft.rotation), 0);
            // Only the part across the line is kept. At rotation 0, with the second origin moved
            // to (14,2) and the definition point at (10,8), the part across is 6 and the new point
            // is (14,8), on the same line.
            draft.definition = draft.second + across * (draft.definition - draft.second).dotProduct(across);
        }
    }
    // The dimension is opened for write only once the new geometry is complete, so the early
    // returns above leave it unchanged.
    dimension->upgradeOpen();
    if (linear) {
        // Indexes 0 and 1 are the two origins and 2 is the radial third point; the definition
        // point has its own setter and is written for both kinds.
        dimension->setPoint(0, draft.first);
        dimension->setPoint(1, draft.second);
    } else {
        dimension->setPoint(2, draft.third);
    }
    dimension->setDefinitionPoint(draft.definition);
    if (draft.textAt)
        dimension->setTextPosition(*draft.textAt);
    // The picture is remade last, since it is drawn from the points set above.
    try {
        RemakeDimension(*dimension);
    } catch (const OdError&) {
        // The points moved; a picture that cannot be made stays as it was.
    }
    dimension->downgradeOpen();
    // The references file where their points are now, as peers read them.
    assoc->upgradeOpen();
    assoc->assertWriteEnabled();
    // The references carry the points refreshed in the loop above, under unchanged slots and in
    // unchanged order, so the next reading assigns them alike.
    FillGroups(*assoc, AssociationGroups(dimensionId, refs));
}
