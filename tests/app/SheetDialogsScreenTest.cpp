// End to end under a virtual X server: a sheet is renamed in place by a
// double click on its tab, renamed again through the tab's menu and the
// rename dialog (which refuses a name with a colon first), and copied to the
// end through the move/copy dialog. Each ends in the sheet command, seen in
// the command log, and in the tabs redrawn. Skipped where Xvfb, xdotool or
// import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/UnhurriedGestures.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace {

class SheetDialogsOnScreen : public ProgramOnScreen
{
protected:
    bool LogShows(const QString& text)
    {
        return WaitUntil([&]() { return CommandLog().contains(text); });
    }
    // The right end of the tabs' texts: the last inked pixel (a stroke or its
    // smoothed edge) along the tab row.
    int TabsEnd(const QImage& image) const
    {
        int end = -1;
        for (int y = tabRow.top(); y <= tabRow.bottom(); ++y)
            for (int x = tabRow.left(); x <= tabRow.right(); ++x)
                if (QColor(image.pixel(x, y)).lightness() < 160)
                    end = std::max(end, x);
        return end;
    }
    // Finds the tabs in a shot of the window at `origin`: they lie right under
    // the drawing's dark view, from its left edge, whose last row ends the
    // lowest long run of dark pixels in a column the drawing leaves empty
    // (below it lie the light command window, whose text makes only short
    // runs, and the status bar); its left edge ends the run of dark pixels
    // leftwards along that row (the tool bars docked left of it are light).
    // False when no view shows.
    bool FindTabs(const QImage& image, const QPoint& origin)
    {
        constexpr int kViewRun = 40;
        const auto dark = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness() < 80; };
        const int column = origin.x() + 300;
        int run = 0;
        for (int y = std::min(origin.y() + 899, image.height() - 1); y > origin.y() + 100; --y) {
            run = dark(column, y) ? run + 1 : 0;
            if (run == kViewRun) {
                const int viewBottom = y + kViewRun - 1;
                int viewLeft = column;
                while (viewLeft > origin.x() && dark(viewLeft - 1, viewBottom))
                    --viewLeft;
                tabRow = QRect(viewLeft, viewBottom + 4, 400, 16);
                sheetTab = QPoint(viewLeft + 85, viewBottom + 12);
                return true;
            }
        }
        return false;
    }
    // Opens the menu of the sheet's tab with a right click `across` pixels
    // right of the tab's middle and picks its `entry`th entry.
    void TabMenuEntry(int entry, int across)
    {
        Click(sheetTab + QPoint(across, 0), "3");
        WaitForShownWindows(2);
        for (int i = 0; i < entry; ++i)
            Tool("xdotool", {"key", "Down"});
        Tool("xdotool", {"key", "Return"});
    }
    // Focuses the dialog titled `title` once it shows; its id, empty when it never did.
    QString Dialog(const QString& title)
    {
        const QString dialog = VisibleWindow(title);
        if (!dialog.isEmpty())
            Tool("xdotool", {"windowfocus", "--sync", dialog});
        return dialog;
    }

    // Starts the program on a drawing of one line and one sheet, finds the
    // tabs under its 1200 by 900 window and waits for them; the right end of
    // their texts, or -1 when no sheet tab showed.
    int StartOnTabs(const QString& shot)
    {
        if (!UseUnhurriedGestures(*this))
            return -1;
        const QString window = StartForTyping(Write(
            QStringLiteral("work/sheets.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n"
                                                              "30\n0\n11\n100\n21\n50\n31\n0\n0\nENDSEC\n0\nEOF\n")));
        if (window.isEmpty())
            return -1;
        const QPoint origin = Origin(window);
        int end = -1;
        return ScreenShows(shot,
                           [&](const QImage& image) {
                               if (!FindTabs(image, origin))
                                   return false;
                               end = TabsEnd(image);
                               return end > 100;
                           })
                   ? end
                   : -1;
    }

    QRect tabRow;
    QPoint sheetTab;
};

