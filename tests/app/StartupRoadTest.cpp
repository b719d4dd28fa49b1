// End-to-end: the start-up road of the real program as a user meets it — the
// single-instance channel with slow, vanishing and concurrent senders, drawings
// handed over with awkward names, recent files, migration from an earlier
// release, private folders and problems in the profile.
#include "tests/support/FileContents.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/ThreadStacks.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include "platform/win/SingleInstanceChannel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const QString kChannelId = QStringLiteral("CAD Application");

// One user's home (a private program home with an "other" folder besides),
// so that runs never share profiles or find another test's instance.
class UserHome : public PrivateProgramHome
{
public:
    UserHome() { QDir(home.path()).mkpath(QStringLiteral("other")); }

    QProcessEnvironment Environment() const
    {
        return display.isEmpty() ? ProgramEnvironment(true)
                                 : VirtualDisplay::ShowingOn(ProgramEnvironment(true), display);
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments, const QString& folder = QStringLiteral("work")) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(Environment());
        process->setWorkingDirectory(Path(folder));
        process->start(OrvelProgramPath(), arguments);
        process->waitForStarted();
        return process;
    }

    // Runs to the end; the exit code, or -1 when it did not end in time.
    int Run(const QStringList& arguments, const QString& folder = QStringLiteral("work"), QString* errors = nullptr,
            int timeoutMs = 60000) const
    {
        std::unique_ptr<QProcess> process = Start(arguments, folder);
        const bool finished = process->waitForFinished(timeoutMs);
        if (errors)
            *errors = QString::fromUtf8(process->readAllStandardError());
        if (!finished) {
            process->kill();
            process->waitForFinished();
            return -1;
        }
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
    }

    // Waits until an instance of this user answers on the channel. Each try
    // waits a while for the answer: an instance busy starting up answers
    // late, and a try given up leaves a connection it must still serve.
    bool WaitForInstance() const
    {
        SingleInstanceChannel channel(kChannelId, nullptr, Path("runtime"));
        return WaitUntil([&] { return channel.sendCommandText(QString(), 2000); });
    }
    // The same for the instance `process` runs; when it never answered, what
    // it was doing: whether it still ran or how it ended, what it wrote to
    // its error stream and where its threads waited.
    ::testing::AssertionResult Answers(QProcess& process) const
    {
        if (WaitForInstance())
            return ::testing::AssertionSuccess();
        const bool running = process.state() != QProcess::NotRunning;
        const QString stacks = running ? ThreadStacksOf(process.processId()) : QString();
        if (!running)
            process.waitForFinished();
        return ::testing::AssertionFailure()
               << "the instance never answered; it "
               << (running ? std::string("still runs") : "ended with " + std::to_string(process.exitCode()))
               << "; its errors:\n"
               << process.readAllStandardError().toStdString() << stacks.toStdString();
    }

    bool SendCommandText(const QString& text) const
    {
        return SingleInstanceChannel(kChannelId, nullptr, Path("runtime")).sendCommandText(text, 10000);
    }

    QString ProfilesFolder() const { return Path("config/Orvel/1.0.0/Profiles"); }

    QString display;
};

QString Drawing(const UserHome& home, const QString& name)
{
    const QString path = home.Path(QStringLiteral("work/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/outside_library_r2010.dxf"), path);
    return path;
}

bool EndsWithExitCode(QProcess& process, int timeoutMs, int expected = 0)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == expected;
}

