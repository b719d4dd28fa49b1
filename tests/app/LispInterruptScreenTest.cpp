// End-to-end under Xvfb: a LISP loop typed at the command line runs on the
// program's thread, yet Esc stops it with the engine's error and the program
// takes typed commands again.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

using LispInterrupt = ProgramOnScreen;

TEST_F(LispInterrupt, EscStopsAnEndlessLoopAndTheProgramAnswersAgain)
{
    const QString drawing = LineDrawing();
    ASSERT_FALSE(drawing.isEmpty());
    const QString window = StartForTyping(drawing);
    ASSERT_FALSE(window.isEmpty());
    Tool("xdotool", {"type", "--delay", "30", "(while t (setq a 1))"});
    Tool("xdotool", {"key", "Return"});
    // Esc until the engine says the evaluation was cancelled; the log shows it
    // once the program runs its event loop again.
    bool cancelled = false;
    QElapsedTimer deadline;
    deadline.start();
    while (!cancelled && deadline.elapsed() < 30000) {
        Tool("xdotool", {"key", "Escape"});
        for (int wait = 0; wait < 8 && !cancelled; ++wait) {
            cancelled = CommandLog().contains(QStringLiteral("; error: Function cancelled"));
            if (!cancelled)
                QThread::msleep(250);
        }
    }
    ASSERT_TRUE(cancelled) << CommandLog().toStdString();
    ASSERT_NE(program.state(), QProcess::NotRunning);
    Tool("xdotool", {"type", "--delay", "30", "_EXIT"});
    Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "the typed _EXIT never ran";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// An expression typed at the command line shows once, after the prompt, and
// its value and its error each on a line of their own.
TEST_F(LispInterrupt, ATypedExpressionShowsOnceWithItsValueOnALineOfItsOwn)
{
    const QString drawing = LineDrawing();
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_FALSE(StartOnScreen(drawing).isEmpty()) << "the main window shows";
    ASSERT_TRUE(TypeLine("(+ 1 2)"));
    ASSERT_TRUE(TypeLine("(no-such-function)"));
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("NO-SUCH-FUNCTION")); }));
    const QStringList before = ShownWindows();
    ASSERT_TRUE(TypeLine("_EXIT"));
    ASSERT_TRUE(EndsAnsweringNo(before)) << "the typed _EXIT never ran";
    QStringList lines = CommandLog().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    EXPECT_EQ(lines.count(QStringLiteral("Command: (+ 1 2)")), 1) << CommandLog().toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("(+ 1 2)")).size(), 1) << CommandLog().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("3"))) << CommandLog().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("; error: no function definition: NO-SUCH-FUNCTION")))
        << CommandLog().toStdString();
}

} // namespace
