// End to end under a virtual X server: the main window keeps what the user
// arranged and does what its panels promise, driven by real key presses and
// clicks and checked on the screen. A palette open at exit is back at the next
// start where it was, a palette never shown before opens wide enough to read,
// a docked panel restored from the profile follows the frame when it grows, and
// tool bars dropped into the Tool Matrix come back there in their order;
// Ctrl+9 brings back a closed command window; a click on
// the close button of a drawing that is not active makes it active and closes
// nothing; the floating options panel replaces the docked option bar, even one
// the profile remembers, and opens over the drawing area; a drawing's own
// window leaves the frame in sight; an override key applies its override
// while held, once however the key repeats. Skipped where Xvfb, xdotool or
// import is missing.
#include "profiles/CZrSettingsImpl.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/SeparateWindowsProfile.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Where the frame's parts sit on a 1200 by 900 main window, from its corner.
const QPoint kMenuBar(600, 8);
const QPoint kPaletteBody(1100, 400);
const QRect kPaletteArea(900, 60, 295, 780);
const QPoint kCommandHistory(300, 800);
const QPoint kRestoreDrawing(1168, 9);
const QRect kPaletteSelectionText(912, 88, 90, 14);
const int kFrameRight = 1199;
// The Tool Matrix's first groups from the corner of the room the tool bars
// docked on the left leave it (ViewLeft), and the grip of the first tool bar on top.
const QRect kMatrixGroups(0, 30, 170, 130);
const QPoint kFirstToolbarGrip(7, 36);
// A light colour: a panel's body, the command window's history.
bool Light(const QColor& colour)
{
    return colour.lightness() > 200;
}

