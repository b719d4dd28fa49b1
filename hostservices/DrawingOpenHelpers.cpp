// What puts a drawing just read or created into the state the program
// expects: a current table style and the view it opens with.
#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/db/OdAbstractViewPE.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/kernel/CZrLayoutControl.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbTableStyle.h"

namespace {
// Repairs are part of opening, not of the user's work: nothing of them is
// undone. The previous recording state comes back on every path.
class UndoRecordingOff
{
public:
    explicit UndoRecordingOff(OdDbDatabase* db) : m_db(db), m_was(db->isUndoRecordingDisabled())
    {
        m_db->disableUndoRecording(true);
    }
    ~UndoRecordingOff() { m_db->disableUndoRecording(m_was); }
    UndoRecordingOff(const UndoRecordingOff&) = delete;
    UndoRecordingOff& operator=(const UndoRecordingOff&) = delete;

private:
    OdDbDatabase* m_db;
    bool m_was;
};
} // namespace

void CZrHostAppServicesImpl::EnsureCurrentTableStyle(OdDbDatabase* db)
{
    if (!db)
        return;
    const OdString standard(u"Standard");
    if (!db->getCTABLESTYLE().isEmpty())
        return;
    UndoRecordingOff off(db);
    OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
    if (!styles.isNull() && !styles->has(standard)) {
        OdDbTableStylePtr style = OdDbTableStyle::createObject();
        styles->setAt(standard, style);
    }
    db->setCTABLESTYLE(standard);
}

void CZrHostAppServicesImpl::FixStartupViews(OdDbDatabase* db)
{
    if (!db)
        return;
    if (db->getActiveLayoutBTRId() != db->getModelSpaceId()) {
        // A sheet filed without any viewport gets its overall one, fitted to
        // what the sheet holds.
        OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
        if (layout.isNull())
            return;
        UndoRecordingOff off(db);
        const OdDbObjectId made = CZrLayoutControl::FixEmptyLayout(layout->getLayoutName(), db, false, nullptr);
        if (made.isNull())
            return;
        OdDbViewportPtr viewport = OdDbViewport::cast(made.openObject(OdDb::kForWrite));
        if (!viewport.isNull())
            OdAbstractViewPE::zoomExtents(viewport.get(), nullptr, 1.02);
        return;
    }
    OdDbSymbolTablePtr viewports = OdDbSymbolTable::cast(db->getViewportTableId().openObject());
    if (viewports.isNull())
        return;
    OdDbObjectId active;
    int count = 0;
    for (OdDbObjectId id : viewports->recordIds()) {
        OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(id.openObject());
        if (!record.isNull() && record->getName().iCompare(OdString(u"*ACTIVE")) == 0) {
            active = id;
            ++count;
        }
    }
    // Several active viewports are a tiled arrangement the drawing chose.
    if (count != 1)
        return;
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(active.openObject());
    const OdGePoint2d lowerLeft(0, 0), upperRight(1, 1);
    if (record->lowerLeftCorner() == lowerLeft && record->upperRightCorner() == upperRight)
        return;
    UndoRecordingOff off(db);
    record = OdDbViewportTableRecord::cast(active.openObject(OdDb::kForWrite));
    record->setCorners(lowerLeft, upperRight);
    record->setRenderMode(0);
}

OdDbDatabasePtr CZrHostAppServicesImpl::createDatabase(bool createDefault, OdDb::MeasurementValue measurement)
{
    OdDbDatabasePtr db = OdDbHostAppServices::createDatabase(createDefault, measurement);
    if (createDefault && !db.isNull())
        EnsureCurrentTableStyle(db);
    return db;
}
