#pragma once

// A plain parse of a DXF text, the baseline the program's reader is measured
// against: every group's code read and its value decoded by the kind its
// code carries (text copied, reals, integers and handles converted), with
// nothing built from them.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// What the plain parse found: every value is folded into the sums, so none
// of the decoding can be skipped.
struct PlainParseSummary
{
    std::size_t groups = 0;
    std::size_t textBytes = 0;
    std::int64_t integers = 0;
    double reals = 0;
};

// The kind of value a group code carries, by the format's code ranges.
enum class PlainKind
{
    Text,
    Integer,
    Real,
    Handle
};
inline PlainKind plainKindOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return PlainKind::Real;
    if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
        (code >= 480 && code <= 481) || code == 1005)
        return PlainKind::Handle;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
        return PlainKind::Integer;
    return PlainKind::Text;
}

inline std::string_view plainTrimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Reads the file piece by piece, as the program's reader does, and decodes
// every group's value by its kind: text copied out, reals, integers and
// handles converted.
inline PlainParseSummary parsePlainly(const char* path)
{
    PlainParseSummary summary;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return summary;
    constexpr std::size_t kPiece = 256 * 1024;
    std::string pending;
    std::string text;
    bool atEnd = false;
    while (!atEnd) {
        const std::size_t kept = pending.size();
        pending.resize(kept + kPiece);
        const std::size_t read = std::fread(pending.data() + kept, 1, kPiece, file);
        pending.resize(kept + read);
        atEnd = read == 0;
        std::string_view rest(pending);
        for (;;) {
            // A group is two whole lines; at the end of the file the last line
            // may lack its line end.
            const std::size_t codeEnd = rest.find('\n');
            const std::size_t valueEnd = codeEnd == std::string_view::npos ? codeEnd : rest.find('\n', codeEnd + 1);
            if (valueEnd == std::string_view::npos && !(atEnd && codeEnd != std::string_view::npos))
                break;
            const std::string_view codeText = plainTrimmed(rest.substr(0, codeEnd));
            const std::string_view valueText = plainTrimmed(rest.substr(codeEnd + 1, valueEnd - codeEnd - 1));
            rest.remove_prefix(valueEnd == std::string_view::npos ? rest.size() : valueEnd + 1);
            int code = 0;
            std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
            const char* first = valueText.data();
            const char* last = first + valueText.size();
            switch (plainKindOf(code)) {
            case PlainKind::Real: {
                double value = 0;
                std::from_chars(first, last, value);
                summary.reals += value;
                break;
            }
            case PlainKind::Integer: {
                std::int64_t value = 0;
                std::from_chars(first, last, value);
                summary.integers += value;
                break;
            }
            case PlainKind::Handle: {
                std::int64_t value = 0;
                std::from_chars(first, last, value, 16);
                summary.integers ^= value;
                break;
            }
            case PlainKind::Text:
                text.assign(valueText);
                summary.textBytes += text.size();
                break;
            }
            ++summary.groups;
        }
        pending.erase(0, pending.size() - rest.size());
    }
    std::fclose(file);
    return summary;
}
