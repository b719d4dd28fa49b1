// End-to-end: the real program, driven by scripts under the offscreen platform,
// judged by its exit code, what it reports and the files it writes.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include "platform/win/SingleInstanceChannel.h"
#include "tests/support/WaitUntil.h"

namespace {

// Every run gets its own configuration, data and runtime folders, so runs
// never share profiles or find each other's instance.
class ProgramEntry : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QProcessEnvironment Environment(const QString& orvelArgs, bool setOrvelArgs) const
    {
        QProcessEnvironment environment = ProgramEnvironment();
        if (setOrvelArgs)
            environment.insert("OrvelArgs", orvelArgs);
        return environment;
    }

    RunOutcome Run(const QStringList& arguments, const QString& orvelArgs = QString(), bool setOrvelArgs = false) const
    {
        return RunFor(Environment(orvelArgs, setOrvelArgs), arguments,
                      [](QProcess& process) { return process.waitForFinished(60000); });
    }

    // "history.txt" lies in the profile's log folder ("log_file_path").
    QString HistoryText() const { return ProfileFile(QStringLiteral("history.txt")); }

    // Starts `first`, an instance without a drawing, and waits until it answers on
    // `channel`; returns work/plan.dxf, a drawing written by another DXF
    // implementation, for a second start to name.
    QString StartFirstInstance(QProcess& first, SingleInstanceChannel& channel) const
    {
        const QString plan = Path(QStringLiteral("work/plan.dxf"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/outside_library_r2010.dxf"), plan));
        first.setProcessEnvironment(Environment(QString(), false));
        first.setWorkingDirectory(Path("work"));
        first.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {QStringLiteral("-nologo")});
        EXPECT_TRUE(first.waitForStarted());
        EXPECT_TRUE(WaitUntil([&] { return channel.sendCommandText(QString(), 100); }))
            << "the first instance never answered";
        return plan;
    }
};

TEST_F(ProgramEntry, ReportsSwitchErrorsOnStandardErrorAndStillRuns)
{
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("_EXIT\n"));
    const RunOutcome bad = Run({"/p", "/i", "profile", "-nologo", "-b", exit});
    ASSERT_TRUE(bad.finished);
    EXPECT_EQ(bad.exitCode, 0);
    EXPECT_TRUE(bad.errors.contains("Invalid arguments for parameter /i")) << bad.errors.toStdString();
}

// The error stream carries what went wrong, and only that: a caller takes
// anything on it for a failure's reason.
TEST_F(ProgramEntry, AScriptThatSucceedsWritesNothingOnTheErrorStream)
{
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("SETVAR ZOOMFACTOR 45\n_EXIT\n"));
    const RunOutcome run = Run({"-nologo", "-b", exit});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
}

TEST_F(ProgramEntry, OrvelArgsReplacesTheCommandLine)
{
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("_EXIT\n"));
    // The command line alone would wait for the user; the environment's
    // arguments run the script that ends the session, and report their error.
    const RunOutcome run = Run({"-nologo"}, QStringLiteral("-nologo -b \"%1\" /set \"-p\" x").arg(exit), true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("Invalid arguments for parameter -p")) << run.errors.toStdString();
}

TEST_F(ProgramEntry, AScriptSavesTheDrawingAndEndsTheSession)
{
    const QString drawing = Path(QStringLiteral("work/plan.dxf"));
    // A blank in the script's path must not split it into two names.
    const QString script =
        Script(QStringLiteral("save and exit.scr"),
               QStringLiteral("; sets drawing values, saves the new drawing\n"
                              "SETVAR GRIDMODE 1\nSETVAR SNAPUNIT 2.5,2.5\nSETVAR LTSCALE 2.5\n_SAVE %1\n_EXIT\n")
                   .arg(drawing));
    const RunOutcome run = Run({"-nologo", "-b", script});
    ASSERT_TRUE(run.finished) << "the script's _EXIT must end the program";
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile saved(drawing);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("SECTION") && bytes.trimmed().endsWith("EOF")) << bytes.left(40).constData();
    // Closing the drawing at the end wrote its command history.
    EXPECT_FALSE(HistoryText().isEmpty());

    // Another DXF implementation accepts what the program wrote.
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        QProcess check;
        // The values the script set are in the drawing's header and active viewport.
        check.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "assert d.header['$LTSCALE'] == 2.5, d.header['$LTSCALE']\n"
                                    "v = d.viewports.get('*Active')[0]\n"
                                    "assert v.dxf.grid_on == 1, v.dxf.grid_on\n"
                                    "assert tuple(v.dxf.snap_spacing)[:2] == (2.5, 2.5), v.dxf.snap_spacing\n"),
                     drawing});
        check.waitForFinished(60000);
        const QString output = QString::fromUtf8(check.readAllStandardError());
        if (!output.contains(QStringLiteral("No module named"))) {
            EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
        }
    }
}

