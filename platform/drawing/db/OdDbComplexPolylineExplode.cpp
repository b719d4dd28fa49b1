// Old-style polylines explode into the straight and circular segments they
// draw. A spline-fit polyline's frame vertices are only the control points of
// its curve: the segments run through the fit vertices. Meshes draw the edges
// of their grid or of their faces.
#include "platform/drawing/db/OdDbComplexPolyline.h"

#include <cstdlib>

#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbVertex.h"

namespace {

// A vertex flag: a frame (control) point of a spline-fit polyline.
constexpr std::int16_t kSplineFrameVertex = 16;

// The vertices the curve runs through, in order.
std::vector<OdSmartPtr<OdDbVertex>> DrawnVertices(const OdDbComplexPolyline& polyline)
{
    std::vector<OdSmartPtr<OdDbVertex>> drawn;
    for (const OdDbObjectId& id : polyline.vertexIds())
        if (OdSmartPtr<OdDbVertex> vertex = OdDbVertex::cast(id.openObject().get());
            !vertex.isNull() && (vertex->vertexFlags() & kSplineFrameVertex) == 0)
            drawn.push_back(vertex);
    return drawn;
}

} // namespace

OdDbPolylinePtr OdDb2dPolyline::asLightPolyline() const
{
    // Its vertices lie in its plane as a light polyline's do, bulges alike.
    const std::vector<OdSmartPtr<OdDbVertex>> drawn = DrawnVertices(*this);
    if (drawn.empty())
        return OdDbPolylinePtr();
    OdDbPolylinePtr flat = OdDbPolyline::createObject();
    unsigned int index = 0;
    for (const OdSmartPtr<OdDbVertex>& vertex : drawn) {
        const double startWidth = vertex->startWidth() != 0 ? vertex->startWidth() : defaultStartWidth();
        const double endWidth = vertex->endWidth() != 0 ? vertex->endWidth() : defaultEndWidth();
        flat->addVertexAt(index++, OdGePoint2d(vertex->position().x, vertex->position().y), vertex->bulge(), startWidth,
                          endWidth);
    }
    flat->setNormal(normal());
    flat->setElevation(elevation());
    flat->setClosed(isClosed());
    return flat;
}

OdResult OdDb2dPolyline::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    // The segments are those of the light polyline drawing the same curve.
    OdDbPolylinePtr flat = asLightPolyline();
    if (flat.isNull() || flat->numVerts() < 2)
        return eNotApplicable;
    flat->setPropertiesFrom(this);
    return flat->subExplode(entitySet);
}

OdResult OdDb3dPolyline::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    const std::vector<OdSmartPtr<OdDbVertex>> drawn = DrawnVertices(*this);
    if (drawn.size() < 2)
        return eNotApplicable;
    const std::size_t segments = isClosed() ? drawn.size() : drawn.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const OdGePoint3d from = drawn[i]->position();
        const OdGePoint3d to = drawn[(i + 1) % drawn.size()]->position();
        if (from == to)
            continue;
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(from);
        line->setEndPoint(to);
        line->setPropertiesFrom(this);
        entitySet.push_back(OdRxObjectPtr(line.get()));
    }
    return eOk;
}

std::vector<OdDbMeshEdge> OdDbPolygonMesh::edges() const
{
    std::vector<OdGePoint3d> points;
    for (const OdDbObjectId& id : vertexIds())
        if (OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject().get()); !vertex.isNull())
            points.push_back(vertex->position());
    const int rows = meshM(), columns = meshN();
    std::vector<OdDbMeshEdge> edges;
    if (rows < 1 || columns < 1 || points.size() < std::size_t(rows) * std::size_t(columns))
        return edges;
    // Flag 1 closes the mesh in M (the last row joins the first), 32 in N.
    const bool closedM = (polylineFlags() & 1) != 0, closedN = (polylineFlags() & 32) != 0;
    const auto at = [&](int row, int column) { return points[std::size_t(row) * columns + column]; };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (column + 1 < columns || (closedN && columns > 2))
                edges.push_back({at(row, column), at(row, (column + 1) % columns)});
            if (row + 1 < rows || (closedM && rows > 2))
                edges.push_back({at(row, column), at((row + 1) % rows, column)});
        }
    return edges;
}

std::vector<OdDbMeshEdge> OdDbPolyFaceMesh::edges() const
{
    std::vector<OdGePoint3d> points;
    std::vector<OdSmartPtr<OdDbFaceRecord>> faces;
    for (const OdDbObjectId& id : vertexIds()) {
        OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject().get());
        if (vertex.isNull())
            continue;
        if (OdSmartPtr<OdDbFaceRecord> face = OdDbFaceRecord::cast(vertex.get()); !face.isNull())
            faces.push_back(face);
        else
            points.push_back(vertex->position());
    }
    std::vector<OdDbMeshEdge> edges;
    for (const OdSmartPtr<OdDbFaceRecord>& face : faces) {
        // A face's corners in order; a zero index ends it (a triangle), a
        // negative one hides the edge that starts there.
        int corners[4], count = 0;
        for (int i = 0; i < 4 && face->vertexIndex(i) != 0; ++i)
            corners[count++] = face->vertexIndex(i);
        for (int i = 0; i < count && count > 1; ++i) {
            const int from = std::abs(corners[i]), to = std::abs(corners[(i + 1) % count]);
            if (corners[i] < 0 || from > int(points.size()) || to > int(points.size()) || from == to)
                continue;
            edges.push_back({points[from - 1], points[to - 1]});
        }
    }
    return edges;
}
