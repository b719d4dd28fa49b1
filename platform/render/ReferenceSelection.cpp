#include "platform/render/ReferenceSelection.h"

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/db/KeptBlockMeasures.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/render/CZrSelectionShapeTests.h"
#include "platform/render/OpenBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Block references nest; a drawing whose blocks reference each other in a
// ring would otherwise never end (the depth the selection shape follows).
constexpr std::size_t kMaxNesting = 32;
// The entities one walk meets at most before the references it has not
// entered decide by their boxes.
constexpr std::size_t kMostEntities = std::size_t(1) << 18;

// A walk through what a reference shows: each reference, the outermost one
// too, is offered with the box of what it shows before it is walked into,
// and each entity that is no reference is offered by itself.
class ContentsWalk
{
public:
    enum class Look
    {
        Enter,
        Pass,
        Stop
    };

    explicit ContentsWalk(bool withAttributes) : m_withAttributes(withAttributes) {}
    virtual ~ContentsWalk() = default;

    void Run(const OdDbBlockReference& reference, const OdGeMatrix3d& transform) { Reference(reference, transform); }

protected:
    // `box` bounds in plan what the reference shows unless `unbounded`;
    // `spent` once the walk may meet no more entities (Enter then passes).
    virtual Look AtReference(const OdGeExtents3d& box, bool unbounded, bool spent) = 0;
    // An entity carried into the world by `transform`, at Path(); false stops.
    virtual bool AtEntity(const OdDbEntity& entity, const OdGeMatrix3d& transform) = 0;
    // The ids from below the outermost reference down to the entity in hand.
    const std::vector<OdDbObjectId>& Path() const { return m_path; }

private:
    void Reference(const OdDbBlockReference& reference, const OdGeMatrix3d& transform);
    void BoxOf(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, OdGeExtents3d& box,
               bool& unbounded) const;

    bool m_withAttributes;
    OpenBlocks m_open;
    std::vector<OdDbObjectId> m_path;
    std::size_t m_left = kMostEntities;
    bool m_stopped = false;
};

void ContentsWalk::BoxOf(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, OdGeExtents3d& box,
                         bool& unbounded) const
{
    box = OdGeExtents3d();
    const std::optional<BlockMeasure> measure = KeptBlockMeasure(reference.blockTableRecord());
    unbounded = !measure || measure->unbounded;
    if (!measure)
        return;
    OdGeExtents3d shown = measure->shown;
    box.addExt(shown.transformBy(transform * reference.blockTransform()));
    if (!m_withAttributes)
        return;
    for (const OdDbObjectId& id : reference.attributeIds()) {
        OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject());
        OdGeExtents3d text;
        if (attribute.isNull())
            continue;
        if (attribute->getGeomExtents(text) == eOk && text.isValidExtents())
            box.addExt(text.transformBy(transform));
        else
            unbounded = true;
    }
}

void ContentsWalk::Reference(const OdDbBlockReference& reference, const OdGeMatrix3d& transform)
{
    const OdDbObjectId blockId = reference.blockTableRecord();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (block.isNull() || !m_open.Enter(blockId, kMaxNesting))
        return;
    OdGeExtents3d box;
    bool unbounded = false;
    BoxOf(reference, transform, box, unbounded);
    const Look look = AtReference(box, unbounded, m_left == 0);
    if (look == Look::Stop)
        m_stopped = true;
    if (look != Look::Enter || m_left == 0) {
        m_open.Leave();
        return;
    }
    const OdGeMatrix3d inner = transform * reference.blockTransform();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done() && !m_stopped; it->step()) {
        OdDbEntityPtr child = OdDbEntity::cast(it->entity());
        if (child.isNull())
            continue;
        if (m_left > 0)
            --m_left;
        m_path.push_back(it->objectId());
        if (const OdDbBlockReference* nested = OdDbBlockReference::cast(child).get())
            Reference(*nested, inner);
        else if (!AtEntity(*child, inner))
            m_stopped = true;
        m_path.pop_back();
    }
    m_open.Leave();
    if (!m_withAttributes)
        return;
    for (const OdDbObjectId& id : reference.attributeIds()) {
        OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject());
        if (m_stopped)
            break;
        if (attribute.isNull())
            continue;
        m_path.push_back(id);
        m_stopped = !AtEntity(*attribute, transform);
        m_path.pop_back();
    }
}

// The box tests below are exact but for a margin of rounding: the shape's
// own tests allow for a border whose length is that of the figure, which a
// window around a drawing a trillion units long makes wider than the gaps
// between its copies.

// The margin: a few units in the last place of the largest coordinate.
double RoundingMargin(const OdGeExtents3d& box, const std::vector<OdGePoint2d>& figure)
{
    double largest = 1.0;
    for (const OdGePoint3d& p : {box.minPoint(), box.maxPoint()})
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    for (const OdGePoint2d& p : figure)
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    return 16 * std::numeric_limits<double>::epsilon() * largest;
}

