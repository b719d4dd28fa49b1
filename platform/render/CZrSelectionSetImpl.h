#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrSelectionSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CZrDatabase;
class CZrDocument;
class CZrTemporarySet;
class CZrUserIO;
class CZrView;
class OdDbDatabase;
struct hrt_resbufW;

// Where a nested pick found its entity: the block references around it,
// outermost first, then the entity, and the transform from the entity's block
// to the world.
struct CZrEntityData
{
    std::vector<OdDbObjectId> path;
    OdGeMatrix3d transform;
    bool IsEmpty() const { return path.empty(); }
};

// A selection set of one document's drawing: an ordered list of entity ids and
// the geometric selections that fill it, over the drawing's spatial index.
//
// Modes change what a selection does with what it finds: in remove mode it
// takes the found entities out, in toggle mode it flips them, otherwise it
// adds them. The remove flags are read by the selections themselves:
//   0x04  ALL looks in every layout, not only model space;
//   0x10  Remove(0x10, ...) drops members that were erased meanwhile.
// A filter (an add-on's list) keeps only the entities that the document's
// add-on interface object lets pass it.
//
// Every selection is framed by OnSelectionStarted / OnSelectionEnded, and each
// entity that joins or leaves by OnObjectAppended / OnObjectRemoved, so a set
// derived for the document (grips, working set) follows its members.
class CZrSelectionSetImpl : public CZrSelectionSet
{
public:
    struct SelectionData
    {
        int method = 0;
        std::vector<OdGePoint3d> points;
    };

    CZrSelectionSetImpl(CZrDocument* document, bool flag);
    ~CZrSelectionSetImpl() override;
    CZrSelectionSetImpl(const CZrSelectionSetImpl&) = delete;
    CZrSelectionSetImpl& operator=(const CZrSelectionSetImpl&) = delete;

    // ---- the platform's and the kernel's faces
    int numEntities() const override { return GetLength(); }
    std::vector<OdDbObjectId> objectIdArray() const override { return m_ids; }
    void append(const OdDbObjectId& id) override { Append(id, true); }
    std::int32_t GetLength() const override { return static_cast<std::int32_t>(m_ids.size()); }
    OdArray<OdDbObjectId> GetIdArray() const override;

    // ---- content
    // Entities the last selection found, and how many of them it added or took out.
    int GetFound() const { return m_found; }
    int GetTotal() const { return m_total; }
    OdDbObjectId GetId(int index) const;
    // Counts every member that joined or left, so a panel showing the set can
    // tell cheaply that it changed.
    std::uint64_t GetChangeCount() const { return m_changeCount; }
    OdDbObjectId GetFirstObjectId() const { return m_ids.empty() ? OdDbObjectId() : m_ids.front(); }
    bool IsMember(const OdDbObjectId& id) const { return m_members.count(id) != 0; }
    virtual bool Append(const OdDbObjectId& id, bool notify);
    bool Remove(const OdDbObjectId& id);
    // Brings a member's entry up to date: one erased meanwhile leaves the set,
    // a live one is reported modified. Other ids are left alone.
    void Update(const OdDbObjectId& id);
    void Clear();
    // Takes `other`'s members (or the ids): `replace` drops the set's own
    // members first, otherwise they are added. Erased ids and ids of another
    // drawing are passed over. `notify` frames the change as a selection.
    void SetIdArray(const CZrSelectionSetImpl* other, bool notify, bool replace);
    void SetIdArray_obsolete(const OdArray<OdDbObjectId>& ids, bool notify, bool replace);
    void MergeImpl(const CZrTemporarySet& temporary);
    void InvalidateIdArray() {}
    const CZrEntityData* GetEntityData(const OdDbObjectId& id) const;
    // Members that lie in a paper layout.
    std::vector<OdDbObjectId> GetPaperSpaceResults() const;
    // What nested picks on a sheet's paper found in model space through each
    // floating viewport, by the viewport's id: paths from the outermost
    // reference to the entity, with their transforms in model space.
    const std::map<OdDbObjectId, std::vector<CZrEntityData>>& GetViewportNestedSets() const { return m_viewportNested; }
    CZrDocument* GetDocument() const { return m_document; }
    OdDbDatabase* GetDatabase() const;
    CZrDatabase* GetZrDatabase() const;
    const std::vector<SelectionData>& GetSelectionData() const { return m_selectionData; }

    // ---- modes
    int GetRemoveFlags() const { return m_removeFlags; }
    void SetRemoveFlags(int flags) { m_removeFlags = flags; }
    // Drops members by the flags (0x10: erased ones).
    void Remove(int flags, CZrUserIO* engine, bool print);
    bool IsRemoveMode() const { return m_removeMode; }
    void SetRemoveMode(bool on) { m_removeMode = on; }
    bool IsToggleMode() const { return m_toggleMode; }
    void SetToggleMode(bool on) { m_toggleMode = on; }
    bool IsRedrawDisabled() const { return m_redrawDisabled; }
    void SetDisableRedraw(bool disable) { m_redrawDisabled = disable; }
    bool IsNestedEntSelect() const { return m_nested; }
    void SetNestedEntSelect(bool nested) { m_nested = nested; }
    void ClearObjectFilters() { m_filter = nullptr; }
    const hrt_resbufW* GetObjectFilter() const { return m_filter; }
    bool IsHighlightEnabled() const { return m_highlightEnabled; }
    void SetHighlightEnabled(bool on) { m_highlightEnabled = on; }
    void Highlight() { m_highlighted = m_highlightEnabled; }
    void UnHighlight() { m_highlighted = false; }
    bool IsHighlighted() const { return m_highlighted; }