class WindowArrangement : public ProgramOnScreen
{
protected:
    QImage Shot(const QString& name = QStringLiteral("arrangement-shot.png")) { return Screenshot(name); }
    bool LogShows(const QString& text)
    {
        return WaitUntil([&]() { return CommandLog().contains(text); });
    }
    QString LineDrawing(const QString& name) const
    {
        return Write(
            QStringLiteral("work/") + name,
            QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n11\n100\n21\n50\n"
                           "31\n0\n0\nENDSEC\n0\nEOF\n"));
    }
    bool FirstRun() { return RunScript(Write(QStringLiteral("work/first.scr"), QStringLiteral("_EXIT\n"))); }
    std::unique_ptr<CZrSettingsImpl> Profile() const
    {
        QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? CZrSettingsImpl::OnFile(it.next(), nullptr) : nullptr;
    }
    // Starts the program on the drawing with the command log on; the main
    // window's top-left corner, or (-1, -1) when it did not come up.
    QPoint StartWithLog(const QString& drawing)
    {
        const QString window = StartForTyping(drawing);
        if (window.isEmpty())
            return {-1, -1};
        m_window = window;
        return Origin(window);
    }
    bool Exit()
    {
        Tool("xdotool", {"windowfocus", "--sync", m_window});
        return TypeExitAndWait() && program.exitCode() == 0;
    }
    // Ends the prompt with Esc and the session with EXIT; the dock record
    // the session saved, which keeps the command window and no docked
    // option bar (empty when the run or its profile failed).
    QString DocksAfterEscapeAndExit()
    {
        Tool("xdotool", {"windowfocus", "--sync", m_window});
        Tool("xdotool", {"key", "Escape"});
        EXPECT_TRUE(Exit());
        std::unique_ptr<CZrSettingsImpl> profile = Profile();
        EXPECT_TRUE(profile);
        if (!profile)
            return {};
        const QString docks = profile->GetValue<QString>(QStringLiteral("window"), QStringLiteral("dockwidgets"));
        EXPECT_TRUE(docks.contains(QStringLiteral("CommandWindow"))) << docks.toStdString();
        EXPECT_FALSE(docks.contains(QStringLiteral("OptionToolBar"))) << docks.toStdString();
        return docks;
    }
    // A first run, then a session on a line drawing NAME that ends by typed
    // EXIT, so the profile holds what a session saves; the drawing, or none
    // when a step failed.
    QString DrawingAfterASession(const QString& name)
    {
        const QString drawing = LineDrawing(name);
        if (!FirstRun() || StartWithLog(drawing) == QPoint(-1, -1) || !Exit())
            return {};
        return drawing;
    }
    // The share of the pixels in `area` that two pictures have alike.
    static double Alike(const QImage& a, const QImage& b, const QRect& area) { return Alike(a, area, b, area); }
    // The same for `inA` of one picture and the area as large at `inB`'s
    // corner of the other.
    static double Alike(const QImage& a, const QRect& inA, const QImage& b, const QRect& inB)
    {
        const QPoint offset = inB.topLeft() - inA.topLeft();
        int same = 0;
        for (int y = inA.top(); y <= inA.bottom(); ++y)
            for (int x = inA.left(); x <= inA.right(); ++x)
                same += a.pixel(x, y) == b.pixel(QPoint(x, y) + offset);
        return double(same) / double(inA.width() * inA.height());
    }
    static bool IsLight(const QImage& image, const QPoint& at) { return QColor(image.pixel(at)).lightness() > 200; }
    static bool IsDark(const QImage& image, const QPoint& at) { return QColor(image.pixel(at)).lightness() < 80; }
    static bool HasDark(const QImage& image, const QRect& area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (IsDark(image, QPoint(x, y)))
                    return true;
        return false;
    }
    // The palette is open and filled: its body is drawn and its selection box
    // names what it shows (it fills in after the dock appears).
    static bool PaletteFilled(const QImage& image, const QPoint& origin);
    // Waits for the palette to open; `shown` keeps the last shot. The palette
    // fills in and lays itself out in steps after the dock appears, so the
    // picture kept is one the next shot shows unchanged.
    bool PaletteSettles(const QString& name, const QPoint& origin, QImage& shown)
    {
        const QRect area = kPaletteArea.translated(origin);
        return ScreenShows(name, [&](const QImage& image) {
            const bool settled = !shown.isNull() && Alike(shown, image, area) == 1.0;
            shown = image;
            return settled && PaletteFilled(image, origin);
        });
    }
    // Where the dark view begins along a row across its middle, right of the
    // tool bars docked on the left: a panel docked on the left starts there.
    // -1 when no view shows.
    int ViewLeft(const QPoint& origin)
    {
        int left = -1;
        ScreenShows(QStringLiteral("view-left-shot.png"), [&](const QImage& image) {
            for (left = origin.x(); left < origin.x() + 400; ++left)
                if (IsDark(image, QPoint(left, origin.y() + 400)))
                    return true;
            left = -1;
            return false;
        });
        return left;
    }
    // The close button on the docked command window's title bar, found in a
    // shot rather than at a fixed place: the dock's height comes from the
    // profile and the fonts it was measured in, so the bar moves up or down.
    // Up from the history the first row of one grey across is the history's
    // frame; the bar lies just above it, and its last glyph on the right is
    // the close button's cross. (-1, -1) when no such bar shows.
    static QPoint CommandWindowCloseIn(const QImage& image, const QPoint& origin)
    {
        const auto frameRow = [&](int y) {
            const QRgb grey = image.pixel(origin.x() + 400, y);
            if (QColor(grey).lightness() > 230)
                return false;
            for (int x = origin.x() + 400; x <= origin.x() + 1100; ++x)
                if (image.pixel(x, y) != grey)
                    return false;
            return true;
        };
        int frame = origin.y() + kCommandHistory.y();
        while (frame > origin.y() + kCommandHistory.y() - 200 && !frameRow(frame))
            --frame;
        const auto ink = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness() < 150; };
        const int barTop = frame - 20;
        int right = -1;
        for (int x = origin.x() + kFrameRight; x > origin.x() + 1100 && right < 0; --x)
            for (int y = barTop; y < frame && right < 0; ++y)
                if (ink(x, y))
                    right = x;
        if (!frameRow(frame) || right < 0)
            return {-1, -1};
        // The middle of the cross's ink in a column a little left of its right end.
        const int column = right - 3;
        int top = -1;
        int bottom = -1;
        for (int y = barTop; y < frame; ++y)
            if (ink(column, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        return top < 0 ? QPoint(-1, -1) : QPoint(column, (top + bottom) / 2);
    }
    // Where the view's dark ground begins along the row 400 below `origin`:
    // the first column of 20 dark ones in a row (an icon's strokes on the
    // tool bars docked left are thinner); -1 when none is within 400.
    static int ViewEdgeIn(const QImage& image, const QPoint& origin)
    {
        int run = 0;
        for (int x = origin.x(); x < origin.x() + 400; ++x) {
            run = IsDark(image, QPoint(x, origin.y() + 400)) ? run + 1 : 0;
            if (run == 20)
                return x - 19;
        }
        return -1;
    }
    // The grip of the last tool bar on the top row, in a shot of the frame
    // at `origin`: a little left of its first button's icon, whose ink ends
    // the row.
    static QPoint LastTopToolbarGrip(const QImage& image, const QPoint& origin)
    {
        const auto inked = [&](int x) {
            for (int y = origin.y() + 25; y <= origin.y() + 48; ++y)
                if (QColor(image.pixel(x, y)).lightness() < 170)
                    return true;
            return false;
        };
        int x = origin.x() + kFrameRight - 1;
        while (x > origin.x() && !inked(x))
            --x;
        // Leftwards across the icon, whose strokes leave gaps of a few columns.
        for (int gap = 0; x > origin.x() && gap <= 3; --x)
            gap = inked(x - 1) ? 0 : gap + 1;
        return QPoint(x - 12, origin.y() + 36);
    }
    // Opens the frame's menu over its menu bar and picks the entry `downs`
    // steps down: 1 the palette, 5 the Tool Matrix (after the Layers panel,
    // the command window and the option bar). False when no menu came.
    bool PickFromFrameMenu(const QPoint& origin, int downs)
    {
        const QImage before = Shot();
        const QRect menu = QRect(kMenuBar + QPoint(10, 15), QSize(120, 40)).translated(origin);
        Click(origin + kMenuBar, "3");
        if (!ScreenShows(QStringLiteral("frame-menu-shot.png"),
                         [&](const QImage& image) { return Alike(before, image, menu) < 0.8; }))
            return false;
        for (int i = 0; i < downs; ++i)
            Tool("xdotool", {"key", "Down"});
        Tool("xdotool", {"key", "Return"});
        return true;
    }
    // The first column left of `from` along its row where `inside` no longer
    // holds, or the first to its right when `step` is 1.
    static int Edge(const QImage& image, QPoint from, int step, const std::function<bool(const QColor&)>& inside)
    {
        while (from.x() > 0 && from.x() < image.width() - 1 && inside(image.pixelColor(from)))
            from.rx() += step;
        return from.x();
    }
    // The leftmost and rightmost dark pixels in `area`; (-1, -1) when none.
    static std::pair<int, int> DarkSpan(const QImage& image, const QRect& area)
    {
        std::pair<int, int> span(-1, -1);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (IsDark(image, QPoint(x, y))) {
                    span.first = span.first < 0 ? x : std::min(span.first, x);
                    span.second = std::max(span.second, x);
                }
        return span;
    }
    // Drags with the left button from `from` to `to` in small steps, as a
    // hand would, each step taken by the server before the next.
    void Drag(const QPoint& from, const QPoint& to)
    {
        MoveTo(from);
        Tool("xdotool", {"mousedown", "1"});
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i)
            MoveTo(from + (to - from) * i / kSteps);
        Tool("xdotool", {"mouseup", "1"});
    }

    QString m_window;
};