TEST_F(SheetDialogsOnScreen, ASheetIsRenamedInPlaceAndByDialogAndCopiedToTheEnd)
{
    // The tabs: Model, then the drawing's one sheet.
    const int end = StartOnTabs(QStringLiteral("sheet-tabs-shot.png"));
    ASSERT_GT(end, 100) << "no sheet tab";

    // A double click puts an editor over the tab; Return renames the sheet.
    DoubleClick(sheetTab);
    Tool("xdotool", {"type", "--delay", "30", "Plan"});
    Tool("xdotool", {"key", "Return"});
    EXPECT_TRUE(LogShows(QStringLiteral("Enter sheet to rename: Layout1"))) << CommandLog().toStdString();
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new sheet name: Plan"))) << CommandLog().toStdString();
    EXPECT_TRUE(ScreenShows(QStringLiteral("sheet-renamed-in-place-shot.png"), [&](const QImage& image) {
        return TabsEnd(image) < end;
    })) << "the tab does not show the shorter name";

    // The tab's Rename entry: the dialog refuses a colon and keeps the
    // name for another try, then renames.
    TabMenuEntry(4, 0);
    QString rename = Dialog(QStringLiteral("Rename Sheet"));
    ASSERT_FALSE(rename.isEmpty()) << "no rename dialog";
    Tool("xdotool", {"key", "ctrl+a"});
    Tool("xdotool", {"type", "--delay", "30", "Floor:1"});
    Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(WaitForShownWindows(3)) << "the refused name was not reported";
    Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(WaitForShownWindows(2)) << "the dialog did not stay open";
    Tool("xdotool", {"windowfocus", "--sync", rename});
    Tool("xdotool", {"key", "ctrl+a"});
    Tool("xdotool", {"type", "--delay", "30", "Floor1"});
    Tool("xdotool", {"key", "Return"});
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new sheet name: Floor1"))) << CommandLog().toStdString();
    EXPECT_FALSE(CommandLog().contains(QStringLiteral("Floor:1")));

    // Move or Copy: "(move to end)" with "Copy sheet" ticked copies the sheet after the last.
    // The menu opened again by a click farther from the last than a double
    // click may lie: a second right click of its own, however soon it comes.
    ASSERT_TRUE(WaitForShownWindows(1));
    TabMenuEntry(5, -10);
    const QString moveCopy = Dialog(QStringLiteral("Move/Copy"));
    ASSERT_FALSE(moveCopy.isEmpty()) << "no move/copy dialog";
    const QPoint corner = Origin(moveCopy);
    Click(corner + QPoint(56, 58));  // the list's last entry, below the one sheet
    Click(corner + QPoint(17, 237)); // the check box
    Tool("xdotool", {"key", "Return"});
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new sheet name: Floor1(1)"))) << CommandLog().toStdString();
    EXPECT_TRUE(LogShows(QStringLiteral("Enter position: 2"))) << CommandLog().toStdString();
    EXPECT_TRUE(ScreenShows(QStringLiteral("sheet-copied-shot.png"), [&](const QImage& image) {
        return TabsEnd(image) > end + 40;
    })) << "no tab for the copy";
}

} // namespace

namespace {

// A name typed over a tab is checked as the rename dialog checks it, in the
// same words: a name with a character sheet names may not hold is refused,
// and the tab shows the sheet's name again.
TEST_F(SheetDialogsOnScreen, ANameTypedOverATabIsCheckedAsTheDialogChecksIt)
{
    // The tabs: Model, then the drawing's one sheet.
    ASSERT_GT(StartOnTabs(QStringLiteral("sheet-tab-before-shot.png")), 100) << "no sheet tab";
    // The sheet made current first, as the double click makes it: the
    // current tab's outline ends a pixel farther right. Its paper's light
    // ground shows near the view's left edge.
    Click(sheetTab);
    int end = -1;
    ASSERT_TRUE(ScreenShows(QStringLiteral("sheet-tab-current-shot.png"), [&](const QImage& image) {
        end = TabsEnd(image);
        return QColor(image.pixel(tabRow.left() + 8, tabRow.top() - 100)).lightness() > 200;
    })) << "the sheet did not become current";

    for (const char* name : {"Floor:1", "A<B"}) {
        SCOPED_TRACE(name);
        const qsizetype before = CommandLog().size();
        DoubleClick(sheetTab);
        Tool("xdotool", {"type", "--delay", "30", QLatin1String(name)});
        Tool("xdotool", {"key", "Return"});
        EXPECT_TRUE(WaitUntil([&] {
            return CommandLog().mid(before).contains(
                QStringLiteral("The following characters are not valid in Sheet names: <>/\\\":;?*|,=`"));
        })) << CommandLog().mid(before).toStdString();
        EXPECT_TRUE(ScreenShows(QStringLiteral("sheet-name-refused-shot.png"), [&](const QImage& image) {
            return TabsEnd(image) == end;
        })) << "the tab does not show the sheet's name again";
    }
}

} // namespace