// Whether the running instance's active drawing is (or within the patient
// wait becomes) one read from the fixture: saved under `copy`, its circle is
// in it. Asked again, once each save is written, while the hand-over may
// still be on its way.
bool ActiveDrawingIsTheFixture(const UserHome& home, const QString& copy)
{
    const QString path = home.Path(QStringLiteral("work/") + copy);
    QByteArray saved;
    const QDeadlineTimer deadline(kPatientMs);
    while (!saved.contains("CIRCLE") && !deadline.hasExpired()) {
        QFile::remove(path);
        if (!home.SendCommandText(QStringLiteral("_SAVE %1\n").arg(path))) {
            ADD_FAILURE() << "command text not taken";
            return false;
        }
        WaitUntil([&] { return QFile::exists(path); }, int(std::max<qint64>(deadline.remainingTime(), 0)));
        saved = ReadAll(path);
    }
    if (!saved.contains("CIRCLE"))
        ADD_FAILURE() << copy.toStdString() << ": " << saved.size() << " bytes";
    return saved.contains("CIRCLE");
}

QByteArray InstanceFrame(const QString& text)
{
    QByteArray payload(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    payload.append(2, '\0');
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(SingleInstanceChannel::kInstanceTag, frame.data());
    qToLittleEndian<quint32>(quint32(payload.size()), frame.data() + 4);
    return frame + payload;
}

QString HandOverText(const QStringList& arguments)
{
    QString text;
    for (const QString& argument : arguments) {
        QString quoted = argument;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        text += QLatin1Char('"') + quoted + QStringLiteral("\" ");
    }
    return text;
}

TEST(StartupRoad, TheChannelSurvivesSlowAndVanishingSendersAndPassesPathsExactly)
{
    UserHome home;
    std::unique_ptr<QProcess> running = home.Start({QStringLiteral("-nologo")});
    ASSERT_TRUE(home.Answers(*running)) << "the first instance";
    // Sent once, as soon as the instance answers: on a loaded machine that is
    // before its start-up drawing is open, and the text waits for the drawing.
    // Once saved, the drawing is open: what is handed over below comes after it.
    const QString ready = home.Path(QStringLiteral("work/ready.dxf"));
    ASSERT_TRUE(home.SendCommandText(QStringLiteral("_SAVE %1\n").arg(ready)));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(ready); }, kPatientMs));
    const QString serverPath = SingleInstanceChannel(kChannelId, nullptr, home.Path("runtime")).ServerPath();

    // A sender that goes as soon as its frame is written.
    const QString first = Drawing(home, QStringLiteral("first.dxf"));
    {
        QLocalSocket socket;
        socket.connectToServer(serverPath);
        ASSERT_TRUE(socket.waitForConnected(kPatientMs));
        socket.write(InstanceFrame(HandOverText({OrvelProgramPath(), first})));
        socket.waitForBytesWritten(kPatientMs);
        socket.abort();
    }
    EXPECT_TRUE(ActiveDrawingIsTheFixture(home, QStringLiteral("after-vanishing.dxf")));

    // A sender that writes its frame in two parts with a pause between them,
    // and a path whose blanks, line ends and quotes are part of the name.
    // (A backslash is a folder separator to the program's file search.)
    const QString awkward = Drawing(home, QStringLiteral("two  blanks\nand \"quotes\" .dxf"));
    {
        QLocalSocket socket;
        socket.connectToServer(serverPath);
        ASSERT_TRUE(socket.waitForConnected(kPatientMs));
        const QByteArray frame = InstanceFrame(HandOverText({OrvelProgramPath(), awkward}));
        socket.write(frame.left(11));
        socket.waitForBytesWritten(kPatientMs);
        // A slow sender: the rest follows later (the pause makes the case,
        // nothing waits on it).
        QThread::msleep(700);
        socket.write(frame.mid(11));
        socket.waitForBytesWritten(kPatientMs);
        // The answer may already have come in while the rest was written.
        ASSERT_TRUE(socket.bytesAvailable() > 0 || socket.waitForReadyRead(kPatientMs))
            << "the running instance answers a complete frame";
    }
    EXPECT_TRUE(ActiveDrawingIsTheFixture(home, QStringLiteral("after-slow.dxf")));

    // A second start of the program with such a name, relative to its own
    // working folder, hands it over and ends at once.
    const QString nested = Drawing(home, QStringLiteral("sub/line\nend  name.dxf"));
    EXPECT_EQ(home.Run({QStringLiteral("line\nend  name.dxf")}, QStringLiteral("work/sub"), nullptr, 30000), 0);
    EXPECT_TRUE(ActiveDrawingIsTheFixture(home, QStringLiteral("after-second-start.dxf")));

    EXPECT_TRUE(home.SendCommandText(QStringLiteral("_EXIT\n")));
    EXPECT_TRUE(EndsWithExitCode(*running, 30000));
    if (HasFailure())
        ADD_FAILURE() << "instance said: " << running->readAllStandardError().toStdString();
    (void)nested;
}

