/*
 * Fills and edits an ordered set of entity ids from picks, windows, polygons, fences and stored
 * lists. Each selection gathers Found items and passes them to Apply, which filters them, then
 * adds, removes or counts them by the set's mode between the start and end notifications. Ids
 * enter and leave through Insert and Erase, which work on the order in m_ids, the lookup in
 * m_members and the nested paths in m_entityData together. The counters describe the latest run,
 * and PrintResults reads them afterwards. The filter list is a borrowed pointer that must stay
 * valid while a selection uses it.
 */
#include "platform/render/CZrSelectionSetImpl.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbGroup.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/kernel/CZrAPI.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrUserIO.h"
#include "platform/render/CZrSelectionShapeTests.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/ReferenceSelection.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const std::string kPreviousKey = "CZrPreviousSelection";

// Selection methods as the selection data records them.
enum Method
{
    // These values leave the file as plain ints through OnSelectionStarted and GetSelectionData,
    // so renumbering them changes what derived sets and readers of the selection data see.
    kPick = 1,
    kWindow = 2,
    kCrossing = 3,
    kWindowPolygon = 4,
    kCrossingPolygon = 5,
    kFence = 6,
    kAll = 7,
    kLast = 8,
    kPrevious = 9,
    kGroup = 10,
    kList = 11
};

// The drawing's previous selection, kept with the drawing.
class PreviousSelection : public OdRxObject
{
public:
    std::vector<OdDbObjectId> ids;
    // Tells a remembered but empty selection from one never remembered; SelectPrevious fails only
    // in the second case.
    bool valid = false;
};

// Finds the record attached to the drawing, or attaches a new one when create is set. Null means
// no drawing, or no record and no wish to make one. The caller does not own the result.
PreviousSelection* PreviousOf(OdDbDatabase* database, bool create)
{
    if (!database)
        return nullptr;
    // The static_cast checks nothing, so no other type of object may ever be attached under this
    // key.
    if (OdRxObject* kept = database->attachment(kPreviousKey))
        return static_cast<PreviousSelection*>(kept);
    if (!create)
        return nullptr;
    OdSmartPtr<PreviousSelection> made = OdRxObjectImpl<PreviousSelection>::createObject();
    database->setAttachment(kPreviousKey, OdRxObjectPtr(made.get()));
    return made.get();
}

OdDbDatabase* DatabaseOf(CZrDocument* document)
{
    // Null for a missing document, and also when the document's database is not an OdDbDatabase;
    // callers treat both as having nothing to select from.
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

bool IsLive(const OdDbObjectId& id)
{
    return !id.isNull() && !id.isErased();
}

OdGeExtents3d BoxAround(const std::vector<OdGePoint3d>& points, double grow = 0.0)
{
    OdGeExtents3d box;
    for (const OdGePoint3d& p : points)
        box.addPoint(p);
    // Only X and Y grow, since picking works in plan. The point (10, 20) with grow 3 gives a box
    // from (7, 17) to (13, 23). A box without points is left as it is, because it has no corners
    // to move.
    if (grow > 0 && box.isValidExtents())
        box.set(box.minPoint() - OdGeVector3d(grow, grow, 0), box.maxPoint() + OdGeVector3d(grow, grow, 0));
    return box;
}

} // namespace

CZrSelectionSetImpl::CZrSelectionSetImpl(CZrDocument* document, bool) : m_document(document) {}

CZrSelectionSetImpl::~CZrSelectionSetImpl() = default;

OdArray<OdDbObjectId> CZrSelectionSetImpl::GetIdArray() const
{
    OdArray<OdDbObjectId> ids;
    ids.assign(m_ids.begin(), m_ids.end());
    return ids;
}

OdDbObjectId CZrSelectionSetImpl::GetId(int index) const
{
    // An index out of range answers a null id rather than failing, so callers can probe without
    // checking the length.
    return index >= 0 && index < GetLength() ? m_ids[std::size_t(index)] : OdDbObjectId();
}

OdDbDatabase* CZrSelectionSetImpl::GetDatabase() const
{
    return DatabaseOf(m_document);
}

CZrDatabase* CZrSelectionSetImpl::GetZrDatabase() const
{
    return dynamic_cast<CZrDatabase*>(GetDatabase());
}

