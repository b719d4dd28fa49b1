// Old-style polylines explode into the straight and circular segments they
// draw. A spline-fit polyline's frame vertices are only the control points of
// its curve: the segments run through the fit vertices.
#include "platform/drawing/db/OdDbComplexPolyline.h"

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

OdResult OdDb2dPolyline::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    // Its vertices lie in its plane as a light polyline's do, bulges alike:
    // the segments are that polyline's.
    const std::vector<OdSmartPtr<OdDbVertex>> drawn = DrawnVertices(*this);
    if (drawn.size() < 2)
        return eNotApplicable;
    OdDbPolylinePtr flat = OdDbPolyline::createObject();
    unsigned int index = 0;
    for (const OdSmartPtr<OdDbVertex>& vertex : drawn)
        flat->addVertexAt(index++, OdGePoint2d(vertex->position().x, vertex->position().y), vertex->bulge());
    flat->setNormal(normal());
    flat->setElevation(elevation());
    flat->setClosed(isClosed());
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
