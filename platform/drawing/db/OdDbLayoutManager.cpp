/*
 * Finds, switches, creates, renames, deletes and reorders the layouts of a database and tells the
 * registered reactors about it. The layouts are kept in the database's layout dictionary; the
 * state used here besides it is the reactor list. Methods that change something check their input
 * first, then send their notices through tell, with a "to be" notice ahead of a switch, rename or
 * removal and a closing notice after the change. A layout's dictionary key and the name stored in
 * it are set together and have to stay equal.
 */
#include "platform/drawing/db/OdDbLayoutManager.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbViewport.h"

#include <algorithm>

ODRX_DEFINE_MEMBERS_IMPL(OdDbLayoutManager, OdRxObject::desc(), nullptr, 0, 0, 0, "OdDbLayoutManager", "", "", true)

namespace {
// Renaming and deleting compare with this name without regard to case, so "MODEL" is refused as
// well.
const OdString kModel(u"Model");

OdDbDictionaryPtr layoutDictionary(const OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
    return db ? OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject(mode)) : OdDbDictionaryPtr();
}
} // namespace

// Calls fn for the reactors registered when the notice starts. The loop runs over a copy because a
// callback may add or remove reactors, which would invalidate iterators into the list itself. The
// search before each call skips a reactor removed meanwhile: with A, B and C registered, if A
// removes B, only C is called next. One added during the notice waits for the next one.
template <class Fn>
void OdDbLayoutManager::tell(Fn fn)
{
    const std::vector<OdDbLayoutManagerReactor*> snapshot = m_reactors;
    for (OdDbLayoutManagerReactor* r : snapshot)
        if (std::find(m_reactors.begin(), m_reactors.end(), r) != m_reactors.end())
            fn(r);
}

// Null and duplicates are ignored, so a reactor hears each notice once. The list holds plain
// pointers: a reactor must be removed before it is destroyed.
void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor)
{
    std::erase(m_reactors, reactor);
}

// Empty without a database or when no layout can be opened. With allowModel false, a current model
// layout is replaced by the layout of the paper space block.
OdString OdDbLayoutManager::findActiveLayout(bool allowModel, const OdDbDatabase* db) const
{
    if (!db)
        return OdString();
    OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
    if (layout.isNull())
        return OdString();
    if (!allowModel && layout->modelType()) {
        // The paper layout that would be current: the one of the paper block.
        OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
        OdDbLayoutPtr paperLayout =
            paper.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(paper->getLayoutId().openObject());
        return paperLayout.isNull() ? OdString() : paperLayout->getLayoutName();
    }
    return layout->getLayoutName();
}

OdDbObjectId OdDbLayoutManager::getActiveLayoutBTRId(const OdDbDatabase* db) const
{
    return db ? db->getActiveLayoutBTRId() : OdDbObjectId();
}

OdDbObjectId OdDbLayoutManager::findLayoutNamed(const OdString& name, const OdDbDatabase* db) const
{
    return db ? db->findLayoutNamed(name) : OdDbObjectId();
}

// Counts the model layout too; gives 0 without a database.
int OdDbLayoutManager::countLayouts(const OdDbDatabase* db) const
{
    return static_cast<int>(layoutsInTabOrder(db).size());
}

std::vector<OdDbObjectId> OdDbLayoutManager::layoutsInTabOrder(const OdDbDatabase* db) const
{
    std::vector<std::pair<int, OdDbObjectId>> ordered;
    OdDbDictionaryPtr dict = layoutDictionary(db);
    if (!dict.isNull()) {
        for (const OdDbDictionary::Entry& e : dict->entries()) {
            OdDbLayoutPtr layout = OdDbLayout::cast(e.id.openObject());
            if (!layout.isNull())
                ordered.push_back({layout->getTabOrder(), e.id});
        }
    }
    // The stable sort keeps layouts with equal tab orders in the dictionary's order, so the result
    // does not vary between calls.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OdDbObjectId> ids;
    for (const auto& [order, id] : ordered)
        ids.push_back(id);
    return ids;
}

OdResult OdDbLayoutManager::setCurrentLayout(const OdString& name, OdDbDatabase* db)
{
    const OdDbObjectId id = findLayoutNamed(name, db);
    if (id.isNull())
        return eKeyNotFound;
    return setCurrentLayoutId(id);
}

