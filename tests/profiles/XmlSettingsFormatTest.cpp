/*
 * Pins the XML form of a settings key map: the bytes written, the types and values read back, and
 * the input that is refused. Many tests send a map through Write and Read, which run the writer
 * and the reader on memory buffers, while others feed in XML written by hand. The later tests run
 * the same bytes through the quick parser, the general parser and the default choice between them,
 * and compare the three results as text.
 */
#include "profiles/XmlSettingsFormat.h"

#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace {

QByteArray Write(const SettingsKeyMap& map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A fatal assertion cannot be used in a function that returns a value, so a failed write is
    // noted here and the test goes on with whatever bytes there are. Tests that expect a refusal
    // call WriteXmlFile themselves.
    EXPECT_TRUE(WriteXmlFile(buffer, map));
    return buffer.data();
}

bool Read(const QByteArray& bytes, SettingsKeyMap& map)
{
    QBuffer buffer;
    // QBuffer ignores setData while it is open, so the bytes have to be set before the open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The verdict is passed on unchecked, so that callers can expect a refusal as well as a
    // success.
    return ReadXmlFile(buffer, map);
}

TEST(XmlSettingsFormat, WritesTheDocumentLayoutOfTheFormat)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("profile/name"), QStringLiteral("Plan"));
    // The bytes 01 02 are AQI= in Base64, which is the value expected below.
    map.insert(QStringLiteral("window/layout"), QByteArray::fromHex("0102"));
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<settings>\n"
                                "    <group name=\"profile\">\n"
                                "        <setting name=\"name\" type=\"QString\" value=\"Plan\"/>\n"
                                "    </group>\n"
                                "    <group name=\"window\">\n"
                                "        <setting name=\"layout\" type=\"QByteArray\" value=\"AQI=\"/>\n"
                                "    </group>\n"
                                "</settings>\n";
    // The whole file is compared, so the indent of four spaces, the order of the attributes and
    // the final line break are pinned too.
    EXPECT_EQ(Write(map), expected);
}

struct RoundTripCase
{
    const char* label;
    QVariant value;
    // Kept apart from the value because an invalid variant does not come back as itself but as
    // empty text.
    QVariant expected; // what reading gives back
};

TEST(XmlSettingsFormat, ValuesComeBackWithTheirTypes)
{
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double and takes 17 significant digits to
    // write out. The value 1 << 40 is 1099511627776, too large for a 32-bit integer.
    const RoundTripCase cases[] = {
        {"text with markup", QStringLiteral("a <b> & \"c\""), QStringLiteral("a <b> & \"c\"")},
        {"int", 42, 42},
        {"negative int", -7, -7},
        {"double keeps precision", 0.1 + 0.2, 0.1 + 0.2},
        {"bool", true, true},
        {"64-bit", QVariant(qlonglong(1) << 40), QVariant(qlonglong(1) << 40)},
        {"bytes 00 FF", QByteArray::fromHex("00ff"), QByteArray::fromHex("00ff")},
        {"invalid reads as empty text", QVariant(), QString()},
        {"non-ASCII text", QStringLiteral("Maß ✓"), QStringLiteral("Maß ✓")},
    };
    for (const auto& c : cases) {
        SettingsKeyMap map;
        map.insert(QStringLiteral("g/k"), c.value);
        SettingsKeyMap read;
        // An unreadable case ends the test here, and the label tells which one it was.
        ASSERT_TRUE(Read(Write(map), read)) << c.label;
        const QVariant got = read.value(QStringLiteral("g/k"));
        // The type is compared separately because QVariant equality converts between numeric
        // types: 42 held as an int equals 42 held as a 64-bit integer.
        EXPECT_EQ(got.metaType(), c.expected.metaType()) << c.label;
        EXPECT_EQ(got, c.expected) << c.label;
    }
}

