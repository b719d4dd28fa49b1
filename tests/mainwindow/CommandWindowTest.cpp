/*
 * Drives a command window against fake services and checks what it shows, stores and asks to run.
 * Text goes in through WriteText: finished lines land in the drawing's history document, which the
 * services own, and the unfinished rest becomes the prompt in CurrentText, a static record that
 * outlives any one window. Keys go in through the command line and come out as entries in
 * services.runs. Tests that change drawings set the services' open list, and where needed the
 * active drawing, before sending the window the notification, as the window works against that
 * state.
 */
#include "FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrOutputWindow.h"

#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "shared/CZrMainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Any non-null address serves as a document: the window never looks inside.

class CommandWindowTest : public ::testing::Test
{
protected:
    // Tests that loop over cases also call this by hand to start afresh. It renews the window, the
    // histories and the open and active drawings, but leaves runs, deliveredEvents, commandActive
    // and the other recorded state alone, so a loop that depends on those has to reset them
    // itself.
    void SetUp() override
    {
        CZrCommandLine::CurrentText() = CommandLineText{};
        // Each test's drawings start with empty lines, whatever an earlier test left.
        for (int number : {1, 2})
            ForgetCommandLineText(FakeDocument(number));
        // The old window goes before the histories are cleared, because its output pane shows a
        // document that services.histories owns.
        window.reset();
        services.histories.clear();
        services.open = {FakeDocument(1)};
        services.active = FakeDocument(1);
        window = std::make_unique<CZrCommandWindow>(&services, false);
        window->resize(400, 200);
        window->SetDocument(FakeDocument(1), nullptr);
    }

    // Reads the shown history block by block. Empty blocks are skipped, so an empty document,
    // which still has one block, gives an empty list, and blank lines between others go unnoticed
    // by the tests that use this.
    QStringList HistoryLines() const
    {
        QStringList lines;
        QTextDocument* doc = window->GetOutputWindow()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty())
                lines << b.text();
        return lines;
    }

    // Declared before the window so that it is destroyed after it: the window keeps a pointer to
    // the services and still hands them its text window's place on the way out.
    FakeMainWindowServices services;
    std::unique_ptr<CZrCommandWindow> window;
};

TEST_F(CommandWindowTest, WritingTurnsLineEndsIntoHistoryAndTheRestIntoThePrompt)
{
    struct Case
    {
        QString text;
        QStringList history;
        QString prompt;
    };
    // A carriage return starts the line over, so "abc\rxyz" leaves xyz. Runs of line ends add no
    // lines with text, and a line of spaces does not reach the history as spaces.
    const Case cases[] = {
        {QStringLiteral("Command: LINE\n"), {QStringLiteral("Command: LINE")}, QString()},
        {QStringLiteral("abc\rxyz\n"), {QStringLiteral("xyz")}, QString()},
        {QStringLiteral("a\n\n\nb"), {QStringLiteral("a")}, QStringLiteral("b")},
        {QStringLiteral("   \n"), {}, QString()},
        {QStringLiteral("Specify point:"), {}, QStringLiteral("Specify point:")},
    };
    for (const Case& c : cases) {
        // Without a fresh start a prompt would run into the next case: the "b" left by the third
        // would be finished by the line end of the fourth and show up as history.
        SetUp();
        window->WriteText(CZrString(c.text));
        EXPECT_EQ(HistoryLines(), c.history) << c.text.toStdString();
        EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), c.prompt) << c.text.toStdString();
    }
}

TEST_F(CommandWindowTest, PromptAndTypedTextBecomeTheEchoedHistoryLine)
{
    // The line end joins prompt and input into one history line and empties the input. The last
    // prompt is kept as markup, which is why the typed "<b>" is expected there as "&lt;b&gt;"
    // while the history shows it as typed.
    window->WriteText(CZrString("Command: "));
    window->GetCommandLine()->SetInput(CZrString("<b>LINE"), true);
    window->WriteText(CZrString("\n"));
    // Typed text is plain: markup typed by the user must stay text.
    EXPECT_EQ(HistoryLines(), QStringList{QStringLiteral("Command: <b>LINE")});
    EXPECT_TRUE(CZrCommandLine::CurrentText().input.isEmpty());
    EXPECT_EQ(services.lastPrompt.toQString(), QStringLiteral("Command: &lt;b&gt;LINE"));
}

