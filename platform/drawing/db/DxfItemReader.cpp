#include "platform/drawing/db/DxfItemReader.h"

#include "platform/drawing/OdResult.h"
#include "platform/drawing/db/DxfCodePage.h"

#include <QStringDecoder>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace {
// The page older drawings are most often written in, and the one text that
// is not UTF-8 is taken to be in when the header names no other.
QString decodeWestern(std::string_view bytes)
{
    static const std::shared_ptr<const DxfCodePage> western = DxfCodePage::named(OdString(u"ANSI_1252"));
    return western->decode(bytes);
}
} // namespace

namespace {
// Plain ASCII, the text of nearly every value, needs no decoder.
bool plainAscii(std::string_view bytes, bool unicodeEscapes)
{
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || c == '^' || (c == '\\' && unicodeEscapes))
            return false;
    }
    return true;
}
} // namespace

OdString DxfItemReader::decodeText(std::string_view bytes, bool unicodeEscapes)
{
    if (plainAscii(bytes, unicodeEscapes)) {
        std::u16string text(bytes.size(), u'\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
        return OdString(std::move(text));
    }
    // Stateless: a value is whole, so a multi-byte sequence cut short at its
    // end (a single-byte "é" last in "tracé") is an error, not input awaited.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError()) // a file in a single-byte code page
        text = decodeWestern(bytes);
    if (text.contains(QLatin1String("^J")))
        text.replace(QLatin1String("^J"), QLatin1String("\n"));
    if (unicodeEscapes && text.contains(QLatin1String("\\U+"))) {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\\' && i + 7 <= text.size() && text.mid(i, 3) == QLatin1String("\\U+")) {
                bool ok = false;
                const uint cp = text.mid(i + 3, 4).toUInt(&ok, 16);
                if (ok) {
                    out.append(QChar(static_cast<char16_t>(cp)));
                    i += 6;
                    continue;
                }
            }
            out.append(text[i]);
        }
        text = out;
    }
    return OdString(text);
}

namespace {
// Each group code's kind and whether it is a point's X, looked up as every
// group is read: asked of dxfValueKind and dxfIsPointCode, the two cost a
// call and a run of range tests a group.
class ItemCodeTable
{
public:
    ItemCodeTable()
    {
        for (int code = kLowest; code <= kHighest; ++code)
            m_entries[static_cast<std::size_t>(code - kLowest)] = static_cast<std::uint8_t>(
                static_cast<std::uint8_t>(dxfValueKind(code)) | (dxfIsPointCode(code) ? kPointBit : 0));
    }
    DxfValueKind kind(int code) const
    {
        return inRange(code) ? static_cast<DxfValueKind>(entry(code) & ~kPointBit) : dxfValueKind(code);
    }
    bool isPoint(int code) const { return inRange(code) ? (entry(code) & kPointBit) != 0 : dxfIsPointCode(code); }

private:
    // The codes a group may have (DxfGroupSplit::groupCode).
    static constexpr int kLowest = -5;
    static constexpr int kHighest = 1071;
    static constexpr std::uint8_t kPointBit = 0x80;
    static bool inRange(int code) { return code >= kLowest && code <= kHighest; }
    std::uint8_t entry(int code) const { return m_entries[static_cast<std::size_t>(code - kLowest)]; }
    std::array<std::uint8_t, kHighest - kLowest + 1> m_entries{};
};

const ItemCodeTable kItemCodes;
} // namespace

void DxfItemReader::setCodePage(const OdString& name)
{
    m_codePage = DxfCodePage::named(name);
    if (m_codePage && m_codePage->number() == 1252)
        m_codePage.reset();
}

namespace {
bool isAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
} // namespace

DxfItem DxfItemReader::decode(const DxfGroup& g)
{
    DxfItem item;
    decodeInto(g, item);
    return item;
}

namespace {
// The bytes a plain text may not hold: the high half (another page's or
// UTF-8's), NUL, the caret of ^J, and (where escapes are read) the backslash
// of \U+, marked 2 to be told apart.
struct PlainTextBytes
{
    std::array<std::uint8_t, 256> marks{};
    PlainTextBytes()
    {
        for (int b = 0x80; b < 0x100; ++b)
            marks[static_cast<std::size_t>(b)] = 1;
        marks[0] = 1;
        marks['^'] = 1;
        marks['\\'] = 2;
    }
};
const PlainTextBytes kPlainTextBytes;
} // namespace

