#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSubentityList.h"

class OdDbPolyline;
class OdDbVertex;

// The old-style polylines and meshes (POLYLINE): the header entity owns its
// vertices, filed right after it and closed by a sequence end. The four
// classes differ in their subclass marker and the vertex class they own;
// group 70 of the file chooses among them.
class OdDbComplexPolyline : public OdDbEntity
{
    ODRX_DECLARE_MEMBERS(OdDbComplexPolyline);

public:
    // Polyline flags (70): 1 closed, 2 curve-fit, 4 spline-fit, 8 3D, 16
    // mesh, 32 mesh closed in N, 64 polyface, 128 linetype pattern.
    std::int16_t polylineFlags() const { return m_flags; }
    void setPolylineFlags(std::int16_t flags);
    // The smooth surface or curve type (75): 5 quadratic, 6 cubic, 8 Bezier.
    std::int16_t curveType() const { return m_curveType; }
    void setCurveType(std::int16_t type);
    bool isClosed() const { return (m_flags & 1) != 0; }
    // A polygon mesh's vertex counts (71, 72): M rows of N vertices.
    std::int16_t meshM() const { return m_meshM; }
    std::int16_t meshN() const { return m_meshN; }
    // The plane and default widths (10's Z, 39, 210, 40 and 41).
    void setElevation(double elevation);
    void setThickness(double thickness);
    void setNormal(const OdGeVector3d& normal);
    void setDefaultWidths(double startWidth, double endWidth);
    double elevation() const { return m_elevation.z; }
    double thickness() const { return m_thickness; }
    double defaultStartWidth() const { return m_startWidth; }
    double defaultEndWidth() const { return m_endWidth; }
    OdGeVector3d normal() const { return m_normal; }
    const std::vector<OdDbObjectId>& vertexIds() const { return m_vertices.ids(); }
    // Where `vertex`, one of this polyline's, lies in the world. A 2D
    // polyline's vertices are points of its own plane, at its elevation; the
    // other kinds' are world points.
    virtual OdGePoint3d vertexPoint(const OdDbVertex& vertex) const;
    // Takes a resident vertex of the class this polyline owns.
    OdResult appendVertex(OdDbVertex* vertex);

    // The class of the polyline whose flags (70) are `flags`, and the vertex
    // class it owns for a vertex with flags `vertexFlags`.
    static OdRxClass* classForFlags(std::int16_t flags);
    virtual OdRxClass* vertexClass(std::int16_t vertexFlags) const = 0;

    std::vector<OdDbObjectId> subentityIds() const override { return m_vertices.withSequenceEnd(); }
    bool expectsSubentities() const override { return true; }
    bool appendSubentity(OdDbEntity* subentity) override;

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbComplexPolyline() = default;
    virtual const char16_t* polylineSubclass() const = 0;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdGePoint3d m_elevation{0, 0, 0}; // 10: only Z carries meaning
    double m_thickness = 0.0;
    std::int16_t m_flags = 0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    std::int16_t m_meshM = 0, m_meshN = 0, m_smoothM = 0, m_smoothN = 0, m_curveType = 0;
    OdGeVector3d m_normal{0, 0, 1};
    OdDbSubentityList m_vertices;
};
using OdDbComplexPolylinePtr = OdSmartPtr<OdDbComplexPolyline>;

class OdDb2dPolyline : public OdDbComplexPolyline
{
    ODDB_DECLARE_MEMBERS(OdDb2dPolyline);

public:
    OdDb2dPolyline() = default;
    OdRxClass* vertexClass(std::int16_t vertexFlags) const override;
    OdGePoint3d vertexPoint(const OdDbVertex& vertex) const override;
    // Its vertices move in its plane, which goes with them.
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    // Lines and arcs, one a segment of the curve it draws.
    OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const override;
    // The light polyline drawing the same curve in the same plane: the
    // vertices the curve runs through, with their bulges and widths (a
    // vertex without a width of its own takes the polyline's default). Null
    // with no vertex to draw. The view and picking draw through it, so an
    // old-style polyline's arcs show and pick as a light one's do.
    OdSmartPtr<OdDbPolyline> asLightPolyline() const;

    // 0 simple, 1 fit curve, 2 quadratic spline, 3 cubic spline; kept in the
    // flags (2 curve-fit, 4 spline-fit) and the curve type (5, 6).
    int polyType() const;
    void setPolyType(int type);
    // Fits a B-spline of `type` (2 quadratic, 3 cubic) through the frame of
    // the vertices that are not fit vertices: earlier fit vertices are
    // erased, the others become control vertices, and `segments` fit
    // vertices per frame segment follow them. eInvalidInput for another type,
    // fewer than two control vertices or segments below 1.
    OdResult splineFit(int type, int segments);

protected:
    const char16_t* polylineSubclass() const override { return u"AcDb2dPolyline"; }
};

class OdDb3dPolyline : public OdDbComplexPolyline
{
    ODDB_DECLARE_MEMBERS(OdDb3dPolyline);

public:
    OdDb3dPolyline() = default;
    OdRxClass* vertexClass(std::int16_t vertexFlags) const override;
    // Lines, one a segment of the curve it draws.
    OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const override;

protected:
    const char16_t* polylineSubclass() const override { return u"AcDb3dPolyline"; }
};

// An edge a mesh draws, in world points.
struct OdDbMeshEdge
{
    OdGePoint3d from, to;
};

class OdDbPolygonMesh : public OdDbComplexPolyline
{
    ODDB_DECLARE_MEMBERS(OdDbPolygonMesh);

public:
    OdDbPolygonMesh() = default;
    OdRxClass* vertexClass(std::int16_t vertexFlags) const override;
    // The lines of its M by N grid (closed around in M or N where flagged);
    // none when its vertices do not fill the grid.
    std::vector<OdDbMeshEdge> edges() const;

protected:
    const char16_t* polylineSubclass() const override { return u"AcDbPolygonMesh"; }
};

class OdDbPolyFaceMesh : public OdDbComplexPolyline
{
    ODDB_DECLARE_MEMBERS(OdDbPolyFaceMesh);

public:
    OdDbPolyFaceMesh() = default;
    // Vertices with flag 64 are mesh vertices, the others face records.
    OdRxClass* vertexClass(std::int16_t vertexFlags) const override;
    // The visible edges of its faces; an index out of range draws nothing.
    std::vector<OdDbMeshEdge> edges() const;

protected:
    const char16_t* polylineSubclass() const override { return u"AcDbPolyFaceMesh"; }
};
