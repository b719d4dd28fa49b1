#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

// What happens when an allocation fails. While plenty of memory is left the
// failure is the allocator's ordinary one (std::bad_alloc). When memory is
// short, the program marks itself out of memory, makes its crash report and
// ends. The report is made once, however many threads fail at the same time.
class HeapFailureHandler
{
public:
    enum class Outcome
    {
        LeftToAllocator, // enough memory left: the allocation simply fails
        AlreadyReported, // another failure is making (or made) the report
        NoCrashManager,  // no crash reporter: the allocation simply fails
        Reported,        // this call made the report and asked the process to end
    };

    struct Hooks
    {
        std::function<std::optional<uint64_t>()> availableMemory;
        std::function<void(bool)> setOutOfMemoryFlag;
        std::function<bool()> hasCrashManager;
        std::function<void(uint32_t exceptionCode)> makeCrashReport;
        std::function<void()> exitProcess;
    };

    // Memory above this is plenty: a failure then is left to the allocator.
    static constexpr uint64_t kPlentyOfMemory = 0x10000000; // 256 MiB

    explicit HeapFailureHandler(Hooks hooks);

    Outcome onAllocationFailure();
    bool reportRequested() const { return m_reportRequested.load(); }

private:
    Hooks m_hooks;
    std::atomic<bool> m_reportRequested{false};
};
