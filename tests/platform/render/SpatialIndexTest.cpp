#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/render/LayoutExtents.h"
#include "platform/render/SpatialIndexWhileReading.h"
#include "tests/support/DrawingContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <unordered_map>
#include <vector>

namespace {

// The index must answer exactly what a scan of every entity's box answers
// (it may only add entities without a finite box), through appends, moves,
// erasures, undo and edits of block definitions.
class SpatialIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
        space = db->getModelSpaceId();
    }
    void TearDown() override
    {
        db.release();
        odUninitialize();
    }

    OdDbObjectId AddLine(OdDbObjectId block, OdGePoint3d a, OdGePoint3d b)
    {
        OdDbBlockTableRecordPtr owner = block.safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(a);
        line->setEndPoint(b);
        return owner->appendOdDbEntity(line);
    }

    // Lines of up to 20 units each way, starting anywhere in 1000 by 1000.
    std::vector<OdDbObjectId> AddShortLines(std::mt19937& random, int count)
    {
        std::uniform_real_distribution<double> at(0, 1000), step(-20, 20);
        std::vector<OdDbObjectId> lines;
        for (int i = 0; i < count; ++i) {
            const OdGePoint3d a(at(random), at(random), 0);
            lines.push_back(AddLine(space, a, a + OdGeVector3d(step(random), step(random), 0)));
        }
        return lines;
    }

    static bool Overlaps(const OdGeExtents3d& a, const OdGeExtents3d& b)
    {
        return a.minPoint().x <= b.maxPoint().x && b.minPoint().x <= a.maxPoint().x &&
               a.minPoint().y <= b.maxPoint().y && b.minPoint().y <= a.maxPoint().y;
    }

    std::set<OdDbObjectId> Scan(const OdGeExtents3d& box)
    {
        std::set<OdDbObjectId> ids;
        OdDbBlockTableRecordPtr block = space.safeOpenObject();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
            OdGeExtents3d extents;
            OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
            if (entity->getGeomExtents(extents) == eOk && Overlaps(extents, box))
                ids.insert(it->objectId());
        }
        return ids;
    }

    std::set<OdDbObjectId> Indexed(const OdGeExtents3d& box)
    {
        const auto found = CZrSpatialIndex::Of(db.get()).Query(space, box);
        return {found.begin(), found.end()};
    }

    // Also the count: an entity noted twice, or changed before it was ever
    // packed, must not be taken off the tree's count.
    // Nothing changes between the queries, so each entity's box is read once
    // and every query scans those boxes as Scan does: a scan opening all of
    // 70,000 entities again for each query was most of the time of the tests
    // of large blocks under the address checker.
    void ExpectSameAsScan(std::mt19937& random, int queries)
    {
        std::size_t live = 0;
        std::vector<std::pair<OdDbObjectId, OdGeExtents3d>> boxes;
        OdDbBlockTableRecordPtr block = space.safeOpenObject();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
            ++live;
            OdGeExtents3d extents;
            OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
            if (entity->getGeomExtents(extents) == eOk)
                boxes.emplace_back(it->objectId(), extents);
        }
        ASSERT_EQ(CZrSpatialIndex::Of(db.get()).Count(space), live);
        std::uniform_real_distribution<double> at(-50, 1050), size(0, 120);
        for (int q = 0; q < queries; ++q) {
            const double x = at(random), y = at(random);
            const OdGeExtents3d box(OdGePoint3d(x, y, 0), OdGePoint3d(x + size(random), y + size(random), 0));
            std::set<OdDbObjectId> scanned;
            for (const auto& [id, extents] : boxes)
                if (Overlaps(extents, box))
                    scanned.insert(id);
            ASSERT_EQ(Indexed(box), scanned) << "query " << q;
        }
    }

    // The fixture's drawing as DXF, let go once written.
    QByteArray WrittenAndReleased()
    {
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT, false, 16);
        db.release();
        return QByteArray(reinterpret_cast<const char*>(stream->bytes().data()), qsizetype(stream->bytes().size()));
    }
    // `dxf` read back, its lines entered in the index as they are read when `watched`.
    OdDbDatabasePtr ReadBack(const QByteArray& dxf, bool watched)
    {
        SpatialIndexWhileReading watch;
        OdRxEventPtr events = odrxEvent();
        if (watched)
            events->addReactor(&watch);
        OdMemoryStreamPtr file = OdMemoryStream::createNew();
        file->putBytes(dxf.constData(), std::uint32_t(dxf.size()));
        file->rewind();
        OdDbDatabasePtr drawing = services.readFile(file.get());
        events->removeReactor(&watch);
        return drawing;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    OdDbObjectId space;
};

