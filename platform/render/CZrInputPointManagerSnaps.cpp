// The input-point manager's object snaps, object tracking and picks, over the
// drawing's spatial index.
#include "platform/render/CZrInputPointManagerImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbCurve.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrGeomUtils.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrCurvePointsHelper.h"
#include "platform/kernel/ZrSelectionSetHelper.h"
#include "platform/render/CZrInputContext.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/ViewVariable.h"

#include <algorithm>
#include <cmath>

namespace {

OdDbDatabase* DrawingOf(CZrDocument* document)
{
    return document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
}

// Whether an entity (in block coordinates, shown through `toWorld`) passes
// through the square around `point`: curves by their closest point, other
// entities by their box.
bool PassesThrough(const OdDbEntity* entity, const OdGeMatrix3d& toWorld, const OdGePoint3d& point, double halfSize)
{
    std::vector<CurvePiece> pieces;
    if (entity->getCurvePieces(pieces)) {
        for (const CurvePiece& piece : pieces) {
            const CurvePiece world = piece.transformedBy(toWorld);
            // Closest in plan: the point's height does not matter.
            OdGePoint3d probe = point;
            probe.z = world.isArc ? world.center.z : world.start.z;
            const OdGePoint3d on = world.closestPoint(probe);
            if (std::fabs(on.x - point.x) <= halfSize && std::fabs(on.y - point.y) <= halfSize)
                return true;
        }
        return false;
    }
    OdGeExtents3d box;
    if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
        return false;
    box.transformBy(toWorld);
    return box.minPoint().x <= point.x + halfSize && box.maxPoint().x >= point.x - halfSize &&
           box.minPoint().y <= point.y + halfSize && box.maxPoint().y >= point.y - halfSize;
}

} // namespace

std::vector<OdDbFullSubentPath> CZrInputPointManagerImpl::EntitiesInPickBox(const OdGePoint3d& point,
                                                                            double halfSize) const
{
    std::vector<OdDbFullSubentPath> found;
    OdDbDatabase* database = DrawingOf(m_document);
    if (!database)
        return found;
    const OdGeExtents3d box(OdGePoint3d(point.x - halfSize, point.y - halfSize, point.z),
                            OdGePoint3d(point.x + halfSize, point.y + halfSize, point.z));
    const OdGeMatrix3d worldToEye = m_view.GetViewingMatrix();
    // The index finds the drawing's own entities near the pick; each is taken
    // apart into what it is made of (a block reference into the entities of
    // its block, nested ones too, each with its transform), keeping what comes
    // within the corner of the pick box, then tested exactly.
    const double reach = halfSize * std::sqrt(2.0);
    for (const OdDbObjectId& id : CZrSpatialIndex::Of(database).Query(database->getActiveLayoutBTRId(), box)) {
        CZrSubentPaths parts;
        OdDbObjectIdArray start;
        start.push_back(id);
        ZrSelectionSetHelper::FilterObjectByAperture(0, &worldToEye, CZrDetailedSubentPath{OdDbFullSubentPath(start)},
                                                     ZrSelectionSetHelper::kIntoBlocks |
                                                         ZrSelectionSetHelper::kLeavesOnly,
                                                     parts, point, OdGeContext::gTol, reach, true, true);
        for (const CZrSubentPath& part : parts) {
            OdDbEntityPtr entity = OdDbEntity::cast(part.path.objectIds().back().openObject().get());
            if (!entity.isNull() && PassesThrough(entity.get(), part.transform, point, halfSize))
                found.push_back(part.path);
        }
    }
    return found;
}

const std::vector<OdDbFullSubentPath>& CZrInputPointManagerImpl::GetSelectionSet(int) const
{
    return m_picked;
}

