// End-to-end: STRETCH, BREAK, LENGTHEN, -ARRAY, JOIN, EXPLODE, PEDIT and
// MATCHPROP through the real program on the fixture of cells, in one run,
// each on a cell of its own; the saved drawing read back with ezdxf and
// compared with figures worked out by hand.
#include "tests/modules/modify/EditedCells.h"

#include <gtest/gtest.h>

namespace {

class ReshapeCommands : public ::testing::Test, protected EditedCells
{};

TEST_F(ReshapeCommands, StretchBreakLengthenArrayJoinExplodePeditAndMatchpropLandOnHandFigures)
{
    const QString script = QStringLiteral(
        // Cell 12: a crossing window over the square's right side takes it 20 right; a crossing polygon
        // round the right ends of the two horizontal lines takes them 10 up; a window round the whole
        // circle (Enter: the default Crossing) moves it 100 up; a window round the half circle's top end
        // takes it 50 up: the half circle doubles about its foot.
        "_STRETCH\n_C\n12340,-10\n12360,60\n12350,25\n12370,25\n"
        "_STRETCH\n_CP\n12090,-10\n12110,-10\n12110,60\n12090,60\n\n12100,0\n12100,10\n"
        "_STRETCH\n\n12170,-10\n12230,60\n0,0\n0,100\n"
        "_STRETCH\n_C\n12440,40\n12460,60\n0,0\n0,50\n"
        // Cell 13: the middle line broken between the pick and a point; the bottom line between two
        // points given after First; the circle from 0 to 90 degrees taken out; the upright split in two
        // at one point (@: the first point again); the square opened between two points.
        "_BREAK\n13020,50\n13040,50\n"
        "_BREAK\n13075,0\n_F\n13060,0\n13080,0\n"
        "_BREAK\n13220,25\n13200,45\n"
        "_BREAK\n13050,-10\n_F\n13050,30\n@\n"
        "_BREAK\n13325,0\n13350,25\n"
        // Cell 14: the bottom line 10 longer at its right end, the middle one half as long, the upright
        // 200 long from its foot, the corner's horizontal 20 shorter at its left end.
        "_LENGTHEN\n_DE\n10\n14090,0\n\n"
        "_LENGTHEN\n_P\n50\n14090,50\n\n"
        "_LENGTHEN\n_T\n200\n14050,75\n\n"
        "_LENGTHEN\n_DE\n-20\n14010,100\n\n"
        // Cell 21: the quarter arc twice as long at its end: a half. Polylines: one 10 longer at its end;
        // one cut to 70 from its start end, into its first segment; one cut to 30 from its arc end, into
        // its first segment; the quarter circle run on to a half.
        "_LENGTHEN\n_P\n200\n21200,45\n\n"
        "_LENGTHEN\n_DE\n10\n21350,45\n\n"
        "_LENGTHEN\n_T\n70\n21305,100\n\n"
        "_LENGTHEN\n_T\n30\n21475,25\n\n"
        "_LENGTHEN\n_P\n200\n21445,125\n\n"
        // Cell 15: the circle in 2 rows 60 apart and 3 columns 70 apart; the corner's horizontal four
        // times round its start, turned; the square twice over a half turn round (15325,125), not turned.
        "-ARRAY\n15220,25\n\n_R\n2\n3\n60\n70\n"
        "-ARRAY\n15040,100\n\n_P\n15000,100\n4\n360\n_Y\n"
        "-ARRAY\n15325,0\n\n_P\n15325,125\n2\n180\n_N\n"
        // Cell 17: two lines along one line; two arcs of one circle; two lines and a half circle end to end;
        // two arcs that close a circle.
        "_JOIN\n17020,0\n17080,0\n\n"
        "_JOIN\nW\n17170,20\n17230,50\n\n"
        "_JOIN\nW\n17290,-5\n17360,80\n\n"
        "_JOIN\nW\n17405,85\n17435,115\n\n"
        // Cell 18: both block references and the polylines exploded at once; cell 22: the dimension.
        "_EXPLODE\nW\n17950,-10\n18490,260\n\n"
        "_EXPLODE\nW\n21950,-40\n22150,10\n\n"
        // Cell 23: the reference with an attribute copied 100 right; the reference of a block holding one
        // exploded; the first reference exploded.
        "_COPY\n23005,0\n\n0,0\n100,0\n\n"
        "_EXPLODE\n23005,100\n\n"
        "_EXPLODE\n23005,0\n\n"
        // Cell 19: the open polyline closed and given width 2; the closed one opened; the curved one
        // made straight; a line made a polyline and joined with the line at its end; the old-style one
        // closed, given width 1 and made straight, still old-style.
        "_PEDIT\n19325,0\n_C\n_W\n2\n\n"
        "_PEDIT\n19425,0\n_O\n\n"
        "_PEDIT\n19025,100\n_D\n\n"
        "_PEDIT\n19050,0\n_Y\n_J\n19100,25\n\n\n"
        "_PEDIT\n19225,100\n_C\n_W\n1\n_D\n\n"
        // Cell 20: the line's own properties given to the other line and the circle; the big text's style
        // and height to the small one.
        "_MATCHPROP\n20050,0\n20050,50\n20220,25\n\n"
        "_MATCHPROP\n20303,4\n20301,51\n\n");
    QString errors;
    const QStringList all = RunOnCells(QStringLiteral("reshape"), script, &errors);
    ASSERT_FALSE(all.isEmpty()) << errors.toStdString();
    EXPECT_EQ(all.first(), QStringLiteral("AUDIT 0"));

    ExpectCells(
        all,
        {
            {12,
             {"LWPOLYLINE closed 12300,0 12370,0 12370,50 12300,50", "LINE 12000,0 12100,10", "LINE 12000,50 12100,60",
              "CIRCLE 12200,125 20", "LINE 12050,-20 12050,80", "ARC 12450,50 50 270 90"},
             {"CIRCLE 12200,25 20", "ARC 12450,25 25 270 90"}},
            {13,
             {"LINE 13000,50 13020,50", "LINE 13040,50 13100,50", "LINE 13000,0 13060,0", "LINE 13080,0 13100,0",
              "ARC 13200,25 20 90 0", "LINE 13050,-20 13050,30", "LINE 13050,30 13050,80",
              "LWPOLYLINE open 13350,25 13350,50 13300,50 13300,0 13325,0"},
             {"LINE 13000,50 13100,50", "CIRCLE 13200,25 20", "LINE 13050,-20 13050,80"}},
            {14,
             {"LINE 14000,0 14110,0", "LINE 14000,50 14050,50", "LINE 14050,-20 14050,180", "LINE 14020,100 14080,100"},
             {}},
            {21,
             {"ARC 21200,25 20 0 180", "LWPOLYLINE open 21300,0 21350,0 21350,60",
              "LWPOLYLINE open 21330,100 21350,100 21350,150", "LWPOLYLINE open 21400,0 21430,0",
              "LWPOLYLINE open 21420,100,1 21420,150"},
             {"ARC 21200,25 20 0 90"}},
            {15,
             {"CIRCLE 15200,25 20", "CIRCLE 15270,25 20", "CIRCLE 15340,25 20", "CIRCLE 15200,85 20",
              "CIRCLE 15270,85 20", "CIRCLE 15340,85 20", "LINE 15000,100 15080,100", "LINE 15000,100 15000,180",
              "LINE 15000,100 14920,100", "LINE 15000,100 15000,20",
              "LWPOLYLINE closed 15300,0 15350,0 15350,50 15300,50",
              "LWPOLYLINE closed 15300,200 15350,200 15350,250 15300,250"},
             {}},
            {17,
             {"LINE 17000,0 17100,0", "ARC 17200,25 20 0 180", "LWPOLYLINE open 17300,0 17350,0 17350,50,1 17300,50",
              "CIRCLE 17420,100 10"},
             {"LINE 17000,0 17040,0", "ARC 17200,25 20 0 90", "LINE 17350,0 17350,50", "ARC 17420,100 10 0 180"}},
            // Turned a quarter and doubled: the line up from (18000,100), the circle round its end, the
            // arc from 90 to 180 degrees. Stretched twice along X: the circle and the arc are ellipses
            // half as high as wide. The polylines' segments as lines and arcs, the width gone.
            {18,
             {"LINE 18000,100 18000,120", "CIRCLE 18000,120 10", "ARC 18000,100 20 90 180", "LINE 18100,100 18120,100",
              "ELLIPSE 18120,100 10,0 0.5 0 6.28318531", "ELLIPSE 18100,100 20,0 0.5 0 1.57079633",
              "LINE 18300,0 18350,0", "ARC 18350,25 25 270 90", "LINE 18350,50 18300,50", "LINE 18300,50 18300,0",
              "LINE 18400,100 18450,100", "ARC 18450,125 25 270 90", "LINE 18400,200 18450,200",
              "LINE 18450,200 18450,250"},
             {"INSERT PART 18000,100", "INSERT PART 18100,100"}},
            {19,
             {"LWPOLYLINE closed 19300,0,w=2:2 19350,0,w=2:2 19350,50,w=2:2 19300,50,w=2:2",
              "LWPOLYLINE open 19400,0 19450,0 19450,50 19400,50", "LWPOLYLINE open 19000,100 19050,100 19050,150",
              "LWPOLYLINE open 19000,0 19100,0 19100,50",
              "POLYLINE closed 19200,100,w=1:1 19250,100,w=1:1 19250,150,w=1:1"},
             {"LINE 19000,0 19100,0", "LINE 19100,0 19100,50"}},
            // The dimension's extension lines, its line in two on either side of its text, the text and the
            // arrows, where its block held them.
            {22,
             {"LINE 22000,0 22000,-20", "LINE 22100,0 22100,-20", "LINE 22000.25,-20 22048.5,-20",
              "LINE 22051.5,-20 22099.75,-20", "MTEXT 22050,-20 100", "INSERT _CLOSEDFILLED 22000,-20",
              "INSERT _CLOSEDFILLED 22100,-20"},
             {}},
            // Copies and the references a block held keep their attributes; an exploded reference's
            // attribute is the text it showed.
            {23,
             {"INSERT TAG 23100,0 NO=A-1@23100,2", "INSERT TAG 23000,100 NO=B-2@23000,102", "LINE 23000,0 23010,0",
              "TEXT 23000,2 2 A-1"},
             {"INSERT OUTER 23000,100", "INSERT TAG 23000,0 NO=A-1@23000,2"}},
        });
    EXPECT_EQ(InCell(all, 18).size(), 14);
    EXPECT_FALSE(all.contains(QStringLiteral("DIMENSION")));
    // Every other cell is as the fixture made it.
    EXPECT_EQ(InCell(all, 9).size(), 7);

    const QStringList properties = PropertiesAfter(QStringLiteral("reshape"));
    for (const char* matched :
         {"LINE 20000,50 20100,50 [EDGES 1 DASHED 2 50 t=3]", "CIRCLE 20200,25 20 [EDGES 1 DASHED 2 50 t=3]",
          "TEXT 20300,50 8 Small [0 256 BYLAYER 1 -1 style=NARROW]"})
        EXPECT_TRUE(properties.contains(QLatin1String(matched))) << matched;
}

} // namespace
