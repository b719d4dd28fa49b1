#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <vector>

// The process's crash reporter. Once installed, a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) or an exception that nothing caught makes
// one report: the program's callback runs first and hands over its files,
// then a new private folder in the reports folder (the temporary folder given
// to Install unless the program named another) receives copies of those files
// and a "crash.xml" that lists them. Nothing is sent
// anywhere. Afterwards the process ends the way it would have without the
// reporter, so its exit status still shows the signal.
//
// From a signal nothing but async-signal-safe calls is made in the failing
// process: the callback and the report run in a forked child under a time
// limit, so that a second fault or a deadlock there ends only the child. An
// uncaught exception runs the callback on the failing thread itself, where the
// program may still ask the user.
class CZrCrashManager
{
public:
    using Callback = int (*)(void*);

    struct AddedFile
    {
        QString path;
        QString description;
    };

    CZrCrashManager(const CZrCrashManager&) = delete;
    CZrCrashManager& operator=(const CZrCrashManager&) = delete;

    // Sets the handlers. The options, the null pointer, the empty text, the
    // addresses and the proxy file are kept for the report's summary only.
    bool Install(const QString& programName, const QString& version, Callback callback, const QString& email,
                 const QString& title, const QString& scriptUrl, const int options[5], void* reserved,
                 const QString& reservedText, const QString& messagesFolder, const QString& temporaryFolder,
                 const QString& proxyFile);
    // Puts back what was there before Install; a later failure makes no report.
    void Uninstall();
    bool IsInstalled() const;

    // Adds a file to the report being made; the description goes beside it.
    bool AddFile(const QString& path, const QString& description);
    // Makes the report now, for a failure that is no signal (an exhausted heap:
    // 0xC0000017). Only the first report of the process is made; it runs in a
    // child process like a signal's. False when no report was made.
    bool MakeReport(uint32_t exceptionCode, void* exceptionRecord);

    // While the report is made: whether the user may be asked (only on the
    // exception path; from a signal or a forked child nobody can answer).
    bool CanAskUser() const { return m_canAskUser; }
    bool IsReporting() const { return m_reporting; }
    // A line for the report's summary, e.g. the outcome of the crash-time save.
    void AddNote(const QString& text);
    // The folder of the report this process made, once made.
    QString ReportFolder() const { return m_reportFolder; }
    // Where reports are kept: a folder that outlives the session, so that the
    // user still finds the report after logging out. Empty: the temporary folder.
    void SetReportsFolder(const QString& folder) { m_reportsFolder = folder; }
    // The report an earlier run left in `reportsFolder` and nobody was told of
    // yet; empty when there is none. Each report is told of once.
    static QString TakeUntoldReport(const QString& reportsFolder);
    // The notes of the report in `reportFolder` (what became of each open
    // drawing, among them), in their order; none when it cannot be read.
    static QStringList ReportNotes(const QString& reportFolder);

    // How long the crash work in the child may take before it is ended.
    static void SetTimeLimit(std::chrono::seconds limit);

    // The work of a report: the callback, then the folder. Public for the
    // handlers; `interactive` tells the callback whether it may ask.
    void RunReport(const QString& reason, uint32_t code, bool interactive);

private:
    friend CZrCrashManager* GetCrashManager();
    CZrCrashManager() = default;
    bool WriteReportFolder(const QString& reason, uint32_t code);

    Callback m_callback = nullptr;
    QString m_programName;
    QString m_version;
    QString m_temporaryFolder;
    QString m_reportsFolder;
    QString m_messagesFolder;
    std::vector<AddedFile> m_files;
    QStringList m_notes;
    QString m_reportFolder;
    bool m_canAskUser = false;
    bool m_reporting = false;
};

// The process's crash manager. It exists whenever this library is linked;
// IsInstalled tells whether failures are reported.
CZrCrashManager* GetCrashManager();
