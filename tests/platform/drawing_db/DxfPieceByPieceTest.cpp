// Reading and writing drawings a piece at a time: the text never sits in
// memory whole, and where the pieces break must never show in what is read
// or written.
#include "DrawingTestSupport.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/DxfGroupReader.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ReadGroup
{
    int code;
    std::string value;
    int line;
    bool operator==(const ReadGroup&) const = default;
};

// A source over `bytes` that hands out at most `piece` bytes per call.
DxfByteSource piecesOf(const QByteArray& bytes, qsizetype piece)
{
    auto given = std::make_shared<qsizetype>(0);
    return [bytes, piece, given](char* into, qsizetype max) {
        const qsizetype count = std::min({max, piece, bytes.size() - *given});
        std::memcpy(into, bytes.constData() + *given, static_cast<std::size_t>(count));
        *given += count;
        return count;
    };
}

std::vector<ReadGroup> allGroups(DxfGroupReader& reader)
{
    std::vector<ReadGroup> groups;
    while (!reader.atEnd()) {
        const DxfGroup g = reader.next();
        groups.push_back({g.code, std::string(g.value), g.line});
    }
    return groups;
}

class DxfPieceByPieceTest : public DrawingTest
{
protected:
    // A drawing with a text longer than most pieces and a few lines.
    QByteArray sampleDrawing()
    {
        OdDbDatabasePtr db = newDrawing();
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < 20; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 2 * i, 0));
            line->setEndPoint(OdGePoint3d(i + 0.125, -i, 3));
            space->appendOdDbEntity(line);
        }
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString(QString(700, QChar(u'x')) + QStringLiteral(" Grüße")));
        space->appendOdDbEntity(text);
        return dxfOf(db);
    }
};

TEST_F(DxfPieceByPieceTest, GroupsReadInPiecesAreTheGroupsOfTheWholeText)
{
    const QByteArray crlf = sampleDrawing();
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    const struct
    {
        const char* name;
        QByteArray text;
    } texts[] = {{"CRLF", crlf},
                 {"LF", lf},
                 {"byte-order mark", QByteArray("\xEF\xBB\xBF") + crlf},
                 {"no line end after the last group", crlf.chopped(2)}};
    for (const auto& t : texts) {
        DxfGroupReader whole(t.text);
        const std::vector<ReadGroup> expected = allGroups(whole);
        ASSERT_GT(expected.size(), 100u) << t.name;
        for (qsizetype piece : {1, 2, 7, 64, 4096, 1 << 20}) {
            DxfGroupReader pieces(piecesOf(t.text, piece), t.text.size(), std::min<qsizetype>(piece, 64));
            EXPECT_EQ(allGroups(pieces), expected) << t.name << ", pieces of " << piece;
            EXPECT_EQ(pieces.position(), t.text.size()) << t.name << ", pieces of " << piece;
        }
    }
}

TEST_F(DxfPieceByPieceTest, AGroupPushedBackOutlivesThePieceItCameIn)
{
    const QByteArray text("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\nWalls\r\n");
    for (DxfGroupSplitting splitting : {DxfGroupSplitting::AsRead, DxfGroupSplitting::Ahead}) {
        DxfGroupReader reader(piecesOf(text, 3), text.size(), 16, splitting);
        reader.next();
        const DxfGroup name = reader.next();
        EXPECT_EQ(name.value, "ENTITIES");
        reader.peek(); // reads on: the piece that held ENTITIES is gone
        reader.pushBack();
        EXPECT_EQ(reader.next().value, "ENTITIES");
        EXPECT_EQ(reader.next().value, "LINE");
        EXPECT_EQ(reader.next().value, "Walls");
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST_F(DxfPieceByPieceTest, RecoveryFindsTheNextObjectAcrossPieces)
{
    // A value 0 followed by a code is no object; the LINE after the damage is.
    const QByteArray text("  0\nSECTION\n  2\nENTITIES\nbroken\n 10\n  0\n 20\n  0\nLINE\n  8\nWalls\n");
    for (qsizetype piece : {1, 5, 4096}) {
        DxfGroupReader reader(piecesOf(text, piece), text.size(), 16);
        reader.next();
        reader.next();
        ASSERT_TRUE(reader.resyncToNextObject()) << piece;
        const DxfGroup found = reader.next();
        EXPECT_EQ(found.code, 0) << piece;
        EXPECT_EQ(found.value, "LINE") << piece;
        EXPECT_EQ(found.line, 9) << piece;
        EXPECT_EQ(reader.next().value, "Walls") << piece;
    }
}

TEST_F(DxfPieceByPieceTest, ADrawingLargerThanAPieceIsWrittenAndReadWhole)
{
    // Several of the writer's and reader's pieces, written, read and written
    // again byte for byte.
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < 14000; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i * 0.37, (i % 100) * 1.13, 0));
        line->setEndPoint(OdGePoint3d(i * 0.37 + 1.5, (i % 100) * 1.13 + 0.25, 0));
        space->appendOdDbEntity(line);
    }
    const QByteArray written = dxfOf(db);
    ASSERT_GT(written.size(), 2 * 1024 * 1024);
    OdDbDatabasePtr read = readDxf(written);
    OdDbBlockTableRecordPtr readSpace = OdDbBlockTableRecord::cast(read->getModelSpaceId().openObject());
    EXPECT_EQ(readSpace->entityIds().size(), 14000u);
    EXPECT_EQ(dxfOf(read), written);
}

