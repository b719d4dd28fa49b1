// Values as clients see them: conversions with Windows' codes under the C
// locale, arrays from their bounds, BSTR lengths and MulDiv's rounding.
#include "platform/com/ComTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <utility>

namespace {

// One row of the conversion table. The label is streamed into the failure message, because a row
// is otherwise known only by its type number.
struct Conversion
{
    CComVariant from;
    VARTYPE to;
    // Also decides how much is checked: only an S_OK row has the type of its result compared with
    // `to`.
    HRESULT expected;
    const char* label;
};

TEST(ComValues, VariantChangeTypeGivesWindowsCodes)
{
    // Rows 0 and 9 are picked again by index after the loop, so a new row belongs at the end.
    // Range and readability are told apart: 40000 is a number but lies above 32767, so I2
    // overflows, while a letter is no number at all and mismatches.
    const Conversion cases[] = {
        {CComVariant(u"1"), VT_UI2, S_OK, "text 1 to UI2"},
        {CComVariant(u"A"), VT_UI2, DISP_E_TYPEMISMATCH, "letter to UI2"},
        {CComVariant(int32_t(-1)), VT_UI2, DISP_E_OVERFLOW, "negative to UI2"},
        {CComVariant(int32_t(40000)), VT_I2, DISP_E_OVERFLOW, "too big for I2"},
        {CComVariant(u"2.5"), VT_R8, S_OK, "text real"},
        {CComVariant(u"abc"), VT_R8, DISP_E_TYPEMISMATCH, "letters to real"},
        {CComVariant(u""), VT_I4, DISP_E_TYPEMISMATCH, "empty text to number"},
        {CComVariant(u"True"), VT_BOOL, S_OK, "True to bool"},
        {CComVariant::Missing(), VT_BSTR, DISP_E_TYPEMISMATCH, "omitted argument"},
        {CComVariant(2.5), VT_BSTR, S_OK, "real to text"},
    };
    for (const Conversion& c : cases) {
        CComVariant out;
        EXPECT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.expected) << c.label;
        // After a refusal nothing is asked of `out`; only the code counts.
        if (c.expected == S_OK) {
            EXPECT_EQ(out.vt, c.to) << c.label;
        }
    }
    // The loop compares codes and types only. These two conversions look at the value itself, once
    // into a number and once into text.
    CComVariant one;
    VariantChangeType(&one, &cases[0].from, 0, VT_UI2);
    EXPECT_EQ(one.uiVal, 1);
    CComVariant text;
    VariantChangeType(&text, &cases[9].from, 0, VT_BSTR);
    EXPECT_EQ(QStringFromBSTR(text.bstrVal), QStringLiteral("2.5"));
}

// Every whole-number type takes the numbers of its own range, exactly, and
// refuses one beyond it; what it holds reads back as the same number.
TEST(ComValues, WholeNumberTypesKeepTheirOwnRange)
{
    // Both numbers in `inside` must convert and come back unchanged, and `beyond` must be refused
    // with an overflow. Most rows give the two ends of the type and a neighbour just outside one
    // of them.
    struct Range
    {
        VARTYPE type;
        // Doubles can carry these numbers because each literal has an exact double. 4294967295,
        // for instance, needs 32 of the 53 bits available.
        double inside[2];
        double beyond;
    };
    // Signed and unsigned types fail on different sides: -1 is already too small for UI1, while I1
    // is tested with 128, one above its top.
    const Range ranges[] = {
        {VT_I1, {-128, 127}, 128},
        {VT_UI1, {0, 255}, -1},
        {VT_I2, {-32768, 32767}, -32769},
        {VT_UI2, {0, 65535}, 65536},
        {VT_I4, {-2147483648.0, 2147483647.0}, 2147483648.0},
        {VT_INT, {-2147483648.0, 2147483647.0}, -2147483649.0},
        {VT_UI4, {0, 4294967295.0}, 4294967296.0},
        {VT_UINT, {0, 4294967295.0}, -1},
        {VT_I8, {-1e18, 1e18}, 1e19},
        {VT_UI8, {0, 1e18}, -1},
        // The 64-bit ends, where the largest value has no double of its own:
        // 2^63 and 2^64 are one past them.
        {VT_I8, {-9223372036854775808.0, 9223372036854774784.0}, 9223372036854775808.0},
        {VT_UI8, {9223372036854775808.0, 18446744073709549568.0}, 18446744073709551616.0},
    };
    for (const Range& range : ranges) {
        for (double number : range.inside) {
            const CComVariant from(number);
            CComVariant held;
            // Stops the test on failure, since reading back a value that was never converted would
            // only add a misleading second error.
            ASSERT_EQ(VariantChangeType(&held, &from, 0, range.type), S_OK) << range.type << " " << number;
            EXPECT_EQ(held.vt, range.type);
            CComVariant back;
            ASSERT_EQ(VariantChangeType(&back, &held, 0, VT_R8), S_OK) << range.type << " " << number;
            // Exact comparison is right here: the number began as a double and every step has to
            // keep it whole, so no tolerance is wanted.
            EXPECT_EQ(back.dblVal, number) << range.type;
        }
        const CComVariant from(range.beyond);
        CComVariant held;
        EXPECT_EQ(VariantChangeType(&held, &from, 0, range.type), DISP_E_OVERFLOW) << range.type;
    }
}