bool WindowArrangement::PaletteFilled(const QImage& image, const QPoint& origin)
{
    return IsLight(image, origin + kPaletteBody) && HasDark(image, kPaletteSelectionText.translated(origin));
}

TEST_F(WindowArrangement, APaletteOpenAtExitComesBackWhereItWas)
{
    ASSERT_TRUE(FirstRun());
    const QString drawing = LineDrawing(QStringLiteral("palette.dxf"));
    const QPoint origin = StartWithLog(drawing);
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    // The palette is the first entry of the frame's menu.
    ASSERT_TRUE(PickFromFrameMenu(origin, 1)) << "no menu popped up";
    QImage shown;
    ASSERT_TRUE(PaletteSettles(QStringLiteral("palette-shown-shot.png"), origin, shown)) << "the palette did not open";
    ASSERT_TRUE(Exit());
    const QRect area = kPaletteArea.translated(origin);
    // The workspace remembers the palette as shown.
    const QRegularExpression record(QStringLiteral("<window object_name=\"PropertyWindow\"[^>]*visible=\"1\""));
    EXPECT_TRUE(record.match(ProfileFile(QStringLiteral("Workspace.xml"))).hasMatch());

    // With no window manager to draw a title bar, a window restored at the
    // top of the screen comes back a title bar lower: the palette is looked
    // for where it was in the window.
    const QPoint originAgain = StartWithLog(drawing);
    ASSERT_NE(originAgain, QPoint(-1, -1));
    const QRect areaAgain = kPaletteArea.translated(originAgain);
    QImage again;
    EXPECT_TRUE(ScreenShows(QStringLiteral("palette-again-shot.png"), [&](const QImage& image) {
        again = image;
        return PaletteFilled(image, originAgain) && Alike(shown, area, image, areaAgain) > 0.9;
    })) << "the palette is gone at the next start";
    EXPECT_GT(Alike(shown, area, again, areaAgain), 0.9) << "the palette is not where it was";
    EXPECT_TRUE(Exit());
}

// The first run is a script: the palette's record is saved while it was never
// shown, so it holds no size the palette was laid out at.
TEST_F(WindowArrangement, APaletteNeverShownOpensWideEnoughToReadItsValues)
{
    ASSERT_TRUE(FirstRun());
    const QPoint origin = StartWithLog(LineDrawing(QStringLiteral("fresh.dxf")));
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    ASSERT_TRUE(PickFromFrameMenu(origin, 1)) << "no menu popped up";
    QImage shown;
    ASSERT_TRUE(PaletteSettles(QStringLiteral("fresh-palette-shot.png"), origin, shown)) << "the palette did not open";
    // Its left edge is where the drawing area's dark ends along a row of its body.
    const int left = Edge(shown, origin + kPaletteBody, -1, Light);
    EXPECT_GE(origin.x() + kFrameRight - left, 250) << "the palette opened squashed";
    // "No Selection" is read whole in its box, not cut to its first letters.
    const auto [first, last] = DarkSpan(shown, kPaletteSelectionText.translated(origin));
    EXPECT_GE(last - first, 60) << "the palette's selection box is cut short";
    EXPECT_TRUE(Exit());
}