TEST_F(SpatialIndexTest, AnswersAsAScanOfEveryBoxWhileTheDrawingChanges)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 1000);
    std::vector<OdDbObjectId> lines = AddShortLines(random, 3000);
    ExpectSameAsScan(random, 200);
    EXPECT_EQ(CZrSpatialIndex::Of(db.get()).Count(space), 3000u);

    // Few changes stay beside the packed tree, many make it pack again.
    for (int round : {10, 2000}) {
        db->startUndoRecord();
        for (int i = 0; i < round; ++i) {
            const OdDbObjectId id = lines[std::size_t(i * 7 % 3000)];
            if (!id.isErased())
                OdDbLinePtr(id.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(at(random), at(random), 0));
        }
        for (int i = 0; i < round / 10; ++i)
            if (const OdDbObjectId id = lines[std::size_t((i * 13 + round) % 3000)]; !id.isErased())
                id.safeOpenObject(OdDb::kForWrite)->erase();
        for (int i = 0; i < round / 10; ++i)
            AddLine(space, OdGePoint3d(at(random), at(random), 0), OdGePoint3d(at(random), at(random), 0));
        ExpectSameAsScan(random, 100);
    }
    db->undo();
    ExpectSameAsScan(random, 100);
    db->redo();
    ExpectSameAsScan(random, 100);
}

// A block large enough to be measured and sorted on several threads: among
// the lines some are hidden, some thick, some erased. The index answers as
// a scan, and only
// the visible thin lines come back as plain lines, with their own colour.
TEST_F(SpatialIndexTest, ALargeBlockMeasuredOnSeveralThreadsAnswersAsAScan)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0, 1000), step(-20, 20);
    std::map<OdDbObjectId, std::int16_t> plain;
    for (int i = 0; i < 70000; ++i) {
        const OdGePoint3d a(at(random), at(random), 0);
        const OdDbObjectId id = AddLine(space, a, a + OdGeVector3d(step(random), step(random), 0));
        OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
        const std::int16_t colour = std::int16_t(1 + i % 9);
        line->setColorIndex(colour);
        if (i % 997 == 0)
            line->setVisibility(false);
        else if (i % 991 == 0)
            line->setThickness(2.0);
        else if (i % 983 == 0)
            line->erase();
        else
            plain[id] = colour;
    }

    ExpectSameAsScan(random, 100);
    CZrSpatialIndex& index = CZrSpatialIndex::Of(db.get());
    std::size_t plainItems = 0;
    index.QueryForDrawingInBatches(space, OdGeExtents3d(OdGePoint3d(-100, -100, 0), OdGePoint3d(1100, 1100, 0)),
                                   [&](const CZrSpatialIndex::DrawingItem* items, std::size_t count) {
                                       for (std::size_t i = 0; i < count; ++i) {
                                           const auto found = plain.find(items[i].id);
                                           ASSERT_EQ(items[i].plain, found != plain.end());
                                           if (items[i].plain) {
                                               ++plainItems;
                                               EXPECT_EQ(index.LookAt(items[i].look).colour, found->second);
                                           }
                                       }
                                   });
    EXPECT_EQ(plainItems, plain.size());
}

