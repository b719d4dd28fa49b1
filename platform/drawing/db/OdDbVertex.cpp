/*
 * Holds the shared behaviour of the VERTEX entities and the special case of face records. The
 * concrete classes all file under one DXF name, so the second subclass marker, taken from the
 * virtual vertexSubclass, is what tells them apart. On reading, a face record picks out its index
 * groups and passes the rest down to OdDbVertex, which in turn passes what it does not know to
 * OdDbEntity.
 */
#include "platform/drawing/db/OdDbVertex.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfOptionalGroups.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_NO_CONS_DEFINE_MEMBERS(OdDbVertex, OdDbEntity)
ODDB_DEFINE_MEMBERS(OdDb2dVertex, OdDbVertex, "VERTEX")
ODDB_DEFINE_MEMBERS(OdDb3dPolylineVertex, OdDbVertex, "VERTEX")
ODDB_DEFINE_MEMBERS(OdDbPolygonMeshVertex, OdDbVertex, "VERTEX")
ODDB_DEFINE_MEMBERS(OdDbPolyFaceMeshVertex, OdDbVertex, "VERTEX")
ODDB_DEFINE_MEMBERS(OdDbFaceRecord, OdDbVertex, "VERTEX")

void OdDbVertex::setPosition(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
}

OdResult OdDbVertex::getGeomExtents(OdGeExtents3d& extents) const
{
    // Starts from fresh extents so nothing the caller left in them survives; the result is a box
    // of zero size at the position.
    extents = OdGeExtents3d();
    extents.addPoint(m_position);
    return eOk;
}

OdResult OdDbVertex::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    m_position = transform.transformPoint(m_position);
    return eOk;
}

void OdDbVertex::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbVertex"));
    filer->wrSubclassMarker(OdString(vertexSubclass()));
    filer->wrPoint3d(10, m_position);
    // Widths and bulge are left out when zero, which matches the members' defaults when a new
    // vertex is read back.
    wrDoubleUnlessZero(filer, 40, m_startWidth);
    wrDoubleUnlessZero(filer, 41, m_endWidth);
    wrDoubleUnlessZero(filer, 42, m_bulge);
    filer->wrInt16(70, m_flags);
    // The tangent is filed only when flag 2 marks it as present.
    if ((m_flags & 2) != 0)
        filer->wrAngle(50, m_tangent);
}

bool OdDbVertex::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_position = filer->rdPoint3d();
        return true;
    case 40:
        m_startWidth = filer->rdDouble();
        return true;
    case 41:
        m_endWidth = filer->rdDouble();
        return true;
    case 42:
        m_bulge = filer->rdDouble();
        return true;
    case 50:
        m_tangent = filer->rdAngle();
        return true;
    case 70:
        m_flags = filer->rdInt16();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

OdResult OdDbFaceRecord::getGeomExtents(OdGeExtents3d& extents) const
{
    extents = OdGeExtents3d();
    return eNullExtents; // its corners are the mesh's vertices
}

void OdDbFaceRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    // Calls OdDbEntity directly, not OdDbVertex, so the AcDbVertex marker and the width and bulge
    // groups stay out of a face record.
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbFaceRecord"));
    filer->wrPoint3d(10, m_position);
    filer->wrInt16(70, m_flags);
    // Groups 71 to 73 are written even when zero, 74 only when used: indices 1, 2, 3, 0 give a
    // triangle with three groups.
    for (int i = 0; i < 4; ++i)
        if (m_indices[i] != 0 || i < 3)
            filer->wrInt16(71 + i, m_indices[i]);
}

bool OdDbFaceRecord::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    if (code >= 71 && code <= 74) {
        m_indices[code - 71] = filer->rdInt16();
        return true;
    }
    return OdDbVertex::dxfInField(filer, code, subclass);
}
