// Under a virtual X server: the drafting aids as a drafter meets them in the
// real program. A line whose layer is DASHED shows its gaps on the screen,
// and with the snap grid on a click in the view answers a point prompt with
// the grid point nearest it, exactly.
#include "tests/support/FileContents.h"
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <map>
#include <vector>

namespace {

class DraftingAidsOnScreen : public ProgramOnScreen
{};

// A drawing with the DASHED linetype (a dash of 0.5 and a gap of 0.25), a
// red line from (10, 0) to (190, 0) on a layer of that linetype, and a
// solid green line from (0, 60) to (100, 60) that shows the scale.
QString DashedDrawing()
{
    return QStringLiteral("0\nSECTION\n2\nTABLES\n"
                          "0\nTABLE\n2\nLTYPE\n70\n1\n"
                          "0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed __ __ __\n72\n65\n73\n2\n40\n0.75\n"
                          "49\n0.5\n74\n0\n49\n-0.25\n74\n0\n0\nENDTAB\n"
                          "0\nTABLE\n2\nLAYER\n70\n1\n"
                          "0\nLAYER\n2\nHIDDEN\n70\n0\n62\n1\n6\nDASHED\n0\nENDTAB\n"
                          "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                          "0\nLINE\n8\nHIDDEN\n10\n10\n20\n0\n30\n0\n11\n190\n21\n0\n31\n0\n"
                          "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n60\n30\n0\n11\n100\n21\n60\n31\n0\n"
                          "0\nENDSEC\n0\nEOF\n");
}

TEST_F(DraftingAidsOnScreen, ADashedLineShowsItsGapsAndASnappedClickLiesOnTheGrid)
{
    const QString input = Write(QStringLiteral("work/dashed.dxf"), DashedDrawing());
    const QString saved = Path("work/snapped.dxf");
    // A view 200 units wide over the line (the window is wider than it is
    // tall: the flat zoom window fixes the width), LTSCALE 4 (a dash of 2
    // and a gap of 1), then a point prompt with the grid on.
    const QString script =
        Script(QStringLiteral("aids.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR OSMODE 0\nSETVAR LTSCALE 4\n"
                                                          "_ZOOM _W 0,0 200,40\n"
                                                          "SETVAR SNAPUNIT 10,10\nSETVAR SNAPMODE 1\n"
                                                          "SETVAR INSBASE \\\n_SAVE %1\n_EXIT\n")
                                               .arg(saved));
    StartOnDisplay({input, QStringLiteral("-b"), script});
    ASSERT_TRUE(program.waitForStarted(kPatientMs));
    ASSERT_FALSE(WindowNamed(QStringLiteral("Orvel")).isEmpty()) << "no window appeared";
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("INSBASE\n")); }))
        << CommandLog().toStdString();

    // The green line gives the scale and where the origin lies.
    const std::vector<QPoint> green = PixelsWhen(QStringLiteral("aids-green.png"), &IsIndexGreen,
                                                 [](const std::vector<QPoint>& found) { return found.size() > 100; });
    ASSERT_GT(green.size(), 100u) << "the green line is not on the screen";
    const auto [left, right] = Ends(green);
    const double pixelsPerUnit = (right.x() - left.x()) / 100.0;
    // Two hundred units across the view: five or more pixels a unit on the
    // virtual screen's width.
    EXPECT_GT(pixelsPerUnit, 4.0);

    // The red row with the most red pixels: its runs are the dashes.
    const QImage shot = Screenshot(QStringLiteral("aids-dashes.png"));
    std::map<int, std::vector<int>> rows;
    for (const QPoint& p : PixelsOf(shot, &IsColourOneRed))
        rows[p.y()].push_back(p.x());
    std::vector<int> row;
    int rowY = 0;
    for (auto& [y, xs] : rows)
        if (xs.size() > row.size()) {
            row = xs;
            rowY = y;
        }
    std::sort(row.begin(), row.end());
    int dashes = row.empty() ? 0 : 1;
    for (std::size_t i = 1; i < row.size(); ++i)
        dashes += row[i] - row[i - 1] > 1;
    EXPECT_GE(dashes, 6) << "red pixels in the row: " << row.size();
    // About sixty dashes of two units, a unit apart: two thirds of the row
    // is red. A dash's end pixel is smoothed by how much of it the dash
    // covers, so the red is summed by each pixel's share of it.
    ASSERT_FALSE(row.empty());
    const double span = row.back() - row.front();
    EXPECT_NEAR(span, 179 * pixelsPerUnit, 3 * pixelsPerUnit);
    const int background = shot.pixelColor(row.front(), rowY - 5).red();
    double covered = 0;
    for (int x = row.front(); x <= row.back(); ++x)
        covered += std::clamp(double(shot.pixelColor(x, rowY).red() - background) / (255 - background), 0.0, 1.0);
    EXPECT_NEAR(covered / span, 2.0 / 3.0, 0.1);

    // A click near (33, 47) answers (30, 50) exactly.
    const double originX = left.x(), originY = left.y() + 60 * pixelsPerUnit;
    Click(QPoint(int(originX + 33.3 * pixelsPerUnit), int(originY - 47.2 * pixelsPerUnit)));
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "the click did not answer the prompt";
    EXPECT_EQ(program.exitCode(), 0);
    const QList<double> picked = DxfHeaderPoint(QString::fromUtf8(ReadAll(saved)), QStringLiteral("$INSBASE"));
    EXPECT_EQ(picked, (QList<double>{30, 50, 0}));
}

} // namespace
