/*
 * Keeps the process-wide list of module event sinks and calls them in turn. Adding, removing and
 * firing take the same lock, which stays held while the sinks run.
 */
#include "platform/kernel/CZrModuleEvents.h"

#include "platform/drawing/OdRxClass.h"

#include <algorithm>
#include <mutex>

ODRX_NO_CONS_DEFINE_MEMBERS(CZrModule, OdRxObject)

namespace {

struct SinkList
{
    // Recursive, because a sink may call AddSink or RemoveSink from inside its notification on the
    // same thread.
    std::recursive_mutex lock;
    std::vector<CZrModuleEventSink*> sinks;
};

SinkList& sinkList()
{
    static SinkList list;
    return list;
}

} // namespace

void CZrModuleEvents::Fire_Event(CZrModule::ModuleEvent event, OdRxModule* module, CZrModule::CZrEventData* data)
{
    SinkList& list = sinkList();
    std::lock_guard guard(list.lock);
    // Work on a copy and re-check membership, so sinks can leave during the call.
    const std::vector<CZrModuleEventSink*> snapshot = list.sinks;
    for (CZrModuleEventSink* sink : snapshot)
        if (std::find(list.sinks.begin(), list.sinks.end(), sink) != list.sinks.end())
            sink->OnModuleEvent(event, module, data);
}

void CZrModuleEvents::AddSink(CZrModuleEventSink* sink)
{
    SinkList& list = sinkList();
    std::lock_guard guard(list.lock);
    // Null and repeated sinks are ignored, so one RemoveSink is enough; the list does not own its
    // sinks.
    if (sink && std::find(list.sinks.begin(), list.sinks.end(), sink) == list.sinks.end())
        list.sinks.push_back(sink);
}

void CZrModuleEvents::RemoveSink(CZrModuleEventSink* sink)
{
    SinkList& list = sinkList();
    std::lock_guard guard(list.lock);
    std::erase(list.sinks, sink);
}
