// End-to-end under Xvfb: the program's mark, read from the resource file
// beside the program, shows at the left end of the menu bar, where the
// maximised drawing keeps its window menu.
#include "tests/support/ProgramOnScreen.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ProgramMarkOnScreen = ProgramOnScreenOf<ProgramHomeTest>;

// The blue of the mark's ring and crosshair (app/resources/make_images.py).
bool IsMarkBlue(const QColor& c)
{
    return std::abs(c.red() - 32) <= 20 && std::abs(c.green() - 110) <= 20 && std::abs(c.blue() - 190) <= 20;
}

TEST_F(ProgramMarkOnScreen, TheMarkShowsAtTheLeftEndOfTheMenuBar)
{
    const QString window = StartOnScreenWith({});
    ASSERT_FALSE(window.isEmpty());
    const QPoint origin = Origin(window);
    // The menu bar's left end: the window menu's button, before "File".
    const QRect corner(origin, QSize(24, 40));
    auto markPixels = [&](const QImage& shot) {
        int count = 0;
        for (int y = corner.top(); y <= corner.bottom() && y < shot.height(); ++y)
            for (int x = corner.left(); x <= corner.right() && x < shot.width(); ++x)
                count += IsMarkBlue(shot.pixelColor(x, y)) ? 1 : 0;
        return count;
    };
    const QImage shot = ScreenshotWhen(QStringLiteral("program_mark.png"),
                                       [&](const QImage& image) { return markPixels(image) >= 20; });
    EXPECT_GE(markPixels(shot), 20) << "the mark's blue at the menu bar's left end (screenshot program_mark.png)";
}

} // namespace
