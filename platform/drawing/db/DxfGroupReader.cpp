#include "platform/drawing/db/DxfGroupReader.h"

#include "platform/drawing/db/DxfGroupSplit.h"
#include "platform/drawing/db/DxfReadAhead.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr int kBadValue = 248; // Bad Dxf file

using DxfGroupSplit::trimmed;

// The reals of nearly every drawing: an optional minus and at most fifteen
// digits with one decimal point among them. Such a value is its digits as a
// whole number, exact in a double, divided by a power of ten that is exact
// too, and that one division rounds as the full conversion does, to the
// nearest double; anything else (more digits, an exponent) answers false.
bool plainDecimal(std::string_view text, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr std::ptrdiff_t kMostDigits = 15; // below 2^53, so the whole number is exact
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    // The digits and at most one point: anything longer has too many digits.
    if (end - p > kMostDigits + 1)
        return false;
    std::uint64_t digits = 0;
    const char* const whole = p;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
        if (digit > 9)
            break;
        digits = digits * 10 + digit;
    }
    std::ptrdiff_t decimals = 0;
    std::ptrdiff_t count = p - whole;
    if (p != end) {
        if (*p != '.')
            return false;
        const char* const fraction = ++p;
        for (; p != end; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned('0');
            if (digit > 9)
                return false;
            digits = digits * 10 + digit;
        }
        decimals = p - fraction;
        count += decimals;
    }
    if (count == 0 || count > kMostDigits)
        return false;
    double number = static_cast<double>(digits);
    if (decimals > 0)
        number /= kPowersOfTen[decimals];
    value = negative ? -number : number;
    return true;
}
} // namespace

DxfGroupReader::DxfGroupReader(QByteArray data) : m_data(std::move(data)), m_end(m_data.size()), m_size(m_data.size())
{
    skipByteOrderMark();
    decideLineEnds();
}

DxfGroupReader::DxfGroupReader(DxfByteSource source, qsizetype totalSize, qsizetype piece, DxfGroupSplitting splitting)
    : m_data(std::max<qsizetype>(piece, 16), Qt::Uninitialized), m_size(totalSize), m_source(std::move(source))
{
    while (m_end < 3 && refill()) {
    }
    skipByteOrderMark();
    decideLineEnds();
    // A text of a piece or two is split before a thread would have started.
    if (splitting == DxfGroupSplitting::Ahead && totalSize > 2 * m_data.size()) {
        std::string head(m_data.constData() + m_pos, static_cast<std::size_t>(m_end - m_pos));
        m_dropped += m_pos;
        m_ahead = std::make_unique<DxfReadAhead>(std::move(m_source), std::move(head), m_dropped, m_data.size(),
                                                 m_carriageReturns);
        m_source = nullptr;
        m_data = QByteArray();
        m_pos = m_end = 0;
    }
}

DxfGroupReader::~DxfGroupReader() = default;

qsizetype DxfGroupReader::position() const
{
    if (!m_piece)
        return m_dropped + m_pos;
    return m_piece->start + (m_nextInPiece > 0 ? m_piece->groups[m_nextInPiece - 1].end : 0);
}