// A large block's first picture is drawn before its tree is sorted, and the
// sorting goes on beside the drawing's own thread: a query of the unsorted
// tree, the extents taken while it was built, and edits made while it sorts
// must all answer as a scan does.
TEST_F(SpatialIndexTest, ALargeBlockDrawnBeforeItIsSortedAndEditedWhileItSorts)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(0, 1000);
    std::vector<OdDbObjectId> lines = AddShortLines(random, 70000);
    // The extents are exact, not the index's single-precision boxes.
    lines.push_back(AddLine(space, OdGePoint3d(-3000.123456789, 7, 0), OdGePoint3d(5, 4000.987654321, 0)));

    CZrSpatialIndex& index = CZrSpatialIndex::Of(db.get());
    OdGeExtents3d measured;
    ASSERT_TRUE(index.MeasuredExtents(space, measured));
    OdGeExtents3d scanned;
    for (const OdDbObjectId& id : lines) {
        OdGeExtents3d box;
        ASSERT_EQ(OdDbEntityPtr(id.safeOpenObject())->getGeomExtents(box), eOk);
        scanned.addPoint(box.minPoint());
        scanned.addPoint(box.maxPoint());
    }
    EXPECT_EQ(measured.minPoint(), scanned.minPoint());
    EXPECT_EQ(measured.maxPoint(), scanned.maxPoint());

    index.Prepare(space);
    const OdGeExtents3d box(OdGePoint3d(300, 300, 0), OdGePoint3d(420, 380, 0));
    std::set<OdDbObjectId> drawn;
    index.QueryPreparedForDrawing(space, box, [&](const CZrSpatialIndex::DrawingItem* items, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (items[i].bounded)
                drawn.insert(items[i].id);
    });
    EXPECT_EQ(drawn, Scan(box));

    index.SortInBackground();
    for (int i = 0; i < 600; ++i) {
        const OdDbObjectId id = lines[std::size_t(i * 97 % 70000)];
        if (id.isErased())
            continue;
        if (i % 3 == 0)
            id.safeOpenObject(OdDb::kForWrite)->erase();
        else
            OdDbLinePtr(id.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(at(random), at(random), 0));
        AddLine(space, OdGePoint3d(at(random), at(random), 0), OdGePoint3d(at(random), at(random), 0));
    }
    EXPECT_FALSE(index.MeasuredExtents(space, measured)); // changed since
    ExpectSameAsScan(random, 100);
}

// A block of thousands of entities (a drawing of 10k lines) is drawn the first
// time from its entries as they came, with no sort before the picture; it is
// sorted behind the picture, and edits while and after it sorts reach it.
TEST_F(SpatialIndexTest, ABlockOfThousandsIsDrawnBeforeItIsSortedAndSortedBehindThePicture)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 1000);
    const std::vector<OdDbObjectId> lines = AddShortLines(random, 5000);
    CZrSpatialIndex& index = CZrSpatialIndex::Of(db.get());
    const OdGeExtents3d box(OdGePoint3d(300, 300, 0), OdGePoint3d(420, 380, 0));
    const auto drawn = [&] {
        std::set<OdDbObjectId> ids;
        index.QueryForDrawingInBatches(space, box, [&](const CZrSpatialIndex::DrawingItem* items, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                if (items[i].bounded)
                    ids.insert(items[i].id);
        });
        return ids;
    };
    EXPECT_EQ(drawn(), Scan(box)) << "the first picture, unsorted";

    index.SortInBackground();
    for (int i = 0; i < 200; ++i) {
        const OdDbObjectId id = lines[std::size_t(i * 97 % lines.size())];
        if (id.isErased())
            continue;
        if (i % 3 == 0)
            id.safeOpenObject(OdDb::kForWrite)->erase();
        else
            OdDbLinePtr(id.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(at(random), at(random), 0));
    }
    EXPECT_EQ(drawn(), Scan(box)) << "edited while it sorted";
    ExpectSameAsScan(random, 100);
}

