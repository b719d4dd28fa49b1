// End to end: a right-aligned attribute of an R2018 drawing written by
// another program shows ending at its alignment point in the real program
// under a virtual X server, although the file puts the attribute's kind and a
// flag after the tag under the codes of the text's mirroring and alignment.
// Skipped where Xvfb, xdotool, import or the independent DXF library is
// missing.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QRect>

#include <vector>

namespace {

using AttributeAlignmentOnScreen = ProgramOnScreen;

// A red line from (0, 0) to (100, 0), a short white one far left that keeps
// the text in the fitted view, and a reference at (50, -20) of the block TAG
// whose yellow attribute "WWWW" is right-aligned at the reference's point: it
// lies left of the middle of the red line.
const char* const kMakeRightAlignedAttribute =
    "import sys, ezdxf\n"
    "d = ezdxf.new('R2018')\n"
    "d.blocks.new('TAG').add_attdef('NO', (0, 0), dxfattribs={'height': 8, 'halign': 2})\n"
    "m = d.modelspace()\n"
    "m.add_line((0, 0), (100, 0), dxfattribs={'color': 1})\n"
    "m.add_line((-80, -40), (-79, -40), dxfattribs={'color': 7})\n"
    "r = m.add_blockref('TAG', (50, -20))\n"
    "r.add_auto_attribs({'NO': 'WWWW'})\n"
    "for a in r.attribs:\n"
    "    a.dxf.color = 2\n"
    "d.saveas(sys.argv[1])\n";

TEST_F(AttributeAlignmentOnScreen, RightAlignedAttributeOfAnR2018DrawingEndsAtItsPoint)
{
    const QString drawing = Path("work/tags.dxf");
    if (PythonCodePrinted(QString::fromLatin1(kMakeRightAlignedAttribute), {drawing}).isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";

    ASSERT_FALSE(StartOnScreen(drawing).isEmpty());
    std::vector<QPoint> red, yellow;
    ScreenShows(QStringLiteral("attribute-alignment-shot.png"), [&](const QImage& shot) {
        red = PixelsOf(shot, IsColourOneRed);
        // Below the line: the tool bar's icons hold yellows of their own.
        const int below = red.empty() ? shot.height() : BoxOf(red).bottom();
        yellow = PixelsOf(shot, IsIndexYellow);
        std::erase_if(yellow, [&](const QPoint& p) { return p.y() <= below; });
        return red.size() >= 50 && yellow.size() >= 20;
    });
    ASSERT_GE(red.size(), 50u) << "no red line (screenshot attribute-alignment-shot.png)";
    ASSERT_GE(yellow.size(), 20u) << "no yellow attribute (screenshot attribute-alignment-shot.png)";
    const QRect line = BoxOf(red), text = BoxOf(yellow);
    const int middle = (line.left() + line.right()) / 2;
    // The text ends at the middle of the line and runs leftwards from there.
    EXPECT_LE(text.right(), middle + 3);
    EXPECT_LT(text.left(), middle - 10);
}

} // namespace
