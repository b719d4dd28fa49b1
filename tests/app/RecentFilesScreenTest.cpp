// End to end under a virtual X server: the File menu's recent-file entries
// show their paths as they are, an "&" in a path included rather than taken
// as the mark of a shortcut (which hides it and underlines the next letter).
// Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using RecentFilesOnScreen = ProgramOnScreen;

// The right ends of the lines of dark text within `area` of `shot`, from the top.
std::vector<int> TextLineEnds(const QImage& shot, const QRect& area)
{
    std::vector<int> ends;
    int end = -1;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        int right = -1;
        for (int x = area.left(); y <= area.bottom() && x <= area.right(); ++x)
            if (shot.rect().contains(x, y) && QColor(shot.pixel(x, y)).lightness() < 110)
                right = x;
        if (right >= 0) {
            end = std::max(end, right);
        } else if (end >= 0) {
            ends.push_back(end);
            end = -1;
        }
    }
    return ends;
}

TEST_F(RecentFilesOnScreen, AnAmpersandInARecentFilesPathIsShown)
{
    // Two drawings whose names differ by seven ampersands only, both saved so
    // that they lead the recent files.
    const QString plain = Path(QStringLiteral("work/abcdefgh.dxf"));
    const QString marked = Path(QStringLiteral("work/a&b&c&d&e&f&g&h.dxf"));
    ASSERT_TRUE(RunScript(
        Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_SAVE %2\n_EXIT\n").arg(plain, marked))));
    ASSERT_TRUE(QFile::exists(marked));
    // The shipped File menu lists the recent files.
    const QString window = StartOnScreenWith({});
    ASSERT_FALSE(window.isEmpty());
    // The File menu, first on the menu bar.
    const QPoint origin = Origin(window);
    const QStringList before = ShownWindows();
    Tool("xdotool", {"mousemove", QString::number(origin.x() + 36), QString::number(origin.y() + 8)});
    ASSERT_TRUE(ClickForMenu(QStringLiteral("1"))) << "no File menu";
    QString menu;
    for (const QString& shown : ShownWindows())
        if (!before.contains(shown))
            menu = shown;
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                          .match(Tool("xdotool", {"getwindowgeometry", menu}));
    ASSERT_TRUE(size.hasMatch());
    const QRect area(Origin(menu), QSize(size.captured(1).toInt(), size.captured(2).toInt()));
    // The two recent entries are the menu's longest lines: the one whose
    // path holds the ampersands is longer by their width.
    std::vector<int> ends;
    ScreenShows(QStringLiteral("recent-files-menu.png"), [&](const QImage& shot) {
        ends = TextLineEnds(shot, area);
        return ends.size() >= 4;
    });
    ASSERT_GE(ends.size(), 4u) << "no menu lines (screenshot recent-files-menu.png)";
    std::sort(ends.begin(), ends.end(), std::greater<int>());
    // Shortcut keys (Ctrl+N, Ctrl+O ...) end together in a right-aligned
    // column, which may reach farther than the paths: those lines are left out.
    const int column = ends[0];
    if (std::count_if(ends.begin(), ends.end(), [column](int end) { return column - end <= 2; }) >= 3)
        std::erase_if(ends, [column](int end) { return column - end <= 2; });
    ASSERT_GE(ends.size(), 2u) << "no recent entries (screenshot recent-files-menu.png)";
    EXPECT_GE(ends[0] - ends[1], 25) << "the longest entries end at " << ends[0] << " and " << ends[1]
                                     << " (screenshot recent-files-menu.png)";
}

} // namespace