// What the index answers for a block, by handle (the same in two readings of
// one file): each entity's box, and for a plain line its ends, layer and colour.
std::map<std::uint64_t, std::string> IndexOf(OdDbDatabase* database, const OdDbObjectId& block)
{
    CZrSpatialIndex& index = CZrSpatialIndex::Of(database);
    std::vector<CZrSpatialIndex::DrawingItem> answered;
    index.QueryForDrawingInBatches(block, OdGeExtents3d(OdGePoint3d(-1e6, -1e6, 0), OdGePoint3d(1e6, 1e6, 0)),
                                   [&](const CZrSpatialIndex::DrawingItem* items, std::size_t count) {
                                       answered.insert(answered.end(), items, items + count);
                                   });
    const std::unordered_map<OdDbObjectId, OdGeExtents3d> boxes = index.Boxes(block);
    std::map<std::uint64_t, std::string> seen;
    for (const CZrSpatialIndex::DrawingItem& item : answered) {
        const CZrSpatialIndex::PlainLine look = index.LookAt(item.look);
        const auto box = boxes.find(item.id);
        std::string& text = seen[item.id.getHandle().value()];
        if (!item.bounded)
            text = "unbounded";
        else if (box == boxes.end())
            text = "bounded without a box";
        else
            text = std::to_string(box->second.minPoint().x) + " " + std::to_string(box->second.minPoint().y) + " " +
                   std::to_string(box->second.maxPoint().x) + " " + std::to_string(box->second.maxPoint().y);
        if (item.plain)
            text += " plain " + std::to_string(item.x0) + " " + std::to_string(item.y0) + " " +
                    std::to_string(item.x1) + " " + std::to_string(item.y1) + " " +
                    look.layer.getHandle().ascii().toQString().toStdString() + " " + std::to_string(look.colour);
    }
    return seen;
}

