/*
 * Keeps a polyline as flat vertices in the plane given by m_normal and m_elevation, each with a
 * bulge and two widths for the segment that starts there. curvePieces turns the vertices into
 * world-space lines and arcs, and subentPtr and subExplode build entities from those pieces
 * through entityOfPiece. Reading and changing a vertex by index goes through vertex(), which
 * throws on a bad index. DXF reading depends on order: code 10 opens a vertex, and the codes 40,
 * 41 and 42 after it fill that vertex.
 */
#include "platform/drawing/db/OdDbPolyline.h"

#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbLine.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeArcExtents.h"
#include "platform/drawing/OdGeCurveSeg2d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve, "LWPOLYLINE")

std::vector<CurvePiece> OdDbPolyline::curvePieces() const
{
    std::vector<CurvePiece> pieces;
    const std::size_t n = m_vertices.size();
    // A single vertex spans no segment; the test also keeps n - 1 below from wrapping round for an
    // empty polyline.
    if (n < 2)
        return pieces;
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
    const auto world = [&](const OdGePoint2d& p) { return toWorld.transformPoint(OdGePoint3d(p.x, p.y, m_elevation)); };
    const OdGeVector3d xAxis = toWorld.transformVector(OdGeVector3d(1, 0, 0));
    // A closed polyline has one more segment, from the last vertex back to the first: four
    // vertices give four segments closed and three open. The remainder in the end point's index
    // makes that wrap.
    const std::size_t segments = isClosed() ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const OdGePoint2d a = m_vertices[i].point;
        const OdGePoint2d b = m_vertices[(i + 1) % n].point;
        // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle with a
        // sweep of pi and 0 is a straight line; its sign gives the turning direction.
        const OdGeCurveSeg2d seg = OdGeCurveSeg2d::FromBulge(a, b, m_vertices[i].bulge);
        if (!seg.isArc) {
            pieces.push_back(CurvePiece::Line(world(a), world(b)));
            continue;
        }
        // A piece turns counter-clockwise about its normal: a clockwise
        // segment turns about the opposite one.
        const OdGeVector3d normal = seg.sweep > 0 ? m_normal : -m_normal;
        // The start angle is 0 for now, because angleOf needs a piece that already has its centre,
        // normal and axis. The next lines set it from point a and then recompute both end points
        // to match. The sweep is made positive since the normal now carries the direction.
        CurvePiece arc = CurvePiece::Arc(world(seg.center), normal, xAxis, seg.radius, 0.0, std::fabs(seg.sweep));
        arc.startAngle = arc.angleOf(world(a));
        arc.start = arc.startPoint();
        arc.end = arc.endPoint();
        pieces.push_back(arc);
    }
    return pieces;
}

OdSmartPtr<OdDbEntity> OdDbPolyline::subentPtr(const OdDbFullSubentPath& path) const
{
    const OdGsMarker index = path.subentId().index();
    const std::vector<CurvePiece> pieces = curvePieces();
    // Edges are numbered from 1, so index 1 is the segment leaving vertex 0. An index of 0 must be
    // stopped here, as index - 1 would otherwise run off the front of the list. A refusal gives a
    // null pointer.
    if (path.subentId().type() != OdDb::kEdgeSubentType || index < 1 || std::size_t(index) > pieces.size())
        return OdSmartPtr<OdDbEntity>();
    return entityOfPiece(pieces[std::size_t(index - 1)]);
}

OdResult OdDbPolyline::subExplode(OdArray<OdRxObjectPtr>& entitySet) const
{
    const std::vector<CurvePiece> pieces = curvePieces();
    if (pieces.empty())
        return eNotApplicable;
    // Skipped segments still count in subentPtr's numbering: for vertices A, A, B without bulges,
    // edge 2 is A to B, yet only one line comes out here.
    for (const CurvePiece& piece : pieces)
        // A segment between two vertices on one spot draws nothing.
        if (piece.isArc || piece.start != piece.end)
            entitySet.push_back(OdRxObjectPtr(entityOfPiece(piece).get()));
    return eOk;
}

