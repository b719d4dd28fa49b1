// A lightweight polyline turned into a 2D polyline under its own id, and the
// setters of the old-style polyline that the conversion needs.
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbObjectExchange.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbVertex.h"

// Replaces a lightweight polyline in its drawing with an old-style 2D polyline. The conversion
// fills the new object's own fields through the setters here, hands it the id, then creates and
// appends one vertex object per stored vertex. Each setter calls assertWriteEnabled before it
// changes a field, and the elevation is kept as the z of a point whose x and y are zero.
void OdDbComplexPolyline::setElevation(double elevation)
{
    assertWriteEnabled(true);
    m_elevation = OdGePoint3d(0.0, 0.0, elevation);
}

void OdDbComplexPolyline::setThickness(double thickness)
{
    assertWriteEnabled(true);
    m_thickness = thickness;
}

void OdDbComplexPolyline::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled(true);
    m_normal = normal;
}

void OdDbComplexPolyline::setDefaultWidths(double startWidth, double endWidth)
{
    assertWriteEnabled(true);
    m_startWidth = startWidth;
    m_endWidth = endWidth;
}

void OdDbVertex::setBulge(double bulge)
{
    assertWriteEnabled(true);
    m_bulge = bulge;
}

OdResult OdDbPolyline::convertTo(OdSmartPtr<OdDb2dPolyline>& dest, bool transferId)
{
    OdDbDatabase* db = database();
    if (!transferId || db == nullptr)
        return eInvalidInput;
    assertWriteEnabled();
    OdSmartPtr<OdDb2dPolyline> polyline = OdDb2dPolyline::createObject();
    polyline->setPropertiesFrom(this);
    polyline->setPolylineFlags(isClosed() ? 1 : 0);
    polyline->setElevation(m_elevation);
    polyline->setThickness(m_thickness);
    polyline->setNormal(m_normal);
    polyline->setDefaultWidths(m_constantWidth, m_constantWidth);
    // The exchange comes before the vertices because they are added under polyline->objectId(),
    // the id taken over here. A failure returns before any vertex is created and leaves dest as
    // the caller passed it.
    const OdResult exchanged = oddbExchangeObject(this, polyline.get());
    if (exchanged != eOk)
        return exchanged;
    for (const Vertex& at : m_vertices) {
        OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
        vertex->setPropertiesFrom(polyline.get());
        // The point stays in the polyline's plane, not turned by the normal: (3, 4) at elevation 2
        // becomes (3, 4, 2).
        vertex->setPosition(OdGePoint3d(at.point.x, at.point.y, m_elevation));
        vertex->setBulge(at.bulge);
        vertex->setStartWidth(at.startWidth);
        vertex->setEndWidth(at.endWidth);
        db->addOdDbObject(vertex, polyline->objectId());
        const OdResult appended = polyline->appendVertex(vertex.get());
        if (appended != eOk)
            return appended;
    }
    dest = polyline;
    return eOk;
}