OdResult OdDbLayoutManager::setCurrentLayoutId(OdDbObjectId layoutId)
{
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    OdDbDatabase* db = layoutId.database();
    if (layout.isNull() || !db)
        return eInvalidInput;
    // Copied before the switch, so both notices carry the same name.
    const OdString name = layout->getLayoutName();
    // With the application's hook registered, the two switch notices go through
    // it: the application knows its own reactors.
    CZrDbExtension* hook = GetZrDbExtension();
    tell([&](OdDbLayoutManagerReactor* r) {
        if (hook)
            hook->FireLayoutToBeActivated(r, name, layoutId);
        else
            r->layoutToBeActivated(name, layoutId);
    });
    // A refused switch returns here, so layoutSwitched is sent only for a switch that took place.
    if (!db->setCurrentLayout(layoutId))
        return eInvalidInput;
    tell([&](OdDbLayoutManagerReactor* r) {
        if (hook)
            hook->FireLayoutNotice(r, name, layoutId);
        else
            r->layoutSwitched(name, layoutId);
    });
    return eOk;
}

// Makes a layout together with its own paper block and overall viewport. The name is checked
// before the block is added, so a refused name leaves no stray block behind. blockId may be null.
OdResult OdDbLayoutManager::createLayout(const OdString& name, OdDbObjectId& layoutId, OdDbObjectId* blockId,
                                         OdDbDatabase* db)
{
    OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
    if (dict.isNull())
        return eNotApplicable;
    if (name.isEmpty() || dict->has(name))
        return eInvalidInput;
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    int n = 0;
    OdString blockName;
    // Takes the first free number: with *Paper_Space0 and *Paper_Space1 present, the new block
    // becomes *Paper_Space2.
    do
        blockName = OdString(QStringLiteral("*Paper_Space%1").arg(n++));
    while (blocks->has(blockName));
    block->setName(blockName);
    const OdDbObjectId newBlockId = blocks->add(block);

    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(name);
    // The new layout is not in the dictionary yet and is not counted: with tabs 0, 1 and 2 present
    // it gets 3, the last place.
    layout->setTabOrder(countLayouts(db));
    layout->setBlockTableRecordId(newBlockId);
    layout->setLimits(OdGePoint2d(0, 0), db->getPLIMMAX());
    // The layout's id comes from this call, so the block can be linked back to it only afterwards.
    layoutId = dict->setAt(name, layout);
    layout->addPersistentReactor(dict->objectId());
    block->setLayoutId(layoutId);

    OdDbViewportPtr overall = oddbOverallViewport(db->getPLIMMAX());
    block->appendOdDbEntity(overall);

    if (blockId)
        *blockId = newBlockId;
    tell([&](OdDbLayoutManagerReactor* r) { r->layoutCreated(name, layoutId); });
    return eOk;
}

OdResult OdDbLayoutManager::renameLayout(const OdString& oldName, const OdString& newName, OdDbDatabase* db)
{
    OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
    if (dict.isNull())
        return eNotApplicable;
    const OdDbObjectId id = dict->getAt(oldName);
    if (id.isNull())
        return eKeyNotFound;
    if (oldName.iCompare(kModel) == 0 || newName.iCompare(kModel) == 0 || newName.isEmpty())
        return eInvalidInput;
    // Only a name held by another layout is refused; a new name that leads to this same layout
    // passes.
    const OdDbObjectId taken = dict->getAt(newName);
    if (!taken.isNull() && taken != id)
        return eInvalidInput;
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    const OdString currentName = layout->getLayoutName();
    tell([&](OdDbLayoutManagerReactor* r) { r->layoutToBeRenamed(currentName, newName, id); });
    dict->setName(oldName, newName);
    layout->setLayoutName(newName);
    tell([&](OdDbLayoutManagerReactor* r) { r->layoutRenamed(currentName, newName, id); });
    return eOk;
}

// Removes a layout and its block, except that the paper space block is kept and passed on to
// another layout. The model layout cannot be deleted.
OdResult OdDbLayoutManager::deleteLayout(const OdString& name, OdDbDatabase* db)
{
    OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
    if (dict.isNull())
        return eNotApplicable;
    const OdDbObjectId id = dict->getAt(name);
    if (id.isNull())
        return eKeyNotFound;
    if (name.iCompare(kModel) == 0)
        return eInvalidInput;
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    const OdString layoutName = layout->getLayoutName();
    tell([&](OdDbLayoutManagerReactor* r) { r->layoutToBeRemoved(layoutName, id); });
    // The current layout must not disappear under the database, so Model is made current first;
    // reactors get the switch notices between the two removal notices.
    if (db->currentLayoutId() == id)
        setCurrentLayout(kModel, db);
    // Read while the layout still exists, since its block is dealt with after the erase.
    const OdDbObjectId blockId = layout->getBlockTableRecordId();
    // The layout's block is the paper block only while it is current.
    const bool wasPaperBlock = blockId == db->getPaperSpaceId();
    dict->remove(name);
    layout->erase();
    OdDbObjectPtr block = blockId.openObject(OdDb::kForWrite);
    if (!block.isNull() && !wasPaperBlock)
        block->erase();
    if (wasPaperBlock) {
        // The paper block stays; it is emptied and given to another layout.
        OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(block);
        for (OdDbObjectId entId : paper->entityIds()) {
            OdDbObjectPtr ent = entId.openObject(OdDb::kForWrite);
            if (!ent.isNull())
                ent->erase();
        }
        paper->setLayoutId(OdDbObjectId());
        OdDbObjectId next;
        // The deleted layout has already left the dictionary, so this scan cannot pick it; the
        // first remaining layout in tab order that is not the model's is taken.
        for (OdDbObjectId other : layoutsInTabOrder(db)) {
            OdDbLayoutPtr candidate = OdDbLayout::cast(other.openObject());
            if (!candidate->modelType()) {
                next = other;
                break;
            }
        }
        if (next.isNull()) {
            // No paper layout left: the paper block becomes a fresh "Layout1".
            OdDbLayoutPtr fresh = OdDbLayout::createObject();
            fresh->setLayoutName(OdString(u"Layout1"));
            fresh->setTabOrder(1);
            fresh->setBlockTableRecordId(paper->objectId());
            fresh->setLimits(OdGePoint2d(0, 0), db->getPLIMMAX());
            const OdDbObjectId freshId = dict->setAt(OdString(u"Layout1"), fresh);
            fresh->addPersistentReactor(dict->objectId());
            paper->setLayoutId(freshId);
        } else {
            // The next paper layout takes over the paper block's name.
            paper.release();
            // These calls go straight to the database and so bypass the notices of
            // setCurrentLayoutId. The second brings back the layout that was current before.
            const OdDbObjectId keepCurrent = db->currentLayoutId();
            db->setCurrentLayout(next);
            db->setCurrentLayout(keepCurrent);
        }
    }
    // The id now belongs to an erased layout, which is why the name was copied beforehand.
    tell([&](OdDbLayoutManagerReactor* r) { r->layoutRemoved(layoutName, id); });
    return eOk;
}

// Moves one sheet and renumbers all layouts from 0 without gaps, so orders 0, 3 and 7 become 0, 1
// and 2.
OdResult OdDbLayoutManager::setTabOrder(const OdString& name, int order, OdDbDatabase* db)
{
    const OdDbObjectId id = findLayoutNamed(name, db);
    if (id.isNull())
        return eKeyNotFound;
    // The model layout is always the first tab: it is not moved, and a sheet
    // moved in front of it lands right after it. Otherwise the model's tab
    // order is filed as something else than 0 and the sheets' positions are
    // counted from the wrong tab.
    std::vector<OdDbObjectId> ids = layoutsInTabOrder(db);
    OdDbObjectId model;
    for (OdDbObjectId other : ids) {
        OdDbLayoutPtr layout = OdDbLayout::cast(other.openObject());
        if (!layout.isNull() && layout->modelType())
            model = other;
    }
    if (id == model)
        return eInvalidInput;
    std::erase(ids, id);
    std::erase(ids, model);
    if (!model.isNull())
        ids.insert(ids.begin(), model);
    // The moved sheet is already out of the list, so its size is the last valid place. With Model,
    // A, B and C, moving C leaves three entries: order 0 becomes 1 and gives Model, C, A, B, while
    // order 9 becomes 3 and puts C last. The model, put back above, keeps the size at 1 or more,
    // so the lower bound never exceeds the upper one.
    order = std::clamp(order, model.isNull() ? 0 : 1, static_cast<int>(ids.size()));
    ids.insert(ids.begin() + order, id);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        OdDbLayoutPtr layout = OdDbLayout::cast(ids[i].openObject(OdDb::kForWrite));
        // Layouts already at their place are not set again.
        if (layout->getTabOrder() != static_cast<int>(i))
            layout->setTabOrder(static_cast<int>(i));
    }
    tell([](OdDbLayoutManagerReactor* r) { r->layoutsReordered(); });
    return eOk;
}
