#include "platform/drawing/db/DxfReadAhead.h"

#include "platform/drawing/db/DxfGroupSplit.h"
#include "platform/drawing/db/DxfItem.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace {
constexpr int kBadDxfFile = 248;
// Pieces hand out their offsets in 32 bits; a piece grows past a piece's
// size only for one line longer than that, which no group's value is.
constexpr qsizetype kLargestPiece = std::numeric_limits<std::uint32_t>::max();
constexpr qsizetype kBlankScan = 64 * 1024;

// The group at `pos` of the text of nearly every drawing, split as
// DxfGroupSplit::split splits it where lines end with LF or CRLF: a code line
// of blanks, one to four digits (perhaps a minus) and blanks, and a value
// line, both whole in the text. Answers false, with `pos` where it was, for
// anything else (a longer code, a line the text does not hold whole), which
// the general split answers or refuses as ever.
bool splitPlainGroup(const char* text, qsizetype size, qsizetype& pos, DxfGroup& group)
{
    const char* p = text + pos;
    const char* const end = text + size;
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const char* const firstDigit = p;
    int code = 0;
    for (; p != end && p - firstDigit < 4; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit > 9)
            break;
        code = code * 10 + static_cast<int>(digit);
    }
    if (p == firstDigit)
        return false;
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    if (p == end || *p != '\n')
        return false;
    if (negative)
        code = -code;
    if (code < -5 || code > 1071)
        return false;
    const char* const value = p + 1;
    const char* lineEnd = value;
    while (lineEnd != end && *lineEnd != '\n')
        ++lineEnd;
    if (lineEnd == end)
        return false;
    std::string_view v(value, static_cast<std::size_t>(lineEnd - value));
    if (!v.empty() && v.back() == '\r')
        v.remove_suffix(1);
    if (DxfGroupSplit::trimsValue(code))
        v = DxfGroupSplit::trimmed(v);
    group.code = code;
    group.value = v;
    pos = lineEnd + 1 - text;
    return true;
}
} // namespace

DxfReadAhead::DxfReadAhead(DxfByteSource source, std::string head, qsizetype headStart, qsizetype piece,
                           bool carriageReturns)
    : m_source(std::move(source)), m_carry(std::move(head)), m_carryStart(headStart),
      m_piece(std::clamp<qsizetype>(piece, 16, kLargestPiece / 4)), m_carriageReturns(carriageReturns)
{
    // Every piece there will be, made here, so that the worker never fails to
    // get one: the ready ones, the one read and the one being split.
    constexpr std::size_t kPieces = kPiecesAhead + 2;
    m_ready.reserve(kPieces);
    m_spare.reserve(kPieces);
    // Their room is taken here too, on the reader's thread: what the worker
    // allocated would stay in an allocator arena of its own after the read.
    // Neither is larger than the piece of text the reader held before, so the
    // allocator's treatment of large blocks after the read stays as it was; a
    // piece ends where its groups fill their room.
    for (std::size_t i = 0; i < kPieces; ++i) {
        auto shell = std::make_unique<DxfGroupPiece>();
        shell->text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(m_piece));
        shell->capacity = m_piece;
        // Room for one group at least, however small the piece: a piece with
        // none would hand on nothing, and the next one again.
        shell->groups.reserve(
            std::max<std::size_t>(1, static_cast<std::size_t>(m_piece) / sizeof(DxfGroupPiece::Group)));
        m_spare.push_back(std::move(shell));
    }
    m_carry.reserve(static_cast<std::size_t>(m_piece / 16));
    try {
        m_worker = std::thread(&DxfReadAhead::run, this);
    } catch (const std::system_error&) {
        // No thread to be had: take() splits each piece when it is asked for.
    }
}

DxfReadAhead::~DxfReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_roomOrStopped.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::unique_ptr<DxfGroupPiece> DxfReadAhead::take()
{
    std::unique_lock lock(m_mutex);
    if (!m_worker.joinable()) {
        std::unique_ptr<DxfGroupPiece> piece = std::move(m_spare.back());
        m_spare.pop_back();
        lock.unlock();
        produce(*piece);
        return piece;
    }
    m_readyOrStopped.wait(lock, [this] { return !m_ready.empty(); });
    std::unique_ptr<DxfGroupPiece> piece = std::move(m_ready.front());
    m_ready.erase(m_ready.begin());
    lock.unlock();
    m_roomOrStopped.notify_one();
    return piece;
}