void DxfItemReader::decodeTextInto(std::string_view bytes, OdString& into)
{
    // Plain ASCII is widened straight into the string, which keeps its room,
    // in the pass that looks at it; anything else takes the general road (a
    // NUL too, as when the text was appended up to its first NUL). The
    // string is the item's own, written through the text its OdString gives.
    std::u16string& wide = const_cast<std::u16string&>(into.text());
    wide.resize(bytes.size());
    char16_t* out = wide.data();
    const std::uint8_t notPlain = m_unicodeEscapes ? 3 : 1;
    std::uint8_t seen = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        seen |= kPlainTextBytes.marks[b];
        out[i] = static_cast<char16_t>(b);
    }
    if ((seen & notPlain) != 0)
        into = decodeText(bytes, m_unicodeEscapes);
}

void DxfItemReader::decodeInto(const DxfGroup& g, DxfItem& item)
{
    // Every field is set again: the item may hold the last object's group.
    item.is3d = false;
    item.integer = 0;
    item.x = item.y = item.z = 0;
    if (m_codePage && m_unicodeEscapes && !isAscii(g.value)) {
        const DxfValueKind kind = g.code == 5 && m_fiveIsText ? DxfValueKind::Text : kItemCodes.kind(g.code);
        if (kind == DxfValueKind::Text) {
            // Decoded by the file's own page, then the escapes and line breaks as usual.
            const QString text = m_codePage->decode(g.value);
            const QByteArray utf8 = text.toUtf8();
            item.code = static_cast<std::int16_t>(g.code);
            item.kind = kind;
            item.text = decodeText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), true);
            return;
        }
    }
    item.code = static_cast<std::int16_t>(g.code);
    item.kind = g.code == 5 && m_fiveIsText ? DxfValueKind::Text : kItemCodes.kind(g.code);
    if (item.kind == DxfValueKind::Handle && g.code != 5 && g.code != 105 && !DxfGroupReader::holdsHandle(g)) {
        // Some writers leave an optional reference empty or put the record's
        // name where its handle belongs: kept as text, which reads as no handle
        // unless the object resolves the name.
        item.kind = DxfValueKind::Text;
        decodeTextInto(DxfGroupReader::trimmedValue(g), item.text);
        return;
    }
    switch (item.kind) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        decodeTextInto(g.value, item.text);
        return;
    case DxfValueKind::Integer:
        item.integer = readInteger(g);
        break;
    case DxfValueKind::Handle:
        item.integer = static_cast<std::int64_t>(readHandle(g));
        break;
    case DxfValueKind::Real:
    case DxfValueKind::Point:
        item.x = readReal(g);
        break;
    }
    item.text.empty();
}

namespace {
// The longest start of `text` that reads as a number of this kind, as C's
// strtod and strtoll read it; 0 when none does.
template <typename Number>
Number leadingNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return 0;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value))
            return 0;
    }
    return value;
}

// A real written with a decimal comma: digits, one comma, digits, perhaps
// an exponent; no point.
bool hasDecimalComma(std::string_view text, std::string& withPoint)
{
    withPoint.assign(text);
    const std::size_t comma = withPoint.find(',');
    if (comma == std::string::npos || withPoint.find(',', comma + 1) != std::string::npos ||
        withPoint.find('.') != std::string::npos || comma == 0 || comma + 1 == withPoint.size())
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!isDigit(withPoint[comma - 1]) || !isDigit(withPoint[comma + 1]))
        return false;
    withPoint[comma] = '.';
    return true;
}
} // namespace

void DxfItemReader::noteRepaired(const DxfGroup& g)
{
    ++m_repairedValues;
    m_lastRepaired = QString::fromUtf8(g.value.data(), static_cast<qsizetype>(g.value.size()));
}

