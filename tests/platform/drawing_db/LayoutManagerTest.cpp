/*
 * Runs the layout manager on new drawings: layouts are created, made current, renamed, moved and
 * deleted, carried through DXF, and switched by setting CTAB. A reactor writes each notice as a
 * short text into a log, so comparing the log checks which notices came and in what order. The
 * fixture adds the reactor to the services' manager before a test and removes it afterwards, while
 * the tests compare the log with the state of the drawing.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLayoutManager.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"

#include <QStringList>

namespace {
class RecordingLayoutReactor : public OdDbLayoutManagerReactor
{
public:
    // Counting does nothing because the reactor is a member of the fixture, which alone decides
    // how long it lives.
    void addRef() override {}
    void release() override {}
    void layoutCreated(const OdString& n, const OdDbObjectId&) override { log << "created " + n.toQString(); }
    void layoutToBeRemoved(const OdString& n, const OdDbObjectId&) override { log << "removing " + n.toQString(); }
    void layoutRemoved(const OdString& n, const OdDbObjectId&) override { log << "removed " + n.toQString(); }
    void layoutRenamed(const OdString& o, const OdString& n, const OdDbObjectId&) override
    {
        log << "renamed " + o.toQString() + ">" + n.toQString();
    }
    void layoutToBeActivated(const OdString& n, const OdDbObjectId&) override { log << "activating " + n.toQString(); }
    void layoutSwitched(const OdString& n, const OdDbObjectId&) override { log << "switched " + n.toQString(); }
    void layoutsReordered() override { log << "reordered"; }
    QStringList log;
};

// The manager gives the order and each layout is opened just to read its name, so the result shows
// the tabs from left to right.
QStringList namesInTabOrder(OdDbLayoutManager* lm, OdDbDatabase* db)
{
    QStringList names;
    for (OdDbObjectId id : lm->layoutsInTabOrder(db))
        names << OdDbLayout::cast(id.openObject())->getLayoutName().toQString();
    return names;
}

// The services' layout manager, heard by `reactor` for the whole test, and
// no longer once it ends however it ends.
class LayoutManagerTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        lm = services.layoutManager();
        ASSERT_NE(lm, nullptr);
        lm->addReactor(&reactor);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at its assertion, and lm is then null. The reactor
        // is taken off while it still exists, before the base class clears up.
        if (lm)
            lm->removeReactor(&reactor);
        DrawingTest::TearDown();
    }

    OdDbLayoutManager* lm = nullptr;
    RecordingLayoutReactor reactor;
};

TEST_F(LayoutManagerTest, CreateSwitchRenameReorderDeleteAndTellTheReactors)
{
    OdDbDatabasePtr db = newDrawing();

    OdDbObjectId sheetId, sheetBlock;
    ASSERT_EQ(lm->createLayout(OdString(u"Sheet"), sheetId, &sheetBlock, db), eOk);
    // The id variable is passed again on purpose or not, but sheetId is compared further down, so
    // a refused creation must leave it as it was.
    EXPECT_EQ(lm->createLayout(OdString(u"sheet"), sheetId, nullptr, db), eInvalidInput); // names ignore case
    EXPECT_EQ(namesInTabOrder(lm, db), QStringList({"Model", "Layout1", "Sheet"}));

    // Switching to a paper layout makes its block the paper space block and
    // keeps TILEMODE in step.
    ASSERT_EQ(lm->setCurrentLayout(OdString(u"Sheet"), db), eOk);
    EXPECT_EQ(db->currentLayoutId(), sheetId);
    EXPECT_EQ(db->getActiveLayoutBTRId(), sheetBlock);
    EXPECT_EQ(db->getPaperSpaceId(), sheetBlock);
    EXPECT_EQ(db->getTILEMODE(), 0);
    EXPECT_EQ(lm->findActiveLayout(true, db), OdString(u"Sheet"));

    // A name already taken is refused, and so is any new name for the model layout.
    EXPECT_EQ(lm->renameLayout(OdString(u"Sheet"), OdString(u"Layout1"), db), eInvalidInput);
    EXPECT_EQ(lm->renameLayout(OdString(u"Model"), OdString(u"Other"), db), eInvalidInput);
    ASSERT_EQ(lm->renameLayout(OdString(u"Sheet"), OdString(u"Plan"), db), eOk);
    EXPECT_EQ(db->findLayoutNamed(OdString(u"Plan")), sheetId);

    // Positions count from the model layout at 0, so 1 moves Plan from the end to just behind
    // Model.
    ASSERT_EQ(lm->setTabOrder(OdString(u"Plan"), 1, db), eOk);
    EXPECT_EQ(namesInTabOrder(lm, db), QStringList({"Model", "Plan", "Layout1"}));
    // The model layout stays first: it is not moved, and a sheet moved in
    // front of it lands right after it.
    EXPECT_EQ(lm->setTabOrder(OdString(u"Model"), 2, db), eInvalidInput);
    ASSERT_EQ(lm->setTabOrder(OdString(u"Layout1"), 0, db), eOk);
    EXPECT_EQ(namesInTabOrder(lm, db), QStringList({"Model", "Layout1", "Plan"}));

    EXPECT_EQ(lm->deleteLayout(OdString(u"Model"), db), eInvalidInput);
    // Plan is the current layout, so deleting it also makes Model current, and TILEMODE goes back
    // to 1.
    ASSERT_EQ(lm->deleteLayout(OdString(u"Plan"), db), eOk);
    EXPECT_EQ(db->getTILEMODE(), 1); // the deleted layout was current
    EXPECT_EQ(namesInTabOrder(lm, db), QStringList({"Model", "Layout1"}));
    EXPECT_EQ(lm->setCurrentLayout(OdString(u"Plan"), db), eKeyNotFound);

    // The switch to Model falls between the two notices of the removal. The refused calls above
    // have left no entry, and the two accepted moves give one "reordered" each.
    EXPECT_EQ(reactor.log.join(u','),
              QStringLiteral("created Sheet,activating Sheet,switched Sheet,renamed Sheet>Plan,reordered,reordered,"
                             "removing Plan,activating Model,switched Model,removed Plan"));
}

TEST_F(LayoutManagerTest, LayoutsAndTheirEntitiesSurviveWritingAndReading)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbObjectId sheetId, sheetBlock;
    ASSERT_EQ(lm->createLayout(OdString(u"Sheet"), sheetId, &sheetBlock, db), eOk);
    {
        // The inner block lets go of the record opened for writing before the drawing is saved.
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(sheetBlock.openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(7, 7, 0));
        block->appendOdDbEntity(line);
    }
    OdDbDatabasePtr copy = readDxf(dxfOf(db));
    // Looked up by name, since sheetId belongs to the first drawing and not to the one read back.
    const OdDbObjectId copied = copy->findLayoutNamed(OdString(u"Sheet"));
    ASSERT_FALSE(copied.isNull());
    OdDbLayoutPtr layout = OdDbLayout::cast(copied.openObject());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    ASSERT_FALSE(block.isNull());
    // The link must hold both ways: the layout leads to its block and the block back to the same
    // layout.
    EXPECT_EQ(block->getLayoutId(), copied);
    // Only lines are counted, so other entities in the block would not upset the result.
    int lines = 0;
    for (OdDbObjectId id : block->entityIds())
        lines += OdDbLine::cast(id.openObject()).isNull() ? 0 : 1;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(namesInTabOrder(services.layoutManager(), copy), QStringList({"Model", "Layout1", "Sheet"}));
}

// Setting CTAB is a layout switch like any other: the manager's reactors
// hear both notices, by the layout's name or its id; an unknown name is
// refused and tells nobody.
TEST_F(LayoutManagerTest, SettingTheCurrentLayoutVariableSwitchesThroughTheManager)
{
    OdDbDatabasePtr db = newDrawing();

    db->setSysVar(OdString(u"CTAB"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Layout1")));
    // The log was not cleared before, so this also requires that making the drawing sent no
    // notice.
    EXPECT_EQ(reactor.log, QStringList({"activating Layout1", "switched Layout1"}));
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString(u"Layout1")));

    reactor.log.clear();
    db->setSysVar(OdString(u"CTAB"), OdResBuf::newRb(330, db->findLayoutNamed(OdString(u"Model"))));
    EXPECT_EQ(reactor.log, QStringList({"activating Model", "switched Model"}));

    reactor.log.clear();
    // An empty log means that the name is looked up before the first notice goes out: a reactor is
    // not told of a switch that then fails.
    EXPECT_THROW(db->setSysVar(OdString(u"CTAB"), OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Nowhere"))), OdError);
    EXPECT_TRUE(reactor.log.isEmpty());
}

} // namespace