void DxfReadAhead::giveBack(std::unique_ptr<DxfGroupPiece> piece)
{
    {
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(piece));
    }
    m_roomOrStopped.notify_one();
}

void DxfReadAhead::run()
{
    for (;;) {
        std::unique_ptr<DxfGroupPiece> piece;
        {
            std::unique_lock lock(m_mutex);
            m_roomOrStopped.wait(lock, [this] { return m_stop || !m_spare.empty(); });
            if (m_stop)
                return;
            piece = std::move(m_spare.back());
            m_spare.pop_back();
        }
        produce(*piece);
        const bool last = piece->last;
        {
            std::unique_lock lock(m_mutex);
            m_roomOrStopped.wait(lock, [this] { return m_stop || m_ready.size() < kPiecesAhead; });
            if (m_stop)
                return;
            m_ready.push_back(std::move(piece));
        }
        m_readyOrStopped.notify_one();
        if (last)
            return;
    }
}

void DxfReadAhead::readInto(DxfGroupPiece& piece, std::exception_ptr& failure)
{
    try {
        while (m_source && piece.size < piece.capacity) {
            const qsizetype got = m_source(piece.text.get() + piece.size, piece.capacity - piece.size);
            if (got <= 0)
                m_source = nullptr;
            else
                piece.size += got;
        }
    } catch (...) {
        failure = std::current_exception();
    }
}