// A second start restores the command window from the profile; the frame
// made 300 pixels wider widens it as much, as it does on the first start.
TEST_F(WindowArrangement, ARestoredCommandWindowFollowsTheFrameWhenItGrows)
{
    const QString drawing = DrawingAfterASession(QStringLiteral("grow.dxf"));
    ASSERT_FALSE(drawing.isEmpty()) << "the first sessions did not run to their end";
    {
        std::unique_ptr<CZrSettingsImpl> profile = Profile();
        ASSERT_TRUE(profile);
        ASSERT_FALSE(profile->GetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("CommandWindow")).isEmpty())
            << "the command window's record was not saved";
    }

    const QPoint origin = StartWithLog(drawing);
    ASSERT_NE(origin, QPoint(-1, -1));
    // The right end of the command window's history along one of its rows.
    const auto historyRight = [&](const QImage& image) {
        const QPoint at = origin + kCommandHistory;
        return Light(image.pixelColor(at)) ? Edge(image, at, 1, Light) : -1;
    };
    const auto settledAt = [&](const char* name, int frameWidth, int& right) {
        Tool("xdotool", {"windowsize", "--sync", m_window, QString::number(frameWidth), "900"});
        int previous = -2;
        return ScreenShows(QString::fromLatin1(name), [&](const QImage& image) {
            right = historyRight(image);
            const bool settled = right == previous && right > origin.x();
            previous = right;
            return settled && std::abs(right - (origin.x() + frameWidth)) < 40;
        });
    };
    int narrow = -1;
    int wide = -1;
    EXPECT_TRUE(settledAt("frame-narrow-shot.png", 900, narrow)) << "the command window ends at " << narrow;
    EXPECT_TRUE(settledAt("frame-wide-shot.png", 1200, wide)) << "the command window ends at " << wide;
    EXPECT_NEAR(wide - narrow, 300, 20) << "the command window did not grow with the frame";
    EXPECT_TRUE(Exit());
}

// Two tool bars dragged into the Tool Matrix by hand, Standard before Mine,
// are there again in that order at the next start.
TEST_F(WindowArrangement, ToolBarsDroppedIntoTheToolMatrixComeBackThereInTheirOrder)
{
    ASSERT_TRUE(FirstRun());
    ASSERT_TRUE(EditMainCustomisation(
        {{"            </toolbar>\n        </toolbars>",
          "            </toolbar>\n            <toolbar UID=\"TB_MINE\" name=\"Mine\" definition_ref=\"\" "
          "on_by_default=\"true\" movable=\"true\" orientation=\"4\" rows=\"1\" dock_row=\"0\" "
          "dock_column=\"1\">\n                <toolbar UID=\"TTB_MINE_UNDO\" name=\"Undo\" "
          "definition_ref=\"ID_U\"/>\n            </toolbar>\n        </toolbars>"}}));
    const QString drawing = LineDrawing(QStringLiteral("matrix.dxf"));
    const QPoint origin = StartWithLog(drawing);
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    // Mine goes on top beside Standard; the Tool Matrix is the frame menu's fifth entry.
    TypeLine("_TOOLBARS");
    TypeLine("Mine");
    TypeLine("_Show");
    const int left = ViewLeft(origin);
    ASSERT_GE(left, origin.x()) << "no view";
    const QPoint matrix(left, origin.y());
    const QRect groups = kMatrixGroups.translated(matrix);
    QImage last = Shot();
    ASSERT_TRUE(PickFromFrameMenu(origin, 5)) << "no menu popped up";
    // The panel changed and has settled: the next shot shows it unchanged
    // and, where a drop was, the dragged bar floats no more (a busy program
    // shows the bar floating along the drag until it takes the drop).
    const QRect panel = QRect(0, 30, 170, 250).translated(matrix);
    const auto changed = [&](const char* name, const QPoint& dropped) {
        const QImage before = last;
        const QRect dropPlace = QRect(dropped - QPoint(30, 12), QSize(60, 24)).translated(matrix);
        return ScreenShows(QString::fromLatin1(name), [&](const QImage& image) {
            const bool settled = Alike(last, image, panel) == 1.0;
            last = image;
            // A group is a few rows of the panel: a small share of its pixels.
            const bool groupsChanged = settled && Alike(before, image, groups) < 0.98;
            QImage ground(dropPlace.size(), QImage::Format_RGB32);
            ground.fill(image.pixel(dropPlace.topLeft()));
            return groupsChanged && (dropped.isNull() || Alike(image, dropPlace, ground, ground.rect()) == 1.0);
        });
    };
    ASSERT_TRUE(changed("matrix-shown-shot.png", QPoint())) << "the Tool Matrix did not open";
    // Each drag takes a tool bar on top by its grip: Standard, the first, onto
    // the empty panel, then Mine, shown last and so the last on the row, well
    // below Standard's group.
    Drag(origin + kFirstToolbarGrip, matrix + QPoint(85, 125));
    ASSERT_TRUE(changed("matrix-standard-shot.png", QPoint(85, 125))) << "Standard did not land in the Tool Matrix";
    Drag(LastTopToolbarGrip(last, origin), matrix + QPoint(85, 205));
    ASSERT_TRUE(changed("matrix-mine-shot.png", QPoint(85, 205))) << "Mine did not land in the Tool Matrix";
    const QImage before = last;
    ASSERT_TRUE(Exit());

    std::unique_ptr<CZrSettingsImpl> profile = Profile();
    ASSERT_TRUE(profile);
    for (const auto& [uid, index] : {std::pair{"TB_STANDARD", 0}, std::pair{"TB_MINE", 1}}) {
        const QString group = QStringLiteral("preferences_matrixtoolbar/toolbars/") + QLatin1String(uid);
        EXPECT_EQ(profile->GetValue<int>(group, QStringLiteral("index")), index) << uid;
        EXPECT_EQ(profile->GetValue<int>(group, QStringLiteral("visible")), 1) << uid;
    }
    profile.reset();

    const QPoint originAgain = StartWithLog(drawing);
    ASSERT_NE(originAgain, QPoint(-1, -1));
    // The Tool Matrix shows at once now, so the view begins right of it: the
    // tool bars on the left are as wide as before.
    const QRect groupsAgain = kMatrixGroups.translated(matrix - origin + originAgain);
    EXPECT_TRUE(ScreenShows(QStringLiteral("matrix-again-shot.png"), [&](const QImage& image) {
        return Alike(before, groups, image, groupsAgain) > 0.97;
    })) << "the Tool Matrix does not show Standard and Mine as they were";
    EXPECT_TRUE(Exit());
}

