// End-to-end under a virtual X server: a script pauses at a point prompt and a
// click in the drawing view answers it. Skipped where no Xvfb or xdotool exists.
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>

namespace {

class PickEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "no Xvfb or xdotool on this machine";
        for (const char* sub : {"config", "data", "runtime", "work"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A display of its own: the server names a free number when it is ready.
        server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server.waitForReadyRead(kPatientMs))
            GTEST_SKIP() << "Xvfb did not start";
        display = QStringLiteral(":") + QString::fromLatin1(server.readAllStandardOutput()).trimmed();
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(kPatientMs);
        }
    }

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }

    bool Xdotool(const QStringList& arguments, int timeout = kPatientMs)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(timeout)) {
            tool.kill();
            tool.waitForFinished();
            return false;
        }
        return tool.exitCode() == 0;
    }

    QTemporaryDir home;
    QProcess server;
    QProcess program;
    QString display;
};

TEST_F(PickEndToEnd, AClickInTheViewAnswersAPausedPointPrompt)
{
    const QString drawing = Path("work/picked.dxf");
    const QString script = Path("work/pick.scr");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR INSBASE \\\n_SAVE %1\n_EXIT\n").arg(drawing).toUtf8());
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("OrvelArgs");
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_CONFIG_HOME", Path("config"));
    environment.insert("XDG_DATA_HOME", Path("data"));
    environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(Path("work"));
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {"-nologo", "-b", script});
    ASSERT_TRUE(program.waitForStarted(kPatientMs));
    ASSERT_TRUE(Xdotool({"search", "--sync", "--onlyvisible", "--name", "Orvel"})) << "no window appeared";
    // The script reaches its pause once the variable's name is taken.
    const auto log = [&] {
        QFile file(Path("config/Orvel/1.0.0/output.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_TRUE(WaitUntil([&] { return log().contains(QStringLiteral("INSBASE\n")); })) << log().toStdString();
    // The drawing view fills the window above the command window.
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", "300", "200"}));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "the click did not answer the prompt";
    EXPECT_EQ(program.exitCode(), 0);

    QFile saved(drawing);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'));
    int at = 0;
    while (at < lines.size() && lines[at].trimmed() != QStringLiteral("$INSBASE"))
        ++at;
    ASSERT_LT(at + 4, lines.size());
    const double x = lines[at + 2].trimmed().toDouble();
    const double y = lines[at + 4].trimmed().toDouble();
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_FALSE(x == 0.0 && y == 0.0) << "the picked point is the view's point under the click, not the origin";
}

} // namespace
