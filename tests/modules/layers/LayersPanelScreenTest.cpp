// Under Xvfb: the Layers panel and the drafting tool bars act at once. A
// layer turned off by a click on its lamp in the panel leaves the view, and a
// tool bar button clicked starts its command.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

} // namespace