TEST_F(CommandWindowTest, HistoryLinesLookAsTheirMarkupSays)
{
    // Lines with and without markup, in an order where a format could carry
    // over from one line to the next, and spaces HTML merges or drops.
    const QStringList lines = {
        QStringLiteral("Command: _SAVE /tmp/a b.dxf"),
        QStringLiteral("<b>bold to the end</b>"),
        QStringLiteral("Command: after the bold"),
        QStringLiteral("<font color=\"#ff0000\">red</font>"),
        QStringLiteral("plain after red"),
        QStringLiteral("two  spaces inside"),
        QStringLiteral("  leading spaces"),
        QStringLiteral("Tom &amp; Jerry &raquo; next"),
        QStringLiteral("a > b"),
        QStringLiteral("caf\u00e9 \u00a0 non-ASCII"),
        QStringLiteral("tab\there"),
    };
    QTextDocument* history = window->GetOutputWindow()->document();
    // The same history made the way every line was once inserted: as HTML.
    std::unique_ptr<QTextDocument> expected(history->clone());
    // The clone is taken while the history is still empty, so both documents start with the same
    // settings and differ only in how the lines get in.
    QTextCursor cursor(expected.get());
    for (const QString& line : lines) {
        cursor.movePosition(QTextCursor::End);
        // An empty document already has one block. Inserting another before the first line would
        // leave a blank line on top that the real history does not have.
        if (!expected->isEmpty())
            cursor.insertBlock();
        cursor.insertHtml(line);
        window->WriteText(CZrString(line + QLatin1Char('\n')));
    }
    // Comparing the HTML rather than the plain text also catches a bold or red format that carries
    // over into the following line.
    EXPECT_EQ(history->toHtml().toStdString(), expected->toHtml().toStdString());
}

TEST_F(CommandWindowTest, TextWithoutLineEndGoesAfterTypedInput)
{
    // Text that arrives while something is typed is kept apart as the tail, so "LI" stays intact
    // as the input instead of becoming "LI[tail]".
    window->GetCommandLine()->SetInput(CZrString("LI"), true);
    window->WriteText(CZrString("[tail]"));
    EXPECT_EQ(CZrCommandLine::CurrentText().tail.toQString(), QStringLiteral("[tail]"));
    EXPECT_EQ(CZrCommandLine::CurrentText().input.toQString(), QStringLiteral("LI"));
}

TEST_F(CommandWindowTest, LastPromptKeepsAtMostItsLimitWithoutSplittingAPair)
{
    // The line has to be longer than the limit for this to test anything. The history keeps all
    // 40000 characters; just the last prompt is cut.
    const QString longLine(40000, QLatin1Char('x'));
    window->WriteText(CZrString(longLine + QLatin1Char('\n')));
    EXPECT_EQ(HistoryLines().value(0).size(), 40000);
    EXPECT_EQ(services.lastPrompt.getLength(), CZrCommandWindow::kLastPromptLimit);

    // The emoji takes two UTF-16 units, so the text is one unit over the limit. A plain cut at the
    // limit would keep the first half of the pair; the whole pair is dropped instead, leaving one
    // unit less than the limit.
    QString paired(CZrCommandWindow::kLastPromptLimit - 1, QLatin1Char('y'));
    paired += QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(CZrCommandWindow::LastPromptOf(CZrString(paired)).getLength(), CZrCommandWindow::kLastPromptLimit - 1);
}

TEST_F(CommandWindowTest, BatchedOutputIsWrittenInOneGoWhenReleased)
{
    // While output is batched, even finished lines stay out of the history. Switching batching off
    // writes them in their order, and the last prompt then holds the last finished line.
    window->SetBatchedOutput(true);
    window->WriteText(CZrString("one\ntwo\n"));
    EXPECT_TRUE(HistoryLines().isEmpty());
    window->SetBatchedOutput(false);
    EXPECT_EQ(HistoryLines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(services.lastPrompt.toQString(), QStringLiteral("two"));
}

TEST_F(CommandWindowTest, EachDocumentKeepsItsOwnPromptAndHistory)
{
    services.open = {FakeDocument(1), FakeDocument(2)};
    // "first" is finished and goes to the first drawing's history, while "Prompt one:" stays on
    // its line. Activating the second drawing stores that line and shows an empty one; coming back
    // must bring both prompt and history back unchanged.
    window->WriteText(CZrString("first\nPrompt one:"));
    window->DocumentActivated(FakeDocument(2));
    EXPECT_TRUE(CZrCommandLine::CurrentText().prompt.isEmpty());
    EXPECT_TRUE(HistoryLines().isEmpty());
    window->WriteText(CZrString("second\n"));
    window->DocumentActivated(FakeDocument(1));
    EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), QStringLiteral("Prompt one:"));
    EXPECT_EQ(HistoryLines(), QStringList{QStringLiteral("first")});
}

