#pragma once

#include "platform/drawing/db/DxfGroupReader.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Splits a DXF text into groups on a worker thread, a bounded number of
// pieces ahead of the one reader that takes them. The worker touches only
// the source and its own buffers; it stops and is joined when this goes,
// whatever it was doing.
class DxfReadAhead
{
public:
    // `head` is the text read from `source` so far, from offset `headStart`;
    // an empty source is one that has ended. `carriageReturns`: a CR alone
    // ends a line too (DxfGroupSplit::lineEndsOf).
    DxfReadAhead(DxfByteSource source, std::string head, qsizetype headStart, qsizetype piece,
                 bool carriageReturns = false);
    ~DxfReadAhead();
    DxfReadAhead(const DxfReadAhead&) = delete;
    DxfReadAhead& operator=(const DxfReadAhead&) = delete;

    // The next piece, waiting for it; the one after the last is never asked for.
    std::unique_ptr<DxfGroupPiece> take();
    // A piece read, whose room the worker fills again.
    void giveBack(std::unique_ptr<DxfGroupPiece> piece);

    // Finished pieces that wait for the reader at most: with the one it reads
    // and the one being split, the text held is a few pieces at any time.
    static constexpr std::size_t kPiecesAhead = 2;

private:
    void run();
    void produce(DxfGroupPiece& piece);
    // Reads until the piece is full or the source ends; a source that throws
    // leaves its exception in `failure`.
    void readInto(DxfGroupPiece& piece, std::exception_ptr& failure);
    // Ends `piece` where its next group, starting at `at`, does not split.
    void endAt(DxfGroupPiece& piece, qsizetype at, std::exception_ptr readFailure);

    // The worker's alone.
    DxfByteSource m_source;
    std::string m_carry;                 // the start of a group the last piece did not hold whole
    std::exception_ptr m_pendingFailure; // the source's, met before a full piece's end
    qsizetype m_carryStart = 0;
    qsizetype m_piece = 0;
    int m_lineNo = 0;
    bool m_carriageReturns = false;

    // Shared, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_readyOrStopped;            // the reader waits on it
    std::condition_variable m_roomOrStopped;             // the worker waits on it
    std::vector<std::unique_ptr<DxfGroupPiece>> m_ready; // oldest first
    std::vector<std::unique_ptr<DxfGroupPiece>> m_spare;
    bool m_stop = false;

    std::thread m_worker; // last: it starts once everything above is built
};
