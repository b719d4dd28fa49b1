#include "platform/drawing/OdAlloc.h"

#include <cstdlib>

namespace {

// Failure injection is a test seam used on the GUI thread only.
struct AllocFailureState
{
  bool active = false;
  int skip = 0;
};

AllocFailureState& failureState()
{
  static AllocFailureState state;
  return state;
}

bool shouldFail()
{
  auto& state = failureState();
  if (!state.active)
    return false;
  if (state.skip > 0)
  {
    --state.skip;
    return false;
  }
  return true;
}

} // namespace

void* odrxAlloc(std::size_t bytes)
{
  if (shouldFail())
    return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* odrxRealloc(void* block, std::size_t newBytes, std::size_t /*oldBytes*/)
{
  if (shouldFail())
    return nullptr;
  return std::realloc(block, newBytes == 0 ? 1 : newBytes);
}

void odrxFree(void* block)
{
  std::free(block);
}

OdAllocFailureScope::OdAllocFailureScope(int allocationsToSkip)
  : m_previousSkip(failureState().skip)
  , m_previousActive(failureState().active)
{
  failureState().active = true;
  failureState().skip = allocationsToSkip;
}

OdAllocFailureScope::~OdAllocFailureScope()
{
  failureState().active = m_previousActive;
  failureState().skip = m_previousSkip;
}