TEST_F(CommandWindowTest, ADrawingLeftWhileItsCommandRunsFinishesThatCommandOnItsOwnLine)
{
    services.open = {FakeDocument(1), FakeDocument(2)};
    window->WriteText(CZrString("Command: _NEW"));
    // The first drawing's command makes the second current and goes on.
    services.commandActive = true;
    // The flag matters at the moment of the switch: the first drawing is left with a command
    // running, so its later text goes to its own stored line and not to the one now shown.
    window->DocumentCreateStarted(FakeDocument(2));
    services.commandActive = false;
    // This line end finishes a line that is still empty, so the second drawing gets a prompt but
    // no history.
    window->WriteText(CZrString("\nCommand: "), FakeDocument(2));
    window->WriteText(CZrString("\nCommand: "), FakeDocument(1));
    // The second drawing's line is untouched by the first one's idle prompt,
    // which finished the first one's line in its own history.
    EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), QStringLiteral("Command: "));
    EXPECT_TRUE(HistoryLines().isEmpty());
    EXPECT_EQ(GetCommandLineText(FakeDocument(1)).prompt.toQString(), QStringLiteral("Command: "));
    EXPECT_EQ(services.histories[FakeDocument(1)]->toPlainText(), QStringLiteral("Command: _NEW"));

    // Once its command is over, what the first drawing runs behind the shown
    // one (a drop into its window) is seen on the shown line, prompts,
    // answers and messages alike.
    window->DocumentBecameIdle(FakeDocument(1));
    // The first drawing is now idle, so its text goes to the shown line. The leading line end
    // finishes the "Command: " standing there, which enters the history without its trailing space
    // as "Command:".
    window->WriteText(CZrString("\nEnter the drop: "), FakeDocument(1));
    window->WriteText(CZrString("COPY"));
    window->WriteText(CZrString("\n1 entities dropped.\nCommand: "), FakeDocument(1));
    EXPECT_EQ(HistoryLines(), (QStringList{QStringLiteral("Command:"), QStringLiteral("Enter the drop: COPY"),
                                           QStringLiteral("1 entities dropped.")}));
    // The closing "Command: " went to the shown line as well, and the first drawing's stored
    // prompt is still the one from before the drop.
    EXPECT_EQ(GetCommandLineText(FakeDocument(1)).prompt.toQString(), QStringLiteral("Command: "));
}

TEST_F(CommandWindowTest, ADrawingThatCouldNotBeMadeSaysWhyAfterTheAnswerThatAskedForIt)
{
    services.open = {FakeDocument(1), FakeDocument(2)};
    window->WriteText(CZrString("\nEnter name of drawing to open&raquo; /x/missing.dxf"));
    // The first drawing's command asks for the second, which cannot be read.
    services.commandActive = true;
    window->DocumentCreateStarted(FakeDocument(2));
    // The message is written for a drawing that is about to vanish. Cancelling its creation must
    // carry the message over to the drawing that asked, or the reason for the failure would be
    // lost with it.
    window->WriteText(CZrString("\nCan't open file: /x/missing.dxf"), FakeDocument(2));
    // The failed drawing leaves the open list before the window is told, so the window finds just
    // the first one to go back to.
    services.open = {FakeDocument(1)};
    window->DocumentCreateCanceled(FakeDocument(2));
    window->WriteText(CZrString("\nCommand failed."), FakeDocument(1));
    services.commandActive = false;
    window->WriteText(CZrString("\nCommand: "), FakeDocument(1));
    const QStringList inOrder{QString::fromUtf8("Enter name of drawing to open\u00BB /x/missing.dxf"),
                              QStringLiteral("Can't open file: /x/missing.dxf"), QStringLiteral("Command failed.")};
    // The drawing that asked shows again, with why its command failed.
    EXPECT_EQ(window->GetDocument(), FakeDocument(1));
    EXPECT_EQ(HistoryLines(), inOrder);
    QStringList logged;
    // Logged lines are markup, with entities such as &raquo; still in them, so they are turned
    // into plain text before they are compared with what the history shows.
    for (const QString& line : services.logged)
        logged << QTextDocumentFragment::fromHtml(line).toPlainText();
    EXPECT_EQ(logged, inOrder);
    EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), QStringLiteral("Command: "));
}