// Adds an id without testing it. Callers must have ruled out a null id and an existing member, or
// m_ids would hold the id twice while m_members holds it once.
void CZrSelectionSetImpl::Insert(const OdDbObjectId& id, CZrEntityData data)
{
    m_ids.push_back(id);
    m_members.insert(id);
    ++m_changeCount;
    // Empty data gets no entry, which is why GetEntityData answers null for members that were not
    // found by a nested selection.
    if (!data.IsEmpty())
        m_entityData[id] = std::move(data);
    // Told last, so an override that looks at the set already finds the new member, its data and
    // the raised change count.
    OnObjectAppended(id);
}

void CZrSelectionSetImpl::Erase(const OdDbObjectId& id)
{
    // Looked for from the end: Clear takes the members from there, so a set of
    // a million entities empties in one pass instead of one search a member.
    const auto found = std::find(m_ids.rbegin(), m_ids.rend(), id);
    if (found != m_ids.rend())
        m_ids.erase(std::next(found).base());
    m_members.erase(id);
    ++m_changeCount;
    m_entityData.erase(id);
    OnObjectRemoved(id);
}

bool CZrSelectionSetImpl::Append(const OdDbObjectId& id, bool)
{
    // The second argument is not used: OnObjectAppended is called for every id that joins,
    // whatever the caller passes.
    if (id.isNull() || IsMember(id))
        return false;
    Insert(id, {});
    return true;
}

bool CZrSelectionSetImpl::Remove(const OdDbObjectId& id)
{
    if (!IsMember(id))
        return false;
    Erase(id);
    return true;
}

void CZrSelectionSetImpl::Update(const OdDbObjectId& id)
{
    if (!IsMember(id))
        return;
    if (id.isErased()) {
        Erase(id);
        return;
    }
    // A modified member raises the count too, although the membership stays the same, so the count
    // shows that something changed and not how many ids joined or left.
    ++m_changeCount;
    OnObjectModified(id);
}

void CZrSelectionSetImpl::Clear()
{
    // Members leave one by one so derived sets hear each of them.
    while (!m_ids.empty())
        Erase(m_ids.back());
    // The modes, the remove flags, the filter and the counters of the last selection are not reset
    // here. A set that was in remove mode is still in it after Clear.
    m_selectionData.clear();
    m_viewportNested.clear();
    m_highlighted = false;
}

void CZrSelectionSetImpl::SetIdArray(const CZrSelectionSetImpl* other, bool notify, bool replace)
{
    // Copying a set onto itself stops here, before any notification or counter changes.
    if (!other || other == this)
        return;
    SetIdArray_obsolete(other->GetIdArray(), notify, replace);
    // The id list carries no nested paths, so they are copied in a second step. The membership
    // test leaves out ids that were passed over or taken out above. A member that already had data
    // gets the other set's.
    for (const auto& [id, data] : other->m_entityData)
        if (IsMember(id))
            m_entityData[id] = data;
}

void CZrSelectionSetImpl::SetIdArray_obsolete(const OdArray<OdDbObjectId>& ids, bool notify, bool replace)
{
    // The flag governs only the start and end calls and the entry in the selection data. Members
    // that join or leave are still reported one by one.
    if (notify)
        OnSelectionStarted(kList, {}, nullptr);
    // Only the drawing's own live entities can be members: an erased id or one
    // of another drawing in a list answer is passed over.
    OdDbDatabase* database = GetDatabase();
    std::vector<OdDbObjectId> wanted;
    // Repeated ids are dropped here and the first position is kept, so the found count below is of
    // distinct ids. Without a database the test for a foreign drawing is skipped.
    for (const OdDbObjectId& id : ids)
        if (IsLive(id) && (!database || id.database() == database) &&
            std::find(wanted.begin(), wanted.end(), id) == wanted.end())
            wanted.push_back(id);
    if (replace) {
        const std::unordered_set<OdDbObjectId> keep(wanted.begin(), wanted.end());
        for (std::size_t i = m_ids.size(); i-- > 0;)
            if (!keep.count(m_ids[i]))
                Erase(m_ids[i]);
    }
    m_found = int(wanted.size());
    m_total = 0;
    m_duplicates = 0;
    m_removed = 0;
    for (const OdDbObjectId& id : wanted) {
        const bool member = IsMember(id);
        // Merged into the set, ids follow its mode as a selection does: a pick
        // made while removing takes its entities out.
        if (!replace && (m_removeMode || (m_toggleMode && member))) {
            if (member) {
                Erase(id);
                ++m_removed;
                ++m_total;
            }
            continue;
        }
        // An id that is already a member keeps its place in the order and its nested data; it is
        // only counted.
        if (member) {
            ++m_duplicates;
            continue;
        }
        Insert(id, {});
        ++m_total;
    }
    if (notify)
        OnSelectionEnded();
}