TEST(XmlSettingsFormat, BytesAreBase64)
{
    SettingsKeyMap map;
    // The bytes 00 FF have no form as XML text. Their bits, regrouped by six and padded, give 0,
    // 15 and 60, which are the Base64 characters A, P and 8.
    map.insert(QStringLiteral("g/k"), QByteArray::fromHex("00ff"));
    EXPECT_TRUE(Write(map).contains("value=\"AP8=\""));
}

TEST(XmlSettingsFormat, ListsNestTheirItemsAndReadBackAsListAndKeys)
{
    SettingsKeyMap map;
    // The items have different types, so a type kept once for the whole list would not be enough.
    // Each item carries its own type attribute.
    map.insert(QStringLiteral("g/k"), QVariantList{1, QStringLiteral("x")});
    const QByteArray bytes = Write(map);
    EXPECT_TRUE(bytes.contains("<setting name=\"k\" type=\"QVariantList\">"));
    EXPECT_TRUE(bytes.contains("<setting name=\"list_element_0\" type=\"int\" value=\"1\"/>"));
    EXPECT_TRUE(bytes.contains("<setting name=\"list_element_1\" type=\"QString\" value=\"x\"/>"));

    SettingsKeyMap read;
    ASSERT_TRUE(Read(bytes, read));
    // One key was written and three are expected back: the list under its own path, and each item
    // again under a path below it. The extra parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(read.value(QStringLiteral("g/k")), (QVariantList{1, QStringLiteral("x")}));
    EXPECT_EQ(read.value(QStringLiteral("g/k/list_element_0")), QVariant(1));
    EXPECT_EQ(read.value(QStringLiteral("g/k/list_element_1")), QVariant(QStringLiteral("x")));
}

TEST(XmlSettingsFormat, TextListsKeepEveryItem)
{
    SettingsKeyMap map;
    // The last item is null text. A null and an empty QString compare equal, so it may come back
    // as empty, but it must not be dropped from the end of the list.
    const QStringList items{QStringLiteral("dock a"), QStringLiteral("dock b"), QString()};
    map.insert(QStringLiteral("ui/docks"), items);
    SettingsKeyMap read;
    ASSERT_TRUE(Read(Write(map), read));
    const QVariant value = read.value(QStringLiteral("ui/docks"));
    // A list of texts has to stay a QStringList and not turn into a general list of variants.
    EXPECT_EQ(value.metaType(), QMetaType::fromType<QStringList>());
    EXPECT_EQ(value.toStringList(), items);
}

TEST(XmlSettingsFormat, GroupsDifferingInCaseShareOneElementNamedAsFirstWritten)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("A/x"), 1);
    map.insert(QStringLiteral("a/b"), 2);
    const QByteArray bytes = Write(map);
    // The count is taken on the opening tag with its trailing space, so the closing tag does not
    // add to it.
    EXPECT_EQ(bytes.count("<group "), 1);
    EXPECT_TRUE(bytes.contains("<group name=\"A\">"));
}

// Keys of one group are written under one element however their paths are
// spelled, each in its place, whatever group the key before was in.
TEST(XmlSettingsFormat, EveryKeyLandsInItsOwnGroupInMapOrder)
{
    // The keys are inserted in an order that differs from the one expected. g/e goes in after the
    // keys of g/sub but is written before them, as e sorts before sub.
    SettingsKeyMap map;
    // The capital G sorts before the small g, so this key comes first and gives the shared element
    // its name. That is why z stands ahead of a in the expected text.
    map.insert(QStringLiteral("G/z"), 8);
    map.insert(QStringLiteral("g/a"), 1);
    map.insert(QStringLiteral("g/b"), 2);
    map.insert(QStringLiteral("g/sub/c"), 3);
    map.insert(QStringLiteral("g/sub/d"), 4);
    map.insert(QStringLiteral("g/e"), 5);
    // The empty part between the two slashes makes no group of its own: x is expected directly in
    // h, next to y.
    map.insert(QStringLiteral("h//x"), 6);
    map.insert(QStringLiteral("h/y"), 7);
    // A path without a slash has no group, so its setting stands directly below the root element.
    map.insert(QStringLiteral("top"), 9);
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<settings>\n"
                                "    <group name=\"G\">\n"
                                "        <setting name=\"z\" type=\"int\" value=\"8\"/>\n"
                                "        <setting name=\"a\" type=\"int\" value=\"1\"/>\n"
                                "        <setting name=\"b\" type=\"int\" value=\"2\"/>\n"
                                "        <setting name=\"e\" type=\"int\" value=\"5\"/>\n"
                                "        <group name=\"sub\">\n"
                                "            <setting name=\"c\" type=\"int\" value=\"3\"/>\n"
                                "            <setting name=\"d\" type=\"int\" value=\"4\"/>\n"
                                "        </group>\n"
                                "    </group>\n"
                                "    <group name=\"h\">\n"
                                "        <setting name=\"x\" type=\"int\" value=\"6\"/>\n"
                                "        <setting name=\"y\" type=\"int\" value=\"7\"/>\n"
                                "    </group>\n"
                                "    <setting name=\"top\" type=\"int\" value=\"9\"/>\n"
                                "</settings>\n";
    EXPECT_EQ(Write(map), expected);
}

