/*
 * Translates DXF between its binary form and the ASCII text of the same groups, in both directions
 * and piece by piece. On reading, bytes are pulled from a source into a buffer, each group is
 * turned into a code line and a value line, and read() hands that text out in whatever sizes the
 * caller asks for. On writing, text is collected until both lines of a group are there, then put
 * out as bytes behind the sentinel. Both directions take the width of a value from one table of
 * group codes, so what one writes the other can read.
 */
#include "platform/drawing/db/DxfBinaryEncoding.h"

#include "platform/drawing/OdError.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
// 8 bytes of maker word, 10 of "Binary DXF" and 4 closing bytes make 22.
constexpr qsizetype kSentinelSize = 22;
// The least free room offered to the source on each refill.
constexpr qsizetype kBinaryPiece = 64 * 1024;
// A binary chunk holds at most this many bytes in one group, as the ASCII
// writer's lines do.
constexpr std::size_t kChunkBytes = 127;

// How a value lies in the file: Real and Int64 take 8 bytes, Int32 4, Int16 2 and Bool 1; a String
// runs to its NUL, and a Chunk has one length byte before its data.
enum class Width
{
    String,
    Real,
    Int16,
    Int32,
    Int64,
    Bool,
    Chunk
};

bool within(int code, int first, int last)
{
    return code >= first && code <= last;
}

// The value width of a group code, from the DXF reference's code ranges;
// handles and every code the reference leaves open are strings.
Width widthOf(int code)
{
    // A binary group doesn't state its own type, so a wrong width here throws off more than one
    // value: the reader would take the next group's code from the middle of this value or beyond
    // it, and everything after would be misread.
    if (within(code, 10, 59) || within(code, 110, 149) || within(code, 210, 239) || within(code, 460, 469) ||
        within(code, 1010, 1059))
        return Width::Real;
    if (within(code, 60, 79) || within(code, 170, 179) || within(code, 270, 289) || within(code, 370, 389) ||
        within(code, 400, 409) || within(code, 1060, 1070))
        return Width::Int16;
    if (within(code, 90, 99) || within(code, 420, 429) || within(code, 440, 459) || code == 1071)
        return Width::Int32;
    if (within(code, 160, 169))
        return Width::Int64;
    if (within(code, 290, 299))
        return Width::Bool;
    if (within(code, 310, 319) || code == 1004)
        return Width::Chunk;
    return Width::String;
}

// Builds the value from its last byte down to its first, so it doesn't depend on the host's byte
// order: 2C 01 gives 0x012C, which is 300.
template <typename T>
T littleEndian(const unsigned char* at)
{
    std::uint64_t bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = (bits << 8) | at[i];
    T value;
    // An 8-byte T may be a double, whose bit pattern has to be copied; a cast would convert the
    // number instead. Smaller types are integers and go through their unsigned twin, so FF FF
    // becomes 65535 and then -1 as an int16.
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&value, &bits, 8);
    } else {
        using Unsigned = std::make_unsigned_t<T>;
        value = static_cast<T>(static_cast<Unsigned>(bits));
    }
    return value;
}

