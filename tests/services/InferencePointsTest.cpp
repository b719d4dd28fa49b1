// The inference-point manager the services own: points on a reserved locked
// layer with the reserved application's mark, only in registered drawings,
// erased with their dictionary when the drawing is saved.
#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a new drawing and the manager owned by a new services object. The helpers read
// model space and the layer table directly, so the results do not rest on the manager's own
// records.
class InferencePoints : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        odInitialize(nullptr);
        db = host.createDatabase(true);
    }
    void TearDown() override
    {
        // The drawing must go before the library is shut down; left to the member's destructor, it
        // would be released after odUninitialize.
        db.release();
        odUninitialize();
    }
    int ModelSpacePoints() const
    {
        int count = 0;
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        // The cast gives null for an entity that is not a point, so only points add 1. Erased
        // entities are not visited, which lets the count fall back to 0 after a removal.
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            count += !OdDbPoint::cast(it->entity().get()).isNull();
        return count;
    }
    OdDbLayerTableRecordPtr Layer() const
    {
        OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
        // Null when the layer does not exist. It is opened for writing so that a test can unlock
        // it; callers use the result as a temporary, which closes the layer at the end of the
        // statement.
        return OdDbLayerTableRecord::cast(
            layers->getAt(CZrInferencePointManager::ZR_POINTS_LAYER, OdDb::kForWrite).get());
    }

    // Declared before the drawing it creates, so it is destroyed after it.
    OdStaticRxObject<OdDbHostAppServices> host;
    CZrSystemServicesImpl services;
    OdDbDatabasePtr db;
};

TEST_F(InferencePoints, OnlyARegisteredDrawingTakesPointsOnTheLockedLayerMadeOnce)
{
    CZrInferencePointManagerImpl& manager = services.GetInferencePointManager();
    EXPECT_EQ(services.GetOptionalService(), nullptr) << "callers still find no manager";
    // For an unregistered drawing the call does nothing at all: no point, and no layer either.
    manager.AddPoint(db.get(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(ModelSpacePoints(), 0);
    EXPECT_TRUE(Layer().isNull());

    manager.RegisterDatabase(db.get());
    manager.AddPoint(db.get(), OdGePoint3d(1, 2, 0));
    Layer()->setIsLocked(false); // the user unlocks it in between
    manager.AddPoint(db.get(), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(ModelSpacePoints(), 2);
    ASSERT_FALSE(Layer().isNull());
    // The layer existed and was unlocked when the second point came, so AddPoint locks it again
    // and not just on creation.
    EXPECT_TRUE(Layer()->isLocked());
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    // Counting by name shows that the second point reused the layer: one record for two points.
    int reserved = 0;
    for (OdDbObjectIteratorPtr it = layers->newIterator(); !it->done(); it->step())
        reserved +=
            OdDbLayerTableRecord::cast(it->entity().get())->getName() == CZrInferencePointManager::ZR_POINTS_LAYER;
    EXPECT_EQ(reserved, 1);
    OdDbRegAppTablePtr applications = db->getRegAppTableId().safeOpenObject();
    EXPECT_TRUE(applications->has(CZrInferencePointManager::ZR_POINTS_XDATA_APP));

    OdArray<OdDbObjectId>* points = nullptr;
    ASSERT_TRUE(manager.FindDatabasePoints(db.get(), points));
    ASSERT_EQ(points->size(), 2u);
    OdDbPointPtr first = (*points)[0].safeOpenObject();
    EXPECT_TRUE(first->position().isEqualTo(OdGePoint3d(1, 2, 0)));
    EXPECT_EQ(first->layerId(), Layer()->objectId());
    // Closes the point, which is still open for reading, before HidePoints has to change it.
    first.release();

    manager.HidePoints(db.get());
    EXPECT_FALSE(OdDbPointPtr((*points)[1].safeOpenObject())->visibility());
    manager.ShowPoints(db.get(), nullptr);
    EXPECT_TRUE(OdDbPointPtr((*points)[1].safeOpenObject())->visibility());

    manager.UnregisterDatabase(db.get());
    EXPECT_FALSE(manager.FindDatabasePoints(db.get(), points));
}

TEST_F(InferencePoints, RemovingErasesThePointsAndTheDictionaryAndSkipsStaleIds)
{
    CZrInferencePointManagerImpl& manager = services.GetInferencePointManager();
    manager.RegisterDatabase(db.get());
    manager.AddPoint(db.get(), OdGePoint3d(1, 2, 0));
    manager.AddPoint(db.get(), OdGePoint3d(3, 4, 0));
    OdArray<OdDbObjectId>* points = nullptr;
    ASSERT_TRUE(manager.FindDatabasePoints(db.get(), points));
    // The manager is not told of this, so its list still holds two ids, one of them erased.
    OdDbObjectPtr((*points)[0].safeOpenObject(OdDb::kForWrite))->erase(true); // as an undo would
    {
        // The block closes these dictionaries, two of them open for writing, before the manager
        // has to open and erase them. The inner one gets an entry so that the removal is tried on
        // a dictionary that is not empty.
        OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
        OdDbDictionaryPtr inner = OdDbDictionary::createObject();
        named->setAt(CZrInferencePointManager::ZR_INFERENCE_POINTS, inner.get());
        OdDbDictionaryPtr entry = OdDbDictionary::createObject();
        inner->setAt(OdString(u"ONE"), entry.get());
    }
    manager.HidePoints(db.get()); // the stale id is passed over

    manager.RemoveAllPoints(db.get());
    EXPECT_EQ(ModelSpacePoints(), 0);
    // The pointer was fetched before the removal and now shows an empty list, so it refers to the
    // manager's live list and not to a copy.
    EXPECT_TRUE(points->empty());
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
    EXPECT_FALSE(named->has(CZrInferencePointManager::ZR_INFERENCE_POINTS));
    // Still registered: a later point works again.
    manager.AddPoint(db.get(), OdGePoint3d(5, 6, 0));
    EXPECT_EQ(ModelSpacePoints(), 1);
}

} // namespace
