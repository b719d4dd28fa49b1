/*
 * Checks how a drawing sets its current layer, runs its user timer and adds up its editing time.
 * The fixture's m_services stands in for the host: tests set activeDatabase and activeCommand on
 * it, and read back in lines what the drawing reported. Layer and user timer results depend on
 * whether the drawing is the active one, so activeDatabase has to be set before the calls that
 * rely on it. Time comes from OdTimeStampClockScope objects pinned to chosen moments, which makes
 * the expected values exact instead of dependent on how fast the test runs.
 */
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QDateTime>

namespace {

class DatabaseLayersTest : public DatabaseFixture
{
protected:
    // Returns the id the table hands out for the new record, which is what setCLAYER takes. The
    // table is opened for write because add changes it.
    OdDbObjectId AddLayer(CZrDatabaseImpl* db, const char16_t* name, bool frozen)
    {
        OdSmartPtr<OdDbLayerTableRecord> layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(name));
        layer->setIsFrozen(frozen);
        OdSmartPtr<OdDbSymbolTable> table =
            OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite).get());
        return table->add(layer.get());
    }

    static bool IsFrozen(const OdDbObjectId& id)
    {
        return OdDbLayerTableRecord::cast(id.openObject().get())->isFrozen();
    }
};

TEST_F(DatabaseLayersTest, FrozenLayerBecomesCurrentOnlyWhileUnisolating)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdDbObjectId zero = db->getCLAYER();
    const OdDbObjectId frozen = AddLayer(db, u"HIDDEN", true);
    m_services.activeDatabase = db;

    // An ordinary command may not make a frozen layer current: the old layer stays, the frozen one
    // is not thawed, and one line names the layer.
    m_services.activeCommand = CZrString(u"_LAYER");
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), zero);
    EXPECT_TRUE(IsFrozen(frozen));
    EXPECT_EQ(m_services.lines, QStringList({"Cannot set frozen layer HIDDEN current: thaw it first."}));

    // Same call, same layer, but under this command setCLAYER thaws the layer as well as making it
    // current.
    m_services.activeCommand = CZrString(u"_UNISOLATELAYER");
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), frozen);
    EXPECT_FALSE(IsFrozen(frozen));
}

TEST_F(DatabaseLayersTest, FrozenLayerWithoutADocumentIsSetAsItIs)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdDbObjectId frozen = AddLayer(db, u"HIDDEN", true);
    // No active drawing has been set here, so neither the refusal nor the thawing applies and
    // nothing is reported.
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), frozen);
    EXPECT_TRUE(IsFrozen(frozen));
    EXPECT_TRUE(m_services.lines.isEmpty());
}

using DatabaseTimerTest = DatabaseFixture;

TEST_F(DatabaseTimerTest, ElapsedTimeFreezesWhileTheTimerIsOffAndResumesAfter)
{
    const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    OdTimeStampClockScope clock(start);
    CZrDatabaseImpl* db = NewDatabase();
    m_services.activeDatabase = db;
    db->RestartUserTimer();
    EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 0);

    {
        OdTimeStampClockScope later(start.addSecs(60));
        // Packed values count milliseconds, so 60 seconds give 60000. The timer is switched off at
        // this same moment, which fixes the total there.
        EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 60000);
        db->setUSRTIMER(0);
    }
    {
        OdTimeStampClockScope muchLater(start.addSecs(600));
        // Nine more minutes have passed with the timer off and the total has not moved.
        EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 60000);
        db->setUSRTIMER(1);
    }
    OdTimeStampClockScope end(start.addSecs(630));
    // 60 seconds before the stop plus 30 since the restart at second 600 make 90000; the 540
    // seconds in between are left out.
    EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 90000);
}

TEST_F(DatabaseTimerTest, TimerIsReportedAndRestartedOnlyForTheActiveDocument)
{
    OdTimeStampClockScope clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC));
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_EQ(db->getTDUSRTIMER().packedValue(), 0);
    // The qualified call reads the stored value through the base class. The unqualified getter
    // above gives 0 while the drawing is not the active one, so it could not show whether
    // RestartUserTimer changed anything.
    const OdDbDate before = db->OdDbDatabase::getTDUSRTIMER();
    db->RestartUserTimer();
    EXPECT_EQ(db->OdDbDatabase::getTDUSRTIMER().packedValue(), before.packedValue());
    m_services.activeDatabase = db;
    db->RestartUserTimer();
    EXPECT_EQ(db->getTDUSRTIMER().packedValue(), OdTimeStamp(OdTimeStamp::kInitUniversalTime).packedValue());
}

// A drawing is born with its user timer started: TDUSRTIMER holds the moment
// (reported once it is the active document's drawing).
TEST_F(DatabaseTimerTest, ConstructionStartsTheUserTimer)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(14, 30), Qt::UTC);
    OdTimeStampClockScope clock(start);
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_EQ(db->OdDbDatabase::getTDUSRTIMER().packedValue(), OdTimeStamp::fromQDateTime(start).packedValue());
    m_services.activeDatabase = db;
    EXPECT_EQ(db->getTDUSRTIMER().packedValue(), OdTimeStamp::fromQDateTime(start).packedValue());
}

// TDINDWG adds up the stretches of editing, not the pauses between them,
// and stays out of the undo history.
TEST_F(DatabaseTimerTest, EditingTimeCountsOnlyWhileTheDrawingIsEdited)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(14, 30), Qt::UTC);
    OdTimeStampClockScope clock(start);
    CZrDatabaseImpl* db = NewDatabase();
    // Cleared so that the check at the end sees only what AccountEditingTime does to the flag.
    db->setModified(false);
    // The expected figures are differences from this starting value, so it need not be zero.
    const std::int64_t initial = OdTimeStamp(db->getTDINDWG()).packedValue();
    const struct
    {
        int atSecond;
        bool stillEditing;
        std::int64_t addedMs;
    } steps[] = {
        {0, true, 0},        // activated
        {90, false, 90000},  // deactivated after a minute and a half
        {500, true, 90000},  // the pause is not counted
        {530, true, 120000}, // a save in between counts up to its moment
        {560, false, 150000},
    };
    for (const auto& step : steps) {
        OdTimeStampClockScope now(start.addSecs(step.atSecond));
        // The argument tells whether editing goes on from this moment; the time since the previous
        // call counts only if that call passed true. From 90 to 500 nothing is added, from 500 to
        // 530 another 30000, and from 530 to 560 the last 30000, which makes 150000.
        db->AccountEditingTime(step.stillEditing);
        EXPECT_EQ(OdTimeStamp(db->getTDINDWG()).packedValue() - initial, step.addedMs) << step.atSecond;
    }
    EXPECT_FALSE(db->hasUndo());
    EXPECT_FALSE(db->isModified());
}

} // namespace
