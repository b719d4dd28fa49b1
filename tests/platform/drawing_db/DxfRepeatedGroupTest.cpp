// Names and markers that recur are written from lines made once, found by
// where their string lies: a string made again in the same place with other
// text, the same text under another code, and text that a version writes
// otherwise (outside ASCII, a line break, R12) must come out as written fresh.
#include "platform/drawing/db/DxfStreamFiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string text(DxfStreamFiler& filer)
{
    return std::string(filer.groups().data(), filer.groups().size());
}

// Writes `name` from a string made on this call's stack, so that one call
// after another puts their strings in the same place.
void writeNameMadeHere(DxfStreamFiler& filer, int code, const char16_t* name)
{
    const OdString made(name);
    filer.wrName(code, made);
}

TEST(DxfRepeatedGroupTest, EveryGroupIsWrittenAsItsOwnTextSays)
{
    const struct
    {
        OdDb::DwgVersion version;
        const char* expected;
    } cases[] = {
        {OdDb::vAC32, "  8\r\nWalls\r\n  8\r\nDoors\r\n  6\r\nDoors\r\n  8\r\nWalls\r\n  8\r\nCaf\xC3\xA9\r\n"
                      "  8\r\nCaf\xC3\xA9\r\n  8\r\na^Jb\r\n100\r\nAcDbLine\r\n  0\r\nLINE\r\n  0\r\nLINE\r\n"},
        // Before 2007 text outside ASCII is in the drawing's page or escaped.
        {OdDb::vAC15, "  8\r\nWalls\r\n  8\r\nDoors\r\n  6\r\nDoors\r\n  8\r\nWalls\r\n  8\r\nCaf\\U+00E9\r\n"
                      "  8\r\nCaf\\U+00E9\r\n  8\r\na^Jb\r\n100\r\nAcDbLine\r\n  0\r\nLINE\r\n  0\r\nLINE\r\n"},
        // R12 has no subclass markers.
        {OdDb::vAC12, "  8\r\nWalls\r\n  8\r\nDoors\r\n  6\r\nDoors\r\n  8\r\nWalls\r\n  8\r\nCaf\\U+00E9\r\n"
                      "  8\r\nCaf\\U+00E9\r\n  8\r\na^Jb\r\n  0\r\nLINE\r\n  0\r\nLINE\r\n"},
    };
    for (const auto& c : cases) {
        DxfStreamFiler filer(nullptr, c.version, 16);
        writeNameMadeHere(filer, 8, u"Walls");
        writeNameMadeHere(filer, 8, u"Doors");
        writeNameMadeHere(filer, 6, u"Doors");
        writeNameMadeHere(filer, 8, u"Walls");
        const OdString kept(u"Caf\u00E9");
        filer.wrName(8, kept);
        filer.wrName(8, kept);
        filer.wrName(8, OdString(u"a\nb"));
        static const OdString kMarker(u"AcDbLine");
        filer.wrSubclassMarker(kMarker);
        const OdString kind(u"LINE");
        filer.writeKind(kind);
        filer.writeKind(kind);
        EXPECT_EQ(text(filer), c.expected) << "version " << c.version;
    }
}

// More recurring strings than the filer keeps lines for, over and over: each
// is still its own text.
TEST(DxfRepeatedGroupTest, ManyNamesInTurnKeepTheirText)
{
    std::vector<OdString> names;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        names.emplace_back(QStringLiteral("Layer %1").arg(i));
        expected += "  8\r\nLayer " + std::to_string(i) + "\r\n";
    }
    DxfStreamFiler filer(nullptr, OdDb::vAC32, 16);
    for (int round = 0; round < 3; ++round) {
        for (const OdString& name : names)
            filer.wrName(8, name);
    }
    EXPECT_EQ(text(filer), expected + expected + expected);
}

} // namespace