void CZrSelectionSetImpl::MergeImpl(const CZrTemporarySet& temporary)
{
    // Goes straight to Insert: the remove and toggle modes are not consulted, the counters of the
    // last selection stay as they were, and there is no start or end call. The membership test
    // also absorbs ids gathered twice.
    for (const OdDbObjectId& id : temporary.Ids())
        if (!id.isNull() && !IsMember(id))
            Insert(id, {});
}

const CZrEntityData* CZrSelectionSetImpl::GetEntityData(const OdDbObjectId& id) const
{
    const auto it = m_entityData.find(id);
    // The pointer leads into the set's own map, so it must not be kept once that member is erased
    // or the set is cleared.
    return it == m_entityData.end() ? nullptr : &it->second;
}

std::vector<OdDbObjectId> CZrSelectionSetImpl::GetPaperSpaceResults() const
{
    std::vector<OdDbObjectId> result;
    OdDbDatabase* database = GetDatabase();
    if (!database)
        return result;
    for (const OdDbObjectId& id : m_ids) {
        OdDbObjectPtr object = id.openObject();
        // Model space is ruled out first because its record counts as a layout too. The isLayout
        // test then leaves out entities owned by ordinary block definitions, such as those a
        // nested selection finds inside a reference.
        if (!object.isNull() && object->ownerId() != database->getModelSpaceId()) {
            OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(object->ownerId().openObject().get());
            if (!owner.isNull() && owner->isLayout())
                result.push_back(id);
        }
    }
    return result;
}

void CZrSelectionSetImpl::Remove(int flags, CZrUserIO*, bool)
{
    // Other flag bits have no effect here, and the last two arguments are not used.
    if (!(flags & 0x10))
        return;
    for (std::size_t i = m_ids.size(); i-- > 0;)
        if (m_ids[i].isNull() || m_ids[i].isErased())
            Erase(m_ids[i]);
}

// The common end of every selection that gathers Found items. The list is taken by value so that
// nested data can be moved into the set. It must be called even with an empty list, because it
// resets the counters and makes the start and end calls.
void CZrSelectionSetImpl::Apply(int method, const std::vector<OdGePoint3d>& points, CZrView* view,
                                std::vector<Found> found)
{
    OnSelectionStarted(method, points, view);
    DropFilteredOut(found);
    // Counted after filtering, so entities the filter rejects never show up as found.
    m_found = int(found.size());
    m_total = 0;
    m_duplicates = 0;
    m_removed = 0;
    // Take a set of A and B and a selection that finds B and C. Adding gives found 2, duplicates
    // 1, total 1. Toggling takes B out and lets C in: removed 1, total 2. Remove mode takes B out
    // and passes over C: removed 1, total 1.
    for (Found& item : found) {
        const bool member = IsMember(item.id);
        if (m_removeMode || (m_toggleMode && member)) {
            if (member) {
                Erase(item.id);
                ++m_removed;
                ++m_total;
            }
        } else if (member) {
            ++m_duplicates;
        } else {
            Insert(item.id, std::move(item.data));
            ++m_total;
        }
    }
    OnSelectionEnded();
}

