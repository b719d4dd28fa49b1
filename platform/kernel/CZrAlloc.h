#pragma once

#include <cstdint>

// The memory interface the kernel allocates through. The program supplies the
// implementation during static initialisation (SetZrAlloc); until then, and
// whenever none is set, the kernel uses the C allocator.
class CZrAlloc
{
public:
    virtual ~CZrAlloc() = default;

    virtual bool ShrinkAllPools() = 0;
    virtual int32_t Initialize() = 0;
    virtual int32_t Uninitialize() = 0;
    virtual void* Allocate(uint32_t size) = 0;
    virtual void Free(void* block) = 0;
};

void SetZrAlloc(CZrAlloc* alloc);
CZrAlloc* GetZrAlloc();

// Kernel allocation through the registered interface (or malloc/free).
void* zrAlloc(uint32_t size);
void zrFree(void* block);

// Gives free heap memory back to the system: the registered interface's
// ShrinkAllPools, or malloc_trim(0) when none is registered.
bool zrShrinkAllPools();
