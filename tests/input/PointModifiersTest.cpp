// Object-snap overrides and point modifiers typed at point prompts, over a
// real drawing: snaps on lines and block contents, the extended and apparent
// intersections, filters, FROm, MTP and the temporary tracking point.
#include "InputHarness.h"

#include "input/CZrGetPointModifier.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "tests/support/DrawingContents.h"

namespace {

class PointModifiers : public InputHarness
{
protected:
    int Ask(OdGePoint3d& point)
    {
        return engine->GetPoint(CZrString(u"P"), nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr,
                                nullptr);
    }
};

TEST_F(PointModifiers, SnapsFindRealPointsAndSayWhenThereIsNone)
{
    AddLine({0, 0, 0}, {10, 0, 0});
    OdGePoint3d point;
    // A snap typed at a snap's prompt is ignored and that prompt asks again.
    Queue({Text(u"END"), Text(u"MID"), Text(u"9,1")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(10, 0, 0));
    EXPECT_EQ(output.count("\nof "), 2);
    EXPECT_FALSE(Output().contains("Invalid point"));
    EXPECT_EQ(CZrGetPointModifier::GetModifierDepth(), 0u);
    Queue({Text(u"_MIDpoint"), Text(u"1,1"), Text(u"NEA"), Text(u"3,4")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(5, 0, 0));
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(3, 0, 0));
    // Nothing in the aperture: the message, and the enclosing prompt asks again.
    output.clear();
    Queue({Text(u"END"), Text(u"100,100"), Text(u"NON"), Text(u"1,1")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 1, 0));
    EXPECT_TRUE(output.contains("\nNo End point found for specified point."));
    EXPECT_EQ(CZrGetPointModifier::OsnapDisplayName(11), CZrString(u"ESnaps"));
    EXPECT_EQ(CZrGetPointModifier::OsnapDisplayName(12), CZrString(u"Virtual intersection"));
}

TEST_F(PointModifiers, ASnapThatFindsNothingLeavesADistancePromptWithoutAnAnswer)
{
    // The snap took its pick and gives no point: a point prompt asks again in
    // silence, a distance prompt refuses the answer it did not get.
    AddLine({0, 0, 0}, {10, 0, 0});
    double distance = 0.0;
    Queue({Text(u"END"), Text(u"100,100"), Text(u"0,0"), Text(u"3,4")});
    EXPECT_EQ(engine->RequestDistance(CZrString(u"D"), &distance, {}), OdRoadResult::kNormal);
    EXPECT_DOUBLE_EQ(distance, 5.0);
    EXPECT_TRUE(output.contains("\nNo End point found for specified point."));
    EXPECT_EQ(output.count("\nRequires valid numeric distance or two points."), 1);
    EXPECT_EQ(CZrGetPointModifier::GetModifierDepth(), 0u);
}

TEST_F(PointModifiers, TheSnapModeHoldsForThePickOnly)
{
    AddLine({0, 0, 0}, {10, 0, 0});
    int during = -1;
    Queue({Text(u"END")});
    hook.actions.push_back([this, &during] {
        during = engine->GetCurrentOSMODE();
        PickDuringWaitNow(409, 301); // (9, -1) in the plan view
    });
    OdGePoint3d point;
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(10, 0, 0));
    EXPECT_EQ(during, 1);
    EXPECT_EQ(engine->GetCurrentOSMODE(), 0);
    EXPECT_TRUE(engine->IsOtrackCalculationEnabled());
}

TEST_F(PointModifiers, APickAnswersTheRunningSnap)
{
    AddLine({0, 0, 0}, {10, 0, 0});
    osmode = 2; // midpoints
    PickDuringWait(404, 302);
    OdGePoint3d point;
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(5, 0, 0));
}

