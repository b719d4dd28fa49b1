// Curve fitting of 2D polylines for add-ons: the platform's spline fit,
// removing a fit, and the interface's own smoothing through the points of a
// cardinal spline whose tension is damped where neighbouring segments differ
// much in length.
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbVertex.h"

#include <cmath>
#include <vector>

namespace {

// The object id of an entity name: kNormal, the conversion's own failure, or
// kError for the null name.
int32_t PolylineIdOf(const hrt_name name, OdDbObjectId& id)
{
    if (name == nullptr)
        return HRT_ERROR;
    const int32_t converted = CZrAPI::GetObjectId(id, name);
    if (converted != HRT_NORM)
        return converted;
    return id.isNull() ? HRT_ERROR : HRT_NORM;
}

// A request on the polyline `name` names: its id (or the conversion's
// failure), what comes `before` the change, then `work` on the id, any fault
// of the drawing an error.
template <class Before, class Work>
int32_t ChangePolyline(const hrt_name name, Before before, Work work)
{
    OdDbObjectId id;
    const int32_t converted = PolylineIdOf(name, id);
    if (converted != HRT_NORM)
        return converted;
    before();
    try {
        return work(id);
    } catch (const OdError&) {
        return HRT_ERROR;
    }
}

double SmoothingStep(int32_t kind)
{
    switch (kind) {
    case 0:
        return 0.01;
    case 1:
        return 0.02;
    case 2:
        return 0.04;
    case 4:
        return 0.1;
    case 5:
        return 0.2;
    case 6:
        return 0.5;
    default:
        return 0.05;
    }
}

double PlaneDistance(const OdGePoint2d& a, const OdGePoint2d& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The points of the cardinal spline through W, segment by segment, ending
// with the last segment's end point.
std::vector<OdGePoint2d> CardinalPoints(const std::vector<OdGePoint2d>& w, double step, double tension)
{
    std::vector<OdGePoint2d> g;
    OdGePoint2d last(0.0, 0.0);
    for (std::size_t t = 2; w.size() >= 4 && t <= w.size() - 2; ++t) {
        const OdGePoint2d& p0 = w[t - 2];
        const OdGePoint2d& p1 = w[t - 1];
        const OdGePoint2d& p2 = w[t];
        const OdGePoint2d& p3 = w[t + 1];
        const double between = PlaneDistance(p1, p2);
        const double ratio = between > 0.0 ? PlaneDistance(p0, p1) / between : 0.0;
        // A long segment before a short one would overshoot: its tension is damped.
        double k = tension;
        if (ratio > 10.0)
            k *= 0.1;
        else if (ratio > 5.0)
            k *= 0.25;
        else if (ratio > 2.0)
            k *= 0.5;
        for (double m = 0.0; m < 1.0; m += step) {
            const double m2 = m * m, m3 = m2 * m;
            const double b0 = -k * m + 2 * k * m2 - k * m3;
            const double b1 = 1 + (k - 3) * m2 + (2 - k) * m3;
            const double b2 = k * m + (3 - 2 * k) * m2 + (k - 2) * m3;
            const double b3 = -k * m2 + k * m3;
            g.emplace_back(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                           b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y);
        }
        last = p2;
    }
    g.push_back(last);
    return g;
}

// Appends a spline fit vertex at `p`; false when it cannot be made.
bool AppendFitVertex(OdDb2dPolyline& polyline, const OdGePoint2d& p)
{
    OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
    vertex->setDatabaseDefaults(polyline.database());
    vertex->setLayer(polyline.layerId());
    vertex->setPosition(OdGePoint3d(p.x, p.y, 0.0));
    vertex->setVertexType(2);
    polyline.database()->addOdDbObject(vertex, polyline.objectId());
    if (polyline.appendVertex(vertex) != eOk)
        return false;
    polyline.setPolyType(1);
    return true;
}

} // namespace

int32_t CZrAPIImpl::SplineFitPolyline(const hrt_name name, int32_t)
{
    ResetErrno();
    OdDbDatabase* database = GetDatabaseIfAny();
    if (database == nullptr)
        return HRT_ERROR;
    return ChangePolyline(
        name, [] {},
        [&](const OdDbObjectId& id) -> int32_t {
            OdSmartPtr<OdDb2dPolyline> polyline = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
            if (polyline.isNull())
                return HRT_ERROR;
            return polyline->splineFit(3, database->getSPLINESEGS()) == eOk ? HRT_NORM : HRT_ERROR;
        });
}

int32_t CZrAPIImpl::DecurvePolyline(const hrt_name name)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr)
        return HRT_ERROR;
    return ChangePolyline(
        name, [this] { StartUndoRecord(); },
        [&](const OdDbObjectId& id) -> int32_t {
            OdSmartPtr<OdDb2dPolyline> polyline = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
            if (polyline.isNull() || polyline->polyType() == 0)
                return HRT_ERROR;
            for (const OdDbObjectId& vertexId : std::vector<OdDbObjectId>(polyline->vertexIds())) {
                OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(vertexId.openObject(OdDb::kForWrite));
                if (vertex.isNull())
                    continue;
                if (vertex->vertexType() == 2 || vertex->vertexType() == 3)
                    vertex->erase(true);
                else
                    vertex->setVertexType(0);
            }
            polyline->setPolyType(0);
            return HRT_NORM;
        });
}