TEST(StartupRoad, OfManyStartsAtOnceExactlyOneRunsAndTheOthersHandOver)
{
    UserHome home;
    const QString plan = Drawing(home, QStringLiteral("plan.dxf"));
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 8; ++i)
        starts.push_back(home.Start({QStringLiteral("-nologo"), plan}));

    // Seven hand over and end with 0; one keeps running.
    WaitUntil([&] {
        int handedOver = 0;
        for (auto& start : starts)
            if (start->state() == QProcess::NotRunning || start->waitForFinished(0))
                ++handedOver;
        return handedOver >= 7;
    });
    // The one that stays is serving: the hand-overs all reached it.
    ASSERT_TRUE(home.WaitForInstance());
    int running = 0;
    for (auto& start : starts) {
        if (start->state() != QProcess::NotRunning) {
            ++running;
            continue;
        }
        EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
    }
    EXPECT_EQ(running, 1);

    EXPECT_TRUE(home.SendCommandText(QStringLiteral("_EXIT\n")));
    for (auto& start : starts) {
        if (start->state() != QProcess::NotRunning) {
            EXPECT_TRUE(EndsWithExitCode(*start, 30000));
        }
    }
}

// The "-b" script runs while the start-up drawing opens, and command text
// waits for that drawing; a cancel does not wait: sent through the channel
// ("^C", or the Esc character), it stops the script's endless loop, and the
// script goes on to its own end.
TEST(StartupRoad, ACancelThroughTheChannelStopsTheStartupScriptsLoop)
{
    for (const QString& cancel : {QStringLiteral("^C"), QStringLiteral("\x1b")}) {
        SCOPED_TRACE(cancel.toStdString());
        UserHome home;
        const QString script = home.Script(QStringLiteral("loop.scr"), QStringLiteral("(while t (setq a 1))\n_EXIT\n"));
        std::unique_ptr<QProcess> running = home.Start({QStringLiteral("-nologo"), QStringLiteral("-b"), script});
        ASSERT_TRUE(home.Answers(*running));
        // A cancel that comes before the loop runs stops nothing: it is sent
        // again until the run ends.
        const bool ended = WaitUntil([&] {
            home.SendCommandText(cancel);
            return running->waitForFinished(500);
        });
        ASSERT_TRUE(ended) << "the loop never heard the cancel";
        EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running->exitCode(), 0) << running->readAllStandardError().toStdString();
    }
}

TEST(StartupRoad, AChannelThatCannotBeMadeIsReportedNotIgnored)
{
    UserHome home;
    // Something that is no socket stands where the channel's socket goes.
    QDir().mkpath(SingleInstanceChannel(kChannelId, nullptr, home.Path("runtime")).ServerPath());
    const QString script = home.Path(QStringLiteral("work/exit.scr"));
    WriteAll(script, "_EXIT\n");
    QString errors;
    EXPECT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), script}, QStringLiteral("work"), &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("cannot be found by later starts"))) << errors.toStdString();
}

