/*
 * Stores a point entity as four values, which start as the origin, no thickness, the Z axis and a
 * default angle. Getters return copies, so changes go through the setters, transformBy or DXF
 * reading.
 */
#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEntity.h"

class OdDbPoint : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbPoint);

public:
    OdDbPoint() = default;

    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& p);
    double thickness() const { return m_thickness; }
    void setThickness(double t);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& n);
    double ecsRotation() const { return m_ecsRotation.radians(); }
    void setEcsRotation(double angle);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // Its node is its position.
    OdResult getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                            const OdGeMatrix3d& worldToEye, OdGePoint3dArray& points) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdGePoint3d m_position{0, 0, 0};
    // Signed length along m_normal; 0 leaves the extents at the bare position.
    double m_thickness = 0.0;
    OdGeVector3d m_normal{0, 0, 1};
    // Read and set in radians through ecsRotation and setEcsRotation, but filed in degrees.
    DxfAngle m_ecsRotation;
};
using OdDbPointPtr = OdSmartPtr<OdDbPoint>;
