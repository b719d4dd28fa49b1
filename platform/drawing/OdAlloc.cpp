/*
 * Wraps the C heap, passing allocations and reallocations through one check that can record or
 * refuse them. The test scopes steer it through a shared state and restore the previous values, so
 * nested scopes must end in reverse order.
 */
#include "platform/drawing/OdAlloc.h"
#include "platform/drawing/OdAllocRecording.h"

#include <cstdlib>

namespace {

// Failure injection is a test seam used on the GUI thread only.
struct AllocFailureState
{
    bool active = false;
    int skip = 0;
    OdAllocRecordingScope* recording = nullptr;
};

AllocFailureState& failureState()
{
    static AllocFailureState state;
    return state;
}

bool shouldFail(std::size_t bytes)
{
    auto& state = failureState();
    // Noted before the refusal is decided, so refused requests are recorded too.
    if (state.recording)
        state.recording->NoteRequest(bytes);
    if (!state.active)
        return false;
    // With a skip of 2, two requests pass and the third and later ones fail; reallocations count
    // as well.
    if (state.skip > 0) {
        --state.skip;
        return false;
    }
    return true;
}

} // namespace

void* odrxAlloc(std::size_t bytes)
{
    if (shouldFail(bytes))
        return nullptr;
    // Zero bytes becomes one, because malloc(0) may return null, which callers would take for
    // failure.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr && failureState().recording)
        failureState().recording->NoteGiven(block);
    return block;
}

void* odrxRealloc(void* block, std::size_t newBytes, std::size_t /*oldBytes*/)
{
    // Refusing before the block is touched leaves it valid and still the caller's.
    if (shouldFail(newBytes))
        return nullptr;
    // The old address leaves the recording before the block may move; a failed
    // move (the system out of memory, never an injected failure) is not noted.
    OdAllocRecordingScope* recording = failureState().recording;
    if (recording && block)
        recording->NoteFreed(block);
    // A size of zero could make realloc free the block.
    void* moved = std::realloc(block, newBytes == 0 ? 1 : newBytes);
    if (recording && moved)
        recording->NoteGiven(moved);
    return moved;
}

void odrxFree(void* block)
{
    if (block != nullptr && failureState().recording)
        failureState().recording->NoteFreed(block);
    std::free(block);
}

OdAllocFailureScope::OdAllocFailureScope(int allocationsToSkip)
    : m_previousSkip(failureState().skip), m_previousActive(failureState().active)
{
    failureState().active = true;
    failureState().skip = allocationsToSkip;
}

OdAllocFailureScope::~OdAllocFailureScope()
{
    failureState().active = m_previousActive;
    failureState().skip = m_previousSkip;
}

OdAllocRecordingScope::OdAllocRecordingScope() : m_previous(failureState().recording)
{
    failureState().recording = this;
}

OdAllocRecordingScope::~OdAllocRecordingScope()
{
    failureState().recording = m_previous;
}
