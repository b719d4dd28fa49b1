#pragma once

#include "platform/drawing/db/DxfGroupWriter.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

class DxfStreamFiler;

// Formats runs ("chunks") of a space's entities into DXF text on worker
// threads, while the writer's own thread hands the finished text on in the
// file's order: a large drawing's save is mostly turning numbers into text,
// which splits cleanly by entity, and the open already spreads its work over
// threads. The writer's thread takes the chunks in order; a chunk the workers
// may not format (see DxfFileWriter) it formats itself. Whether they may is
// asked by the worker that claims the chunk, so that the writer's thread
// does not look at every entity of the space before the first byte goes out.
// Workers stay at most kChunksAhead chunks ahead.
//
// Each chunk that may be ahead of the writer has a room of its own, which the
// chunk kChunksAhead later is written into again: the text of the whole save
// lies in those few rooms, grown once to a chunk's size and never given back
// while it lasts. Fresh memory for every chunk cost more than its text: on
// this kind of machine a page's first touch and its return to the system
// (which stops every processor the process runs on) outweigh formatting it.
//
// A worker formats only into its own filer, made by the writer's thread
// before the workers start (a filer's making looks up shared tables), and
// the room its chunk owns, and touches nothing else of the writer. What a
// worker throws is thrown again by take() for its chunk; the workers stop
// and are joined when this goes.
class DxfEntityTextWorkers
{
public:
    // format(filer, chunk) writes the chunk's entities into the filer.
    using Format = std::function<void(DxfStreamFiler& filer, std::size_t chunk)>;
    // Whether the workers may format the chunk: asked on the worker, so it
    // may only read what the writer's thread does not change.
    using MayFormat = std::function<bool(std::size_t chunk)>;

    // One filer per worker.
    DxfEntityTextWorkers(std::size_t chunks, std::vector<std::unique_ptr<DxfStreamFiler>> filers, MayFormat mayFormat,
                         Format format);
    ~DxfEntityTextWorkers();
    DxfEntityTextWorkers(const DxfEntityTextWorkers&) = delete;
    DxfEntityTextWorkers& operator=(const DxfEntityTextWorkers&) = delete;

    // The writer's thread is at chunk `chunk`, done with every chunk before
    // it: the chunk's text, waiting for it, valid until the next call; none
    // where the workers may not format it, which the writer's thread then
    // formats itself. Rethrows what the worker threw while formatting it.
    std::optional<std::string_view> take(std::size_t chunk);

    // How many workers a save uses on the processors this process may run
    // on: none on one.
    static std::size_t workersFor(std::size_t chunks);

    // How far ahead of the writer's thread the workers format, in chunks.
    static constexpr std::size_t kChunksAhead = 8;

private:
    struct Chunk
    {
        bool refused = false; // the workers may not format it
        bool done = false;
        std::exception_ptr failure;
    };
    void run(DxfStreamFiler& filer);
    // With m_lock held: the writer's thread is at `chunk`.
    void moveWriterTo(std::size_t chunk);
    DxfGroupWriter& roomOf(std::size_t chunk) { return m_rooms[chunk % kChunksAhead]; }

    std::vector<Chunk> m_chunks;
    MayFormat m_mayFormat;
    Format m_format;
    std::vector<std::unique_ptr<DxfStreamFiler>> m_filers;
    // Chunk i's text is made in m_rooms[i % kChunksAhead]: a worker may take
    // chunk i only once the writer's thread is past chunk i - kChunksAhead.
    std::array<DxfGroupWriter, kChunksAhead> m_rooms;
    std::mutex m_lock;
    std::condition_variable m_chunkDone; // the writer's thread waits on it
    std::condition_variable m_roomFree;  // workers wait on it
    static constexpr std::size_t kNoChunk = ~std::size_t(0);
    std::size_t m_nextClaim = 0; // no chunk before this is unclaimed
    std::size_t m_writerAt = 0;
    std::size_t m_writerWaitsFor = kNoChunk;
    std::size_t m_workersWaiting = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
