// End-to-end: a fatal signal sent to the running `orvel` with a modified
// drawing open. The process still ends by that signal; it leaves a report
// folder with the history, the drawing's fact file and the variables, and a
// recovery copy beside the drawing that holds the unsaved change, while the
// drawing's own file stays byte for byte as it was.
#include "tests/support/PrivateModes.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CrashingProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    CrashingProgram() { QDir(home.path()).mkpath(QStringLiteral("tmp")); }

    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                              : QStringLiteral("<missing %1>").arg(path);
    }

    // Below the test's home, hidden folders included: the temporary folder is
    // the profile's choice, and reports are kept below ~/.local/state.
    QStringList Found(const QString& under, const QString& pattern, QDir::Filters filters = QDir::Files) const
    {
        QStringList found;
        QDirIterator it(Path(under), {pattern}, filters | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    // The runs' environment: the private home, with a temporary folder of its own.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = ProgramEnvironment(true);
        environment.insert("TMPDIR", Path("tmp"));
        return environment;
    }

    // The report is written by a process forked from the signal handler: a
    // lock another thread holds at that moment (the allocator's, while the
    // start-up's web request resolves its host on pooled threads) is never
    // released there, and the report waits for its time limit. So the signal
    // is sent once the process has nothing left to do: the start-up request
    // has gone out (its network thread exists), the main thread sleeps in
    // poll() and no thread is running.
    static bool Quiet(pid_t child)
    {
        const QString process = QStringLiteral("/proc/%1").arg(child);
        if (!Read(process + QStringLiteral("/wchan")).startsWith(QStringLiteral("poll")))
            return false;
        bool requestSent = false;
        QDirIterator tasks(process + QStringLiteral("/task"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (tasks.hasNext()) {
            const QString task = tasks.next();
            requestSent |= Read(task + QStringLiteral("/comm")).startsWith(QStringLiteral("QNetworkAccessM"));
            // The state follows the command name, which is in brackets.
            const QString stat = Read(task + QStringLiteral("/stat"));
            if (stat.mid(stat.lastIndexOf(u')') + 2, 1) != QStringLiteral("S"))
                return false;
        }
        return requestSent;
    }

    // Starts the program on a script whose last line turns the command log
    // on, waits until the log shows that line (so every line before it has
    // run) and the program waits in its event loop again, sends
    // `signalNumber`, and returns the wait status.
    int RunAndSignal(const QString& script, int signalNumber, const QStringList& settings = {})
    {
        const QString log = Path("config/Orvel/1.0.0/output.log");
        QFile::remove(log);
        const QProcessEnvironment environment = WithSettings(Environment(), settings);
        std::vector<QByteArray> texts;
        for (const QString& entry : environment.toStringList())
            texts.push_back(entry.toLocal8Bit());
        std::vector<char*> envp;
        for (QByteArray& text : texts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        QByteArray program = QFile::encodeName(OrvelProgramPath());
        QByteArray nologo("-nologo"), batch("-b"), scriptPath = QFile::encodeName(script);
        char* argv[] = {program.data(), nologo.data(), batch.data(), scriptPath.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const QByteArray work = QFile::encodeName(Path("work"));
        posix_spawn_file_actions_addchdir_np(&actions, work.constData());
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.constData(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        signalled = child;
        EXPECT_TRUE(WaitUntil([&] { return Read(log).contains(QStringLiteral("LOGFILEMODE")); }));
        EXPECT_TRUE(WaitUntil([&] { return Quiet(child); }));
        ::kill(child, signalNumber);
        int status = 0;
        if (!WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, 90000)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -2;
        }
        return status;
    }

    // Starts the program again on a script in the same home; what it wrote
    // to its error stream.
    QString RunAgain(const QString& script)
    {
        QString errors;
        RunProgram(OrvelProgramPath(), {QStringLiteral("-nologo"), QStringLiteral("-b"), script},
                   {QStringLiteral("TMPDIR=") + Path("tmp")}, &errors);
        return errors;
    }

    // The process RunAndSignal signalled last.
    pid_t signalled = 0;
};

TEST_F(CrashingProgram, AFatalSignalLeavesTheReportAndARecoveryCopyAndTheDrawingUntouched)
{
    // Whatever the user's umask lets others read, the copy of the unsaved
    // work and the report are the user's alone.
    const UmaskForRuns openUmask(022);
    for (int signalNumber : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signalNumber);
        QDir(Path("work")).removeRecursively();
        // The earlier run's report and fact file go, so that this run's are
        // found under their first names.
        for (const QString& report : Found(QString(), QStringLiteral("Orvel_crash_*"), QDir::Dirs))
            QDir(report).removeRecursively();
        for (const QString& facts : Found(QString(), QStringLiteral("site*.txt")))
            QFile::remove(facts);
        QDir(home.path()).mkpath(QStringLiteral("work"));
        const QString drawing = Path("work/site.dxf");
        const QString script =
            Write(QStringLiteral("work/crash.scr"),
                  QStringLiteral("SETVAR LTSCALE 7\n_SAVE %1\nSETVAR LTSCALE 9\nSETVAR LOGFILEMODE 1\n").arg(drawing));

        const int status = RunAndSignal(script, signalNumber);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), signalNumber);

        // The drawing's own file keeps what was saved; the copy has the change.
        EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")), QStringLiteral("7.0"));
        const QString recovery =
            Path(QStringLiteral("work/site_recover_%1.dxf").arg(QDate::currentDate().toString(Qt::ISODate)));
        EXPECT_EQ(DxfHeaderValue(recovery, QStringLiteral("$LTSCALE")), QStringLiteral("9.0"));
        EXPECT_EQ(ModeOf(recovery), 0600);
        EXPECT_EQ(QDir(Path("work")).entryList(QDir::Files).size(), 3)
            << QDir(Path("work")).entryList(QDir::Files).join(u' ').toStdString();

        const QStringList reports = Found(QString(), QStringLiteral("Orvel_crash_*"), QDir::Dirs);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(NotPrivateBelow(QFileInfo(reports.first()).path()), QStringList());
        const QDir report(reports.first());
        for (const char* name : {"crash.xml", "history.txt", "variables.txt", "site.txt"})
            EXPECT_TRUE(report.exists(QString::fromLatin1(name))) << name;
        const QString facts = Read(report.filePath(QStringLiteral("site.txt")));
        EXPECT_TRUE(
            facts.startsWith(QStringLiteral("File Name : site\nFile Path : %1\nFile Extension : dxf\n").arg(drawing)))
            << facts.toStdString();
        EXPECT_TRUE(facts.contains(QStringLiteral("Was Active : True\nHistory : \n"))) << facts.toStdString();
        const QStringList variables = Read(report.filePath(QStringLiteral("variables.txt"))).split(QLatin1Char('\n'));
        ASSERT_EQ(variables.size(), 5);
        EXPECT_TRUE(variables[0].startsWith(QStringLiteral("System locale: ")));
        EXPECT_TRUE(variables[1].startsWith(QStringLiteral("LANGUAGE = ")));
        EXPECT_TRUE(variables[2].startsWith(QStringLiteral("DEBUGMODE = ")));
        EXPECT_TRUE(variables[3].startsWith(QStringLiteral("DEVOPTIONS = ")));
        const QString summary = Read(report.filePath(QStringLiteral("crash.xml")));
        EXPECT_TRUE(summary.contains(QStringLiteral("Application's command history"))) << summary.toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("Recovery copy of %1 saved as %2").arg(drawing, recovery)))
            << summary.toStdString();
    }
}

