// End-to-end under a virtual X server: the status bar follows the view
// variables at once. Its model/paper button reads the same in the Model tab
// and in a sheet's viewport (model space either way) and differently on a
// sheet's paper; a click on it on a sheet goes from the paper into a viewport
// and back. A grid switched on in the middle of a command shows on its
// toggle before the command ends. Skipped where Xvfb, xdotool or import is
// missing.
#include "tests/input/TwoViewportSheet.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QThread>

#include <utility>

namespace {

class ModelSheetButton : public TwoViewportSheet
{
protected:
    // The bottom strip of the main window, where the status bar is.
    QImage StatusStrip(const QString& window)
    {
        const QString geometry = Tool("xdotool", {"getwindowgeometry", "--shell", window});
        int x = 0, y = 0, width = 0, height = 0;
        for (const QString& line : geometry.split(QLatin1Char('\n'))) {
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QLatin1String("X=")))
                x = value;
            else if (line.startsWith(QLatin1String("Y=")))
                y = value;
            else if (line.startsWith(QLatin1String("WIDTH=")))
                width = value;
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                height = value;
        }
        stripOrigin = QPoint(x, y + height - kStripHeight);
        return Screenshot(QStringLiteral("model-sheet-button-shot.png"))
            .copy(QRect(stripOrigin, QSize(width, kStripHeight)));
    }
    // The strip from shots taken until it is `wanted`: the status bar follows
    // the program's state in its own time. The last shot's.
    template <class Wanted>
    QImage StatusStripWhen(const QString& window, Wanted wanted)
    {
        QImage strip;
        WaitUntil([&] {
            strip = StatusStrip(window);
            return wanted(strip);
        });
        return strip;
    }
    // The strip once two shots in a row show it alike: for a look the test
    // cannot foretell (the pointer resting over a button).
    QImage SteadyStatusStrip(const QString& window)
    {
        QImage last = StatusStrip(window);
        return StatusStripWhen(window, [&](const QImage& strip) { return std::exchange(last, strip) == strip; });
    }
    static bool HasToggles(const QImage& strip) { return Toggles(strip).isValid() && Toggles(strip).width() > 200; }
    // The status bar's toggles are centred in it and the model/paper button
    // ends them: the box of what differs from the bar's own ground, and the
    // button's part at its right end. A text of another width moves the whole
    // row, so buttons are compared by themselves.
    static QRect Toggles(const QImage& strip)
    {
        const QRgb ground = strip.pixel(0, strip.height() / 2);
        QRect box;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                if (strip.pixel(x, y) != ground)
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }
    static QRect ButtonIn(const QImage& strip)
    {
        const QRect toggles = Toggles(strip);
        return QRect(toggles.right() - kButtonPart, toggles.top(), kButtonPart, toggles.height());
    }
    static QImage Button(const QImage& strip) { return strip.copy(ButtonIn(strip)); }
    // Snap, Grid and Ortho at the left end of the toggles.
    static QImage FirstGroup(const QImage& strip)
    {
        const QRect toggles = Toggles(strip);
        return strip.copy(toggles.left(), toggles.top(), kFirstGroupWidth, toggles.height());
    }

    static constexpr int kStripHeight = 28;
    static constexpr int kButtonPart = 44;
    static constexpr int kFirstGroupWidth = 150;
    QPoint stripOrigin; // on the screen
};

TEST_F(ModelSheetButton, ReadsWhatIsWorkedInAndAClickGoesBetweenPaperAndViewport)
{
    const QString input = WriteTwoViewportSheet();
    ASSERT_FALSE(input.isEmpty());
    const QString window = StartForTyping(input);
    ASSERT_FALSE(window.isEmpty());
    TypeLine("_.SHEET_CONTROL _ACTIVATE Model");
    const QImage model = StatusStripWhen(window, [&](const QImage& strip) { return HasToggles(strip); });
    ASSERT_TRUE(HasToggles(model)) << "no status bar in the strip";

    TypeLine("_.SHEET_CONTROL _ACTIVATE Layout1");
    const QImage paper =
        StatusStripWhen(window, [&](const QImage& strip) { return !(Button(model) == Button(strip)); });
    EXPECT_FALSE(Button(model) == Button(paper))
        << "the button reads the same on the sheet's paper as in the Model tab";

    TypeLine("._MODELMODE");
    const QImage viewport =
        StatusStripWhen(window, [&](const QImage& strip) { return Button(model) == Button(strip); });
    EXPECT_TRUE(Button(model) == Button(viewport)) << "in a viewport the button does not read as in the Model tab";

    // A click on the button on the sheet: from the viewport to the paper, then
    // back into the viewport. The pointer rests over the button first (a line
    // typed after it got there is taken once the program saw it arrive).
    const QPoint at = ButtonIn(viewport).center() + stripOrigin;
    MoveTo(at);
    TypeLine("SETVAR USERI1 1");
    const QImage beforeClick = SteadyStatusStrip(window);
    Tool("xdotool", {"click", "1"});
    const QImage afterFirst =
        StatusStripWhen(window, [&](const QImage& strip) { return !(Button(beforeClick) == Button(strip)); });
    ShowCvport();
    Tool("xdotool", {"click", "1"});
    const QImage afterSecond =
        StatusStripWhen(window, [&](const QImage& strip) { return Button(beforeClick) == Button(strip); });
    ShowCvport();
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();

    const QString log = CommandLog();
    EXPECT_EQ(ShownCvportValues(log), (QStringList{"1", "2"})) << log.right(2000).toStdString();
    EXPECT_FALSE(Button(beforeClick) == Button(afterFirst)) << "the button still reads as in model space on the paper";
    EXPECT_TRUE(Button(beforeClick) == Button(afterSecond)) << "back in the viewport it reads otherwise";
}

TEST_F(ModelSheetButton, AGridSwitchedOnInsideACommandShowsAtOnce)
{
    const QString input = WriteTwoViewportSheet();
    ASSERT_FALSE(input.isEmpty());
    const QString window = StartForTyping(input);
    ASSERT_FALSE(window.isEmpty());
    TypeLine("SETVAR GRIDMODE 0");
    TypeLine("_ZOOM");
    const QImage before = SteadyStatusStrip(window);
    TypeLine("'_SETVAR GRIDMODE 1");
    const QImage during =
        StatusStripWhen(window, [&](const QImage& strip) { return !(FirstGroup(before) == FirstGroup(strip)); });
    Tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();
    const QString log = CommandLog();
    ASSERT_TRUE(log.contains(QStringLiteral("Enter new value for GRIDMODE <0>: 1"))) << log.right(2000).toStdString();
    ASSERT_TRUE(Toggles(before).isValid() && Toggles(before).width() > 200) << "no status bar in the strip";
    EXPECT_FALSE(FirstGroup(before) == FirstGroup(during)) << "the Grid toggle waits for the command to end";
}

} // namespace