// The drawings named at start-up have no drawing that asked for them: why
// they could not be read shows in the new drawing made in their place, first
// failure first, and is not logged a second time.
TEST_F(CommandWindowTest, DrawingsThatCouldNotBeMadeAtStartUpSayWhyInTheDrawingShownInstead)
{
    // The window from SetUp already shows the first drawing. A new one without a document stands
    // for start-up, where there is no drawing to return to when a creation is cancelled.
    window = std::make_unique<CZrCommandWindow>(&services, false);
    services.open = {};
    services.active = nullptr;
    for (const char* failure : {"Can't open file: /x/folder.dxf", "Dwg file not recoverable"}) {
        services.open = {FakeDocument(2)};
        window->DocumentCreateStarted(FakeDocument(2));
        window->WriteText(CZrString(QStringLiteral("\n") + QLatin1String(failure)), FakeDocument(2));
        services.open = {};
        window->DocumentCreateCanceled(FakeDocument(2));
        // The failed drawing's history is thrown away each time, and the same address serves for
        // the next failure. The messages can therefore reach the final drawing only if the window
        // itself has held on to them.
        services.histories.erase(FakeDocument(2));
    }
    services.open = {FakeDocument(1)};
    services.active = FakeDocument(1);
    window->DocumentCreateStarted(FakeDocument(1));
    window->WriteText(CZrString("\nCommand: "), FakeDocument(1));

    const QStringList said{QStringLiteral("Can't open file: /x/folder.dxf"),
                           QStringLiteral("Dwg file not recoverable")};
    EXPECT_EQ(window->GetDocument(), FakeDocument(1));
    EXPECT_EQ(HistoryLines(), said);
    // Two entries for two failures: showing the messages again in the new drawing must not log
    // them again.
    EXPECT_EQ(services.logged, said);
}

TEST_F(CommandWindowTest, ADrawingLeftAtItsIdlePromptKeepsNoOutputOfItsOwn)
{
    services.open = {FakeDocument(1), FakeDocument(2)};
    window->WriteText(CZrString("Command: "));
    window->DocumentActivated(FakeDocument(2));
    // Unlike a drawing left in the middle of a command, this one was left at its prompt. Its text
    // shows on the second drawing's line, and its own stored line stays at "Command: ".
    window->WriteText(CZrString("\nEnter the drop: "), FakeDocument(1));
    EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), QStringLiteral("Enter the drop: "));
    EXPECT_EQ(GetCommandLineText(FakeDocument(1)).prompt.toQString(), QStringLiteral("Command: "));
}

TEST_F(CommandWindowTest, ClosingTheLastDocumentDisablesTheWindowAndForgetsItsRecord)
{
    window->WriteText(CZrString("Prompt:"));
    services.open.clear();
    // The list of open drawings is already empty here, so there is none to switch to. The window
    // disables itself and drops both the stored record and the shown prompt.
    window->DocumentDestroyed(FakeDocument(1), CZrString());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(HasCommandLineText(FakeDocument(1)));
    EXPECT_TRUE(CZrCommandLine::CurrentText().prompt.isEmpty());
}

TEST_F(CommandWindowTest, EnterSubmitsTheTypedTextAndMarksUserInput)
{
    window->show();
    CZrCommandLine* line = window->GetCommandLine();
    line->SetInput(CZrString("LINE"), true);
    // Return sends the input with a line end added, and the options passed along mark it as typed
    // by the user. An empty line sends a bare line end without that mark, as a later test checks.
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_EQ(services.runs.size(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("LINE\n"));
    EXPECT_TRUE(services.runOptions.back().Get(CZrExpressionParserData::UserInput));

    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.runs.last(), QStringLiteral("cancel"));
}

// Esc empties the line and cancels; at the prompt it also hands the key to
// the drawing (whose main tracker clears the selection).
TEST_F(CommandWindowTest, EscAtThePromptEmptiesTheLineAndReachesTheDrawing)
{
    window->show();
    CZrCommandLine* line = window->GetCommandLine();
    for (const bool commandActive : {false, true}) {
        services.commandActive = commandActive;
        // The loop keeps the same services, so the count starts over for each round: one event
        // reaches the drawing at the prompt, none while a command is running.
        services.deliveredEvents.clear();
        line->SetInput(CZrString("SETV"), true);
        QTest::keyClick(line, Qt::Key_Escape);
        EXPECT_EQ(services.runs.last(), QStringLiteral("cancel"));
        EXPECT_TRUE(line->GetInput().isEmpty()) << commandActive;
        EXPECT_EQ(services.deliveredEvents.size(), commandActive ? 0u : 1u) << commandActive;
    }
}

TEST_F(CommandWindowTest, EnterOnAnEmptyLineIsNotUserInput)
{
    window->show();
    QTest::keyClick(window->GetCommandLine(), Qt::Key_Return);
    ASSERT_EQ(services.runs.size(), 1);
    EXPECT_EQ(services.runs.last(), QStringLiteral("\n"));
    EXPECT_FALSE(services.runOptions.back().Get(CZrExpressionParserData::UserInput));
}

TEST_F(CommandWindowTest, TypingACompleteTokenRunsItAndAnIncompleteOneWaits)
{
    window->show();
    CZrCommandLine* line = window->GetCommandLine();
    // Keys arrive one by one, so an unfinished word must run nothing. The space completes it and
    // is passed on as part of the text, "LINE ".
    QTest::keyClicks(line, QStringLiteral("LIN"));
    EXPECT_TRUE(services.runs.isEmpty());
    QTest::keyClicks(line, QStringLiteral("E "));
    ASSERT_FALSE(services.runs.isEmpty());
    EXPECT_EQ(services.runs.last(), QStringLiteral("LINE "));
}

