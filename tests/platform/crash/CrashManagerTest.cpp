// The crash manager in a process of its own (a death test's child): the
// callback's files end up in a new report folder with a well-formed summary,
// the process still ends by its signal, and trouble inside the crash work is
// cut short.
#include "platform/crash/CZrCrashManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <csignal>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

// Global because the callbacks are plain functions that cannot capture anything. The death test's
// child is forked and inherits the value set before the fork.
QString g_folder;

// Runs in the crashing child, so it checks nothing itself; the parent judges it later by the
// report it leaves.
int CallbackAddingAFile(void*)
{
    QFile file(QDir(g_folder).filePath(QStringLiteral("facts.txt")));
    file.open(QIODevice::WriteOnly);
    // The markup characters matter twice: this text must be copied as it is, while the description
    // given to AddFile has to be escaped inside the XML summary.
    file.write("a <history> & more\n");
    // Closing flushes the text to disk before the file's path is handed to the manager.
    file.close();
    CZrCrashManager* manager = GetCrashManager();
    manager->AddFile(file.fileName(), QStringLiteral("Application's <command> history & \"more\""));
    // Puts the answer of CanAskUser into the report, the one way for the parent to learn it.
    manager->AddNote(manager->CanAskUser() ? QStringLiteral("may ask") : QStringLiteral("may not ask"));
    return 1;
}

int CallbackThatHangs(void*)
{
    // pause returns after a handled signal, so it needs the loop to hang for good.
    for (;;)
        ::pause();
}

// A second fault while the first is being handled. The test expects the process to end by the
// first signal all the same.
int CallbackThatFaults(void*)
{
    std::raise(SIGSEGV);
    return 1;
}

// Called just inside death test statements, so the handlers are installed in the child and the
// test runner keeps its own.
void Install(CZrCrashManager::Callback callback)
{
    const int options[5] = {1, 2, 3, 0, 0};
    // The application name becomes the beginning of the report folder's name, which the tests look
    // for as Orvel_crash_*.
    GetCrashManager()->Install(QStringLiteral("Orvel"), QStringLiteral("1.0"), callback, QString(), QString(),
                               QString(), options, nullptr, QString(), QString(), g_folder + QLatin1Char('/'),
                               QString());
}

class CrashManager : public ::testing::Test
{
protected:
    CrashManager()
    {
        // The "fast" style forks and goes straight on. The "threadsafe" style would run the test
        // again in a new process, where this constructor would make another folder and the parent
        // would search the wrong one.
        GTEST_FLAG_SET(death_test_style, "fast");
        g_folder = folder.path();
    }

    QStringList ReportFolders() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("Orvel_crash_*")}, QDir::Dirs);
    }

    // The summary's elements and attributes as "name=value" lines.
    QStringList Summary() const
    {
        // Trouble is returned as a line in angle brackets, so a failed check prints the cause
        // along with the list.
        const QStringList reports = ReportFolders();
        if (reports.size() != 1)
            return {QStringLiteral("<%1 report folders>").arg(reports.size())};
        QFile file(QDir(QDir(folder.path()).filePath(reports.first())).filePath(QStringLiteral("crash.xml")));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no crash.xml>")};
        QXmlStreamReader xml(&file);
        QStringList items;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Attributes are taken first, because readElementText below moves the reader on to the
            // end tag.
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                items << attribute.name().toString() + QLatin1Char('=') + attribute.value().toString();
            const QString name = xml.name().toString();
            // Just these elements are read as text: by default readElementText raises an error
            // when it meets a child element, so using it on a container would break off the walk.
            if (name == QLatin1String("reason") || name == QLatin1String("note") || name == QLatin1String("code"))
                items << name + QLatin1Char('=') + xml.readElementText();
        }
        // A parse error also ends the loop above, so it is looked for once the loop is done.
        if (xml.hasError())
            items << QStringLiteral("<malformed: %1>").arg(xml.errorString());
        return items;
    }

    QString CopiedFile(const QString& name) const
    {
        QFile file(QDir(QDir(folder.path()).filePath(ReportFolders().value(0))).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }

    // The child ends by a signal or _exit, which run no destructors, so its copy of this object
    // does not delete the folder that the parent still has to read.
    QTemporaryDir folder;
};

