// End-to-end: a script's command log reads in the order things were said: a
// prompt stands with its answer before anything the answer caused, and one
// failure says why and then "Command failed.", once.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

class CommandLogOrder : public ::testing::Test, protected PrivateProgramHome
{};

struct Said
{
    QString name;
    QString script;         // after the log is switched on and dialogs off
    QStringList inOrder;    // lines that follow one another in the log
    int commandFailedCount; // how often "Command failed." is said
};

// The log's finished lines from `from` on.
QStringList LinesFrom(const QString& log, qsizetype from)
{
    QStringList lines = log.mid(from).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

// Whether `run` stands in `lines` as consecutive lines.
bool HasRun(const QStringList& lines, const QStringList& run)
{
    for (qsizetype at = 0; at + run.size() <= lines.size(); ++at)
        if (lines.mid(at, run.size()) == run)
            return true;
    return false;
}

TEST_F(CommandLogOrder, PromptsAnswersAndFailuresReadInTheOrderTheyCame)
{
    const QString missing = Path(QStringLiteral("work/missing.dxf"));
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    const Said cases[] = {
        {QStringLiteral("a drawing that cannot be read"),
         QStringLiteral("_OPEN\n%1\n_EXIT\n").arg(missing),
         {QStringLiteral("Command:"), QStringLiteral("_OPEN"),
          QStringLiteral("Enter name of drawing to open» %1").arg(missing),
          QStringLiteral("Can't open file: %1").arg(missing), QStringLiteral("OPEN: Can't open file"),
          QStringLiteral("Command failed.")},
         1},
        {QStringLiteral("a variable that does not exist"),
         QStringLiteral("SETVAR NOSUCHVARIABLE 1\n_EXIT\n"),
         {QStringLiteral("Command:"), QStringLiteral("SETVAR"), QStringLiteral("Enter variable name: NOSUCHVARIABLE"),
          QStringLiteral("SETVAR: Unknown variable name."), QStringLiteral("Command failed.")},
         1},
        {QStringLiteral("a save, then the next command"),
         QStringLiteral("_SAVE\n%1\nSETVAR USERI1 7\n_EXIT\n").arg(saved),
         {QStringLiteral("Save drawing as» %1").arg(saved), QStringLiteral("Command:"), QStringLiteral("SETVAR"),
          QStringLiteral("Enter variable name: USERI1")},
         0},
    };
    for (const Said& said : cases) {
        SCOPED_TRACE(said.name.toStdString());
        const qsizetype before = CommandLog().size();
        const QString script = Write(QStringLiteral("work/order.scr"),
                                     QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n") + said.script);
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                      [](QProcess& process) { return process.waitForFinished(kPatientMs); });
        ASSERT_TRUE(run.finished) << "the run waited for a user it has not got";
        const QString log = CommandLog();
        const QStringList lines = LinesFrom(log, before);
        EXPECT_TRUE(HasRun(lines, said.inOrder)) << log.toStdString();
        EXPECT_EQ(lines.count(QStringLiteral("Command failed.")), said.commandFailedCount) << log.toStdString();
    }
}

} // namespace
