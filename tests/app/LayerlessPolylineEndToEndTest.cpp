// End-to-end: a drawing of another program whose entities name no layer
// (an R12 file, which needs no tables) lies on layer 0; the real program's
// save says so for every entity, the light-weight polyline it writes as an
// R12 polyline with its vertices too, rather than leave the layer's name empty.
#include "tests/support/DxfText.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

class LayerlessPolyline : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(LayerlessPolyline, SavedOnLayerZeroWithItsVertices)
{
    const QString drawing =
        Write(QStringLiteral("work/layerless.dxf"),
              DxfDrawingOf(QStringLiteral("0\nLWPOLYLINE\n90\n2\n70\n1\n10\n0\n20\n0\n10\n5\n20\n5\n"
                                          "0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n")));
    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("save.scr"), QStringLiteral("_SAVE\n%1\n_EXIT\n").arg(saved)));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("POLYLINE"), 8), QStringList{QStringLiteral("0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("VERTEX"), 8), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("SEQEND"), 8), QStringList{QStringLiteral("0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("LINE"), 8), QStringList{QStringLiteral("0")});
}

} // namespace