TEST_F(CrashingProgram, ANeverSavedDrawingIsCopiedIntoTheWorkingFolderAndReportedWithSizeZero)
{
    const QString script =
        Write(QStringLiteral("work/unsaved.scr"), QStringLiteral("SETVAR LTSCALE 4\nSETVAR LOGFILEMODE 1\n"));

    const int status = RunAndSignal(script, SIGBUS);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGBUS);

    const QStringList copies = QDir(Path("work")).entryList({QStringLiteral("*_recover_*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << QDir(Path("work")).entryList(QDir::Files).join(u' ').toStdString();
    // This platform writes no DWG, so the new drawing's copy is DXF.
    EXPECT_TRUE(copies.first().endsWith(QStringLiteral(".dxf")));
    EXPECT_EQ(DxfHeaderValue(Path(QStringLiteral("work/") + copies.first()), QStringLiteral("$LTSCALE")),
              QStringLiteral("4.0"));
    const QStringList facts = Found(QString(), QStringLiteral("Drawing*.txt"));
    ASSERT_FALSE(facts.isEmpty());
    const QString text = Read(facts.first());
    EXPECT_TRUE(text.contains(QStringLiteral("File Size : 0 MB\nWas Active : True\n"))) << text.toStdString();
}

TEST_F(CrashingProgram, TwoDrawingsOfOneBaseNameGetTheirOwnFactFilesAndCopies)
{
    QDir(Path("work")).mkpath(QStringLiteral("one"));
    QDir(Path("work")).mkpath(QStringLiteral("two"));
    const QString first = Path("work/one/plan.b.dxf");
    const QString second = Path("work/two/plan.c.dxf");
    const QString script = Write(QStringLiteral("work/two.scr"),
                                 QStringLiteral("_SAVE %1\n_NEW\n_SAVE %2\nSETVAR LOGFILEMODE 1\n").arg(first, second));

    const int status = RunAndSignal(script, SIGSEGV);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    const QString day = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("work/one/plan.b_recover_%1.b.dxf").arg(day))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("work/two/plan.c_recover_%1.c.dxf").arg(day))));
    const QStringList reports = Found(QString(), QStringLiteral("Orvel_crash_*"), QDir::Dirs);
    ASSERT_EQ(reports.size(), 1);
    const QDir report(reports.first());
    // One fact file each, under its own name, each handed over once.
    const QString one = Read(report.filePath(QStringLiteral("plan.txt")));
    const QString two = Read(report.filePath(QStringLiteral("plan_2.txt")));
    EXPECT_TRUE(one.startsWith(QStringLiteral("File Name : plan\nFile Path : %1\n").arg(first))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("Was Active : False\n"))) << one.toStdString();
    EXPECT_TRUE(two.startsWith(QStringLiteral("File Name : plan\nFile Path : %1\n").arg(second))) << two.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral("Was Active : True\n"))) << two.toStdString();
    EXPECT_EQ(Read(report.filePath(QStringLiteral("crash.xml"))).count(QStringLiteral("plan's command history")), 2);
}

} // namespace