// Whether the segment a-b meets the box in plan grown by `grow` on every
// side (the segment cut to the box, Liang-Barsky).
bool SegmentMeetsBox(const OdGePoint2d& a, const OdGePoint2d& b, const OdGeExtents3d& box, double grow)
{
    double from = 0.0, to = 1.0;
    // Keeps the part of the segment where p * t <= q.
    const auto keep = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        return from <= to;
    };
    const double dx = b.x - a.x, dy = b.y - a.y;
    return keep(-dx, a.x - (box.minPoint().x - grow)) && keep(dx, box.maxPoint().x + grow - a.x) &&
           keep(-dy, a.y - (box.minPoint().y - grow)) && keep(dy, box.maxPoint().y + grow - a.y);
}

// Whether some side of the figure (a closed polygon, or an open chain for a
// fence) meets the box, with the margin.
bool FigureMeetsBox(const OdGeExtents3d& box, ReferenceSelection::Area area, const std::vector<OdGePoint2d>& figure)
{
    const double grow = RoundingMargin(box, figure);
    const std::size_t sides = area == ReferenceSelection::Area::Fence ? figure.size() - 1 : figure.size();
    for (std::size_t i = 0; i < sides; ++i)
        if (SegmentMeetsBox(figure[i], figure[(i + 1) % figure.size()], box, grow))
            return true;
    return figure.size() == 1 && SegmentMeetsBox(figure[0], figure[0], box, grow);
}