// A tool bar in the Tool Matrix is not lost when the user closes the panel:
// shown again by name while the panel is closed, it leaves the panel and
// shows in the window at once, docked where its item places it (or floating).
// One left in the closed panel at exit is in it again at the next start, and
// shown by name there it shows in the window as well.
TEST_F(WindowArrangement, ToolBarsOfAClosedToolMatrixShowInTheFrame)
{
    ASSERT_TRUE(FirstRun());
    const QString drawing = LineDrawing(QStringLiteral("closed-matrix.dxf"));
    QPoint origin = StartWithLog(drawing);
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    // Standard begins the row of tool bars on top. The row is full (its last
    // tool bar ends in an extension button), so whether Standard is in it
    // shows where the row begins, not where it ends.
    const QRect standardButtons(QPoint(0, 26), QSize(170, 20));
    const QPoint firstOrigin = origin;
    QImage withStandard;
    ASSERT_TRUE(ScreenShows(QStringLiteral("top-row-shot.png"), [&](const QImage& image) {
        const QRect area = standardButtons.translated(origin);
        const bool settled = !withStandard.isNull() && Alike(withStandard, image, area) == 1.0;
        withStandard = image;
        return settled && HasDark(image, area);
    })) << "no tool bars on top";
    const auto standardOnTop = [&](const QImage& image) {
        return Alike(withStandard, standardButtons.translated(firstOrigin), image, standardButtons.translated(origin)) >
               0.97;
    };
    const auto floatingStandard = [&] {
        return Tool("xdotool", {"search", "--onlyvisible", "--name", "^Standard$"}).section(QLatin1Char('\n'), 0, 0);
    };
    const auto standardShown = [&](const QString& name) {
        return ScreenShows(
            name, [&](const QImage& image) { return standardOnTop(image) || !floatingStandard().trimmed().isEmpty(); });
    };
    // Opens the panel, drags Standard in by the grip at `grip`, closes the
    // panel. The drop is judged on a panel the next shot shows unchanged.
    const auto intoClosedMatrix = [&](const QPoint& grip, const QString& name) {
        const int left = ViewEdgeIn(Shot(), origin);
        if (left < origin.x() || !PickFromFrameMenu(origin, 5) ||
            !ScreenShows(name + QStringLiteral("-open.png"),
                         [&](const QImage& image) { return ViewEdgeIn(image, origin) > left + 50; }))
            return false;
        const QRect groups = kMatrixGroups.translated(left, origin.y());
        Drag(grip, QPoint(left, origin.y()) + QPoint(85, 125));
        QImage last;
        if (!ScreenShows(name + QStringLiteral("-in.png"), [&](const QImage& image) {
                const bool settled = !last.isNull() && Alike(last, image, groups) == 1.0;
                last = image;
                return settled && !standardOnTop(image) && floatingStandard().trimmed().isEmpty();
            }))
            return false;
        return PickFromFrameMenu(origin, 5) &&
               ScreenShows(name + QStringLiteral("-closed.png"), [&](const QImage& image) {
                   const int now = ViewEdgeIn(image, origin);
                   return now >= 0 && now < left + 50;
               });
    };
    const auto showStandardByName = [&] {
        TypeLine("_TOOLBARS");
        TypeLine("Standard");
        TypeLine("_Show");
    };
    const QString matrixEntry = QStringLiteral("preferences_matrixtoolbar/toolbars/TB_STANDARD");

    ASSERT_TRUE(intoClosedMatrix(origin + kFirstToolbarGrip, QStringLiteral("matrix-first")))
        << "Standard did not go into the Tool Matrix, or the panel did not close";
    showStandardByName();
    EXPECT_TRUE(standardShown(QStringLiteral("standard-shown-shot.png")))
        << "_TOOLBARS Standard _Show left it in the closed Tool Matrix";
    // Into the closed panel again, and left there at exit: taken by the grip
    // of its floating window, or on top where it began.
    const QString floating = floatingStandard().trimmed();
    const QPoint grip = floating.isEmpty() ? origin + kFirstToolbarGrip : Origin(floating) + QPoint(6, 16);
    ASSERT_TRUE(intoClosedMatrix(grip, QStringLiteral("matrix-again")))
        << "Standard did not go into the Tool Matrix a second time, or the panel did not close";
    ASSERT_TRUE(Exit());
    {
        std::unique_ptr<CZrSettingsImpl> profile = Profile();
        ASSERT_TRUE(profile);
        EXPECT_TRUE(profile->HasGroup(matrixEntry)) << "the Tool Matrix's Standard was not kept";
    }

    // The next start: Standard is in the closed panel, not in the window;
    // shown by name it leaves the panel for the window.
    origin = StartWithLog(drawing);
    ASSERT_NE(origin, QPoint(-1, -1));
    QImage restarted;
    EXPECT_TRUE(ScreenShows(QStringLiteral("restart-top-row-shot.png"), [&](const QImage& image) {
        const QRect area = standardButtons.translated(origin);
        const bool settled = !restarted.isNull() && Alike(restarted, image, area) == 1.0;
        restarted = image;
        return settled && HasDark(image, area) && !standardOnTop(image) && floatingStandard().trimmed().isEmpty();
    })) << "Standard left in the closed Tool Matrix is in the window after a restart";
    showStandardByName();
    EXPECT_TRUE(standardShown(QStringLiteral("restart-standard-shown-shot.png")))
        << "after a restart _TOOLBARS Standard _Show left it in the closed Tool Matrix";
    ASSERT_TRUE(Exit());
    std::unique_ptr<CZrSettingsImpl> profile = Profile();
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->HasGroup(matrixEntry));
}

