#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/db/OdDbObject.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QDateTime>

namespace {

class DatabaseLayersTest : public DatabaseFixture
{
protected:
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

    m_services.activeCommand = CZrString(u"_LAYER");
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), zero);
    EXPECT_TRUE(IsFrozen(frozen));
    EXPECT_EQ(m_services.lines, QStringList({"Cannot set CLAYER to that value."}));

    m_services.activeCommand = CZrString(u"_UNISOLATELAYER");
    db->setCLAYER(frozen);
    EXPECT_EQ(db->getCLAYER(), frozen);
    EXPECT_FALSE(IsFrozen(frozen));
}

TEST_F(DatabaseLayersTest, FrozenLayerWithoutADocumentIsSetAsItIs)
{
    CZrDatabaseImpl* db = NewDatabase();
    const OdDbObjectId frozen = AddLayer(db, u"HIDDEN", true);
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
        EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 60000);
        db->setUSRTIMER(0);
    }
    {
        OdTimeStampClockScope muchLater(start.addSecs(600));
        EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 60000);
        db->setUSRTIMER(1);
    }
    OdTimeStampClockScope end(start.addSecs(630));
    EXPECT_EQ(db->GetUserElapsedTime().packedValue(), 90000);
}

TEST_F(DatabaseTimerTest, TimerIsReportedAndRestartedOnlyForTheActiveDocument)
{
    OdTimeStampClockScope clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC));
    CZrDatabaseImpl* db = NewDatabase();
    EXPECT_EQ(db->getTDUSRTIMER().packedValue(), 0);
    const OdDbDate before = db->OdDbDatabase::getTDUSRTIMER();
    db->RestartUserTimer();
    EXPECT_EQ(db->OdDbDatabase::getTDUSRTIMER().packedValue(), before.packedValue());
    m_services.activeDatabase = db;
    db->RestartUserTimer();
    EXPECT_EQ(db->getTDUSRTIMER().packedValue(), OdTimeStamp(OdTimeStamp::kInitUniversalTime).packedValue());
}

} // namespace
