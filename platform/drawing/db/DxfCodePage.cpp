/*
 * Converts text between an older drawing's code page and UTF-16. A header's page name is looked up
 * in two constant tables, single-byte pages first, and the match becomes a page object that the
 * caller shares, or null. Single-byte pages decode by array index and encode by binary search,
 * while multi-byte ones ask Qt's converters. In both, encode() passes characters below 0x80
 * straight through and leaves the output untouched when it answers 0.
 */
#include "platform/drawing/db/DxfCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

struct SingleBytePageRow
{
    int number;
    const char16_t* name;
    // Entry i is the character of byte 0x80 + i; 0 marks a byte the page leaves undefined.
    std::array<char16_t, 128> upperHalf;
};

// The macro is variadic because a row's 128 values arrive as separate arguments; u"" in front of
// NAME joins with it into one char16_t literal.
constexpr SingleBytePageRow kSingleBytePages[] = {
#define CODE_PAGE(NUMBER, NAME, ...) {NUMBER, u"" NAME, {__VA_ARGS__}},
#include "platform/tables/code_page_table.def"
};

class SingleBytePage final : public DxfCodePage
{
public:
    explicit SingleBytePage(const SingleBytePageRow& row) : DxfCodePage(row.number), m_upper(row.upperHalf)
    {
        for (std::size_t i = 0; i < m_upper.size(); ++i) {
            // Undefined bytes get no entry, so encode() cannot produce them, even though decode()
            // gives them a character.
            if (m_upper[i] != 0)
                m_bytes.emplace_back(m_upper[i], static_cast<unsigned char>(0x80 + i));
        }
        std::sort(m_bytes.begin(), m_bytes.end());
    }

    QString decode(std::string_view bytes) const override
    {
        QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
        QChar* at = text.data();
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            // Byte 0xC0, for example, reads m_upper[0x40].
            const char16_t unit = b < 0x80 ? char16_t(b) : m_upper[b - 0x80];
            *at++ = QChar(unit != 0 ? unit : char16_t(b));
        }
        return text;
    }

    std::size_t encode(char16_t c, char* out) const override
    {
        if (c < 0x80) {
            *out = static_cast<char>(c);
            return 1;
        }
        // Byte 0 is the lowest partner a character can have, so the search lands on the first
        // entry for c: where two bytes share a character, the lower byte is written. If c is
        // absent it lands on the next larger character or the end, hence the check below.
        const auto found = std::lower_bound(m_bytes.begin(), m_bytes.end(), std::make_pair(c, (unsigned char)0));
        if (found == m_bytes.end() || found->first != c)
            return 0;
        *out = static_cast<char>(found->second);
        return 1;
    }

private:
    // A reference, not a copy: the row must outlive the page, as the constant table's rows do.
    const std::array<char16_t, 128>& m_upper;
    std::vector<std::pair<char16_t, unsigned char>> m_bytes; // by character, for writing
};

// Shift-JIS, GBK, Wansung, Big5 and Johab: what a character becomes is
// asked of Qt's converter and checked by reading it back, since a converter
// writes a substitute for what its page lacks.
class MultiBytePage final : public DxfCodePage
{
public:
    MultiBytePage(int number, const char* encoding) : DxfCodePage(number), m_encoding(encoding) {}

    bool isValid() const { return QStringDecoder(m_encoding, QStringConverter::Flag::Stateless).isValid(); }

    QString decode(std::string_view bytes) const override
    {
        // A fresh decoder for each call carries nothing over, so a character's bytes must all lie
        // within one call.
        QStringDecoder decoder(m_encoding, QStringConverter::Flag::Stateless);
        return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }

    std::size_t encode(char16_t c, char* out) const override
    {
        if (c < 0x80) {
            *out = static_cast<char>(c);
            return 1;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return 0; // half a pair says nothing alone
        QStringEncoder encoder(m_encoding, QStringConverter::Flag::Stateless);
        const QChar unit(c);
        const QByteArray bytes = encoder(QStringView(&unit, 1));
        // The size check keeps the copy below within the kMaxBytes of room that callers provide.
        if (encoder.hasError() || bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kMaxBytes)
            return 0;
        if (decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) != QString(unit))
            return 0;
        std::copy(bytes.begin(), bytes.end(), out);
        return static_cast<std::size_t>(bytes.size());
    }

private:
    const char* m_encoding;
};

struct MultiBytePageRow
{
    int number;
    const char16_t* name;
    const char* encoding;
};

// 932 stands here under two names, so DOS932 also answers number() with 932.
constexpr MultiBytePageRow kMultiBytePages[] = {
    {932, u"ANSI_932", "Shift_JIS"}, {936, u"ANSI_936", "GBK"},     {949, u"ANSI_949", "windows-949"},
    {950, u"ANSI_950", "Big5"},      {1361, u"ANSI_1361", "johab"}, {932, u"DOS932", "Shift_JIS"},
};

} // namespace

std::shared_ptr<const DxfCodePage> DxfCodePage::named(const OdString& headerName)
{
    // Made per reader or writer (a sort of 128 characters): a file names one page.
    const OdString name(headerName.toQString().trimmed());
    for (const SingleBytePageRow& row : kSingleBytePages) {
        if (name.iCompare(OdString(row.name)) == 0)
            return std::make_shared<SingleBytePage>(row);
    }
    for (const MultiBytePageRow& row : kMultiBytePages) {
        if (name.iCompare(OdString(row.name)) != 0)
            continue;
        auto page = std::make_shared<MultiBytePage>(row.number, row.encoding);
        // A known name whose converter Qt lacks ends the search with null; no later row is tried.
        return page->isValid() ? page : nullptr;
    }
    return nullptr;
}

std::vector<OdString> DxfCodePage::windowsPageNames()
{
    std::vector<OdString> names;
    for (const SingleBytePageRow& row : kSingleBytePages)
        if (std::u16string_view(row.name).substr(0, 5) == u"ANSI_")
            names.emplace_back(row.name);
    // Johab is left out: few readers know it.
    for (const MultiBytePageRow& row : kMultiBytePages)
        if (std::u16string_view(row.name).substr(0, 5) == u"ANSI_" && row.number != 1361)
            names.emplace_back(row.name);
    return names;
}
