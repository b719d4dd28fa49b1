// The document's pick-first and working sets and the grip update reactor:
// grips follow the pick-first set and its members, the set is dropped or kept
// as commands end, and working-set members are drawn marked.
#include "PlatformDrawingsFixture.h"

#include "documents/CZrGripUpdateReactorImpl.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrObjectCache.h"
#include "platform/render/CZrGsModel.h"
#include "tests/support/CoreApplicationForTest.h"

class GripUpdate : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
        SetShellCommandHost(nullptr);
        reactor = std::make_unique<CZrGripUpdateReactorImpl>(manager.get());
        // Attached before the drawing is made, so the reactor is already listening when the
        // document opens.
        reactor->Attach();
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        lineId = AddLineToDrawingOf(document);
    }
    // The reactor holds the manager it was built on, so it is detached while the fixture's objects
    // still exist.
    void TearDown() override
    {
        reactor->Detach();
        PlatformDrawingsFixture::TearDown();
    }

    CZrSelectionSetImplPrivate& PickFirst() { return *document->GetMainSelectionSet(); }
    CZrUserIOImpl& Manager() { return document->GetInputPointManager(); }
    // Makes the line the only member of the pick-first set, whatever was in it before.
    void SelectLine() { PickFirst().SetIdArray_obsolete(OdArray<OdDbObjectId>{lineId}, true, false); }
    void MoveEnd(double x)
    {
        // The line is open for writing only inside this function; the pointer lets go of it on
        // return, before a test reads the grips.
        OdDbLinePtr line = lineId.safeOpenObject(OdDb::kForWrite);
        line->setEndPoint(OdGePoint3d(x, 0, 0));
    }

    CoreApplicationForTest application{"documents_tests"};
    std::unique_ptr<CZrGripUpdateReactorImpl> reactor;
    CZrDocumentImpl* document = nullptr;
    OdDbObjectId lineId;
};

TEST_F(GripUpdate, GripsFollowThePickFirstSetAndAnErasedObjectsCurrentGripGoesFirst)
{
    SelectLine();
    ASSERT_EQ(Manager().GetGripPointsImpl().PointsOf(lineId).size(), 3u); // ends and middle
    EXPECT_EQ(Manager().GetActiveView()->GetGrips().size(), 3u);
    // The same object and position as the grip at the line's end, so the erase below has a current
    // grip to clear.
    const CZrGripPoint grip{lineId, OdGePoint3d(10, 0, 0)};
    Manager().SetGripPoint(&grip);
    OdDbObjectPtr(lineId.safeOpenObject(OdDb::kForWrite))->erase(true);
    // Erasing the line must clear all three places that refer to it: the current grip, the grip
    // points and the pick-first set.
    EXPECT_EQ(Manager().GetGripPoint(), nullptr);
    EXPECT_FALSE(Manager().GetGripPointsImpl().Has(lineId));
    EXPECT_EQ(PickFirst().GetLength(), 0);
}

TEST_F(GripUpdate, AModifiedMemberKeepsItsGripsDuringACommandAndGetsNewOnesAtThePrompt)
{
    SelectLine();
    std::vector<OdGePoint3d> during;
    AddCommand(u"MOVEEND", 0, [&](OdEdCommandContext*) {
        MoveEnd(20);
        // Read while the command is still running, straight after the end moved to x = 20.
        during = Manager().GetGripPointsImpl().PointsOf(lineId);
    });
    // Its body is empty and its flags are those of MOVEEND, so only its name can tell that it
    // selects into the set.
    AddCommand(u"MAINSELECTTEST", 0, [](OdEdCommandContext*) {});
    Type(u"MOVEEND ");
    ASSERT_EQ(during.size(), 3u);
    // Index 2 is the line's end point. It still shows x = 10 although the line already ends at 20,
    // because grips are not rebuilt during a command.
    EXPECT_TRUE(during[2].isEqualTo(OdGePoint3d(10, 0, 0)));

    // Selecting again puts the line in the set whatever MOVEEND left there. The move to 30 then
    // happens at the prompt, outside any command, and the grips follow at once.
    SelectLine();
    MoveEnd(30);
    const std::vector<OdGePoint3d> now = Manager().GetGripPointsImpl().PointsOf(lineId);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(now[2].isEqualTo(OdGePoint3d(30, 0, 0)));

    // A command that selects into the set never drops it; after any command
    // the set has left remove mode.
    PickFirst().SetRemoveMode(true);
    Type(u"MAINSELECTTEST ");
    EXPECT_EQ(PickFirst().GetLength(), 1);
    EXPECT_FALSE(PickFirst().IsRemoveMode());
}

TEST_F(GripUpdate, AWorkingSetMemberIsDrawnMarkedUntilItLeaves)
{
    CZrWorkingSelectionSet& working = document->GetWorkingSelectionSet();
    EXPECT_TRUE(working.GetSelectionData().empty());
    working.Append(lineId, true);
    EXPECT_EQ(working.GetSelectionData().size(), 1u); // one whole selection around the append
    // The mark on the drawn line and the flag in its cache change together: 4 and true while it is
    // a member, 0 and false once it is removed.
    EXPECT_EQ(CZrGsModel::GetMarks(lineId), 4);
    EXPECT_TRUE(CZrObjectCache::Get(lineId).GetZombieCache().IsInWorkingSet());
    working.Remove(lineId);
    EXPECT_EQ(CZrGsModel::GetMarks(lineId), 0);
    EXPECT_FALSE(CZrObjectCache::Get(lineId).GetZombieCache().IsInWorkingSet());
}
