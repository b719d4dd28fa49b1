// Inference points offered to object tracking: the manager the system
// services own, a drawing open in a real document, and the render library's
// tracking gate as the program registers it at start-up. Nothing in the
// program hands the manager out yet, so these are reached only here.
#include "PlatformDrawingsFixture.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrObjectTrackingGateImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "tests/support/CoreApplicationForTest.h"

namespace {

// Joins the parts that tracking needs: the system services that own the point manager, a real
// document with its input manager, and the gate. Each test starts with three registered points on
// the x axis, at 1, 2 and 3, so an x value is enough to tell which point was offered.
class InferenceTracking : public PlatformDrawingsFixture
{
public:
    void SetUp() override
    {
        PlatformDrawingsFixture::SetUp();
        // Documents get their databases from the platform's host services, because the point
        // manager works on a real OdDbDatabase.
        manager->GetEnvironment().createDatabase = [this](bool) {
            return OdRxObjectPtr(services.createDatabase(true).get());
        };
        SetShellCommandHost(nullptr);
        systemServices.SetDocumentManager(manager.get());
        // The gate is a process-wide pointer to a member of this fixture, so TearDown has to clear
        // it before the member is destroyed.
        SetZrObjectTrackingGate(&gate);
        document = NewDrawing();
        ASSERT_NE(document, nullptr);
        db = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
        ASSERT_NE(db, nullptr);
        input = document->GetZrInputPointManager();
        ASSERT_NE(input, nullptr);
        // Registered before the points are added, since the manager keeps points per drawing and
        // offers none for a drawing it does not know.
        points().RegisterDatabase(db);
        for (double x : {1.0, 2.0, 3.0})
            points().AddPoint(db, OdGePoint3d(x, 0, 0));
    }
    void TearDown() override
    {
        // Done first, while the document and the database behind this raw pointer are still open.
        points().UnregisterDatabase(db);
        SetZrObjectTrackingGate(nullptr);
        systemServices.SetDocumentManager(nullptr);
        PlatformDrawingsFixture::TearDown();
    }

    CZrInferencePointManagerImpl& points() { return systemServices.GetInferencePointManager(); }
    OdDbPointPtr Point(int index)
    {
        OdArray<OdDbObjectId>* ids = nullptr;
        // Expects db to be registered and the index to be in range, 0 to 2 here, because the list
        // is used without a check.
        points().FindDatabasePoints(db, ids);
        return (*ids)[index].safeOpenObject(OdDb::kForWrite);
    }
    // The x of every tracking point acquired since the last call, after
    // checking it is a node with no entity behind it.
    std::vector<double> Acquired()
    {
        std::vector<double> xs;
        const std::vector<CZrOsnapPointImpl>& all = input->GetOtrackBasePoints();
        // Starts where the last call stopped. After one acquired point seen is 1, so the next call
        // reads from index 1 and returns only newer points.
        for (std::size_t i = seen; i < all.size(); ++i) {
            const CZrOsnapPointImpl& point = all[i];
            EXPECT_EQ(point.GetMode(), CZrOsnapPoint::kNode);
            EXPECT_TRUE(point.GetFirstPath().objectIds().empty());
            EXPECT_TRUE(point.GetSecondPath().objectIds().empty());
            xs.push_back(point.GetPoint().x);
        }
        seen = all.size();
        return xs;
    }