    // ---- selecting; each answers whether it found anything
    // Entities within `aperture` of the point; `topmostOnly` takes the nearest one.
    bool SelectByPoint(const OdGePoint3d& point, double aperture, CZrView* view, const hrt_resbufW* filter,
                       bool topmostOnly);
    // A window when the second corner lies right of the first, else a crossing.
    bool SelectByBox(const OdGePoint3d& a, const OdGePoint3d& b, CZrView* view, const hrt_resbufW* filter);
    bool SelectByWindow(const OdGePoint3d& a, const OdGePoint3d& b, CZrView* view, const hrt_resbufW* filter);
    bool SelectByCrossingWindow(const OdGePoint3d& a, const OdGePoint3d& b, CZrView* view, const hrt_resbufW* filter);
    // Polygons of under three corners or whose border crosses itself select nothing.
    bool SelectByPolygon(const std::vector<OdGePoint3d>& points, CZrView* view, const hrt_resbufW* filter);
    bool SelectByCrossingPolygon(const std::vector<OdGePoint3d>& points, CZrView* view, const hrt_resbufW* filter);
    bool SelectByFence(const std::vector<OdGePoint3d>& points, CZrView* view, const hrt_resbufW* filter);
    bool SelectAll(const hrt_resbufW* filter);
    bool SelectLast(CZrDocument* document);
    // False when the drawing has no previous selection.
    bool SelectPrevious(CZrDocument* document, const hrt_resbufW* filter);
    bool SelectGroup(const OdDbObjectId& groupId, const hrt_resbufW* filter);
    // "N found, M total" for the last selection.
    void PrintResults(CZrUserIO* engine) const;

    // ---- notifications, for sets the document derives
    virtual void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CZrView* view);
    virtual void OnSelectionEnded();
    virtual void OnObjectAppended(const OdDbObjectId& id);
    virtual void OnObjectRemoved(const OdDbObjectId& id);
    virtual void OnObjectModified(const OdDbObjectId& id);

    // The drawing's previous selection (what the last finished request selected).
    static void RememberPrevious(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids);

protected:
    struct Found
    {
        OdDbObjectId id;
        CZrEntityData data;
    };
    // Adds, removes or toggles what a selection found, by the set's mode.
    void Apply(int method, const std::vector<OdGePoint3d>& points, CZrView* view, std::vector<Found> found);
    // Leaves what passes the selection's filter list (all without one).
    void DropFilteredOut(std::vector<Found>& found) const;

private:
    bool SelectByShape(int method, const std::vector<OdGePoint3d>& points, CZrView* view, const hrt_resbufW* filter,
                       bool crossing, bool fence);
    void PickThroughViewports(OdDbDatabase* database, const OdGePoint3d& point, double aperture);
    void Insert(const OdDbObjectId& id, CZrEntityData data);
    void Erase(const OdDbObjectId& id);

    CZrDocument* m_document;
    std::vector<OdDbObjectId> m_ids;
    std::uint64_t m_changeCount = 0;
    std::unordered_set<OdDbObjectId> m_members;
    std::unordered_map<OdDbObjectId, CZrEntityData> m_entityData;
    std::map<OdDbObjectId, std::vector<CZrEntityData>> m_viewportNested;
    std::vector<SelectionData> m_selectionData;
    const hrt_resbufW* m_filter = nullptr;
    int m_removeFlags = 0;
    int m_found = 0;
    int m_total = 0;
    int m_duplicates = 0;
    int m_removed = 0;
    bool m_removeMode = false;
    bool m_toggleMode = false;
    bool m_redrawDisabled = false;
    bool m_nested = false;
    bool m_highlightEnabled = false;
    bool m_highlighted = false;
};

// The one line the document's sets derive from.
class CZrSelectionSetImplPrivate : public CZrSelectionSetImpl
{
public:
    using CZrSelectionSetImpl::CZrSelectionSetImpl;
    // The third flag (highlight at once) has no effect of its own: members
    // show as the set's highlighting says.
    void SetIdArrayImpl(const CZrSelectionSetImpl* other, bool notify, bool replace, bool highlight)
    {
        (void)highlight;
        SetIdArray(other, notify, replace);
    }
    void SetIdArrayImpl_obsolete(const OdArray<OdDbObjectId>& ids, bool notify, bool replace, bool highlight)
    {
        (void)highlight;
        SetIdArray_obsolete(ids, notify, replace);
    }
};

// A set's scratch companion: entities gathered first and merged into the set
// in one step.
class CZrTemporarySet
{
public:
    explicit CZrTemporarySet(CZrSelectionSetImpl* owner) : m_owner(owner) {}
    void AddEntity(const OdDbObjectId& id, const std::vector<std::int32_t>& markers)
    {
        (void)markers;
        m_ids.push_back(id);
    }
    const std::vector<OdDbObjectId>& Ids() const { return m_ids; }
    CZrSelectionSetImpl* Owner() const { return m_owner; }

private:
    CZrSelectionSetImpl* m_owner;
    std::vector<OdDbObjectId> m_ids;
};

// A new set of the document's drawing, owned by the caller (delete it).
CZrSelectionSetImplPrivate* CreateSelectionSetImpl(CZrDocument* document, int flag);
// The implementation behind a kernel set handle.
CZrSelectionSetImplPrivate* ss_impl(CZrSelectionSet* set);