OdSmartPtr<OdDbEntity> OdDbPolyline::entityOfPiece(const CurvePiece& piece) const
{
    OdSmartPtr<OdDbEntity> made;
    if (!piece.isArc) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(piece.start);
        line->setEndPoint(piece.end);
        line->setNormal(m_normal);
        made = line;
    } else {
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(piece.center);
        arc->setNormal(piece.normal);
        arc->setRadius(piece.radius);
        // The arc's own angles are measured from its plane's X axis.
        const OdGeVector3d ownX = OdGeMatrix3d::planeToWorld(piece.normal).transformVector(OdGeVector3d(1, 0, 0));
        // The piece measures its angles from the polyline's X axis, but a clockwise segment has
        // the opposite normal and may have another plane axis. Rebuilding the piece on the arc's
        // own axis lets angleOf give the start angle the arc needs.
        CurvePiece own = CurvePiece::Arc(piece.center, piece.normal, ownX, piece.radius, 0.0, piece.sweep);
        const double start = own.angleOf(piece.startPoint());
        arc->setStartAngle(start);
        // Adding the sweep keeps the end ahead of the start even past a full turn: start 3*pi/2
        // and sweep pi give 5*pi/2.
        arc->setEndAngle(start + piece.sweep);
        made = arc;
    }
    made->setPropertiesFrom(this);
    return made;
}

const OdDbPolyline::Vertex& OdDbPolyline::vertex(unsigned int index) const
{
    if (index >= m_vertices.size())
        throw OdError_InvalidIndex();
    return m_vertices[index];
}

OdDbPolyline::Vertex& OdDbPolyline::vertex(unsigned int index)
{
    if (index >= m_vertices.size())
        throw OdError_InvalidIndex();
    return m_vertices[index];
}

void OdDbPolyline::addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge, double startWidth,
                               double endWidth)
{
    assertWriteEnabled();
    Vertex v;
    v.point = point;
    v.bulge = bulge;
    v.startWidth = startWidth < 0 ? 0.0 : startWidth;
    v.endWidth = endWidth < 0 ? 0.0 : endWidth;
    // An index at or past the end appends instead of throwing, so 10 on three vertices makes the
    // new one the fourth.
    const auto at = index >= m_vertices.size() ? m_vertices.end() : m_vertices.begin() + index;
    m_vertices.insert(at, v);
}

void OdDbPolyline::removeVertexAt(unsigned int index)
{
    // Called only for its range check, which has to come before the erase and here also precedes
    // the write check.
    vertex(index);
    assertWriteEnabled();
    m_vertices.erase(m_vertices.begin() + index);
}

void OdDbPolyline::reset(bool reuse, unsigned int numVerts)
{
    assertWriteEnabled();
    // Reuse only shortens: five vertices with numVerts 3 keep the first three, while two stay two.
    // Without reuse numVerts is ignored.
    if (!reuse)
        m_vertices.clear();
    else if (numVerts < m_vertices.size())
        m_vertices.resize(numVerts);
}

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint2d& point) const
{
    point = vertex(index).point;
}

OdGePoint3d OdDbPolyline::getPointAt(unsigned int index) const
{
    const OdGePoint2d p = vertex(index).point;
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
    return toWorld.transformPoint(OdGePoint3d(p.x, p.y, m_elevation));
}

void OdDbPolyline::setPointAt(unsigned int index, const OdGePoint2d& point)
{
    vertex(index);
    assertWriteEnabled();
    vertex(index).point = point;
}

double OdDbPolyline::getBulgeAt(unsigned int index) const
{
    return vertex(index).bulge;
}

void OdDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    vertex(index);
    assertWriteEnabled();
    vertex(index).bulge = bulge;
}

void OdDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    startWidth = vertex(index).startWidth;
    endWidth = vertex(index).endWidth;
}

void OdDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    vertex(index);
    assertWriteEnabled();
    vertex(index).startWidth = startWidth;
    vertex(index).endWidth = endWidth;
}

void OdDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    // Only bit 1 means closed and the other bits stay: 128 becomes 129 and goes back to 128.
    m_flags = static_cast<std::int16_t>(closed ? (m_flags | 1) : (m_flags & ~1));
}

void OdDbPolyline::setElevation(double e)
{
    assertWriteEnabled();
    m_elevation = e;
}

void OdDbPolyline::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
}

void OdDbPolyline::setConstantWidth(double w)
{
    assertWriteEnabled();
    m_constantWidth = w;
    // The per-vertex widths are overwritten too, because those are what getWidthsAt returns.
    for (Vertex& v : m_vertices)
        v.startWidth = v.endWidth = w;
}

void OdDbPolyline::setNormal(const OdGeVector3d& n)
{
    assertWriteEnabled();
    m_normal = n;
}

