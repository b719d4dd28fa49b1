// End to end on a virtual X server: drawings made and saved by the program
// from a script (a hatch with an island, a solid hatch, two references of a
// block and three dimensions; spline leaders), then opened and shown by it,
// look as ezdxf's drawing add-on draws the saved file at the same view: over
// a coarse grid the same cells hold ink (see picture_against_ezdxf.py).
// Skipped where Xvfb, xdotool, import or the add-on's plotting library is
// missing.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QRegularExpression>

#include <vector>

namespace {

// A drawing framed in red from (0, 0) to (200, 120), shown by the program
// and drawn by ezdxf's drawing add-on at the same view: over a coarse grid
// the same cells hold ink.
class AnnotationPictureOnScreen : public ProgramOnScreen
{
protected:
    // `leastInk`: the cells, at the least, that what the drawing holds covers;
    // one in `share` of the inked cells may differ.
    void LooksAsEzdxfDrawsIt(const QString& drawing, int leastInk, int share)
    {
        ASSERT_FALSE(StartOnScreen(drawing).isEmpty());
        QRect frame;
        QImage shot;
        ScreenShows(QStringLiteral("annotation-picture-shot.png"), [&](const QImage& seen) {
            frame = BoxOf(InTheView(seen, PixelsOf(seen, IsColourOneRed)));
            shot = seen;
            // The whole frame, drawn at a size the grid can tell things apart in.
            return frame.width() >= 400 && frame.height() >= 240;
        });
        ASSERT_GE(frame.width(), 400) << "no red frame (screenshot annotation-picture-shot.png)";
        // Cut a few pixels inside the frame, so that neither picture's frame
        // counts; the box those pixels show, from the frame's pixels at 0 and 200
        // across, 0 and 120 up, out to the cut pixels' outer edges.
        constexpr int inside = 4;
        const double across = 200.0 / (frame.width() - 1), up = 120.0 / (frame.height() - 1);
        const QStringList box{QString::number((inside - 0.5) * across, 'g', 12),
                              QString::number((inside - 0.5) * up, 'g', 12),
                              QString::number((frame.width() - 1 - inside + 0.5) * across, 'g', 12),
                              QString::number((frame.height() - 1 - inside + 0.5) * up, 'g', 12)};
        const QString ours = Path("work/orvel.png");
        ASSERT_TRUE(shot.copy(frame.adjusted(inside, inside, -inside, -inside)).save(ours));

        const QString theirs = Path("work/ezdxf.png");
        const QString compared = PythonPrinted(QStringList{QStringLiteral(ANNOTATION_PICTURE_SCRIPT), drawing, ours} +
                                                   box + QStringList{theirs},
                                               QString(), 180000);
        // The plotting library may warn of fonts before the verdict.
        const QRegularExpressionMatch cells =
            QRegularExpression(QStringLiteral("CELLS (\\d+) (\\d+) (\\d+)")).match(compared);
        ASSERT_TRUE(cells.hasMatch()) << compared.toStdString();
        const int inkedOurs = cells.captured(1).toInt(), inkedTheirs = cells.captured(2).toInt(),
                  different = cells.captured(3).toInt();
        // Both pictures hold the drawing.
        EXPECT_GE(inkedOurs, leastInk) << compared.toStdString();
        EXPECT_GE(inkedTheirs, leastInk) << compared.toStdString();
        // Fonts, line widths and smoothing move ink across a cell's edge here and
        // there; a part drawn elsewhere or missing differs by far more.
        EXPECT_LE(different, (inkedOurs + inkedTheirs) / share)
            << compared.toStdString() << " (pictures " << ours.toStdString() << " and " << theirs.toStdString() << ")";
    }
};

// A red frame round (0, 0) to (200, 120), which the shot is cut at, and
// inside it what the annotation commands make. Saved zoomed to its extents,
// the drawing opens showing all of it.
const char* const kMakePicture = "SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n"
                                 "SETVAR CECOLOR 1\nLINE\n0,0\n200,0\n200,120\n0,120\nC\n"
                                 "SETVAR CECOLOR BYLAYER\n"
                                 // A square of four lines round a circle, hatched by a point inside.
                                 "LINE\n20,20\n80,20\n80,80\n20,80\nC\nCIRCLE\n50,50\n12\n"
                                 "-HATCH\n_P\nANSI31\n1\n0\n25,25\n\n"
                                 "CIRCLE\n170,30\n10\n-HATCH\n_P\n_SOLID\n_S\n170,40\n\n\n"
                                 // A block of a triangle and a circle, put in twice.
                                 "LINE\n0,0\n10,0\n5,8\nC\nCIRCLE\n5,3\n2\n-BLOCK\nMARK\n0,0\nW\n-1,-1\n11,9\n\n"
                                 "-INSERT\nMARK\n120,70\n2\n\n0\n-INSERT\nMARK\n160,80\n2\n\n45\n"
                                 "SETVAR DIMTXT 5\nSETVAR DIMASZ 4\n"
                                 "DIMLINEAR\n20,20\n80,20\n50,8\nDIMALIGNED\n80,20\n80,80\n95,50\n"
                                 "CIRCLE\n130,25\n10\nDIMRADIUS\n130,15\n145,45\n"
                                 "ZOOM\nE\n_SAVE\n%1\n_EXIT\n";

TEST_F(AnnotationPictureOnScreen, BlocksHatchesAndDimensionsLookAsEzdxfDrawsThem)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf.addons.drawing.matplotlib")).isNull())
        GTEST_SKIP() << "ezdxf's drawing add-on or its plotting library is missing";
    const QString drawing = Path("work/picture.dxf");
    ASSERT_TRUE(RunScript(Script(QStringLiteral("picture.scr"), QString::fromLatin1(kMakePicture).arg(drawing))))
        << CommandLog().toStdString();
    ASSERT_TRUE(QFile::exists(drawing)) << CommandLog().toStdString();
    // The hatched square alone covers many cells.
    LooksAsEzdxfDrawsIt(drawing, 150, 40);
}

