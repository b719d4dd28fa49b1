// Blocks that carry a name through nested inserts, and raster images that
// explode into the lines of their boundary.
#include "database/CZrDbExtensionImpl.h"
#include "database/CZrRasterImageExplodeOverrule.h"
#include "tests/database/DatabaseFixture.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbRasterImage.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

namespace {

class ReferenceChecksTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        InstallPlatformExtensions();
        db = NewDatabase();
    }
    void TearDown() override { UninstallPlatformExtensions(); }

    OdDbObjectId Block(const char16_t* name)
    {
        OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        return blocks->add(block);
    }
    void Insert(OdDbObjectId into, OdDbObjectId block)
    {
        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setBlockTableRecord(block);
        OdDbBlockTableRecord::cast(into.openObject(OdDb::kForWrite))->appendOdDbEntity(insert);
    }

    CZrDbExtension& hooks() { return *GetZrDbExtension(); }
    CZrDatabaseImpl* db = nullptr;
};

TEST_F(ReferenceChecksTest, ABlockCarriesANameItselfOrThroughItsInsertsAndEveryWalkEnds)
{
    const OdDbObjectId door = Block(u"Door");
    EXPECT_TRUE(hooks().ContainsBlockNamed(door, OdString(u"Door")));
    EXPECT_TRUE(hooks().ContainsBlockNamed(door, OdString(u"DOOR")));
    EXPECT_FALSE(hooks().ContainsBlockNamed(door, OdString(u"Window")));

    // House -> Wing -> Door: found two levels down.
    const OdDbObjectId wing = Block(u"Wing");
    const OdDbObjectId house = Block(u"House");
    Insert(house, wing);
    Insert(wing, door);
    EXPECT_TRUE(hooks().ContainsBlockNamed(house, OdString(u"door")));
    EXPECT_FALSE(hooks().ContainsBlockNamed(house, OdString(u"Garage")));

    // A block whose nested insert points back at it answers true at once.
    const OdDbObjectId mirror = Block(u"Mirror");
    Insert(mirror, mirror);
    EXPECT_TRUE(hooks().ContainsBlockNamed(mirror, OdString(u"Anything")));

    // Start -> A -> B -> A: a cycle that avoids the start ends, answering false.
    const OdDbObjectId a = Block(u"A");
    const OdDbObjectId b = Block(u"B");
    const OdDbObjectId start = Block(u"Start");
    Insert(start, a);
    Insert(a, b);
    Insert(b, a);
    EXPECT_FALSE(hooks().ContainsBlockNamed(start, OdString(u"Missing")));
    EXPECT_TRUE(hooks().ContainsBlockNamed(start, OdString(u"b")));

    // Something that is no block record is refused.
    OdDbLinePtr line = OdDbLine::createObject();
    const OdDbObjectId lineId =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line);
    line.release();
    EXPECT_THROW(hooks().ContainsBlockNamed(lineId, OdString(u"Door")), OdError);
    EXPECT_FALSE(hooks().ContainsBlockNamed(OdDbObjectId(), OdString(u"Door")));
}

TEST_F(ReferenceChecksTest, ARasterImageExplodesIntoTheLinesOfItsBoundaryInOrder)
{
    OdStaticRxObject<CZrRasterImageExplodeOverrule> overrule;
    AddRasterImageExplodeOverrule(&overrule);
    struct Removal
    {
        CZrRasterImageExplodeOverrule* overrule;
        ~Removal() { RemoveRasterImageExplodeOverrule(overrule); }
    } removal{&overrule};

    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setOrientation(OdGePoint3d(10, 20, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0));
    image->setImageSize(OdGePoint2d(4, 2));
    // Without a clip boundary the platform gives the four corners and the
    // first again: five vertices, four lines.
    OdArray<OdRxObjectPtr> pieces;
    ASSERT_EQ(image->explode(pieces), eOk);
    ASSERT_EQ(pieces.size(), 4u);
    const OdGePoint3d corners[] = {{10, 20, 0}, {18, 20, 0}, {18, 26, 0}, {10, 26, 0}, {10, 20, 0}};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        OdDbLinePtr line = OdDbLine::cast(pieces[i].get());
        ASSERT_FALSE(line.isNull());
        EXPECT_TRUE(line->startPoint().isEqualTo(corners[i])) << i;
        EXPECT_TRUE(line->endPoint().isEqualTo(corners[i + 1])) << i;
        EXPECT_TRUE(line->objectId().isNull()); // outside any database
    }

    // A boundary of one vertex: nothing, and 4.
    image->setClipBoundary(2, {OdGePoint2d(0, 0)});
    pieces.clear();
    EXPECT_EQ(image->explode(pieces), eNotApplicable);
    EXPECT_TRUE(pieces.empty());

    // Other entities are not the overrule's.
    OdDbLinePtr line = OdDbLine::createObject();
    EXPECT_FALSE(overrule.isApplicable(line.get()));
    EXPECT_EQ(line->explode(pieces), eNotApplicable);
}

} // namespace
