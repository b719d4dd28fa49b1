/*
 * Keeps the header data of an old-style polyline or mesh and the ordered list of vertex objects it
 * owns. Vertices enter through appendVertex when code builds a polyline, or through
 * appendSubentity, and both measure a vertex against vertexClass, which each concrete class
 * answers for itself. Extents and transforms work by opening the vertices by id, so the geometry
 * lives in them and not in the header. The 2D polyline is the exception: its vertices mean nothing
 * without the header's normal and elevation, so its transformBy has to change both together.
 */
#include "platform/drawing/db/OdDbComplexPolyline.h"

#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/CZrDbExtension.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfOptionalGroups.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbSequenceEnd.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/drawing/db/PlaneCoordinates.h"

// The base has pure virtual members and so cannot be created itself. The four classes below share
// one file name, POLYLINE, which is why classForFlags is needed to tell them apart.
ODDB_NO_CONS_DEFINE_MEMBERS(OdDbComplexPolyline, OdDbEntity)
ODDB_DEFINE_MEMBERS(OdDb2dPolyline, OdDbComplexPolyline, "POLYLINE")
ODDB_DEFINE_MEMBERS(OdDb3dPolyline, OdDbComplexPolyline, "POLYLINE")
ODDB_DEFINE_MEMBERS(OdDbPolygonMesh, OdDbComplexPolyline, "POLYLINE")
ODDB_DEFINE_MEMBERS(OdDbPolyFaceMesh, OdDbComplexPolyline, "POLYLINE")

OdRxClass* OdDbComplexPolyline::classForFlags(std::int16_t flags)
{
    // Tested from the most particular kind down, and the first match wins: flags 65 (64 + 1) give
    // a closed polyface mesh, 9 (8 + 1) a closed 3D polyline, and 1, with none of the three bits,
    // a closed 2D one.
    if ((flags & 64) != 0)
        return OdDbPolyFaceMesh::desc();
    if ((flags & 16) != 0)
        return OdDbPolygonMesh::desc();
    if ((flags & 8) != 0)
        return OdDb3dPolyline::desc();
    return OdDb2dPolyline::desc();
}

OdRxClass* OdDb2dPolyline::vertexClass(std::int16_t) const
{
    return OdDb2dVertex::desc();
}
OdRxClass* OdDb3dPolyline::vertexClass(std::int16_t) const
{
    return OdDb3dPolylineVertex::desc();
}
OdRxClass* OdDbPolygonMesh::vertexClass(std::int16_t) const
{
    return OdDbPolygonMeshVertex::desc();
}
OdRxClass* OdDbPolyFaceMesh::vertexClass(std::int16_t vertexFlags) const
{
    return (vertexFlags & 64) != 0 ? OdDbPolyFaceMeshVertex::desc() : OdDbFaceRecord::desc();
}

bool OdDbComplexPolyline::appendSubentity(OdDbEntity* subentity)
{
    // The class must match exactly, not just derive from OdDbVertex. The isKindOf test comes first
    // because the static_cast after it relies on it. Whatever fails, null included, still goes to
    // the list, marked as not a vertex.
    const bool isVertex = subentity && subentity->isKindOf(OdDbVertex::desc()) &&
                          subentity->isA() == vertexClass(static_cast<OdDbVertex*>(subentity)->vertexFlags());
    return m_vertices.append(objectId(), subentity, isVertex);
}

OdResult OdDbComplexPolyline::appendVertex(OdDbVertex* vertex)
{
    // Both the vertex and the polyline must already be resident in one database, since ownership
    // is recorded by object id. All refusals come before assertWriteEnabled and before a sequence
    // end is made, so a failed call adds nothing.
    if (!vertex || vertex->objectId().isNull() || vertex->database() != database() || objectId().isNull())
        return eInvalidInput;
    if (vertex->isA() != vertexClass(vertex->vertexFlags()))
        return eInvalidInput;
    assertWriteEnabled();
    // The first vertex brings the sequence end with it, owned by this polyline; later calls find
    // it and add the vertex alone.
    if (m_vertices.sequenceEnd().isNull()) {
        OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
        database()->addOdDbObject(end, objectId());
        m_vertices.append(objectId(), end, false);
    }
    m_vertices.append(objectId(), vertex, true);
    return eOk;
}

OdResult OdDbComplexPolyline::getGeomExtents(OdGeExtents3d& extents) const
{
    // The application measures the drawn path of 2D and 3D polylines exactly.
    if (CZrDbExtension* hook = GetZrDbExtension();
        hook && (isA() == OdDb2dPolyline::desc() || isA() == OdDb3dPolyline::desc()))
        return hook->GetCurveExtents(this, extents, true, true);
    // Without it a 2D polyline's arcs are measured as a light polyline's.
    if (isA() == OdDb2dPolyline::desc())
        if (const OdDbPolylinePtr light = static_cast<const OdDb2dPolyline*>(this)->asLightPolyline(); !light.isNull())
            return light->getGeomExtents(extents);
    // Reached by the meshes, by a 3D polyline without the hook and by a 2D one with no vertex to
    // draw. Vertices that cannot be opened or have no extents are passed over; if none counts, the
    // box stays invalid and eNullExtents is returned.
    extents = OdGeExtents3d();
    for (OdDbObjectId id : m_vertices.ids()) {
        OdDbEntityPtr vertex = OdDbEntity::cast(id.openObject());
        OdGeExtents3d box;
        if (!vertex.isNull() && vertex->getGeomExtents(box) == eOk)
            extents.addExt(box);
    }
    return extents.isValidExtents() ? eOk : eNullExtents;
}

