// End-to-end under a virtual X server: a drawing the probe add-on loads into
// the active document is shown at its own place, not where the view stood in
// the drawing it replaced. The screenshots are kept beside the test's build
// folder. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>

#include <vector>

namespace {

using AddOnDocumentOnScreen = ProgramOnScreen;

QString LineDrawing(int colour, double x, double y)
{
    return QStringLiteral("0\nSECTION\n2\nENTITIES\n"
                          "0\nLINE\n8\n0\n62\n%1\n10\n%2\n20\n%3\n30\n0\n11\n%4\n21\n%3\n31\n0\n"
                          "0\nENDSEC\n0\nEOF\n")
        .arg(colour)
        .arg(x)
        .arg(y)
        .arg(x + 100);
}

TEST_F(AddOnDocumentOnScreen, ADrawingLoadedIntoTheDocumentIsShownWhereItLies)
{
    const QString near = Write(QStringLiteral("work/near.dxf"), LineDrawing(1, 0, 0));
    const QString far = Write(QStringLiteral("work/far.dxf"), LineDrawing(3, 50000, 50000));
    const QString window = StartForTyping(near);
    ASSERT_FALSE(window.isEmpty());
    TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH)));

    const auto red = [](const QColor& c) { return c.red() > 110 && c.red() > 2 * c.green() && c.red() > 2 * c.blue(); };
    const auto green = [](const QColor& c) {
        return c.green() > 110 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
    };
    const auto many = [](const std::vector<QPoint>& found) { return found.size() > 20; };
    ASSERT_GT(PixelsWhen("loaded-before.png", red, many).size(), 20u) << "the first drawing is not on the screen";

    TypeLine(QStringLiteral("(probe-doc 312 \"%1\" 0)").arg(far));
    EXPECT_GT(PixelsWhen("loaded-after.png", green, many).size(), 20u)
        << "the loaded drawing is not on the screen: the view still stands where the old one was";
    EXPECT_LT(Pixels("loaded-after-red.png", red).size(), 5u) << "the old drawing is still shown";
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace
