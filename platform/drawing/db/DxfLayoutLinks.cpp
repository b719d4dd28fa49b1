/*
 * Repairs the link between layouts and block table records. linkedRecord judges whether a layout's
 * link is usable, and anyBroken and mend share that test, so where anyBroken answers false mend
 * has nothing to link or drop. mend has recordFor choose a record for each broken layout, then
 * writes the link into both objects. The set of linked records grows with each repair, so later
 * choices depend on earlier ones.
 */
#include "platform/drawing/db/DxfLayoutLinks.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <set>
#include <vector>

namespace {

// A stored id is not enough: it must be valid, not erased and open as a block table record.
// Anything else answers null, which callers take as a broken link.
OdDbBlockTableRecordPtr linkedRecord(const OdDbLayout& layout)
{
    const OdDbObjectId id = layout.getBlockTableRecordId();
    if (id.isNull() || !id.isValid() || id.isErased())
        return OdDbBlockTableRecordPtr();
    return OdDbBlockTableRecord::cast(id.openObject());
}

// Copies the ids out, so that mend can remove dictionary entries while it walks them; empty
// without a layout dictionary.
std::vector<OdDbObjectId> layoutIds(OdDbDatabase* db)
{
    std::vector<OdDbObjectId> ids;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject());
    if (layouts.isNull())
        return ids;
    for (const auto& entry : layouts->entries())
        ids.push_back(entry.id);
    return ids;
}

bool isPaperSpaceName(const OdString& name)
{
    return name.toQString().startsWith(QStringLiteral("*Paper_Space"), Qt::CaseInsensitive);
}

// The record a broken layout is linked to; null when none can be made.
OdDbObjectId recordFor(OdDbDatabase* db, const OdDbLayout& layout, const std::set<OdDbObjectId>& linked, OdString& fix)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    if (blocks.isNull())
        return OdDbObjectId();
    // The model layout goes to model space without a look at `linked`; if that record is absent,
    // the null id makes mend drop the layout.
    if (layout.getLayoutName().iCompare(OdString(u"Model")) == 0) {
        fix = OdString(u"linked to model space");
        return db->getSymbolTableRecordId(db->getBlockTableId(), OdString(u"*Model_Space"));
    }
    OdDbObjectId unclaimed;
    for (const OdDbObjectId& id : blocks->recordIds()) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject());
        if (record.isNull() || linked.count(id) != 0)
            continue;
        // Naming this layout beats being free: the search returns here even after `unclaimed` was
        // set, so that candidate is used only once all records have been seen.
        if (record->getLayoutId() == layout.objectId()) {
            fix = OdString(u"linked to the block record that names it");
            return id;
        }
        const OdDbObjectId claimedBy = record->getLayoutId();
        // A back link to a null, invalid or erased layout claims nothing, so its record can be
        // taken over.
        const bool claimed = !claimedBy.isNull() && claimedBy.isValid() && !claimedBy.isErased();
        if (unclaimed.isNull() && !claimed && isPaperSpaceName(record->getName()))
            unclaimed = id;
    }
    if (!unclaimed.isNull()) {
        fix = OdString(u"linked to a paper space block record no layout had");
        return unclaimed;
    }
    // A new paper space record, named as the others are.
    for (int n = 0; n < 100000; ++n) {
        // The first free number wins: with *Paper_Space0 and *Paper_Space1 in the table, the new
        // record is *Paper_Space2.
        const OdString name(QStringLiteral("*Paper_Space%1").arg(n));
        if (!db->getSymbolTableRecordId(db->getBlockTableId(), name).isNull())
            continue;
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(name);
        const OdDbObjectId id = blocks->add(record);
        record->ensureMarkers();
        fix = OdString(u"linked to a new block record");
        return id;
    }
    return OdDbObjectId();
}

} // namespace

namespace DxfLayoutLinks {

bool anyBroken(OdDbDatabase* db)
{
    for (const OdDbObjectId& id : layoutIds(db)) {
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
        if (!layout.isNull() && linkedRecord(*layout).isNull())
            return true;
    }
    return false;
}

void mend(OdDbDatabase* db, const std::function<void(const OdString& layout, const OdString& fix)>& report)
{
    const std::vector<OdDbObjectId> ids = layoutIds(db);
    // Filled before any layout is mended; otherwise a broken layout early in the dictionary could
    // take a record that a sound one further on holds.
    std::set<OdDbObjectId> linked;
    for (const OdDbObjectId& id : ids) {
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
        if (!layout.isNull() && !linkedRecord(*layout).isNull())
            linked.insert(layout->getBlockTableRecordId());
    }
    for (const OdDbObjectId& id : ids) {
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
        if (layout.isNull() || !linkedRecord(*layout).isNull())
            continue;
        OdString fix;
        const OdDbObjectId recordId = recordFor(db, *layout, linked, fix);
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordId.openObject(OdDb::kForWrite));
        if (record.isNull()) {
            OdDbDictionaryPtr layouts =
                OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject(OdDb::kForWrite));
            if (!layouts.isNull())
                layouts->remove(id);
            layout->erase();
            report(layout->getLayoutName(), OdString(u"dropped"));
            continue;
        }
        layout->setBlockTableRecordId(recordId);
        record->setLayoutId(id);
        // Keeps the next broken layout from being given the same record.
        linked.insert(recordId);
        report(layout->getLayoutName(), fix);
    }
}

} // namespace DxfLayoutLinks
