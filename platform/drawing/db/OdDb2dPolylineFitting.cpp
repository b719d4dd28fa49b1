// Fit types of 2D polylines and their vertices, and the B-spline fit.
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbVertex.h"

#include <algorithm>
#include <vector>

namespace {

// The first two are bits of the polyline's flags; the next two are whole values of its curve type,
// to be compared and not masked.
constexpr std::int16_t kCurveFitFlag = 2;
constexpr std::int16_t kSplineFitFlag = 4;
constexpr std::int16_t kQuadraticCurve = 5;
constexpr std::int16_t kCubicCurve = 6;

// Bits of a vertex's own flags, apart from the polyline's bits above.
constexpr std::int16_t kCurveFitVertexFlag = 1;
constexpr std::int16_t kSplineFitVertexFlag = 8;
constexpr std::int16_t kControlVertexFlag = 16;

// A point of the uniform B-spline of `degree` over `points` at `t` (de
// Boor), with the clamped knots of an open frame or the wrapped frame of a
// closed one.
OdGePoint3d SplinePoint(const std::vector<OdGePoint3d>& points, int degree, const std::vector<double>& knots, double t)
{
    const int n = static_cast<int>(points.size());
    int span = degree;
    // Finds the knot span that holds `t`. The cap at n - 1 keeps the end of the curve, where `t`
    // equals the last knots, in the last span.
    while (span < n - 1 && t >= knots[static_cast<std::size_t>(span) + 1])
        ++span;
    std::vector<OdGePoint3d> d(static_cast<std::size_t>(degree) + 1);
    for (int j = 0; j <= degree; ++j)
        d[static_cast<std::size_t>(j)] = points[static_cast<std::size_t>(j + span - degree)];
    for (int r = 1; r <= degree; ++r) {
        // Runs downwards because each point is blended with its lower neighbour, which must still
        // hold the value of the round before.
        for (int j = degree; j >= r; --j) {
            const double left = knots[static_cast<std::size_t>(j + span - degree)];
            const double right = knots[static_cast<std::size_t>(j + 1 + span - r)];
            // Repeated knots give a span of no width; zero then stands in for a division by zero.
            const double alpha = right > left ? (t - left) / (right - left) : 0.0;
            OdGePoint3d& p = d[static_cast<std::size_t>(j)];
            const OdGePoint3d& q = d[static_cast<std::size_t>(j) - 1];
            p = OdGePoint3d(q.x + alpha * (p.x - q.x), q.y + alpha * (p.y - q.y), q.z + alpha * (p.z - q.z));
        }
    }
    return d[static_cast<std::size_t>(degree)];
}

// Points along the curve, `segments` steps for each side of the frame. Needs at least two frame
// points and one segment, or the step count would be zero. The frame is taken by value because a
// closed one is lengthened here.
std::vector<OdGePoint3d> FitPoints(std::vector<OdGePoint3d> frame, int degree, int segments, bool closed)
{
    std::vector<OdGePoint3d> out;
    // Counted before the frame is wrapped: four points have three sides when open and four when
    // closed.
    const int frameSegments = static_cast<int>(frame.size()) - (closed ? 0 : 1);
    if (closed) {
        // The wrapped frame: the first `degree` points again after the last.
        for (int i = 0; i < degree; ++i)
            frame.push_back(frame[static_cast<std::size_t>(i)]);
    }
    const int n = static_cast<int>(frame.size());
    // A short open frame lowers the degree: two points give a straight line, whatever was asked
    // for.
    degree = std::min(degree, n - 1);
    std::vector<double> knots(static_cast<std::size_t>(n + degree + 1));
    for (int i = 0; i < n + degree + 1; ++i) {
        if (closed)
            knots[static_cast<std::size_t>(i)] = i;
        else
            knots[static_cast<std::size_t>(i)] = std::clamp(i - degree, 0, n - degree);
    }
    const double start = knots[static_cast<std::size_t>(degree)];
    const double end = knots[static_cast<std::size_t>(n)];
    const int count = frameSegments * segments;
    // Three open sides at 8 segments give 25 points; four closed sides give 32.
    for (int i = 0; i <= count; ++i) {
        if (closed && i == count)
            break; // the closing point is the first again
        const double t = start + (end - start) * i / count;
        out.push_back(SplinePoint(frame, degree, knots, std::min(t, end)));
    }
    return out;
}

} // namespace

void OdDbComplexPolyline::setPolylineFlags(std::int16_t flags)
{
    assertWriteEnabled();
    m_flags = flags;
}

