/*
 * Places a block in the drawing by position, normal, rotation and scale factors, and keeps the
 * attributes that go with the placement. blockTransform combines those values into one matrix,
 * which the extents use; transformBy goes the other way and folds a transform back into them, or
 * refuses it. The position is held in world coordinates but filed in the plane of the normal, so
 * writing and reading convert it. Attributes enter one list through appendSubentity or
 * appendAttribute, together with the sequence end.
 */
#include "platform/drawing/db/OdDbBlockReference.h"

#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/KeptBlockMeasures.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbSequenceEnd.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/PlaneCoordinates.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity, "INSERT")

void OdDbBlockReference::setBlockTableRecord(OdDbObjectId blockId)
{
    assertWriteEnabled();
    m_blockId = blockId;
}
void OdDbBlockReference::setPosition(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
}
void OdDbBlockReference::setScaleFactors(const OdGeVector3d& scale)
{
    // A zero factor would flatten the block and leave blockTransform without an inverse. The test
    // comes first, so a refused call changes nothing.
    if (scale.x == 0.0 || scale.y == 0.0 || scale.z == 0.0)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_scale = scale;
}
void OdDbBlockReference::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation.setRadians(angle);
}
void OdDbBlockReference::setNormal(const OdGeVector3d& n)
{
    assertWriteEnabled();
    m_normal = n;
}

OdGeMatrix3d OdDbBlockReference::blockTransform() const
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockId.openObject());
    // A reference whose block cannot be opened is treated as if the block's origin were 0,0,0.
    const OdGePoint3d origin = block.isNull() ? OdGePoint3d(0, 0, 0) : block->origin();
    OdGeMatrix3d scale;
    scale(0, 0) = m_scale.x;
    scale(1, 1) = m_scale.y;
    scale(2, 2) = m_scale.z;
    // The product applies from right to left: origin to zero, scale, rotation, plane to world,
    // position. With origin (1,0,0), scale 2, rotation 90 degrees, normal Z and position (10,0,0),
    // the block point (3,0,0) goes to (2,0,0), (4,0,0), (0,4,0) and finally (10,4,0).
    return OdGeMatrix3d::translation(m_position.asVector()) * OdGeMatrix3d::planeToWorld(m_normal) *
           OdGeMatrix3d::rotation(m_rotation.radians(), OdGeVector3d(0, 0, 1)) * scale *
           OdGeMatrix3d::translation(OdGePoint3d(0, 0, 0) - origin);
}

OdResult OdDbBlockReference::getGeomExtents(OdGeExtents3d& extents) const
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    return BlockExtentsCarried(m_blockId, blockTransform(), extents);
}

OdResult OdDbBlockReference::transformBy(const OdGeMatrix3d& transform)
{
    // The reference's own axes: its X turned by its rotation in the plane of
    // its normal. Only transforms that keep these square to each other can be
    // kept as scale factors along them (a stretch along the world's X of a
    // turned reference cannot, though it keeps the world's axes square).
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
    const double angle = m_rotation.radians();
    const OdGeVector3d ownX = toWorld.transformVector(OdGeVector3d(std::cos(angle), std::sin(angle), 0));
    const OdGeVector3d ownY = toWorld.transformVector(OdGeVector3d(-std::sin(angle), std::cos(angle), 0));
    const OdGeVector3d x = transform.transformVector(ownX);
    const OdGeVector3d y = transform.transformVector(ownY);
    const OdGeVector3d z = transform.transformVector(m_normal.normal());
    // Dividing by the lengths makes this a limit on the cosine between two axes, whatever the
    // scale. A reference turned 45 degrees and stretched by 2 along the world's X gets a cosine of
    // -0.6 between x and y and is refused, before anything has been changed.
    if (std::fabs(x.dotProduct(y)) > 1e-10 * x.length() * y.length() ||
        std::fabs(x.dotProduct(z)) > 1e-10 * x.length() * z.length() ||
        std::fabs(y.dotProduct(z)) > 1e-10 * y.length() * z.length())
        return eNotApplicable;
    assertWriteEnabled();
    // A mirror flips the reference's X scale: its X axis then runs against
    // where the transform takes the old one.
    const OdGeVector3d newDir = transform.det() < 0 ? -x : x;
    const OdGeVector3d newNormal = transform.transformVector(m_normal);
    m_position = transform.transformPoint(m_position);
    // The carried unit axes have the transform's stretch as their lengths; multiplying keeps the
    // signs the factors already had.
    m_scale = OdGeVector3d(m_scale.x * x.length(), m_scale.y * y.length(), m_scale.z * z.length());
    // A rotation and a normal can only express right-handed axes, so the mirror has to live in a
    // scale sign. Mirroring an unturned reference across the YZ plane takes x to (-1,0,0); newDir
    // is then (1,0,0), the rotation stays 0 and the X factor changes sign.
    if (transform.det() < 0)
        m_scale.x = -m_scale.x;
    // Made unit length because the stretch along the normal is already in the Z factor.
    m_normal = newNormal.normal();
    // The rotation is measured in the plane of the new normal, so m_normal must be set before
    // this.
    const OdGeVector3d localDir = OdGeMatrix3d::worldToPlane(m_normal).transformVector(newDir);
    m_rotation.setRadians(std::atan2(localDir.y, localDir.x));
    // Its attributes are texts of their own, placed in the world: they go
    // with it, or a moved reference leaves its values behind.
    for (OdDbObjectId id : m_attributes.ids())
        if (OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject(OdDb::kForWrite)); !attribute.isNull())
            attribute->transformBy(transform);
    return eOk;
}

