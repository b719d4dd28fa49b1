// End-to-end under Xvfb: in the separate-windows mode the command window is a
// top-level window of its own. Every key typed there first offers itself to
// the main frame as a shortcut override; what is typed must still all reach
// the command line, however fast it comes.
#include "tests/support/ProgramOnScreen.h"
#include "profiles/CZrSettingsImpl.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QThread>

#include <memory>

namespace {

class FloatingCommandWindow : public ProgramOnScreen
{
protected:
    // A small drawing from the repo's own generator.
    QString LineDrawing()
    {
        const QString file = Path(QStringLiteral("work/lines.dxf"));
        QProcess make;
        make.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ORVEL_SOURCE_DIR "/bench/large_drawing/make_line_drawing.py"), QStringLiteral("20"), file});
        return make.waitForFinished(30000) && make.exitCode() == 0 ? file : QString();
    }
    bool SeparateWindows()
    {
        if (!RunScript(Write(QStringLiteral("work/exit.scr"), QStringLiteral("_EXIT\n"))))
            return false;
        QDirIterator profiles(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
        if (!profiles.hasNext())
            return false;
        std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(profiles.next(), nullptr);
        settings->SetValue<int>(QStringLiteral("preferences_system"), QStringLiteral("TopLevelMode"), 1);
        return settings->Sync();
    }
};

TEST_F(FloatingCommandWindow, EveryCharacterTypedIntoItReachesTheCommandLine)
{
    const QString drawing = LineDrawing();
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_TRUE(SeparateWindows());
    QProcessEnvironment environment = ProgramEnvironment(true);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", display);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(Path("work"));
    program.start(QStringLiteral(ORVEL_BUILD_BIN_DIR "/orvel"), {QStringLiteral("-nologo"), drawing});
    const QString commands =
        Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Command window$"}).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(commands.isEmpty()) << "the command window has a window of its own";
    QThread::msleep(1500);
    Tool("xdotool", {"windowfocus", "--sync", commands});
    QThread::msleep(300);
    // Typed at speed, the lines only take effect when not one character goes
    // astray; F8 between them (a key of the frame's own) takes none away.
    Tool("xdotool", {"type", "--delay", "15", "SETVAR LOGFILEMODE 1"});
    Tool("xdotool", {"key", "Return"});
    Tool("xdotool", {"key", "F8"});
    Tool("xdotool", {"type", "--delay", "15", "_EXIT"});
    Tool("xdotool", {"key", "Return"});
    const bool ended = program.waitForFinished(20000);
    EXPECT_TRUE(ended) << "the typed _EXIT never reached the command line";
    if (ended) {
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(CommandLog().contains(QStringLiteral("_EXIT"))) << CommandLog().toStdString();
    }
}

} // namespace