void OdDbComplexPolyline::setCurveType(std::int16_t type)
{
    assertWriteEnabled();
    m_curveType = type;
}

// 0 is a plain polyline, 1 a curve fit, 2 a quadratic and 3 a cubic spline. The spline bit wins
// over the curve bit, and a spline whose curve type is not quadratic counts as cubic.
int OdDb2dPolyline::polyType() const
{
    if ((polylineFlags() & kSplineFitFlag) != 0)
        return curveType() == kQuadraticCurve ? 2 : 3;
    return (polylineFlags() & kCurveFitFlag) != 0 ? 1 : 0;
}

// Changes the two fit bits and the curve type, and leaves the other flags and the vertices alone.
// Types other than 1 to 3 make the polyline plain.
void OdDb2dPolyline::setPolyType(int type)
{
    std::int16_t flags = static_cast<std::int16_t>(polylineFlags() & ~(kCurveFitFlag | kSplineFitFlag));
    std::int16_t curve = 0;
    if (type == 1) {
        flags |= kCurveFitFlag;
    } else if (type == 2 || type == 3) {
        flags |= kSplineFitFlag;
        curve = type == 2 ? kQuadraticCurve : kCubicCurve;
    }
    setPolylineFlags(flags);
    setCurveType(curve);
}

// `type` is 2 or 3 and serves as the degree of the curve too. Earlier fitted vertices are replaced
// and the frame is kept as control vertices, so a second call fits the same frame anew.
OdResult OdDb2dPolyline::splineFit(int type, int segments)
{
    if ((type != 2 && type != 3) || segments < 1 || database() == nullptr)
        return eInvalidInput;
    std::vector<OdSmartPtr<OdDb2dVertex>> frame;
    std::vector<OdSmartPtr<OdDb2dVertex>> fitted;
    for (const OdDbObjectId& id : vertexIds()) {
        OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(id.openObject(OdDb::kForRead));
        if (vertex.isNull())
            continue;
        (vertex->vertexType() == 2 || vertex->vertexType() == 3 ? fitted : frame).push_back(vertex);
    }
    // Checked before anything is changed, so a frame too short leaves the polyline as it was.
    if (frame.size() < 2)
        return eInvalidInput;
    assertWriteEnabled();
    for (OdSmartPtr<OdDb2dVertex>& vertex : fitted) {
        vertex->upgradeOpen();
        vertex->erase(true);
    }
    std::vector<OdGePoint3d> points;
    for (OdSmartPtr<OdDb2dVertex>& vertex : frame) {
        vertex->upgradeOpen();
        vertex->setVertexType(1);
        points.push_back(vertex->position());
    }
    for (const OdGePoint3d& p : FitPoints(points, type, segments, isClosed())) {
        OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
        vertex->setDatabaseDefaults(database());
        vertex->setLayer(layerId());
        vertex->setPosition(p);
        vertex->setVertexType(2);
        database()->addOdDbObject(vertex, objectId());
        const OdResult appended = appendVertex(vertex);
        if (appended != eOk)
            return appended;
    }
    // Set last, once the new vertices are all in place.
    setPolyType(type);
    return eOk;
}

// 0 is a plain vertex, 1 a control point of the frame, 2 a spline point, 3 a curve-fit point. If
// several bits are set, the spline bit is taken first, then the control bit.
int OdDb2dVertex::vertexType() const
{
    if ((m_flags & kSplineFitVertexFlag) != 0)
        return 2;
    if ((m_flags & kControlVertexFlag) != 0)
        return 1;
    return (m_flags & kCurveFitVertexFlag) != 0 ? 3 : 0;
}

// Clears all three kind bits before setting at most one, so a vertex never keeps two kinds; its
// other flags stay.
void OdDb2dVertex::setVertexType(int type)
{
    assertWriteEnabled();
    std::int16_t flags =
        static_cast<std::int16_t>(m_flags & ~(kCurveFitVertexFlag | kSplineFitVertexFlag | kControlVertexFlag));
    if (type == 1)
        flags |= kControlVertexFlag;
    else if (type == 2)
        flags |= kSplineFitVertexFlag;
    else if (type == 3)
        flags |= kCurveFitVertexFlag;
    m_flags = flags;
}

void OdDb2dVertex::setStartWidth(double width)
{
    assertWriteEnabled();
    m_startWidth = width;
}

void OdDb2dVertex::setEndWidth(double width)
{
    assertWriteEnabled();
    m_endWidth = width;
}
