// Geometry for add-ons: line intersections, points between the world, the
// user, the view and an entity's own coordinate systems, the box of a text
// described by a data list and the extents of entities, sets or the space.
#include "addon_api/AddOnErrno.h"
#include "addon_api/CHRTWrapper.h"

#include "database/EntityDataFunctions.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/kernel/CZrSelectionSet.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/render/CZrView.h"

#include <algorithm>
#include <cmath>

namespace {

// Boxes start inside out, so that a box nothing was added to stays invalid.
constexpr double kEmptyBox = 1e20;

// Reads three doubles without a null check; callers test their pointers first.
OdGePoint3d GeometryPoint(const double* given)
{
    return OdGePoint3d(given[0], given[1], given[2]);
}

void PutGeometryPoint(double* out, const OdGePoint3d& point)
{
    const double value[3] = {point.x, point.y, point.z};
    CZrAPI::GetPointHRT(out, value);
}

// The three record types name a system in three ways: a short is a system code, an entity name
// stands for that entity's plane, and a 3D point is an extrusion direction. TransW has to test
// this first, since SystemDirection takes whatever is not a point for an entity name.
bool IsSystemRecord(const hrt_resbufW* record)
{
    return record != nullptr &&
           (record->restype == HRTRT_SHORT || record->restype == HRTRT_ENAME || record->restype == HRTRT_3DPOINT);
}

// The extrusion direction a planar entity keeps its points in; null for the
// ones whose points are world points (lines, points, 3D polylines ...).
bool PlanarNormalOf(const OdDbObject* object, OdGeVector3d& normal)
{
    if (const OdDbCircle* circle = dynamic_cast<const OdDbCircle*>(object))
        normal = circle->normal();
    else if (const OdDbText* text = dynamic_cast<const OdDbText*>(object))
        normal = text->normal();
    else if (const OdDbPolyline* polyline = dynamic_cast<const OdDbPolyline*>(object))
        normal = polyline->normal();
    else if (const OdDb2dPolyline* old = dynamic_cast<const OdDb2dPolyline*>(object))
        normal = old->normal();
    else if (const OdDbBlockReference* insert = dynamic_cast<const OdDbBlockReference*>(object))
        normal = insert->normal();
    else
        return false;
    // A zero normal is reported as no normal, so that the caller does not try to scale it to unit
    // length.
    return !normal.isZeroLength();
}

// A box grows to take a point in, or becomes that point when it was empty.
void GrowBox(OdGePoint3d& low, OdGePoint3d& high, const OdGePoint3d& point)
{
    // Being inside out on one axis is enough to count as empty. The first point replaces both
    // corners, so the huge starting values never mix with real ones.
    if (low.x > high.x || low.y > high.y || low.z > high.z) {
        low = point;
        high = point;
        return;
    }
    // The box (0,0,0) to (2,2,0) with the point (3,1,0) keeps its low corner and moves the high
    // one to (3,2,0).
    low = OdGePoint3d(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
    high = OdGePoint3d(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
}

} // namespace

// Handles two points, a point against a segment, and two proper lines as separate cases. The
// output is written only on success.
int32_t CHRTWrapper::IntersectLines(const hrt_point p1, const hrt_point p2, const hrt_point p3, const hrt_point p4,
                                    int32_t segments, hrt_point out)
{
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr || out == nullptr)
        return HRT_ERROR;
    const OdGePoint3d a = GeometryPoint(p1), b = GeometryPoint(p2), c = GeometryPoint(p3), d = GeometryPoint(p4);
    const OdGeTol& tol = OdGeContext::gTol;
    const double t = tol.equalPoint();
    // Ends that coincide within the tolerance have to be sorted out first, because such a line has
    // no direction to intersect with.
    const bool firstIsPoint = a.isEqualTo(b, tol);
    const bool secondIsPoint = c.isEqualTo(d, tol);
    try {
        if (firstIsPoint && secondIsPoint) {
            if (!a.isEqualTo(c, tol))
                return HRT_ERROR;
            PutGeometryPoint(out, a);
            return HRT_NORM;
        }
        if (firstIsPoint || secondIsPoint) {
            // A point against the other segment: it must lie on it, and with the
            // flag between its ends.
            const OdGePoint3d point = firstIsPoint ? a : c;
            const OdGeLineSeg3d other = firstIsPoint ? OdGeLineSeg3d(c, d) : OdGeLineSeg3d(a, b);
            const OdGePoint3d start = firstIsPoint ? c : a, end = firstIsPoint ? d : b;
            if (other.distanceTo(point, tol) > t)
                return HRT_ERROR;
            // The two partial distances add up to the full length only between the ends. For a
            // segment from 0 to 10 on one axis, the point 4 gives 4 + 6 = 10 and passes, while 12
            // gives 12 + 2 = 14 and fails.
            if (segments != 0 &&
                std::abs(start.distanceTo(end) - (start.distanceTo(point) + point.distanceTo(end))) > t)
                return HRT_ERROR;
            PutGeometryPoint(out, point);
            return HRT_NORM;
        }
        OdGePoint3d crossing;
        if (segments != 0) {
            const OdGeLineSeg3d first(a, b), second(c, d);
            // Parallel segments are refused even where they overlap, since they have no single
            // crossing point.
            if (first.isParallelTo(second, tol) || !first.intersectWith(second, crossing, tol))
                return HRT_ERROR;
        } else {
            // Only the directions matter here, not the lengths. The lines (0,0,0)-(1,0,0) and
            // (5,1,0)-(5,2,0) cross at (5,0,0), which the segment branch would refuse.
            const OdGeLine3d first(a, b - a), second(c, d - c);
            if (!first.intersectWith(second, crossing, tol))
                return HRT_ERROR;
        }
        PutGeometryPoint(out, crossing);
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}

// ---- coordinate systems

int32_t CHRTWrapper::TransA(const hrt_point point, hrt_resbufA* source, hrt_resbufA* target, int32_t displacement,
                            hrt_point out)
{
    // The wide lists exist only for this call and are freed here, while the caller keeps its own
    // lists. The answer travels through the plain point array and needs no conversion back.
    hrt_resbufW* wideSource = HrtConvertListToW(source);
    hrt_resbufW* wideTarget = HrtConvertListToW(target);
    const int32_t result = TransW(point, wideSource, wideTarget, displacement, out);
    HrtFreeListW(wideSource);
    HrtFreeListW(wideTarget);
    return result;
}

int32_t CHRTWrapper::TransW(const hrt_point point, hrt_resbufW* source, hrt_resbufW* target, int32_t displacement,
                            hrt_point out)
{
    ResetErrno();
    if (point == nullptr || out == nullptr)
        return HRT_ERROR;
    double value[3];
    // The input is copied before the output is cleared, so a caller may pass the same array for
    // both.
    GetPoint3D(value, point);
    const double origin[3] = {0.0, 0.0, 0.0};
    // From here on a failed call leaves (0,0,0) in the output; only the null check above returns
    // without touching it.
    GetPointHRT(out, origin);
    if (!IsSystemRecord(source) || !IsSystemRecord(target))
        return HRT_ERROR;
    OdGePoint3d p = GeometryPoint(value);
    const bool fromCode = source->restype == HRTRT_SHORT;
    const bool toCode = target->restype == HRTRT_SHORT;
    int32_t result = HRT_ERROR;
    try {
        // Two codes, a code and an entity system, or two entity systems each have their own way,
        // and all of them pass through world coordinates. The last one takes no displacement flag:
        // entity planes are turned about the world origin without a shift, so points and
        // displacements convert alike.
        if (fromCode && toCode)
            result = TransBetweenSystems(source->resval.rint, target->resval.rint, displacement != 0, p);
        else if (fromCode)
            result = TransToEntitySystem(source->resval.rint, target, displacement != 0, p);
        else if (toCode)
            result = TransFromEntitySystem(source, target->resval.rint, displacement != 0, p);
        else
            result = TransBetweenEntitySystems(source, target, p);
    } catch (...) {
        result = HRT_ERROR;
    }
    // A failed conversion may leave p half converted, so it is copied out only after success.
    if (result != HRT_NORM)
        return result;
    PutGeometryPoint(out, p);
    return HRT_NORM;
}

// World to eye of the active view; false without one.
bool CHRTWrapper::ViewMatrix(OdGeMatrix3d& worldToEye)
{
    CZrView* view = GetActiveView();
    if (view == nullptr)
        return false;
    worldToEye = view->GetViewingMatrix();
    return true;
}

// UCS and world conversions of the drawing's units formatter; the flag keeps
// the UCS origin out (a displacement moves, it is not placed).
int32_t CHRTWrapper::WorldToUser(OdGePoint3d& p, bool displacement)
{
    OdDbDatabase* database = GetDatabaseIfAny();
    CZrUnitsFormatter* formatter = Formatter();
    if (database == nullptr || formatter == nullptr)
        return HRT_ERROR;
    // The displacement is subtracted from the UCS origin so that the origin cancels out in the
    // conversion, and the sign is turned back afterwards. With the origin at (10,0,0) and no
    // rotation, (3,0,0) becomes (7,0,0), converts to (-3,0,0) and ends as (3,0,0). As a point it
    // would give (-7,0,0).
    const OdGePoint3d ucsOrigin = database->getUCSORG();
    if (displacement)
        p = OdGePoint3d(ucsOrigin.x - p.x, ucsOrigin.y - p.y, ucsOrigin.z - p.z);
    OdGePoint3d converted;
    const int result = formatter->PointToUCS(converted, p);
    if (result != HRT_NORM)
        return result;
    p = displacement ? OdGePoint3d(-converted.x, -converted.y, -converted.z) : converted;
    return HRT_NORM;
}

int32_t CHRTWrapper::UserToWorld(OdGePoint3d& p, bool displacement)
{
    OdDbDatabase* database = GetDatabaseIfAny();
    CZrUnitsFormatter* formatter = Formatter();
    if (database == nullptr || formatter == nullptr)
        return HRT_ERROR;
    OdGePoint3d converted;
    const int result = formatter->PointFromUCS(converted, p);
    if (result != HRT_NORM)
        return result;
    p = converted;
    // The conversion has added the UCS origin, which a displacement must not carry. With the
    // origin at (10,0,0) and no rotation, (3,0,0) becomes (13,0,0) and goes back to (3,0,0).
    if (displacement)
        p -= database->getUCSORG().asVector();
    return HRT_NORM;
}

// Code 0 is the world, 1 the user system and 2 the view. The point first goes from its source to
// the world and then from the world to its target, so each system needs only its own two
// conversions.
int32_t CHRTWrapper::TransBetweenSystems(int32_t from, int32_t to, bool displacement, OdGePoint3d& p)
{
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    if (from < 0 || from > 2 || to < 0 || to > 2)
        return HRT_ERROR;
    // Equal codes leave the point as it is and succeed even without an active view.
    if (from == to)
        return HRT_NORM;
    // The view's world-to-eye matrix carries the target's shift, so it is the
    // display system for codes and for entity systems alike.
    OdGeMatrix3d display;
    // Fetched for every pair of different codes, so a conversion between world and user also needs
    // an active view.
    if (!ViewMatrix(display))
        return HRT_ERROR;
    int32_t result = HRT_NORM;
    if (from == 1)
        result = UserToWorld(p, displacement);
    else if (from == 2)
        p = display.inverse() * p;
    if (result != HRT_NORM)
        return result;
    if (to == 1)
        return WorldToUser(p, displacement);
    if (to == 2)
        p = display * p;
    return HRT_NORM;
}

// Gives the unit direction that stands for an entity system, taken from the record's own vector or
// from the entity it names. The record must have passed IsSystemRecord and must not be a code.
int32_t CHRTWrapper::SystemDirection(const hrt_resbufW* record, OdGeVector3d& direction)
{
    // The world's Z axis is the starting value, and entities without a plane of their own keep it.
    direction = OdGeVector3d(0, 0, 1);
    if (record->restype == HRTRT_3DPOINT) {
        double value[3];
        GetPoint3D(value, record->resval.rpoint);
        OdGeVector3d given(value[0], value[1], value[2]);
        const OdGeTol tol(1e-10, 1e-10);
        // A vector this short has no usable direction. Any other length will do, since (0,0,5) is
        // scaled to (0,0,1).
        if (given.length() <= tol.equalVector())
            return HRT_ERROR;
        direction = given.normal(tol);
        return HRT_NORM;
    }
    return CheckEntityForTrans(record->resval.rlname, direction);
}

// Changes the direction only for an entity with a usable normal and succeeds without touching it
// for the others, so the caller has to set a default beforehand.
int32_t CHRTWrapper::CheckEntityForTrans(const hrt_name name, OdGeVector3d& direction)
{
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    OdDbObjectId id;
    const int32_t found = GetObjectId(id, name);
    if (found != HRT_NORM)
        return found;
    OdDbObjectPtr object;
    // An object that throws while opening is treated like one that does not open: both end in
    // kBadName below.
    try {
        object = id.openObject(OdDb::kForRead);
    } catch (...) {
    }
    const bool entity = !object.isNull() && dynamic_cast<OdDbEntity*>(object.get()) != nullptr;
    // A block record is accepted next to entities. It has no normal, so it keeps the caller's
    // direction.
    if (!entity && (object.isNull() || dynamic_cast<OdDbBlockTableRecord*>(object.get()) == nullptr)) {
        SetErrno(AddOnErrno::kBadName);
        return HRT_ERROR;
    }
    if (dynamic_cast<OdDbVertex*>(object.get()) != nullptr) {
        // A vertex lies in its polyline's system.
        OdDbObjectPtr owner;
        try {
            owner = object->ownerId().openObject(OdDb::kForRead);
        } catch (...) {
        }
        if (owner.isNull() || dynamic_cast<OdDbEntity*>(owner.get()) == nullptr) {
            SetErrno(AddOnErrno::kBadName);
            return HRT_ERROR;
        }
        // From here the owner stands in for the vertex, so the normal read below is the
        // polyline's.
        object = owner;
    }
    OdGeVector3d normal;
    if (PlanarNormalOf(object.get(), normal))
        direction = normal.normal();
    return HRT_NORM;
}

int32_t CHRTWrapper::TransToEntitySystem(int32_t from, const hrt_resbufW* target, bool displacement, OdGePoint3d& p)
{
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    // Brings the point to the world first. Any code other than 1 or 2 leaves it as a world point.
    if (from == 1) {
        const int32_t result = UserToWorld(p, displacement);
        if (result != HRT_NORM)
            return result;
    } else if (from == 2) {
        OdGeMatrix3d display;
        if (!ViewMatrix(display))
            return HRT_ERROR;
        p = display.inverse() * p;
    }
    OdGeVector3d direction;
    const int32_t result = SystemDirection(target, direction);
    if (result != HRT_NORM)
        return result;
    // For the direction (0,0,-1) the arbitrary axis rule of drawings turns X and Z round, so the
    // world point (1,2,3) becomes (-1,2,-3).
    p = OdGeMatrix3d::worldToPlane(direction) * p;
    return HRT_NORM;
}

int32_t CHRTWrapper::TransFromEntitySystem(const hrt_resbufW* source, int32_t to, bool displacement, OdGePoint3d& p)
{
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    OdGeVector3d direction;
    const int32_t result = SystemDirection(source, direction);
    if (result != HRT_NORM)
        return result;
    // The reverse order of TransToEntitySystem: the plane is left first, because the user and view
    // conversions below expect a world point.
    p = OdGeMatrix3d::planeToWorld(direction) * p;
    if (to == 1)
        return WorldToUser(p, displacement);
    if (to == 2) {
        OdGeMatrix3d display;
        if (!ViewMatrix(display))
            return HRT_ERROR;
        p = display * p;
    }
    return HRT_NORM;
}

int32_t CHRTWrapper::TransBetweenEntitySystems(const hrt_resbufW* source, const hrt_resbufW* target, OdGePoint3d& p)
{
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    OdGeVector3d from, to;
    int32_t result = SystemDirection(source, from);
    if (result != HRT_NORM)
        return result;
    result = SystemDirection(target, to);
    if (result != HRT_NORM)
        return result;
    // Read from right to left: out of the source plane into the world, then into the target plane.
    // Swapping the two matrices would give a different point whenever the directions differ.
    p = OdGeMatrix3d::worldToPlane(to) * (OdGeMatrix3d::planeToWorld(from) * p);
    return HRT_NORM;
}

// ---- boxes

int32_t CHRTWrapper::TextBoxA(hrt_resbufA* list, hrt_point low, hrt_point high)
{
    hrt_resbufW* wide = HrtConvertListToW(list);
    // The box comes back through the two point arrays, so the wide list can be freed as soon as
    // the call returns.
    const int32_t result = TextBoxW(wide, low, high);
    HrtFreeListW(wide);
    return result;
}

int32_t CHRTWrapper::TextBoxW(hrt_resbufW* list, hrt_point low, hrt_point high)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || low == nullptr || high == nullptr)
        return HRT_ERROR;
    hrt_resbufW* copy = nullptr;
    // The steps below remove items and may add one in front, so they work on a copy and the
    // caller's list stays whole.
    if (DuplicateListW(list, &copy) != HRT_NORM)
        return HRT_ERROR;
    // The text is measured where it stands alone: no name, owner or handle.
    for (hrt_resbufW** link = &copy; *link != nullptr;) {
        // The link is the pointer that leads to the item, be it the list head or a neighbour's
        // rbnext, so removing the first item needs no special case. After a removal the link stays
        // put and already leads to the next item.
        hrt_resbufW* item = *link;
        if (item->restype == -1 || item->restype == 330 || item->restype == 5) {
            *link = item->rbnext;
            // Cut off first, because FreeListW takes a whole list and would free the remaining
            // items as well.
            item->rbnext = nullptr;
            FreeListW(item);
        } else {
            link = &item->rbnext;
        }
    }
    bool typed = false;
    for (const hrt_resbufW* item = copy; item != nullptr; item = item->rbnext)
        typed = typed || item->restype == 0;
    // A caller may pass just the text and its properties. A list without a type gets one in front,
    // so that it describes a text.
    if (!typed) {
        hrt_resbufW* head = NewResBufW(0);
        if (head == nullptr) {
            FreeListW(copy);
            return HRT_ERROR;
        }
        head->resval.rstring = HrtCopyStringW(u"TEXT");
        head->rbnext = copy;
        copy = head;
    }
    OdGeExtents3d box;
    bool measured = false;
    try {
        OdSmartPtr<OdDbText> text = OdDbText::createObject();
        text->setDatabaseDefaults(database);
        // The drawing's height and style are set before the list is applied, so the list can
        // override them and a list that names neither still has a size.
        text->setHeight(database->getTEXTSIZE());
        text->setTextStyle(database->getTEXTSTYLE());
        EntmodFromResBufChain(text.get(), copy, true, this);
        // Placement is reset after the list is applied, since the list may carry its own. A text
        // given at (100,50) with a rotation is thus measured unrotated, with its left baseline
        // point at the origin.
        text->setRotation(0.0);
        text->setPosition(OdGePoint3d(0, 0, 0));
        text->setAlignmentPoint(OdGePoint3d(0, 0, 0));
        text->setHorizontalMode(OdDb::kTextLeft);
        text->setVerticalMode(OdDb::kTextBase);
        text->adjustAlignment(nullptr);
        measured = text->getGeomExtents(box) == eOk && box.isValidExtents();
    } catch (...) {
        measured = false;
    }
    // Freed after the try block, so that a measured text and a failed one both release the copy.
    FreeListW(copy);
    if (!measured)
        return HRT_ERROR;
    PutGeometryPoint(low, box.minPoint());
    PutGeometryPoint(high, box.maxPoint());
    return HRT_NORM;
}

