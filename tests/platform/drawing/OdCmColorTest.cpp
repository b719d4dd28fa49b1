/*
 * Checks colours by index, by RGB value and through a filer. An index decides the colour method,
 * and an RGB colour still reports its nearest palette index. The palette look-ups are run in both
 * directions, and a colour written to a recording filer must read back equal.
 */
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdDbRecordingDwgFiler.h"
#include "platform/drawing/OdError.h"

#include <gtest/gtest.h>

namespace {

TEST(CmColorTest, MethodsIndicesAndTrueColours)
{
    struct Case
    {
        std::int16_t index;
        OdCmEntityColorMethods::ColorMethod method;
    };
    // The cases sit at the edges of the ranges: 0 is by block, 256 by layer, and 1 to 255 are
    // palette colours. One step outside, at -1 or 257, setColorIndex throws.
    for (const Case& c : {Case{0, OdCmEntityColorMethods::kByBlock}, Case{256, OdCmEntityColorMethods::kByLayer},
                          Case{1, OdCmEntityColorMethods::kByACI}, Case{255, OdCmEntityColorMethods::kByACI}}) {
        OdCmColor color;
        color.setColorIndex(c.index);
        EXPECT_EQ(color.colorMethod(), c.method) << c.index;
        EXPECT_EQ(color.colorIndex(), c.index);
    }
    EXPECT_EQ(OdCmColor().colorMethod(), OdCmEntityColorMethods::kByLayer);
    EXPECT_THROW(OdCmColor().setColorIndex(257), OdError);
    EXPECT_THROW(OdCmColor().setColorIndex(-1), OdError);

    OdCmColor trueColour;
    trueColour.setRGB(250, 5, 5);
    EXPECT_EQ(trueColour.colorMethod(), 194);
    EXPECT_EQ((int)trueColour.red(), 250);
    EXPECT_EQ((int)trueColour.blue(), 5);
    EXPECT_EQ(trueColour.colorIndex(), 1); // nearest index is red
}

TEST(CmColorTest, PaletteLookUpsAgree)
{
    // The first seven colours must come back as exactly the same index. The loop further down
    // compares colours instead, because two indices can share one colour.
    for (int index = 1; index <= 7; ++index) {
        const ODCOLORREF rgb = OdCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(index));
        EXPECT_EQ(OdCmEntityColor::lookUpACI(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb)), index);
    }
    EXPECT_EQ(OdCmEntityColor::lookUpRGB(1), ODRGB(255, 0, 0));
    EXPECT_EQ(OdCmEntityColor::lookUpRGB(0), OdCmEntityColor::lookUpRGB(7));
    EXPECT_EQ(odcmLookupRGB(5), ODRGB(0, 0, 255));
    // A caller's palette takes the place of the built-in one, so index 1 is no longer red.
    const ODCOLORREF custom[256] = {0, ODRGB(1, 2, 3)};
    EXPECT_EQ(odcmLookupRGB(1, custom), ODRGB(1, 2, 3));
    // An index past the table gives black here, where setColorIndex would throw.
    EXPECT_EQ(odcmLookupRGB(300), ODRGB(0, 0, 0));
    for (int index = 1; index < 256; ++index) // every index is its own nearest match or an equal twin
    {
        const ODCOLORREF rgb = odcmLookupRGB(index);
        EXPECT_EQ(odcmLookupRGB(OdCmEntityColor::lookUpACI(ODGETRED(rgb), ODGETGREEN(rgb), ODGETBLUE(rgb))), rgb);
    }
}

TEST(CmColorTest, FilesOutAndBackIn)
{
    OdCmColor color;
    color.setRGB(10, 20, 30);
    color.setNames(OdString(u"Teal"), OdString(u"Book"));
    OdDbRecordingDwgFilerPtr filer = OdDbRecordingDwgFiler::createObject();
    color.dwgOut(filer.get());
    // Writing leaves the filer at its end, so it has to be wound back before dwgIn can read what
    // dwgOut wrote.
    filer->seek(0, OdDb::kSeekFromStart);
    OdCmColor back;
    back.dwgIn(filer.get());
    EXPECT_EQ(back, color);
}

} // namespace