void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbBlockReference"));
    // Decided by the attributes actually held, not by the flag that was read.
    if (!m_attributes.ids().empty())
        filer->wrInt16(66, 1);
    filer->wrName(2, symbolRecordName(m_blockId));
    filer->wrPoint3d(10, FiledInPlane(m_normal, m_position));
    filer->wrDouble(41, m_scale.x);
    filer->wrDouble(42, m_scale.y);
    filer->wrDouble(43, m_scale.z);
    filer->wrAngle(50, m_rotation.degrees());
    filer->wrVector3d(210, m_normal);
}

OdResult OdDbBlockReference::dxfInFields(OdDbDxfFiler* filer)
{
    // dxfOutFields files the normal (210) after the point (10), so the point can be taken out of
    // plane coordinates only once the whole record is read.
    return ReadFieldsWithPlanePoint(m_position, m_normal, [&] { return OdDbEntity::dxfInFields(filer); });
}

bool OdDbBlockReference::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 2:
        m_blockId = dxfReadSymbolRecordId(filer, &OdDbDatabase::getBlockTableId);
        return true;
    case 10:
        m_position = filer->rdPoint3d();
        return true;
    case 41:
        m_scale.x = filer->rdDouble();
        return true;
    case 42:
        m_scale.y = filer->rdDouble();
        return true;
    case 43:
        m_scale.z = filer->rdDouble();
        return true;
    case 50:
        m_rotation.setDegrees(filer->rdAngle());
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    // Kept for expectsSubentities, which reports whether attributes come after this record.
    case 66:
        m_attributesFollow = filer->rdInt16() != 0;
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

void OdDbBlockReference::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
    OdDbEntity::subCollectReferences(ids);
    if (!m_blockId.isNull())
        ids.push_back(m_blockId);
}

bool OdDbBlockReference::appendSubentity(OdDbEntity* subentity)
{
    // The last argument tells attributes from the sequence end; a null subentity gives false
    // without being dereferenced.
    return m_attributes.append(objectId(), subentity, subentity && subentity->isKindOf(OdDbAttribute::desc()));
}

OdResult OdDbBlockReference::appendAttribute(OdDbAttribute* attribute)
{
    // Both objects must already be resident in the same database, since they are tied together by
    // their ids.
    if (!attribute || attribute->objectId().isNull() || attribute->database() != database() || objectId().isNull())
        return eInvalidInput;
    assertWriteEnabled();
    // A reference that had none gets its sequence end with the first one.
    if (m_attributes.sequenceEnd().isNull()) {
        OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
        // The end becomes resident, owned by this reference, before it is listed, so that it has
        // an id to be listed by.
        database()->addOdDbObject(end, objectId());
        m_attributes.append(objectId(), end, false);
    }
    m_attributes.append(objectId(), attribute, true);
    m_attributesFollow = true;
    return eOk;
}

OdResult OdDbBlockReference::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                            const OdGeMatrix3d&, OdGePoint3dArray& points) const
{
    // Other modes add no point and still succeed.
    if (mode == OdDb::kOsModeIns)
        points.push_back(position());
    return eOk;
}
