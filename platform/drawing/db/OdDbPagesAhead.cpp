#include "platform/drawing/db/OdDbPagesAhead.h"
#include "platform/drawing/db/OdDbObjectMemory.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

struct PagesWork
{
    const void* owner;
    char* from;
    char* to;
    std::atomic<char*>* done;
};

struct PagesAheadHelper
{
    std::mutex lock;
    std::condition_variable asked;
    std::condition_variable finished;
    std::deque<PagesWork> queue;
    const void* busyWith = nullptr; // the owner of the work in hand
    // The process the thread runs in: a child forked from it has no such
    // thread, and does its pages itself.
    pid_t process = 0;
    bool failed = false;
};

// Never destroyed: objects are still freed while statics are destroyed, and
// the thread waits on it for the process's whole life.
PagesAheadHelper& pagesAheadHelper()
{
    static PagesAheadHelper* helper = new PagesAheadHelper;
    return *helper;
}

void touchPages(const PagesWork& work)
{
    static const std::uintptr_t pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    odMakeResident(work.from, static_cast<std::size_t>(work.to - work.from));
    // A read is enough to have the page mapped for every later store; the
    // owner may be storing into the first of them already.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(work.from) + pageBytes - 1) & ~(pageBytes - 1);
    for (std::uintptr_t page = first; page < reinterpret_cast<std::uintptr_t>(work.to); page += pageBytes)
        (void)*reinterpret_cast<const volatile char*>(page);
}

void runPagesAhead(PagesAheadHelper& helper)
{
    std::unique_lock<std::mutex> hold(helper.lock);
    for (;;) {
        helper.asked.wait(hold, [&] { return !helper.queue.empty(); });
        const PagesWork work = helper.queue.front();
        helper.queue.pop_front();
        helper.busyWith = work.owner;
        hold.unlock();
        touchPages(work);
        work.done->store(work.to, std::memory_order_release);
        hold.lock();
        helper.busyWith = nullptr;
        helper.finished.notify_all();
    }
}

// Whether the helper thread runs in this process, started at the first call.
bool helperRuns(PagesAheadHelper& helper)
{
    const pid_t self = getpid();
    if (helper.process == self)
        return true;
    if (helper.failed || helper.process != 0)
        return false; // a forked child, or a start that failed
    try {
        std::thread(runPagesAhead, std::ref(helper)).detach();
    } catch (const std::system_error&) {
        helper.failed = true;
        return false;
    }
    helper.process = self;
    return true;
}

} // namespace

bool odAskPagesAhead(const void* owner, char* from, char* to, std::atomic<char*>* done)
{
    if (from >= to)
        return false;
    PagesAheadHelper& helper = pagesAheadHelper();
    {
        std::lock_guard<std::mutex> hold(helper.lock);
        if (!helperRuns(helper))
            return false;
        helper.queue.push_back({owner, from, to, done});
    }
    helper.asked.notify_one();
    return true;
}

void odForgetPagesAhead(const void* owner)
{
    PagesAheadHelper& helper = pagesAheadHelper();
    std::unique_lock<std::mutex> hold(helper.lock);
    if (helper.process != getpid())
        return; // no thread of this process was ever asked
    std::erase_if(helper.queue, [owner](const PagesWork& work) { return work.owner == owner; });
    helper.finished.wait(hold, [&] { return helper.busyWith != owner; });
}