TEST(StartupRoad, AnOpenedAndSavedDrawingLeadsTheRecentFilesAfterExit)
{
    UserHome home;
    const QString plan = Drawing(home, QStringLiteral("plan.dxf"));
    const QString script = home.Path(QStringLiteral("work/save.scr"));
    WriteAll(script, QStringLiteral("_SAVE %1\n_EXIT\n").arg(plan).toUtf8());
    QString errors;
    ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("plan.dxf"), QStringLiteral("-b"), script},
                       QStringLiteral("work"), &errors),
              0)
        << errors.toStdString();

    const QString fixed = QString::fromUtf8(ReadAll(home.ProfilesFolder() + QStringLiteral("/profile_fixed.xml")));
    static const QRegularExpression first(
        QStringLiteral("<setting name=\"File 1\" type=\"QString\" value=\"([^\"]*)\""));
    const QRegularExpressionMatch match = first.match(fixed);
    ASSERT_TRUE(match.hasMatch()) << fixed.toStdString();
    EXPECT_EQ(match.captured(1), plan);
}

// A drawing saved under a name relative to the working folder is remembered
// with its full path: the list outlives the session and its folder, and an
// entry relative to a folder nobody knows any more opens nothing, or another
// drawing of that name.
TEST(StartupRoad, ADrawingSavedUnderARelativeNameIsRememberedByItsFullPath)
{
    UserHome home;
    ASSERT_TRUE(QDir(home.Path(QStringLiteral("work"))).mkpath(QStringLiteral("sub")));
    const QString script = home.Path(QStringLiteral("work/save.scr"));
    WriteAll(script, "_SAVE sub/copy.dxf\n_EXIT\n");
    QString errors;
    ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), script}, QStringLiteral("work"), &errors), 0)
        << errors.toStdString();
    ASSERT_TRUE(QFile::exists(home.Path(QStringLiteral("work/sub/copy.dxf"))));

    const QString fixed = QString::fromUtf8(ReadAll(home.ProfilesFolder() + QStringLiteral("/profile_fixed.xml")));
    static const QRegularExpression first(
        QStringLiteral("<setting name=\"File 1\" type=\"QString\" value=\"([^\"]*)\""));
    const QRegularExpressionMatch match = first.match(fixed);
    ASSERT_TRUE(match.hasMatch()) << fixed.toStdString();
    EXPECT_EQ(match.captured(1), home.Path(QStringLiteral("work/sub/copy.dxf")));
}

