/*
 * Keeps a document's two selection sets in step with what is drawn. The main set extends the base
 * class's notifications with updates of the grip points, which it then hands to the active view.
 * The working set marks and unmarks its members as they come and go. Both reach the screen through
 * events of the base class, so each override must also call the base method.
 */
#include "documents/CZrDocumentSelectionSets.h"

#include "documents/CZrDocumentImpl.h"
#include "platform/drawing/db/OdDbObject.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/CZrObjectCache.h"
#include "platform/render/CZrGsModel.h"

// The document is held as a plain pointer; it owns this set and has to outlive it.
CZrMainSelectionSet::CZrMainSelectionSet(CZrDocumentImpl* document)
    : CZrSelectionSetImplPrivate(document, false), m_document(document)
{
    SetHighlightEnabled(true);
}

CZrMainSelectionSet::~CZrMainSelectionSet() = default;

void CZrMainSelectionSet::OnSelectionEnded()
{
    CZrIncrementalTimerHelper ended(CZrString(u"Selection Ended"));
    CZrIncrementalTimerHelper redraw(CZrString(u"Selection Ended: Redraw"));
    CZrSelectionSetImplPrivate::OnSelectionEnded();
    CZrIncrementalTimerHelper grips(CZrString(u"Selection Ended: Grips"));
    GetIdArray();
    m_document->GetInputPointManager().UpdateOnMainSelectionChanged();
}

void CZrMainSelectionSet::OnObjectRemoved(const OdDbObjectId& id)
{
    CZrSelectionSetImplPrivate::OnObjectRemoved(id);
    CZrUserIOImpl& manager = m_document->GetInputPointManager();
    // The grip being worked on goes before the grips of its object do.
    if (const CZrGripPoint* grip = manager.GetGripPoint(); grip && grip->id == id)
        manager.SetGripPoint(nullptr);
    manager.GetGripPointsImpl().Remove(id);
    // Sent after Remove, because the view gets the whole list: sent earlier, it would still show
    // the removed object's grips.
    manager.GetActiveView()->SetGrips(manager.GetGripPointsImpl().AllPoints());
}

void CZrMainSelectionSet::OnObjectModified(const OdDbObjectId& id)
{
    // While a command runs the grips stay as they are; the base class hears of the change either
    // way.
    if (!m_document->HasCommand()) {
        CZrUserIOImpl& manager = m_document->GetInputPointManager();
        manager.GetGripPointsImpl().UpdateAll(this, true);
        manager.GetActiveView()->SetGrips(manager.GetGripPointsImpl().AllPoints());
    }
    CZrSelectionSetImplPrivate::OnObjectModified(id);
}

CZrWorkingSelectionSet::CZrWorkingSelectionSet(CZrDocumentImpl* document)
    : CZrSelectionSetImplPrivate(document, false), m_document(document)
{}

CZrWorkingSelectionSet::~CZrWorkingSelectionSet() = default;

bool CZrWorkingSelectionSet::Append(const OdDbObjectId& id, bool)
{
    // Read before the merge, which may fill the set, so that the start and end calls stay paired.
    // An empty set gets both; a set of three members gets neither, and the object simply joins it.
    const bool started = GetSelectionData().empty();
    if (started)
        OnSelectionStarted(0, {}, nullptr);
    CZrTemporarySet temporary(this);
    temporary.AddEntity(id, {});
    MergeImpl(temporary);
    if (started)
        OnSelectionEnded();
    InvalidateIdArray();
    return true;
}

namespace {

void MarkWorkingSetMember(const OdDbObjectId& id, int add, int remove, bool member)
{
    // The second argument opens erased objects too, so an erased member can still lose its mark.
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    CZrGsModel::RedrawEntity(object.get(), add, remove, -1);
    if (!object.isNull())
        if (CZrObjectCache cache = CZrObjectCache::Get(id); cache.IsValid())
            cache.GetZombieCache().SetInWorkingSet(member);
}

} // namespace

void CZrWorkingSelectionSet::OnObjectAppended(const OdDbObjectId& id)
{
    MarkWorkingSetMember(id, 4, 0, true);
    CZrSelectionSetImplPrivate::OnObjectAppended(id);
}

void CZrWorkingSelectionSet::OnObjectRemoved(const OdDbObjectId& id)
{
    // Takes back the same 4 that OnObjectAppended adds; the two values must change together.
    MarkWorkingSetMember(id, 0, 4, false);
    CZrSelectionSetImplPrivate::OnObjectRemoved(id);
}