TEST(ComValues, NumbersAreReadUnderTheCLocaleWhateverTheProcessLocale)
{
    // With a null locale this only asks for the current name. The returned text may be overwritten
    // by the next setlocale call, hence the copy in `saved`.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // German writes the decimal sign as a comma, so a reader that followed the process locale
    // would stop at the point in "2.5" and give 2 or refuse the text.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    CComVariant text(u"2.5");
    CComVariant out;
    const HRESULT hr = VariantChangeType(&out, &text, 0, VT_R8);
    // Restored before the assertions, because ASSERT_EQ leaves the test at once and later tests in
    // the process would then run under the German locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(out.dblVal, 2.5);
}

TEST(ComValues, ConversionInPlaceAndThroughReferences)
{
    CComVariant value(u"7");
    // Source and destination are the same variant, so the text has to be read before its place is
    // taken by the number.
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(value.lVal, 7);

    CComVariant inner(u"12");
    // Holds only a pointer to `inner`, which keeps owning its text and has to outlive the
    // conversion. The target type I2 applies to the value pointed at, not to the reference.
    VARIANT reference;
    reference.vt = VT_VARIANT | VT_BYREF;
    reference.pvarVal = &inner;
    CComVariant out;
    ASSERT_EQ(VariantChangeType(&out, &reference, 0, VT_I2), S_OK);
    EXPECT_EQ(out.iVal, 12);
    EXPECT_EQ(inner.vt, VT_BSTR) << "the referenced value stays the caller's";
}

TEST(ComValues, SafeArrayBoundsAndCopies)
{
    // The arguments are element type, lower bound and count, so the valid indices are 1, 2 and 3
    // and the elements become 10, 20 and 30.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, 3);
    for (int32_t i = 1; i <= 3; ++i) {
        const double value = i * 10.0;
        ASSERT_EQ(SafeArrayPutElement(array, &i, &value), S_OK);
    }
    // Index 0 would be valid in an array counted from zero; here it lies just below the lower
    // bound.
    int32_t outside = 0;
    double read = 0;
    EXPECT_EQ(SafeArrayGetElement(array, &outside, &read), DISP_E_BADINDEX);
    int32_t lower = 0, upper = 0;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);

    // Filling the fields by hand makes `v` the owner of the array. VariantClear below frees it, so
    // there is no SafeArrayDestroy for it.
    VARIANT v;
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    CComVariant copy(v);
    const int32_t first = 1;
    const double changed = -1;
    // Overwrites element 1 of the original, 10 before, with -1. If the copy shared the array, the
    // read from it would give -1.
    SafeArrayPutElement(array, &first, &changed);
    SafeArrayGetElement(copy.parray, &first, &read);
    EXPECT_EQ(read, 10.0) << "a copied VARIANT owns its own array";
    VariantClear(&v);

    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 1);
    BSTR hello = SysAllocString(u"hello");
    const int32_t zero = 0;
    // For a BSTR array the string itself is passed, not a pointer to it as with the numbers above.
    // The array stores its own copy, which is why `hello` can be freed before the element is read.
    SafeArrayPutElement(texts, &zero, hello);
    SysFreeString(hello);
    BSTR back = nullptr;
    // Reading hands out a fresh string that the caller has to free, apart from the one that
    // SafeArrayDestroy frees with the array.
    SafeArrayGetElement(texts, &zero, &back);
    EXPECT_EQ(QStringFromBSTR(back), QStringLiteral("hello"));
    SysFreeString(back);
    SafeArrayDestroy(texts);
}