template <typename T>
void putLittleEndian(QByteArray& out, T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// For a double, to_chars without a precision gives the shortest digits that parse back to the same
// value, so the text loses nothing. 32 characters hold the longest result of any type used here.
template <typename T>
void appendNumber(std::string& out, T value)
{
    char digits[32];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

std::string_view withoutBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first. The number
// must then use up the whole text: "  70" gives 70, while "70x" or an empty value throws.
template <typename T>
T parsed(std::string_view text)
{
    text = withoutBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text comes from the program's own writer: a value it cannot have
    // written is a fault, never something to write as a zero.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw OdError(eInvalidInput, OdString(u"binary DXF value"));
    return value;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

bool dxfIsBinary(const QByteArray& head)
{
    // An eight-byte maker word, then "Binary DXF", CR, LF, SUB and NUL.
    return head.size() >= kSentinelSize && head.mid(8, 10) == "Binary DXF" &&
           head.mid(18, 4) == QByteArray("\r\n\x1a\0", 4);
}

// The size is passed explicitly because the sentinel ends in a NUL, which a length taken from the
// C string would leave out.
QByteArray dxfBinarySentinel()
{
    return QByteArray("AutoCAD Binary DXF\r\n\x1a\0", kSentinelSize);
}

// ---------------------------------------------------------------- reading

DxfBinaryToText::DxfBinaryToText(DxfByteSource binary)
    : m_source(std::move(binary)), m_in(kBinaryPiece, Qt::Uninitialized)
{}

// Makes at least n unread bytes available at m_inPos, or returns false when the source ends first;
// bytes already buffered stay readable. It may shift or reallocate the buffer, so pointers into
// m_in, including those from take(), don't outlive a call that has to refill.
bool DxfBinaryToText::ensure(qsizetype n)
{
    while (m_inEnd - m_inPos < n) {
        if (!m_source)
            return false;
        if (m_inPos > 0) {
            std::memmove(m_in.data(), m_in.constData() + m_inPos, static_cast<std::size_t>(m_inEnd - m_inPos));
            m_inEnd -= m_inPos;
            m_inPos = 0;
        }
        if (m_in.size() - m_inEnd < kBinaryPiece)
            m_in.resize(m_inEnd + kBinaryPiece);
        const qsizetype got = m_source(m_in.data() + m_inEnd, m_in.size() - m_inEnd);
        if (got <= 0) {
            // Dropping the source at its first end or failure means it isn't called again.
            m_source = nullptr;
            return false;
        }
        m_inEnd += got;
    }
    return true;
}

// Hands out n bytes or none: on failure neither the position nor m_consumed moves. m_consumed
// counts bytes used by groups, not bytes buffered ahead, so progress isn't reported early.
const unsigned char* DxfBinaryToText::take(qsizetype n)
{
    if (!ensure(n))
        return nullptr;
    const auto* at = reinterpret_cast<const unsigned char*>(m_in.constData() + m_inPos);
    m_inPos += n;
    m_consumed += n;
    return at;
}

bool DxfBinaryToText::readCode(int& code)
{
    if (m_oneByteCodes) {
        const unsigned char* first = take(1);
        if (!first)
            return false;
        // With one-byte codes, 255 is an escape: the real code follows in two bytes, so FF EC 03
        // is 1004.
        if (*first != 255) {
            code = *first;
            return true;
        }
    }
    const unsigned char* two = take(2);
    if (!two)
        return false;
    code = littleEndian<std::int16_t>(two);
    return true;
}

template <typename T>
bool DxfBinaryToText::translateNumber()
{
    const unsigned char* at = take(sizeof(T));
    if (!at)
        return false;
    if constexpr (sizeof(T) == 1)
        appendNumber(m_out, static_cast<int>(*at));
    else
        appendNumber(m_out, littleEndian<T>(at));
    return true;
}

// Appends one group to m_out as a code line and a value line. False means the input ended before
// the group did, and read() then stops for good.
bool DxfBinaryToText::translateGroup()
{
    if (!m_started) {
        if (!take(kSentinelSize))
            return false;
        // The first group is the 0 of a section: two zero bytes with two-byte
        // codes, a zero and the name's first letter with one-byte codes (R12).
        if (!ensure(2))
            return false;
        const char* next = m_in.constData() + m_inPos;
        // 00 53 (a zero and "S") means one-byte codes, 00 00 means two-byte codes. The two bytes
        // are only looked at, not taken, as they belong to the first group.
        m_oneByteCodes = static_cast<unsigned char>(next[0]) == 255 || (next[0] == 0 && next[1] != 0);
        m_started = true;
    }
    int code = 0;
    if (!readCode(code))
        return false;
    // The group goes out whole or not at all.
    const std::size_t start = m_out.size();
    appendNumber(m_out, code);
    m_out += '\n';
    bool whole = true;
    switch (widthOf(code)) {
    case Width::Real:
        whole = translateNumber<double>();
        break;
    case Width::Int16:
        whole = translateNumber<std::int16_t>();
        break;
    case Width::Int32:
        whole = translateNumber<std::int32_t>();
        break;
    case Width::Int64:
        whole = translateNumber<std::int64_t>();
        break;
    case Width::Bool:
        whole = translateNumber<std::uint8_t>();
        break;
    case Width::Chunk: {
        const unsigned char* lengthByte = take(1);
        const unsigned length = lengthByte ? *lengthByte : 0; // taking more may move the bytes
        // A length of zero still yields a pointer, so an empty chunk counts as whole and becomes
        // an empty value line.
        const unsigned char* bytes = lengthByte ? take(length) : nullptr;
        if (!bytes) {
            whole = false;
            break;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (unsigned i = 0; i < length; ++i) {
            m_out += kHex[bytes[i] >> 4];
            m_out += kHex[bytes[i] & 0xF];
        }
        break;
    }
    case Width::String: {
        // Counted from m_inPos, not from the buffer's start, because ensure() may move the unread
        // bytes to the front. Each round searches only the bytes that came in since the last one.
        qsizetype searched = 0;
        const void* nul = nullptr;
        for (;;) {
            nul = std::memchr(m_in.constData() + m_inPos + searched, 0,
                              static_cast<std::size_t>(m_inEnd - m_inPos - searched));
            if (nul)
                break;
            searched = m_inEnd - m_inPos;
            if (!ensure(searched + 1))
                break;
        }
        if (!nul) {
            whole = false;
            break;
        }
        const qsizetype length = static_cast<const char*>(nul) - (m_in.constData() + m_inPos);
        // The NUL is taken along with the text so that the next group starts right after it. These
        // bytes are already buffered, so this call doesn't refill.
        const char* text = reinterpret_cast<const char*>(take(length + 1));
        // A line break would end the ASCII group early; the ASCII writer's
        // caret form stands in for it.
        for (qsizetype i = 0; i < length; ++i) {
            if (text[i] == '\n' || text[i] == '\r')
                m_out += "^J";
            else
                m_out += text[i];
        }
        // The EOF group ends the translation; bytes after it are not turned into text.
        if (code == 0 && std::string_view(text, static_cast<std::size_t>(length)) == "EOF")
            m_finished = true;
        break;
    }
    }
    if (!whole) {
        // Takes back the code line already written, so the reader never sees a code without its
        // value.
        m_out.resize(start);
        return false;
    }
    m_out += '\n';
    return true;
}

qsizetype DxfBinaryToText::read(char* into, qsizetype max)
{
    // Groups rarely end exactly at max, so the surplus waits in m_out: if 12 characters are ready
    // and max is 10, 10 go out now and 2 on the next call. Once the groups have ended and m_out is
    // drained, the result is 0.
    while (!m_finished && m_out.size() - m_outPos < static_cast<std::size_t>(max)) {
        if (!translateGroup())
            m_finished = true;
    }
    const std::size_t count = std::min(m_out.size() - m_outPos, static_cast<std::size_t>(max));
    std::memcpy(into, m_out.data() + m_outPos, count);
    m_outPos += count;
    if (m_outPos == m_out.size()) {
        m_out.clear();
        m_outPos = 0;
    }
    return static_cast<qsizetype>(count);
}

// ---------------------------------------------------------------- writing

DxfTextToBinary::DxfTextToBinary(bool oneByteCodes) : m_oneByteCodes(oneByteCodes) {}

// Writes one group in the width its code calls for; a value that doesn't parse as that width's
// kind throws.
void DxfTextToBinary::putGroup(QByteArray& out, int code, std::string_view value) const
{
    const auto putCode = [&](int c) {
        // 255 itself can't go out as a single byte, since the reader takes it for the escape. It
        // goes the long way like larger codes: 290 becomes FF 22 01.
        if (m_oneByteCodes && c >= 0 && c < 255) {
            out.append(static_cast<char>(c));
            return;
        }
        if (m_oneByteCodes)
            out.append(static_cast<char>(255));
        putLittleEndian(out, static_cast<std::int16_t>(c));
    };
    switch (widthOf(code)) {
    case Width::Real:
        putCode(code);
        putLittleEndian(out, parsed<double>(value));
        return;
    case Width::Int16:
        putCode(code);
        putLittleEndian(out, static_cast<std::int16_t>(parsed<std::int64_t>(value)));
        return;
    case Width::Int32:
        putCode(code);
        putLittleEndian(out, static_cast<std::int32_t>(parsed<std::int64_t>(value)));
        return;
    case Width::Int64:
        putCode(code);
        putLittleEndian(out, parsed<std::int64_t>(value));
        return;
    case Width::Bool:
        putCode(code);
        out.append(static_cast<char>(parsed<std::int64_t>(value) != 0 ? 1 : 0));
        return;
    case Width::Chunk: {
        const std::string_view hex = withoutBlanks(value);
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            const int high = hexDigit(hex[i]);
            const int low = hexDigit(hex[i + 1]);
            if (high < 0 || low < 0)
                throw OdError(eInvalidInput, OdString(u"binary DXF value"));
            bytes += static_cast<char>(high * 16 + low);
        }
        std::size_t at = 0;
        // Data longer than one chunk is spread over several groups of the same code: 150 bytes
        // become 127 and 23. The body runs before the test so that an empty value still writes its
        // group, with length 0.
        do {
            const std::size_t count = std::min(kChunkBytes, bytes.size() - at);
            putCode(code);
            out.append(static_cast<char>(count));
            out.append(bytes.data() + at, static_cast<qsizetype>(count));
            at += count;
        } while (at < bytes.size());
        return;
    }
    case Width::String:
        putCode(code);
        out.append(value.data(), static_cast<qsizetype>(value.size()));
        out.append('\0');
        return;
    }
}

// The text may be cut anywhere between calls. Only groups whose value line has its line feed are
// written; the rest waits in m_pending for the next call. The sentinel goes out with the first
// call, even if no group is complete yet.
QByteArray DxfTextToBinary::translate(const QByteArray& text)
{
    QByteArray out;
    if (!m_started) {
        out = dxfBinarySentinel();
        m_started = true;
    }
    m_pending.append(text.constData(), static_cast<std::size_t>(text.size()));
    // The code and value lines are views into m_pending, so it must not change until the loop is
    // done; the finished groups are erased together afterwards.
    const std::string_view all(m_pending);
    std::size_t at = 0;
    for (;;) {
        const std::size_t codeEnd = all.find('\n', at);
        if (codeEnd == std::string_view::npos)
            break;
        const std::size_t valueEnd = all.find('\n', codeEnd + 1);
        if (valueEnd == std::string_view::npos)
            break;
        std::string_view codeLine = all.substr(at, codeEnd - at);
        std::string_view value = all.substr(codeEnd + 1, valueEnd - codeEnd - 1);
        if (!codeLine.empty() && codeLine.back() == '\r')
            codeLine.remove_suffix(1);
        if (!value.empty() && value.back() == '\r')
            value.remove_suffix(1);
        putGroup(out, static_cast<int>(parsed<std::int64_t>(codeLine)), value);
        at = valueEnd + 1;
    }
    m_pending.erase(0, at);
    return out;
}
