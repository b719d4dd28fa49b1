// Under Xvfb: the Layers panel and the drafting tool bars act at once. A
// layer turned off by a click on its lamp in the panel leaves the view, and a
// tool bar button clicked starts its command. A layer's true colour is what
// its lines, the blocks on it and its swatches show.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using LayersOnScreen = ProgramOnScreenOf<ProgramHomeTest>;

// The inside of a lit lamp in the panel's On column.
bool IsLitLamp(const QColor& c)
{
    return c.red() == 255 && c.green() == 212 && c.blue() == 0;
}

// The inside of the lamp on the Layers tool bar's "All Layers On" button.
bool IsAllLayersOnLamp(const QColor& c)
{
    return c.red() == 255 && c.green() == 233 && c.blue() == 168;
}

bool IsRed(const QColor& c)
{
    return c.red() > 110 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
}

TEST_F(LayersOnScreen, ALayerTurnedOffInThePanelLeavesTheView)
{
    const QString window = StartForTyping(RedLineDrawing(QStringLiteral("line.dxf")));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(TypeLine(QStringLiteral("_ZOOM E")));
    ASSERT_TRUE(TypeLine(QStringLiteral("LAYER")));
    // The drawing has one layer, 0, and its line is red: one lit lamp.
    const auto lamp = PixelsWhen(QStringLiteral("layers_panel.png"), IsLitLamp,
                                 [](const std::vector<QPoint>& found) { return found.size() >= 4; });
    ASSERT_GE(lamp.size(), 4u) << "no lit lamp in the Layers panel (screenshot layers_panel.png)";
    const auto red = Pixels(QStringLiteral("layers_before.png"), IsRed);
    ASSERT_GE(red.size(), 20u) << "no red line in the view (screenshot layers_before.png)";

    Click(BoxOf(lamp).center());
    const auto after = PixelsWhen(QStringLiteral("layers_off.png"), IsRed,
                                  [](const std::vector<QPoint>& found) { return found.empty(); });
    EXPECT_TRUE(after.empty()) << "the line of the layer turned off is still drawn (screenshot layers_off.png)";
    const auto dark = PixelsWhen(QStringLiteral("layers_lamp_off.png"), IsLitLamp,
                                 [](const std::vector<QPoint>& found) { return found.empty(); });
    EXPECT_TRUE(dark.empty()) << "the panel still shows the layer on (screenshot layers_lamp_off.png)";
}

TEST_F(LayersOnScreen, AToolBarButtonStartsItsCommand)
{
    const QString window = StartForTyping(RedLineDrawing(QStringLiteral("line.dxf")));
    ASSERT_FALSE(window.isEmpty());
    const auto lamp = PixelsWhen(QStringLiteral("layers_toolbar.png"), IsAllLayersOnLamp,
                                 [](const std::vector<QPoint>& found) { return found.size() >= 4; });
    ASSERT_GE(lamp.size(), 4u) << "no All Layers On button on the Layers tool bar (screenshot layers_toolbar.png)";
    const qsizetype before = CommandLog().size();
    Click(BoxOf(lamp).center());
    EXPECT_TRUE(WaitUntil([&] { return CommandLog().mid(before).contains("All layers have been turned on."); }))
        << CommandLog().toStdString();
}

// The current layer WARM in RGB 255,128,0, whose nearest index colour is
// another orange: a line across on it and, inserted on it, a block whose one
// line, upright, follows the block.
const char* const kMakeTrueColourLayerDrawing = "import sys, ezdxf\n"
                                                "d = ezdxf.new('R2018')\n"
                                                "d.layers.add('WARM').rgb = (255, 128, 0)\n"
                                                "d.header['$CLAYER'] = 'WARM'\n"
                                                "d.blocks.new('MARK').add_line((0, -50), (0, 50), "
                                                "dxfattribs={'color': 0})\n"
                                                "m = d.modelspace()\n"
                                                "m.add_line((0, 0), (100, 0), dxfattribs={'layer': 'WARM'})\n"
                                                "m.add_blockref('MARK', (150, 0), dxfattribs={'layer': 'WARM'})\n"
                                                "d.saveas(sys.argv[1])\n";

bool IsWarm(const QColor& c)
{
    return c.red() == 255 && c.green() == 128 && c.blue() == 0;
}

// The pixels of the longest run of `pixels` along one row (`across`) or one
// column.
std::vector<QPoint> LongestLine(const std::vector<QPoint>& pixels, bool across)
{
    std::map<int, std::vector<QPoint>> lines;
    for (const QPoint& p : pixels)
        lines[across ? p.y() : p.x()].push_back(p);
    std::vector<QPoint> longest;
    for (auto& [at, line] : lines)
        if (line.size() > longest.size())
            longest = line;
    return longest;
}

TEST_F(LayersOnScreen, ALayersTrueColourIsDrawnAndShownInItsSwatches)
{
    const QString drawing = Path(QStringLiteral("work/warm.dxf"));
    QDir().mkpath(Path(QStringLiteral("work")));
    if (PythonCodePrinted(QString::fromLatin1(kMakeTrueColourLayerDrawing), {drawing}).isNull())
        GTEST_SKIP() << "the independent DXF library is not at hand";
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    ASSERT_TRUE(TypeLine(QStringLiteral("_ZOOM E")));
    // The line across and the block's upright line, each far longer than any
    // swatch is wide.
    constexpr std::size_t kDrawn = 100;
    const auto drawnBoth = [&](const std::vector<QPoint>& found) {
        return LongestLine(found, true).size() >= kDrawn && LongestLine(found, false).size() >= kDrawn;
    };
    const auto warm = PixelsWhen(QStringLiteral("warm_view.png"), IsWarm, drawnBoth);
    EXPECT_GE(LongestLine(warm, true).size(), kDrawn)
        << "the line on WARM is not drawn in RGB 255,128,0 (screenshot warm_view.png)";
    EXPECT_GE(LongestLine(warm, false).size(), kDrawn)
        << "the block on WARM does not draw its line in RGB 255,128,0 (screenshot warm_view.png)";

    // Off the two lines: the swatch of the current layer in the tool bar's
    // layer list, then also the panel's.
    std::set<std::pair<int, int>> drawn;
    for (const bool across : {true, false})
        for (const QPoint& p : LongestLine(warm, across))
            drawn.emplace(p.x(), p.y());
    const auto offLines = [&](const std::vector<QPoint>& found) {
        std::size_t count = 0;
        for (const QPoint& p : found)
            count += drawn.count({p.x(), p.y()}) ? 0 : 1;
        return count;
    };
    constexpr std::size_t kSwatch = 30;
    const std::size_t listed = offLines(warm);
    EXPECT_GE(listed, kSwatch) << "the layer list shows no swatch in RGB 255,128,0 (screenshot warm_view.png)";
    ASSERT_TRUE(TypeLine(QStringLiteral("LAYER")));
    const auto panel = PixelsWhen(QStringLiteral("warm_panel.png"), IsWarm, [&](const std::vector<QPoint>& found) {
        return offLines(found) >= listed + kSwatch;
    });
    EXPECT_GE(offLines(panel), listed + kSwatch)
        << "the Layers panel shows no swatch in RGB 255,128,0 (screenshot warm_panel.png)";
}

} // namespace
