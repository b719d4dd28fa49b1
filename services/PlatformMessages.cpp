#include "services/PlatformMessages.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

#include "services/PlatformMessageTable.inc"

static_assert(kPlatformMessageCount == 828, "the platform numbers its messages 0 to 827");

constexpr unsigned countTexts()
{
    unsigned texts = 0;
    for (const char* text : kPlatformMessageTexts)
        texts += text != nullptr;
    return texts;
}

// A regenerated table that lost rows or shifted codes would still compile;
// the number of codes with a text tells.
static_assert(countTexts() == 684, "the platform has a text for 684 of its codes");

// The printf conversions of a text in order, for comparing a translation with
// its source.
QStringList conversionsOf(const QString& text)
{
    static const QRegularExpression conversion(
        QStringLiteral("%[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:hh|h|ll|l|I64)?[a-zA-Z%]"));
    QStringList found;
    for (auto it = conversion.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

} // namespace

const char* PlatformMessageSource(uint32_t code)
{
    return code < kPlatformMessageCount ? kPlatformMessageTexts[code] : nullptr;
}

CZrString FormatPlatformMessage(uint32_t code, va_list* arguments)
{
    if (code >= kPlatformMessageCount)
        return CZrString::formatted(u"Unknown message (code: %u)", unsigned(code));

    QString message;
    if (const char* source = kPlatformMessageTexts[code]) {
        message = QCoreApplication::translate("CODASystemServices", source);
        // A translation that asks for other arguments than the source would read
        // the caller's list wrongly; the source text is the safe answer then.
        if (arguments && conversionsOf(message) != conversionsOf(QString::fromLatin1(source)))
            message = QString::fromLatin1(source);
    }
    if (!arguments)
        return CZrString(message);

    const std::u16string pattern = message.toStdU16String();
    CZrString result;
    result.vformat(pattern.c_str(), *arguments);
    return result;
}
