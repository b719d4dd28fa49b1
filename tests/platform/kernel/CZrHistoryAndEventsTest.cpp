/*
 * Tests two small kernel services: a history stack that owns copies of what is pushed, and a
 * broadcaster that passes module events to registered sinks. The sinks record each event as one
 * number, so a single list comparison checks what arrived, in which order and how often.
 */
#include "platform/kernel/CZrHistoryStack.h"
#include "platform/kernel/CZrModuleEvents.h"

#include "platform/drawing/OdError.h"

#include <gtest/gtest.h>

namespace {

// The base takes the entry's own type as its parameter, so the stack can copy an entry it knows
// only by its base.
struct NamedEntry : CZrHistoryItemOf<NamedEntry>
{
    explicit NamedEntry(int v) : value(v) {}
    int value;
};

TEST(CZrHistoryStack, StoresCopiesNewestOnTop)
{
    CZrHistoryStackImpl stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_THROW(stack.Top(), OdError) << "an empty stack has no top to hand out";
    stack.Pop(); // harmless when empty

    NamedEntry entry(1);
    stack.Push(entry);
    entry.value = 99;
    stack.Push(NamedEntry(2));
    EXPECT_EQ(stack.GetStackDepth(), 2);
    EXPECT_EQ(static_cast<NamedEntry&>(stack.Top()).value, 2);
    stack.Pop();
    EXPECT_EQ(static_cast<NamedEntry&>(stack.Top()).value, 1) << "the pushed copy, not the caller's object";
}

struct RecordingSink : CZrModuleEventSink
{
    std::vector<int> events;
    bool leaveOnFirst = false;
    void OnModuleEvent(CZrModule::ModuleEvent event, OdRxModule*, CZrModule::CZrEventData* data) override
    {
        // The added 10 tells data of -1 from no data: event 3 with -1 gives 300 + 9 = 309, event 1
        // without data gives 100.
        events.push_back(event * 100 + (data ? data->GetValue() + 10 : 0));
        // Removes the sink in the middle of a delivery; the sink registered after it must still
        // get the same event.
        if (leaveOnFirst)
            CZrModuleEvents::RemoveSink(this);
    }
};

TEST(CZrModuleEvents, SinksHearEventsAndMayLeaveWhileHearing)
{
    RecordingSink leaving, staying;
    leaving.leaveOnFirst = true;
    CZrModuleEvents::AddSink(&leaving);
    CZrModuleEvents::AddSink(&staying);
    CZrModuleEvents::AddSink(&staying); // once only

    CZrModule::CZrEventData data(nullptr, -1);
    CZrModuleEvents::Fire_Event(CZrModule::kModuleActivated, nullptr, &data);
    CZrModuleEvents::Fire_Event(CZrModule::kModuleLoaded, nullptr, nullptr);
    // One removal is enough although the sink was added twice, so the last event reaches neither
    // list.
    CZrModuleEvents::RemoveSink(&staying);
    CZrModuleEvents::Fire_Event(CZrModule::kModuleUnloading, nullptr, nullptr);

    EXPECT_EQ(leaving.events, (std::vector<int>{309}));
    EXPECT_EQ(staying.events, (std::vector<int>{309, 100}));
}

} // namespace
