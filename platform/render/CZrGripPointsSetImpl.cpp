/*
 * Works out the points where selected entities show their grips and keeps them entity by entity,
 * in the order of the selection. UpdateAll walks the selection's ids, reuses stored points where
 * it may, and otherwise opens the entity and hands it to GripPointsOf, which chooses the points by
 * entity type. The other members read or trim the list this leaves in m_grips, so they answer for
 * the last update, not for the drawing as it stands now.
 */
#include "platform/render/CZrGripPointsSetImpl.h"

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

OdGePoint3d Midpoint(const OdGePoint3d& a, const OdGePoint3d& b)
{
    return OdGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

} // namespace

// The first type that matches decides the points. A null entity, or one of a type not handled
// here, gives an empty list.
std::vector<OdGePoint3d> CZrGripPointsSetImpl::GripPointsOf(const OdDbEntity* entity)
{
    std::vector<OdGePoint3d> points;
    if (!entity)
        return points;
    if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
        points = {line->startPoint(), Midpoint(line->startPoint(), line->endPoint()), line->endPoint()};
    } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
        // An arc that runs across angle 0 has an end angle below its start angle, so a turn is
        // added: from 350 to 10 degrees the difference is -340, which becomes 20, and the middle
        // lies at 350 + 10 = 360 degrees. Equal angles count as a full turn.
        double sweep = arc->endAngle() - arc->startAngle();
        if (sweep <= 0)
            sweep += 2 * 3.141592653589793;
        // Start, middle, end, then centre. The middle is computed as an offset in the arc's own
        // plane and has to be turned by its normal before it is added to the centre; without that,
        // an arc tilted out of the XY plane would show it off the curve.
        points = {arc->startPoint(),
                  arc->center() +
                      OdGeMatrix3d::planeToWorld(arc->normal())
                          .transformVector(OdGeVector3d(arc->radius() * std::cos(arc->startAngle() + sweep / 2),
                                                        arc->radius() * std::sin(arc->startAngle() + sweep / 2), 0.0)),
                  arc->endPoint(), arc->center()};
    } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
        // The centre and the four quadrants, along the circle's own axes.
        const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(circle->normal());
        const double r = circle->radius();
        points = {circle->center()};
        // The offsets go round the circle in quarter turns, so the quadrants follow the centre in
        // a fixed order.
        for (const OdGeVector3d& v :
             {OdGeVector3d(r, 0, 0), OdGeVector3d(0, r, 0), OdGeVector3d(-r, 0, 0), OdGeVector3d(0, -r, 0)})
            points.push_back(circle->center() + toWorld.transformVector(v));
    } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
        // The centre and the ends of both axes.
        const OdGeVector3d major = ellipse->majorAxis();
        const OdGeVector3d minor = ellipse->minorAxis();
        points = {ellipse->center(), ellipse->center() + major, ellipse->center() + minor, ellipse->center() - major,
                  ellipse->center() - minor};
    } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
        const unsigned count = polyline->numVerts();
        // Each vertex is followed by the middle of the segment that starts there, unless the
        // segment is curved (bulge not zero). The modulo joins the last vertex to the first when
        // closed: four vertices with straight sides give 8 points closed and 7 open. The count
        // test keeps a lone vertex from getting a middle on top of itself.
        for (unsigned i = 0; i < count; ++i) {
            points.push_back(polyline->getPointAt(i));
            // Straight segments show their middle too.
            if ((i + 1 < count || polyline->isClosed()) && count > 1 && std::fabs(polyline->getBulgeAt(i)) < 1e-12)
                points.push_back(Midpoint(polyline->getPointAt(i), polyline->getPointAt((i + 1) % count)));
        }
    } else if (const OdDbComplexPolyline* complex = OdDbComplexPolyline::cast(entity).get()) {
        for (const OdDbObjectId& id : complex->vertexIds()) {
            // Ids that don't open as a vertex are passed over, and no segment middles are added
            // here.
            OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject().get());
            if (!vertex.isNull())
                points.push_back(complex->vertexPoint(*vertex));
        }
    } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
        points = {point->position()};
    } else if (const OdDbText* text = OdDbText::cast(entity).get()) {
        points = {text->position()};
    } else if (const OdDbMText* mtext = OdDbMText::cast(entity).get()) {
        points = {mtext->location()};
    } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
        points = {reference->position()};
    } else if (const OdDbXline* xline = OdDbXline::cast(entity).get()) {
        points = {xline->basePoint()};
    } else if (const OdDbRay* ray = OdDbRay::cast(entity).get()) {
        points = {ray->basePoint()};
    }
    return points;
}

void CZrGripPointsSetImpl::UpdateAll(const CZrSelectionSetImpl* selection, bool force)
{
    // The old points are moved aside before the list is cleared, so the new list can follow the
    // selection's order and drop entities that left it. With `force` nothing is set aside and each
    // entity is read afresh, which is needed after its geometry has changed.
    std::unordered_map<OdDbObjectId, std::vector<OdGePoint3d>> kept;
    if (!force)
        for (auto& [id, points] : m_grips)
            kept.emplace(id, std::move(points));
    m_grips.clear();
    if (!selection)
        return;
    for (const OdDbObjectId& id : selection->objectIdArray()) {
        // A reused entity is not opened at all, so edits made to it since go unnoticed here.
        if (const auto it = kept.find(id); it != kept.end()) {
            m_grips.emplace_back(id, std::move(it->second));
            continue;
        }
        // An id that can't be opened gets no entry. One that opens but yields no points still gets
        // an entry with an empty list, so Has is true for it.
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (!entity.isNull())
            m_grips.emplace_back(id, GripPointsOf(entity.get()));
    }
}

void CZrGripPointsSetImpl::Remove(const OdDbObjectId& id)
{
    m_grips.erase(std::remove_if(m_grips.begin(), m_grips.end(), [&](const auto& entry) { return entry.first == id; }),
                  m_grips.end());
}

bool CZrGripPointsSetImpl::Has(const OdDbObjectId& id) const
{
    return std::any_of(m_grips.begin(), m_grips.end(), [&](const auto& entry) { return entry.first == id; });
}

// Empty both for an unknown id and for an entity without points; Has tells the two apart.
std::vector<OdGePoint3d> CZrGripPointsSetImpl::PointsOf(const OdDbObjectId& id) const
{
    for (const auto& [owner, points] : m_grips)
        if (owner == id)
            return points;
    return {};
}

std::vector<OdGePoint3d> CZrGripPointsSetImpl::AllPoints() const
{
    std::vector<OdGePoint3d> all;
    for (const auto& entry : m_grips)
        all.insert(all.end(), entry.second.begin(), entry.second.end());
    return all;
}