TEST_F(PointModifiers, IntersectionsExtendedApparentAndInBlocks)
{
    AddLine({0, 0, 0}, {4, 0, 0});
    AddLine({30, 1, 0}, {30, 5, 0});
    OdGePoint3d point;
    // Meeting only beyond their ends: a second pick, and the extended intersection.
    Queue({Text(u"INT"), Text(u"2,0"), Text(u"30,3")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_TRUE(point.isEqualTo({30, 0, 0}));
    EXPECT_TRUE(output.contains("and "));
    // A pick right on a crossing is found at once.
    AddLine({0, -20, 0}, {0, -10, 0});
    AddLine({-5, -15, 0}, {5, -15, 0});
    output.clear();
    Queue({Text(u"INT"), Text(u"0.5,-15.5")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_TRUE(point.isEqualTo({0, -15, 0}));
    EXPECT_FALSE(output.contains("and "));
    // Skew lines: no intersection, but an apparent one seen from above.
    AddLine({100, 0, 0}, {110, 0, 0});
    AddLine({105, -5, 1}, {105, 5, 1});
    output.clear();
    Queue({Text(u"INT"), Text(u"105,0"), Text(u"1,1")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 1, 0));
    EXPECT_TRUE(output.contains("\nNo Intersection found for specified point."));
    Queue({Text(u"APP"), Text(u"105,0.5")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    // The crossing seen from above; its height is that of the line the snap
    // search meets first, which follows the order the entities are found in.
    EXPECT_TRUE(OdGePoint3d(point.x, point.y, 0).isEqualTo({105, 0, 0})) << point.x << "," << point.y << "," << point.z;
    EXPECT_TRUE(point.z == 0 || point.z == 1) << point.z;
}

TEST_F(PointModifiers, ACurveInABlockIsIntersectedInWorldCoordinates)
{
    const OdDbObjectId blockId = AddBlockDefinition(*database, OdString(u"B"));
    AddLine({0, 0, 0}, {4, 0, 0}, blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(100, 100, 0));
    OdDbBlockTableRecordPtr(database->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(reference);
    reference.release();
    AddLine({130, 95, 0}, {130, 105, 0});
    OdGePoint3d point;
    Queue({Text(u"INT"), Text(u"102,100"), Text(u"130,98")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_TRUE(point.isEqualTo({130, 100, 0})) << point.x << "," << point.y;
    // The block's own end point snaps in world coordinates too.
    Queue({Text(u"END"), Text(u"103,100")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_TRUE(point.isEqualTo({104, 100, 0}));
}

TEST_F(PointModifiers, FiltersTakeCoordinatesFromTheirAnswers)
{
    OdGePoint3d point;
    Queue({Text(u".X"), Text(u"1,2,3"), Text(u"4,5,6")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 5, 6));
    EXPECT_TRUE(output.contains("(need YZ) "));
    // A number at the prompt that asks for one coordinate is that coordinate.
    Queue({Text(u".XY"), Text(u"1,2,3"), Text(u"7")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 2, 7));
    EXPECT_TRUE(output.contains("(need Z) "));
    // A Y filter at the running filter's prompt: "of " again, Y from the next
    // answer, then Z alone.
    output.clear();
    Queue({Text(u".X"), Text(u"1,2,3"), Text(u".Y"), Text(u"7,8,9"), Text(u"4,5,6")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 8, 6));
    EXPECT_EQ(output, (QStringList{"P", "\nof ", "1,2,3", "(need YZ) ", "\nof ", "7,8,9", "(need Z) ", "4,5,6"}));
    // The same filter typed again restarts too: the zero point is never taken.
    Queue({Text(u".X"), Text(u".X"), Text(u"1,2,3"), Text(u"4,5,6")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 5, 6));
    EXPECT_EQ(CZrGetPointModifier::GetModifierDepth(), 0u);
}

TEST_F(PointModifiers, FromMidAndTemporaryPoints)
{
    OdGePoint3d point;
    Queue({Text(u"MTP"), Text(u"0,0,0"), Text(u"10,20,30")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(5, 10, 15));
    // FROm, straight on the modifier: the offset is relative to the base point,
    // and the manager's old base point is back afterwards.
    engine->PushInputContext();
    const OdGePoint3d old(20, 20, 0);
    engine->SetBasePoint(&old);
    Queue({Text(u"10,10"), Text(u"@5,0")});
    CZrGetPointModifier from(engine.get(), nullptr, {});
    EXPECT_EQ(from.FromBasePoint(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(15, 10, 0));
    OdGePoint3d base;
    ASSERT_TRUE(engine->GetBasePoint(base));
    EXPECT_EQ(base, old);
    engine->PopInputContext();
    // TT acquires one tracking point and the prompt asks again; TT at TT's prompt fails.
    Queue({Text(u"TT"), Text(u"3,3"), Text(u"1,1")});
    EXPECT_EQ(Ask(point), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1, 1, 0));
    ASSERT_EQ(engine->GetOtrackBasePoints().size(), 1u);
    EXPECT_EQ(engine->GetOtrackBasePoints()[0].GetPoint(), OdGePoint3d(3, 3, 0));
    Queue({Text(u"TT"), Text(u"TT")});
    EXPECT_EQ(Ask(point), OdRoadResult::kError);
    EXPECT_EQ(CZrGetPointModifier::GetModifierDepth(), 0u);
}

TEST_F(PointModifiers, AnErrorInsideAModifierRestoresThePromptState)
{
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Undo"), CZrString(u"Undo")}});
    engine->PushInputContext();
    engine->InitGet(0, CZrKeywordArray{{CZrString(u"_Undo"), CZrString(u"Undo")}});
    hook.actions.push_back([] { throw OdError(eInvalidInput); });
    Queue({Text(u"MTP")});
    CZrGetPointModifier mid(engine.get(), nullptr, {});
    OdGePoint3d point;
    EXPECT_ANY_THROW(mid.MidBetweenTwoPoints(point));
    EXPECT_EQ(CZrGetPointModifier::GetModifierDepth(), 0u);
    EXPECT_EQ(engine->GetKeywordsResolver().GetKeywords(), std::vector<CZrString>{CZrString(u"_Undo")});
    engine->PopInputContext();
}

} // namespace
