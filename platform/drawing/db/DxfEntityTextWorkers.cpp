#include "platform/drawing/db/DxfEntityTextWorkers.h"

#include "platform/drawing/db/DxfStreamFiler.h"

#include "platform/drawing/InParts.h"

#include <algorithm>

DxfEntityTextWorkers::DxfEntityTextWorkers(std::size_t chunks, std::vector<std::unique_ptr<DxfStreamFiler>> filers,
                                           MayFormat mayFormat, Format format)
    : m_chunks(chunks), m_mayFormat(std::move(mayFormat)), m_format(std::move(format)), m_filers(std::move(filers))
{
    m_workers.reserve(m_filers.size());
    try {
        for (const std::unique_ptr<DxfStreamFiler>& filer : m_filers)
            m_workers.emplace_back(&DxfEntityTextWorkers::run, this, std::ref(*filer));
    } catch (...) {
        // A system without threads to spare: the workers started do the work.
        if (m_workers.empty())
            throw;
    }
}

DxfEntityTextWorkers::~DxfEntityTextWorkers()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_roomFree.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

std::size_t DxfEntityTextWorkers::workersFor(std::size_t chunks)
{
    const std::size_t processors = ProcessorsForThisProcess();
    if (processors <= 1 || chunks < 2)
        return 0;
    // The writer's thread writes the text out as the workers make it; beyond
    // a few workers the file's writing is what the save waits for.
    return std::min<std::size_t>({3, processors - 1, chunks});
}

// Each hand-over wakes only a thread that waits for it: a wake-up is a
// system call, and a large save hands over hundreds of chunks.
void DxfEntityTextWorkers::moveWriterTo(std::size_t chunk)
{
    // One chunk more may be formatted for each one the writer has left.
    const std::size_t freed = chunk - std::min(chunk, m_writerAt);
    m_writerAt = chunk;
    for (std::size_t i = 0; i < std::min(freed, m_workersWaiting); ++i)
        m_roomFree.notify_one();
}

std::optional<std::string_view> DxfEntityTextWorkers::take(std::size_t chunk)
{
    std::exception_ptr failure;
    bool refused = false;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        moveWriterTo(chunk);
        m_writerWaitsFor = chunk;
        m_chunkDone.wait(hold, [&] { return m_chunks[chunk].done; });
        m_writerWaitsFor = kNoChunk;
        failure = m_chunks[chunk].failure;
        refused = m_chunks[chunk].refused;
    }
    if (failure)
        std::rethrow_exception(failure);
    if (refused)
        return std::nullopt;
    // The room is the writer's until it moves on: no worker takes the chunk
    // that writes it again before then.
    const DxfGroupWriter& room = roomOf(chunk);
    return std::string_view(room.data(), room.size());
}

void DxfEntityTextWorkers::run(DxfStreamFiler& filer)
{
    for (;;) {
        std::size_t chunk = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            for (;;) {
                if (m_stopping)
                    return;
                if (m_nextClaim >= m_chunks.size())
                    return;
                if (m_nextClaim < m_writerAt + kChunksAhead)
                    break;
                ++m_workersWaiting;
                m_roomFree.wait(hold);
                --m_workersWaiting;
            }
            chunk = m_nextClaim++;
        }
        std::exception_ptr failure;
        bool refused = false;
        try {
            refused = !m_mayFormat(chunk);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!refused && !failure) {
            // The filer writes straight into the chunk's room, and gives it
            // back with the text in it.
            DxfGroupWriter& groups = filer.groups();
            groups.swapText(roomOf(chunk));
            groups.clear();
            try {
                m_format(filer, chunk);
            } catch (...) {
                failure = std::current_exception();
            }
            groups.swapText(roomOf(chunk));
        }
        std::lock_guard<std::mutex> hold(m_lock);
        m_chunks[chunk].refused = refused;
        m_chunks[chunk].failure = failure;
        m_chunks[chunk].done = true;
        if (m_writerWaitsFor == chunk)
            m_chunkDone.notify_one();
    }
}
