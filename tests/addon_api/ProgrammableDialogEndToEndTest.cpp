// End-to-end: the real `orvel` loads the dialog probe add-on through a -b
// script; the probe reads dialog definitions (a file with a mistake is
// refused with its line on the command line) and reaches the dialog
// positions. Under Xvfb the probe's dialog is shown as widgets, typed into
// with xdotool, looked at in a screenshot (kept beside the test's build
// files) and ended by its OK action with a status of its own. While it runs
// the frame behind it is greyed, and it is live again once the dialog ends.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

namespace {

const char* const kProbeDialog = "# the probe's dialog\n"
                                 "dialog probe label=\"Dialog probe\" {\n"
                                 "  box label=\"Drawing\" {\n"
                                 "    edit name label=\"Name:\" value=\"Alpha\" width=20\n"
                                 "    list layers label=\"Layers\" height=3\n"
                                 "    toggle snap label=\"Snap\"\n"
                                 "  }\n"
                                 "  image preview width=120 height=40\n"
                                 "  ok_cancel\n"
                                 "}\n";

class DialogProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QString Definitions() const { return Write(QStringLiteral("work/probe.dlg"), QString::fromLatin1(kProbeDialog)); }
    static QString LoadProbe()
    {
        return QStringLiteral("(princ (strcat \"load=\" (itoa (addon-load \"%1\"))))\n")
            .arg(QStringLiteral(DIALOG_PROBE_PATH));
    }
};

TEST_F(DialogProgram, DefinitionsLoadOrAreRefusedWithTheirLineAndRefusalsAnswerMinus5001)
{
    const QString good = Definitions();
    const QString bad =
        Write(QStringLiteral("work/bad.dlg"), QStringLiteral("dialog probe {\n  toggle snap checked=1\n}\n"));
    const QString script = Write(QStringLiteral("work/dialogs.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n") + LoadProbe() +
                                     QStringLiteral("(princ (strcat \"bad=\" (itoa (dialogprobe-load \"%1\"))))\n"
                                                    "(setq id (dialogprobe-load \"%2\"))\n"
                                                    "(princ (strcat \"good=\" (itoa id)))\n"
                                                    "(princ (strcat \"refusals=\" (dialogprobe-refusals id) \";\"))\n"
                                                    "_EXIT\n")
                                         .arg(bad, good));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    for (const QString& expected :
         {WithResults(QStringLiteral("load={kNormal}")), WithResults(QStringLiteral("bad={kError}")),
          bad + QStringLiteral(":2: a toggle has no attribute \"checked\""), QStringLiteral("good=1"),
          WithResults(QStringLiteral(
              "refusals={kError} {kError} 1 {kError} {kError} {kError} {kNormal} {kNormal} Alp {kNormal} {kError};"))})
        EXPECT_TRUE(log.contains(expected)) << expected.toStdString() << "\n" << log.toStdString();
}

using DialogOnScreen = ProgramOnScreenOf<DialogProgram>;

TEST_F(DialogOnScreen, TheProbesDialogShowsTakesTypedTextFiresItsActionAndEndsWithStatusTwo)
{
    const QString script =
        Write(QStringLiteral("work/show.scr"),
              QStringLiteral("SETVAR LOGFILEMODE 1\n") + LoadProbe() +
                  QStringLiteral("(princ (strcat \"shown=\" (dialogprobe-run (dialogprobe-load \"%1\")) \";\"))\n"
                                 "_EXIT\n")
                      .arg(Definitions()));
    StartOnDisplay({QStringLiteral("-b"), script});
    const QString window = WindowNamed(QStringLiteral("Dialog probe$"));
    ASSERT_FALSE(window.isEmpty()) << "the dialog never showed";
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    WaitUntil([&] { return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}) == window; });
    // The name box has the focus: its text is replaced by typing.
    Key(QStringLiteral("ctrl+a"));
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Beta")});

    // Taken again until the dialog's picture has been drawn.
    int red = 0;
    ScreenshotWhen(QStringLiteral("programmable-dialog-screenshot.png"), [&](const QImage& image) {
        red = int(
            PixelsOf(image, [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }).size());
        return red > 2000;
    });
    EXPECT_GT(red, 2000) << "the probe's red picture is on the screen";

    // Return leaves the name box (its action fires) and presses OK, whose
    // action reads the tiles and ends the dialog with 2.
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "the dialog did not end";
    EXPECT_EQ(program.exitCode(), 0);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(
        WithResults(QStringLiteral("shown=start={kNormal} status=2 action:name=Beta/2/7 read: Beta 1 1 narrow:1;"))))
        << log.toStdString();
}