// Keys typed faster than the program answers come in one batch: those after a
// complete answer reach the command line before the next request waits. The
// taken word leaves the line at once, and the rest waits for the next request.
TEST_F(CommandWindowTest, KeysTypedBeforeTheNextRequestWaitReachItInOrder)
{
    window->show();
    window->WriteText(CZrString("Enter variable name: "));
    CZrCommandLine* line = window->GetCommandLine();
    services.answersEndWaits = true;
    // Posting queues the keys, so that sendPostedEvents delivers them in one batch. For capital
    // letters, digits and the space the Qt key code equals the character code; Return differs and
    // is made separately. The queue takes ownership of the events.
    for (const QChar c : QStringLiteral("PDMODE 3\nSET"))
        QCoreApplication::postEvent(
            line, c == QLatin1Char('\n') ? new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)
                                         : new QKeyEvent(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c)));
    QCoreApplication::postEvent(line, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(line, new QKeyEvent(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("L")));
    QCoreApplication::sendPostedEvents(line);
    // Only the first word has run. "3", Return, "SET", Esc and "L" are held back, and the line
    // shows none of them yet.
    EXPECT_EQ(services.runs, QStringList{QStringLiteral("PDMODE ")});
    EXPECT_TRUE(line->GetInput().isEmpty());
    // The taken answer shows once, after its own prompt.
    window->WriteText(CZrString("\nEnter new value for PDMODE: "));
    EXPECT_EQ(HistoryLines(), QStringList{QStringLiteral("Enter variable name: PDMODE")});

    // The next request waits and takes its answer, and no more.
    services.betweenRequests = false;
    // One offer hands over one answer, up to and including its line end. "SET", Esc and "L" stay
    // queued for later.
    window->OfferTypeAhead(FakeDocument(1));
    EXPECT_EQ(services.runs, (QStringList{QStringLiteral("PDMODE "), QStringLiteral("3\n")}));
    window->WriteText(CZrString("\nCommand: "));
    // Back at the prompt with nothing to do, the program offers the rest
    // itself: the Esc, which drops the word typed before it, and the word
    // still being typed, which stays on the line.
    services.answersEndWaits = false;
    services.betweenRequests = false;
    QTimer wake; // the waits below end even when nothing is offered
    wake.start(50);
    // WaitForMoreEvents blocks until something arrives, and the timer sees to that every 50 ms.
    // With 200 turns the wait is bounded, at roughly ten seconds if nothing is ever offered.
    for (int turn = 0; turn < 200 && line->GetInput().isEmpty(); ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // "SET" is missing from the runs because the Esc after it emptied the line before the word was
    // complete.
    EXPECT_EQ(services.runs, (QStringList{QStringLiteral("PDMODE "), QStringLiteral("3\n"), QStringLiteral("cancel")}));
    EXPECT_EQ(line->GetInput().toQString(), QStringLiteral("L"));
    EXPECT_EQ(HistoryLines().last(), QStringLiteral("Enter new value for PDMODE: 3"));
}

TEST_F(CommandWindowTest, CaretStaysInsideTheTypedText)
{
    window->show();
    window->WriteText(CZrString("Command: "));
    CZrCommandLine* line = window->GetCommandLine();
    QTest::keyClicks(line, QStringLiteral("AB"));
    QTest::keyClick(line, Qt::Key_Home);
    // Home goes to the first typed character and not to the start of the prompt. From there
    // Backspace has nothing of the input to remove and Left has nowhere to go, so prompt and text
    // both stay whole.
    EXPECT_EQ(line->textCursor().position(), line->InputStart());
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Left);
    EXPECT_EQ(line->GetInput().toQString(), QStringLiteral("AB"));
    EXPECT_EQ(line->textCursor().position(), line->InputStart());
}

TEST_F(CommandWindowTest, UpRecallsEarlierInputWithoutRunningIt)
{
    window->show();
    QTest::keyClick(window->GetCommandLine(), Qt::Key_Up);
    // The recalled text lands on the line as input, without a line end; had it been run as well,
    // it would show in the services' runs.
    EXPECT_EQ(window->GetCommandLine()->GetInput().toQString(), QStringLiteral("LINE"));
    EXPECT_TRUE(services.runs.isEmpty());
}

// A command of the stack as the notifications name it.
class NamedCommand : public OdEdCommand
{
public:
    explicit NamedCommand(const char* name) : m_name(name) {}
    OdString globalName() const override { return m_name; }
    OdString groupName() const override { return OdString("TEST"); }
    void execute(OdEdCommandContext*) override {}
    // Reference counting does nothing, since the tests keep these commands as local variables and
    // a final release must not delete them.
    void addRef() override {}
    void release() override {}

private:
    OdString m_name;
};

