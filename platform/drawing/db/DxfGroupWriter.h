#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

class DxfCodePage;

// Writes DXF groups in the ASCII encoding: the group code right-aligned in
// three columns, then the value, each on its own CRLF-terminated line.
// Reals are written under the C locale whatever the process locale is.
//
// The text collects in the writer's own buffer, written into directly: a
// large drawing is millions of groups, and each one costs a few copies of a
// few bytes, never an allocation. The owner takes the text (data(), size())
// and clear()s it as it goes.
class DxfGroupWriter
{
public:
    // precision: decimals of reals, 0..16; 16 writes the shortest text that
    // reads back to the same double.
    explicit DxfGroupWriter(int precision = 16);

    void writeString(int code, std::string_view utf8);
    // UTF-16 text as UTF-8, or, with unicodeEscapes, every character outside
    // ASCII in the bytes of `codePage` (where given), and as \U+XXXX where
    // the page has no such character.
    void writeText(int code, std::u16string_view text, bool unicodeEscapes, const DxfCodePage* codePage = nullptr);
    void writeInt(int code, int64_t value);
    void writeDouble(int code, double value);
    void writeHandle(int code, uint64_t handle);
    void writePoint(int baseCode, double x, double y, double z);
    void writePoint2d(int baseCode, double x, double y);
    // A whole group's text made earlier (code line and value line).
    void writeLine(std::string_view text)
    {
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        m_pos = at + text.size();
    }

    // The text written since the last clear().
    const char* data() const { return m_buffer.get(); }
    std::size_t size() const { return static_cast<std::size_t>(m_pos - m_buffer.get()); }
    void clear() { m_pos = m_buffer.get(); }
    // Exchanges the text written, with the room it lies in, with `other`'s;
    // each keeps its own precision. Text made on one thread is so handed to
    // another without a copy, and the room is written again once it is back.
    void swapText(DxfGroupWriter& other) noexcept
    {
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_pos, other.m_pos);
        std::swap(m_end, other.m_end);
    }

    static QByteArray formatDouble(double value, int precision);

private:
    // At least `n` writable bytes at the end of the text; the caller moves
    // m_pos past what it wrote.
    char* room(std::size_t n) { return static_cast<std::size_t>(m_end - m_pos) >= n ? m_pos : grow(n); }
    char* grow(std::size_t n);
    static char* putCode(char* at, int code);
    // formatDouble into `buf` (at least 400 bytes); answers the length.
    static std::size_t formatDoubleInto(char* buf, double value, int precision);

    std::unique_ptr<char[]> m_buffer;
    char* m_pos = nullptr;
    char* m_end = nullptr;
    int m_precision;
};