TEST_F(ProgramEntry, VariablesSetByScriptLiveOnInTheProfile)
{
    const QString set = Script(QStringLiteral("set.scr"), QStringLiteral("SETVAR ZOOMFACTOR 45\n_EXIT\n"));
    const RunOutcome first = Run({"-nologo", "-b", set});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();

    // The next session loads the value and saves it again.
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("_EXIT\n"));
    const RunOutcome second = Run({"-nologo", "-b", exit});
    ASSERT_TRUE(second.finished);
    QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    QFile profile(it.next());
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(profile.readAll().contains("name=\"ZOOMFACTOR\" type=\"short\" value=\"45\""));
}

// A text no XML can hold (LISP writes ESC as "\e") neither makes the profile
// unwritable, which would lose every change of the session, nor comes back
// other than it was set.
TEST_F(ProgramEntry, AVariableHoldingAControlCharacterLivesOnInTheProfileWithTheRest)
{
    const QString set = Script(QStringLiteral("set.scr"),
                               QStringLiteral("SETVAR ZOOMFACTOR 45\n(setvar \"MODEMACRO\" \"a\\e[1mb\")\n_EXIT\n"));
    const RunOutcome first = Run({"-nologo", "-b", set});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();

    const QString read =
        Script(QStringLiteral("read.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                          "(princ (list (getvar \"ZOOMFACTOR\") "
                                                          "(= (getvar \"MODEMACRO\") \"a\\e[1mb\")))\n_EXIT\n"));
    const RunOutcome second = Run({"-nologo", "-b", read});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("(45 T)"))) << log.toStdString();
}

// A profile file that a hostile or damaged writer left: the program still starts,
// and what the user changes in the session reaches the profile.
TEST_F(ProgramEntry, AHostileProfileNeitherStopsTheStartNorLaterSaves)
{
    const QString set = Script(QStringLiteral("set.scr"), QStringLiteral("SETVAR ZOOMFACTOR 45\n_EXIT\n"));
    ASSERT_TRUE(Run({"-nologo", "-b", set}).finished);
    QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString profilePath = it.next();
    auto profileText = [&] {
        QFile file(profilePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray good = profileText();
    ASSERT_TRUE(good.contains("<settings>"));

    QByteArray deep = "<settings>";
    for (int i = 0; i < 30000; ++i)
        deep += "<group name=\"g\">";
    for (int i = 0; i < 30000; ++i)
        deep += "</group>";
    deep += "</settings>";
    QByteArray withCharacter = good;
    withCharacter.replace("<settings>", "<settings>\n    <setting name=\"bell\" type=\"char\"/>");

    struct Case
    {
        const char* what;
        QByteArray profile;
        bool setAside; // as unreadable (and reported, like any unreadable profile)
    };
    const Case cases[] = {
        {"nested 30000 deep", deep, true},
        {"a one-character setting without a value", withCharacter, false},
    };
    int zoom = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(profilePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.profile);
        }
        const QString change =
            Script(QStringLiteral("change.scr"), QStringLiteral("SETVAR ZOOMFACTOR %1\n_EXIT\n").arg(++zoom));
        const RunOutcome run = Run({"-nologo", "-b", change});
        ASSERT_TRUE(run.finished) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(QFile::exists(profilePath + QStringLiteral(".unreadable")), c.setAside);
        if (c.setAside) {
            QFile aside(profilePath + QStringLiteral(".unreadable"));
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), c.profile);
            aside.remove();
        }
        EXPECT_TRUE(profileText().contains(
            QStringLiteral("name=\"ZOOMFACTOR\" type=\"short\" value=\"%1\"").arg(zoom).toUtf8()))
            << profileText().left(400).constData();
    }
}

TEST_F(ProgramEntry, ASecondStartHandsItsDrawingToTheRunningInstance)
{
    QProcess first;
    SingleInstanceChannel channel(QStringLiteral("CAD Application"), nullptr, Path("runtime"));
    const QString plan = StartFirstInstance(first, channel);
    ASSERT_FALSE(HasFailure());

    const RunOutcome second = Run({"-nologo", plan});
    ASSERT_TRUE(second.finished) << "the second start must hand over and end";
    EXPECT_EQ(second.exitCode, 0);

    // The first instance now shows the handed-over drawing: save it elsewhere and end.
    const QString copy = Path(QStringLiteral("work/copy.dxf"));
    EXPECT_TRUE(channel.sendCommandText(QStringLiteral("_SAVE %1\n_EXIT\n").arg(copy), 5000));
    ASSERT_TRUE(first.waitForFinished(kPatientMs));
    EXPECT_EQ(first.exitCode(), 0);
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The handed-over drawing's entities are in what the first instance saved.
    EXPECT_TRUE(saved.readAll().contains("CIRCLE"));
}

// A second start that runs a script on its drawing keeps both: the running
// instance would take the drawing alone, and the script would never run while
// the start ended as if it had.
TEST_F(ProgramEntry, ASecondStartWithAScriptRunsItOnItsOwnDrawing)
{
    QProcess first;
    SingleInstanceChannel channel(QStringLiteral("CAD Application"), nullptr, Path("runtime"));
    const QString plan = StartFirstInstance(first, channel);
    ASSERT_FALSE(HasFailure());

    const QString copy = Path(QStringLiteral("work/copy.dxf"));
    const QString script = Script("copy.scr", QStringLiteral("SETVAR LTSCALE 3\n_SAVE %1\n_EXIT\n").arg(copy));
    const RunOutcome second = Run({"-nologo", plan, "-b", script});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_EQ(DxfHeaderValue(copy, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copied.readAll().contains("CIRCLE"));

    // The first instance was handed nothing: its drawing is still its own new one.
    const QString own = Path(QStringLiteral("work/own.dxf"));
    EXPECT_TRUE(channel.sendCommandText(QStringLiteral("_SAVE %1\n_EXIT\n").arg(own), 5000));
    ASSERT_TRUE(first.waitForFinished(kPatientMs));
    QFile saved(own);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains("CIRCLE"));
}