const CZrOsnapPoint* CZrInputPointManagerImpl::GetOsnapPoint(bool compute)
{
    CZrInputContext* context = GetCurrentContext();
    if (compute) {
        std::unique_ptr<CZrOsnapPointImpl> found;
        if (m_osnapOn && m_osmode != 0 && !(m_osmode & CZrUtils::kOsnapSuppressBit)) {
            // Where the drawing is crowded (a large drawing seen whole), the
            // box narrows about the cursor until it holds few enough entities:
            // the snaps between every pair of them (intersections) would cost
            // far more than a cursor move may, and what lies nearest the
            // cursor is what the user points at.
            constexpr std::size_t kMostSnapEntities = 32;
            double half = m_aperture * m_view.PixelSize();
            std::vector<OdDbFullSubentPath> paths = EntitiesInPickBox(m_primary, half);
            while (paths.size() > kMostSnapEntities && half > m_view.PixelSize()) {
                half = std::max(half / 2, m_view.PixelSize());
                paths = EntitiesInPickBox(m_primary, half);
            }
            // Perpendicular and tangent run from the rubber band's base, else the last point.
            OdGePoint3d from;
            if (!GetBasePoint(from)) {
                CZrDatabase* database =
                    m_document ? CZrDatabase::cast(m_document->GetZrDatabase().get()).get() : nullptr;
                if (database)
                    from = database->GetLASTPOINT();
            }
            ZrOsnapNode node;
            const OsnapReach reach =
                m_primaryAtCursor ? OsnapReach::InsideTheAperture : OsnapReach::AnyPointOfTheEntities;
            if (!paths.empty() &&
                ZrCurvePointsHelper::GetClosestOsnapPoint(m_view.GetViewingMatrix(), m_osmode, paths, node, nullptr,
                                                          m_primary, from, half, reach) == 0)
                found = std::make_unique<CZrOsnapPointImpl>(node.mode, node.point, node.first, node.second);
        }
        if (context)
            context->SetOsnapPoint(std::move(found));
        else
            m_osnapOutside = std::move(found);
    }
    return context ? context->GetOsnapPoint() : m_osnapOutside.get();
}

void CZrInputPointManagerImpl::SetOsnapPoint(const CZrOsnapPoint* point)
{
    std::unique_ptr<CZrOsnapPointImpl> copy;
    if (point)
        copy = std::make_unique<CZrOsnapPointImpl>(point->GetMode(), point->GetPoint(), point->GetFirstPath(),
                                                   point->GetSecondPath());
    if (CZrInputContext* context = GetCurrentContext())
        context->SetOsnapPoint(std::move(copy));
    else
        m_osnapOutside = std::move(copy);
}

void CZrInputPointManagerImpl::SetOsnapPoint(int mode, const OdGePoint3d& point, const OdDbFullSubentPath& first,
                                             const OdDbFullSubentPath& second)
{
    const CZrOsnapPointImpl made(mode, point, first, second);
    SetOsnapPoint(&made);
}

void CZrInputPointManagerImpl::AddOtrackBasePoint(const CZrOsnapPoint& point, bool show)
{
    m_otrackBases.emplace_back(point.GetMode(), point.GetPoint(), point.GetFirstPath(), point.GetSecondPath());
    m_otrackShown.push_back(show);
}

void CZrInputPointManagerImpl::ForgetOtrackBasePoints()
{
    m_otrackBases.clear();
    m_otrackShown.clear();
    m_shownOtrack.reset();
    m_shownOtrackCurves.clear();
}

void CZrInputPointManagerImpl::UpdateRunningTracking()
{
    // Object tracking runs while the tracking switch of the status bar
    // (DYNASNAP bit 16) is on; the snaps that track (extension, parallel)
    // follow OSMODE whatever the switch says.
    const bool tracking = (ViewVariable(DrawingOf(m_document), u"DYNASNAP", 63) & 16) != 0;
    const bool wasOn = m_otrackOn;
    m_otrackOn = m_otrackOn && tracking;
    std::unique_ptr<CZrOsnapPointImpl> point;
    std::unique_ptr<CZrOtrackCurve> first, second;
    const bool found = GetOtrackPointAndCurves(point, first, second);
    m_otrackOn = wasOn;
    if (!found)
        return;
    m_hitTest.SetFinalPoint(point->GetPoint());
    for (const std::unique_ptr<CZrOtrackCurve>* curve : {&first, &second})
        if (*curve)
            m_shownOtrackCurves.push_back(**curve);
    m_shownOtrack = std::move(point);
}

bool CZrInputPointManagerImpl::GetOtrackPoint(OdGePoint3d& point)
{
    std::unique_ptr<CZrOsnapPointImpl> found;
    std::unique_ptr<CZrOtrackCurve> first, second;
    if (!GetOtrackPointAndCurves(found, first, second))
        return false;
    point = found->GetPoint();
    return true;
}

