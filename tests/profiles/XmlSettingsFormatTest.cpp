#include "profiles/XmlSettingsFormat.h"

#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

QByteArray Write(const SettingsKeyMap& map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteXmlFile(buffer, map));
    return buffer.data();
}

bool Read(const QByteArray& bytes, SettingsKeyMap& map)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadXmlFile(buffer, map);
}

TEST(XmlSettingsFormat, WritesTheDocumentLayoutOfTheFormat)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("profile/name"), QStringLiteral("Plan"));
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
    EXPECT_EQ(Write(map), expected);
}

struct RoundTripCase
{
    const char* label;
    QVariant value;
    QVariant expected; // what reading gives back
};

TEST(XmlSettingsFormat, ValuesComeBackWithTheirTypes)
{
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
        ASSERT_TRUE(Read(Write(map), read)) << c.label;
        const QVariant got = read.value(QStringLiteral("g/k"));
        EXPECT_EQ(got.metaType(), c.expected.metaType()) << c.label;
        EXPECT_EQ(got, c.expected) << c.label;
    }
}

TEST(XmlSettingsFormat, BytesAreBase64)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("g/k"), QByteArray::fromHex("00ff"));
    EXPECT_TRUE(Write(map).contains("value=\"AP8=\""));
}

TEST(XmlSettingsFormat, ListsNestTheirItemsAndReadBackAsListAndKeys)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("g/k"), QVariantList{1, QStringLiteral("x")});
    const QByteArray bytes = Write(map);
    EXPECT_TRUE(bytes.contains("<setting name=\"k\" type=\"QVariantList\">"));
    EXPECT_TRUE(bytes.contains("<setting name=\"list_element_0\" type=\"int\" value=\"1\"/>"));
    EXPECT_TRUE(bytes.contains("<setting name=\"list_element_1\" type=\"QString\" value=\"x\"/>"));

    SettingsKeyMap read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read.value(QStringLiteral("g/k")), (QVariantList{1, QStringLiteral("x")}));
    EXPECT_EQ(read.value(QStringLiteral("g/k/list_element_0")), QVariant(1));
    EXPECT_EQ(read.value(QStringLiteral("g/k/list_element_1")), QVariant(QStringLiteral("x")));
}

TEST(XmlSettingsFormat, TextListsKeepEveryItem)
{
    SettingsKeyMap map;
    const QStringList items{QStringLiteral("dock a"), QStringLiteral("dock b"), QString()};
    map.insert(QStringLiteral("ui/docks"), items);
    SettingsKeyMap read;
    ASSERT_TRUE(Read(Write(map), read));
    const QVariant value = read.value(QStringLiteral("ui/docks"));
    EXPECT_EQ(value.metaType(), QMetaType::fromType<QStringList>());
    EXPECT_EQ(value.toStringList(), items);
}

TEST(XmlSettingsFormat, GroupsDifferingInCaseShareOneElementNamedAsFirstWritten)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("A/x"), 1);
    map.insert(QStringLiteral("a/b"), 2);
    const QByteArray bytes = Write(map);
    EXPECT_EQ(bytes.count("<group "), 1);
    EXPECT_TRUE(bytes.contains("<group name=\"A\">"));
}

// Keys of one group are written under one element however their paths are
// spelled, each in its place, whatever group the key before was in.
TEST(XmlSettingsFormat, EveryKeyLandsInItsOwnGroupInMapOrder)
{
    SettingsKeyMap map;
    map.insert(QStringLiteral("G/z"), 8);
    map.insert(QStringLiteral("g/a"), 1);
    map.insert(QStringLiteral("g/b"), 2);
    map.insert(QStringLiteral("g/sub/c"), 3);
    map.insert(QStringLiteral("g/sub/d"), 4);
    map.insert(QStringLiteral("g/e"), 5);
    map.insert(QStringLiteral("h//x"), 6);
    map.insert(QStringLiteral("h/y"), 7);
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
    map.insert(QStringLiteral("a/b/c"), 2);
    SettingsKeyMap read;
    ASSERT_TRUE(Read(Write(map), read));
    EXPECT_EQ(read.value(QStringLiteral("a/b")), QVariant(1));
    EXPECT_EQ(read.value(QStringLiteral("a/b/c")), QVariant(2));
}

