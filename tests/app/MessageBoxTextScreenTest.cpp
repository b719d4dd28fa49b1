// End to end under a virtual X server: a message box shows text that came
// from outside the program (here a drawing's name given on the command line)
// as it stands, never reading it as markup: line breaks written as tags stay
// on the one line they were typed on. Skipped where Xvfb, xdotool or import is
// missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegularExpression>

namespace {

using MessageBoxTextOnScreen = ProgramOnScreen;

// The number of lines of dark text within `area` of `shot`.
int TextLinesIn(const QImage& shot, const QRect& area)
{
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = shot.rect().contains(x, y) && QColor(shot.pixel(x, y)).lightness() < 90;
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

TEST_F(MessageBoxTextOnScreen, ANameFromOutsideShowsAsPlainTextInABox)
{
    StartOnDisplay({QStringLiteral("nothing<br>one<br>two<br>three.dxf")});
    const QString box = VisibleWindow(QStringLiteral("Error"));
    ASSERT_FALSE(box.isEmpty()) << "no box saying the drawing cannot be found";
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                          .match(Tool("xdotool", {"getwindowgeometry", box}));
    ASSERT_TRUE(size.hasMatch());
    // The left half of the box: its text, clear of the button on the right.
    const QRect text(Origin(box), QSize(size.captured(1).toInt() / 2, size.captured(2).toInt()));
    int lines = 0;
    ScreenShows(QStringLiteral("message-box-text.png"), [&](const QImage& shot) {
        lines = TextLinesIn(shot, text);
        return lines > 0;
    });
    EXPECT_EQ(lines, 1) << "screenshot message-box-text.png";
}

} // namespace