// The main window started interactively, with the probe loaded from the command line.
class FrameUnderDialog : public ProgramOnScreen
{
protected:
    // Dark (text) pixels in `area` of the shot: greyed texts have none.
    static int DarkPixels(const QImage& image, const QRect& area)
    {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += QColor(image.pixel(x, y)).lightness() < 80;
        return dark;
    }
    // Whether every area shows its texts in black (true) or all greyed (false).
    bool FrameShows(bool live, const QString& name)
    {
        return ScreenShows(name, [&](const QImage& image) {
            for (const QRect& area : areas)
                if ((DarkPixels(image, area) > 20) != live)
                    return false;
            return true;
        });
    }
    std::vector<QRect> areas;
};

TEST_F(FrameUnderDialog, AnAddOnsModalDialogGreysTheFrameUntilItEnds)
{
    const QString window = StartForTyping(
        Write(QStringLiteral("work/empty.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")));
    ASSERT_FALSE(window.isEmpty());
    // The menu bar's titles, the sheet tabs and the status bar's buttons on a 1200 by 900 window.
    const QPoint origin = Origin(window);
    areas = {QRect(20, 0, 140, 18).translated(origin), QRect(0, 722, 200, 20).translated(origin),
             QRect(360, 872, 480, 20).translated(origin)};
    ASSERT_TRUE(FrameShows(true, QStringLiteral("frame-live-shot.png"))) << "the frame does not show its texts";

    ASSERT_TRUE(TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(DIALOG_PROBE_PATH))));
    const QString definitions = Write(QStringLiteral("work/probe.dlg"), QString::fromLatin1(kProbeDialog));
    Tool("xdotool",
         {"type", "--delay", "30",
          QStringLiteral("(princ (strcat \"shown=\" (dialogprobe-run (dialogprobe-load \"%1\"))))").arg(definitions)});
    Tool("xdotool", {"key", "Return"});
    const QString dialog = VisibleWindow(QStringLiteral("Dialog probe"));
    ASSERT_FALSE(dialog.isEmpty()) << "the dialog never showed";
    EXPECT_TRUE(FrameShows(false, QStringLiteral("frame-under-dialog-shot.png")))
        << "the menus, sheet tabs or status bar stay live under the dialog";

    // Cancelled, the dialog ends with status 0 and the frame takes the keyboard again.
    Tool("xdotool", {"windowfocus", "--sync", dialog});
    Tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] {
        return CommandLog().contains(WithResults(QStringLiteral("shown=start={kNormal} status=0")));
    })) << CommandLog().toStdString();
    EXPECT_TRUE(FrameShows(true, QStringLiteral("frame-live-again-shot.png"))) << "the frame stays greyed";
    Tool("xdotool", {"windowfocus", "--sync", window});
    EXPECT_TRUE(TypeLine(QStringLiteral("SETVAR USERI1 7")));
    EXPECT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("Enter new value for USERI1 <0>: 7")); }))
        << CommandLog().toStdString();
    Tool("xdotool", {"key", "alt+f"});
    EXPECT_TRUE(WaitForShownWindows(2)) << "the menu bar does not open its menus";
}

} // namespace
