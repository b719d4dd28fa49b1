// End-to-end: LISP typed into scripts of the real `orvel`. The engine is the
// module in the program folder; values are read back from the saved drawing
// and what the command window showed from its log (LOGFILEMODE).
#include "tests/support/FileContents.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "platform/win/SingleInstanceChannel.h"

#include <iterator>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LispProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    LispProgram() { QDir(home.path()).mkpath(QStringLiteral("bin")); }
};

// A session that runs no LISP never loads the module: it is loaded from the
// program folder when a document first evaluates LISP, which then works as
// in any session.
TEST_F(LispProgram, TheModuleIsLoadedOnlyWhenLispFirstRuns)
{
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(true));
    program.setWorkingDirectory(Path("work"));
    program.start(OrvelProgramPath(), {QStringLiteral("-nologo")});
    ASSERT_TRUE(program.waitForStarted());
    SingleInstanceChannel channel(QStringLiteral("CAD Application"), nullptr, Path("runtime"));
    const auto send = [&](const QString& text) { return channel.sendCommandText(text, 10000); };
    const auto moduleLoaded = [&] {
        return ReadAll(QStringLiteral("/proc/%1/maps").arg(program.processId())).contains("/libVIVORO.so");
    };
    const auto saveAs = [&](const QString& name) {
        const QString path = Path("work/" + name);
        return send(QStringLiteral("_SAVE %1\n").arg(path)) &&
               WaitUntil([&] { return QFile::exists(path); }, kPatientMs);
    };

    ASSERT_TRUE(WaitUntil([&] { return channel.sendCommandText(QString(), 200); }, kPatientMs));
    ASSERT_TRUE(saveAs(QStringLiteral("started.dxf"))); // the start-up drawing is open
    EXPECT_FALSE(moduleLoaded());

    ASSERT_TRUE(send(QStringLiteral("(setvar \"LTSCALE\" (* 2 1.25))\n")));
    ASSERT_TRUE(saveAs(QStringLiteral("evaluated.dxf")));
    EXPECT_TRUE(moduleLoaded());
    EXPECT_EQ(DxfHeaderValue(Path("work/evaluated.dxf"), QStringLiteral("$LTSCALE")).toDouble(), 2.5);

    EXPECT_TRUE(send(QStringLiteral("_EXIT\n")));
    if (!program.waitForFinished(kPatientMs)) {
        program.kill();
        program.waitForFinished();
        ADD_FAILURE() << "the program did not end";
    }
}

TEST_F(LispProgram, ACommandDefinedInLispRunsByItsNameAndReachesTheDrawing)
{
    const QString drawing = Path("work/out.dxf");
    const QString script = Write(QStringLiteral("work/define.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                "(defun C:HELLO () (setvar \"LTSCALE\" 1.5) (princ \"said hello\"))\n"
                                                "HELLO\n"
                                                "(setvar \"LTSCALE\" (* 2 (getvar \"LTSCALE\")))\n"
                                                "(strcat \"a\" \"<b>\")\n"
                                                "_SAVE %1\n_EXIT\n")
                                     .arg(drawing));
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("said hello"))) << log.toStdString();
    // What LISP prints is text, not markup.
    EXPECT_TRUE(log.contains(QStringLiteral("\"a<b>\""))) << log.toStdString();
}

TEST_F(LispProgram, AFileLoadedByItsPathDefinesACommandThatRunsCommands)
{
    const QString drawing = Path("work/loaded.dxf");
    QDir(Path("work")).mkpath(QStringLiteral("lib dir"));
    const QString library =
        Write(QStringLiteral("work/lib dir/tools.lsp"), QStringLiteral("; a LISP file\n"
                                                                       "(defun scaled (x) (* x 4))\n"
                                                                       "(defun C:SETSCALE (/ value)\n"
                                                                       "  (setq value (scaled 2))\n"
                                                                       "  (command \"SETVAR\" \"LTSCALE\" value)\n"
                                                                       "  (princ))\n"));
    const QString script = Write(QStringLiteral("work/load.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n(load \"%1\")\nSETSCALE\n(car (list 1 2))\n"
                                                "(no-such-function 1)\n_SAVE %2\n_EXIT\n")
                                     .arg(library, drawing));
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 8.0);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("; error: no function definition: NO-SUCH-FUNCTION"))) << log.toStdString();
}

// Integers are 32 bits wide and wrap around: a product whose steps would
// outgrow even a 64-bit integer still gives the wrapped value.
TEST_F(LispProgram, ALongIntegerProductWrapsAroundAndReachesTheDrawing)
{
    const QString drawing = Path("work/wrapped.dxf");
    const QString script = Write(QStringLiteral("work/wrap.scr"),
                                 QStringLiteral("(setvar \"LTSCALE\" (/ (* 100000 100000 100000 100000) 1e9))\n"
                                                "_SAVE %1\n_EXIT\n")
                                     .arg(drawing));
    ASSERT_TRUE(RunScript(script));
    EXPECT_DOUBLE_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 1.66199296);
}