OdGePoint3d OdDbComplexPolyline::vertexPoint(const OdDbVertex& vertex) const
{
    return vertex.position();
}

OdGePoint3d OdDb2dPolyline::vertexPoint(const OdDbVertex& vertex) const
{
    // One flat on the world's plane keeps its vertices' points as they are.
    const OdGeVector3d normal = this->normal();
    if (LiesFlatOnWorld(normal))
        return vertex.position();
    // The vertex's own Z is dropped in favour of the header's elevation, so all the points fall in
    // one plane.
    const OdGePoint3d own = vertex.position();
    return PlaneToWorld(normal).transformPoint(OdGePoint3d(own.x, own.y, elevation()));
}

OdResult OdDb2dPolyline::transformBy(const OdGeMatrix3d& transform)
{
    const OdGeVector3d normal = this->normal();
    OdGeVector3d turned = transform.transformVector(normal);
    // Flat on the world's plane before and after, and not mirrored: each
    // vertex moves as a world point.
    if (LiesFlatOnWorld(normal) && LiesFlatOnWorld(turned) && transform.det() > 0)
        return OdDbComplexPolyline::transformBy(transform);
    if (turned.isZeroLength())
        return eNotApplicable;
    turned = turned.normal();
    assertWriteEnabled();
    // Through the world, at the polyline's elevation in its plane.
    const OdGeMatrix3d toWorld = PlaneToWorld(normal), toPlane = WorldToPlane(turned);
    // Starts from the present elevation so that a polyline without vertices keeps it. Otherwise it
    // becomes the height found in the new plane: with normal (1, 0, 0) and elevation 2, a move by
    // (3, 0, 0) gives 5.
    double elevation = this->elevation();
    for (OdDbObjectId id : vertexIds()) {
        OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject(OdDb::kForWrite));
        if (vertex.isNull())
            continue;
        const OdGePoint3d at = vertex->position();
        const OdGePoint3d own = toPlane.transformPoint(
            transform.transformPoint(toWorld.transformPoint(OdGePoint3d(at.x, at.y, this->elevation()))));
        // X and Y are now coordinates in the turned plane, while the vertex keeps its stored Z.
        // Mirrored in X on the world's plane, a vertex at (3, 1) with bulge 0.5 ends at (-3, 1)
        // with bulge -0.5.
        vertex->setPosition(OdGePoint3d(own.x, own.y, vertex->position().z));
        // A mirror turns the arcs the other way round.
        if (transform.det() < 0)
            vertex->setBulge(-vertex->bulge());
        elevation = own.z;
    }
    // Set after the loop because each vertex is carried to the world with the old elevation and
    // normal; changing the header earlier would shift the vertices still to come.
    setElevation(elevation);
    setNormal(turned);
    return eOk;
}

OdResult OdDbComplexPolyline::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    for (OdDbObjectId id : m_vertices.ids()) {
        OdDbEntityPtr vertex = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (!vertex.isNull())
            vertex->transformBy(transform);
    }
    return eOk;
}

void OdDbComplexPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(polylineSubclass()));
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, m_elevation);
    wrDoubleUnlessZero(filer, 39, m_thickness);
    filer->wrInt16(70, m_flags);
    wrDoubleUnlessZero(filer, 40, m_startWidth);
    wrDoubleUnlessZero(filer, 41, m_endWidth);
    // The two counts are written as a pair when either is set, so a lone zero is filed too. Groups
    // left out elsewhere match the fields' initial values, so a new object reading the record ends
    // up the same.
    if (m_meshM != 0 || m_meshN != 0) {
        filer->wrInt16(71, m_meshM);
        filer->wrInt16(72, m_meshN);
    }
    wrInt16UnlessZero(filer, 73, m_smoothM);
    wrInt16UnlessZero(filer, 74, m_smoothN);
    wrInt16UnlessZero(filer, 75, m_curveType);
    if (!(m_normal == OdGeVector3d(0, 0, 1)))
        filer->wrVector3d(210, m_normal);
}

bool OdDbComplexPolyline::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Groups are told apart by code alone; the subclass is just passed on to the base with the
    // codes not handled here.
    switch (code) {
    case 66:
        filer->rdInt16();
        return true; // vertices always follow
    case 10:
        m_elevation = filer->rdPoint3d();
        return true;
    case 39:
        m_thickness = filer->rdDouble();
        return true;
    case 70:
        m_flags = filer->rdInt16();
        return true;
    case 40:
        m_startWidth = filer->rdDouble();
        return true;
    case 41:
        m_endWidth = filer->rdDouble();
        return true;
    case 71:
        m_meshM = filer->rdInt16();
        return true;
    case 72:
        m_meshN = filer->rdInt16();
        return true;
    case 73:
        m_smoothM = filer->rdInt16();
        return true;
    case 74:
        m_smoothN = filer->rdInt16();
        return true;
    case 75:
        m_curveType = filer->rdInt16();
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}