OdResult OdDbPolyline::getGeomExtents(OdGeExtents3d& extents) const
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    // Has to come before the segment count, where n - 1 would wrap round for zero vertices.
    if (m_vertices.empty())
        return eNullExtents;
    extents = OdGeExtents3d();
    const std::size_t n = m_vertices.size();
    const std::size_t segments = isClosed() ? n : n - 1;
    extents.addPoint(getPointAt(0));
    for (std::size_t i = 0; i < segments; ++i)
        OdGeAddBulgeExtents(m_vertices[i].point, m_vertices[(i + 1) % n].point, m_vertices[i].bulge, m_elevation,
                            m_normal, extents);
    return eOk;
}

OdResult OdDbPolyline::transformBy(const OdGeMatrix3d& transform)
{
    // Straight segments pass this test under any scale; one bulge is enough to refuse a
    // non-uniform one, before anything has changed.
    if (!oddbIsUniformScale(transform) && !m_vertices.empty()) {
        // Bulges survive only transforms that keep circles circles.
        for (const Vertex& v : m_vertices)
            if (v.bulge != 0.0)
                return eNotApplicable;
    }
    assertWriteEnabled();
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
    OdGeVector3d n = transform.transformVector(m_normal);
    if (n.isZeroLength())
        return eNotApplicable;
    n = n.normal();
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(n);
    // Gathered apart from m_elevation, which the loop still needs to place each remaining vertex.
    // An empty polyline keeps its old elevation this way.
    double elevation = m_elevation;
    for (Vertex& v : m_vertices) {
        const OdGePoint3d w =
            transform.transformPoint(toWorld.transformPoint(OdGePoint3d(v.point.x, v.point.y, m_elevation)));
        const OdGePoint3d local = toPlane.transformPoint(w);
        v.point = OdGePoint2d(local.x, local.y);
        elevation = local.z;
    }
    // A mirroring transform reverses the turning direction of arcs, so a bulge of 1 becomes -1.
    if (transform.det() < 0)
        for (Vertex& v : m_vertices)
            v.bulge = -v.bulge;
    m_elevation = elevation;
    m_normal = n;
    return eOk;
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    static const OdString kSubclass(u"AcDbPolyline"); // made once for the many objects of a drawing
    filer->wrSubclassMarker(kSubclass);
    filer->wrInt32(90, static_cast<std::int32_t>(m_vertices.size()));
    filer->wrInt16(70, m_flags);
    // The constant width goes out before the vertices because dxfInField gives it to each vertex
    // as its starting widths.
    filer->wrDouble(43, m_constantWidth);
    filer->wrDouble(38, m_elevation);
    filer->wrDoubleOrDefault(39, m_thickness, 0.0);
    for (const Vertex& v : m_vertices) {
        filer->wrPoint2d(10, v.point);
        filer->wrDouble(40, v.startWidth);
        filer->wrDouble(41, v.endWidth);
        filer->wrDouble(42, v.bulge);
    }
    filer->wrExtrusion(210, m_normal);
}

OdResult OdDbPolyline::dxfInFields(OdDbDxfFiler* filer)
{
    // Reading appends vertices, so without this those already held would stay in front of the new
    // ones.
    m_vertices.clear();
    return OdDbEntity::dxfInFields(filer);
}

bool OdDbPolyline::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 90:
        filer->rdInt32();
        return true; // the count follows from the vertices
    case 70:
        m_flags = filer->rdInt16();
        return true;
    case 43:
        m_constantWidth = filer->rdDouble();
        return true;
    case 38:
        m_elevation = filer->rdDouble();
        return true;
    case 39:
        m_thickness = filer->rdDouble();
        return true;
    case 10: {
        Vertex v;
        v.point = filer->rdPoint2d();
        // Applies where codes 40 and 41 do not follow: after a 43 of 2, a vertex followed only by
        // a 41 of 5 gets widths 2 and 5.
        v.startWidth = v.endWidth = m_constantWidth;
        m_vertices.push_back(v);
        return true;
    }
    case 40:
    case 41:
    case 42: {
        const double value = filer->rdDouble();
        if (m_vertices.empty())
            return true; // a width or bulge before any vertex has nothing to apply to
        Vertex& v = m_vertices.back();
        (code == 40 ? v.startWidth : code == 41 ? v.endWidth : v.bulge) = value;
        return true;
    }
    case 91:
        filer->rdInt32();
        return true; // vertex identifiers are not kept
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}