// An element of a plain-number array is copied in and out at its type's own
// width: the bytes of the value and not one byte more.
TEST(ComValues, SafeArrayElementsKeepTheirTypesWidth)
{
    const std::pair<VARTYPE, size_t> widths[] = {
        {VT_I1, 1},   {VT_UI1, 1},   {VT_I2, 2}, {VT_UI2, 2}, {VT_BOOL, 2}, {VT_I4, 4}, {VT_UI4, 4},  {VT_INT, 4},
        {VT_UINT, 4}, {VT_ERROR, 4}, {VT_R4, 4}, {VT_I8, 8},  {VT_UI8, 8},  {VT_R8, 8}, {VT_DATE, 8},
    };
    // No byte is zero or 0xEE, so a copied byte can be mistaken neither for a fresh element nor
    // for the guard filling. A type of width 2 uses just the first two, 0x81 and 0x42.
    const unsigned char value[8] = {0x81, 0x42, 0x23, 0x94, 0x15, 0x66, 0x37, 0x48};
    for (const auto& [type, width] : widths) {
        SAFEARRAY* array = SafeArrayCreateVector(type, 0, 2);
        // Only the second element is written; the first stays as created for the zero check
        // further down.
        const int32_t second = 1;
        ASSERT_EQ(SafeArrayPutElement(array, &second, value), S_OK) << type;
        // One byte more than the widest type, so that even an 8-byte element leaves a guard byte,
        // read[8], to show an overrun.
        unsigned char read[9];
        std::memset(read, 0xEE, sizeof read);
        ASSERT_EQ(SafeArrayGetElement(array, &second, read), S_OK) << type;
        EXPECT_EQ(std::memcmp(read, value, width), 0) << type;
        for (size_t i = width; i < sizeof read; ++i)
            EXPECT_EQ(read[i], 0xEE) << type << " wrote past its width at " << i;
        const int32_t first = 0;
        std::memset(read, 0xEE, sizeof read);
        ASSERT_EQ(SafeArrayGetElement(array, &first, read), S_OK) << type;
        // The buffer was refilled with 0xEE, so zeros can only have come from the array. All
        // `width` bytes must be zero for the counts to agree.
        EXPECT_EQ(std::count(read, read + width, 0), ptrdiff_t(width)) << type << ": a new element is zero";
        SafeArrayDestroy(array);
    }
    // An array of this type can be created, yet its elements can be neither read nor written one
    // by one.
    SAFEARRAY* money = SafeArrayCreateVector(VT_CY, 0, 1);
    const int32_t only = 0;
    unsigned char read[8] = {};
    EXPECT_EQ(SafeArrayGetElement(money, &only, read), DISP_E_BADVARTYPE);
    EXPECT_EQ(SafeArrayPutElement(money, &only, value), DISP_E_BADVARTYPE);
    SafeArrayDestroy(money);
}

TEST(ComValues, BstrKeepsEmbeddedNullsAndNullIsEmpty)
{
    // The length has to be given, since the second character is a null and a reader looking for
    // the terminator would stop after one character instead of three.
    const char16_t text[] = {u'a', 0, u'b'};
    BSTR value = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(value), 3u);
    EXPECT_EQ(QStringFromBSTR(value).size(), 3);
    SysFreeString(value);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(QStringFromBSTR(nullptr).isEmpty());
}

TEST(ComValues, MulDivRoundsHalfAwayFromZeroAndRefusesZero)
{
    // Multiplies first and divides afterwards: 5 * 1 / 2 is 2.5 and becomes 3, and -2.5 becomes
    // -3. Both a zero divisor and a result beyond 32 bits answer -1, so a caller cannot tell that
    // from a true result of -1.
    EXPECT_EQ(MulDiv(2540, 96, 96), 2540);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(INT32_MAX, 2, 1), -1);
}

TEST(ComValues, GuidTextRoundTrips)
{
    GUID guid;
    // Lower-case digits are accepted on reading, while the text written back is in upper case. A
    // shortened id is refused by the return value.
    ASSERT_TRUE(GUID::FromString(QStringLiteral("{723232fd-862b-46a4-8dcb-e44dc33cce0d}"), &guid));
    EXPECT_EQ(guid.ToString(), QStringLiteral("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    EXPECT_FALSE(GUID::FromString(QStringLiteral("{723232FD-862B}"), &guid));
}

// Compiled-in ids are read while compiling; they must read as the text reader
// reads them, in either case and with or without braces.
TEST(ComValues, CompiledInIdsReadAsTheirText)
{
    // Declaring it constexpr forces Parse to run in the compiler. The static_assert checks the
    // first field and the very last byte, so a slip in position along the text would stop the
    // build.
    static constexpr GUID kConstant = GUID::Parse("{0B7E4C2D-91A5-4F38-8D6E-3A1F5B9C7E02}");
    static_assert(kConstant.data1 == 0x0B7E4C2Du && kConstant.data4[7] == 0x02);
    for (const char* text : {"{723232fd-862b-46a4-8dcb-e44dc33cce0d}", "723232FD-862B-46A4-8DCB-E44DC33CCE0D",
                             "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", "{00000000-0000-0000-0000-000000000000}",
                             "{0B7E4C2D-91A5-4F38-8D6E-3A1F5B9C7E02}"}) {
        GUID read;
        ASSERT_TRUE(GUID::FromString(QString::fromLatin1(text), &read)) << text;
        // Here the same Parse runs at run time, on texts held in a loop variable, and is compared
        // with the reader that reports errors by its return value.
        EXPECT_TRUE(GUID::Parse(text) == read) << text;
    }
}

// The texts are, in turn, cut short, given a letter that is no hex digit, given a plus for a
// hyphen, and left without the closing brace. EXPECT_DEATH runs each in a child process, so the
// test itself goes on. GoogleTest runs suites named DeathTest before the others.
TEST(ComValuesDeathTest, ACompiledInIdWithATypingErrorStopsTheProgram)
{
    for (const char* text : {"{723232FD-862B}", "{723232FG-862B-46A4-8DCB-E44DC33CCE0D}",
                             "{723232FD+862B-46A4-8DCB-E44DC33CCE0D}", "{723232FD-862B-46A4-8DCB-E44DC33CCE0D"})
        EXPECT_DEATH(GUID::Parse(text), "") << text;
}

} // namespace
