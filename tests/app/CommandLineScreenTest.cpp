// End-to-end under Xvfb: the command line as a drafter uses it. Lines pasted
// into it run as the lines they are, keys that go by words and Delete keep to
// the typed text, the idle prompt is back after a client's prompt, and the
// text window shows the history in the colours of the display preferences, as
// the command window does.
#include "tests/support/ClientProcess.h"
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProfilePreferences.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CommandLine : public ProgramOnScreen
{
protected:
    void TearDown() override
    {
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished();
        }
        ProgramOnScreen::TearDown();
    }

    // The program registered for automation clients and started on a drawing
    // of a red line for typing; false, with the failure said, when it did not.
    bool StartForTypingAndClients()
    {
        if (!RunProgram(OrvelProgramPath(), {QStringLiteral("-RegServerPerUser")})) {
            ADD_FAILURE() << "the program did not register for clients";
            return false;
        }
        return !StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty();
    }

    // Holds the clipboard for a paste, as another program would.
    QProcess owner;
};

TEST_F(CommandLine, PastedLinesRunOneAfterAnother)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty());
    // Another program's copy of two lines of commands, as a text editor leaves it.
    const QString lines =
        Write(QStringLiteral("work/lines.txt"), QStringLiteral("SETVAR LTSCALE 3\nSETVAR PDMODE 34\n"));
    owner.setProcessEnvironment(EnvironmentOnTheDisplay());
    owner.start(QStringLiteral(ORVEL_CLIPBOARD_OWNER), {QStringLiteral("text/plain"), lines});
    ASSERT_TRUE(owner.waitForReadyRead(kPatientMs));

    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(WaitForLog(0, QStringLiteral("34"))) << CommandLog().toStdString();
    ASSERT_TRUE(
        TypeLine(QStringLiteral(R"((princ (strcat "[" (rtos (getvar "LTSCALE")) "|" (itoa (getvar "PDMODE")) "]")))")));
    const QRegularExpression both(QStringLiteral("\\[3(\\.0*)?\\|34\\]"));
    EXPECT_TRUE(WaitUntil([&] { return both.match(CommandLog()).hasMatch(); })) << CommandLog().toStdString();
    EXPECT_FALSE(CommandLog().contains(QStringLiteral("Invalid value"))) << CommandLog().toStdString();
}

// Ctrl with Left or Backspace goes by words, and a prompt that ends in a
// letter makes one word of its last word and the typed text: the keys still
// move and delete in the typed text only.
TEST_F(CommandLine, WordKeysKeepToTheTypedText)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty());
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR INSBASE fro")));
    const auto type = [this](const QString& text) {
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    };
    // At "Base point" the prompt's last word and digits typed after it make
    // one word: a number typed and taken back, then a number with a
    // coordinate put in front of it.
    type(QStringLiteral("77"));
    Key(QStringLiteral("ctrl+BackSpace"));
    type(QStringLiteral("5"));
    Key(QStringLiteral("ctrl+Left"));
    type(QStringLiteral("1,"));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(TypeLine(QStringLiteral("@2,2")));
    EXPECT_TRUE(CommandLog().contains(QStringLiteral("Base point1,5(Offset)@2,2"))) << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QStringLiteral(R"((princ (getvar "INSBASE")))")));
    EXPECT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("(3.0 7.0 0.0)")); }))
        << CommandLog().toStdString();
}

// What a client writes while a word is half typed follows the word on the
// line: Delete at the end of the word leaves it alone, and the word typed on
// is taken whole.
TEST_F(CommandLine, DeleteAtTheEndOfTheTypedTextLeavesWhatFollowsIt)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(StartForTypingAndClients());
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR")));
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("LTSC")});
    ClientProcess client;
    client.Start(EnvironmentOnTheDisplay(), QStringLiteral("doc.get('Utility').call('Prompt', '!')"));
    ASSERT_TRUE(client.Finished()) << client.Errors().toStdString();
    Key(QStringLiteral("Delete"));
    ASSERT_TRUE(TypeLine(QStringLiteral("ALE 2")));
    ASSERT_TRUE(TypeLine(QStringLiteral(R"((princ (strcat "[" (rtos (getvar "LTSCALE")) "]")))")));
    const QRegularExpression two(QStringLiteral("\\[2(\\.0*)?\\]"));
    EXPECT_TRUE(WaitUntil([&] { return two.match(CommandLog()).hasMatch(); })) << CommandLog().toStdString();
}

// A client asks at the idle prompt and the user answers by typing: the
// answer ends the prompt's line, and the idle prompt is back for what is
// typed next.
TEST_F(CommandLine, AClientsPromptAnsweredByTypingGivesTheIdlePromptBack)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(StartForTypingAndClients());
    const qsizetype before = CommandLog().size();
    ClientProcess client;
    client.Start(EnvironmentOnTheDisplay(), QStringLiteral("doc.get('Utility').call('GetInteger', 'Count: ')"));
    // The prompt's line feed ends the idle prompt's line: the prompt waits.
    ASSERT_TRUE(WaitForLog(before, QStringLiteral("Command:"))) << client.Errors().toStdString();
    ASSERT_TRUE(TypeLine(QStringLiteral("42")));
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR LTSCALE 2")));
    const QStringList lines = CommandLog().mid(before).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Count: 42"))) << CommandLog().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Command: SETVAR"))) << CommandLog().toStdString();
}