TEST(XmlSettingsFormat, KeyBelowAValueIsNotLost)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("a/b"), 1);
    // The path a/b is now both a value and the parent of another key, so neither of the two may
    // replace the other.
    map.insert(QStringLiteral("a/b/c"), 2);
    SettingsKeyMap read;
    ASSERT_TRUE(Read(Write(map), read));
    EXPECT_EQ(read.value(QStringLiteral("a/b")), QVariant(1));
    EXPECT_EQ(read.value(QStringLiteral("a/b/c")), QVariant(2));
}

TEST(XmlSettingsFormat, ReadingIgnoresTagNamesAndToleratesMissingAttributes)
{
    SettingsKeyMap read;
    // The elements are called x and y instead of group and setting. Nesting and attributes alone
    // have to give the paths and values.
    ASSERT_TRUE(Read("<settings><x name=\"g\"><y name=\"n\" type=\"int\" value=\"12\"/>"
                     "<y name=\"t\" type=\"QString\"/><y name=\"bad\" type=\"int\" value=\"abc\"/>"
                     "<y name=\"odd\" type=\"NoSuchType\" value=\"v\"/></x></settings>",
                     read));
    EXPECT_EQ(read.value(QStringLiteral("g/n")), QVariant(12));
    // The value attribute is missing here, which reads as empty text. The comparison does not tell
    // null text from empty text.
    EXPECT_EQ(read.value(QStringLiteral("g/t")), QVariant(QString()));
    // Text that is no value of its type stays text: its reader judges it.
    EXPECT_EQ(read.value(QStringLiteral("g/bad")), QVariant(QStringLiteral("abc")));
    // A type name that is not known leaves the value as the text found in the file.
    EXPECT_EQ(read.value(QStringLiteral("g/odd")), QVariant(QStringLiteral("v")));
}

