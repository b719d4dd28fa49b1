#pragma once

#include <array>
#include <cstdint>

// The options of one command run, one byte each, addressed by position. Callers
// fill the record from the waiting parser or from their own needs; a
// default-constructed record has every option off. Whether macro symbols are
// read is not an option here: it follows the runner's mode.
class CZrExpressionParserData
{
public:
    enum Option : int
    {
        SuppressSystemOutput = 0,
        SuppressCommandOutput = 1,
        SuppressCommandNames = 2,
        IgnoreLISP = 3,
        NotApplied = 4,
        DisableHistory = 5,
        ProhibitSelectionSetModifications = 6,
        IgnoreDoubleQuotes = 7,
        UserInput = 8,
        UCS = 9,
        LispResultWanted = 10,
        IgnoreWhiteSpace = 11,
        SmartViewModification = 12,
        OptionCount = 13
    };

    CZrExpressionParserData() { m_bytes.fill(0); }
    ~CZrExpressionParserData() = default;

    bool Get(Option option) const { return m_bytes[option] != 0; }
    void Set(Option option, bool on = true) { m_bytes[option] = on ? 1 : 0; }

    std::uint8_t& operator[](int position) { return m_bytes[position]; }
    std::uint8_t operator[](int position) const { return m_bytes[position]; }

private:
    std::array<std::uint8_t, OptionCount> m_bytes;
};

static_assert(sizeof(CZrExpressionParserData) == CZrExpressionParserData::OptionCount,
              "the option record is thirteen bytes");