TEST(StartupRoad, MigrationFromAnEarlierReleaseKeepsTheCurrentProfileAndRecentFiles)
{
    UserHome home;
    // The earlier release's folder as that release left it: the user switched
    // to the profile "Work", which holds a change, and opened two drawings.
    const QString earlier = home.Path(QStringLiteral("config/Orvel/0.9.0/Profiles/"));
    const QByteArray fixed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                             "    <group name=\"Recent Files\">\n"
                             "        <setting name=\"File 1\" type=\"QString\" value=\"/drawings/b.dxf\"/>\n"
                             "        <setting name=\"File 2\" type=\"QString\" value=\"/drawings/a.dxf\"/>\n"
                             "    </group>\n"
                             "    <group name=\"profile_names\">\n"
                             "        <setting name=\"work\" type=\"QString\" value=\"Work\"/>\n"
                             "    </group>\n"
                             "    <group name=\"variables\">\n"
                             "        <setting name=\"CPROFILE\" type=\"QString\" value=\"Work\"/>\n"
                             "    </group>\n</settings>\n";
    WriteAll(earlier + QStringLiteral("profile_fixed.xml"), fixed);
    WriteAll(earlier + QStringLiteral("profile_fixed_copy.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings/>\n");
    const QByteArray work = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                            "    <group name=\"profile\">\n"
                            "        <setting name=\"name\" type=\"QString\" value=\"Work\"/>\n"
                            "    </group>\n"
                            "    <group name=\"variables\">\n"
                            "        <setting name=\"ZOOMFACTOR\" type=\"short\" value=\"77\"/>\n"
                            "    </group>\n</settings>\n";
    WriteAll(earlier + QStringLiteral("Work/profile.xml"), work);
    WriteAll(earlier + QStringLiteral("Work/profile_copy.xml"), work);

    WriteAll(home.Path(QStringLiteral("config/Orvel/0.9.0/UI/main.xml")), "<group/>\n");
    WriteAll(home.Path(QStringLiteral("config/Orvel/0.9.0/UI/main.bak")), "<group/>\n");

    const QString script = home.Path(QStringLiteral("work/exit.scr"));
    WriteAll(script, "_EXIT\n");
    QString errors;
    ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), script}, QStringLiteral("work"), &errors), 0)
        << errors.toStdString();

    const QString migrated = QString::fromUtf8(ReadAll(home.ProfilesFolder() + QStringLiteral("/profile_fixed.xml")));
    EXPECT_TRUE(migrated.contains(QStringLiteral("name=\"CPROFILE\" type=\"QString\" value=\"Work\"")))
        << migrated.toStdString();
    EXPECT_TRUE(migrated.contains(QStringLiteral("name=\"File 1\" type=\"QString\" value=\"/drawings/b.dxf\"")));
    EXPECT_TRUE(migrated.contains(QStringLiteral("name=\"File 2\" type=\"QString\" value=\"/drawings/a.dxf\"")));
    EXPECT_TRUE(ReadAll(home.ProfilesFolder() + QStringLiteral("/Work/profile.xml"))
                    .contains("name=\"ZOOMFACTOR\" type=\"short\" value=\"77\""));
    // A customisation file the new release does not ship stays where the user had it.
    EXPECT_EQ(ReadAll(home.Path(QStringLiteral("config/Orvel/0.9.0/UI/main.xml"))), "<group/>\n");
    EXPECT_TRUE(QFile::exists(home.Path(QStringLiteral("config/Orvel/0.9.0/UI/main.bak"))));
    EXPECT_FALSE(QDir(home.ProfilesFolder() + QStringLiteral("/__unnamed profile__")).exists())
        << "no empty profile is made beside the migrated one";
}

