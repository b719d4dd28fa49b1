// Event connections: cookies, refusals, and firing that survives sinks leaving.
#include "platform/com/ConnectionPoint.h"
#include "tests/platform/com/ComTestObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The interface a sink must answer for in QueryInterface to be accepted. RecordingSink takes the
// same id to know what to say yes to.
const IID kEvents = GUID::Parse("{93E291E9-BB72-429B-B4DE-DF76B88603EB}");

// Each test gets a new fixture and so an empty connection point, which is why cookies can be
// expected to start at 1.
class ConnectionPointFixture : public ::testing::Test
{
protected:
    // The owner and the lock are declared before the point because it is built from both; members
    // are destroyed in reverse, so they also outlast it.
    PlainOwner owner;
    std::recursive_mutex lock;
    ConnectionPoint point{&owner, kEvents, lock};
};

TEST_F(ConnectionPointFixture, CookiesCountFromOneAndTheFirstFreePositionIsReused)
{
    // Held through pointers so that a sink keeps its address when the vector grows; the connection
    // point goes on using that address.
    std::vector<std::unique_ptr<RecordingSink>> sinks;
    for (uint32_t expected = 1; expected <= 5; ++expected) {
        sinks.push_back(std::make_unique<RecordingSink>(kEvents));
        uint32_t cookie = 0;
        ASSERT_EQ(point.Advise(sinks.back().get(), &cookie), S_OK);
        EXPECT_EQ(cookie, expected);
    }
    // Positions 1 to 5 are taken. Giving up 2 leaves a gap, and the late sink must get cookie 2
    // rather than 6.
    ASSERT_EQ(point.Unadvise(2), S_OK);
    RecordingSink late(kEvents);
    uint32_t cookie = 0;
    ASSERT_EQ(point.Advise(&late, &cookie), S_OK);
    EXPECT_EQ(cookie, 2u);
    EXPECT_EQ(point.SinkCount(), 5u);
    // Cookie 2 now belongs to `late`, so this loop disconnects it along with the four remaining
    // sinks.
    for (uint32_t c = 1; c <= 5; ++c)
        point.Unadvise(c);
    EXPECT_EQ(late.refs, 1u) << "unadvising gives the sink's reference back";
}

TEST_F(ConnectionPointFixture, RefusesWhatItCannotConnect)
{
    EXPECT_EQ(point.Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point.Unadvise(7), CONNECT_E_NOCONNECTION);
    RecordingSink stranger(kEvents, false);
    // Starts at a value no refusal would leave, to show that a failed Advise writes 0.
    uint32_t cookie = 99;
    EXPECT_EQ(point.Advise(&stranger, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point.Advise(nullptr, &cookie), E_POINTER);
    IID iid;
    ASSERT_EQ(point.GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(iid == kEvents);
}

TEST_F(ConnectionPointFixture, FiresInPositionOrderAndASinkLeavingMidEventDoesNotStopTheNext)
{
    RecordingSink first(kEvents), second(kEvents), third(kEvents);
    uint32_t c1 = 0, c2 = 0, c3 = 0;
    point.Advise(&first, &c1);
    point.Advise(&second, &c2);
    point.Advise(&third, &c3);
    first.failing = true; // a failing sink is ignored too
    // Disconnects from inside its own event, while Fire is still going through the sinks. The
    // third must still hear this event.
    second.onEvent = [&] { point.Unadvise(c2); };
    CComVariant name(u"LINE");
    point.Fire(0x11, {name});
    ASSERT_EQ(first.heard.size(), 1u);
    ASSERT_EQ(second.heard.size(), 1u);
    ASSERT_EQ(third.heard.size(), 1u);
    EXPECT_EQ(third.heard[0], 0x11);
    EXPECT_EQ(third.lastFlags, DISPATCH_METHOD);
    EXPECT_EQ(third.lastArguments, std::vector<QString>{QStringLiteral("LINE")});
    point.Fire(0x12, {name});
    EXPECT_EQ(second.heard.size(), 1u) << "the sink that left hears nothing more";
    EXPECT_EQ(third.heard.size(), 2u);
    // c2 is already gone, so only these two connections are left to give back.
    point.Unadvise(c1);
    point.Unadvise(c3);
}

} // namespace
