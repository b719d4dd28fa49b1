// The raw read of add-ons: what its tracker reports from the events of the
// wait (a key, a cursor move), through the application's real nested loop.
#include "tests/input/InputHarness.h"

#include "platform/kernel/HrtResBuf.h"

#include <QKeyEvent>

namespace {

class AddOnRawRead : public InputHarness
{};

TEST_F(AddOnRawRead, AKeyGivesItsCodeAndAMoveIsReportedOnlyWithTrackingOn)
{
    // No button stays down from an earlier test: a move with one held is a pick.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(5, 5));
    const int contexts = engine->GetInputContextCount();
    int type = 0;
    hrt_resbufW result{};
    hook.actions.push_back([this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        engine->UpdateTrackers(&key);
    });
    EXPECT_EQ(engine->GrRead(0, &type, &result, false), OdRoadResult::kNormal);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(result.restype, HRTRT_SHORT);
    EXPECT_EQ(result.resval.rint, 97);

    // Tracking on: the first move that changes the point ends the wait.
    // (Two moves: the cursor may already rest where one of them goes.)
    hook.actions.push_back([this] {
        QTest::mouseMove(&view, QPoint(123, 77));
        QTest::mouseMove(&view, QPoint(321, 177));
    });
    EXPECT_EQ(engine->GrRead(0, &type, &result, true), OdRoadResult::kNormal);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(result.restype, HRTRT_3DPOINT);

    // Tracking off: a move is not reported; the typed text that follows is.
    hook.actions.push_back([this] {
        QTest::mouseMove(&view, QPoint(300, 250));
        TypeDuringWaitNow(u"xyz");
    });
    EXPECT_EQ(engine->GrRead(0, &type, &result, false), OdRoadResult::kNormal);
    EXPECT_EQ(type, 2);
    ASSERT_EQ(result.restype, HRTRT_STR);
    EXPECT_EQ(HrtWideToString(result.resval.rstring), QStringLiteral("xyz"));
    HrtFreeMemory(result.resval.rstring);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(engine->GetInputContextCount(), contexts);
}

TEST_F(AddOnRawRead, WithoutAResultHolderNothingIsAsked)
{
    const int contexts = engine->GetInputContextCount();
    int type = 7;
    EXPECT_EQ(engine->GrRead(0, &type, nullptr, false), OdRoadResult::kError);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(engine->GetInputContextCount(), contexts);
}

} // namespace

#include "input/CZrUserImageTracker.h"
#include "platform/drawing/OdResult.h"

#include <QPainter>

namespace {

// What the pictures' callback received, call by call.
struct ImageCall
{
    bool image;
    int32_t width;
    int32_t height;
    int32_t value;
};
std::vector<ImageCall> g_imageCalls;

int32_t RecordImageCall(void* image, int32_t width, int32_t height, int32_t value)
{
    g_imageCalls.push_back({image != nullptr, width, height, value});
    if (image != nullptr)
        static_cast<QImage*>(image)->fill(Qt::red);
    return OdRoadResult::kNormal;
}

class AddOnPicture : public InputHarness
{
protected:
    AddOnPicture() { g_imageCalls.clear(); }
    // One drawing of the trackers into an image of the view's size.
    QImage Draw()
    {
        QImage frame(800, 600, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.setPen(Qt::white);
        for (CZrTracker* tracker : engine->GetTrackers())
            tracker->DrawTracker(&painter);
        return frame;
    }
};

TEST_F(AddOnPicture, TheRectangleIsPaintedAtItsScreenSizeFromItsUpperLeftCorner)
{
    // The windowless view shows one drawing unit per pixel.
    CZrUserImageTracker tracker(&document, engine.get());
    tracker.Initialize(OdGePoint3d(0, 0, 0), OdGePoint3d(300.6, 200.2, 0), &RecordImageCall, 42);
    engine->AddTracker(&tracker, true);
    const QImage frame = Draw();
    ASSERT_EQ(g_imageCalls.size(), 1u);
    EXPECT_TRUE(g_imageCalls[0].image);
    EXPECT_EQ(g_imageCalls[0].width, 300);
    EXPECT_EQ(g_imageCalls[0].height, 200);
    EXPECT_EQ(g_imageCalls[0].value, 42);
    // The painted pixels start at the screen point of (corner 1.x, corner 2.y).
    const QPointF corner = engine->GetActiveView()->WorldToScreen(OdGePoint3d(0, 200.2, 0));
    EXPECT_EQ(frame.pixelColor(corner.toPoint() + QPoint(5, 5)), QColor(Qt::red));

    // Nine pixels high: no size, the callback hears of it with nothing to paint.
    tracker.Initialize(OdGePoint3d(0, 0, 0), OdGePoint3d(300, 9, 0), &RecordImageCall, 42);
    Draw();
    ASSERT_EQ(g_imageCalls.size(), 2u);
    EXPECT_FALSE(g_imageCalls[1].image);
    EXPECT_EQ(g_imageCalls[1].width, -1);
    EXPECT_EQ(g_imageCalls[1].height, -1);

    // A working plane turned against the view: the outline only.
    engine->SetWorkingPlane(OdGePoint3d(), OdGeVector3d(1, 0, 0));
    tracker.Initialize(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 100, 0), &RecordImageCall, 42);
    const QImage outlined = Draw();
    EXPECT_EQ(g_imageCalls.size(), 2u);
    const QPointF lowerLeft = engine->GetActiveView()->WorldToScreen(OdGePoint3d(0, 0, 0));
    EXPECT_EQ(outlined.pixelColor(lowerLeft.toPoint() + QPoint(0, -50)), QColor(Qt::white));
    engine->SetWorkingPlane(OdGePoint3d(), OdGeVector3d(0, 0, 1));

    // Its document going away silences it; another document's does not.
    HarnessDocument other;
    tracker.DocumentToBeDestroyed(&other);
    EXPECT_TRUE(tracker.IsActive());
    tracker.DocumentToBeDestroyed(&document);
    EXPECT_FALSE(tracker.IsActive());
    Draw();
    EXPECT_EQ(g_imageCalls.size(), 2u);
    engine->RemoveTracker(&tracker);
}

} // namespace
