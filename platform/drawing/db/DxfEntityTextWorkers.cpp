#include "platform/drawing/db/DxfEntityTextWorkers.h"

#include "platform/drawing/db/DxfStreamFiler.h"

#include <algorithm>

DxfEntityTextWorkers::DxfEntityTextWorkers(std::vector<bool> byWorkers,
                                           std::vector<std::unique_ptr<DxfStreamFiler>> filers, Format format)
    : m_chunks(byWorkers.size()), m_format(std::move(format)), m_filers(std::move(filers))
{
    for (std::size_t i = 0; i < byWorkers.size(); ++i)
        m_chunks[i].byWorkers = byWorkers[i];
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
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

std::size_t DxfEntityTextWorkers::workersFor(std::size_t chunks)
{
    const unsigned processors = std::thread::hardware_concurrency();
    if (processors <= 1 || chunks < 2)
        return 0;
    // The writer's thread writes the text out as the workers make it; beyond
    // a few workers the file's writing is what the save waits for.
    return std::min<std::size_t>({3, processors - 1, chunks});
}

void DxfEntityTextWorkers::reached(std::size_t chunk)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_writerAt = chunk;
    }
    m_changed.notify_all();
}

const std::string& DxfEntityTextWorkers::take(std::size_t chunk)
{
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_writerAt = chunk;
        m_changed.notify_all();
        m_changed.wait(hold, [&] { return m_chunks[chunk].done; });
        m_taken = std::move(m_chunks[chunk].text);
        m_chunks[chunk].text = std::string();
        failure = m_chunks[chunk].failure;
    }
    if (failure)
        std::rethrow_exception(failure);
    return m_taken;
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
                while (m_nextClaim < m_chunks.size() && !m_chunks[m_nextClaim].byWorkers)
                    ++m_nextClaim;
                if (m_nextClaim >= m_chunks.size())
                    return;
                if (m_nextClaim < m_writerAt + kChunksAhead)
                    break;
                m_changed.wait(hold);
            }
            chunk = m_nextClaim++;
        }
        std::string text;
        std::exception_ptr failure;
        try {
            m_format(filer, chunk);
            text.assign(filer.groups().data(), filer.groups().size());
        } catch (...) {
            failure = std::current_exception();
        }
        filer.groups().clear();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_chunks[chunk].text = std::move(text);
            m_chunks[chunk].failure = failure;
            m_chunks[chunk].done = true;
        }
        m_changed.notify_all();
    }
}
