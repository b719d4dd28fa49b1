// End-to-end under a virtual X server: a client's SetShadeMode changes how the
// real program's view draws the drawing: shaded modes fill closed outlines,
// hidden lines let such faces cover what lies beneath them, the wireframe
// draws outlines only. Skipped where Xvfb, xdotool or import is
// missing.
#include "tests/support/AutomationClient.h"
#include "tests/support/ScreenTest.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

class ShadeModeScreen : public ScreenTest<AutomationSessionTest>
{
protected:
    // A screenshot taken again until `drawn` holds for it: the view draws
    // in its own time after each change. The last one.
    template <class Drawn>
    QImage ShotWhen(Drawn drawn)
    {
        return ScreenshotWhen(QStringLiteral("shade-mode-shot.png"), drawn);
    }
    // How many of the picture's pixels pass a test of their colour.
    template <class Test>
    static int Count(const QImage& image, Test test)
    {
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found += test(image.pixelColor(x, y)) ? 1 : 0;
        return found;
    }
};

TEST_F(ShadeModeScreen, ShadedModesFillClosedOutlinesAndHiddenLinesLieUnderFaces)
{
    // A red circle and a green closed square beside it, and an open blue line
    // beneath them (lower) that crosses the circle.
    const QString drawing = Write(
        "work/shapes.dxf",
        "0\nSECTION\n2\nENTITIES\n"
        "0\nCIRCLE\n8\n0\n62\n1\n10\n30\n20\n30\n30\n0\n40\n25\n"
        "0\nLWPOLYLINE\n8\n0\n62\n3\n90\n4\n70\n1\n10\n70\n20\n10\n10\n110\n20\n10\n10\n110\n20\n50\n10\n70\n20\n50\n"
        "0\nLINE\n8\n0\n62\n5\n10\n-40\n20\n30\n30\n-5\n11\n60\n21\n30\n31\n-5\n"
        "0\nENDSEC\n0\nEOF\n");
    ASSERT_NO_FATAL_FAILURE(StartSession({"-nologo", drawing}, OnTheDisplay()));
    ASSERT_FALSE(MainWindow().isEmpty()) << "no main window";
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "ZoomExtents")), 0);

    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto green = [](const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
    // Blue that clearly dominates: a thin line between two pixel rows is drawn as two paler ones.
    const auto blue = [](const QColor& c) { return c.blue() > 100 && c.blue() > 3 * std::max(c.red(), c.green()); };
    const auto darkRed = [](const QColor& c) {
        return c.red() > 60 && c.red() < 200 && c.green() < 40 && c.blue() < 40;
    };
    QImage shot = ShotWhen([&](const QImage& image) {
        return Count(image, red) > 50 && Count(image, green) > 50 && Count(image, blue) > 50;
    });
    const int redOutline = Count(shot, red);
    const int greenOutline = Count(shot, green);
    const int blueLine = Count(shot, blue);
    // The wireframe's own dark red: the smoothed edges of the circle.
    const int darkOutline = Count(shot, darkRed);
    ASSERT_GT(redOutline, 50) << "the circle is not on the screen";
    ASSERT_GT(greenOutline, 50) << "the square is not on the screen";
    ASSERT_GT(blueLine, 50) << "the line is not on the screen";

    // Hidden lines: the circle's face covers the part of the line beneath it; outlines stay outlines.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "SetShadeMode", {Int(2)})), 0);
    shot = ShotWhen([&](const QImage& image) { return Count(image, blue) < blueLine * 3 / 4; });
    EXPECT_LT(Count(shot, blue), blueLine * 3 / 4);
    EXPECT_GT(Count(shot, blue), blueLine / 4) << "the part outside the circle stays";
    EXPECT_LT(Count(shot, red), 2 * redOutline);

    // Flat shading fills the closed shapes: far more of their colour shows; the open line stays a line.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "SetShadeMode", {Int(3)})), 0);
    shot = ShotWhen([&](const QImage& image) {
        return Count(image, red) > 5 * redOutline && Count(image, green) > 5 * greenOutline;
    });
    EXPECT_GT(Count(shot, red), 5 * redOutline);
    EXPECT_GT(Count(shot, green), 5 * greenOutline);
    EXPECT_LT(Count(shot, blue), 2 * blueLine);

    // With edges the faces take a darker tone: the outline's own colour stays an outline.
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "SetShadeMode", {Int(5)})), 0);
    shot = ShotWhen([&](const QImage& image) { return Count(image, darkRed) > 5 * redOutline; });
    EXPECT_LT(Count(shot, red), 2 * redOutline);
    EXPECT_GT(Count(shot, darkRed), 5 * redOutline);

    // Back to the wireframe: outlines only (once the dark faces went).
    ASSERT_EQ(ChannelClient::Hr(client.Call(app, "SetShadeMode", {Int(1)})), 0);
    shot = ShotWhen([&](const QImage& image) { return Count(image, darkRed) <= 2 * darkOutline + 10; });
    EXPECT_LE(Count(shot, darkRed), 2 * darkOutline + 10) << "the dark faces stay";
    EXPECT_LT(Count(shot, red), 2 * redOutline);
    program.kill();
}

} // namespace