// A drawing read while an index watches the read has its plain lines entered
// as they are read: the first query measures only the other entities, and
// the index answers exactly as one built from the drawing after the read,
// in model space and in a block definition. Edits after the read (before
// and after the first query) are followed.
TEST_F(SpatialIndexTest, ADrawingsLinesAreEnteredWhileItIsReadAndTheIndexIsTheOneBuiltAfter)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(0, 1000), step(-20, 20);
    const OdDbObjectId layers[] = {db->getLayerZeroId(), AddLayer(*db, OdString(u"Walls")),
                                   AddLayer(*db, OdString(u"Doors"))};
    int others = 0;
    for (int i = 0; i < 70000; ++i) {
        const OdGePoint3d a(at(random), at(random), 0);
        OdDbLinePtr line =
            AddLine(space, a, a + OdGeVector3d(step(random), step(random), 0)).safeOpenObject(OdDb::kForWrite);
        line->setLayer(layers[i / 500 % 3]);
        line->setColorIndex(std::int16_t(i % 1000 < 700 ? 256 : 1 + i % 7));
        if (i % 997 == 0)
            line->setVisibility(false);
        else if (i % 991 == 0) {
            line->setThickness(2.0);
            ++others;
        }
        if (i % 5000 == 0) {
            OdDbCirclePtr circle = OdDbCircle::createObject();
            circle->setCenter(a);
            circle->setRadius(3);
            OdDbBlockTableRecordPtr(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(circle);
            ++others;
        }
    }
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(0, 0, 0));
    xline->setUnitDir(OdGeVector3d(1, 1, 0));
    OdDbBlockTableRecordPtr(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(xline);
    ++others;
    const OdDbObjectId definition = AddBlockDefinition(*db, OdString(u"Frame"));
    AddLine(definition, OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 0));
    AddLine(definition, OdGePoint3d(4, 3, 0), OdGePoint3d(-2, 8, 0));
    const QByteArray dxf = WrittenAndReleased();
    OdDbDatabasePtr after = ReadBack(dxf, false);
    OdDbDatabasePtr watched = ReadBack(dxf, true);
    const auto frameOf = [](OdDbDatabase* drawing) {
        return OdDbSymbolTable::cast(drawing->getBlockTableId().openObject())->getAt(OdString(u"Frame"));
    };
    const OdDbObjectId watchedDefinition = frameOf(watched.get()), afterDefinition = frameOf(after.get());
    ASSERT_FALSE(watchedDefinition.isNull());

    const std::map<std::uint64_t, std::string> fromRead = IndexOf(watched.get(), watched->getModelSpaceId());
    EXPECT_EQ(CZrSpatialIndex::Of(watched.get()).EntitiesMeasured(), std::size_t(others))
        << "only what is not a thin line is measured when first asked";
    EXPECT_EQ(fromRead, IndexOf(after.get(), after->getModelSpaceId()));
    EXPECT_EQ(fromRead.size(), 70000u + 70000 / 5000 + 1);
    EXPECT_EQ(IndexOf(watched.get(), watchedDefinition), IndexOf(after.get(), afterDefinition));
    EXPECT_EQ(CZrSpatialIndex::Of(watched.get()).EntitiesMeasured(), std::size_t(others));
    OdGeExtents3d fromReadExtents, builtExtents;
    ASSERT_TRUE(CZrSpatialIndex::Of(watched.get()).MeasuredExtents(watched->getModelSpaceId(), fromReadExtents));
    ASSERT_TRUE(CZrSpatialIndex::Of(after.get()).MeasuredExtents(after->getModelSpaceId(), builtExtents));
    EXPECT_EQ(fromReadExtents.minPoint(), builtExtents.minPoint());
    EXPECT_EQ(fromReadExtents.maxPoint(), builtExtents.maxPoint());

    // Edits after the read reach the index, whether it was asked before them or not.
    after.release();
    for (bool askedFirst : {true, false}) {
        db = askedFirst ? watched : ReadBack(dxf, true);
        space = db->getModelSpaceId();
        if (askedFirst) {
            ASSERT_EQ(CZrSpatialIndex::Of(db.get()).Count(space), fromRead.size());
        }
        const std::vector<OdDbObjectId> ids = OdDbBlockTableRecordPtr(space.safeOpenObject())->entityIds().toVector();
        // The construction line is answered everywhere, where a scan finds it nowhere.
        for (const OdDbObjectId& id : ids)
            if (!OdDbXline::cast(id.openObject()).isNull())
                id.safeOpenObject(OdDb::kForWrite)->erase();
        for (int i = 0; i < 300; ++i) {
            const OdDbObjectId id = ids[std::size_t(i * 211 % ids.size())];
            if (id.isErased())
                continue;
            if (i % 3 == 0)
                id.safeOpenObject(OdDb::kForWrite)->erase();
            else if (OdDbLinePtr line = OdDbLine::cast(id.safeOpenObject(OdDb::kForWrite)); !line.isNull())
                line->setEndPoint(OdGePoint3d(at(random), at(random), 0));
        }
        const OdDbObjectId added = AddLine(space, OdGePoint3d(2000, 2000, 0), OdGePoint3d(2001, 2002, 0));
        EXPECT_EQ(Indexed(OdGeExtents3d(OdGePoint3d(1999, 1999, 0), OdGePoint3d(2003, 2003, 0))),
                  std::set<OdDbObjectId>{added});
        ExpectSameAsScan(random, 100);
    }
}