// A client's change of the line-type scale at the idle prompt writes its
// "Rebuilding model." line; the idle prompt comes back after it, so what is
// typed next starts a command line of its own instead of following the message.
TEST_F(CommandLine, AMessageOfAClientsChangeAtTheIdlePromptGivesThePromptBack)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(StartForTypingAndClients());
    const qsizetype before = CommandLog().size();
    ClientProcess client;
    client.Start(EnvironmentOnTheDisplay(), QStringLiteral("doc.call('SetVariable', 'LTSCALE', 2.0)"));
    ASSERT_TRUE(client.Finished()) << client.Errors().toStdString();
    ASSERT_TRUE(WaitForLog(before, QStringLiteral("Rebuilding model.")));
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR PDMODE 3")));
    ASSERT_TRUE(WaitForLog(before, QStringLiteral("PDMODE")));
    const QStringList lines = CommandLog().mid(before).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Rebuilding model."))) << CommandLog().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Command: SETVAR"))) << CommandLog().toStdString();
}

// A customisation file a client loads and the program refuses says why on a
// line of its own (and in an alert the user closes): the idle prompt comes
// back after it, so the command typed next starts its own line.
TEST_F(CommandLine, ARefusedCustomisationFilesMessageStandsOnItsOwnLine)
{
    if (!ClientProcess::Available())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(StartForTypingAndClients());
    // Menus nested deeper than a customisation file may.
    const QString deep =
        Write(QStringLiteral("work/deep.mnu"), QStringLiteral("***MENUGROUP=Deep\n***POP1\n**TOP\nID_Top [Top]\n") +
                                                   QStringLiteral("[->Level]\n").repeated(100) +
                                                   QStringLiteral("ID_Bottom [Bottom]bottom\n"));
    const qsizetype before = CommandLog().size();
    ClientProcess client;
    client.Start(EnvironmentOnTheDisplay(), QStringLiteral("app.get('MenuGroups').call('Load', '%1')").arg(deep));
    const QString alert = WindowNamed(QStringLiteral("Alert"));
    ASSERT_FALSE(alert.isEmpty()) << "no alert showed: " << client.Errors().toStdString();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), alert,
                                     QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WindowGone(QStringLiteral("Alert"))) << "the alert was not answered";
    client.Finished();
    // The message was written before the alert showed.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), MainWindow()});
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR PDMODE 3")));
    ASSERT_TRUE(WaitForLog(before, QStringLiteral("PDMODE")));
    const QStringList lines = CommandLog().mid(before).split(QLatin1Char('\n'));
    const auto message = std::find_if(lines.begin(), lines.end(),
                                      [](const QString& line) { return line.contains(QStringLiteral("nest deeper")); });
    ASSERT_NE(message, lines.end());
    EXPECT_TRUE(message->startsWith(QStringLiteral("The menus of"))) << CommandLog().mid(before).toStdString();
    EXPECT_TRUE(message->endsWith(QStringLiteral("nothing of it was loaded.")))
        << CommandLog().mid(before).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Command: SETVAR"))) << CommandLog().mid(before).toStdString();
}

// Esc at a prompt of a command typed at the command line ends the prompt's
// line with "*Cancel*", as it does for a command a menu or a client started:
// only what was typed is left unechoed, and Esc was not typed text.
TEST_F(CommandLine, EscAtAPromptOfATypedCommandShowsTheCancel)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty());
    struct Case
    {
        const char* typed;
        const char* prompt;
    };
    for (const Case& c : {Case{"SETVAR", "Enter variable name:"}, Case{"SETVAR LTSCALE", "Enter new value"}}) {
        SCOPED_TRACE(c.typed);
        const qsizetype before = CommandLog().size();
        ASSERT_TRUE(TypeLine(QLatin1String(c.typed)));
        Key(QStringLiteral("Escape"));
        ASSERT_TRUE(WaitForLog(before, QStringLiteral("*Cancel*"))) << CommandLog().mid(before).toStdString();
        const QStringList lines = CommandLog().mid(before).split(QLatin1Char('\n'));
        const auto cancelled = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.trimmed().endsWith(QStringLiteral("*Cancel*"));
        });
        ASSERT_NE(cancelled, lines.end());
        EXPECT_TRUE(cancelled->startsWith(QLatin1String(c.prompt))) << cancelled->toStdString();
        EXPECT_EQ(lines.count(QStringLiteral("Command: SETVAR")), 1) << CommandLog().mid(before).toStdString();
    }
}

