// The drag format of geometry dragged out of a view: what a receiver may take
// from it. Drawings and entities count only for a drop from this process
// that carries this process's token and a drawing still registered; entities
// are found by handle, so an erased one drops out. The dragging preview's
// copies follow the cursor frame by frame without moving the entities.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrDraggingPreview.h"
#include "platform/kernel/DragGeometryData.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Gives each test a metric drawing whose model space holds three parallel lines from x = 0 to x =
// 100, at y = 0, 10 and 20. Their ids are kept in that order, so ids[1] is the middle line and
// ids[2] the one at y = 20.
class DragGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        drawing = host.createDatabase(true, OdDb::kMetric);
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < 3; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(0, i * 10.0, 0));
            line->setEndPoint(OdGePoint3d(100, i * 10.0, 0));
            ids.push_back(model->appendOdDbEntity(line.get()));
        }
    }
    void TearDown() override
    {
        // The drawing must go while the library is still up. Left to the fixture's destructor, it
        // would be released only after odUninitialize.
        drawing.release();
        odUninitialize();
    }
    OdStaticRxObject<OdDbHostAppServices> host;
    OdDbDatabasePtr drawing;
    std::vector<OdDbObjectId> ids;
};

TEST_F(DragGeometryTest, OnlyThisProcessesLiveDrawingAndLiveEntitiesCount)
{
    // Held by pointer so that the test can end the scope in the middle, with reset, and read the
    // same data once more afterwards.
    auto scope = std::make_unique<DragGeometry::SourceScope>(drawing.get());
    QMimeData data;
    scope->Fill(data, ids, QStringLiteral("/tmp/abc123.dxf"), OdGePoint3d(1, 2, 3));
    ASSERT_TRUE(DragGeometry::IsGeometryDrag(data));
    // No address anywhere in the data.
    const QByteArray address = QByteArray::number(quint64(reinterpret_cast<quintptr>(drawing.get())));
    for (const QString& format : data.formats())
        EXPECT_FALSE(data.data(format).contains(address)) << format.toStdString();

    // The line is erased after Fill, so the data still list three entities and it is Read that has
    // to leave one out. That is why the good case below expects two.
    OdDbLine::cast(ids[1].openObject(OdDb::kForWrite).get())->erase();
    struct Case
    {
        const char* name;
        std::function<void(QMimeData&)> change;
        bool fromThisProcess;
        std::size_t entities; // 0: the drawing does not count
    };
    // The DATABASE entry is a token and a key joined by a colon. Two cases replace one half and
    // keep the other as it was, so each shows that a single wrong half is enough to refuse the
    // drawing.
    const std::vector<Case> cases = {
        {"a drop from here", [](QMimeData&) {}, true, 2},
        {"a drop from another program", [](QMimeData&) {}, false, 0},
        {"another process's token",
         [](QMimeData& d) {
             d.setData("DATABASE", "00112233445566778899aabbccddeeff:" + d.data("DATABASE").split(':').last());
         },
         true, 0},
        {"a key never registered",
         [](QMimeData& d) { d.setData("DATABASE", d.data("DATABASE").split(':').first() + ":beef"); }, true, 0},
        {"a broken entity list", [](QMimeData& d) { d.setData("ENTITIES", "garbage"); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QMimeData is a QObject and cannot be copied, so the formats are carried over one by one.
        // A fresh object for each case keeps one case's change out of the next.
        QMimeData copy;
        for (const QString& format : data.formats())
            copy.setData(format, data.data(format));
        copy.setUrls(data.urls());
        c.change(copy);
        const DragGeometry::Source source = DragGeometry::Read(copy, c.fromThisProcess);
        EXPECT_EQ(source.file, QStringLiteral("/tmp/abc123.dxf")) << "the file always counts";
        ASSERT_TRUE(source.hasBase);
        EXPECT_TRUE(source.base.isEqualTo(OdGePoint3d(1, 2, 3)));
        EXPECT_EQ(source.ids.size(), c.entities);
        // A refused case has no ids to index, so the entries are looked at only where some are
        // expected.
        if (c.entities > 0) {
            EXPECT_EQ(source.database, drawing.get());
            EXPECT_EQ(source.ids[0], ids[0]);
            EXPECT_EQ(source.ids[1], ids[2]) << "the erased line drops out";
        }
    }
    // Once the drag is over its drawing no longer counts.
    scope.reset();
    EXPECT_EQ(DragGeometry::Read(data, true).database, nullptr);
}

TEST_F(DragGeometryTest, ThePreviewMovesItsCopiesFromWhereTheEntitiesAreEachFrame)
{
    std::unique_ptr<CZrDraggingPreview> preview = CZrDraggingPreview::Create(ids, false);
    ASSERT_EQ(preview->Drawables().size(), 3u);
    // The offsets are measured from the original position each time, so x must read 10, 25 and -5.
    // Without the reset between frames they would add up to 10, 35 and 30, and y would climb from
    // 21 to 22 and 23.
    for (const double dx : {10.0, 25.0, -5.0}) {
        preview->BeginFrame();
        const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(dx, 1, 0));
        // The caller moves the copies itself, between BeginFrame and EndFrame, and then hands
        // EndFrame the same matrix.
        for (const OdDbObjectId& id : ids)
            preview->EntityOf(id)->transformBy(move);
        preview->EndFrame(move);
        const OdDbLine* copy = OdDbLine::cast(preview->EntityOf(ids[2])).get();
        EXPECT_NEAR(copy->startPoint().x, dx, 1e-9) << "moves do not add up";
        EXPECT_NEAR(copy->startPoint().y, 21.0, 1e-9);
    }
    // Opened afresh from its id, so this reads the line in the drawing and not the preview's copy,
    // which by now stands at x = -5, y = 21.
    const OdDbLinePtr original = OdDbLine::cast(ids[2].openObject().get());
    EXPECT_TRUE(original->startPoint().isEqualTo(OdGePoint3d(0, 20, 0))) << "the entity itself moved";
}

} // namespace