TEST_F(SpatialIndexTest, AReferenceMovesWithItsBlocksContents)
{
    const OdDbObjectId blockId = AddBlockDefinition(*db, OdString(u"B"));
    const OdDbObjectId inner = AddLine(blockId, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(100, 100, 0));
    const OdDbObjectId referenceId =
        OdDbBlockTableRecordPtr(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(reference);
    reference.release();

    const OdGeExtents3d far(OdGePoint3d(140, 140, 0), OdGePoint3d(160, 160, 0));
    EXPECT_TRUE(Indexed(far).empty());
    EXPECT_EQ(CZrSpatialIndex::Of(db.get()).Query(blockId, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0))),
              std::vector<OdDbObjectId>{inner});
    // Stretching the definition's line reaches the reference's new box.
    OdDbLinePtr(inner.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(50, 50, 0));
    EXPECT_EQ(Indexed(far), std::set<OdDbObjectId>{referenceId});
}

// A drawing just read is fitted in its window from the tree its first picture
// builds, not by a walk that opens every entity before that picture: the box
// must be the walk's (no construction line in it, a thick line and a circle
// measured whole), and must follow the edits made after the read.
TEST_F(SpatialIndexTest, ADrawingJustReadIsMeasuredFromItsIndexAsAWalkMeasuresIt)
{
    std::mt19937 random(5);
    AddShortLines(random, 300);
    OdDbBlockTableRecordPtr owner = space.safeOpenObject(OdDb::kForWrite);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(1200, -40, 0));
    circle->setRadius(30);
    owner->appendOdDbEntity(circle);
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(0, 0, 0));
    xline->setUnitDir(OdGeVector3d(1, 1, 0));
    owner->appendOdDbEntity(xline);
    OdDbLinePtr thick = OdDbLine::createObject();
    thick->setStartPoint(OdGePoint3d(10, 10, -5));
    thick->setEndPoint(OdGePoint3d(20, 10, -5));
    thick->setThickness(40);
    owner->appendOdDbEntity(thick);
    owner.release();
    circle.release();
    xline.release();
    thick.release();
    const QByteArray dxf = WrittenAndReleased();
    const auto expectSame = [](const OdGeExtents3d& a, const OdGeExtents3d& b) {
        ASSERT_TRUE(a.isValidExtents());
        EXPECT_EQ(a.minPoint(), b.minPoint());
        EXPECT_EQ(a.maxPoint(), b.maxPoint());
    };

    OdDbDatabasePtr walked = ReadBack(dxf, false);
    db = ReadBack(dxf, true);
    space = db->getModelSpaceId();
    const OdGeExtents3d byWalk = BlockExtents(walked->getModelSpaceId());
    expectSame(BlockExtents(space), byWalk);
    EXPECT_LT(byWalk.minPoint().z, -4.0) << "the thick line's box";
    EXPECT_EQ(CZrSpatialIndex::Of(db.get()).EntitiesMeasured(), 3u)
        << "measured from the index, which opened only what the read did not enter";

    // Moved after the read: the index's box from the read is out of date.
    const std::vector<OdDbObjectId> ids = OdDbBlockTableRecordPtr(space.safeOpenObject())->entityIds().toVector();
    OdDbLinePtr(ids.front().safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(5000, 4000, 0));
    const OdGeExtents3d edited = BlockExtents(space);
    EXPECT_EQ(edited.maxPoint().x, 5000.0);
    EXPECT_EQ(edited.maxPoint().y, 4000.0);
}

TEST_F(SpatialIndexTest, EntitiesWithoutAFiniteBoxAreAnsweredEverywhere)
{
    OdDbXlinePtr xline = OdDbXline::createObject();
    xline->setBasePoint(OdGePoint3d(0, 0, 0));
    xline->setUnitDir(OdGeVector3d(1, 0, 0));
    const OdDbObjectId id = OdDbBlockTableRecordPtr(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(xline);
    xline.release();
    const auto found = Indexed(OdGeExtents3d(OdGePoint3d(5, 500, 0), OdGePoint3d(6, 501, 0)));
    EXPECT_TRUE(found.count(id));
}

} // namespace