// A word typed while a click's selection window waits for its other corner,
// and then Esc: the window ends with "*Cancel*" on a line of its own, the word
// goes with it, and the command typed next has its own line too.
TEST_F(CommandLine, AWordTypedWhileAClicksWindowWaitsGoesWithItsCancel)
{
    const QString window = StartForTyping(RedLineDrawing(QStringLiteral("line.dxf")));
    ASSERT_FALSE(window.isEmpty());
    const qsizetype before = CommandLog().size();
    // Well above the line in the middle of the view: nothing is there to pick.
    const QPoint empty = Origin(window) + QPoint(300, 200);
    Click(empty);
    MoveTo(empty + QPoint(60, 40));
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("zq")});
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitForLog(before, QStringLiteral("*Cancel*"))) << CommandLog().mid(before).toStdString();
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR PDMODE 3")));
    const QStringList lines = CommandLog().mid(before).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("*Cancel*"))) << CommandLog().mid(before).toStdString();
    EXPECT_FALSE(CommandLog().mid(before).contains(QStringLiteral("zq"))) << CommandLog().mid(before).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Command: SETVAR"))) << CommandLog().mid(before).toStdString();
}

// The text window's colour (0x406080 as the profile keeps it: red in the low byte).
bool IsTextWindowBrown(const QColor& c)
{
    return c.red() == 0x80 && c.green() == 0x60 && c.blue() == 0x40;
}

TEST_F(CommandLine, TheTextWindowShowsTheHistoryInTheCommandWindowsColours)
{
    ASSERT_TRUE(RunOnceForProfile(*this));
    ASSERT_TRUE(SetProfilePreferences(
        Path(QStringLiteral("config")),
        {{QStringLiteral("preferences_display"), QStringLiteral("TextWinBackgrndColor"), 0x406080},
         {QStringLiteral("preferences_display"), QStringLiteral("TextWinTextColor"), 0xFFFFFF}}));
    const QString window = StartForTyping(RedLineDrawing(QStringLiteral("line.dxf")));
    ASSERT_FALSE(window.isEmpty());
    // The docked command window shows them first.
    ASSERT_FALSE(PixelsWhen(QStringLiteral("command_window_colours.png"), IsTextWindowBrown,
                            [](const std::vector<QPoint>& found) { return found.size() > 10000; })
                     .empty());

    Key(QStringLiteral("F2"));
    const QString text = VisibleWindow(QStringLiteral("Command Window"));
    ASSERT_FALSE(text.isEmpty()) << "F2 showed no text window";
    const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto match = size.match(Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), text}));
    ASSERT_TRUE(match.hasMatch());
    const QRect area(Origin(text), QSize(match.captured(1).toInt(), match.captured(2).toInt()));
    const auto inTextWindow = [&](const std::vector<QPoint>& found) {
        return std::count_if(found.begin(), found.end(), [&](const QPoint& p) { return area.contains(p); }) >
               area.width() * area.height() / 2;
    };
    const std::vector<QPoint> shown =
        PixelsWhen(QStringLiteral("text_window_colours.png"), IsTextWindowBrown, inTextWindow);
    EXPECT_TRUE(inTextWindow(shown)) << "the text window is not in the display preferences' colour "
                                        "(screenshot text_window_colours.png)";
}

// The text window shows the history of the docked window, each at its own
// width: once the text window is closed, a line wider than it was runs on in
// the docked window as it did before, instead of staying wrapped at the text
// window's width.
TEST_F(CommandLine, TheDockedHistoryRunsOnAtItsOwnWidthOnceTheTextWindowCloses)
{
    ASSERT_TRUE(RunOnceForProfile(*this));
    ASSERT_TRUE(SetProfilePreferences(
        Path(QStringLiteral("config")),
        {{QStringLiteral("preferences_display"), QStringLiteral("TextWinBackgrndColor"), 0x406080},
         {QStringLiteral("preferences_display"), QStringLiteral("TextWinTextColor"), 0xFFFFFF}}));
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty());
    // A line far wider than the text window (607 pixels) in a 1200 wide frame.
    ASSERT_TRUE(TypeLine(QStringLiteral("(princ \"%1\")").arg(QString(120, QLatin1Char('W')))));
    // White writing in the brown panes, more than 750 pixels in (short of
    // the history's scroll bar at their right).
    const auto writingFarIn = [](const QImage& shot) {
        const std::vector<QPoint> panes = PixelsOf(shot, IsTextWindowBrown);
        if (panes.size() < 10000)
            return false;
        const QRect box = BoxOf(panes);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left() + 750; x <= box.right() - 40; ++x)
                if (const QColor c = shot.pixelColor(x, y); c.lightness() > 200)
                    return true;
        return false;
    };
    ASSERT_TRUE(ScreenShows(QStringLiteral("history_before_text_window.png"), writingFarIn));

    Key(QStringLiteral("F2"));
    ASSERT_FALSE(VisibleWindow(QStringLiteral("Command Window")).isEmpty()) << "F2 showed no text window";
    Key(QStringLiteral("F2"));
    ASSERT_TRUE(WindowGone(QStringLiteral("Command Window"))) << "F2 left the text window";
    EXPECT_TRUE(ScreenShows(QStringLiteral("history_after_text_window.png"), writingFarIn))
        << "the docked history wraps at the text window's width (screenshot history_after_text_window.png)";
}

} // namespace