void CZrSelectionSetImpl::DropFilteredOut(std::vector<Found>& found) const
{
    // The document's interface object owns the rules of an add-on's filter
    // list; without one nothing can pass a filter.
    if (m_filter == nullptr)
        return;
    CZrAPI* api = m_document ? m_document->GetAPI() : nullptr;
    // An entity stays only if it can be turned into an add-on name and the interface object
    // accepts that name; a failed conversion counts as no match.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Found& item) {
                                   hrt_name name = {0, 0};
                                   return api == nullptr || CZrAPI::GetADSName(name, item.id) != HRT_NORM ||
                                          !api->MatchesFilter(name, m_filter);
                               }),
                found.end());
}

// Queries the index with a square around the point, measures the exact distance of each candidate,
// and passes those within the aperture to Apply. The result says whether something was found after
// filtering, so it is true even if every hit was already a member.
bool CZrSelectionSetImpl::SelectByPoint(const OdGePoint3d& point, double aperture, CZrView* view,
                                        const hrt_resbufW* filter, bool topmostOnly)
{
    // Stored before anything else because DropFilteredOut reads the filter from the member, not
    // from an argument.
    m_filter = filter;
    OdDbDatabase* database = GetDatabase();
    std::vector<Found> found;
    if (database) {
        // A negative aperture would reject even an entity at distance zero in the test below.
        aperture = std::max(aperture, 0.0);
        const OdGePoint2d at(point.x, point.y);
        const OdDbObjectId space = database->getActiveLayoutBTRId();
        double best = std::numeric_limits<double>::infinity();
        // The box only narrows the search. With an aperture of 5, something offset by (4, 4) lies
        // in the square but about 5.66 away, and the distance test drops it.
        CZrSpatialIndex::Of(database).Query(space, BoxAround({point}, aperture), [&](const OdDbObjectId& id) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            if (entity.isNull())
                return;
            Found item{id, {}};
            double distance = std::numeric_limits<double>::infinity();
            const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get()).get();
            if (m_nested && reference) {
                if (!ReferenceSelection::FindNearest(*reference, OdGeMatrix3d(), at, aperture, item.data, distance))
                    return;
                // The path found inside the reference starts below it, so the reference's own id
                // goes in front. For a line L in a reference S inside R, the path S, L becomes R,
                // S, L, and L is what joins the set.
                item.data.path.insert(item.data.path.begin(), id);
                item.id = item.data.path.back();
            } else {
                // Without nesting a reference is measured as a whole and is itself the member;
                // other entities are measured by their own shape.
                distance = reference ? ReferenceSelection::DistanceTo(*reference, OdGeMatrix3d(), at, aperture)
                                     : CZrSelectionShape::Of(entity.get()).PickDistance(at, aperture);
                if (distance > aperture)
                    return;
                if (m_nested)
                    item.data.path = {id};
            }
            if (topmostOnly) {
                // The nearest; of equally near ones the one drawn last, on top.
                if (distance < best ||
                    (distance == best && (found.empty() || found.front().id.getHandle() < item.id.getHandle()))) {
                    best = distance;
                    // Keeps the list at one item at most, which the tie test above relies on when
                    // it reads found.front().
                    found.assign(1, item);
                }
            } else {
                found.push_back(item);
            }
        });
    }
    // Handle order makes the order in which members join independent of the order in which the
    // index visits them.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.id.getHandle() < b.id.getHandle(); });
    // Runs only when a paper layout is active. Its finds go to m_viewportNested and not through
    // Apply, so they neither become members nor count as found: the pick can answer false and
    // still have filled a viewport's set.
    if (m_nested && database && database->getActiveLayoutBTRId() != database->getModelSpaceId())
        PickThroughViewports(database, point, aperture);
    Apply(kPick, {point}, view, std::move(found));
    return m_found > 0;
}

