#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/db/OdDbEntity.h"

// One vertex of an old-style polyline or mesh (VERTEX), owned by the
// polyline and filed right after it. The classes differ in their subclass
// marker; a face record names up to four vertices of a polyface mesh.
class OdDbVertex : public OdDbEntity
{
    ODRX_DECLARE_MEMBERS(OdDbVertex);

public:
    OdGePoint3d position() const { return m_position; }
    void setPosition(const OdGePoint3d& p);
    double startWidth() const { return m_startWidth; }
    double endWidth() const { return m_endWidth; }
    double bulge() const { return m_bulge; }
    void setBulge(double bulge);
    // Vertex flags (70): 1 extra by fitting, 2 tangent, 8 spline vertex, 16
    // frame point, 32 3D polyline, 64 mesh, 128 polyface.
    std::int16_t vertexFlags() const { return m_flags; }

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbVertex() = default;
    // The class's own subclass marker.
    virtual const char16_t* vertexSubclass() const = 0;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

    OdGePoint3d m_position{0, 0, 0};
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    double m_bulge = 0.0;
    double m_tangent = 0.0; // degrees, as filed
    std::int16_t m_flags = 0;
};
using OdDbVertexPtr = OdSmartPtr<OdDbVertex>;

class OdDb2dVertex : public OdDbVertex
{
    ODDB_DECLARE_MEMBERS(OdDb2dVertex);

public:
    OdDb2dVertex() = default;

    // 0 plain vertex, 1 spline control vertex (frame point, flag 16), 2
    // spline fit vertex (flag 8), 3 curve fit vertex (flag 1).
    int vertexType() const;
    void setVertexType(int type);
    void setStartWidth(double width);
    void setEndWidth(double width);

protected:
    const char16_t* vertexSubclass() const override { return u"AcDb2dVertex"; }
};

class OdDb3dPolylineVertex : public OdDbVertex
{
    ODDB_DECLARE_MEMBERS(OdDb3dPolylineVertex);

public:
    OdDb3dPolylineVertex() = default;

protected:
    const char16_t* vertexSubclass() const override { return u"AcDb3dPolylineVertex"; }
};

class OdDbPolygonMeshVertex : public OdDbVertex
{
    ODDB_DECLARE_MEMBERS(OdDbPolygonMeshVertex);

public:
    OdDbPolygonMeshVertex() = default;

protected:
    const char16_t* vertexSubclass() const override { return u"AcDbPolygonMeshVertex"; }
};

class OdDbPolyFaceMeshVertex : public OdDbVertex
{
    ODDB_DECLARE_MEMBERS(OdDbPolyFaceMeshVertex);

public:
    OdDbPolyFaceMeshVertex() = default;

protected:
    const char16_t* vertexSubclass() const override { return u"AcDbPolyFaceMeshVertex"; }
};

// A face of a polyface mesh: the 1-based indices of its vertices (71-74),
// negative for an invisible edge.
class OdDbFaceRecord : public OdDbVertex
{
    ODDB_DECLARE_MEMBERS(OdDbFaceRecord);

public:
    OdDbFaceRecord() = default;
    std::int16_t vertexIndex(int i) const { return i >= 0 && i < 4 ? m_indices[i] : 0; }

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    const char16_t* vertexSubclass() const override { return u"AcDbFaceRecord"; }
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    std::int16_t m_indices[4] = {0, 0, 0, 0};
};
