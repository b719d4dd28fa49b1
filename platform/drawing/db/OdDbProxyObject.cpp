#include "platform/drawing/db/OdDbProxyObject.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/HatchGroups.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

ODDB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, "ACAD_PROXY_OBJECT")
ODDB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, "ACAD_PROXY_ENTITY")

template <typename Base>
void OdDbProxyOf<Base>::dxfOutFields(OdDbDxfFiler* filer) const
{
    // The entity's own groups are among the kept ones.
    OdDbObject::dxfOutFields(filer);
    for (const DxfItem& item : m_groups)
        dxfWriteItem(filer, item);
}

template <typename Base>
OdResult OdDbProxyOf<Base>::dxfInFields(OdDbDxfFiler* filer)
{
    return this->dxfInKeptGroups(filer, m_groups);
}

template <typename Base>
OdRxObjectPtr OdDbProxyOf<Base>::createOfSameKind() const
{
    OdRxObjectPtr made = Base::createOfSameKind();
    if (auto* proxy = dynamic_cast<OdDbProxyOf<Base>*>(made.get()))
        proxy->setOriginalDxfName(m_dxfName);
    return made;
}

template class OdDbProxyOf<OdDbObject>;
template class OdDbProxyOf<OdDbEntity>;

namespace {

// The subclass marker of the kinds whose groups other readers find only
// behind it; null for the rest, which readers take without markers.
const char16_t* KindSubclass(const OdString& name)
{
    if (name.iCompare(OdString(u"HATCH")) == 0)
        return u"AcDbHatch";
    if (name.iCompare(OdString(u"LEADER")) == 0)
        return u"AcDbLeader";
    if (name.iCompare(OdString(u"REGION")) == 0 || name.iCompare(OdString(u"BODY")) == 0 ||
        name.iCompare(OdString(u"3DSOLID")) == 0)
        return u"AcDbModelerGeometry";
    return nullptr;
}

// The groups an entity files before its kind's own.
bool EntityLevelCode(int code)
{
    static constexpr int kCodes[] = {6, 8, 48, 60, 62, 67, 284, 347, 370, 390, 410, 420, 430, 440};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// The end of the groups an entity files before its kind's own: up to the
// kind's subclass marker, or the first group of another kind where a writer
// left the markers out.
std::size_t EntityLevelEnd(const DxfItemList& groups)
{
    std::size_t at = 0;
    if (at < groups.size() && groups[at].code == 100 && groups[at].text.iCompare(OdString(u"AcDbEntity")) == 0)
        ++at;
    while (at < groups.size() && EntityLevelCode(groups[at].code))
        ++at;
    return at;
}

bool IsSpaceOrLayout(const DxfItem& item)
{
    return item.code == 67 || item.code == 410;
}

} // namespace

namespace {

// The box of a kind made of corner points: a SOLID's and a TRACE's corners
// in the plane of their normal, a 3DFACE's corners, a LEADER's vertices.
// False for other kinds and for groups without a sound corner.
bool CornerKindExtents(const OdString& name, const DxfItemList& groups, OdGeExtents3d& extents)
{
    const bool planar = name.iCompare(OdString(u"SOLID")) == 0 || name.iCompare(OdString(u"TRACE")) == 0;
    const bool face = name.iCompare(OdString(u"3DFACE")) == 0;
    const bool leader = name.iCompare(OdString(u"LEADER")) == 0;
    if (!planar && !face && !leader)
        return false;
    OdGeMatrix3d place;
    for (const DxfItem& item : groups)
        if (planar && item.code == 210 && item.kind == DxfValueKind::Point) {
            const OdGeVector3d normal(item.x, item.y, item.z);
            if (!std::isfinite(normal.length()) || !(normal.length() > 1e-12))
                return false;
            place = OdGeMatrix3d::planeToWorld(normal / normal.length());
        }
    OdGeExtents3d box;
    for (const DxfItem& item : groups) {
        if (item.code >= 1000)
            break;
        const bool corner = leader ? item.code == 10 : item.code >= 10 && item.code <= 13;
        if (!corner || item.kind != DxfValueKind::Point)
            continue;
        if (!std::isfinite(item.x) || !std::isfinite(item.y) || !std::isfinite(item.z))
            return false;
        box.addPoint(place.transformPoint(OdGePoint3d(item.x, item.y, item.z)));
    }
    if (!box.isValidExtents())
        return false;
    extents = box;
    return true;
}

} // namespace

OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbProxyOf<OdDbEntity>::dxfInFields(filer);
    // Some writers leave the subclass markers out. Kept so, such an entity
    // would be written back without them too, and a reader of the saved
    // drawing that finds a kind's groups by its marker could not read it:
    // the markers go where a complete file has them, the entity's first, the
    // kind's before its own groups. Whatever the markers hold stays as read.
    if (const char16_t* subclass = KindSubclass(dxfName())) {
        const DxfItemList& groups = keptGroups();
        if (std::none_of(groups.begin(), groups.end(), [](const DxfItem& item) { return item.code == 100; })) {
            DxfItemList marked;
            marked.reserve(groups.size() + 2);
            marked.push_back(DxfItem::makeText(100, OdString(u"AcDbEntity")));
            std::size_t at = 0;
            for (; at < groups.size() && EntityLevelCode(groups[at].code); ++at)
                marked.push_back(groups[at]);
            marked.push_back(DxfItem::makeText(100, OdString(subclass)));
            marked.insert(marked.end(), groups.begin() + std::ptrdiff_t(at), groups.end());
            replaceKeptGroups(std::move(marked));
        }
    }
    // A data list's space and layout follow from the entity's owner, as for
    // every other kind: kept, they would be written where the owner says
    // otherwise.
    if (filer->filerType() == OdDbDwgFiler::kBagFiler) {
        DxfItemList groups = keptGroups();
        const auto end = groups.begin() + std::ptrdiff_t(EntityLevelEnd(groups));
        const auto kept = std::remove_if(groups.begin(), end, IsSpaceOrLayout);
        if (kept != end) {
            groups.erase(kept, end);
            replaceKeptGroups(std::move(groups));
        }
    }
    // Told by the hatch's subclass marker: a copy made through the groups
    // has no name of its own yet when it reads them.
    auto hatch = std::make_shared<HatchGroups>();
    m_hatch.reset();
    if (hatch->Read(keptGroups()))
        m_hatch = std::move(hatch);
    return result;
}

void OdDbProxyEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
    const DxfItemList& groups = keptGroups();
    const std::size_t entityEnd = EntityLevelEnd(groups);
    if (filer->filerType() != OdDbDwgFiler::kBagFiler ||
        std::any_of(groups.begin(), groups.begin() + std::ptrdiff_t(entityEnd), IsSpaceOrLayout)) {
        OdDbProxyOf<OdDbEntity>::dxfOutFields(filer);
        return;
    }
    OdDbObject::dxfOutFields(filer);
    // Where other kinds have them: after the entity's marker, ahead of its layer.
    const std::size_t at = !groups.empty() && groups.front().code == 100 ? 1 : 0;
    for (std::size_t i = 0; i < at; ++i)
        dxfWriteItem(filer, groups[i]);
    dxfOutSpaceAndLayout(filer);
    for (std::size_t i = at; i < groups.size(); ++i)
        dxfWriteItem(filer, groups[i]);
}

OdResult OdDbProxyEntity::getGeomExtents(OdGeExtents3d& extents) const
{
    if (!m_hatch)
        return CornerKindExtents(dxfName(), keptGroups(), extents) ? eOk : OdDbEntity::getGeomExtents(extents);
    const OdGeExtents3d box = m_hatch->WorldExtents();
    if (!box.isValidExtents())
        return eNullExtents;
    extents = box;
    return eOk;
}

namespace {

bool KeptPointIsFinite(const DxfItem& item)
{
    return item.kind == DxfValueKind::Point && std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.z);
}

void SetKeptPoint(DxfItem& item, const OdGePoint3d& p)
{
    item.x = p.x;
    item.y = p.y;
    item.z = p.z;
    item.is3d = item.is3d || p.z != 0.0;
}

