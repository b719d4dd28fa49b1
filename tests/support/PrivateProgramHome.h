#pragma once

#include "tests/support/OrvelProgram.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QDeadlineTimer>

#include <functional>
#include <utility>
#include <vector>

// A private home for runs of the real program: its own configuration, data,
// runtime and working folders, so runs never share profiles or find each
// other's instance.
class PrivateProgramHome
{
public:
    PrivateProgramHome()
    {
        for (const char* sub : {"config", "data", "runtime", "work", "cache"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // Writes a file into the working folder and answers its path.
    QString Script(const QString& name, const QString& text) const
    {
        QFile file(Path(QStringLiteral("work/") + name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return file.fileName();
    }

    // Writes a file below the home (e.g. "work/a.scr", "bin/x") and answers its path.
    QString Write(const QString& name, const QString& text) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return file.fileName();
    }

    // Runs `program` ("-nologo -b script") in the working folder with the
    // private home as HOME; true when it ended by itself with 0 within a minute.
    bool RunScript(const QString& script, const QString& program = OrvelProgramPath()) const
    {
        return RunProgram(program, {"-nologo", "-b", script});
    }
    // The same on `drawing` ("-nologo drawing -b script"), with further
    // "NAME=value" settings in the program's environment; what the program
    // wrote to its error stream goes to `errors` when given.
    bool RunScriptOn(const QString& drawing, const QString& script, const QStringList& environment = {},
                     QString* errors = nullptr) const
    {
        return RunProgram(OrvelProgramPath(), {"-nologo", drawing, "-b", script}, environment, errors);
    }
    // Writes `text` as the script `name` in the working folder and runs it
    // on `drawing` (see RunScriptOn).
    bool RunTextOn(const QString& drawing, const QString& name, const QString& text) const
    {
        return RunScriptOn(drawing, Script(name, text));
    }
    bool RunProgram(const QString& program, const QStringList& arguments, const QStringList& environment = {},
                    QString* errors = nullptr) const
    {
        return RunInHome(program, arguments, environment, QProcess::SeparateChannels, errors);
    }
    // Runs this build's program with `arguments`; true when it ended by itself
    // with 0. What it wrote to either stream, in order, goes to `output`.
    bool RunProgramForOutput(const QStringList& arguments, QString& output) const
    {
        return RunInHome(OrvelProgramPath(), arguments, {}, QProcess::MergedChannels, &output);
    }

    // How a run of a program ended: whether by itself in time, whether
    // normally and with which code, and what it wrote to its error stream
    // (to both, in order, where they are merged).
    struct RunOutcome
    {
        bool finished = false;
        bool normalExit = false;
        int exitCode = -1;
        QString errors;
    };
    // Runs `program` (this build's by default) with `arguments` in the
    // working folder in `environment`; `wait`, given the process, waits for
    // its end and says whether it came. A run that did not end is killed.
    template <class Wait>
    RunOutcome RunFor(const QProcessEnvironment& environment, const QStringList& arguments, Wait wait,
                      const QString& program = OrvelProgramPath(),
                      QProcess::ProcessChannelMode channels = QProcess::SeparateChannels) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Path("work"));
        process.setProcessChannelMode(channels);
        process.start(program, arguments);
        RunOutcome run;
        run.finished = wait(process);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.normalExit = process.exitStatus() == QProcess::NormalExit;
        run.exitCode = process.exitCode();
        run.errors = QString::fromUtf8(channels == QProcess::MergedChannels ? process.readAll()
                                                                            : process.readAllStandardError());
        return run;
    }

    // The command window's log ("SETVAR LOGFILEMODE 1"), in the profile's log folder.
    QString CommandLog() const { return ProfileFile(QStringLiteral("output.log")); }

    // Turns the command log on with a line typed through `xdotool` (a runner
    // of the tool on the test's display, answering what the tool printed).
    // Keys are typed once a window on the test's display names a drawing in
    // its title (the frame's, or a drawing window's of its own): before that
    // the command line has no drawing to take them. The program keeps
    // keys typed while it is busy and runs them in order when it is free, so
    // a loaded machine only delays the line; it is typed again only when
    // nothing came of it for a long while, after two Escapes: the first
    // cancels a command a part of the earlier line may have started, and at
    // the prompt Esc empties the line of a word that part left there.
    // `beforeEachAttempt` runs before each line typed (a test that types into
    // a window of its choice gives that window the keyboard again: no window
    // manager keeps it there). False when no line arrived.
    template <class XdoTool>
    bool TypeCommandLogOn(XdoTool xdotool, const std::function<void()>& beforeEachAttempt = {})
    {
        WaitUntil(
            [&] {
                return !xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("\\[.+\\]|\\.(dxf|dwg|dwt)")})
                            .trimmed()
                            .isEmpty();
            },
            kPatientMs);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qsizetype before = CommandLog().size();
            if (beforeEachAttempt)
                beforeEachAttempt();
            for (int escape = 0; escape < (attempt == 0 ? 1 : 2); ++escape)
                xdotool(QStringList{QStringLiteral("key"), QStringLiteral("Escape")});
            xdotool(QStringList{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                QStringLiteral("SETVAR LOGFILEMODE 1")});
            xdotool(QStringList{QStringLiteral("key"), QStringLiteral("Return")});
            if (WaitUntil([&] { return CommandLog().size() > before; }, kPatientMs / 2))
                return true;
        }
        return false;
    }

    // Edits the user's main customisation file that a first run left: each
    // (empty element, replacement) pair in turn. False when there is no such
    // file or one of the elements is not in it.
    bool EditMainCustomisation(const std::vector<std::pair<QByteArray, QByteArray>>& replacements) const
    {
        QDirIterator it(Path("config"), {QStringLiteral("menu.xml")}, QDir::Files, QDirIterator::Subdirectories);
        QString mainFile;
        while (it.hasNext())
            if (const QString file = it.next(); !file.contains(QStringLiteral("StartupMenu")))
                mainFile = file;
        QFile file(mainFile);
        if (mainFile.isEmpty() || !file.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = file.readAll();
        file.close();
        for (const auto& [element, replacement] : replacements) {
            if (!text.contains(element))
                return false;
            text.replace(element, replacement);
        }
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }

    // Types `text` and Return through `xdotool` into the focused window and
    // waits until the program took the line: the command log (turned on
    // first where it is not yet) shows it, or `over` holds (say, for a line
    // that ends the program). False when neither came.
    template <class XdoTool, class Over>
    bool TypeLineAndWait(XdoTool xdotool, const QString& text, Over over)
    {
        if (CommandLog().isEmpty() && !TypeCommandLogOn(xdotool))
            return false;
        const qsizetype before = CommandLog().size();
        xdotool(QStringList{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("Return")});
        return WaitUntil([&] { return LogShows(before, text) || over(); });
    }
    template <class XdoTool>
    bool TypeLineAndWait(XdoTool xdotool, const QString& text)
    {
        return TypeLineAndWait(xdotool, text, [] { return false; });
    }

    // Whether `process` has ended, looked at without taking its end from it:
    // its waitForFinished still reports the end afterwards.
    static bool Ended(const QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        const qsizetype name = text.lastIndexOf(')');
        return name < 0 || text.mid(name + 2, 1) == "Z";
    }

    // Whether the command log, past its first `from` characters, shows
    // `typed` as taken. The command line ends an answer at a space, so a line
    // of several words is taken when a finished line ends with its last word;
    // an empty line when any line was finished.
    bool LogShows(qsizetype from, const QString& typed) const
    {
        const QString last = typed.trimmed().section(QLatin1Char(' '), -1);
        const QStringList lines = CommandLog().mid(from).split(QLatin1Char('\n'));
        // The text after the last newline is not a finished line yet.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].trimmed().endsWith(last, Qt::CaseInsensitive))
                return true;
        return false;
    }
    bool WaitForLog(qsizetype from, const QString& typed, int milliseconds = kPatientMs) const
    {
        return WaitUntil([&] { return LogShows(from, typed); }, milliseconds);
    }

    // A file the program wrote somewhere below its configuration folder; empty when none.
    QString ProfileFile(const QString& fileName) const
    {
        QDirIterator it(Path("config"), {fileName}, QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return {};
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // The value line after a header variable's name in a saved DXF drawing.
    static QString DxfHeaderValue(const QString& drawing, const QString& name)
    {
        QFile file(drawing);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no drawing>");
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i + 2 < lines.size(); ++i)
            if (lines[i].trimmed() == name)
                return lines[i + 2].trimmed();
        return QStringLiteral("<no %1>").arg(name);
    }

    // The X, Y and Z after a point header variable's name in a DXF text.
    static QList<double> DxfHeaderPoint(const QString& dxf, const QString& name)
    {
        const QStringList lines = dxf.split(QLatin1Char('\n'));
        QList<double> xyz;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].trimmed() == name) {
                for (qsizetype j = i + 1; j + 1 < lines.size() && xyz.size() < 3; j += 2)
                    xyz << lines[j + 1].trimmed().toDouble();
                break;
            }
        return xyz;
    }

    // The environment of a run: offscreen, no "OrvelArgs", the private folders
    // and, when asked, the private home as HOME too. No desktop session: the
    // session bus named is a socket nobody listens on. Without a bus named at
    // all the bus library, asked for one by Qt's accessibility on a display,
    // forks the running program to launch one, and a child forked from a
    // program of many threads can hang before it runs anything (seen under
    // the sanitizers: the program waited for it before its first window).
    QProcessEnvironment ProgramEnvironment(bool withHome = false) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("OrvelArgs");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + Path("no-session-bus"));
        if (withHome)
            environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_DATA_HOME", Path("data"));
        environment.insert("XDG_CACHE_HOME", Path("cache"));
        environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
        if (!fontsOfEveryRun.isEmpty())
            environment.insert("FONTCONFIG_FILE", fontsOfEveryRun);
        return environment;
    }
    // `environment` with "NAME=value" `settings` added.
    static QProcessEnvironment WithSettings(QProcessEnvironment environment, const QStringList& settings)
    {
        for (const QString& setting : settings)
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        return environment;
    }
    // The same for a run that reaches the network: no desktop session (see
    // ProgramEnvironment), so no secret store keeps a user name, and no proxy
    // but what the run is given.
    QProcessEnvironment NetworkRunEnvironment() const
    {
        QProcessEnvironment environment = ProgramEnvironment();
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    QTemporaryDir home;
    // A fontconfig file every run is given, offscreen ones too; empty for the
    // machine's fonts. A screen test gives its pinned fonts: a script run
    // before a run on its display saves the docks' sizes in the profile as
    // measured in its fonts, and the machine's monospace (Noto Sans Mono where
    // a package brought it) made the command window taller than DejaVu does.
    QString fontsOfEveryRun;

private:
    // One run in the working folder with the private home and further
    // "NAME=value" settings, killed after a minute; what `text` receives is
    // the error stream, or both streams where they are merged.
    bool RunInHome(const QString& program, const QStringList& arguments, const QStringList& environment,
                   QProcess::ProcessChannelMode channels, QString* text) const
    {
        const RunOutcome run = RunFor(
            WithSettings(ProgramEnvironment(true), environment), arguments,
            [](QProcess& process) { return process.waitForFinished(60000); }, program, channels);
        if (text)
            *text = run.errors;
        return run.finished && run.normalExit && run.exitCode == 0;
    }
};
