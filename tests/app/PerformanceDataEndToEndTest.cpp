// End-to-end under Xvfb: Ctrl+Alt+T in the main window opens the timers
// table while timing is on ("-perfmon"), and nothing without it. Skips where
// Xvfb or xdotool is missing.
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

class PerformanceDataEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
        for (const char* sub : {"config", "data", "runtime", "work", "cache"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        display = xvfb.Start();
        if (display.isEmpty())
            GTEST_SKIP() << "Xvfb did not start";
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        xvfb.Stop();
    }

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("OrvelArgs");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        environment.insert("XDG_DATA_HOME", Path("data"));
        environment.insert("XDG_CACHE_HOME", Path("cache"));
        environment.insert("XDG_RUNTIME_DIR", Path("runtime"));
        return environment;
    }

    // xdotool's output, or empty when it failed or took longer than `limit`.
    QString Xdotool(const QStringList& arguments, int limit = 60000) const
    {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(limit)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    // Starts the program, presses Ctrl+Alt+T in its main window and tells
    // whether the timers table appeared.
    bool TableOpensOnCtrlAltT(const QStringList& switches)
    {
        program.setProcessEnvironment(Environment());
        program.setWorkingDirectory(Path("work"));
        program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), QStringList{QStringLiteral("-nologo")} + switches);
        const QString window = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Orvel( - \\[.*\\])?$")})
                                   .split(u'\n')
                                   .value(0);
        EXPECT_FALSE(window.isEmpty()) << "no main window";
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                 QStringLiteral("ctrl+alt+t")});
        for (int waited = 0; waited < 5000; waited += 250) {
            if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("^Performance Data$")})
                     .isEmpty())
                return true;
            QThread::msleep(250);
        }
        return false;
    }

    QTemporaryDir home;
    VirtualDisplay xvfb;
    QProcess program;
    QString display;
};

TEST_F(PerformanceDataEndToEnd, CtrlAltTOpensTheTimersTableOnlyWhileTimingIsOn)
{
    EXPECT_TRUE(TableOpensOnCtrlAltT({QStringLiteral("-perfmon")}));
}

TEST_F(PerformanceDataEndToEnd, CtrlAltTWithTimingOffOpensNothing)
{
    EXPECT_FALSE(TableOpensOnCtrlAltT({}));
}

} // namespace