OdGePoint2d MiddleOf(const OdGeExtents3d& box)
{
    return OdGePoint2d((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2);
}

// Whether all the box holds lies strictly inside the area's polygon: no side
// meets the box, and the box lies inside rather than around or beside it.
bool BoxInside(const OdGeExtents3d& box, const std::vector<OdGePoint2d>& polygon)
{
    return polygon.size() >= 3 && !FigureMeetsBox(box, ReferenceSelection::Area::Crossing, polygon) &&
           ZrSelectionShapes::PointInPolygon(polygon, MiddleOf(box));
}

// Whether nothing the box holds can meet the area: no side meets the box,
// and a polygon does not hold it.
bool BoxApart(const OdGeExtents3d& box, ReferenceSelection::Area area, const std::vector<OdGePoint2d>& figure)
{
    if (figure.empty())
        return true;
    if (FigureMeetsBox(box, area, figure))
        return false;
    return area == ReferenceSelection::Area::Fence || figure.size() < 3 ||
           !ZrSelectionShapes::PointInPolygon(figure, MiddleOf(box));
}

double PlanDistance(const OdGeExtents3d& box, const OdGePoint2d& p)
{
    const double dx = std::max({box.minPoint().x - p.x, p.x - box.maxPoint().x, 0.0});
    const double dy = std::max({box.minPoint().y - p.y, p.y - box.maxPoint().y, 0.0});
    return std::hypot(dx, dy);
}

class AreaTest : public ContentsWalk
{
public:
    AreaTest(ReferenceSelection::Area area, const std::vector<OdGePoint2d>& figure)
        : ContentsWalk(true), m_area(area), m_figure(figure)
    {}

    bool Taken() const { return m_area == ReferenceSelection::Area::Inside ? m_any && m_inside : m_meets; }

protected:
    Look AtReference(const OdGeExtents3d& box, bool unbounded, bool spent) override
    {
        using ReferenceSelection::Area;
        if (!unbounded) {
            if (!box.isValidExtents())
                return Look::Pass; // it shows nothing
            if (m_area != Area::Fence && BoxInside(box, m_figure)) {
                m_any = true;
                m_meets = true;
                return m_area == Area::Inside ? Look::Pass : Look::Stop;
            }
            if (BoxApart(box, m_area, m_figure)) {
                m_inside = false;
                return m_area == Area::Inside ? Look::Stop : Look::Pass;
            }
        }
        if (spent) {
            // Its box meets the area, and what it holds is not known.
            m_inside = false;
            m_meets = true;
            return Look::Stop;
        }
        return Look::Enter;
    }
    bool AtEntity(const OdDbEntity& entity, const OdGeMatrix3d& transform) override
    {
        using ReferenceSelection::Area;
        const CZrSelectionShape shape = CZrSelectionShape::Of(&entity, transform);
        if (shape.IsEmpty())
            return true;
        m_any = true;
        switch (m_area) {
        case Area::Inside:
            m_inside = shape.IsInside(m_figure);
            return m_inside;
        case Area::Crossing:
            m_meets = shape.Crosses(m_figure);
            return !m_meets;
        case Area::Fence:
            m_meets = shape.MeetsFence(m_figure);
            return !m_meets;
        }
        return true;
    }

private:
    ReferenceSelection::Area m_area;
    const std::vector<OdGePoint2d>& m_figure;
    bool m_any = false;
    bool m_inside = true;
    bool m_meets = false;
};

class NearestEntity : public ContentsWalk
{
public:
    NearestEntity(const OdGePoint2d& point, double reach) : ContentsWalk(true), m_point(point), m_reach(reach) {}
    double Distance() const { return m_best; }

protected:
    Look AtReference(const OdGeExtents3d& box, bool unbounded, bool spent) override
    {
        if (unbounded)
            return spent ? Look::Pass : Look::Enter;
        if (!box.isValidExtents())
            return Look::Pass;
        const double distance = PlanDistance(box, m_point);
        if (distance > m_reach || distance >= m_best)
            return Look::Pass;
        if (spent) {
            m_best = distance;
            return Look::Pass;
        }
        return Look::Enter;
    }
    bool AtEntity(const OdDbEntity& entity, const OdGeMatrix3d& transform) override
    {
        m_best = std::min(m_best, CZrSelectionShape::Of(&entity, transform).PickDistance(m_point, m_reach));
        return m_best > 0.0;
    }

private:
    OdGePoint2d m_point;
    double m_reach;
    double m_best = std::numeric_limits<double>::infinity();
};

class TakenInside : public ContentsWalk
{
public:
    TakenInside(ReferenceSelection::Area area, const std::vector<OdGePoint2d>& figure,
                std::vector<CZrEntityData>& found)
        : ContentsWalk(false), m_area(area), m_figure(figure), m_found(found)
    {}

protected:
    Look AtReference(const OdGeExtents3d& box, bool unbounded, bool spent) override
    {
        if (!unbounded && (!box.isValidExtents() || BoxApart(box, m_area, m_figure)))
            return Look::Pass;
        return spent ? Look::Pass : Look::Enter;
    }
    bool AtEntity(const OdDbEntity& entity, const OdGeMatrix3d& transform) override
    {
        using ReferenceSelection::Area;
        const CZrSelectionShape shape = CZrSelectionShape::Of(&entity, transform);
        const bool taken = m_area == Area::Fence      ? shape.MeetsFence(m_figure)
                           : m_area == Area::Crossing ? shape.Crosses(m_figure)
                                                      : shape.IsInside(m_figure);
        if (taken)
            m_found.push_back({Path(), transform});
        return true;
    }

private:
    ReferenceSelection::Area m_area;
    const std::vector<OdGePoint2d>& m_figure;
    std::vector<CZrEntityData>& m_found;
};

class NearestInside : public ContentsWalk
{
public:
    NearestInside(const OdGePoint2d& point, double aperture, double within)
        : ContentsWalk(false), m_point(point), m_aperture(aperture), m_best(within)
    {}
    bool Found() const { return m_found; }
    const CZrEntityData& Nearest() const { return m_nearest; }
    double Distance() const { return m_best; }

protected:
    Look AtReference(const OdGeExtents3d& box, bool unbounded, bool spent) override
    {
        if (!unbounded) {
            if (!box.isValidExtents())
                return Look::Pass;
            const double distance = PlanDistance(box, m_point);
            if (distance > m_aperture || distance > m_best)
                return Look::Pass;
        }
        return spent ? Look::Pass : Look::Enter;
    }
    bool AtEntity(const OdDbEntity& entity, const OdGeMatrix3d& transform) override
    {
        const double distance = CZrSelectionShape::Of(&entity, transform).PickDistance(m_point, m_aperture);
        if (distance <= m_aperture && distance <= m_best) {
            m_nearest = {Path(), transform};
            m_best = distance;
            m_found = true;
        }
        return true;
    }

private:
    OdGePoint2d m_point;
    double m_aperture;
    double m_best;
    bool m_found = false;
    CZrEntityData m_nearest;
};

} // namespace

bool ReferenceSelection::Takes(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, Area area,
                               const std::vector<OdGePoint2d>& figure)
{
    if (area != Area::Fence && figure.size() < 3)
        return false;
    AreaTest test(area, figure);
    test.Run(reference, transform);
    return test.Taken();
}

double ReferenceSelection::DistanceTo(const OdDbBlockReference& reference, const OdGeMatrix3d& transform,
                                      const OdGePoint2d& point, double reach)
{
    NearestEntity nearest(point, reach);
    nearest.Run(reference, transform);
    return nearest.Distance();
}

void ReferenceSelection::CollectTaken(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, Area area,
                                      const std::vector<OdGePoint2d>& figure, std::vector<CZrEntityData>& found)
{
    TakenInside taken(area, figure, found);
    taken.Run(reference, transform);
}

bool ReferenceSelection::FindNearest(const OdDbBlockReference& reference, const OdGeMatrix3d& transform,
                                     const OdGePoint2d& point, double aperture, CZrEntityData& nearest,
                                     double& distance)
{
    NearestInside walk(point, aperture, distance);
    walk.Run(reference, transform);
    if (!walk.Found())
        return false;
    nearest = walk.Nearest();
    distance = walk.Distance();
    return true;
}