TEST_F(CommandWindowTest, OnlyCheckOutputIsBatchedUntilTheCommandEnds)
{
    using Notification = void (CZrCommandWindow::*)(OdEdCommand*, OdEdCommandContext*);
    struct Case
    {
        const char* command;
        Notification end;
        bool batched;
    };
    // Ended, cancelled and failed must all release the batch, so the notification is part of the
    // case. "_check" in small letters is not batched: the name has to match in case too.
    const Case cases[] = {
        {"_CHECK", &CZrCommandWindow::commandEnded, true},  {"_CHECK", &CZrCommandWindow::commandCancelled, true},
        {"_CHECK", &CZrCommandWindow::commandFailed, true}, {"_check", &CZrCommandWindow::commandEnded, false},
        {"_LINE", &CZrCommandWindow::commandEnded, false},
    };
    for (const Case& c : cases) {
        SetUp();
        NamedCommand command(c.command);
        window->commandWillStart(&command, nullptr);
        window->WriteText(CZrString("checked 1\nchecked 2\n"));
        EXPECT_EQ(HistoryLines().isEmpty(), c.batched) << c.command;
        (window.get()->*c.end)(&command, nullptr);
        // Batched or not, the same lines are in the history once the command is over; only the
        // moment they appear differs.
        EXPECT_EQ(HistoryLines(), (QStringList{QStringLiteral("checked 1"), QStringLiteral("checked 2")})) << c.command;
        EXPECT_EQ(services.lastPrompt.toQString(), QStringLiteral("checked 2")) << c.command;
    }
}

TEST_F(CommandWindowTest, ContextMenuSettingsEntriesInterruptAndRunTransparently)
{
    struct Case
    {
        QString entry;
        bool hasDocument;
        QStringList runs;
    };
    const Case cases[] = {
        {QStringLiteral("Options..."), true, {QStringLiteral("cancel|cancel|'_OPTIONS")}},
        {QStringLiteral("Drafting Options..."), true, {QStringLiteral("cancel|cancel|'_DRAFTINGOPTIONS")}},
        {QStringLiteral("Options..."), false, {}},
    };
    // Without the commands the entries are left out; with them they run them.
    const auto entries = [this] {
        std::unique_ptr<QMenu> menu(window->CreateContextMenu(nullptr));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        return texts;
    };
    EXPECT_FALSE(entries().contains(QStringLiteral("Options...")));
    EXPECT_FALSE(entries().contains(QStringLiteral("Drafting Options...")));
    NamedCommand options("OPTIONS");
    NamedCommand drafting("DRAFTINGOPTIONS");
    odedRegCmds()->addCommand(&options);
    odedRegCmds()->addCommand(&drafting);
    // The commands are removed in a destructor so that this also happens when an ASSERT leaves the
    // test early. Being declared after the two commands, this object is destroyed before them, and
    // the command stack is not left pointing at dead ones.
    const struct Unregister
    {
        ~Unregister()
        {
            odedRegCmds()->removeCmd(OdString("TEST"), OdString("OPTIONS"));
            odedRegCmds()->removeCmd(OdString("TEST"), OdString("DRAFTINGOPTIONS"));
        }
    } unregister;
    for (const Case& c : cases) {
        SetUp();
        services.runs.clear();
        // Without an active drawing the entry is still in the menu, but triggering it runs
        // nothing.
        services.active = c.hasDocument ? FakeDocument(1) : nullptr;
        std::unique_ptr<QMenu> menu(window->CreateContextMenu(nullptr));
        QAction* found = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == c.entry)
                found = action;
        ASSERT_NE(found, nullptr) << c.entry.toStdString();
        EXPECT_EQ(found->toolTip(), c.entry);
        found->trigger();
        EXPECT_EQ(services.runs, c.runs) << c.entry.toStdString();
    }
}

// Each drawing's history keeps as many lines as the preference says, the
// newest; a stored value that is no positive count keeps the default.
TEST_F(CommandWindowTest, AHistoryKeepsOnlyThePreferredNumberOfLines)
{
    const auto numbered = [](int from, int to) {
        QString text;
        QStringList lines;
        for (int i = from; i <= to; ++i) {
            text += QString::number(i) + u'\n';
            lines << QString::number(i);
        }
        return std::pair{CZrString(text), lines};
    };
    services.open = {FakeDocument(1), FakeDocument(2)};
    services.historyLines = 5;
    window->WriteText(numbered(1, 12).first);
    // Of twelve lines with a limit of five, the newest stay: 8 to 12. The second drawing fills its
    // own history to the same limit, and that must not push out lines of the first.
    EXPECT_EQ(HistoryLines(), numbered(8, 12).second);
    window->DocumentActivated(FakeDocument(2));
    window->WriteText(numbered(13, 20).first);
    EXPECT_EQ(HistoryLines(), numbered(16, 20).second);
    window->DocumentActivated(FakeDocument(1));
    EXPECT_EQ(HistoryLines(), numbered(8, 12).second);

    services.historyLines = 0;
    window->WriteText(numbered(1, 450).first);
    EXPECT_EQ(HistoryLines(), numbered(51, 450).second);
}