void CZrSelectionSetImpl::PickThroughViewports(OdDbDatabase* database, const OdGePoint3d& point, double aperture)
{
    // On a sheet's paper a nested pick also reaches into model space through
    // each floating viewport under it: the nearest model entity there (inside
    // references too) goes to that viewport's nested set with its path.
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject().get());
    if (paper.isNull())
        return;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        // Both heights must be positive because the zoom divides by one of them, and the mapping
        // into model space then divides by the zoom.
        if (viewport.isNull() || viewport->number() == 1 || viewport->viewHeight() <= 0 || viewport->height() <= 0)
            continue;
        const OdGePoint3d centre = viewport->centerPoint();
        // The viewport is taken as an upright rectangle in paper units, edges included: with
        // centre 50 and width 100 it accepts X from 0 to 100.
        if (std::abs(point.x - centre.x) > viewport->width() / 2 ||
            std::abs(point.y - centre.y) > viewport->height() / 2)
            continue;
        // A viewport 100 high that shows 200 model units has a zoom of 0.5. A pick 10 to the right
        // of its centre then lands 20 to the right of the view centre, and an aperture of 2
        // becomes a reach of 4.
        const double zoom = viewport->height() / viewport->viewHeight(); // paper units per model unit
        const OdGePoint2d at(viewport->viewCenter().x + (point.x - centre.x) / zoom,
                             viewport->viewCenter().y + (point.y - centre.y) / zoom);
        const double reach = aperture / zoom;
        CZrEntityData nearest;
        double best = std::numeric_limits<double>::infinity();
        CZrSpatialIndex::Of(database).Query(
            database->getModelSpaceId(), BoxAround({OdGePoint3d(at.x, at.y, 0)}, reach), [&](const OdDbObjectId& id) {
                OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
                if (entity.isNull())
                    return;
                // A reference is always looked into here, since this method runs only for nested
                // picks. One with nothing within reach adds nothing, even if its box was hit.
                if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get()).get()) {
                    CZrEntityData inside;
                    double distance = std::numeric_limits<double>::infinity();
                    if (ReferenceSelection::FindNearest(*reference, OdGeMatrix3d(), at, reach, inside, distance) &&
                        distance < best) {
                        inside.path.insert(inside.path.begin(), id);
                        nearest = std::move(inside);
                        best = distance;
                    }
                    return;
                }
                const double distance = CZrSelectionShape::Of(entity.get()).PickDistance(at, reach);
                if (distance <= reach && distance < best) {
                    // An entity lying directly in model space has a path of just itself and an
                    // identity transform.
                    nearest = CZrEntityData{{id}, OdGeMatrix3d()};
                    best = distance;
                }
            });
        // A viewport with nothing in reach gets no entry. Later picks append to the same list,
        // which grows until Clear empties it.
        if (!nearest.IsEmpty())
            m_viewportNested[it->objectId()].push_back(std::move(nearest));
    }
}

bool CZrSelectionSetImpl::SelectByBox(const OdGePoint3d& a, const OdGePoint3d& b, CZrView* view,
                                      const hrt_resbufW* filter)
{
    // Equal X counts as a window. Dragging from (2, 0) to (10, 5) selects by window, from (10, 0)
    // to (2, 5) by crossing; Y plays no part.
    return b.x >= a.x ? SelectByWindow(a, b, view, filter) : SelectByCrossingWindow(a, b, view, filter);
}

bool CZrSelectionSetImpl::SelectByWindow(const OdGePoint3d& a, const OdGePoint3d& b, CZrView* view,
                                         const hrt_resbufW* filter)
{
    std::vector<OdGePoint3d> corners;
    for (const OdGePoint2d& c : ZrSelectionShapes::WindowCorners(a, b))
        corners.emplace_back(c.x, c.y, 0.0);
    const bool found = SelectByShape(kWindow, corners, view, filter, false, false);
    return found;
}

bool CZrSelectionSetImpl::SelectByCrossingWindow(const OdGePoint3d& a, const OdGePoint3d& b, CZrView* view,
                                                 const hrt_resbufW* filter)
{
    std::vector<OdGePoint3d> corners;
    for (const OdGePoint2d& c : ZrSelectionShapes::WindowCorners(a, b))
        corners.emplace_back(c.x, c.y, 0.0);
    return SelectByShape(kCrossing, corners, view, filter, true, false);
}

bool CZrSelectionSetImpl::SelectByPolygon(const std::vector<OdGePoint3d>& points, CZrView* view,
                                          const hrt_resbufW* filter)
{
    return SelectByShape(kWindowPolygon, points, view, filter, false, false);
}

bool CZrSelectionSetImpl::SelectByCrossingPolygon(const std::vector<OdGePoint3d>& points, CZrView* view,
                                                  const hrt_resbufW* filter)
{
    return SelectByShape(kCrossingPolygon, points, view, filter, true, false);
}

