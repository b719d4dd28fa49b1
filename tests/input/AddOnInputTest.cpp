// The raw read of add-ons: what its tracker reports from the events of the
// wait (a key, a cursor move), through the application's real nested loop.
#include "tests/input/InputHarness.h"

#include "platform/kernel/HrtResBuf.h"

#include <QKeyEvent>

namespace {

class AddOnRawRead : public InputHarness
{
};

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
  EXPECT_EQ(engine->GrRead(0, &type, &result, false), 5100);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(result.restype, HRTRT_SHORT);
  EXPECT_EQ(result.resval.rint, 97);

  // Tracking on: the first move that changes the point ends the wait.
  // (Two moves: the cursor may already rest where one of them goes.)
  hook.actions.push_back([this] {
    QTest::mouseMove(&view, QPoint(123, 77));
    QTest::mouseMove(&view, QPoint(321, 177));
  });
  EXPECT_EQ(engine->GrRead(0, &type, &result, true), 5100);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(result.restype, HRTRT_3DPOINT);

  // Tracking off: a move is not reported; the typed text that follows is.
  hook.actions.push_back([this] {
    QTest::mouseMove(&view, QPoint(300, 250));
    TypeDuringWaitNow(u"xyz");
  });
  EXPECT_EQ(engine->GrRead(0, &type, &result, false), 5100);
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
  EXPECT_EQ(engine->GrRead(0, &type, nullptr, false), -5001);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(engine->GetInputContextCount(), contexts);
}

} // namespace