TEST(StartupRoad, TwoUsersGetTheirOwnPrivateTemporaryAndAutoSaveFolders)
{
    UserHome first;
    UserHome second;
    for (UserHome* home : {&first, &second}) {
        const QString script = home->Path(QStringLiteral("work/exit.scr"));
        WriteAll(script, "_EXIT\n");
        ASSERT_EQ(home->Run({QStringLiteral("-nologo"), QStringLiteral("-b"), script}), 0);
    }
    auto folderOf = [](const UserHome& home, const char* key) {
        QDirIterator it(home.ProfilesFolder(), {QStringLiteral("profile.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        const QString profile = it.hasNext() ? QString::fromUtf8(ReadAll(it.next())) : QString();
        const QRegularExpression pattern(
            QStringLiteral("name=\"%1\" type=\"QString\" value=\"([^\"]*)\"").arg(QLatin1String(key)));
        return pattern.match(profile).captured(1);
    };
    QStringList seen;
    for (const UserHome* home : {&first, &second}) {
        for (const char* key : {"temp_path", "SAVEFILEPATH"}) {
            const QString folder = folderOf(*home, key);
            SCOPED_TRACE(folder.toStdString());
            ASSERT_FALSE(folder.isEmpty()) << key;
            EXPECT_TRUE(folder.startsWith(home->Path(QStringLiteral("runtime"))) ||
                        folder.startsWith(home->Path(QStringLiteral("cache"))));
            EXPECT_FALSE(folder.startsWith(QDir::tempPath() + QStringLiteral("/Orvel")));
            struct stat info
            {};
            ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            EXPECT_FALSE(seen.contains(folder));
            seen << folder;
        }
    }
}

TEST(StartupRoad, AnUnreadableProfileIsSetAsideAndTheUserIsTold)
{
    UserHome home;
    // The command window's lines go to the log file from now on.
    const QString script = home.Path(QStringLiteral("work/first.scr"));
    WriteAll(script, "SETVAR LOGFILEMODE 1\n_EXIT\n");
    ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), script}), 0);
    const QString fixed = home.ProfilesFolder() + QStringLiteral("/profile_fixed.xml");
    ASSERT_TRUE(QFile::exists(fixed));
    WriteAll(fixed, "<settings><group name=\"x\"><setting");

    const QString exit = home.Path(QStringLiteral("work/exit.scr"));
    WriteAll(exit, "_EXIT\n");
    ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), exit}), 0);
    EXPECT_TRUE(QFile::exists(fixed + QStringLiteral(".unreadable")));
    QString log;
    // The log lies in the profile's log folder, wherever that is.
    QDirIterator it(home.Path(QString()), {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        log += QString::fromUtf8(ReadAll(it.next()));
    EXPECT_TRUE(log.contains(QStringLiteral("could not be read; it has been kept as")))
        << "command window: " << log.toStdString();
}

TEST(StartupRoad, ANewDrawingAtStartFollowsAutoNewAndTheRememberedTemplate)
{
    UserHome home;
    const QString script = home.Path(QStringLiteral("work/first.scr"));
    WriteAll(script, "_EXIT\n");
    ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), script}), 0);
    QDirIterator it(home.ProfilesFolder(), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString profile = it.next();
    // The profile remembers the template of the last new drawing.
    const QString templateFile = Drawing(home, QStringLiteral("templates/mine.dxf"));
    QByteArray text = ReadAll(profile);
    text.replace("</settings>",
                 QStringLiteral("    <group name=\"last_new_drawing\">\n"
                                "        <setting name=\"template_folder\" type=\"QString\" value=\"%1/\"/>\n"
                                "        <setting name=\"template_file\" type=\"QString\" value=\"mine.dxf\"/>\n"
                                "    </group>\n</settings>")
                     .arg(QFileInfo(templateFile).absolutePath())
                     .toUtf8());
    WriteAll(profile, text);

    struct Case
    {
        const char* autoNew;
        bool fromTemplate;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.autoNew);
        const QString saved = home.Path(QStringLiteral("work/new-%1.dxf").arg(QLatin1String(c.autoNew)));
        const QString run = home.Path(QStringLiteral("work/run.scr"));
        // AUTONEW takes effect at the next start; this run saves the start-up drawing.
        WriteAll(run, QStringLiteral("SETVAR AUTONEW %1\n_EXIT\n").arg(QLatin1String(c.autoNew)).toUtf8());
        ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), run}), 0);
        WriteAll(run, QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved).toUtf8());
        ASSERT_EQ(home.Run({QStringLiteral("-nologo"), QStringLiteral("-b"), run}), 0);
        EXPECT_EQ(ReadAll(saved).contains("CIRCLE"), c.fromTemplate);
    }
}

// Under a real X server: a message box the running instance shows for a
// handed-over name it cannot find is answered like a user would.
class StartupRoadOnScreen : public ScreenTest<ProgramHomeTest>
{
protected:
    QString Xdotool(const QStringList& arguments) const { return this->Tool(QStringLiteral("xdotool"), arguments); }

    // Types _EXIT into `window` until `running` ends: keys typed before the
    // command line is ready are dropped. Typed, the line also comes after
    // every earlier X event the program had (a resize, say).
    bool TypeExit(const QString& window, QProcess& running) const
    {
        return WaitUntil([&] {
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("_EXIT")});
            Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            return running.waitForFinished(10000);
        });
    }
};