int32_t CHRTWrapper::GetExtents(const hrt_name name, const hrt_name setName, hrt_point low, hrt_point high)
{
    ResetErrno();
    // The name is an entity's or a set's; a null first name gives way to the second.
    if (name == nullptr)
        name = setName;
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr || low == nullptr || high == nullptr)
        return HRT_ERROR;
    try {
        if (name == nullptr) {
            // Without a name the answer is the extents stored in the drawing for the active space,
            // not a fresh measurement. Every layout other than model space uses the paper space
            // values.
            const bool model = database->getActiveLayoutBTRId() == database->getModelSpaceId();
            PutGeometryPoint(low, model ? database->getEXTMIN() : database->getPEXTMIN());
            PutGeometryPoint(high, model ? database->getEXTMAX() : database->getPEXTMAX());
            return HRT_NORM;
        }
        std::vector<OdDbObjectId> ids;
        // A set's name is answered only while a live set holds it.
        if (CZrSelectionSet* set = GetSelectionSets()->Find(name)) {
            const OdArray<OdDbObjectId> members = set->GetIdArray();
            ids.assign(members.begin(), members.end());
        } else {
            OdDbObjectId id;
            const int32_t found = GetObjectId(id, name);
            if (found != HRT_NORM)
                return found;
            if (!id.isValid())
                return HRT_ERROR;
            ids.push_back(id);
        }
        // If no entity adds its extents, the box stays inside out, and the test after the loop
        // recognises that.
        OdGePoint3d boxLow(kEmptyBox, kEmptyBox, kEmptyBox), boxHigh(-kEmptyBox, -kEmptyBox, -kEmptyBox);
        for (const OdDbObjectId& id : ids) {
            // What does not open, or is no entity with extents, is skipped.
            OdDbEntityPtr entity;
            OdGeExtents3d extents;
            // Caught inside the loop, so that one entity that throws is skipped without losing the
            // box of the others.
            try {
                entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
                if (entity.isNull() || entity->getGeomExtents(extents) != eOk || !extents.isValidExtents())
                    continue;
            } catch (...) {
                continue;
            }
            // Both corners are needed to cover the entity. The extents (0,0,0)-(1,1,0) and
            // (3,-2,0)-(4,0,0) together give (0,-2,0)-(4,1,0).
            GrowBox(boxLow, boxHigh, extents.minPoint());
            GrowBox(boxLow, boxHigh, extents.maxPoint());
        }
        // An empty set, or one in which nothing could be measured, is an error and leaves both
        // output points as they were.
        if (boxLow.x > boxHigh.x || boxLow.y > boxHigh.y || boxLow.z > boxHigh.z)
            return HRT_ERROR;
        PutGeometryPoint(low, boxLow);
        PutGeometryPoint(high, boxHigh);
        return HRT_NORM;
    } catch (...) {
        return HRT_ERROR;
    }
}
