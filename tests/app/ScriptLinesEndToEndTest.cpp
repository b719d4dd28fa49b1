// End-to-end through "-b" scripts: a blank line repeats the script's own last
// command (as Enter at "Command:" does), never the command that ran the
// script; a LISP `command` ends at a command that fails instead of running
// the answers meant for it as commands; an undefined LISP function's
// arguments are never evaluated; what a script's LISP prints stands on a
// line of its own; and SAVEAS, QSAVE and HELP do what their names promise
// where nobody sees a window.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace {

class ScriptLines : public ::testing::Test, protected PrivateProgramHome
{};

// The log's lines from `from` on.
QStringList LinesFrom(const QString& log, qsizetype from)
{
    return log.mid(from).split(QLatin1Char('\n'));
}

TEST_F(ScriptLines, BlankLinesRepeatTheScriptsCommandAndLispCommandsEndAtAFailure)
{
    const QString drawing = Path(QStringLiteral("work/lines.dxf"));
    // The first blank line comes before any command of the script and does
    // nothing; the second repeats SETVAR, whose questions the next lines answer.
    const QString script =
        Write(QStringLiteral("work/lines.scr"), QStringLiteral("\n"
                                                               "SETVAR LOGFILEMODE 1\n"
                                                               "SETVAR\n"
                                                               "USERI1\n"
                                                               "5\n"
                                                               "\n"
                                                               "USERI2\n"
                                                               "6\n"
                                                               "(command \"NOSUCH\" \"USERI3\" \"7\" \"\")\n"
                                                               "(nosuchfunction (setvar \"USERI4\" 9))\n"
                                                               "(princ \"printed-by-lisp\")\n"
                                                               "SETVAR USERI5 11\n"
                                                               "_SAVE %1\n"
                                                               "_EXIT\n")
                                                    .arg(drawing));
    const qsizetype before = CommandLog().size();
    QString errors;
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-nologo", "-b", script}, {}, &errors)) << errors.toStdString();
    const QString log = CommandLog().mid(before);
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI1")), QStringLiteral("5"));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI2")), QStringLiteral("6")) << log.toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI3")), QStringLiteral("0"))
        << "the answers after an unknown command ran as commands\n"
        << log.toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI4")), QStringLiteral("0"))
        << "an undefined function's argument was evaluated\n"
        << log.toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$USERI5")), QStringLiteral("11")) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("no function definition: NOSUCHFUNCTION"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Enter script file name"))) << log.toStdString();
    // What the expression printed is a line of its own, after its echo.
    EXPECT_TRUE(LinesFrom(log, 0).contains(QStringLiteral("printed-by-lisp"))) << log.toStdString();
}

TEST_F(ScriptLines, SaveAsQuickSaveAndHelpWithoutAWindow)
{
    const QString first = Path(QStringLiteral("work/first.dxf"));
    const QString script = Write(QStringLiteral("work/save.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                                                 "SETVAR FILEDIA 0\n"
                                                                                 "SETVAR USERI1 1\n"
                                                                                 "_SAVEAS %1\n"
                                                                                 "SETVAR USERI1 2\n"
                                                                                 "_QSAVE\n"
                                                                                 "SETVAR USERI1 3\n"
                                                                                 "HELP\n"
                                                                                 "_CLOSE\n"
                                                                                 "_EXIT\n")
                                                                      .arg(first));
    const qsizetype before = CommandLog().size();
    QString errors;
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-nologo", "-b", script}, {}, &errors)) << errors.toStdString();
    const QString log = CommandLog().mid(before);
    // QSAVE wrote the named drawing in place and said so; the unattended
    // CLOSE dropped the last change without a question.
    EXPECT_EQ(DxfHeaderValue(first, QStringLiteral("$USERI1")), QStringLiteral("2")) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Saved %1.").arg(first))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Save changes"))) << log.toStdString();
    // HELP names the program's own page, which lists the commands there are.
    const QString page = Path(QStringLiteral("cache/Orvel Developers/Orvel/help/orvel-help.html"));
    EXPECT_TRUE(log.contains(QStringLiteral("The help page is "))) << log.toStdString();
    QFile help(log.section(QStringLiteral("The help page is "), 1).section(QLatin1Char('\n'), 0, 0).trimmed());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << log.toStdString() << page.toStdString();
    const QString text = QString::fromUtf8(help.readAll());
    for (const char* listed : {"QSAVE", "SAVEAS", "SETVAR", "HELP", "What prompts accept", "Scripts"})
        EXPECT_TRUE(text.contains(QLatin1String(listed))) << listed;
}

} // namespace