void DxfGroupReader::skipByteOrderMark()
{
    // A byte-order mark in front of the first group is tolerated.
    if (m_end - m_pos >= 3 && std::memcmp(m_data.constData() + m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
}

void DxfGroupReader::decideLineEnds()
{
    // The first group tells; a first line longer than a piece is read as
    // lines that end with LF.
    for (;;) {
        const std::string_view head(m_data.constData() + m_pos, static_cast<std::size_t>(m_end - m_pos));
        const DxfGroupSplit::LineEnds ends = DxfGroupSplit::lineEndsOf(head, !m_source);
        if (ends != DxfGroupSplit::LineEnds::Undecided) {
            m_carriageReturns = ends == DxfGroupSplit::LineEnds::CarriageReturn;
            return;
        }
        if (m_end == m_data.size() || !refill())
            return;
    }
}

bool DxfGroupReader::refill()
{
    if (!m_source)
        return false;
    // The last group may still be pushed back: its value must outlive the piece.
    const char* begin = m_data.constData();
    DxfGroup& kept = last();
    if (kept.value.data() >= begin && kept.value.data() < begin + m_data.size()) {
        m_lastKept.assign(kept.value);
        kept.value = m_lastKept;
    }
    const qsizetype rest = m_end - m_pos;
    if (m_pos > 0) {
        std::memmove(m_data.data(), m_data.constData() + m_pos, static_cast<size_t>(rest));
        m_dropped += m_pos;
        m_pos = 0;
        m_end = rest;
    }
    if (m_end == m_data.size()) // one line longer than a piece
        m_data.resize(m_data.size() * 2);
    const qsizetype got = m_source(m_data.data() + m_end, m_data.size() - m_end);
    if (got <= 0) {
        m_source = nullptr;
        return false;
    }
    m_end += got;
    return true;
}

bool DxfGroupReader::readLine(std::string_view& line)
{
    const char* nl = nullptr;
    for (;;) {
        nl = DxfGroupSplit::lineEnd(m_data.constData() + m_pos, static_cast<size_t>(m_end - m_pos), m_carriageReturns);
        // A CR that the text read so far ends with may be the first half of a CRLF.
        const bool pairMayFollow = nl && *nl == '\r' && nl == m_data.constData() + m_end - 1 && m_source;
        if (nl && !pairMayFollow)
            break;
        if (!refill() && !nl)
            break;
    }
    if (m_pos >= m_end)
        return false;
    const char* begin = m_data.constData() + m_pos;
    qsizetype len = (nl ? nl - begin : m_end - m_pos);
    m_pos += len + (nl ? 1 : 0);
    if (nl && *nl == '\r' && m_pos < m_end && m_data.at(m_pos) == '\n')
        ++m_pos;
    if (len > 0 && begin[len - 1] == '\r')
        --len;
    ++m_lineNo;
    line = std::string_view(begin, static_cast<size_t>(len));
    return true;
}

void DxfGroupReader::fillOtherwise()
{
    if (m_ahead) {
        fillAhead();
        return;
    }
    DxfGroupSplit::split(
        [this](std::string_view& line) {
            return readLine(line) ? DxfGroupSplit::Line::Read : DxfGroupSplit::Line::End;
        },
        m_lineNo, peeked());
    m_havePeek = true;
}

void DxfGroupReader::fillAhead()
{
    for (;;) {
        if (aheadInPiece()) {
            peeked() = m_piece->group(m_nextInPiece++);
            m_havePeek = true;
            return;
        }
        if (m_piece && m_piece->last) {
            if (m_piece->error)
                throw *m_piece->error;
            std::rethrow_exception(m_piece->failure);
        }
        nextPiece();
    }
}

bool DxfGroupReader::atEndAhead()
{
    for (;;) {
        if (aheadInPiece())
            return false;
        if (m_piece && m_piece->last) {
            if (m_piece->tail == DxfGroupPiece::Tail::Failing)
                std::rethrow_exception(m_piece->tailFailure);
            return m_piece->tail == DxfGroupPiece::Tail::Blank;
        }
        nextPiece();
    }
}

void DxfGroupReader::nextPiece()
{
    if (m_piece) {
        // The last group may still be pushed back: its value must outlive the
        // piece, whose room the worker fills again.
        const char* begin = m_piece->text.get();
        DxfGroup& kept = last();
        if (kept.value.data() >= begin && kept.value.data() <= begin + m_piece->capacity) {
            m_lastKept.assign(kept.value);
            kept.value = m_lastKept;
        }
        m_groupsInPiece = 0;
        m_ahead->giveBack(std::move(m_piece));
    }
    m_piece = m_ahead->take();
    m_nextInPiece = 0;
    m_groupsInPiece = m_piece->groups.size();
}

bool DxfGroupReader::atEndOtherwise()
{
    if (m_ahead)
        return atEndAhead();
    qsizetype i = m_pos;
    for (;;) {
        for (; i < m_end; ++i) {
            const char c = m_data.at(i);
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0' && c != '\x1a')
                return false;
        }
        const qsizetype offset = i - m_pos; // refill keeps the unread bytes
        if (!refill())
            return true;
        i = m_pos + offset;
    }
}

void DxfGroupReader::pushBack()
{
    m_pushedBack = true;
}

bool DxfGroupReader::readDouble(std::string_view value, double& into)
{
    std::string_view t = trimmed(value);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0;
    if (plainDecimal(t, v)) {
        into = v;
        return true;
    }
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v))
        return false;
    into = v;
    return true;
}

double DxfGroupReader::toDouble(const DxfGroup& g)
{
    double v = 0;
    if (!readDouble(g.value, v))
        throw DxfSyntaxError{kBadValue, g.line + 1};
    return v;
}

int64_t DxfGroupReader::toInt(const DxfGroup& g)
{
    std::string_view t = trimmed(g.value);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        throw DxfSyntaxError{kBadValue, g.line + 1};
    return v;
}

uint64_t DxfGroupReader::toHandle(const DxfGroup& g)
{
    const std::string_view t = trimmed(g.value);
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        throw DxfSyntaxError{kBadValue, g.line + 1};
    return v;
}

bool DxfGroupReader::holdsHandle(const DxfGroup& g)
{
    const std::string_view t = trimmed(g.value);
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    return !t.empty() && ec == std::errc() && ptr == t.data() + t.size();
}

std::string_view DxfGroupReader::trimmedValue(const DxfGroup& g)
{
    return trimmed(g.value);
}

bool DxfGroupReader::resyncToNextObject()
{
    if (m_ahead)
        throw std::logic_error("a DXF text split ahead is not resynchronised");
    m_havePeek = false;
    m_pushedBack = false;
    std::string_view line;
    bool haveLine = false;
    for (;;) {
        if (!haveLine && !readLine(line))
            return false;
        haveLine = false;
        if (trimmed(line) != "0")
            continue;
        const int codeLineNo = m_lineNo;
        std::string_view name;
        if (!readLine(name))
            return false;
        // A name starts with a letter (or the marks some names begin with) and
        // holds no spaces; a value 0 followed by a group code does not.
        const std::string_view trimmedName = trimmed(name);
        const bool looksLikeName =
            !trimmedName.empty() &&
            ((trimmedName.front() >= 'A' && trimmedName.front() <= 'Z') || trimmedName.front() == '$' ||
             trimmedName.front() == '*' || trimmedName.front() == '_') &&
            trimmedName.find(' ') == std::string_view::npos;
        if (looksLikeName) {
            // The group found is the next one read.
            peeked() = DxfGroup{0, trimmedName, codeLineNo};
            m_havePeek = true;
            return true;
        }
        line = name; // the "0" was a value; its partner may be a code
        haveLine = true;
    }
}
