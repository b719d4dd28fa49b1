// Curve questions of add-ons by entity name: each position asks one query of
// the platform's curve class. Points are world coordinates both ways.
#include "addon_api/CHRTWrapper.h"

#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/OdDbCurve.h"

namespace {

// A missing point counts as the origin instead of failing the call. The coordinates are copied, so
// a caller may pass the same array as input and output.
OdGePoint3d PointOf(const double* given)
{
    return given ? OdGePoint3d(given[0], given[1], given[2]) : OdGePoint3d(0, 0, 0);
}

void WritePoint(double* out, const OdGePoint3d& point)
{
    out[0] = point.x;
    out[1] = point.y;
    out[2] = point.z;
}

void WriteVector(double* out, const OdGeVector3d& vector)
{
    out[0] = vector.x;
    out[1] = vector.y;
    out[2] = vector.z;
}

} // namespace

// Runs `query` on the named curve. A missing output, a name that does not
// convert or a failing query give kError; an object that is no curve gives
// kNormal and is left alone.
template <class Query>
static int32_t AskCurve(CZrAPIImpl& api, const hrt_name name, const void* output, Query query)
{
    // Each curve question passes through here. The curve is open for reading only while the query
    // runs, and exceptions from the platform end here as HRT_ERROR.
    api.ResetErrno();
    if (api.GetDatabaseIfAny() == nullptr || output == nullptr || name == nullptr)
        return HRT_ERROR;
    try {
        OdDbObjectId id;
        // A name may convert and still give a null id, so both are tested before anything is
        // opened.
        if (CZrAPI::GetObjectId(id, name) != HRT_NORM || id.isNull())
            return HRT_ERROR;
        OdDbCurvePtr curve = OdDbCurve::cast(id.openObject(OdDb::kForRead));
        // The cast is null for an object that is no curve. Since the answer is HRT_NORM with the
        // output unwritten, a caller who must notice this has to preset the output.
        if (curve.isNull())
            return HRT_NORM;
        // The platform's own result code is folded into two answers; which error it was is not
        // kept.
        return query(*curve) == eOk ? HRT_NORM : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

// A value of the curve's, written out through `write` only when the curve
// could give it.
template <class Value, class Query, class Write>
static int32_t AskCurveValue(CZrAPIImpl& api, const hrt_name name, double* out, Query query, Write write)
{
    // The raw output pointer goes along only for the null test in AskCurve; the write itself
    // happens in here.
    return AskCurve(api, name, out, [&](const OdDbCurve& curve) {
        // The query fills a local value, so a query that fails halfway cannot leave a partly
        // written point with the caller.
        Value value{};
        const OdResult result = query(curve, value);
        if (result == eOk)
            write(out, value);
        return result;
    });
}

// The three forms below fix the value type and the way it is written: one double, or three doubles
// in x, y, z order.
template <class Query>
static int32_t AskCurveReal(CZrAPIImpl& api, const hrt_name name, double* out, Query query)
{
    return AskCurveValue<double>(api, name, out, query, [](double* to, double value) { *to = value; });
}

template <class Query>
static int32_t AskCurvePoint(CZrAPIImpl& api, const hrt_name name, double* out, Query query)
{
    return AskCurveValue<OdGePoint3d>(api, name, out, query, WritePoint);
}

template <class Query>
static int32_t AskCurveVector(CZrAPIImpl& api, const hrt_name name, double* out, Query query)
{
    return AskCurveValue<OdGeVector3d>(api, name, out, query, WriteVector);
}

// For properties that cannot fail: the answer is written as 1 or 0 directly and eOk is returned,
// so only the checks in AskCurve or an exception can give an error.
template <class Property>
static int32_t AskCurveFlag(CZrAPIImpl& api, const hrt_name name, int32_t* out, Property property)
{
    return AskCurve(api, name, out, [&](const OdDbCurve& curve) {
        *out = property(curve) ? 1 : 0;
        return eOk;
    });
}

int32_t CZrAPIImpl::GetCurveArea(const hrt_name name, double* area)
{
    return AskCurveReal(*this, name, area, [](const OdDbCurve& c, double& v) { return c.getArea(v); });
}

// A nonzero extend lets the platform look beyond the curve's ends; with 0 the answer stays on the
// curve itself.
int32_t CZrAPIImpl::GetClosestPointTo(const hrt_name name, const hrt_point point, int32_t extend, hrt_point out)
{
    const OdGePoint3d given = PointOf(point);
    return AskCurvePoint(*this, name, out, [&](const OdDbCurve& c, OdGePoint3d& p) {
        return c.getClosestPointTo(given, p, extend != 0);
    });
}

int32_t CZrAPIImpl::GetClosestPointInDirection(const hrt_name name, const hrt_point point, const hrt_point direction,
                                               int32_t extend, hrt_point out)
{
    // Both inputs are copied before the query, so the output may share an array with either of
    // them.
    const OdGePoint3d given = PointOf(point);
    const OdGePoint3d along = PointOf(direction);
    // A direction has the same three-double layout as a point, so it is read as one and turned
    // into a vector; a missing direction therefore becomes the zero vector.
    const OdGeVector3d vector(along.x, along.y, along.z);
    return AskCurvePoint(*this, name, out, [&](const OdDbCurve& c, OdGePoint3d& p) {
        return c.getClosestPointTo(given, vector, p, extend != 0);
    });
}

int32_t CZrAPIImpl::GetDistAtParam(const hrt_name name, double param, double* dist)
{
    return AskCurveReal(*this, name, dist, [&](const OdDbCurve& c, double& v) { return c.getDistAtParam(param, v); });
}

int32_t CZrAPIImpl::GetDistAtPoint(const hrt_name name, const hrt_point point, double* dist)
{
    // A null point is not refused but asked about as (0, 0, 0); whether that lies on the curve is
    // for the platform's query to decide.
    const OdGePoint3d given = PointOf(point);
    return AskCurveReal(*this, name, dist, [&](const OdDbCurve& c, double& v) { return c.getDistAtPoint(given, v); });
}

int32_t CZrAPIImpl::GetEndParam(const hrt_name name, double* param)
{
    return AskCurveReal(*this, name, param, [](const OdDbCurve& c, double& v) { return c.getEndParam(v); });
}

int32_t CZrAPIImpl::GetEndPoint(const hrt_name name, hrt_point point)
{
    return AskCurvePoint(*this, name, point, [](const OdDbCurve& c, OdGePoint3d& p) { return c.getEndPoint(p); });
}

int32_t CZrAPIImpl::GetStartParam(const hrt_name name, double* param)
{
    return AskCurveReal(*this, name, param, [](const OdDbCurve& c, double& v) { return c.getStartParam(v); });
}

int32_t CZrAPIImpl::GetStartPoint(const hrt_name name, hrt_point point)
{
    return AskCurvePoint(*this, name, point, [](const OdDbCurve& c, OdGePoint3d& p) { return c.getStartPoint(p); });
}

int32_t CZrAPIImpl::GetParamAtDist(const hrt_name name, double dist, double* param)
{
    return AskCurveReal(*this, name, param, [&](const OdDbCurve& c, double& v) { return c.getParamAtDist(dist, v); });
}

// A distance the curve does not reach is the platform's to refuse; the refusal arrives as
// HRT_ERROR with the point unchanged.
int32_t CZrAPIImpl::GetPointAtDist(const hrt_name name, double dist, hrt_point point)
{
    return AskCurvePoint(*this, name, point,
                         [&](const OdDbCurve& c, OdGePoint3d& p) { return c.getPointAtDist(dist, p); });
}

int32_t CZrAPIImpl::GetPointAtParam(const hrt_name name, double param, hrt_point point)
{
    return AskCurvePoint(*this, name, point,
                         [&](const OdDbCurve& c, OdGePoint3d& p) { return c.getPointAtParam(param, p); });
}

int32_t CZrAPIImpl::GetParamAtPoint(const hrt_name name, const hrt_point point, double* param)
{
    // The point is read before the curve is opened, as in the other queries that take one.
    const OdGePoint3d given = PointOf(point);
    return AskCurveReal(*this, name, param, [&](const OdDbCurve& c, double& v) { return c.getParamAtPoint(given, v); });
}

// The derivative is a vector, not a location: its three components are written as they come, with
// no base point added. GetSecondDeriv does the same.
int32_t CZrAPIImpl::GetFirstDeriv(const hrt_name name, double param, hrt_point vector)
{
    return AskCurveVector(*this, name, vector,
                          [&](const OdDbCurve& c, OdGeVector3d& d) { return c.getFirstDeriv(param, d); });
}

int32_t CZrAPIImpl::GetSecondDeriv(const hrt_name name, double param, hrt_point vector)
{
    return AskCurveVector(*this, name, vector,
                          [&](const OdDbCurve& c, OdGeVector3d& d) { return c.getSecondDeriv(param, d); });
}

// For an object that is no curve the flag keeps the caller's value, so 0 in it means "not closed"
// only if the object is known to be a curve.
int32_t CZrAPIImpl::IsCurveClosed(const hrt_name name, int32_t* closed)
{
    return AskCurveFlag(*this, name, closed, [](const OdDbCurve& c) { return c.isClosed(); });
}

int32_t CZrAPIImpl::IsCurvePeriodic(const hrt_name name, int32_t* periodic)
{
    return AskCurveFlag(*this, name, periodic, [](const OdDbCurve& c) { return c.isPeriodic(); });
}

int32_t CZrAPIImpl::IsCurvePlanar(const hrt_name name, int32_t* planar)
{
    return AskCurveFlag(*this, name, planar, [](const OdDbCurve& c) { return c.isPlanar(); });
}
