// The kinds the drawing keeps as their groups that are made of corner
// points: a SOLID (or TRACE) filled between its four corners, a LEADER as
// its line (or the spline through its vertices) with the arrowhead at its
// first point.
#include "platform/render/DrawingPainter.h"

#include "platform/drawing/OdGeLeaderSpline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbProxyObject.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <optional>

namespace {

// The steps a spline leader is drawn in between two of its vertices.
constexpr int kLeaderSplineSteps = 8;

// The points of one group code, in the order filed.
std::vector<OdGePoint3d> KeptPoints(const DxfItemList& groups, int code)
{
    std::vector<OdGePoint3d> points;
    for (const DxfItem& item : groups)
        if (item.code == code && item.kind == DxfValueKind::Point && std::isfinite(item.x) && std::isfinite(item.y) &&
            std::isfinite(item.z))
            points.emplace_back(item.x, item.y, item.z);
    return points;
}

std::optional<std::int64_t> KeptInteger(const DxfItemList& groups, int code)
{
    for (const DxfItem& item : groups)
        if (item.code == code && item.kind == DxfValueKind::Integer)
            return item.integer;
    return std::nullopt;
}

// Where the corners of a SOLID or TRACE lie: in the plane of their normal
// (group 210), the drawing's plan without one; false for a normal of no
// sound direction.
bool CornerPlane(const DxfItemList& groups, OdGeMatrix3d& place)
{
    const std::vector<OdGePoint3d> normal = KeptPoints(groups, 210);
    if (normal.empty())
        return true;
    const OdGeVector3d n(normal.front().x, normal.front().y, normal.front().z);
    if (!(n.length() > 1e-12))
        return false;
    place = OdGeMatrix3d::planeToWorld(n / n.length());
    return true;
}

} // namespace

bool DrawingPainter::DrawCornerKind(const OdDbProxyEntity& proxy, const OdGeMatrix3d& transform, const QColor& byBlock)
{
    const QString kind = proxy.dxfName().toQString().toUpper();
    if (kind != QLatin1String("SOLID") && kind != QLatin1String("TRACE") && kind != QLatin1String("LEADER"))
        return false;
    const DxfItemList& groups = proxy.keptGroups();
    // Kept as groups, the entity's layer and colour are there too.
    OdDbObjectId layerId = proxy.layerId();
    for (const DxfItem& item : groups)
        if (item.code == 8 && item.kind == DxfValueKind::Text && !item.text.isEmpty()) {
            layerId = LayerNamed(item.text);
            break;
        }
    if (LookOf(layerId).hidden)
        return true;
    const QColor colour =
        IndexColourOf(static_cast<int>(KeptInteger(groups, 62).value_or(proxy.colorIndex())), byBlock, layerId);
    UsePen(colour);
    Flush();
    if (kind == QLatin1String("SOLID") || kind == QLatin1String("TRACE")) {
        std::vector<OdGePoint3d> corners;
        for (const int code : {10, 11, 12, 13})
            if (const std::vector<OdGePoint3d> at = KeptPoints(groups, code); !at.empty())
                corners.push_back(at.front());
        OdGeMatrix3d place;
        if (corners.size() < 3 || !CornerPlane(groups, place))
            return false;
        // The third and fourth corners are filed crosswise: the outline runs
        // first, second, fourth, third.
        if (corners.size() == 4)
            std::swap(corners[2], corners[3]);
        QPolygonF area;
        for (const OdGePoint3d& corner : corners)
            area << Screen(place.transformPoint(corner), transform);
        m_painter.save();
        m_painter.setPen(QPen(colour, 0));
        if (!m_database || m_database->getFILLMODE() != 0)
            m_painter.setBrush(colour);
        m_painter.drawPolygon(area);
        m_painter.restore();
        return true;
    }
    if (kind == QLatin1String("LEADER")) {
        const std::vector<OdGePoint3d> vertices = KeptPoints(groups, 10);
        if (vertices.size() < 2)
            return false;
        // A spline leader (path type 1) follows the curve through its vertices.
        const bool spline = KeptInteger(groups, 72).value_or(0) == 1;
        Polyline(spline ? LeaderSplinePoints(vertices, kLeaderSplineSteps) : vertices, transform, false);
        if (KeptInteger(groups, 71).value_or(1) == 0 || !m_database)
            return true;
        // The arrowhead by the drawing's arrow size, a third as wide as long,
        // where the first segment can hold it; a spline leader's, pointing
        // along the curve, where the whole leader can.
        const double size = m_database->getDIMASZ() * (m_database->getDIMSCALE() > 0 ? m_database->getDIMSCALE() : 1.0);
        const OdGeVector3d first = vertices[0] - vertices[1];
        const double length = first.length();
        double room = length;
        if (spline)
            for (std::size_t i = 2; i < vertices.size(); ++i)
                room += vertices[i].distanceTo(vertices[i - 1]);
        if (!(size > 0) || !(length > 0) || room < size)
            return true;
        const OdGeVector3d along = first / length;
        const OdGeVector3d side(-along.y, along.x, 0);
        const OdGePoint3d back = vertices[0] - along * size;
        QPolygonF head;
        head << Screen(vertices[0], transform) << Screen(back + side * (size / 6), transform)
             << Screen(back - side * (size / 6), transform);
        m_painter.save();
        m_painter.setPen(QPen(colour, 0));
        m_painter.setBrush(colour);
        m_painter.drawPolygon(head);
        m_painter.restore();
        return true;
    }
    return false;
}
