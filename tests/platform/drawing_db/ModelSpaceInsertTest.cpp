/*
 * Copies the model space of one in-memory drawing into another and checks what arrives: entities
 * moved by the given matrix, the layers and block definitions they refer to, and the target's own
 * layer where a name exists in both. The one test fills a source, then a target, runs the insert
 * once and reads the results through the ids it returns. Those ids are matched to entities by
 * position, so the order in which the source is filled matters.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbModelSpaceInsert.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "tests/support/DrawingContents.h"

namespace {

class ModelSpaceInsertTest : public DrawingTest
{
protected:
    OdDbObjectId AddLayer(OdDbDatabase* db, const char16_t* name, int color)
    {
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(name));
        layer->setColorIndex(color);
        return layers->add(layer);
    }
    OdDbBlockTableRecordPtr ModelSpace(OdDbDatabase* db)
    {
        return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    }
};

TEST_F(ModelSpaceInsertTest, EntitiesArriveMovedWithTheirLayersAndBlocksAndExistingNamesWin)
{
    OdDbDatabasePtr source = newDrawing();
    const OdDbObjectId walls = AddLayer(source, u"WALLS", 1);
    AddLayer(source, u"SHARED", 2);
    OdDbBlockTableRecordPtr door = NewBlockDefinition(*source, OdString(u"DOOR"));
    const OdDbObjectId doorId = door->objectId();
    OdDbLinePtr leaf = OdDbLine::createObject();
    leaf->setEndPoint(OdGePoint3d(0, 1, 0));
    door->appendOdDbEntity(leaf);
    OdDbLinePtr wall = OdDbLine::createObject();
    wall->setStartPoint(OdGePoint3d(1, 1, 0));
    wall->setEndPoint(OdGePoint3d(5, 1, 0));
    // Wall, insert and line are appended in this order, which is what lets added[0], added[1] and
    // added[2] stand for them below.
    ModelSpace(source)->appendOdDbEntity(wall);
    wall->setLayer(walls);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(doorId);
    insert->setPosition(OdGePoint3d(2, 0, 0));
    ModelSpace(source)->appendOdDbEntity(insert);
    OdDbLinePtr onShared = OdDbLine::createObject();
    ModelSpace(source)->appendOdDbEntity(onShared);
    onShared->setLayer(source->getSymbolTableRecordId(source->getLayerTableId(), OdString(u"SHARED")));

    OdDbDatabasePtr target = newDrawing();
    // The colour tells the two SHARED layers apart: 2 in the source, 5 here, so reading 5 at the
    // end shows which record the pasted line uses.
    AddLayer(target, u"SHARED", 5);
    // Counted before the insert so that the check below rests on the difference, not on a new
    // drawing being empty.
    const std::size_t before = ModelSpace(target)->entityIds().size();
    const std::vector<OdDbObjectId> added = oddbInsertModelSpace(source, target, target->getModelSpaceId(),
                                                                 OdGeMatrix3d::translation(OdGeVector3d(10, 20, 0)));
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(ModelSpace(target)->entityIds().size(), before + 3);

    OdDbLinePtr pastedWall = OdDbLine::cast(added[0].openObject());
    // The start (1, 1) moved by (10, 20) gives (11, 21).
    EXPECT_EQ(pastedWall->startPoint(), OdGePoint3d(11, 21, 0));
    EXPECT_EQ(pastedWall->endPoint(), OdGePoint3d(15, 21, 0));
    EXPECT_EQ(pastedWall->layer(), OdString(u"WALLS"));
    EXPECT_EQ(OdDbLayerTableRecord::cast(pastedWall->layerId().openObject())->colorIndex(), 1);
    OdDbBlockReferencePtr pastedInsert = OdDbBlockReference::cast(added[1].openObject());
    EXPECT_EQ(pastedInsert->position(), OdGePoint3d(12, 20, 0));
    OdDbBlockTableRecordPtr pastedDoor = OdDbBlockTableRecord::cast(pastedInsert->blockTableRecord().openObject());
    ASSERT_FALSE(pastedDoor.isNull());
    EXPECT_EQ(pastedDoor->getName(), OdString(u"DOOR"));
    // The definition must belong to the target; a reference still pointing into the source would
    // have the right name but fail here.
    EXPECT_EQ(pastedDoor->database(), target.get());
    ASSERT_EQ(pastedDoor->entityIds().size(), 1u);
    // The reference already carries the move. Moving the leaf as well would shift the door twice
    // and put this end at (10, 21).
    EXPECT_EQ(OdDbLine::cast(pastedDoor->entityIds()[0].openObject())->endPoint(), OdGePoint3d(0, 1, 0))
        << "a block's own entities are not moved";
    OdDbLinePtr pastedShared = OdDbLine::cast(added[2].openObject());
    EXPECT_EQ(OdDbLayerTableRecord::cast(pastedShared->layerId().openObject())->colorIndex(), 5)
        << "the target's layer of that name is used as it is";

    // Inserting a drawing into itself is refused with an exception.
    EXPECT_THROW(oddbInsertModelSpace(target, target, target->getModelSpaceId(), OdGeMatrix3d()), OdError);
}

} // namespace
