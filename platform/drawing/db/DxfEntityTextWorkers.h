#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DxfStreamFiler;

// Formats runs ("chunks") of a space's entities into DXF text on worker
// threads, while the writer's own thread hands the finished text on in the
// file's order: a large drawing's save is mostly turning numbers into text,
// which splits cleanly by entity, and the open already spreads its work over
// threads. The writer's thread takes the chunks in order; a chunk the workers
// may not format (see DxfFileWriter) it formats itself, telling the workers
// how far it has come. Workers stay a bounded number of chunks ahead, so the
// text held is a few chunks whatever the drawing's size.
//
// A worker formats only into its own filer, made by the writer's thread
// before the workers start (a filer's making looks up shared tables), and
// touches nothing else of the writer. What a worker throws is thrown again
// by take() for its chunk; the workers stop and are joined when this goes.
class DxfEntityTextWorkers
{
public:
    // format(filer, chunk) writes the chunk's entities into the filer.
    using Format = std::function<void(DxfStreamFiler& filer, std::size_t chunk)>;

    // byWorkers[i]: whether chunk i is the workers'; one filer per worker.
    DxfEntityTextWorkers(std::vector<bool> byWorkers, std::vector<std::unique_ptr<DxfStreamFiler>> filers,
                         Format format);
    ~DxfEntityTextWorkers();
    DxfEntityTextWorkers(const DxfEntityTextWorkers&) = delete;
    DxfEntityTextWorkers& operator=(const DxfEntityTextWorkers&) = delete;

    // The writer's thread is at chunk `chunk` (the workers' or its own).
    void reached(std::size_t chunk);
    // The text of the workers' chunk `chunk`, waiting for it; valid until the
    // next call. Rethrows what the worker threw while formatting it.
    const std::string& take(std::size_t chunk);

    // How many workers a save of this machine uses: none on one processor.
    static std::size_t workersFor(std::size_t chunks);

    // How far ahead of the writer's thread the workers format, in chunks.
    static constexpr std::size_t kChunksAhead = 8;

private:
    struct Chunk
    {
        bool byWorkers = false;
        bool done = false;
        std::string text;
        std::exception_ptr failure;
    };
    void run(DxfStreamFiler& filer);

    std::vector<Chunk> m_chunks;
    Format m_format;
    std::vector<std::unique_ptr<DxfStreamFiler>> m_filers;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::size_t m_nextClaim = 0; // no worker's chunk before this is unclaimed
    std::size_t m_writerAt = 0;
    std::string m_taken; // the text last handed out, kept until the next take
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
