#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSubentityList.h"

class OdDbAttribute;

// An insertion of a block: position, scale factors, rotation and normal.
class OdDbBlockReference : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbBlockReference);

public:
    OdDbBlockReference() = default;

    OdDbObjectId blockTableRecord() const { return m_blockId; }
    void setBlockTableRecord(OdDbObjectId blockId);
    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& p);
    OdGeVector3d scaleFactors() const { return m_scale; }
    void setScaleFactors(const OdGeVector3d& scale);
    double rotation() const { return m_rotation.radians(); }
    void setRotation(double angle);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& n);
    // Block coordinates to world coordinates.
    OdGeMatrix3d blockTransform() const;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // Copies of the block's entities placed by the reference's transform, and
    // its visible attributes as texts.
    OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const override;
    // The same, the parts appended to the space that owns the reference (which
    // stays): references among them keep the attributes theirs had in the block.
    OdResult explodeToOwnerSpace() const;
    // Gives this reference, in a drawing, copies of `source`'s attributes
    // carried by `transform` (a copy of a reference takes its attributes along).
    void appendAttributesOf(const OdDbBlockReference& source, const OdGeMatrix3d& transform);
    // Its insertion point is its position.
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    // The attributes in file order. appendAttribute takes a resident
    // attribute of the same database.
    const std::vector<OdDbObjectId>& attributeIds() const { return m_attributes.ids(); }
    OdResult appendAttribute(OdDbAttribute* attribute);
    OdDbObjectId sequenceEndId() const { return m_attributes.sequenceEnd(); }

    std::vector<OdDbObjectId> subentityIds() const override { return m_attributes.withSequenceEnd(); }
    bool expectsSubentities() const override { return m_attributesFollow; }
    bool appendSubentity(OdDbEntity* subentity) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    void subCollectReferences(std::vector<OdDbObjectId>& ids) const override;

private:
    OdDbObjectId m_blockId;
    OdGePoint3d m_position{0, 0, 0};
    OdGeVector3d m_scale{1, 1, 1};
    DxfAngle m_rotation;
    OdGeVector3d m_normal{0, 0, 1};
    bool m_attributesFollow = false; // 66 as read
    OdDbSubentityList m_attributes;
};
using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;
