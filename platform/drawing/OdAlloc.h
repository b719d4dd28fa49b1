#pragma once

#include <cstddef>

// The platform allocator. Add-ons and the program free each other's blocks
// through these, so they must stay a matched pair.
void* odrxAlloc(std::size_t bytes);
void* odrxRealloc(void* block, std::size_t newBytes, std::size_t oldBytes);
void odrxFree(void* block);

// Test seam: while an object of this class lives, odrxAlloc fails once
// `allocationsToSkip` further allocations have succeeded. Scopes may nest;
// the innermost one decides, and the previous state comes back when it ends.
class OdAllocFailureScope
{
public:
    explicit OdAllocFailureScope(int allocationsToSkip = 0);
    ~OdAllocFailureScope();
    OdAllocFailureScope(const OdAllocFailureScope&) = delete;
    OdAllocFailureScope& operator=(const OdAllocFailureScope&) = delete;

private:
    int m_previousSkip;
    bool m_previousActive;
};