// A number beyond its type, or a yes/no value other than 0 and 1, is never
// narrowed on the way in ("70000" would wrap to 4464, "2" would read as yes).
TEST(XmlSettingsFormat, ValuesThatDoNotFitTheirTypeStayText)
{
    SettingsKeyMap read;
    // A short ends at 32767 and a 32-bit int at 2147483647, so 70000 and 3000000000 do not fit,
    // while -3 does.
    ASSERT_TRUE(Read("<settings><g name=\"g\">"
                     "<v name=\"wide\" type=\"short\" value=\"70000\"/><v name=\"fits\" type=\"short\" value=\"-3\"/>"
                     "<v name=\"two\" type=\"bool\" value=\"2\"/><v name=\"yes\" type=\"bool\" value=\"true\"/>"
                     "<v name=\"one\" type=\"bool\" value=\"1\"/><v name=\"big\" type=\"int\" value=\"3000000000\"/>"
                     "<v name=\"padded\" type=\"int\" value=\" 12 \"/><v name=\"word\" type=\"double\" value=\"abc\"/>"
                     "<v name=\"exponent\" type=\"double\" value=\"1e3\"/>"
                     "</g></settings>",
                     read));
    EXPECT_EQ(read.value(QStringLiteral("g/wide")), QVariant(QStringLiteral("70000")));
    EXPECT_EQ(read.value(QStringLiteral("g/fits")), QVariant(short(-3)));
    EXPECT_EQ(read.value(QStringLiteral("g/two")), QVariant(QStringLiteral("2")));
    // The word true is accepted for a yes/no value just as 1 is.
    EXPECT_EQ(read.value(QStringLiteral("g/yes")), QVariant(true));
    EXPECT_EQ(read.value(QStringLiteral("g/one")), QVariant(true));
    EXPECT_EQ(read.value(QStringLiteral("g/big")), QVariant(QStringLiteral("3000000000")));
    // Numbers are read as the general conversion reads them: blanks around an
    // integer do not matter, a real that does not parse is 0.
    EXPECT_EQ(read.value(QStringLiteral("g/padded")), QVariant(12));
    // This differs from integers: abc given as an int stays the text abc, as the test above
    // expects.
    EXPECT_EQ(read.value(QStringLiteral("g/word")), QVariant(0.0));
    EXPECT_EQ(read.value(QStringLiteral("g/exponent")), QVariant(1000.0));
}

TEST(XmlSettingsFormat, UnreadableContentIsRefusedAndLeavesTheMapEmpty)
{
    // The third input holds a complete setting before it breaks off, so keys already read have to
    // be dropped again. The last one has two root elements, which XML does not allow.
    const QByteArray inputs[] = {
        "",
        "not xml at all",
        "<settings><group name=\"g\"><setting name=\"k\" type=\"int\" value=\"1\"/>", // cut short
        "<settings></settings><settings/>",
    };
    for (const QByteArray& input : inputs) {
        SettingsKeyMap map;
        // The map starts with a key in it, so the test also shows that a failed read clears what
        // the caller had there.
        map.insert(QStringLiteral("left/over"), 1);
        EXPECT_FALSE(Read(input, map)) << input.constData();
        EXPECT_TRUE(map.isEmpty()) << input.constData();
    }
}

// Nesting as deep as a hostile file likes: refused, never a stack overflow.
QByteArray NestedGroups(int depth)
{
    // The path of the single key has one part more than the depth: a depth of 2 gives g/g/k.
    QByteArray bytes = "<settings>";
    for (int i = 0; i < depth; ++i)
        bytes += "<group name=\"g\">";
    bytes += "<setting name=\"k\" type=\"int\" value=\"1\"/>";
    for (int i = 0; i < depth; ++i)
        bytes += "</group>";
    return bytes + "</settings>";
}