TEST_F(CommandWindowTest, ClearingTheHistoryEmptiesTheDocumentsOwnHistory)
{
    window->WriteText(CZrString("one\ntwo\n"));
    window->ClearHistory();
    EXPECT_TRUE(services.histories[FakeDocument(1)]->toPlainText().isEmpty());
    // Clearing empties the document in place: the pane must still show the very object the
    // services hold for the drawing, or later lines would go to a history nobody sees.
    EXPECT_EQ(window->GetOutputWindow()->document(), services.histories[FakeDocument(1)].get());
}

TEST_F(CommandWindowTest, TheTextWindowSharesHistoryAndInputAndIsFoundAgainById)
{
    CZrCommandWindowInfo info;
    window->GetWindowInfo(info);
    // Minus one says that there is no text window yet. Asking to hide it must not create one
    // either.
    EXPECT_EQ(info.secondWindowVisibleLines, -1);
    window->ShowSecondWindow(false);
    EXPECT_EQ(window->FindSecondWindow(), nullptr);

    window->WriteText(CZrString("before\nCommand: "));
    window->ShowSecondWindow(true);
    CZrCommandWindow* second = window->FindSecondWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    // Both windows show the same document objects, not copies. That is why text written or typed
    // once appears in both, and why each line must be written by one window only.
    EXPECT_EQ(second->GetOutputWindow()->document(), window->GetOutputWindow()->document());
    EXPECT_EQ(second->GetCommandLine()->document(), window->GetCommandLine()->document());
    EXPECT_EQ(CZrCommandLine::CurrentText().prompt.toQString(), QStringLiteral("Command: "));

    // Both show one history: a line is written once, not once per window.
    window->GetCommandLine()->SetInput(CZrString("LINE"), true);
    window->WriteText(CZrString("\n"));
    EXPECT_EQ(HistoryLines(), (QStringList{QStringLiteral("before"), QStringLiteral("Command: LINE")}));

    // Typing in the text window is typing the one input.
    second->activateWindow();
    QTest::keyClicks(second->GetCommandLine(), QStringLiteral("CIRCLE "));
    // The taken word shows after the prompt in both lines.
    EXPECT_EQ(window->GetCommandLine()->toPlainText().trimmed(), QStringLiteral("CIRCLE"));
    ASSERT_FALSE(services.runs.isEmpty());
    EXPECT_EQ(services.runs.last(), QStringLiteral("CIRCLE "));

    window->GetWindowInfo(info);
    EXPECT_TRUE(info.secondWindowVisible);
    EXPECT_GE(info.secondWindowVisibleLines, 0);

    // Its place is kept in the settings when the command window goes.
    second->move(40, 50);
    window->ShowSecondWindow(false);
    EXPECT_FALSE(second->isVisible());
    // Destroying the window is what stores the text window's place. The new window below shares
    // nothing with the old one but the services, so the position has to come from there.
    window.reset();
    EXPECT_FALSE(services.textWindowGeometry.isEmpty());
    auto again = std::make_unique<CZrCommandWindow>(&services, false);
    again->ShowSecondWindow(true);
    EXPECT_EQ(again->FindSecondWindow()->pos(), QPoint(40, 50));
}

TEST_F(CommandWindowTest, AChangedDisplayPreferenceReachesEveryPaneOfBothWindowsAtOnce)
{
    window->WriteText(CZrString("before\nCommand: "));
    // The colours carry blue in the third byte and red in the lowest, so 0x00FF0000 is blue. The
    // first one is the background, the second the text.
    window->ApplyDisplayPreferences(0x00FF0000 /* blue */, 0x0000FF00 /* green */, QStringLiteral("Courier"), 13);
    window->ShowSecondWindow(true);
    CZrCommandWindow* second = window->FindSecondWindow();
    ASSERT_NE(second, nullptr);

    // The text window made before the change follows it as the command window does.
    window->ApplyDisplayPreferences(0x0000FF00 /* green */, 0x000000FF /* red */, QStringLiteral("Courier"), 17);
    for (CZrCommandWindow* shown : {window.get(), second}) {
        for (QWidget* pane :
             {static_cast<QWidget*>(shown->GetCommandLine()), static_cast<QWidget*>(shown->GetOutputWindow())}) {
            EXPECT_EQ(pane->font().pointSize(), 17) << pane->objectName().toStdString();
            EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(0, 255, 0));
            EXPECT_EQ(pane->palette().color(QPalette::Text), QColor(255, 0, 0));
        }
    }
    // The shown history and the input are laid out in it too.
    EXPECT_EQ(window->GetOutputWindow()->document()->defaultFont().pointSize(), 17);
    EXPECT_EQ(window->GetCommandLine()->document()->defaultFont().pointSize(), 17);
    window->ShowSecondWindow(false);
}

