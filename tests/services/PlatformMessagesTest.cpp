/*
 * Checks the text that FormatPlatformMessage gives for a numeric code, with and without an
 * argument list and under a translator. Two small helpers turn the result into a QString, one
 * passing a null list and the other forwarding its variadic arguments. The translator test changes
 * application-wide state, so it installs its translator, compares, and removes it again.
 */
#include "services/PlatformMessages.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

QString message(uint32_t code)
{
    return FormatPlatformMessage(code, nullptr).toQString();
}

// The list goes by address and the text is already a QString before va_end, so nothing reads the
// arguments after the list has ended.
QString messageWith(uint32_t code, ...)
{
    va_list args;
    va_start(args, code);
    const QString text = FormatPlatformMessage(code, &args).toQString();
    va_end(args);
    return text;
}

TEST(PlatformMessages, TextsByCode)
{
    // Codes 150, 447 and 826 give an empty text, while 828 gives the fallback that names the code.
    // 4000000000 lies above the largest signed 32-bit value, so printing it as signed would show
    // -294967296.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "No error"},
        {48, "Can't open file"},
        {51, "No filename"},
        {306, "Dwg file is encrypted"},
        {455, "%d objects checked"}, // no list: conversions stay
        {794, "Error unloading module \"%ls\"\nOdError: %ls"},
        {808, "Saving to %ls ... "},
        {822, "Database conversion : "},
        {150, ""},
        {447, ""},
        {826, ""},
        {828, "Unknown message (code: 828)"},
        {4000000000u, "Unknown message (code: 4000000000)"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(message(code), QString::fromUtf8(text)) << code;

    EXPECT_EQ(message(508), message(509));
    EXPECT_EQ(message(509), message(510));
}

TEST(PlatformMessages, ArgumentsFillTheConversions)
{
    EXPECT_EQ(messageWith(455, 12), QStringLiteral("12 objects checked"));
    EXPECT_EQ(messageWith(456, 3, 2), QStringLiteral("Total errors found during check 3, fixed 2"));
    // The argument is UTF-16, so %ls must be read here as char16_t text and not as the platform's
    // wchar_t.
    EXPECT_EQ(messageWith(808, u"a.dxf"), QStringLiteral("Saving to a.dxf ... "));
    // The unknown-code text ignores the list.
    EXPECT_EQ(messageWith(900, 7), QStringLiteral("Unknown message (code: 900)"));
    EXPECT_EQ(messageWith(150, 7), QString());
}

// A translation whose conversions differ from its source would read the
// caller's arguments wrongly; the source text is used instead.
class SwappingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) != "CODASystemServices")
            return {};
        if (QByteArray(source) == "No filename")
            return QStringLiteral("Kein Dateiname");
        // Taken as it stands, this translation would make the formatter treat the int 4 of the
        // test below as a pointer to text.
        if (QByteArray(source) == "%d objects checked")
            return QStringLiteral("%ls Objekte");
        return {};
    }
};

TEST(PlatformMessages, TranslationsApplyUnlessTheirConversionsDiffer)
{
    // The translator is installed on the application object, so that object has to exist first.
    EnsureCoreApplication();
    SwappingTranslator translator;
    QCoreApplication::installTranslator(&translator);

    EXPECT_EQ(message(51), QStringLiteral("Kein Dateiname"));
    EXPECT_EQ(messageWith(455, 4), QStringLiteral("4 objects checked"));
    EXPECT_EQ(message(828), QStringLiteral("Unknown message (code: 828)"));

    QCoreApplication::removeTranslator(&translator);
}

} // namespace