TEST(XmlSettingsFormat, NestingBeyondTheLimitIsUnreadableAndWithinItReads)
{
    SettingsKeyMap map;
    EXPECT_FALSE(Read(NestedGroups(30000), map));
    EXPECT_TRUE(map.isEmpty());
    // Together with the accepted case below this pins the exact limit: as many groups as the
    // constant says are refused, and one fewer is read.
    EXPECT_FALSE(Read(NestedGroups(kMaxXmlSettingsDepth), map));

    ASSERT_TRUE(Read(NestedGroups(kMaxXmlSettingsDepth - 1), map));
    // All the groups are called g and nested in one another, so they lead to a single key.
    EXPECT_EQ(map.size(), 1);

    // What the writer produces always reads back: a key too deep is not written.
    QStringList deep(kMaxXmlSettingsDepth + 1, QStringLiteral("g"));
    // The path has one part more than the constant, which means as many groups as the constant
    // says above the key. That is the very depth the reader refused above.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteXmlFile(buffer, SettingsKeyMap{{deep.join(QLatin1Char('/')), 1}}));
    // A refusal must leave the device untouched, not holding the start of a file.
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(XmlSettingsFormat, OneCharacterValuesRoundTripWhateverTheirValue)
{
    // The cases cover codes XML cannot carry (0 and 1), one that needs escaping, negative values
    // and the ends of the ranges. The character '5' has the code 53 and must not come back as the
    // number 5.
    const QVariant cases[] = {
        QVariant::fromValue(char(0)),
        QVariant::fromValue(char(1)),
        QVariant::fromValue(char('A')),
        QVariant::fromValue(char('<')),
        QVariant::fromValue(char(-1)),
        QVariant::fromValue(static_cast<signed char>(-128)),
        QVariant::fromValue(static_cast<signed char>(7)),
        QVariant::fromValue(static_cast<unsigned char>(0)),
        QVariant::fromValue(static_cast<unsigned char>(255)),
        QVariant::fromValue(static_cast<unsigned char>('5')),
    };
    for (const QVariant& value : cases) {
        SettingsKeyMap map{{QStringLiteral("g/k"), value}};
        SettingsKeyMap read;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The writer is called directly so that a failure ends the test and names the type and the
        // number of the value.
        ASSERT_TRUE(WriteXmlFile(buffer, map)) << value.typeName() << " " << value.toInt();
        ASSERT_TRUE(Read(buffer.data(), read)) << buffer.data().constData();
        EXPECT_EQ(read.value(QStringLiteral("g/k")), value) << buffer.data().constData();
    }
}

// Texts with characters XML cannot carry go as bytes: the file stays
// writable, and the text comes back whole wherever text is asked for. Texts
// XML can carry keep their text form.
TEST(XmlSettingsFormat, EveryTextIsWrittenAndReadsBackAsTheSameText)
{
    // asText tells whether the value must come back as a QString. The other texts hold an escape
    // character, a zero, U+FFFE or half of a surrogate pair, and come back under another type that
    // still converts to text. U+1F600 is a complete pair and stays text.
    const struct
    {
        QString text;
        bool asText;
    } cases[] = {
        {QStringLiteral("plain <&>\" text"), true},         {QStringLiteral("tab\tnew\nline\rreturn"), true},
        {QStringLiteral("\U0001F600 paired"), true},        {QStringLiteral("a\x1b[1mb"), false},
        {QString(QChar(0)) + QStringLiteral("nul"), false}, {QStringLiteral("x") + QChar(0xFFFE), false},
        {QStringLiteral("lone ") + QChar(0xD800), false},   {QChar(0xDC00) + QStringLiteral(" lone"), false},
    };
    for (const auto& c : cases) {
        SettingsKeyMap read;
        const QByteArray file = Write({{QStringLiteral("g/k"), c.text}});
        ASSERT_TRUE(Read(file, read)) << file.constData();
        const QVariant value = read.value(QStringLiteral("g/k"));
        EXPECT_EQ(value.metaType().id() == QMetaType::QString, c.asText) << file.constData();
        // Half a surrogate pair is not valid UTF-16 and has no UTF-8 form, so the exact text
        // cannot be asked for. For those cases it is enough that some text comes back. The zero
        // and U+FFFE are valid UTF-16 and have to match exactly.
        if (c.text.isValidUtf16())
            EXPECT_EQ(value.toString(), c.text) << file.constData();
        else
            EXPECT_FALSE(value.toString().isEmpty()) << file.constData();
    }
}

TEST(XmlSettingsFormat, OneCharacterValuesOfOlderFilesRead)
{
    SettingsKeyMap read;
    ASSERT_TRUE(Read("<settings><s name=\"empty\" type=\"char\"/><s name=\"letter\" type=\"char\" value=\"A\"/>"
                     "<s name=\"number\" type=\"uchar\" value=\"200\"/></settings>",
                     read));
    // A char without a value attribute stands for the code 0. Under char the value is the
    // character itself, under uchar it is a number, so 200 below is the code 200.
    EXPECT_EQ(read.value(QStringLiteral("empty")), QVariant::fromValue(char(0)));
    EXPECT_EQ(read.value(QStringLiteral("letter")), QVariant::fromValue(char('A')));
    EXPECT_EQ(read.value(QStringLiteral("number")), QVariant::fromValue(static_cast<unsigned char>(200)));
}

// Keys read by one parser, with each value's type and, for text, whether it is
// null: what a reader of the settings can tell apart.
QString Described(const SettingsKeyList& keys)
{
    QString text;
    // The lines follow the order of the list, so two parsers agree only if they deliver their keys
    // in the same order too.
    for (const auto& [path, value] : keys) {
        // The type name goes in front of the value, so an int 1 and a text 1 give different lines.
        text += path + QLatin1Char('=') + QString::fromLatin1(value.typeName()) + QLatin1Char(':');
        // Null text is caught first because it would look like empty text further down. Other text
        // reaches the list branch, where it converts to a list of one item and joins back to
        // itself.
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            text += QStringLiteral("<null>");
        else if (value.metaType().id() == QMetaType::QByteArray)
            text += QString::fromLatin1(value.toByteArray().toHex());
        else if (value.canConvert<QStringList>())
            text += value.toStringList().join(QLatin1Char('|'));
        else
            text += value.toString();
        text += QLatin1Char('\n');
    }
    return text;
}

// Whatever the quick parser accepts, it reads as the general XML reader does;
// what it gives up on is read by the general one.
void ExpectQuickReadsAsGeneral(const QByteArray& input, bool quickTakesIt)
{
    // Three separate lists, so that no parser's result can hide what another one left out.
    SettingsKeyList quick;
    SettingsKeyList general;
    SettingsKeyList chosen;
    const bool quickRead = ReadXmlFile(input, quick, XmlSettingsParser::QuickOnly);
    const bool generalRead = ReadXmlFile(input, general, XmlSettingsParser::GeneralOnly);
    // Checked in both directions: a quick parser that starts to accept more input fails here just
    // like one that accepts less.
    EXPECT_EQ(quickRead, quickTakesIt) << input.constData();
    // When the quick parser gives up, its list is not looked at, so keys it had gathered by then
    // do not matter.
    if (quickRead) {
        EXPECT_TRUE(generalRead) << input.constData();
        EXPECT_EQ(Described(quick), Described(general)) << input.constData();
    }
    // Without a parser argument the reader chooses for itself. Its verdict and its keys must equal
    // the general reader's, also when the input is refused.
    EXPECT_EQ(ReadXmlFile(input, chosen), generalRead) << input.constData();
    EXPECT_EQ(Described(chosen), Described(general)) << input.constData();
}

TEST(XmlSettingsFormat, TheQuickParserReadsAWrittenProfileAsTheGeneralReaderDoes)
{
    // The macro is a string literal joined to the rest when compiling, so the environment variable
    // that TestDataPath looks at plays no part here.
    QFile file(QStringLiteral(ORVEL_PROFILES_TEST_DATA "/profiles/written_profile.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectQuickReadsAsGeneral(file.readAll(), true);

    // Every kind of value the writer writes, text that needs escaping among them.
    SettingsKeyMap map;
    // Null text stands beside ordinary text because Described shows the two differently.
    map.insert(QStringLiteral("g/null"), QString());
    map.insert(QStringLiteral("g/text"), QStringLiteral("a & b < c > d \" e ' f\ng\th\rI"));
    // Line break, tab and carriage return are among the characters because XML turns them into
    // spaces in an attribute unless they are written as character references.
    map.insert(QStringLiteral("g/wide"),
               QString::fromUtf8("Zeichnungen/\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbb\xbf"));
    map.insert(QStringLiteral("g/int"), -12);
    map.insert(QStringLiteral("g/real"), 2.5);
    map.insert(QStringLiteral("g/yes"), true);
    map.insert(QStringLiteral("g/short"), QVariant::fromValue(short(-3)));
    map.insert(QStringLiteral("g/big"), QVariant::fromValue(qulonglong(1) << 40));
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    map.insert(QStringLiteral("g/bytes"), QByteArray("\0\1\xff", 3));
    map.insert(QStringLiteral("g/char"), QVariant::fromValue(char(7)));
    map.insert(QStringLiteral("g/texts"), QStringList{QStringLiteral("x"), QString(), QStringLiteral("&")});
    map.insert(QStringLiteral("g/list"), QVariantList{1, QStringLiteral("two"), 3.5});
    // This path is a value and also the parent of the next key, so both parsers must handle a
    // setting with another one below it.
    map.insert(QStringLiteral("g/holds"), 1);
    map.insert(QStringLiteral("g/holds/below"), 2);
    ExpectQuickReadsAsGeneral(Write(map), true);
}

TEST(XmlSettingsFormat, TheQuickParserTakesOnlyWhatItReadsAsTheGeneralReaderAndLeavesTheRest)
{
    const struct
    {
        // Held as a C string, so an input ends at its first zero byte.
        const char* input;
        // False asks only that the quick parser gives up. Whether the general reader then accepts
        // or refuses the input is not checked by the table.
        bool quickTakesIt;
    } cases[] = {
        {"<settings><g name=\"g\"><s name=\"k\" type=\"int\" value=\"1\"/></g></settings>", true},
        {"<settings/>", true},
        {"\n <settings >\r\n\t<s name = 'k' type= \"QString\" value ='v' ></s ></settings>\n", true},
        {"<settings><s name=\"k\" type=\"QString\" "
         "value=\"&#10;&#x9;&#13;&#x1F600;&amp;&lt;&gt;&quot;&apos;\"/></settings>",
         true},
        {"<settings><s name=\"k\" type=\"QString\" value=\"\x7f\"/></settings>", true},
        {"<settings><s name=\"k\" type=\"QString\" value=\"\"/><s name=\"\" type=\"int\" value=\"2\"/></settings>",
         true},
        // Left to the general reader, which reads them ...
        {"<?xml version=\"1.0\"?><settings/>", false},
        {"\xef\xbb\xbf<settings/>", false},
        {"<!-- note --><settings/>", false},
        {"<settings>text<s name=\"k\" type=\"int\" value=\"1\"/></settings>", false},
        {"<settings><![CDATA[x]]></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"a\nb\"/></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"a\tb\"/></settings>", false},
        {"<settings><s name=\"k\" other=\"x\" type=\"int\" value=\"1\"/></settings>", false},
        {"<settings xmlns=\"urn:x\"><s name=\"k\" type=\"int\" value=\"1\"/></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"\xc2\x85\"/></settings>", false},
        {"<!DOCTYPE settings><settings/>", false},
        // ... or refuses.
        {"<settings><s name=\"k\" type=\"QString\" value=\"&#1;\"/></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"&nope;\"/></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"\xc3\x28\"/></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"\xef\xbf\xbe\"/></settings>", false},
        {"<settings><s name=\"k\" type=\"QString\" value=\"a<b\"/></settings>", false},
        {"<settings><s name=\"k\" name=\"j\" type=\"int\" value=\"1\"/></settings>", false},
        {"<settings><s name=\"k\"type=\"int\" value=\"1\"/></settings>", false},
        {"<settings><g name=\"g\"></h></settings>", false},
        {"<settings><g name=\"g\">", false},
        {"<settings/><settings/>", false},
        {"<settings/>trailing", false},
    };
    // A raw line break in a value is left to the general reader because XML turns it into a space,
    // while the same character written as &#10; is kept and taken by the quick parser. The bytes
    // C3 28 are not valid UTF-8, and EF BF BE is U+FFFE, which XML does not allow.
    for (const auto& c : cases)
        ExpectQuickReadsAsGeneral(QByteArray(c.input), c.quickTakesIt);
    // Nesting beyond the limit is the general reader's to refuse.
    ExpectQuickReadsAsGeneral(NestedGroups(kMaxXmlSettingsDepth), false);
    // One level less is within the limit, and there the quick parser has to take the input itself.
    ExpectQuickReadsAsGeneral(NestedGroups(kMaxXmlSettingsDepth - 1), true);
}

} // namespace