TEST_F(StartupRoadOnScreen, AnUnfoundHandedOverNameIsReportedAndTheInstanceGoesOn)
{
    UserHome home;
    home.display = display;
    std::unique_ptr<QProcess> running = home.Start({QStringLiteral("-nologo")});
    ASSERT_TRUE(home.Answers(*running));

    // "nosuch.dxf" relative to another folder: the second start ends while
    // nobody has answered the message box yet, so it never waits for it.
    EXPECT_EQ(home.Run({QStringLiteral("nosuch.dxf")}, QStringLiteral("other"), nullptr, kPatientMs), 0);

    const QString box = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                 QStringLiteral("^Error$")})
                            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(box.isEmpty()) << "the running instance shows its message";
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitUntil([&] {
        return Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Error$")}).isEmpty();
    })) << "OK closes the message";
    // The instance still serves after the box went.
    ASSERT_TRUE(home.WaitForInstance());
    ASSERT_EQ(running->state(), QProcess::Running) << "OK must not end the running instance";

    // An absolute name is still taken over, and typed _EXIT ends the program.
    const QString plan = Drawing(home, QStringLiteral("plan.dxf"));
    EXPECT_EQ(home.Run({plan}, QStringLiteral("other"), nullptr, 30000), 0);
    ASSERT_TRUE(ActiveDrawingIsTheFixture(home, QStringLiteral("taken-over.dxf")));
    const QString window = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Orvel( - \\[.*\\])?$")})
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(TypeExit(window, *running));
    EXPECT_TRUE(EndsWithExitCode(*running, 30000)) << running->readAllStandardError().toStdString();
}

TEST_F(StartupRoadOnScreen, ASavedLayoutBringsTheWindowBackAsItWas)
{
    UserHome home;
    home.display = display;
    auto mainWindow = [this] {
        QString window;
        WaitUntil([&] {
            window = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^Orvel( - \\[.*\\])?$")})
                         .section(QLatin1Char('\n'), 0, 0);
            return !window.isEmpty();
        });
        return window;
    };

    // The user makes the window 640 by 480 and ends the program.
    std::unique_ptr<QProcess> first = home.Start({QStringLiteral("-nologo")});
    ASSERT_TRUE(home.Answers(*first));
    QString window = mainWindow();
    ASSERT_FALSE(window.isEmpty());
    Xdotool(
        {QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("640"), QStringLiteral("480")});
    ASSERT_TRUE(TypeExit(window, *first));
    ASSERT_TRUE(EndsWithExitCode(*first, 30000));

    // Without a window manager the window keeps the maximised mark it started
    // with; a user's window manager takes it away on resizing, and so does this.
    QDirIterator it(home.ProfilesFolder(), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString profile = it.next();
    QString text = QString::fromUtf8(ReadAll(profile));
    static const QRegularExpression saved(QStringLiteral("(name=\"geometry\" type=\"QByteArray\" value=\")([^\"]*)\""));
    const QRegularExpressionMatch match = saved.match(text);
    ASSERT_TRUE(match.hasMatch()) << "the window's geometry is kept when the program ends";
    QByteArray geometry = QByteArray::fromBase64(match.captured(2).toLatin1());
    ASSERT_GT(geometry.size(), 45);
    geometry[44] = 0; // the maximised mark of Qt's geometry record (version 3)
    text.replace(match.capturedStart(2), match.capturedLength(2), QString::fromLatin1(geometry.toBase64()));
    WriteAll(profile, text.toUtf8());

    // The next start shows it so again.
    std::unique_ptr<QProcess> second = home.Start({QStringLiteral("-nologo")});
    ASSERT_TRUE(home.Answers(*second));
    window = mainWindow();
    ASSERT_FALSE(window.isEmpty());
    QString shown;
    WaitUntil([&] {
        shown = Xdotool({QStringLiteral("getwindowgeometry"), window});
        return shown.contains(QStringLiteral("Geometry: 640x480"));
    });
    EXPECT_TRUE(shown.contains(QStringLiteral("Geometry: 640x480"))) << shown.toStdString();
    EXPECT_TRUE(home.SendCommandText(QStringLiteral("_EXIT\n")));
    EXPECT_TRUE(EndsWithExitCode(*second, 30000));
}

} // namespace