// A file nested far deeper than any program, a named pipe nobody writes to
// (whose open would wait for ever) and a recursion without end are errors of
// the engine's own: the script goes on and ends as usual.
TEST_F(LispProgram, ADeepFileAndAnEndlessRecursionAreErrorsAndTheScriptGoesOn)
{
    const QString deep =
        Write(QStringLiteral("work/deep.lsp"), QString(200000, QLatin1Char('(')) + QStringLiteral("1"));
    const QString pipe = Path(QStringLiteral("work/pipe.lsp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString drawing = Path("work/after.dxf");
    const QString script =
        Write(QStringLiteral("work/deep.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n(load \"%1\")\n(load \"%3\")\n"
                                                              "(defun down (n) (+ 1 (down n)))\n(down 1)\n"
                                                              "(setvar \"LTSCALE\" 2.5)\n_SAVE %2\n_EXIT\n")
                                                   .arg(deep, drawing, pipe));
    ASSERT_TRUE(RunScript(script));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 2.5);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("; error: lists nested too deep on input"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("; error: LOAD failed: \"%1\"").arg(pipe))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("; error: stack overflow"))) << log.toStdString();
}

TEST_F(LispProgram, WithoutTheEngineInTheProgramFolderLispIsRefusedAndOneInTheWorkingFolderIsNeverLoaded)
{
    // A program folder without the engine; a copy of the engine in the working folder.
    // The program's folder is copied whole (with the installation files beside
    // it) except for the engine.
    const QDir built(QStringLiteral(ORVEL_BUILD_BIN_DIR));
    for (const QString& name : built.entryList(QDir::Files)) {
        if (name != QLatin1String("libVIVORO.so")) {
            ASSERT_TRUE(QFile::copy(built.filePath(name), Path("bin/") + name));
        }
    }
    QDir(home.path()).mkpath(QStringLiteral("Default Files"));
    const QDir defaults(QStringLiteral(ORVEL_BUILD_BIN_DIR "/../Default Files"));
    for (const QString& name : defaults.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(defaults.filePath(name), Path("Default Files/") + name));
    const QString program = Path("bin/orvel");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEL_BUILD_BIN_DIR "/libVIVORO.so"), Path("work/libVIVORO.so")));
    const QString drawing = Path("work/nolisp.dxf");
    const QString script =
        Write(QStringLiteral("work/nolisp.scr"),
              QStringLiteral("SETVAR LOGFILEMODE 1\n_SAVE %1\n(setvar \"LTSCALE\" 5.0)\n_EXIT\n").arg(drawing));
    ASSERT_TRUE(RunScript(script, program));
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 1.0);
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("LISP is not available."))) << log.toStdString();
}

TEST_F(LispProgram, OrthogonalModeAndPolarTrackingExcludeEachOther)
{
    // The values are read back through LISP and printed into the log.
    const QString script = Write(QStringLiteral("work/modes.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                "SETVAR DYNASNAP 63\nSETVAR ORTHOMODE 1\n"
                                                "(princ (strcat \"[DYN=\" (itoa (getvar \"DYNASNAP\")) \"]\"))\n"
                                                "SETVAR DYNASNAP 8\n"
                                                "(princ (strcat \"[ORTHO=\" (itoa (getvar \"ORTHOMODE\")) \"]\"))\n"
                                                "_EXIT\n"));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[DYN=55]"))) << log.toStdString(); // 63 without the polar bit 8
    EXPECT_TRUE(log.contains(QStringLiteral("[ORTHO=0]"))) << log.toStdString();
}

TEST_F(LispProgram, TheCurrentLayoutIsReadAndWrittenByItsNameFromLispAndSetvar)
{
    // CTAB is kept as the layout's id and shown as its name; both writers
    // take the name, and a name that is no layout changes nothing.
    const QString sheet = Path("work/sheet.dxf");
    const QString model = Path("work/model.dxf");
    const QString script =
        Write(QStringLiteral("work/ctab.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                              "(setvar \"CTAB\" \"Layout1\")\n"
                                                              "(princ (strcat \"[TAB=\" (getvar \"CTAB\") \"]\"))\n"
                                                              "_SAVE %1\n"
                                                              "SETVAR CTAB Model\n"
                                                              "(setvar \"CTAB\" \"NoSuchLayout\")\n"
                                                              "_SAVE %2\n_EXIT\n")
                                                   .arg(sheet, model));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[TAB=Layout1]"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for CTAB <Layout1>: Model"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("variable setting rejected: CTAB"))) << log.toStdString();
    EXPECT_EQ(DxfHeaderValue(sheet, QStringLiteral("$TILEMODE")).toInt(), 0);
    EXPECT_EQ(DxfHeaderValue(model, QStringLiteral("$TILEMODE")).toInt(), 1);
}