// The groups of the kinds made of corner points or vertices, moved, turned,
// mirrored or scaled alike: a SOLID's and a TRACE's corners lie in the plane
// their normal (group 210) gives, a 3DFACE's corners and a LEADER's vertices
// in the drawing; a leader's normal, its direction along the text and its
// offsets turn with it. False (the groups untouched) for other kinds, for a
// transform that would distort them, and for groups holding no sound number
// where a point or size is expected.
bool TransformPointKind(const OdString& name, DxfItemList& groups, const OdGeMatrix3d& transform)
{
    const bool planar = name.iCompare(OdString(u"SOLID")) == 0 || name.iCompare(OdString(u"TRACE")) == 0;
    const bool face = name.iCompare(OdString(u"3DFACE")) == 0;
    const bool leader = name.iCompare(OdString(u"LEADER")) == 0;
    if ((!planar && !face && !leader) || !oddbIsUniformScale(transform))
        return false;
    const double scale = transform.transformVector(OdGeVector3d(1, 0, 0)).length();
    if (!std::isfinite(scale) || !(scale > 0))
        return false;
    // The kept groups start at the first subclass marker; extended data
    // (1000 on) and the groups of other applications are left alone.
    const std::size_t from = 0;
    OdGeVector3d normal(0, 0, 1);
    std::size_t normalAt = groups.size();
    for (std::size_t i = from; i < groups.size() && groups[i].code < 1000; ++i)
        if (groups[i].code == 210) {
            if (!KeptPointIsFinite(groups[i]))
                return false;
            const OdGeVector3d n(groups[i].x, groups[i].y, groups[i].z);
            if (!(n.length() > 1e-12))
                return false;
            normal = n / n.length();
            normalAt = i;
            break;
        }
    OdGeVector3d placedNormal = normal;
    OdGeMatrix3d points = transform;
    if (planar) {
        const OdGeVector3d turned = transform.transformVector(normal);
        if (!std::isfinite(turned.length()) || !(turned.length() > 0))
            return false;
        placedNormal = turned / turned.length();
        points = OdGeMatrix3d::worldToPlane(placedNormal) * transform * OdGeMatrix3d::planeToWorld(normal);
    } else if (leader) {
        const OdGeVector3d turned = transform.transformVector(normal);
        if (!std::isfinite(turned.length()) || !(turned.length() > 0))
            return false;
        placedNormal = turned / turned.length();
    }
    DxfItemList changed = groups;
    for (std::size_t i = from; i < changed.size() && changed[i].code < 1000; ++i) {
        DxfItem& item = changed[i];
        if (item.code == 102 && item.kind == DxfValueKind::Text && item.text.getLength() > 0 &&
            item.text.getAt(0) == u'{') {
            // Another application's group runs to its closing brace.
            while (i + 1 < changed.size() && !(changed[i + 1].code == 102 && changed[i + 1].text == OdString(u"}")))
                ++i;
            continue;
        }
        const bool corner = (planar || face) && item.code >= 10 && item.code <= 13;
        const bool vertex = leader && item.code == 10;
        const bool direction = leader && (item.code == 211 || item.code == 212 || item.code == 213);
        if (corner || vertex) {
            if (!KeptPointIsFinite(item))
                return false;
            SetKeptPoint(item, points.transformPoint(OdGePoint3d(item.x, item.y, item.z)));
        } else if (direction) {
            if (!KeptPointIsFinite(item))
                return false;
            const OdGeVector3d v = transform.transformVector(OdGeVector3d(item.x, item.y, item.z));
            // The direction along the text stays a unit vector.
            const OdGeVector3d kept = item.code == 211 && v.length() > 0 ? v / v.length() : v;
            SetKeptPoint(item, OdGePoint3d(kept.x, kept.y, kept.z));
        } else if (item.code == 210 && !face) {
            SetKeptPoint(item, OdGePoint3d(placedNormal.x, placedNormal.y, placedNormal.z));
        } else if ((planar && item.code == 39) || (leader && (item.code == 40 || item.code == 41))) {
            if (item.kind != DxfValueKind::Real || !std::isfinite(item.x))
                return false;
            item.x *= scale;
        }
    }
    if (normalAt == groups.size() && !face && placedNormal != OdGeVector3d(0, 0, 1)) {
        std::size_t at = from;
        while (at < changed.size() && changed[at].code < 1000)
            ++at;
        changed.insert(changed.begin() + std::ptrdiff_t(at),
                       DxfItem::makePoint(210, placedNormal.x, placedNormal.y, placedNormal.z));
    }
    groups = std::move(changed);
    return true;
}

} // namespace

OdResult OdDbProxyEntity::transformBy(const OdGeMatrix3d& transform)
{
    if (!m_hatch) {
        DxfItemList groups = keptGroups();
        if (!TransformPointKind(dxfName(), groups, transform))
            return eNotApplicable;
        assertWriteEnabled();
        replaceKeptGroups(std::move(groups));
        return eOk;
    }
    DxfItemList groups = keptGroups();
    if (!HatchGroups::Transform(groups, transform))
        return eNotApplicable;
    assertWriteEnabled();
    replaceKeptGroups(std::move(groups));
    auto hatch = std::make_shared<HatchGroups>();
    m_hatch.reset();
    if (hatch->Read(keptGroups()))
        m_hatch = std::move(hatch);
    return eOk;
}
