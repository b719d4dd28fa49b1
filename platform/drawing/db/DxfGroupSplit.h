#pragma once

#include "platform/drawing/db/DxfGroupReader.h"

#include <charconv>
#include <cstring>
#include <string_view>

// How DXF text splits into groups: a code line and a value line. The reader
// that reads its source as it goes and the one that splits ahead on a worker
// both split through here, so they agree on every group and every error.
namespace DxfGroupSplit {

constexpr int kUnexpectedEnd = 78; // Dxf partially read
constexpr int kUndefinedGroupCode = 253;

inline std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The group code of nearly every line: blanks, an optional minus, one to
// four digits, blanks; false for anything else, which the general reading
// answers (or rejects) as before.
inline bool shortGroupCode(std::string_view line, int& code)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const bool negative = i < line.size() && line[i] == '-';
    if (negative)
        ++i;
    const std::size_t firstDigit = i;
    int value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - firstDigit < 4)
        value = value * 10 + (line[i++] - '0');
    if (i == firstDigit)
        return false;
    for (; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            return false;
    code = negative ? -value : value;
    return true;
}

// The code a code line holds; throws DxfSyntaxError for a line that holds
// none or one no group has.
inline int groupCode(std::string_view codeLine, int lineNo)
{
    int code = 0;
    if (!shortGroupCode(codeLine, code)) {
        const std::string_view codeText = trimmed(codeLine);
        auto [ptr, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (codeText.empty() || ec != std::errc() || ptr != codeText.data() + codeText.size())
            throw DxfSyntaxError{kUndefinedGroupCode, lineNo};
    }
    if (code < -5 || code > 1071)
        throw DxfSyntaxError{kUndefinedGroupCode, lineNo};
    return code;
}

// How a text's lines end. Nearly every drawing ends them with LF or CRLF,
// and there a CR alone belongs to its line (another writer's text value may
// hold one). A drawing written where lines end with a CR alone has no LF at
// all; its first group shows it: both its lines end so, which no group of a
// text with LF ends does (a code line never holds a CR). There CR, LF and
// CRLF each end a line, so that a copy whose lines were partly written again
// elsewhere reads too.
enum class LineEnds
{
    Undecided, // the text so far does not tell
    LineFeed,
    CarriageReturn,
};

// The line ends of a text that begins with `head`; `whole` when nothing
// follows it.
inline LineEnds lineEndsOf(std::string_view head, bool whole)
{
    std::size_t at = 0;
    for (int lineNo = 0; lineNo < 2; ++lineNo) {
        at = head.find_first_of("\r\n", at);
        if (at == std::string_view::npos) {
            if (!whole)
                return LineEnds::Undecided;
            return lineNo == 1 ? LineEnds::CarriageReturn : LineEnds::LineFeed;
        }
        if (head[at] == '\n')
            return LineEnds::LineFeed;
        if (at + 1 == head.size())
            return whole ? LineEnds::CarriageReturn : LineEnds::Undecided;
        if (head[at + 1] == '\n')
            return LineEnds::LineFeed;
        ++at;
    }
    return LineEnds::CarriageReturn;
}

// The end of the line that starts at `begin`, `size` bytes of text on: its
// LF, or with CR line ends the first CR or LF; null when the text holds none.
inline const char* lineEnd(const char* begin, std::size_t size, bool carriageReturns)
{
    if (!carriageReturns)
        return static_cast<const char*>(std::memchr(begin, '\n', size));
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', size));
    const char* lf =
        static_cast<const char*>(std::memchr(begin, '\n', cr ? static_cast<std::size_t>(cr - begin) : size));
    return lf ? lf : cr;
}

// Blanks that may stand where a group would, after the last one.
inline bool isTrailingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '\x1a';
}

// Whether a group's value loses the blanks around it. Names and markers
// carry no meaningful padding; text values (1, 3, 1000) keep theirs.
inline bool trimsValue(int code)
{
    return code == 0 || code == 2 || code == 9 || code == 100 || code == 5 || code == 105 ||
           (code >= 10 && code < 1000) || code >= 1010;
}

// What asking for the next line gave.
enum class Line
{
    Read,     // a line
    End,      // the text has no more
    NeedMore, // the text so far ends inside the line (only while reading ahead)
};

// Splits the next group off the lines `readLine(std::string_view&)` gives,
// which counts each line read in `lineNo`. Answers Line::NeedMore when a
// line was not whole yet, having read no further than that line; throws
// DxfSyntaxError for a group that is not one, before asking for a line past
// the error.
template <typename ReadLine>
Line split(ReadLine&& readLine, const int& lineNo, DxfGroup& group)
{
    std::string_view codeLine;
    const Line gotCode = readLine(codeLine);
    if (gotCode == Line::End)
        throw DxfSyntaxError{kUnexpectedEnd, lineNo};
    if (gotCode == Line::NeedMore)
        return Line::NeedMore;
    const int codeLineNo = lineNo;
    const int code = groupCode(codeLine, codeLineNo);
    std::string_view value;
    const Line gotValue = readLine(value);
    if (gotValue == Line::End)
        throw DxfSyntaxError{kUnexpectedEnd, codeLineNo};
    if (gotValue == Line::NeedMore)
        return Line::NeedMore;
    if (trimsValue(code))
        value = trimmed(value);
    group = DxfGroup{code, value, codeLineNo};
    return Line::Read;
}

} // namespace DxfGroupSplit