// A group code line reads as the whole number it holds between blanks, or
// not at all: lines that start like a code and go on otherwise, a sign other
// than a minus, a code of five digits or out of range are errors.
TEST(DxfGroupCodeTest, ACodeLineIsOneNumberBetweenBlanksOrAnError)
{
    const struct
    {
        const char* line;
        int code; // -99: not a code
    } cases[] = {
        {"0", 0},       {"  0", 0},   {" 10", 10},   {"100", 100},  {"1071", 1071}, {"\t 8 \t", 8},
        {"-5", -5},     {"-0", 0},    {"0010", 10},  {"00010", 10}, {"1072", -99},  {"-6", -99},
        {"12345", -99}, {"5 3", -99}, {"1\r0", -99}, {"+5", -99},   {"- 5", -99},   {"", -99},
        {"   ", -99},   {"1O", -99},  {"x", -99},    {"\r5", -99},  {"1.0", -99},   {"--1", -99},
    };
    for (const auto& c : cases) {
        DxfGroupReader reader(QByteArray(c.line) + "\r\nvalue\r\n");
        if (c.code == -99) {
            EXPECT_THROW(reader.next(), DxfSyntaxError) << '"' << c.line << '"';
            continue;
        }
        try {
            EXPECT_EQ(reader.next().code, c.code) << '"' << c.line << '"';
        } catch (const DxfSyntaxError&) {
            ADD_FAILURE() << '"' << c.line << "\" did not read";
        }
    }
}

// A real reads as the nearest double to the decimal it writes, bit for bit
// what the full conversion gives, whichever way the reader takes: short
// decimals, the longest and the rounding-sensitive ones, and those with too
// many digits or an exponent; text that is no real is an error.
TEST(DxfRealValueTest, ARealReadsAsTheNearestDoubleToItsDecimal)
{
    std::vector<std::string> reals = {
        "0",
        "-0",
        "0.0",
        "-0.0",
        "5.",
        ".5",
        "-.5",
        "0.1",
        "0.3",
        "-2.675",
        "6274.332224",
        "7581.671540",
        "1e5",
        "-1.5E-3",
        "+0.25",
        " 12.5 ",
        "0.000001",
        "123456789012345",
        "1234567890123456",
        "9007199254740993",
        "99999999999999.9",
        "0.123456789012345",
        "0.1234567890123456",
        "00000000000000000001.5",
    };
    // Decimals of every length up to and beyond the shortcut's fifteen digits.
    std::uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        std::string digits = std::to_string(state % 100000000000000000ull);
        const std::size_t point = (state >> 57) % (digits.size() + 1);
        digits.insert(point, ".");
        reals.push_back((state >> 63) ? "-" + digits : digits);
    }
    for (const std::string& text : reals) {
        std::string_view t = DxfGroupReader::trimmedValue(DxfGroup{10, text, 1});
        if (!t.empty() && t.front() == '+')
            t.remove_prefix(1);
        double expected = 0;
        std::from_chars(t.data(), t.data() + t.size(), expected);
        const double got = DxfGroupReader::toDouble(DxfGroup{10, text, 1});
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << '"' << text << '"';
    }
    for (const char* bad : {"", "-", ".", "-.", "1.2.3", "1,5", "--1", "1-", "0x10", "inf", "nan", "1e999"})
        EXPECT_THROW(DxfGroupReader::toDouble(DxfGroup{10, bad, 1}), DxfSyntaxError) << '"' << bad << '"';
}

TEST_F(DxfPieceByPieceTest, EntitiesNamingALayerInAnotherSpellingOrAnUnknownOneGetTheirLayer)
{
    const QByteArray text("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nWalls\n 70\n0\n 62\n1\n"
                          "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                          "  0\nLINE\n  8\nWalls\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                          "  0\nLINE\n  8\nWALLS\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                          "  0\nLINE\n  8\nDoors\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                          "  0\nLINE\n  8\ndoors\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                          "  0\nENDSEC\n  0\nEOF\n");
    OdDbDatabasePtr db = readDxf(text);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    std::vector<OdString> layers;
    for (OdDbObjectId id : space->entityIds())
        layers.push_back(OdDbEntity::cast(id.openObject())->layer());
    const std::vector<OdString> expected{OdString(u"Walls"), OdString(u"Walls"), OdString(u"Doors"),
                                         OdString(u"Doors")};
    EXPECT_EQ(layers, expected);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
    EXPECT_FALSE(table->getAt(OdString(u"DOORS")).isNull());
}

} // namespace