bool CZrSelectionSetImpl::SelectByFence(const std::vector<OdGePoint3d>& points, CZrView* view,
                                        const hrt_resbufW* filter)
{
    return SelectByShape(kFence, points, view, filter, true, true);
}

// Shared by windows, polygons and fences. The method number is only recorded; the two flags decide
// the test, and fence wins over crossing.
bool CZrSelectionSetImpl::SelectByShape(int method, const std::vector<OdGePoint3d>& points, CZrView* view,
                                        const hrt_resbufW* filter, bool crossing, bool fence)
{
    m_filter = filter;
    OdDbDatabase* database = GetDatabase();
    const std::vector<OdGePoint2d> figure = ZrSelectionShapes::Plan(points);
    std::vector<Found> found;
    // A fence is an open line and needs two points, while the other figures must be usable
    // polygons. An unusable figure skips the search but still reaches Apply, so the counters fall
    // to zero and the selection is recorded.
    const bool usable = fence ? figure.size() >= 2 : !ZrSelectionShapes::IsUnusablePolygon(figure);
    if (database && usable) {
        // The box around the figure is a first sieve; the tests below decide against the figure
        // itself.
        CZrSpatialIndex::Of(database).Query(
            database->getActiveLayoutBTRId(), BoxAround(points), [&](const OdDbObjectId& id) {
                OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
                if (entity.isNull())
                    return;
                const auto taken = [&](const CZrSelectionShape& shape) {
                    return fence ? shape.MeetsFence(figure) : crossing ? shape.Crosses(figure) : shape.IsInside(figure);
                };
                // References are tested by another helper, so the choice made in the lambda above
                // is repeated as an Area value. The two must stay in step, or references and plain
                // entities would follow different rules.
                const ReferenceSelection::Area area = fence      ? ReferenceSelection::Area::Fence
                                                      : crossing ? ReferenceSelection::Area::Crossing
                                                                 : ReferenceSelection::Area::Inside;
                const OdDbBlockReference* reference = OdDbBlockReference::cast(entity.get()).get();
                // Nested, a reference is looked into: what lies in it is selected one
                // by one, each with its path and transform.
                if (m_nested && reference) {
                    std::vector<CZrEntityData> inside;
                    ReferenceSelection::CollectTaken(*reference, OdGeMatrix3d(), area, figure, inside);
                    for (CZrEntityData& data : inside) {
                        data.path.insert(data.path.begin(), id);
                        const OdDbObjectId leaf = data.path.back();
                        found.push_back({leaf, std::move(data)});
                    }
                    return;
                }
                if (reference ? ReferenceSelection::Takes(*reference, OdGeMatrix3d(), area, figure)
                              : taken(CZrSelectionShape::Of(entity.get())))
                    found.push_back({id, m_nested ? CZrEntityData{{id}, OdGeMatrix3d()} : CZrEntityData{}});
            });
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.id.getHandle() < b.id.getHandle(); });
    Apply(method, points, view, std::move(found));
    return m_found > 0;
}

bool CZrSelectionSetImpl::SelectAll(const hrt_resbufW* filter)
{
    m_filter = filter;
    std::vector<Found> found;
    if (OdDbDatabase* database = GetDatabase()) {
        // Model space goes first, so its entities precede those of the paper layouts. It is also
        // the entry the loop below compares with, which keeps it from being listed twice.
        std::vector<OdDbObjectId> spaces = {database->getModelSpaceId()};
        if (m_removeFlags & 0x04) {
            OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(database->getBlockTableId().openObject().get());
            if (!blocks.isNull())
                for (OdDbObjectIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
                    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->objectId().openObject().get());
                    if (!record.isNull() && record->isLayout() && it->objectId() != spaces.front())
                        spaces.push_back(it->objectId());
                }
        }
        for (const OdDbObjectId& space : spaces) {
            OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(space.openObject().get());
            if (record.isNull())
                continue;
            for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
                found.push_back({it->objectId(), {}});
        }
    }
    Apply(kAll, {}, nullptr, std::move(found));
    return m_found > 0;
}