int32_t CZrAPIImpl::DecurvePolylineStrict(const hrt_name name)
{
    return DecurvePolyline(name) == HRT_NORM ? HRT_NORM : HRT_ERROR;
}

int32_t CZrAPIImpl::SmoothPolyline(const hrt_name name, int32_t stepKind, double tension)
{
    ResetErrno();
    if (GetDatabaseIfAny() == nullptr || !(tension >= 0.0 && tension <= 1.0))
        return HRT_ERROR;
    return ChangePolyline(
        name, [this] { StartUndoRecord(); },
        [&](const OdDbObjectId& id) -> int32_t {
            OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
            OdSmartPtr<OdDb2dPolyline> polyline = OdDb2dPolyline::cast(object);
            // A lightweight polyline first becomes a 2D polyline under its own id,
            // unless it has too few vertices to smooth (it is then left alone).
            if (OdDbPolyline* light = OdDbPolyline::cast(object).get(); light != nullptr && polyline.isNull()) {
                if (light->numVerts() < 2 || light->convertTo(polyline, true) != eOk)
                    return HRT_ERROR;
                object = polyline;
            }
            if (polyline.isNull())
                return HRT_ERROR;
            const bool closed = polyline->isClosed();
            std::vector<OdSmartPtr<OdDb2dVertex>> kept;
            std::vector<OdSmartPtr<OdDb2dVertex>> fitted;
            for (const OdDbObjectId& vertexId : polyline->vertexIds()) {
                OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(vertexId.openObject(OdDb::kForWrite));
                if (!vertex.isNull())
                    (vertex->vertexType() == 2 || vertex->vertexType() == 3 ? fitted : kept).push_back(vertex);
            }
            // Without two vertices to run between there is nothing to smooth, and
            // the polyline is left as it was.
            if (kept.size() < 2)
                return HRT_ERROR;

            std::vector<OdGePoint2d> w;
            if (closed)
                w.assign(2, OdGePoint2d(0.0, 0.0));
            for (OdSmartPtr<OdDb2dVertex>& vertex : fitted)
                vertex->erase(true);
            for (OdSmartPtr<OdDb2dVertex>& vertex : kept) {
                vertex->setVertexType(0);
                w.emplace_back(vertex->position().x, vertex->position().y);
                if (!closed && w.size() == 1)
                    w.push_back(w.back());
            }
            if (!closed)
                w.push_back(w.back());
            polyline->setPolyType(0);
            if (closed) {
                const std::size_t n = w.size();
                w[0] = w[n - 2];
                w[1] = w[n - 1];
                const OdGePoint2d third = w[2], fourth = w[3];
                w.push_back(third);
                w.push_back(fourth);
            }

            for (OdSmartPtr<OdDb2dVertex>& vertex : kept) {
                vertex->setVertexType(1);
                vertex->setStartWidth(0.0);
                vertex->setEndWidth(0.0);
            }
            const std::vector<OdGePoint2d> g = CardinalPoints(w, SmoothingStep(stepKind), tension);
            const double tolerance = OdGeContext::gTol.equalPoint();
            if (!closed && !AppendFitVertex(*polyline, w.front()))
                return HRT_ERROR;
            for (std::size_t i = 0; i < g.size(); ++i) {
                // The closing segment comes round again: it is generated once.
                if (i > 0 && PlaneDistance(g[i], g[0]) <= tolerance)
                    break;
                if (!AppendFitVertex(*polyline, g[i]))
                    return HRT_ERROR;
            }
            if (!closed && !AppendFitVertex(*polyline, w.back()))
                return HRT_ERROR;
            return HRT_NORM;
        });
}