bool CZrInputPointManagerImpl::GetOtrackPointAndCurves(std::unique_ptr<CZrOsnapPointImpl>& point,
                                                       std::unique_ptr<CZrOtrackCurve>& first,
                                                       std::unique_ptr<CZrOtrackCurve>& second)
{
    point.reset();
    first.reset();
    second.reset();
    OdDbDatabase* database = DrawingOf(m_document);
    if (!database || !m_osnapOn)
        return false;
    const double half = m_aperture * m_view.PixelSize();
    double best = half;
    const auto offer = [&](int mode, const OdGePoint3d& from, const OdGeVector3d& direction,
                           const OdDbFullSubentPath& path) {
        const double dd = direction.dotProduct(direction);
        if (dd == 0.0)
            return;
        const OdGePoint3d foot = from + direction * ((m_primary - from).dotProduct(direction) / dd);
        const double d = foot.distanceTo(m_primary);
        if (d > best)
            return;
        best = d;
        point = std::make_unique<CZrOsnapPointImpl>(mode, foot, path);
        first = std::make_unique<CZrOtrackCurve>(CZrOtrackCurve{mode, from, direction});
    };
    if (m_osmode & CZrUtils::ConvertToOSMODE(13)) {
        // Extension: a line of the drawing taken on beyond one of its ends. The
        // ends are the tracking points, so only the extension counts, not the line.
        const OdGeExtents3d everywhere(OdGePoint3d(-1e300, -1e300, -1e300), OdGePoint3d(1e300, 1e300, 1e300));
        for (const OdDbObjectId& id : CZrSpatialIndex::Of(database).Query(database->getModelSpaceId(), everywhere)) {
            OdDbLinePtr line = OdDbLine::cast(id.openObject().get());
            if (line.isNull())
                continue;
            const OdGeVector3d along = line->endPoint() - line->startPoint();
            const double dd = along.dotProduct(along);
            if (dd == 0.0)
                continue;
            const double t = (m_primary - line->startPoint()).dotProduct(along) / dd;
            if (t > 1.0)
                offer(13, line->endPoint(), along, OdDbFullSubentPath(OdDbObjectIdArray{id}));
            else if (t < 0.0)
                offer(13, line->startPoint(), -along, OdDbFullSubentPath(OdDbObjectIdArray{id}));
        }
    }
    OdGePoint3d base;
    if ((m_osmode & CZrUtils::ConvertToOSMODE(14)) && GetBasePoint(base)) {
        // Parallel: through the base point along an acquired line.
        for (const CZrOsnapPointImpl& acquired : m_otrackBases) {
            if (acquired.GetFirstPath().isEmpty())
                continue;
            try {
                OdDbEntityPtr entity = CZrGeomUtils::OpenEntityAtPath(acquired.GetFirstPath());
                OdDbLinePtr line = OdDbLine::cast(entity.get());
                if (!line.isNull())
                    offer(14, base, line->endPoint() - line->startPoint(), acquired.GetFirstPath());
            } catch (const OdError&) {
            }
        }
    }
    if (m_otrackOn) {
        // Lined up with an acquired point, across or up the plan; where two
        // such lines of different points cross, on both.
        struct Alignment
        {
            std::size_t base;
            CZrOtrackCurve curve;
        };
        std::vector<Alignment> alignments;
        for (std::size_t i = 0; i < m_otrackBases.size(); ++i)
            for (const OdGeVector3d& direction : {OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0)})
                alignments.push_back({i, {m_otrackBases[i].GetMode(), m_otrackBases[i].GetPoint(), direction}});
        for (const Alignment& a : alignments)
            offer(a.curve.mode, a.curve.from, a.curve.direction, m_otrackBases[a.base].GetFirstPath());
        for (const Alignment& across : alignments) {
            if (across.curve.direction.x == 0.0)
                continue;
            for (const Alignment& up : alignments) {
                if (up.curve.direction.y == 0.0 || up.base == across.base)
                    continue;
                const OdGePoint3d crossing(up.curve.from.x, across.curve.from.y, across.curve.from.z);
                if (std::fabs(crossing.x - m_primary.x) > half || std::fabs(crossing.y - m_primary.y) > half)
                    continue;
                point = std::make_unique<CZrOsnapPointImpl>(across.curve.mode, crossing);
                first = std::make_unique<CZrOtrackCurve>(across.curve);
                second = std::make_unique<CZrOtrackCurve>(up.curve);
                return true;
            }
        }
    }
    return point != nullptr;
}