TEST_F(WindowArrangement, CtrlNineBringsBackTheClosedCommandWindow)
{
    ASSERT_TRUE(FirstRun());
    const QPoint origin = StartWithLog(LineDrawing(QStringLiteral("keys.dxf")));
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    QPoint close(-1, -1);
    ASSERT_TRUE(ScreenShows(QStringLiteral("command-window-shot.png"), [&](const QImage& image) {
        close = CommandWindowCloseIn(image, origin);
        return IsLight(image, origin + kCommandHistory) && close != QPoint(-1, -1);
    })) << "no command window with a title bar shows";
    // Its close button asks first; the answer Yes closes it.
    Click(close);
    const QString question = VisibleWindow(QStringLiteral("Close Command Window"));
    ASSERT_FALSE(question.isEmpty()) << "closing the command window asked nothing";
    Tool("xdotool", {"windowfocus", "--sync", question});
    Tool("xdotool", {"key", "y"});
    ASSERT_TRUE(ScreenShows(QStringLiteral("command-window-closed-shot.png"), [&](const QImage& image) {
        return IsDark(image, origin + kCommandHistory);
    })) << "the command window did not close";

    Tool("xdotool", {"windowfocus", "--sync", m_window});
    Tool("xdotool", {"key", "ctrl+9"});
    EXPECT_TRUE(ScreenShows(QStringLiteral("command-window-back-shot.png"), [&](const QImage& image) {
        return IsLight(image, origin + kCommandHistory);
    })) << "Ctrl+9 did not bring the command window back";
    TypeLine("SETVAR USERI1 7");
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for USERI1"))) << "the command window takes no typing";
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("\"Command Window\" palette closed")));
    EXPECT_TRUE(Exit());
}

TEST_F(WindowArrangement, TheCloseButtonOfADrawingNotActiveMakesItActiveAndClosesNothing)
{
    ASSERT_TRUE(FirstRun());
    const QPoint origin = StartWithLog(LineDrawing(QStringLiteral("first.dxf")));
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    TypeLine("SETVAR FILEDIA 0");
    ASSERT_TRUE(TypeOpenLine(LineDrawing(QStringLiteral("second.dxf"))));
    ASSERT_TRUE(WaitUntil([&]() {
        return Tool("xdotool", {"getwindowname", m_window}).contains(QStringLiteral("second.dxf"));
    })) << "the second drawing did not open";
    // Both drawings out of the maximised layout: the first lies behind the
    // second, its title bar and close button uncovered along its top.
    Click(origin + kRestoreDrawing);
    // The grey of the drawing area behind the drawings.
    const auto background = [](const QColor& c) {
        return c.red() == c.green() && c.green() == c.blue() && std::abs(c.red() - 159) <= 3;
    };
    const int right = origin.x() + 1190;
    // The drawings are measured once they rest: the area may show while they
    // are still being moved into place, and a click where one was misses it.
    const QRect titles(origin + QPoint(0, 30), QSize(1200, 300));
    int areaTop = -1;
    QImage laidOut;
    ASSERT_TRUE(ScreenShows(QStringLiteral("drawings-cascaded-shot.png"), [&](const QImage& image) {
        const bool resting = !laidOut.isNull() && Alike(laidOut, image, titles) == 1.0;
        laidOut = image;
        areaTop = -1;
        for (int y = origin.y() + 30; y < origin.y() + 300 && areaTop < 0; ++y)
            if (background(image.pixelColor(right, y)))
                areaTop = y;
        return resting && areaTop >= 0;
    })) << "the drawings were not laid out side by side";
    // The right edge of a drawing's frame along a row: the first pixel, from
    // the right, that is not the drawing area.
    const auto edge = [&](const QImage& image, int y) {
        int x = right;
        while (x > origin.x() && background(image.pixelColor(x, y)))
            --x;
        return x;
    };
    const int firstTitleRow = areaTop + 10;
    const int secondTitleRow = areaTop + 40;
    const int firstRight = edge(laidOut, firstTitleRow);
    ASSERT_GT(edge(laidOut, secondTitleRow), firstRight) << "the second drawing does not lie beside the first";
    const QPoint firstTitle((origin.x() + firstRight) / 2, firstTitleRow);
    const QColor before = laidOut.pixelColor(firstTitle);

    Click(QPoint(firstRight - 13, firstTitleRow));
    // Its title bar takes the active colour; the second drawing, behind it
    // now, still reaches out beside it.
    EXPECT_TRUE(ScreenShows(QStringLiteral("drawing-activated-shot.png"), [&](const QImage& image) {
        const QColor title = image.pixelColor(firstTitle);
        return title.blue() > title.red() + 60 && title != before;
    })) << "the drawing did not become active";
    const QImage after = Shot(QStringLiteral("drawing-activated-shot.png"));
    EXPECT_EQ(edge(after, firstTitleRow), firstRight) << "the drawing closed";
    EXPECT_GT(edge(after, secondTitleRow), firstRight) << "the other drawing closed";
    EXPECT_TRUE(Exit());
}