namespace {

TEST_F(CrashingProgram, TheReportListsTheRunsCommandsOutlivesTheSessionAndIsToldOfAtTheNextStart)
{
    const QString drawing = Path("work/logged.dxf");
    const QString script =
        Write(QStringLiteral("work/history.scr"),
              QStringLiteral("SETVAR LTSCALE 5\nSETVAR CIRCLERAD 3\n_SAVE %1\nSETVAR LOGFILEMODE 1\n").arg(drawing));

    const int status = RunAndSignal(script, SIGSEGV);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    // Below the user's state folder, which logging out leaves alone.
    const QStringList reports = Found(QString(), QStringLiteral("Orvel_crash_*"), QDir::Dirs);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().startsWith(Path(".local/state/"))) << reports.first().toStdString();
    const QString facts = Read(QDir(reports.first()).filePath(QStringLiteral("logged.txt")));
    const QString history = facts.section(QStringLiteral("History : \n"), 1);
    EXPECT_TRUE(history.contains(QStringLiteral("SETVAR LTSCALE 5\n"))) << facts.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("SETVAR CIRCLERAD 3\n"))) << facts.toStdString();

    // The next start says where the report is; the one after it no longer does.
    const QString exit = Write(QStringLiteral("work/exit.scr"), QStringLiteral("_EXIT\n"));
    const QString told = RunAgain(exit);
    EXPECT_TRUE(told.contains(QStringLiteral("crash report is in %1").arg(reports.first()))) << told.toStdString();
    const QString again = RunAgain(exit);
    EXPECT_FALSE(again.contains(QStringLiteral("crash report is in"))) << again.toStdString();
}

} // namespace

