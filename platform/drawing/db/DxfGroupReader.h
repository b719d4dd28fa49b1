#pragma once

#include <QByteArray>

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A malformed DXF stream: the platform result code (one of the DXF reading
// codes) and the 1-based line of the offending text.
struct DxfSyntaxError
{
    int code = 0;
    int line = 0;
};

// One group of a DXF stream: the code and the undecoded value text.
struct DxfGroup
{
    int code = 0;
    std::string_view value;
    int line = 0; // line of the group code
    // The value read as a real where the text was split ahead of the reader,
    // on the worker; NaN where it was not (no real is NaN: toDouble refuses
    // one), and toDouble reads the text then.
    double real = std::numeric_limits<double>::quiet_NaN();

    bool is(int c, std::string_view v) const { return code == c && value == v; }
};

// Where a streamed DXF text comes from: copies up to `max` bytes into `into`
// and answers how many (0 at the end).
using DxfByteSource = std::function<qsizetype(char* into, qsizetype max)>;

// Where a streamed text is split into groups: as the reader asks for them,
// or ahead of it on a worker thread (for a text longer than two pieces), so
// that reading the source and finding lines and codes run beside what the
// reader makes of the groups. Each gives the same groups, lines and errors,
// each at the group the reader reaches; only the first can resync.
enum class DxfGroupSplitting
{
    AsRead,
    Ahead,
};

class DxfReadAhead;

// A piece of DXF text and the groups split from it, each group whole in it.
struct DxfGroupPiece
{
    struct Group
    {
        std::int32_t code;
        std::uint32_t value; // offset of the value in text
        std::uint32_t size;  // of the value
        std::uint32_t end;   // offset just past the group's last line
        double real;         // the value read as a real, for a real's code; else NaN
    };
    // What the reader meets after the groups of the last piece.
    enum class Tail
    {
        Blank,   // nothing but blanks: the text ends there
        Text,    // more text, which does not split into a group
        Failing, // the source failed before it told
    };

    std::unique_ptr<char[]> text;
    qsizetype capacity = 0;
    qsizetype size = 0;
    qsizetype start = 0; // offset of text[0] in the whole text
    int firstLine = 0;   // the line of the first group's code; each group takes two lines
    std::vector<Group> groups;

    // The last piece ends where the next group fails: with a syntax error or
    // the source's exception, thrown when the reader reaches it.
    bool last = false;
    std::optional<DxfSyntaxError> error;
    std::exception_ptr failure;
    Tail tail = Tail::Text;
    std::exception_ptr tailFailure;

    DxfGroup group(std::size_t i) const
    {
        const Group& g = groups[i];
        return DxfGroup{g.code, std::string_view(text.get() + g.value, g.size), firstLine + 2 * static_cast<int>(i),
                        g.real};
    }
};

// Reads DXF groups in the ASCII encoding, CRLF, LF or CR, one group ahead.
// Every failure is a DxfSyntaxError; nothing here reads past the buffer.
// A streamed text is held one piece at a time, so a drawing of any size
// never sits in memory whole while it is read.
class DxfGroupReader
{
public:
    static constexpr qsizetype kDefaultPiece = 256 * 1024;

    explicit DxfGroupReader(QByteArray data);
    // `totalSize` drives position() and whether to split ahead; `piece` is
    // the bytes read at a time. The source's first bytes are read here.
    DxfGroupReader(DxfByteSource source, qsizetype totalSize, qsizetype piece = kDefaultPiece,
                   DxfGroupSplitting splitting = DxfGroupSplitting::AsRead);
    ~DxfGroupReader();
    DxfGroupReader(const DxfGroupReader&) = delete;
    DxfGroupReader& operator=(const DxfGroupReader&) = delete;

    // The three below take a group split ahead without a call: they run for
    // every group of a drawing.
    bool atEnd()
    {
        if (m_pushedBack || m_havePeek || aheadInPiece())
            return false;
        return atEndOtherwise();
    }
    // The next group; throws DxfSyntaxError(78) at the end of the data. The
    // group held stays as it is until the one after it is peeked or read.
    const DxfGroup& next()
    {
        if (m_pushedBack) {
            m_pushedBack = false;
            m_lastLine = last().line;
            return last();
        }
        if (!m_havePeek)
            fill();
        m_havePeek = false;
        m_lastAt = 1 - m_lastAt; // the peeked group becomes the last one
        m_lastLine = last().line;
        return last();
    }
    // Peeks without consuming.
    const DxfGroup& peek()
    {
        if (m_pushedBack)
            return last();
        if (!m_havePeek)
            fill();
        return peeked();
    }
    // Makes the last group read the next one again.
    void pushBack();

    // Moves to the next line pair that reads as a "0" group with a name, so
    // that a tolerant reader can go on after a bad group; false at the end.
    // Only a reader that splits as read does this.
    bool resyncToNextObject();

    int line() const { return m_lastLine; }
    // The bytes of text read up to the end of the last group read or peeked.
    qsizetype position() const;
    qsizetype size() const { return m_size; }

    // Value decoders; each throws DxfSyntaxError(248) on text that is not a
    // value of its kind.
    static double toDouble(const DxfGroup& g);
    // The same without throwing: false for text toDouble refuses.
    static bool readDouble(std::string_view value, double& into);
    static int64_t toInt(const DxfGroup& g);
    static uint64_t toHandle(const DxfGroup& g);
    // True when the value is a handle toHandle reads.
    static bool holdsHandle(const DxfGroup& g);
    // The value without the blanks around it.
    static std::string_view trimmedValue(const DxfGroup& g);

private:
    bool readLine(std::string_view& line);
    bool aheadInPiece() const { return m_nextInPiece < m_groupsInPiece; }
    bool atEndOtherwise();
    void fill()
    {
        if (aheadInPiece()) {
            peeked() = m_piece->group(m_nextInPiece++);
            m_havePeek = true;
            return;
        }
        fillOtherwise();
    }
    void fillOtherwise();
    // Moves the unread bytes to the front and appends the next piece; false
    // when the source has nothing more.
    bool refill();
    void skipByteOrderMark();
    // Reads ahead as far as it takes to see how the text's lines end.
    void decideLineEnds();
    // The same, for a text split ahead.
    bool atEndAhead();
    void fillAhead();
    // Gives back the piece read (keeping the last group's value) and takes
    // the next one.
    void nextPiece();

    QByteArray m_data;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;     // bytes of m_data that hold text
    qsizetype m_dropped = 0; // bytes before m_data's first one, already read
    qsizetype m_size = 0;
    DxfByteSource m_source;
    std::string m_lastKept; // the last group's value once its piece is gone
    int m_lineNo = 0;
    int m_lastLine = 0;
    bool m_carriageReturns = false; // a CR alone ends a line too (DxfGroupSplit::lineEndsOf)
    bool m_havePeek = false;
    bool m_pushedBack = false;
    // The last group read and the one peeked after it take turns in these
    // two, so reading a group copies nothing: a copy just after the group was
    // stored field by field waits on those stores.
    DxfGroup m_slots[2];
    int m_lastAt = 0;
    DxfGroup& last() { return m_slots[m_lastAt]; }
    DxfGroup& peeked() { return m_slots[1 - m_lastAt]; }

    // Set while the text is split ahead: the piece whose groups are read and
    // the next of them. Last, so that the worker stops before anything else goes.
    std::unique_ptr<DxfGroupPiece> m_piece;
    std::size_t m_nextInPiece = 0;
    // The piece's groups, none without a piece: asked for every group read,
    // and kept here, not worked out of the piece's vector each time.
    std::size_t m_groupsInPiece = 0;
    std::unique_ptr<DxfReadAhead> m_ahead;
};
