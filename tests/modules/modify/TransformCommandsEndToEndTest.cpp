// End-to-end: ERASE, MOVE, COPY, ROTATE, SCALE and MIRROR through the real
// program on the fixture of cells, each on a cell of its own, the saved
// drawing read back with ezdxf and compared with figures worked out by hand.
#include "tests/modules/modify/EditedCells.h"

#include <gtest/gtest.h>

namespace {

class TransformCommands : public ::testing::Test, protected EditedCells
{};

TEST_F(TransformCommands, MoveCopyRotateScaleMirrorAndEraseLandOnHandFigures)
{
    const QString script = QStringLiteral(
        // Cell 0: the bottom line moved from (0,0) to (10,5); the circle by a displacement typed.
        "_MOVE\n25,0\n\n0,0\n10,5\n"
        "_MOVE\n220,25\n\n_D\n30,40\n"
        // Cell 1: the circle copied twice, Enter ends.
        "_COPY\n1220,25\n\n1200,25\n1200,300\n1300,300\n\n"
        // Cell 2: the bottom line turned a quarter about its start; the upright copied a quarter turn.
        "_ROTATE\n2025,0\n\n2000,0\n90\n"
        "_ROTATE\n2050,70\n\n2050,-20\n_C\n90\n"
        // Cell 3: the square doubled about its corner; the circle from radius 20 to 30 by reference.
        "_SCALE\n3325,0\n\n3300,0\n2\n"
        "_SCALE\n3220,25\n\n3200,25\n_R\n20\n30\n"
        // Cell 4: the circle mirrored in x = 4300, kept; the square mirrored in y = 100, erased.
        "_MIRROR\n4220,25\n\n4300,0\n4300,10\n_N\n"
        "_MIRROR\n4325,0\n\n4000,100\n4100,100\n_Y\n"
        // Cell 5: the circle erased; the square moved and the move taken back.
        "_ERASE\n5220,25\n\n"
        "_MOVE\n5325,0\n\n0,0\n500,500\n_UNDO\n1\n"
        // Cell 16: the block reference mirrored in x = 16200, kept, and the copy exploded: its line runs
        // back from the mirror image of the original's start.
        "_MIRROR\n16105,5\n\n16200,0\n16200,10\n_N\n_EXPLODE\n16295,5\n\n");
    QString errors;
    const QStringList all = RunOnCells(QStringLiteral("transforms"), script, &errors);
    ASSERT_FALSE(all.isEmpty()) << errors.toStdString();
    EXPECT_EQ(all.first(), QStringLiteral("AUDIT 0"));

    ExpectCells(
        all,
        {
            {0, {"LINE 10,5 110,5", "CIRCLE 230,65 20"}, {"LINE 0,0 100,0", "CIRCLE 200,25 20"}},
            {1, {"CIRCLE 1200,25 20", "CIRCLE 1200,300 20", "CIRCLE 1300,300 20"}, {}},
            {2, {"LINE 2000,0 2000,100", "LINE 2050,-20 2050,80", "LINE 2050,-20 1950,-20"}, {"LINE 2000,0 2100,0"}},
            {3, {"LWPOLYLINE closed 3300,0 3400,0 3400,100 3300,100", "CIRCLE 3200,25 30"}, {"CIRCLE 3200,25 20"}},
            {4,
             {"CIRCLE 4200,25 20", "CIRCLE 4400,25 20", "LWPOLYLINE closed 4300,200 4350,200 4350,150 4300,150"},
             {"LWPOLYLINE closed 4300,0 4350,0 4350,50 4300,50"}},
            {5, {"LWPOLYLINE closed 5300,0 5350,0 5350,50 5300,50"}, {"CIRCLE 5200,25 20"}},
            {16, {"INSERT MARK 16100,0", "LINE 16300,0 16290,10"}, {}},
        });
    // Every other cell is as the fixture made it.
    EXPECT_EQ(InCell(all, 9).size(), 7);
}

} // namespace