namespace {

TEST_F(CrashingProgram, TheNextStartRemovesTheSocketAndTemporaryFilesAKilledRunLeft)
{
    const QString script = Write(QStringLiteral("work/killed.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"));
    const int status = RunAndSignal(script, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    // What only a running process needs: its own automation socket and the
    // temporary file it holds open.
    const QStringList sockets = Found(QStringLiteral("runtime"), QStringLiteral("*_CZrAutomation*_*"), QDir::System);
    const QStringList held = Found(QString(), QStringLiteral("??????.tmp"));
    ASSERT_EQ(sockets.size(), 1) << Found(QStringLiteral("runtime"), "*", QDir::System).join(u' ').toStdString();
    ASSERT_EQ(held.size(), 1);

    // A note of what it held that a run died writing goes unread: cut short, it
    // names the folder above the file it meant, and that folder stays.
    const QStringList notes = Found(QString(), QStringLiteral("temporary-files-*"));
    ASSERT_EQ(notes.size(), 1);
    const QString kept = Write(QStringLiteral("work/kept.dxf"), QStringLiteral("0\nEOF\n"));
    const QString unfinished = notes.first() + QStringLiteral(".new");
    {
        QFile note(unfinished);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QFile::encodeName(QFileInfo(kept).absolutePath()));
    }

    // Undo records spilled to disk: the killed run's file goes, a running
    // process's (this test's) stays.
    const QString spilled = Write(QStringLiteral("tmp/orvel-undo-%1-Ab12Cd.und").arg(signalled), QStringLiteral("x"));
    const QString running = Write(QStringLiteral("tmp/orvel-undo-%1-Ef34Gh.und").arg(::getpid()), QStringLiteral("x"));

    const QString exit = Write(QStringLiteral("work/exit.scr"), QStringLiteral("_EXIT\n"));
    RunAgain(exit);
    for (const QString& path : sockets + held + notes + QStringList{unfinished, spilled})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(running));
    // An orderly end leaves nothing of either kind.
    EXPECT_TRUE(Found(QStringLiteral("runtime"), QStringLiteral("*_CZrAutomation*_*"), QDir::System).isEmpty());
    EXPECT_TRUE(Found(QString(), QStringLiteral("??????.tmp")).isEmpty());
}

} // namespace

namespace {

// A heap the program corrupted itself: the C library aborts inside free()
// while it holds the heap's lock. The report runs in a copy of that process
// and still writes the report and the recovery copy, and the next start
// names both.
TEST_F(CrashingProgram, ACorruptedHeapStillGivesTheReportAndTheRecoveryCopy)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the address checker keeps the heap and reports such a fault itself";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    GTEST_SKIP() << "the address checker keeps the heap and reports such a fault itself";
#endif
#endif
    const QString drawing = Path("work/heap.dxf");
    const QString script =
        Write(QStringLiteral("work/heap.scr"),
              QStringLiteral("SETVAR LTSCALE 3\n_SAVE %1\nSETVAR LTSCALE 6\nSETVAR LOGFILEMODE 1\n").arg(drawing));

    const int status =
        RunAndSignal(script, SIGUSR2, {QStringLiteral("LD_PRELOAD=") + QStringLiteral(ORVEL_HEAP_CORRUPTOR)});
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    const QString recovery =
        Path(QStringLiteral("work/heap_recover_%1.dxf").arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(DxfHeaderValue(recovery, QStringLiteral("$LTSCALE")), QStringLiteral("6.0"));
    const QStringList reports = Found(QString(), QStringLiteral("Orvel_crash_*"), QDir::Dirs);
    ASSERT_EQ(reports.size(), 1);
    const QString summary = Read(QDir(reports.first()).filePath(QStringLiteral("crash.xml")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Recovery copy of %1 saved as %2").arg(drawing, recovery)))
        << summary.toStdString();

    const QString told = RunAgain(Write(QStringLiteral("work/exit.scr"), QStringLiteral("_EXIT\n")));
    EXPECT_TRUE(told.contains(QStringLiteral("crash report is in %1").arg(reports.first()))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("saved as %1").arg(recovery))) << told.toStdString();
}

} // namespace