TEST_F(WindowArrangement, TheFloatingOptionsPanelReplacesTheDockedOptionBar)
{
    ASSERT_TRUE(FirstRun());
    {
        // A profile that chose the floating panel before the frame ever docked the bar.
        std::unique_ptr<CZrSettingsImpl> profile = Profile();
        ASSERT_TRUE(profile);
        profile->SetValue<int>(QStringLiteral("preferences_display"), QStringLiteral("OptionsToolbarMode"), 1);
        profile->RemoveGroup(QStringLiteral("window"));
        ASSERT_TRUE(profile->Sync());
    }
    const QPoint origin = StartWithLog(LineDrawing(QStringLiteral("options.dxf")));
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    TypeLine("_ZOOM");
    // The prompt's options show in a window of their own, outside the frame.
    const QString panel = VisibleWindow(QStringLiteral("Options"));
    ASSERT_FALSE(panel.isEmpty()) << "no floating options panel";
    const QPoint corner = Origin(panel);
    const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto size = geometry.match(Tool("xdotool", {"getwindowgeometry", panel}));
    ASSERT_TRUE(size.hasMatch());
    const QRect area(corner, QSize(size.captured(1).toInt(), size.captured(2).toInt()));
    // Its title and, below it, each of "_ZOOM"'s three options: four lines of text.
    EXPECT_TRUE(ScreenShows(QStringLiteral("options-panel-shot.png"), [&](const QImage& image) {
        int lines = 0;
        bool inLine = false;
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
            bool text = false;
            for (int x = area.left() + 2; x < area.right() - 20 && x < image.width() && !text; ++x)
                text = IsDark(image, QPoint(x, y));
            lines += text && !inLine;
            inLine = text;
        }
        return lines >= 4;
    })) << "the panel does not show the prompt's options";
    const QString docks = DocksAfterEscapeAndExit();
    EXPECT_FALSE(docks.contains(QStringLiteral("OptionsWidget"))) << docks.toStdString();
}

// The floating panel chosen after the frame had docked the option bar: the
// docked bar's record goes, and the panel opens over the drawing area, not at
// the screen's corner over the menus.
TEST_F(WindowArrangement, ChoosingTheFloatingOptionsPanelLaterDropsTheDockedBarsRecord)
{
    const QString drawing = DrawingAfterASession(QStringLiteral("later.dxf"));
    ASSERT_FALSE(drawing.isEmpty()) << "the first sessions did not run to their end";
    {
        std::unique_ptr<CZrSettingsImpl> profile = Profile();
        ASSERT_TRUE(profile);
        ASSERT_TRUE(profile->GetValue<QString>(QStringLiteral("window"), QStringLiteral("dockwidgets"))
                        .contains(QStringLiteral("OptionToolBar")));
        profile->SetValue<int>(QStringLiteral("preferences_display"), QStringLiteral("OptionsToolbarMode"), 1);
        ASSERT_TRUE(profile->Sync());
    }
    const QPoint origin = StartWithLog(drawing);
    ASSERT_NE(origin, QPoint(-1, -1));
    TypeLine("_ZOOM");
    const QString panel = VisibleWindow(QStringLiteral("Options"));
    ASSERT_FALSE(panel.isEmpty()) << "no floating options panel";
    // Below the menu bar and the tool bars, inside the frame: over the
    // drawing area's corner.
    const QPoint corner = Origin(panel) - origin;
    EXPECT_GE(corner.y(), 50) << "the panel lies over the menus";
    EXPECT_TRUE(QRect(0, 0, 1200, 900).contains(corner)) << "the panel lies outside the frame";
    EXPECT_TRUE(ScreenShows(QStringLiteral("options-later-shot.png"), [&](const QImage& image) {
        // The drawing area's dark shows just above the panel.
        return IsDark(image, origin + corner + QPoint(20, -4));
    })) << "the panel is not over the drawing area";
    DocksAfterEscapeAndExit();
    std::unique_ptr<CZrSettingsImpl> profile = Profile();
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->HasKey(QStringLiteral("window"), QStringLiteral("OptionToolBar")));
}