bool CZrSelectionSetImpl::SelectLast(CZrDocument* document)
{
    std::vector<Found> found;
    if (OdDbDatabase* database = DatabaseOf(document ? document : m_document)) {
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject().get());
        if (!space.isNull()) {
            const OdDbEntityIdList& ids = space->entityIds();
            // Searches from the end of the active layout's list and stops at the first live
            // entity, so erased ones at the end are stepped over.
            for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                if (IsLive(*it)) {
                    found.push_back({*it, {}});
                    break;
                }
        }
    }
    Apply(kLast, {}, nullptr, std::move(found));
    return m_found > 0;
}

bool CZrSelectionSetImpl::SelectPrevious(CZrDocument* document, const hrt_resbufW* filter)
{
    m_filter = filter;
    PreviousSelection* previous = PreviousOf(DatabaseOf(document ? document : m_document), false);
    // Leaves before Apply, so the counters still describe the selection before and no start or end
    // call is made.
    if (!previous || !previous->valid)
        return false;
    std::vector<Found> found;
    for (const OdDbObjectId& id : previous->ids)
        if (IsLive(id))
            found.push_back({id, {}});
    Apply(kPrevious, {}, nullptr, std::move(found));
    // True as soon as a previous selection exists, even if all its entities were erased or
    // filtered out; use the found count to learn whether something came of it.
    return true;
}

bool CZrSelectionSetImpl::SelectGroup(const OdDbObjectId& groupId, const hrt_resbufW* filter)
{
    m_filter = filter;
    std::vector<Found> found;
    OdDbGroupPtr group = OdDbGroup::cast(groupId.openObject().get());
    // A null or foreign id leaves the list empty, and the selection is then recorded as one that
    // found nothing.
    if (!group.isNull()) {
        std::vector<OdDbObjectId> ids;
        group->allEntityIds(ids);
        for (const OdDbObjectId& id : ids)
            found.push_back({id, {}});
    }
    Apply(kGroup, {}, nullptr, std::move(found));
    return m_found > 0;
}

void CZrSelectionSetImpl::PrintResults(CZrUserIO* engine) const
{
    if (!engine)
        return;
    QString text = QString::fromLatin1("\n%1 found").arg(m_found);
    if (m_duplicates > 0)
        text += QString::fromLatin1(" (%1 duplicate)").arg(m_duplicates);
    if (m_removed > 0)
        text += QString::fromLatin1(", %1 removed").arg(m_removed);
    // The total printed is the size of the set, not m_total, which counts only what the last
    // selection changed. If 3 are found, 1 of them a duplicate, in a set that held 5, the line
    // reads 3 found (1 duplicate), 7 total.
    text += QString::fromLatin1(", %1 total").arg(GetLength());
    engine->putString(OdString(text.toStdU16String()));
}

void CZrSelectionSetImpl::OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CZrView*)
{
    // An override must call this one, or the selection will be missing from GetSelectionData.
    // Entries pile up over successive selections until Clear.
    m_selectionData.push_back({method, points});
}

// These do nothing in the base class and are there for derived sets to override.
void CZrSelectionSetImpl::OnSelectionEnded() {}
void CZrSelectionSetImpl::OnObjectAppended(const OdDbObjectId&) {}
void CZrSelectionSetImpl::OnObjectRemoved(const OdDbObjectId&) {}
void CZrSelectionSetImpl::OnObjectModified(const OdDbObjectId&) {}

void CZrSelectionSetImpl::RememberPrevious(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids)
{
    // Replaces what was remembered before and creates the record on first use; without a database
    // nothing is stored. An empty list still counts as a previous selection.
    if (PreviousSelection* previous = PreviousOf(database, true)) {
        previous->ids = ids;
        previous->valid = true;
    }
}

CZrSelectionSetImplPrivate* CreateSelectionSetImpl(CZrDocument* document, int flag)
{
    // The flag is passed on to a constructor that ignores it, so both values give the same set.
    return new OdStaticRxObject<CZrSelectionSetImplPrivate>(document, flag != 0);
}

CZrSelectionSetImplPrivate* ss_impl(CZrSelectionSet* set)
{
    // Answers null for a null handle, and for a set that is not built on this implementation, so
    // callers must check the result.
    return dynamic_cast<CZrSelectionSetImplPrivate*>(set);
}