TEST_F(LispProgram, AWholeNumberAVariableCannotHoldIsRefusedNotCutToItsWidth)
{
    // Each (setvar) is refused as SETVAR refuses the same number, and the
    // variable keeps its value, which SETVAR then shows.
    struct Row
    {
        const char* name;
        const char* value;
        const char* kept;
    };
    const Row refused[] = {
        {"OSMODE", "70000", "37"},                      // 16 bits (not 4464)
        {"OLEFRAME", "258", "1"},                       // 8 bits (not 2; set to 1 first)
        {"PREVIEW_WIDTH", "-1", "180"},                 // unsigned (not 4294967295)
        {"MAXHATCHDENSITY", "4294967296.0", "1000000"}, // past 32 bits
    };
    QString text = QStringLiteral("SETVAR LOGFILEMODE 1\n(setvar \"OLEFRAME\" 1)\n");
    for (const Row& row : refused)
        text += QStringLiteral("(setvar \"%1\" %2)\n").arg(QLatin1String(row.name), QLatin1String(row.value));
    for (const Row& row : refused)
        text += QStringLiteral("SETVAR %1\n\n").arg(QLatin1String(row.name));
    // An unsigned value past 2^31-1 comes out of (getvar) as a real and goes
    // back in the same way.
    text += QStringLiteral("SETVAR PREVIEW_HEIGHT 4294967295\n"
                           "(setvar \"PREVIEW_HEIGHT\" (getvar \"PREVIEW_HEIGHT\"))\n"
                           "(setvar \"PREVIEW_HEIGHT\" 3000000000.0)\n"
                           "SETVAR PREVIEW_HEIGHT\n\n_EXIT\n");
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/widths.scr"), text)));
    const QString log = CommandLog();
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(log.contains(QStringLiteral("variable setting rejected: %1").arg(QLatin1String(row.name))))
            << log.toStdString();
        EXPECT_TRUE(log.contains(
            QStringLiteral("Enter new value for %1 <%2>").arg(QLatin1String(row.name), QLatin1String(row.kept))))
            << log.toStdString();
    }
    EXPECT_EQ(log.count(QStringLiteral("variable setting rejected")), int(std::size(refused))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for PREVIEW_HEIGHT <3000000000>"))) << log.toStdString();
}

TEST_F(LispProgram, TheSystemCodePageIsTheOneOfTheLocaleTheProgramRunsIn)
{
    // SYSCODEPAGE answers the id of the locale's character set: 45 for
    // UTF-8, 1 for the plain ASCII of the C locale.
    struct Row
    {
        const char* locale;
        const char* marker;
    };
    for (const Row& row : {Row{"C.UTF-8", "[CP=45]"}, Row{"C", "[CP=1]"}}) {
        const QString script = Write(QStringLiteral("work/codepage.scr"),
                                     QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                    "(princ (strcat \"[CP=\" (itoa (getvar \"SYSCODEPAGE\")) \"]\"))\n"
                                                    "_EXIT\n"));
        ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-nologo", "-b", script},
                               {QStringLiteral("LC_ALL=%1").arg(QLatin1String(row.locale))}));
        const QString log = CommandLog();
        EXPECT_TRUE(log.contains(QLatin1String(row.marker))) << row.locale << "\n" << log.toStdString();
    }
}

TEST_F(LispProgram, TheLoginNameIsTheAccountsNameWithoutALoginsEnvironment)
{
    // Started without USER and LOGNAME (by a service, say), the program still
    // names the account it runs under.
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    ASSERT_EQ(getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found), 0);
    ASSERT_NE(found, nullptr);
    const QString script = Write(QStringLiteral("work/login.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                "(princ (strcat \"[LOGIN=\" (getvar \"LOGINNAME\") \"]\"))\n"
                                                "_EXIT\n"));
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-nologo", "-b", script}, {"USER=", "LOGNAME="}));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[LOGIN=%1]").arg(QString::fromLocal8Bit(found->pw_name))))
        << log.toStdString();
}

// Letters beyond ASCII have a case too: a command defined in LISP under a name
// with umlauts, a sharp s or in Cyrillic runs by that name typed in either
// case, and STRCASE changes every letter, one for one.
TEST_F(LispProgram, ACommandNamedBeyondAsciiRunsByItsNameInEitherCase)
{
    const QString script =
        Write(QStringLiteral("work/names.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                               "(defun C:grün () (princ (strcat \"{\" \"green}\")))\n"
                                                               "GRÜN\ngrün\n"
                                                               "(defun C:größe () (princ (strcat \"{\" \"size}\")))\n"
                                                               "größe\n"
                                                               "(defun C:план () (princ (strcat \"{\" \"plan}\")))\n"
                                                               "ПЛАН\n"
                                                               "(princ (strcat \"[\" (strcase \"grüße, план\") \"|\" "
                                                               "(strcase \"ÄÖÜ\" T) \"]\"))\n"
                                                               "_EXIT\n"));
    // A command that cannot be found or fails would stop the script; what a
    // command prints is put together as it runs, so the echo of its
    // definition never shows it.
    ASSERT_TRUE(RunScript(script)) << CommandLog().toStdString();
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("{green}"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("{size}"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("{plan}"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[GRÜßE, ПЛАН|äöü]"))) << log.toStdString();
}

} // namespace