TEST_F(CrashManager, AFatalSignalLeavesAReportAndStillEndsTheProcessBySignal)
{
    for (int signalNumber : {SIGSEGV, SIGABRT, SIGFPE}) {
        // A folder for each signal, so that exactly one report can be expected in each round.
        QTemporaryDir run;
        g_folder = run.path();
        // The statement runs in a forked child. The parent checks that the wait status names the
        // same signal, not an ordinary exit, and that "Fatal signal" appears on the child's error
        // output.
        EXPECT_EXIT(
            {
                Install(&CallbackAddingAFile);
                std::raise(signalNumber);
            },
            ::testing::KilledBySignal(signalNumber), "Fatal signal");
        const QStringList reports = QDir(run.path()).entryList({QStringLiteral("Orvel_crash_*")}, QDir::Dirs);
        ASSERT_EQ(reports.size(), 1) << signalNumber;
        QFile summary(QDir(QDir(run.path()).filePath(reports.first())).filePath(QStringLiteral("crash.xml")));
        ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(summary.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("signal %1").arg(signalNumber))) << text.toStdString();
        // From a signal the user cannot be asked.
        EXPECT_TRUE(text.contains(QStringLiteral("may not ask"))) << text.toStdString();
    }
}

TEST_F(CrashManager, TheSummaryStaysWellFormedAndTheFilesAreCopied)
{
    EXPECT_EXIT(
        {
            Install(&CallbackAddingAFile);
            std::raise(SIGBUS);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    const QStringList summary = Summary();
    // Summary returns text already decoded by the XML reader, so a match with the original
    // characters shows that they were escaped on writing.
    EXPECT_TRUE(summary.contains(QStringLiteral("description=Application's <command> history & \"more\"")))
        << summary.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("name=facts.txt"))) << summary.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("reason=signal 7 (SIGBUS)")));
    // The copied file is compared byte for byte in meaning: no escaping may reach its contents.
    EXPECT_EQ(CopiedFile(QStringLiteral("facts.txt")), QStringLiteral("a <history> & more\n"));
}

TEST_F(CrashManager, AnExceptionThatNobodyCaughtReportsOnItsThreadAndAborts)
{
    // An exception leaving a thread's function calls std::terminate, so join does not return and
    // the process ends by SIGABRT. The reason must carry the text from what().
    EXPECT_EXIT(
        {
            Install(&CallbackAddingAFile);
            std::thread([] { throw std::runtime_error("drawing <lost> & found"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const QStringList summary = Summary();
    EXPECT_TRUE(summary.contains(QStringLiteral("reason=uncaught exception: drawing <lost> & found")))
        << summary.join(QLatin1Char('\n')).toStdString();
    // Here the program's objects are whole, so the callback may ask.
    EXPECT_TRUE(summary.contains(QStringLiteral("note=may ask")));
}

TEST_F(CrashManager, AHangOrASecondFaultInTheCrashWorkEndsWithinTheTimeLimit)
{
    for (CZrCrashManager::Callback callback : {&CallbackThatHangs, &CallbackThatFaults}) {
        // Taken in the parent, so it measures the child's whole life from fork to death.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EXIT(
            {
                CZrCrashManager::SetTimeLimit(std::chrono::seconds(1));
                Install(callback);
                std::raise(SIGILL);
            },
            ::testing::KilledBySignal(SIGILL), "");
        // The limit in the child is one second; 20 leaves room for a slow machine and still tells
        // a cut-off from a real hang.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        // Neither callback gets to finish, and no half-made report folder may remain.
        EXPECT_TRUE(ReportFolders().isEmpty());
    }
}

TEST_F(CrashManager, MakeReportRunsOnceAndOnlyWhileInstalled)
{
    // The child can pass its results to the parent through the exit code alone. 23 means that the
    // call before Install was refused, the first one after it made a report and the second was
    // refused; other outcomes exit with 1.
    EXPECT_EXIT(
        {
            CZrCrashManager* manager = GetCrashManager();
            const bool before = manager->MakeReport(0xC0000017, nullptr);
            Install(&CallbackAddingAFile);
            const bool first = manager->MakeReport(0xC0000017, nullptr);
            const bool second = manager->MakeReport(0xC0000017, nullptr);
            _exit(!before && first && !second ? 23 : 1);
        },
        ::testing::ExitedWithCode(23), "");
    const QStringList summary = Summary();
    // The code passed to MakeReport appears in the summary as uppercase hexadecimal.
    EXPECT_TRUE(summary.contains(QStringLiteral("code=0xC0000017"))) << summary.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("note=may not ask")));
}

TEST_F(CrashManager, AfterUninstallAFailureMakesNoReport)
{
    // Uninstalling puts back whatever handled the signal before (the default
    // action, or a sanitizer's own report), so only the death itself is certain.
    EXPECT_DEATH(
        {
            Install(&CallbackAddingAFile);
            GetCrashManager()->Uninstall();
            std::raise(SIGSEGV);
        },
        "");
    // The folder was passed to Install, so a handler still in place would have left a report here.
    EXPECT_TRUE(ReportFolders().isEmpty());
}

} // namespace