TEST_F(CommandWindowTest, KeysTypedInTheHistoryPaneLandInTheInputLine)
{
    window->show();
    window->WriteText(CZrString("some history\n"));
    CZrOutputWindow* pane = window->GetOutputWindow();
    // The history pane passes on characters that make up input, so a user who clicked into the
    // history can go on typing. Shift+End and Ctrl+C below must leave the input alone.
    QTest::keyClicks(pane, QStringLiteral("ZO"));
    EXPECT_EQ(window->GetCommandLine()->GetInput().toQString(), QStringLiteral("ZO"));
    // Navigation and copying stay in the pane.
    QTest::keyClick(pane, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window->GetCommandLine()->GetInput().toQString(), QStringLiteral("ZO"));

    // Accepting the override claims the key for the pane, so Ctrl+C arrives there as a key press
    // and does not set off a shortcut bound to it.
    QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(pane, &copy);
    EXPECT_TRUE(copy.isAccepted());
}

TEST_F(CommandWindowTest, ShortcutOverridesLeaveApplicationKeysToTheApplication)
{
    struct Case
    {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* typed;
        const char* clipboard;
        bool keptByLine;
    };
    // The line keeps a key when it has a use for it: Ctrl+V needs text on the clipboard and Delete
    // needs typed text. Ctrl+C and Ctrl+X are given up even with "AB" typed, because nothing is
    // selected.
    const Case cases[] = {
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "", "", true},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "", "", true},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "AB", "", false},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "AB", "", false},
        {"Ctrl+V, empty clipboard", Qt::Key_V, Qt::ControlModifier, "", "", false},
        {"Ctrl+V, text on clipboard", Qt::Key_V, Qt::ControlModifier, "", "pasted", true},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "", "", true},
        {"Delete, nothing typed", Qt::Key_Delete, Qt::NoModifier, "", "", false},
        {"Delete, text typed", Qt::Key_Delete, Qt::NoModifier, "AB", "", true},
    };
    for (const Case& c : cases) {
        SetUp();
        // The clipboard is shared by the whole program and SetUp does not touch it, so it is set
        // for each case, to empty as well; otherwise "pasted" would still be there for the cases
        // that follow.
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        CZrCommandLine* line = window->GetCommandLine();
        line->SetInput(CZrString(c.typed), true);
        // With the caret at the start, Delete has the typed text after it to remove.
        if (*c.typed)
            line->moveCursor(QTextCursor::StartOfLine);
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
        QApplication::sendEvent(line, &override);
        EXPECT_EQ(override.isAccepted(), c.keptByLine) << c.what;
    }
    QApplication::clipboard()->clear();
    // A key the customisation binds in the line's window is the binding's.
    CZrCommandLine* line = window->GetCommandLine();
    // The line kept Ctrl+Z in the table above. With a shortcut for it in the same window the
    // override must be left unaccepted, or the shortcut would not fire.
    QShortcut undo(QKeySequence(Qt::CTRL | Qt::Key_Z), line->window());
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(line, &override);
    EXPECT_FALSE(override.isAccepted());
}

} // namespace

namespace {

TEST(CommandWindowPreferences, ColoursAndFontFollowTheDisplayPreferences)
{
    FakeMainWindowServices services;
    CZrCommandWindow window(&services, false);
    window.ApplyDisplayPreferences(0x00FF0000 /* blue */, 0x0000FF00 /* green */, QStringLiteral("Courier"), 13);
    EXPECT_EQ(window.GetCommandLine()->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(window.GetOutputWindow()->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(window.GetOutputWindow()->font().pointSize(), 13);

    // Equal colours would make the text invisible: the style's colours stay.
    const QColor before = window.GetCommandLine()->palette().color(QPalette::Text);
    CZrCommandWindow plain(&services, false);
    const QColor styleText = plain.GetCommandLine()->palette().color(QPalette::Text);
    // Both colours are 0 here, so they are not applied and the text keeps the colour read just
    // before the call.
    plain.ApplyDisplayPreferences(0, 0, QString(), 0);
    EXPECT_EQ(plain.GetCommandLine()->palette().color(QPalette::Text), styleText);
    // Shows that the first window's text colour did come from its preferences; if it equalled the
    // style's colour, the checks above would prove little.
    EXPECT_NE(before, styleText);
}

} // namespace