void DxfReadAhead::produce(DxfGroupPiece& piece)
{
    piece.groups.clear();
    piece.last = false;
    piece.error.reset();
    piece.failure = nullptr;
    piece.tail = DxfGroupPiece::Tail::Text;
    piece.tailFailure = nullptr;
    piece.start = m_carryStart;
    piece.firstLine = m_lineNo + 1;
    try {
        // What is carried is mostly a few bytes, or the groups a full piece
        // had no room for; a piece never reads more than a piece's worth
        // past them, so they cannot pile up.
        const qsizetype room = std::max(m_piece, static_cast<qsizetype>(m_carry.size()));
        if (room > kLargestPiece) {
            piece.last = true;
            piece.error = DxfSyntaxError{kBadDxfFile, m_lineNo + 1};
            return;
        }
        if (piece.capacity < room) {
            piece.text.reset();
            piece.text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(room));
            piece.capacity = room;
        }
        std::memcpy(piece.text.get(), m_carry.data(), m_carry.size());
        piece.size = static_cast<qsizetype>(m_carry.size());
        m_carry.clear();

        qsizetype pos = 0;
        for (;;) {
            // A source that failed is not asked again: the failure waits for
            // the group that needs what it did not give.
            std::exception_ptr readFailure = std::exchange(m_pendingFailure, nullptr);
            if (!readFailure)
                readInto(piece, readFailure);
            const bool ended = !m_source;
            const char* text = piece.text.get();
            auto readLine = [&](std::string_view& line) {
                if (pos >= piece.size)
                    return ended ? DxfGroupSplit::Line::End : DxfGroupSplit::Line::NeedMore;
                const char* begin = text + pos;
                const char* nl =
                    DxfGroupSplit::lineEnd(begin, static_cast<std::size_t>(piece.size - pos), m_carriageReturns);
                // A CR the piece ends with may be the first half of a CRLF.
                if ((!nl || (*nl == '\r' && nl == text + piece.size - 1)) && !ended)
                    return DxfGroupSplit::Line::NeedMore;
                qsizetype len = nl ? nl - begin : piece.size - pos;
                pos += len + (nl ? 1 : 0);
                if (nl && *nl == '\r' && pos < piece.size && text[pos] == '\n')
                    ++pos;
                if (len > 0 && begin[len - 1] == '\r')
                    --len;
                ++m_lineNo;
                line = std::string_view(begin, static_cast<std::size_t>(len));
                return DxfGroupSplit::Line::Read;
            };
            qsizetype groupStart = pos;
            int lineAtStart = m_lineNo;
            bool full = false;
            try {
                for (;;) {
                    groupStart = pos;
                    lineAtStart = m_lineNo;
                    if (piece.groups.size() == piece.groups.capacity()) {
                        full = true;
                        break;
                    }
                    // Every whole text ends here, past its last group: told as
                    // the split would throw it, without the exception, whose
                    // unwinding alone brings some 400 KB of the program's
                    // tables into memory for the rest of the process's life.
                    if (ended && pos >= piece.size) {
                        piece.error = DxfSyntaxError{DxfGroupSplit::kUnexpectedEnd, m_lineNo};
                        endAt(piece, groupStart, nullptr);
                        return;
                    }
                    DxfGroup group;
                    if (m_carriageReturns || !splitPlainGroup(text, piece.size, pos, group)) {
                        if (DxfGroupSplit::split(readLine, m_lineNo, group) == DxfGroupSplit::Line::NeedMore)
                            break;
                    } else {
                        m_lineNo += 2;
                    }
                    // Reals are read here too, beside the reader: they are most of
                    // a drawing's values, and reading them most of its decoding.
                    // One that does not read is left to the reader, which
                    // refuses it where it meets it.
                    double real = std::numeric_limits<double>::quiet_NaN();
                    if (dxfValueKind(group.code) == DxfValueKind::Real &&
                        !DxfGroupReader::readDouble(group.value, real))
                        real = std::numeric_limits<double>::quiet_NaN();
                    piece.groups.push_back({group.code, static_cast<std::uint32_t>(group.value.data() - text),
                                            static_cast<std::uint32_t>(group.value.size()),
                                            static_cast<std::uint32_t>(pos), real});
                }
            } catch (const DxfSyntaxError& e) {
                piece.error = e;
                endAt(piece, groupStart, nullptr);
                return;
            }
            // The group that did not fit waits for the next piece, read again
            // from its code line.
            pos = groupStart;
            m_lineNo = lineAtStart;
            if (full) {
                m_pendingFailure = readFailure;
                m_carry.assign(text + pos, static_cast<std::size_t>(piece.size - pos));
                m_carryStart = piece.start + pos;
                return;
            }
            if (readFailure) {
                piece.failure = readFailure;
                endAt(piece, groupStart, readFailure);
                return;
            }
            if (!piece.groups.empty()) {
                m_carry.assign(text + pos, static_cast<std::size_t>(piece.size - pos));
                m_carryStart = piece.start + pos;
                return;
            }
            // One line longer than the room: twice the room, and read on.
            if (piece.capacity > kLargestPiece / 2) {
                piece.error = DxfSyntaxError{kBadDxfFile, m_lineNo + 1};
                endAt(piece, groupStart, nullptr);
                return;
            }
            auto larger = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(piece.capacity * 2));
            std::memcpy(larger.get(), piece.text.get(), static_cast<std::size_t>(piece.size));
            piece.text = std::move(larger);
            piece.capacity *= 2;
        }
    } catch (...) {
        // Out of memory: the reader meets the failure where the groups end.
        piece.last = true;
        piece.error.reset();
        piece.failure = std::current_exception();
        piece.tail = DxfGroupPiece::Tail::Failing;
        piece.tailFailure = piece.failure;
    }
}

void DxfReadAhead::endAt(DxfGroupPiece& piece, qsizetype at, std::exception_ptr readFailure)
{
    piece.last = true;
    const char* text = piece.text.get();
    for (qsizetype i = at; i < piece.size; ++i) {
        if (!DxfGroupSplit::isTrailingBlank(text[i])) {
            piece.tail = DxfGroupPiece::Tail::Text;
            return;
        }
    }
    if (readFailure) {
        piece.tail = DxfGroupPiece::Tail::Failing;
        piece.tailFailure = readFailure;
        return;
    }
    // Only blanks so far: whether the text ends there takes reading on, as
    // far as the blanks go.
    std::string scratch;
    while (m_source) {
        if (scratch.empty())
            scratch.resize(static_cast<std::size_t>(kBlankScan));
        qsizetype got = 0;
        try {
            got = m_source(scratch.data(), kBlankScan);
        } catch (...) {
            piece.tail = DxfGroupPiece::Tail::Failing;
            piece.tailFailure = std::current_exception();
            return;
        }
        if (got <= 0) {
            m_source = nullptr;
            break;
        }
        for (qsizetype i = 0; i < got; ++i) {
            if (!DxfGroupSplit::isTrailingBlank(scratch[static_cast<std::size_t>(i)])) {
                piece.tail = DxfGroupPiece::Tail::Text;
                return;
            }
        }
    }
    piece.tail = DxfGroupPiece::Tail::Blank;
}