TEST_F(ProgramEntry, WithoutAScriptTheWindowWaitsUntilExitIsTyped)
{
    QProcess program;
    program.setProcessEnvironment(Environment(QString(), false));
    program.setWorkingDirectory(Path("work"));
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {QStringLiteral("-nologo")});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_FALSE(program.waitForFinished(1500)) << "the idle window must wait for its user";

    // Command text from another program of the same user is run like typed text.
    SingleInstanceChannel channel(QStringLiteral("CAD Application"), nullptr, Path("runtime"));
    for (int i = 0; i < 200 && program.state() != QProcess::NotRunning; ++i) {
        channel.sendCommandText(QStringLiteral("_EXIT\n"), 200);
        program.waitForFinished(50);
    }
    if (program.state() != QProcess::NotRunning) {
        ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "_EXIT must end the program";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProgramEntry, ADrawingFromAnotherProgramOpensAndSavesWithNothingLost)
{
    if (PythonPrinted({QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/make_other_writer_drawings.py"), Path("work")})
            .isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString copy = Path(QStringLiteral("work/copy.dxf"));
    const QString script = Script(QStringLiteral("save copy.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(copy));
    const RunOutcome run = Run({"-nologo", Path(QStringLiteral("work/rich_r2018.dxf")), "-b", script});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(QFile::exists(copy)) << run.errors.toStdString();

    // Read back by the outside library, which prints what it found.
    const QString out =
        PythonPrinted({QStringLiteral("-c"),
                       QStringLiteral("import sys\n"
                                      "from ezdxf import recover\n"
                                      "doc, auditor = recover.readfile(sys.argv[1])\n"
                                      "msp = doc.modelspace()\n"
                                      "ref = msp.query('INSERT').first\n"
                                      "print('ATTRIBS', ','.join(a.dxf.tag + '=' + a.dxf.text for a in ref.attribs))\n"
                                      "print('AUDIT', len(auditor.errors), len(auditor.fixes))\n"
                                      "print('KINDS', ','.join(sorted(set(e.dxftype() for e in msp))))\n"),
                       copy});
    EXPECT_TRUE(out.contains(QStringLiteral("ATTRIBS NO=A-17,ROOM=Kitchen"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("AUDIT 0 0"))) << out.toStdString();
    EXPECT_TRUE(out.contains(
        QStringLiteral("KINDS DIMENSION,ELLIPSE,HATCH,INSERT,LINE,MTEXT,ORVEL_WIDGET,POLYLINE,SPLINE,TEXT")))
        << out.toStdString();
}

// The drawing's extents written on save follow the exact curves: an arc's
// box from its sweep, a turned ellipse's from its axes (not their box), a strongly bulged polyline segment's from the arc it
// makes (its extremes fall between any samples), an insert's nested box
// carried by the insert's rotation and scale. Endless lines are kept but
// left out of the box.
TEST_F(ProgramEntry, SavedExtentsFollowExactCurvesAndTransformedInserts)
{
    QDir().mkpath(Path("work"));
    const QString source = Path(QStringLiteral("work/curves.dxf"));
    if (PythonPrinted({QStringLiteral("-c"),
                       QStringLiteral("import sys, ezdxf\n"
                                      "d = ezdxf.new('R2010')\n"
                                      "m = d.modelspace()\n"
                                      "m.add_arc((0, 0), 10, 30, 150)\n"
                                      "m.add_ellipse((0, -40), major_axis=(10, 10), ratio=0.5)\n"
                                      "m.add_ray((500, 500, 0), (0, 1, 0))\n"
                                      "m.add_xline((-500, 0, 0), (1, 1, 0))\n"
                                      "m.add_lwpolyline([(200, 0, 0, 0, 2), (210, 0)], format='xyseb')\n"
                                      "b = d.blocks.new('DOT')\n"
                                      "b.add_circle((0, 0), 1)\n"
                                      "m.add_blockref('DOT', (100, 20), dxfattribs={'rotation': 90, 'xscale': 2, "
                                      "'yscale': 2})\n"
                                      "d.saveas(sys.argv[1])\n"),
                       source})
            .isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    const QString copy = Path(QStringLiteral("work/saved.dxf"));
    const QString script = Script(QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(copy));
    const RunOutcome run = Run({"-nologo", source, "-b", script});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(QFile::exists(copy)) << run.errors.toStdString();

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, ezdxf\n"
                        "d = ezdxf.readfile(sys.argv[1])\n"
                        "lo, hi = d.header['$EXTMIN'], d.header['$EXTMAX']\n"
                        "want_lo, want_hi = (-125 ** 0.5, -40 - 125 ** 0.5, 0), (211.25, 22, 0)\n"
                        "ok = all(abs(a - b) < 1e-6 for a, b in zip(list(lo) + list(hi), want_lo + want_hi))\n"
                        "print('EXT', tuple(lo), tuple(hi))\n"
                        "r = d.modelspace().query('RAY').first\n"
                        "ok = ok and tuple(r.dxf.start) == (500, 500, 0) and tuple(r.dxf.unit_vector) == (0, 1, 0)\n"
                        "ok = ok and len(d.modelspace().query('XLINE')) == 1\n"
                        "sys.exit(0 if ok else 1)\n"),
         copy});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << QString::fromUtf8(check.readAll()).toStdString();
}

} // namespace