// Leaders whose vertices are joined by a spline: one from another program's
// file, with a vertex at each bend only, and one made by the LEADER command
// beside it.
const char* const kSplineLeaderFile = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010')
doc.header['$DIMASZ'] = 4
doc.dimstyles.get('Standard').dxf.dimasz = 4
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (200, 0), (200, 120), (0, 120)], close=True, dxfattribs={'color': 1})
msp.add_leader([(10, 20), (30, 100), (60, 30), (90, 100)], dxfattribs={'path_type': 1})
doc.saveas(sys.argv[1])
print('MADE')
)PY";

TEST_F(AnnotationPictureOnScreen, SplineLeadersLookAsEzdxfDrawsThem)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf.addons.drawing.matplotlib")).isNull())
        GTEST_SKIP() << "ezdxf's drawing add-on or its plotting library is missing";
    const QString file = Path("work/leader-file.dxf");
    ASSERT_TRUE(PythonCodePrinted(QString::fromUtf8(kSplineLeaderFile), {file}).contains(QStringLiteral("MADE")));
    const QString drawing = Path("work/leaders.dxf");
    ASSERT_TRUE(RunTextOn(file, QStringLiteral("leaders.scr"),
                          QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n"
                                         "LEADER\n110,20\n_F\n_S\n130,100\n160,30\n190,100\n\n\n"
                                         "ZOOM\nE\n_SAVE\n%1\n_EXIT\n")
                              .arg(drawing)))
        << CommandLog().toStdString();
    ASSERT_TRUE(QFile::exists(drawing)) << CommandLog().toStdString();
    // Each leader crosses some fifty cells of the grid. Thin lines alone
    // cross a cell's edge here and there more often than a picture with
    // fills: one in twenty may differ; the file's leader joined straight
    // differs in some thirty-five.
    LooksAsEzdxfDrawsIt(drawing, 50, 20);
}

} // namespace