    CoreApplicationForTest application{"documents_tests"};
    CZrSystemServicesImpl systemServices;
    CZrObjectTrackingGateImpl gate;
    CZrDocumentImpl* document = nullptr;
    OdDbDatabase* db = nullptr;
    CZrInputPointManagerImpl* input = nullptr;
    std::size_t seen = 0;
};

TEST_F(InferenceTracking, CollectingOffersTheVisiblePointsAsNodesUnlessTrackingCannotTakeThem)
{
    EXPECT_EQ(systemServices.GetOptionalService(), nullptr) << "no caller is handed the manager";
    // Of the three points, x = 2 is now hidden and x = 3 erased, which leaves x = 1 as the only
    // one to offer.
    Point(1)->setVisibility(false, true);
    Point(2)->erase(true); // as an undo of the command that added it would

    struct Case
    {
        const char* what;
        bool tracking;
        bool gateRegistered;
        bool hitTestGiven;
        bool viewGiven;
        std::vector<double> acquired;
    };
    // The first row meets every condition, and each later row takes away exactly one, so an empty
    // result can be put down to that one.
    const Case cases[] = {
        {"visible and alive only", true, true, true, true, {1.0}},
        {"tracking calculation off", false, true, true, true, {}},
        {"no hit-test information", true, true, false, true, {}},
        {"no view to take coordinates from", true, true, true, false, {}},
        {"no render gate", true, false, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->EnableOtrackCalculation(c.tracking);
        SetZrObjectTrackingGate(c.gateRegistered ? &gate : nullptr);
        points().CollectSnapPoints(db, c.viewGiven ? input->GetActiveView() : nullptr,
                                   c.hitTestGiven ? &input->GetHitTestInfoImpl() : nullptr);
        // Acquired moves its mark forward on each pass, so a row is compared only with the points
        // it added itself.
        EXPECT_EQ(Acquired(), c.acquired);
    }
    // The last row left no gate registered. It is put back so that the next check depends only on
    // the unknown drawing.
    SetZrObjectTrackingGate(&gate);

    // A drawing the manager does not know offers nothing.
    OdDbDatabasePtr other = services.createDatabase(true);
    input->EnableOtrackCalculation(true);
    points().CollectSnapPoints(other.get(), input->GetActiveView(), &input->GetHitTestInfoImpl());
    EXPECT_TRUE(Acquired().empty());
}

TEST_F(InferenceTracking, ShowingMakesEveryPointVisibleAndOffersItToItsOwnDocument)
{
    // Hides the points first, so that finding them visible afterwards is the work of ShowPoints.
    points().HidePoints(db);
    input->EnableOtrackCalculation(true);
    points().ShowPoints(db, input->GetActiveView());
    EXPECT_EQ(Acquired(), (std::vector<double>{1.0, 2.0, 3.0}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Point(i)->visibility()) << i;

    // Without a view the first point is shown and the rest are left as they were.
    points().HidePoints(db);
    // Tracking is enabled again so that the empty result comes from the missing view and not from
    // the tracking state.
    input->EnableOtrackCalculation(true);
    points().ShowPoints(db, nullptr);
    EXPECT_TRUE(Acquired().empty());
    EXPECT_TRUE(Point(0)->visibility());
    EXPECT_FALSE(Point(1)->visibility());
}

TEST_F(InferenceTracking, TheViewsCoordinatesAreItsEyeAxesAtItsTarget)
{
    CZrViewCoords coords;
    EXPECT_FALSE(CZrUtils::GetViewCoords(nullptr, coords));
    ASSERT_TRUE(CZrUtils::GetViewCoords(input->GetActiveView(), coords));
    // The origin is the view's target, and in this new drawing the eye axes are those of the
    // world.
    EXPECT_TRUE(coords.origin.isEqualTo(input->GetActiveView()->GetTarget()));
    EXPECT_TRUE(coords.xAxis.isEqualTo(OdGeVector3d(1, 0, 0)));
    EXPECT_TRUE(coords.yAxis.isEqualTo(OdGeVector3d(0, 1, 0)));
    EXPECT_TRUE(coords.zAxis.isEqualTo(OdGeVector3d(0, 0, 1)));
    // The coordinates are obtained through the gate, so without one even a valid view gives none.
    SetZrObjectTrackingGate(nullptr);
    EXPECT_FALSE(CZrUtils::GetViewCoords(input->GetActiveView(), coords));
}

} // namespace
