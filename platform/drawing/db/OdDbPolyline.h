#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbCurve.h"

#include <vector>

class OdDb2dPolyline;
// The lightweight polyline: 2D vertices in the plane of its normal at an
// elevation, each with a bulge and start and end widths.
class OdDbPolyline : public OdDbCurve
{
    ODDB_DECLARE_MEMBERS(OdDbPolyline);

public:
    OdDbPolyline() = default;

    unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
    // Inserts before `index`; an index at or past the end appends.
    void addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                     double endWidth = -1.0);
    void removeVertexAt(unsigned int index);
    void reset(bool reuse, unsigned int numVerts);
    void getPointAt(unsigned int index, OdGePoint2d& point) const;
    OdGePoint3d getPointAt(unsigned int index) const;
    void setPointAt(unsigned int index, const OdGePoint2d& point);
    double getBulgeAt(unsigned int index) const;
    void setBulgeAt(unsigned int index, double bulge);
    void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    void setWidthsAt(unsigned int index, double startWidth, double endWidth);
    bool isClosed() const override { return (m_flags & 1) != 0; }
    void setClosed(bool closed);
    double elevation() const { return m_elevation; }
    void setElevation(double e);
    double thickness() const { return m_thickness; }
    void setThickness(double t);
    double getConstantWidth() const { return m_constantWidth; }
    void setConstantWidth(double w);
    OdGeVector3d normal() const { return m_normal; }
    void setNormal(const OdGeVector3d& n);

    // Becomes a 2D polyline of the same vertices, bulges, widths and plane,
    // which takes over this polyline's object id, owner, extension dictionary
    // and extended data; this object leaves the drawing (undo brings it
    // back). Only the id transfer is offered: the vertices of the new
    // polyline need a resident owner. eInvalidInput without `transferId` or
    // for a polyline that is not resident; `dest` is the new polyline.
    OdResult convertTo(OdSmartPtr<OdDb2dPolyline>& dest, bool transferId = true);

    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& transform) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    // An edge (kEdgeSubentType, index n) is segment n - 1, as a line or an arc.
    OdSmartPtr<OdDbEntity> subentPtr(const OdDbFullSubentPath& path) const override;
    // A line or an arc for each segment, with the polyline's properties (the
    // widths are not kept); segments of no length are left out.
    OdResult subExplode(OdArray<OdRxObjectPtr>& entitySet) const override;

protected:
    // One piece per segment, a bulged one as an arc; a closed polyline's
    // last segment runs back to the first vertex.
    std::vector<CurvePiece> curvePieces() const override;
    OdGeVector3d curveNormal() const override { return m_normal; }
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    struct Vertex
    {
        OdGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    const Vertex& vertex(unsigned int index) const;
    Vertex& vertex(unsigned int index);
    // A segment as a line or an arc of its own, with the polyline's properties.
    OdSmartPtr<OdDbEntity> entityOfPiece(const CurvePiece& piece) const;

    std::vector<Vertex> m_vertices;
    std::int16_t m_flags = 0;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    double m_constantWidth = 0.0;
    OdGeVector3d m_normal{0, 0, 1};
};
using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;