TEST(XmlSettingsFormat, ReadingIgnoresTagNamesAndToleratesMissingAttributes)
{
    SettingsKeyMap read;
    ASSERT_TRUE(Read("<settings><x name=\"g\"><y name=\"n\" type=\"int\" value=\"12\"/>"
                     "<y name=\"t\" type=\"QString\"/><y name=\"bad\" type=\"int\" value=\"abc\"/>"
                     "<y name=\"odd\" type=\"NoSuchType\" value=\"v\"/></x></settings>",
                     read));
    EXPECT_EQ(read.value(QStringLiteral("g/n")), QVariant(12));
    EXPECT_EQ(read.value(QStringLiteral("g/t")), QVariant(QString()));
    // Text that is no value of its type stays text: its reader judges it.
    EXPECT_EQ(read.value(QStringLiteral("g/bad")), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(read.value(QStringLiteral("g/odd")), QVariant(QStringLiteral("v")));
}

// A number beyond its type, or a yes/no value other than 0 and 1, is never
// narrowed on the way in ("70000" would wrap to 4464, "2" would read as yes).
TEST(XmlSettingsFormat, ValuesThatDoNotFitTheirTypeStayText)
{
    SettingsKeyMap read;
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
    EXPECT_EQ(read.value(QStringLiteral("g/yes")), QVariant(true));
    EXPECT_EQ(read.value(QStringLiteral("g/one")), QVariant(true));
    EXPECT_EQ(read.value(QStringLiteral("g/big")), QVariant(QStringLiteral("3000000000")));
    // Numbers are read as the general conversion reads them: blanks around an
    // integer do not matter, a real that does not parse is 0.
    EXPECT_EQ(read.value(QStringLiteral("g/padded")), QVariant(12));
    EXPECT_EQ(read.value(QStringLiteral("g/word")), QVariant(0.0));
    EXPECT_EQ(read.value(QStringLiteral("g/exponent")), QVariant(1000.0));
}

TEST(XmlSettingsFormat, UnreadableContentIsRefusedAndLeavesTheMapEmpty)
{
    const QByteArray inputs[] = {
        "",
        "not xml at all",
        "<settings><group name=\"g\"><setting name=\"k\" type=\"int\" value=\"1\"/>", // cut short
        "<settings></settings><settings/>",
    };
    for (const QByteArray& input : inputs) {
        SettingsKeyMap map;
        map.insert(QStringLiteral("left/over"), 1);
        EXPECT_FALSE(Read(input, map)) << input.constData();
        EXPECT_TRUE(map.isEmpty()) << input.constData();
    }
}

// Nesting as deep as a hostile file likes: refused, never a stack overflow.
QByteArray NestedGroups(int depth)
{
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
    EXPECT_FALSE(Read(NestedGroups(kMaxXmlSettingsDepth), map));

    ASSERT_TRUE(Read(NestedGroups(kMaxXmlSettingsDepth - 1), map));
    EXPECT_EQ(map.size(), 1);

    // What the writer produces always reads back: a key too deep is not written.
    QStringList deep(kMaxXmlSettingsDepth + 1, QStringLiteral("g"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteXmlFile(buffer, SettingsKeyMap{{deep.join(QLatin1Char('/')), 1}}));
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(XmlSettingsFormat, OneCharacterValuesRoundTripWhateverTheirValue)
{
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
        ASSERT_TRUE(WriteXmlFile(buffer, map)) << value.typeName() << " " << value.toInt();
        ASSERT_TRUE(Read(buffer.data(), read)) << buffer.data().constData();
        EXPECT_EQ(read.value(QStringLiteral("g/k")), value) << buffer.data().constData();
    }
}

TEST(XmlSettingsFormat, OneCharacterValuesOfOlderFilesRead)
{
    SettingsKeyMap read;
    ASSERT_TRUE(Read("<settings><s name=\"empty\" type=\"char\"/><s name=\"letter\" type=\"char\" value=\"A\"/>"
                     "<s name=\"number\" type=\"uchar\" value=\"200\"/></settings>",
                     read));
    EXPECT_EQ(read.value(QStringLiteral("empty")), QVariant::fromValue(char(0)));
    EXPECT_EQ(read.value(QStringLiteral("letter")), QVariant::fromValue(char('A')));
    EXPECT_EQ(read.value(QStringLiteral("number")), QVariant::fromValue(static_cast<unsigned char>(200)));
}

} // namespace
