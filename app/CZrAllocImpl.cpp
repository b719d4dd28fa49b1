/*
 * Backs the kernel's allocation interface with malloc and free, and routes failures of operator
 * new to one process-wide failure handler. The handler lives in a mutex-guarded slot and is built
 * from hooks that read free memory, set the flag, write a crash report and end the process.
 */
#include "app/CZrAllocImpl.h"

#include "platform/crash/CZrCrashManager.h"
#include "platform/win/ProcessMemory.h"
#include "platform/win/WinConstants.h"

#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <new>
#include <unistd.h>

namespace {

std::atomic<bool> g_outOfMemory{false};

// A function-local static exists from its first use, so the order in which static objects are
// constructed does not matter.
std::mutex& handlerLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<HeapFailureHandler>& handlerSlot()
{
    static std::unique_ptr<HeapFailureHandler> handler;
    return handler;
}

} // namespace

HeapFailureHandler::Hooks CZrAllocImpl::DefaultFailureHooks()
{
    HeapFailureHandler::Hooks hooks;
    hooks.availableMemory = [] { return ProcessMemory::available(); };
    hooks.setOutOfMemoryFlag = [](bool on) { g_outOfMemory = on; };
    hooks.hasCrashManager = [] {
        CZrCrashManager* manager = GetCrashManager();
        return manager && manager->IsInstalled();
    };
    hooks.makeCrashReport = [](uint32_t code) {
        if (CZrCrashManager* manager = GetCrashManager())
            manager->MakeReport(code, nullptr);
    };
    hooks.exitProcess = [] { _exit(kOutOfMemoryExitStatus); };
    return hooks;
}

HeapFailureHandler& CZrAllocImpl::FailureHandler()
{
    std::lock_guard guard(handlerLock());
    auto& slot = handlerSlot();
    if (!slot)
        slot = std::make_unique<HeapFailureHandler>(DefaultFailureHooks());
    return *slot;
}

void CZrAllocImpl::SetFailureHooks(HeapFailureHandler::Hooks hooks)
{
    std::lock_guard guard(handlerLock());
    handlerSlot() = std::make_unique<HeapFailureHandler>(std::move(hooks));
}

bool CZrAllocImpl::OutOfMemoryFlag()
{
    return g_outOfMemory;
}

void CZrAllocImpl::OnHeapFailure()
{
    FailureHandler().onAllocationFailure();
    // Returning would make operator new retry forever; the allocation fails instead.
    throw std::bad_alloc();
}

CZrAllocImpl::CZrAllocImpl()
{
    SetZrAlloc(this);
    // Called for its effect: built later, the handler would have to be allocated inside a failing
    // allocation, with the lock held.
    FailureHandler();
    std::set_new_handler(&CZrAllocImpl::OnHeapFailure);
}

CZrAllocImpl::~CZrAllocImpl()
{
    // Both registrations are cleared only while they are still this object's own, so a successor's
    // stay in place.
    if (GetZrAlloc() == this)
        SetZrAlloc(nullptr);
    if (std::get_new_handler() == &CZrAllocImpl::OnHeapFailure)
        std::set_new_handler(nullptr);
}

bool CZrAllocImpl::ShrinkAllPools()
{
    malloc_trim(0);
    return true;
}

int32_t CZrAllocImpl::Initialize()
{
    return 1;
}

int32_t CZrAllocImpl::Uninitialize()
{
    return 1;
}

void* CZrAllocImpl::Allocate(uint32_t size)
{
    // malloc(0) may return null, so one byte is requested instead and null keeps meaning failure.
    // malloc does not call the new-handler; the caller gets the null.
    return std::malloc(size ? size : 1);
}

void CZrAllocImpl::Free(void* block)
{
    if (block)
        std::free(block);
}