// With drawings in windows of their own, the frame keeps the menus and tool
// bars: the drawing's window opens below it, and the menu bar stays in sight.
TEST_F(WindowArrangement, InSeparateWindowsADrawingsWindowOpensBelowTheFrame)
{
    ASSERT_TRUE(FirstRunThenSeparateWindows(*this));
    StartOnDisplay({LineDrawing(QStringLiteral("apart.dxf"))});
    const QString drawingWindow = WindowNamed(QStringLiteral("apart.dxf"));
    const QString frameWindow = WindowNamed(QStringLiteral("Orvel$"));
    ASSERT_FALSE(drawingWindow.isEmpty()) << "the drawing's window did not show";
    ASSERT_FALSE(frameWindow.isEmpty()) << "the frame did not show";
    const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto rectOf = [&](const QString& window) {
        const auto size = geometry.match(Tool("xdotool", {"getwindowgeometry", window}));
        return QRect(Origin(window), QSize(size.captured(1).toInt(), size.captured(2).toInt()));
    };
    const QRect frame = rectOf(frameWindow);
    EXPECT_TRUE(WaitUntil([&] { return rectOf(drawingWindow).top() > frame.bottom(); }))
        << "the drawing's window lies over the frame";
    // The menu bar's light face along the frame's top, not the drawing's dark.
    EXPECT_TRUE(ScreenShows(QStringLiteral("apart-shot.png"), [&](const QImage& image) {
        return IsLight(image, frame.topLeft() + QPoint(frame.width() - 20, 8));
    })) << "the frame's menu bar is covered";
}

TEST_F(WindowArrangement, AnOverrideKeyAppliesItsOverrideWhileHeld)
{
    ASSERT_TRUE(FirstRun());
    ASSERT_TRUE(EditMainCustomisation(
        {{"<temp_override_keys/>",
          "<temp_override_keys><key uid=\"TOK_1\" name=\"Ortho while held\" description=\"\" accelerator=\"F12\" "
          "macrodown=\"_SETVAR ORTHOMODE 1\" macroup=\"_SETVAR ORTHOMODE 0\"/></temp_override_keys>"}}));

    const QPoint origin = StartWithLog(LineDrawing(QStringLiteral("override.dxf")));
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";
    // Held, the key turns Ortho on; let go, it turns it off again.
    Tool("xdotool", {"keydown", "F12"});
    EXPECT_TRUE(LogShows(QStringLiteral("Enter new value for ORTHOMODE <0>: 1"))) << CommandLog().toStdString();
    const qsizetype held = CommandLog().size();
    Tool("xdotool", {"keyup", "F12"});
    EXPECT_TRUE(WaitUntil([&]() {
        return CommandLog().mid(held).contains(QStringLiteral("Enter new value for ORTHOMODE <1>: 0"));
    })) << CommandLog().toStdString();
    EXPECT_TRUE(Exit());
}

// Held, the key repeats: the display sends more presses of it, each after a
// release of its own, while the user never let go. The override still goes
// on once and off once.
TEST_F(WindowArrangement, AHeldOverrideKeyRunsItsMacrosOnceWhateverTheRepeat)
{
    ASSERT_TRUE(FirstRun());
    ASSERT_TRUE(EditMainCustomisation(
        {{"<temp_override_keys/>",
          "<temp_override_keys><key uid=\"TOK_1\" name=\"Ortho while held\" description=\"\" accelerator=\"F12\" "
          "macrodown=\"_SETVAR ORTHOMODE 1\" macroup=\"_SETVAR ORTHOMODE 0\"/></temp_override_keys>"}}));
    const QPoint origin = StartWithLog(LineDrawing(QStringLiteral("held.dxf")));
    ASSERT_NE(origin, QPoint(-1, -1)) << "the program did not take the keyboard";

    // A press of a key that is down already is a repeat to the X server.
    Tool("xdotool", {"keydown", "F12", "keydown", "F12", "keydown", "F12", "keydown", "F12", "keyup", "F12"});
    const QString on = QStringLiteral("Enter new value for ORTHOMODE <0>: 1");
    const QString off = QStringLiteral("Enter new value for ORTHOMODE <1>: 0");
    ASSERT_TRUE(LogShows(off)) << CommandLog().toStdString();
    // Every key before the line below has been taken once the line shows.
    ASSERT_TRUE(TypeLine("SETVAR USERI1 3"));
    const QString log = CommandLog();
    EXPECT_EQ(log.count(on), 1) << log.toStdString();
    EXPECT_EQ(log.count(off), 1) << log.toStdString();
    EXPECT_TRUE(Exit());
}

} // namespace
