// LIST: what a drafter asks about the entities selected: kind, layer,
// colour, linetype, handle and the geometry, in the drawing's units.
#include "modules/layers/EntitySelection.h"
#include "modules/layers/InquiryFigures.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/PropertyValues.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/OdRxClass.h"

#include <cmath>

namespace {

// Prints the report for one entity at a time: the common properties first, then the figures that
// suit its kind. The session is held by reference and must outlive the lister, while the formatter
// is built once from the database and serves every entity of the command.
class Lister
{
public:
    explicit Lister(const DraftingSession& session) : m_session(session), m_figures(session.database()) {}

    // An id that does not open as an entity is skipped without a message, so the rest of the
    // selection is still listed.
    void List(OdDbObjectId id)
    {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (entity.isNull())
            return;
        const OdDbDatabase& db = m_session.database();
        // Only entities owned directly by model space count as such; any other owner is reported
        // as paper space.
        const bool model = entity->ownerId() == db.getModelSpaceId();
        Say(QStringLiteral("%1  Layer: \"%2\"  Space: %3")
                .arg(entity->isA()->dxfName().toQString(), entity->layer().toQString(),
                     model ? QStringLiteral("Model space") : QStringLiteral("Paper space")));
        Say(QStringLiteral("  Handle = %1").arg(entity->getDbHandle().ascii().toQString()));
        // The colour is passed by its index, so the index form of ColourName is used, giving texts
        // such as "1 (red)" or "BYLAYER".
        Say(QStringLiteral("  Color: %1  Linetype: \"%2\"  Lineweight: %3")
                .arg(PropertyValues::ColourName(entity->colorIndex()), entity->linetype().toQString(),
                     PropertyValues::LineWeightName(entity->lineWeight())));
        // The entity pointer here is only borrowed; the smart pointer in this method holds the
        // object while the geometry is read.
        Geometry(entity.get());
    }

private:
    void Say(const QString& text) const { m_session.message(text); }
    QString At(const OdGePoint3d& p) const { return m_figures.Point(p); }

    // Tries the kinds one after another and reports the first that fits. The general curve test
    // must stay last, because lines, arcs, circles and polylines are curves too and would
    // otherwise lose their own figures. An entity that fits none gets no geometry lines.
    void Geometry(const OdDbEntity* entity)
    {
        if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
            const OdGeVector3d delta = line->endPoint() - line->startPoint();
            const double angle = std::atan2(delta.y, delta.x);
            Say(QStringLiteral("  from point, %1").arg(At(line->startPoint())));
            Say(QStringLiteral("  to point,   %1").arg(At(line->endPoint())));
            // atan2 gives angles from -pi to pi, and a negative one is moved up a full turn. A
            // line straight down comes out as -pi/2 and is shown as 3*pi/2, that is 270 degrees.
            // The length uses all three deltas, the angle only X and Y.
            Say(QStringLiteral("  Length = %1, Angle in XY Plane = %2")
                    .arg(m_figures.Length(delta.length()), m_figures.Angle(angle < 0 ? angle + 2 * M_PI : angle)));
            Say(QStringLiteral("  Delta X = %1, Delta Y = %2, Delta Z = %3")
                    .arg(m_figures.Length(delta.x), m_figures.Length(delta.y), m_figures.Length(delta.z)));
        } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
            Say(QStringLiteral("  center point, %1").arg(At(arc->center())));
            Say(QStringLiteral("  radius %1").arg(m_figures.Length(arc->radius())));
            Say(QStringLiteral("  start angle %1").arg(m_figures.Angle(arc->startAngle())));
            Say(QStringLiteral("  end angle %1").arg(m_figures.Angle(arc->endAngle())));
            // An arc is open, so only its length is asked for.
            Curve(arc, false);
        } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
            // The circumference and area come straight from the radius, without going through
            // Curve: a radius of 3 gives about 18.85 and 28.27.
            Say(QStringLiteral("  center point, %1").arg(At(circle->center())));
            Say(QStringLiteral("  radius %1").arg(m_figures.Length(circle->radius())));
            Say(QStringLiteral("  circumference %1").arg(m_figures.Length(2 * M_PI * circle->radius())));
            Say(QStringLiteral("  area %1").arg(m_figures.Area(M_PI * circle->radius() * circle->radius())));
        } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
            Say(polyline->isClosed() ? QStringLiteral("  Closed") : QStringLiteral("  Open"));
            // Lists the vertices only; a closed polyline does not repeat its first point at the
            // end.
            for (unsigned int i = 0; i < polyline->numVerts(); ++i)
                Say(QStringLiteral("  at point  %1").arg(At(polyline->getPointAt(i))));
            Curve(polyline, polyline->isClosed());
        } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
            Say(QStringLiteral("  at point, %1").arg(At(point->position())));
        } else if (const OdDbCurve* curve = OdDbCurve::cast(entity).get()) {
            // Covers the remaining kinds of curve, of which only the length and, when closed, the
            // area are shown.
            Curve(curve, curve->isClosed());
        }
    }

    // Adds the length and, if wanted, the area of a curve. Each figure is printed only when the
    // curve can supply it, so a curve without an end or a computable area just gives fewer lines.
    void Curve(const OdDbCurve* curve, bool withArea)
    {
        double endParam = 0.0;
        double length = 0.0;
        // The length is the distance along the curve at its end parameter. The order matters: the
        // second call uses the parameter that the first one fills in, and is not made if the first
        // fails.
        if (curve->getEndParam(endParam) == eOk && curve->getDistAtParam(endParam, length) == eOk)
            Say(QStringLiteral("  length %1").arg(m_figures.Length(length)));
        double area = 0.0;
        if (withArea && curve->getArea(area) == eOk)
            Say(QStringLiteral("  area %1").arg(m_figures.Area(area)));
    }

    const DraftingSession& m_session;
    InquiryFigures m_figures;
};

} // namespace

void LayerCommandBodies::List(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    Lister lister(session);
    // Entities are reported in the order the selection returns them. An empty selection prints
    // nothing.
    for (OdDbObjectId id : SelectEntities(session, QStringLiteral("Select objects:")))
        lister.List(id);
}
