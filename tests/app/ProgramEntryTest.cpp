#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString errors;
};

ProgramRun runProgram(const QStringList& arguments, const QString& orvelArgs = QString(), bool setOrvelArgs = false)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("OrvelArgs");
    if (setOrvelArgs)
        environment.insert("OrvelArgs", orvelArgs);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(ProgramEntry, ReportsSwitchErrorsOnStandardErrorAndEndsCleanly)
{
    const ProgramRun bad = runProgram({"/p", "/i", "profile", "-nologo"});
    EXPECT_EQ(bad.exitCode, 0);
    EXPECT_TRUE(bad.errors.contains("Invalid arguments for parameter /i")) << bad.errors.toStdString();

    const ProgramRun good = runProgram({"-nologo", "plan.dxf"});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_FALSE(good.errors.contains("Invalid arguments")) << good.errors.toStdString();
}

TEST(ProgramEntry, OrvelArgsReplacesTheCommandLine)
{
    // The command line is fine; the environment's arguments are not, and win.
    const ProgramRun run = runProgram({"-nologo"}, "/set \"-p\" x", true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("Invalid arguments for parameter -p")) << run.errors.toStdString();

    const ProgramRun empty = runProgram({"/p", "/i"}, "", true);
    EXPECT_FALSE(empty.errors.contains("Invalid arguments")) << "an empty value leaves no arguments";
}

} // namespace
