// End-to-end: LISP typed into scripts of the real `orvel`. The engine is the
// module in the program folder; values are read back from the saved drawing
// and what the command window showed from its log (LOGFILEMODE).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

class LispProgram : public ::testing::Test
{
protected:
    LispProgram()
    {
        for (const char* sub : {"config", "data", "runtime", "work", "bin"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }

    QString Write(const QString& name, const QString& text) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return file.fileName();
    }

    // Runs `program` on a script; true when it ended by itself with 0.
    bool RunScript(const QString& script, const QString& program = QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel")) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("OrvelArgs");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_DATA_HOME", Path("data"));
        environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Path("work"));
        process.start(program, {"-nologo", "-b", script});
        const bool finished = process.waitForFinished(60000);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        return finished && process.exitCode() == 0;
    }

    // The command window's log, in the profile's log folder.
    QString Log() const
    {
        QDirIterator it(Path("config"), {QStringLiteral("output.log")}, QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return {};
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    static QString HeaderValue(const QString& drawing, const QString& name)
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

    QTemporaryDir home;
};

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
    EXPECT_EQ(HeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("said hello"))) << log.toStdString();
    // What LISP prints is text, not markup.
    EXPECT_TRUE(log.contains(QStringLiteral("\"a<b>\""))) << log.toStdString();
}

TEST_F(LispProgram, AFileLoadedByItsPathDefinesACommandThatRunsCommands)
{
    const QString drawing = Path("work/loaded.dxf");
    QDir(Path("work")).mkpath(QStringLiteral("lib dir"));
    const QString library = Write(QStringLiteral("work/lib dir/tools.lsp"),
                                  QStringLiteral("; a LISP file\n"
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
    EXPECT_EQ(HeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 8.0);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("; error: no function definition: NO-SUCH-FUNCTION"))) << log.toStdString();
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
    const QString script = Write(QStringLiteral("work/nolisp.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n_SAVE %1\n(setvar \"LTSCALE\" 5.0)\n_EXIT\n")
                                     .arg(drawing));
    ASSERT_TRUE(RunScript(script, program));
    EXPECT_EQ(HeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 1.0);
    const QString log = Log();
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
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("[DYN=55]"))) << log.toStdString(); // 63 without the polar bit 8
    EXPECT_TRUE(log.contains(QStringLiteral("[ORTHO=0]"))) << log.toStdString();
}

} // namespace