double DxfItemReader::readReal(const DxfGroup& g)
{
    if (!m_repairValues)
        return std::isnan(g.real) ? DxfGroupReader::toDouble(g) : g.real;
    try {
        const double value = DxfGroupReader::toDouble(g);
        if (!m_sawDecimalPoint && g.value.find('.') != std::string_view::npos)
            m_sawDecimalPoint = true;
        return value;
    } catch (const DxfSyntaxError&) {
        std::string withPoint;
        if (!m_sawDecimalPoint && hasDecimalComma(DxfGroupReader::trimmedValue(g), withPoint)) {
            try {
                const double value = DxfGroupReader::toDouble(DxfGroup{g.code, withPoint, g.line});
                ++m_decimalCommas;
                return value;
            } catch (const DxfSyntaxError&) {
            }
        }
        noteRepaired(g);
        return leadingNumber<double>(g.value);
    }
}

std::int64_t DxfItemReader::readInteger(const DxfGroup& g)
{
    if (!m_repairValues)
        return DxfGroupReader::toInt(g);
    try {
        return DxfGroupReader::toInt(g);
    } catch (const DxfSyntaxError&) {
        noteRepaired(g);
        // A whole number written as a real ("1.0") reads as its whole part.
        const double real = leadingNumber<double>(g.value);
        return real == 0.0 ? leadingNumber<std::int64_t>(g.value) : DxfItem::wholePartOf(real);
    }
}

std::uint64_t DxfItemReader::readHandle(const DxfGroup& g)
{
    // An object's own handle left empty: the object takes a new one.
    if ((g.code == 5 || g.code == 105) && DxfGroupReader::trimmedValue(g).empty())
        return 0;
    if (!m_repairValues)
        return DxfGroupReader::toHandle(g);
    try {
        return DxfGroupReader::toHandle(g);
    } catch (const DxfSyntaxError&) {
        noteRepaired(g);
        return 0; // no handle: a new one is given
    }
}

DxfItem DxfItemReader::next()
{
    DxfItem item;
    nextInto(item);
    return item;
}

void DxfItemReader::nextInto(DxfItem& item)
{
    // Read in place; its code and line are kept, as reading the Y lets the
    // group reader use its place again.
    const DxfGroup& g = m_groups.next();
    const int code = g.code;
    const int line = g.line;
    decodeInto(g, item);
    if (!kItemCodes.isPoint(code))
        return;
    item.kind = DxfValueKind::Point;
    // Y must follow X; Z may.
    if (m_groups.atEnd() || m_groups.peek().code != code + 10) {
        if (!m_looseCoordinates)
            throw DxfSyntaxError{eInvalidDxf2dPoint, line};
        ++m_loneCoordinates;
        item.kind = DxfValueKind::Real;
        return;
    }
    item.y = readReal(m_groups.next());
    if (!m_groups.atEnd() && m_groups.peek().code == code + 20) {
        const DxfGroup& gz = m_groups.next();
        try {
            item.z = readReal(gz);
        } catch (const DxfSyntaxError& e) {
            throw DxfSyntaxError{eInvalidDxf3dPoint, e.line};
        }
        item.is3d = true;
    }
}

int foldLoneCoordinates(DxfItemList& items)
{
    int folded = 0;
    std::vector<bool> taken(items.size(), false);
    const auto lone = [&](std::size_t i, int code) {
        return !taken[i] && items[i].code == code && items[i].kind == DxfValueKind::Real;
    };
    // The first real of `code` after `from`, else before it; -1 when none.
    const auto find = [&](std::size_t from, int code) -> std::ptrdiff_t {
        for (std::size_t i = from + 1; i < items.size(); ++i)
            if (lone(i, code))
                return static_cast<std::ptrdiff_t>(i);
        for (std::size_t i = from; i-- > 0;)
            if (lone(i, code))
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        DxfItem& x = items[i];
        if (taken[i] || x.kind != DxfValueKind::Real || !dxfIsPointCode(x.code))
            continue;
        const std::ptrdiff_t y = find(i, x.code + 10);
        if (y < 0)
            continue; // left a lone real, which the object ignores
        x.kind = DxfValueKind::Point;
        x.y = items[static_cast<std::size_t>(y)].x;
        taken[static_cast<std::size_t>(y)] = true;
        const std::ptrdiff_t z = find(i, x.code + 20);
        if (z >= 0) {
            x.z = items[static_cast<std::size_t>(z)].x;
            x.is3d = true;
            taken[static_cast<std::size_t>(z)] = true;
        }
        ++folded;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!taken[i])
            items[kept++] = std::move(items[i]);
    items.resize(kept);
    return folded;
}
