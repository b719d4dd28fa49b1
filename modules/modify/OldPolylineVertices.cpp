/*
 * Carries an old-style polyline's geometry into a light polyline and back, so that code written
 * for light ones can reshape it. LightCopyOf reads the vertices into a fresh object or returns
 * null when the polyline does not qualify; TakeVerticesOf later writes the reshaped vertices over
 * the old ones. Both get the vertex list from one helper that differs only in open mode.
 */
#include "modules/modify/OldPolylineVertices.h"

#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbVertex.h"

#include <vector>

namespace {

// The polyline's live vertices, open as asked.
std::vector<OdSmartPtr<OdDb2dVertex>> VerticesOf(const OdDb2dPolyline& poly, OdDb::OpenMode mode)
{
    std::vector<OdSmartPtr<OdDb2dVertex>> vertices;
    for (const OdDbObjectId& id : poly.vertexIds())
        if (OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(id.openObject(mode).get()); !vertex.isNull())
            vertices.push_back(vertex);
    return vertices;
}

} // namespace

OdDbPolylinePtr LightCopyOf(const OdDb2dPolyline& poly)
{
    const OdGeVector3d normal = poly.normal();
    // The negated test refuses a normal of z 0 or below, and a NaN as well.
    if (poly.polyType() != 0 || normal.x != 0.0 || normal.y != 0.0 || !(normal.z > 0.0))
        return OdDbPolylinePtr();
    const std::vector<OdSmartPtr<OdDb2dVertex>> vertices = VerticesOf(poly, OdDb::kForRead);
    // Fewer than two vertices make no segment, so there is nothing to copy.
    if (vertices.size() < 2)
        return OdDbPolylinePtr();
    OdDbPolylinePtr light = OdDbPolyline::createObject();
    unsigned int index = 0;
    for (const OdSmartPtr<OdDb2dVertex>& vertex : vertices) {
        // A vertex a fit added is no corner of the frame.
        if (vertex->vertexType() != 0)
            return OdDbPolylinePtr();
        const OdGePoint3d at = vertex->position();
        light->addVertexAt(index++, OdGePoint2d(at.x, at.y), vertex->bulge(), vertex->startWidth(), vertex->endWidth());
    }
    light->setClosed(poly.isClosed());
    light->setElevation(poly.elevation());
    return light;
}

void TakeVerticesOf(OdDb2dPolyline* poly, const OdDbPolyline& light)
{
    // The list is taken before anything is appended, so its size stays the count of the original
    // vertices throughout.
    std::vector<OdSmartPtr<OdDb2dVertex>> vertices = VerticesOf(*poly, OdDb::kForWrite);
    const unsigned int wanted = light.numVerts();
    // Existing vertices are reused by position. With five old vertices and three wanted, 0 to 2
    // are rewritten and 3 and 4 erased below; with seven wanted, two are created and appended.
    for (unsigned int i = 0; i < wanted; ++i) {
        OdSmartPtr<OdDb2dVertex> vertex;
        if (i < vertices.size()) {
            vertex = vertices[i];
        } else {
            vertex = OdDb2dVertex::createObject();
            vertex->setPropertiesFrom(poly);
            poly->database()->addOdDbObject(vertex, poly->objectId());
            poly->appendVertex(vertex.get());
        }
        OdGePoint2d at;
        light.getPointAt(i, at);
        double startWidth = 0.0;
        double endWidth = 0.0;
        light.getWidthsAt(i, startWidth, endWidth);
        // The light polyline holds plan points only, so z comes from the old polyline's elevation
        // and not from the light one's.
        vertex->setPosition(OdGePoint3d(at.x, at.y, poly->elevation()));
        vertex->setBulge(light.getBulgeAt(i));
        vertex->setStartWidth(startWidth);
        vertex->setEndWidth(endWidth);
    }
    for (std::size_t i = wanted; i < vertices.size(); ++i)
        vertices[i]->erase(true);
    // Only the closed bit follows the light polyline; the other flags stay as they were.
    poly->setPolylineFlags(std::int16_t(light.isClosed() ? (poly->polylineFlags() | 1) : (poly->polylineFlags() & ~1)));
}
