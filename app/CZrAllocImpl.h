#pragma once

#include "app/HeapFailureHandler.h"
#include "platform/kernel/CZrAlloc.h"

// The program's memory interface for the kernel. The pool is the C++ heap;
// shrinking gives free pages back to the system. Constructing the one object
// (a process-wide static) registers it with the kernel and installs the
// allocation-failure handler.
class CZrAllocImpl : public CZrAlloc
{
public:
    CZrAllocImpl();
    ~CZrAllocImpl() override;

    bool ShrinkAllPools() override;
    int32_t Initialize() override;
    int32_t Uninitialize() override;
    void* Allocate(uint32_t size) override;
    void Free(void* block) override;

    // The failure handler; the application later wires the crash reporter
    // and its out-of-memory flag into it.
    static HeapFailureHandler& FailureHandler();
    static void SetFailureHooks(HeapFailureHandler::Hooks hooks);
    static HeapFailureHandler::Hooks DefaultFailureHooks();
    // Set once the failure path found memory short (the flag the crash report reads
    // until the application supplies its own).
    static bool OutOfMemoryFlag();

    // The allocation-failure handler installed with std::set_new_handler.
    static void OnHeapFailure();
};
