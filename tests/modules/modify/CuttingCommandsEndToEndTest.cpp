// End-to-end: FILLET, CHAMFER, TRIM, EXTEND and OFFSET through the real
// program on the fixture of cells, each on a cell of its own, the saved
// drawing read back with ezdxf and compared with figures worked out by hand.
#include "tests/modules/modify/EditedCells.h"

#include <gtest/gtest.h>

namespace {

class CuttingCommands : public ::testing::Test, protected EditedCells
{};

TEST_F(CuttingCommands, FilletChamferTrimExtendAndOffsetLandOnHandFigures)
{
    const QString script = QStringLiteral(
        // Cell 6: the corner aimed at (6100,100) rounded with radius 10; the crossing lines made a
        // sharp corner with radius 0; every corner of the square rounded with radius 5.
        "_FILLET\n_R\n10\n6040,100\n6100,160\n"
        "_FILLET\n_R\n0\n6020,0\n6050,70\n"
        "_FILLET\n_R\n5\n_P\n6325,0\n"
        // Cell 7: the corner chamfered 10 by 10.
        "_CHAMFER\n_D\n10\n10\n7040,100\n7100,160\n"
        // Cell 8: the two horizontal lines cut at the upright, picked as the only edge.
        "_TRIM\n8050,70\n\n8075,0\n8075,50\n\n"
        // Cell 9: every entity an edge: the upright's foot cut off; a cut taken back with Undo.
        "_TRIM\n\n9050,-10\n9075,0\n_U\n\n"
        // Cell 10: the vertical extended down to the lower line's end, then the horizontal out to it.
        "_EXTEND\n\n10100,125\n10075,100\n\n"
        // Cell 11: the bottom line 5 up, the circle 5 in, the square 5 out; the top line through a point.
        "_OFFSET\n5\n11025,0\n11025,10\n11220,25\n11200,25\n11325,0\n11325,-10\n\n"
        "_OFFSET\n_T\n11040,100\n11040,130\n\n");
    QString errors;
    const QStringList all = RunOnCells(QStringLiteral("cutting"), script, &errors);
    ASSERT_FALSE(all.isEmpty()) << errors.toStdString();
    EXPECT_EQ(all.first(), QStringLiteral("AUDIT 0"));

    ExpectCells(
        all, {
                 {6,
                  {"LINE 6000,100 6090,100", "LINE 6100,110 6100,200", "ARC 6090,110 10 270 0", "LINE 6000,0 6050,0",
                   "LINE 6050,0 6050,80",
                   "LWPOLYLINE closed 6300,5,0.414213562 6305,0 6345,0,0.414213562 6350,5 6350,45,0.414213562 6345,50 "
                   "6305,50,0.414213562 6300,45"},
                  {"LINE 6000,100 6080,100", "LINE 6050,-20 6050,80"}},
                 {7, {"LINE 7000,100 7090,100", "LINE 7100,110 7100,200", "LINE 7090,100 7100,110"}, {}},
                 {8, {"LINE 8000,0 8050,0", "LINE 8000,50 8050,50", "LINE 8050,-20 8050,80"}, {"LINE 8000,0 8100,0"}},
                 {9, {"LINE 9050,0 9050,80", "LINE 9000,0 9100,0"}, {"LINE 9050,-20 9050,80"}},
                 {10, {"LINE 10100,50 10100,200", "LINE 10000,100 10100,100"}, {"LINE 10100,120 10100,200"}},
                 {11,
                  {"LINE 11000,0 11100,0", "LINE 11000,5 11100,5", "CIRCLE 11200,25 15", "CIRCLE 11200,25 20",
                   "LWPOLYLINE closed 11295,-5 11355,-5 11355,55 11295,55", "LINE 11000,130 11080,130"},
                  {}},
             });
}

// Entities a command cannot work on are refused by a message that names them,
// and nothing is lost; ERASE ALL empties the drawing.
TEST_F(CuttingCommands, RefusalsNameTheEntityAndEraseAllEmptiesTheDrawing)
{
    QString errors;
    const QStringList kept = RunOnCells(QStringLiteral("refusals"),
                                        QStringLiteral("_OFFSET\n5\n16105,5\n\n"
                                                       "_TRIM\n\n16002,1\n\n"
                                                       "_FILLET\n16105,5\n\n"
                                                       "_EXPLODE\n16002,1\n\n"
                                                       "_BREAK\n16002,1\n"),
                                        &errors);
    ASSERT_FALSE(kept.isEmpty()) << errors.toStdString();
    EXPECT_EQ(InCell(kept, 16).size(), 2);
    const QString log = CommandLog();
    for (const char* refusal :
         {"A block reference cannot be offset.", "A text cannot be trimmed.", "A block reference cannot be filleted.",
          "A text cannot be exploded.", "A text cannot be broken."})
        EXPECT_TRUE(log.contains(QLatin1String(refusal))) << refusal << "\n" << log.toStdString();

    const QStringList all = RunOnCells(QStringLiteral("erase-all"), QStringLiteral("_ERASE\nALL\n\n"), &errors);
    ASSERT_FALSE(all.isEmpty()) << errors.toStdString();
    EXPECT_EQ(all, QStringList{QStringLiteral("AUDIT 0")});
}

} // namespace
