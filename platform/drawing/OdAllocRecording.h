#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

// Test seam of the platform allocator (OdAlloc.h): while an object of this
// class lives, the sizes odrxAlloc and odrxRealloc are asked for are noted in
// order, and the blocks they gave that are not freed yet are counted. Scopes
// may nest; the innermost one notes.
class OdAllocRecordingScope
{
public:
    OdAllocRecordingScope();
    ~OdAllocRecordingScope();
    OdAllocRecordingScope(const OdAllocRecordingScope&) = delete;
    OdAllocRecordingScope& operator=(const OdAllocRecordingScope&) = delete;

    const std::vector<std::size_t>& Requests() const { return m_requests; }
    // Blocks given out in this scope and not freed since.
    std::size_t Outstanding() const { return m_live.size(); }
    // Called by the allocator for each request, block given and block freed.
    void NoteRequest(std::size_t bytes) { m_requests.push_back(bytes); }
    void NoteGiven(void* block) { m_live.insert(block); }
    void NoteFreed(void* block) { m_live.erase(block); }

private:
    std::vector<std::size_t> m_requests;
    std::unordered_set<void*> m_live;
    OdAllocRecordingScope* m_previous;
};
