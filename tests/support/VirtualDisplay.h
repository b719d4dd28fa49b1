#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <initializer_list>

#include "tests/support/WaitUntil.h"

// An X server of the test's own: Xvfb picks a free display number and reports
// it once it is ready; the server ends with the object.
class VirtualDisplay
{
public:
    // The screen's size in pixels.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { Stop(); }

    // The display (":N"), or empty when the server could not start. Its keys
    // never repeat ("-r"): a key held down, or one whose release a loaded
    // machine delays, is pressed once, as the test sent it. It never resets
    // ("-noreset"): between the test's own short connections (xdotool, import)
    // and the program's first one the server has no client, and a reset then
    // could turn away the program as it connects.
    QString Start(const QStringList& extraArguments = {})
    {
        m_server.start(QStringLiteral("Xvfb"),
                       QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                   QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                   QStringLiteral("-r"), QStringLiteral("-noreset")} +
                           extraArguments);
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(kPatientMs))
            number += m_server.readAllStandardOutput();
        number = number.trimmed();
        return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
    }

    // Starts the server into `display` once each of `tools` is installed, and
    // answers why the test cannot run here (empty when it can).
    QString StartWhenInstalled(QString& display, std::initializer_list<const char*> tools = {"Xvfb"},
                               const QStringList& extraArguments = {})
    {
        for (const char* tool : tools)
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QString::fromLatin1(tool) + QStringLiteral(" is needed (scripts/setup.sh installs it)");
        display = Start(extraArguments);
        return display.isEmpty() ? QStringLiteral("Xvfb did not start") : QString();
    }

    // `environment` with what a program needs to show its windows on `display`,
    // in the fonts every screen test is measured against.
    static QProcessEnvironment ShowingOn(QProcessEnvironment environment, const QString& display)
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), PinnedFonts());
        return environment;
    }
    // A font set of its own for the programs a screen test starts: the fonts a
    // desktop happens to have installed (a package may bring metric twins of
    // the classic families) change the widths and heights a shot shows.
    static QString PinnedFonts() { return QStringLiteral(ORVEL_TEST_DATA_DIR "/fonts/screen-fonts.conf"); }

    // For tests that type and look at the screen.
    QString StartForScreenTest(QString& display) { return StartWhenInstalled(display, {"Xvfb", "xdotool", "import"}); }

    // Runs a tool (xdotool, import) against `display` in `environment`: its
    // trimmed standard output, empty when it does not end within a minute.
    static QString RunTool(const QString& display, QProcessEnvironment environment, const QString& name,
                           const QStringList& arguments)
    {
        QProcess tool;
        environment.insert(QStringLiteral("DISPLAY"), display);
        tool.setProcessEnvironment(environment);
        tool.start(name, arguments);
        if (!tool.waitForFinished(60000)) {
            // A tool that never ends costs its test a minute: say which, so the
            // wait it stood for can be found.
            std::fprintf(stderr, "%s %s did not end within a minute\n", qPrintable(name),
                         qPrintable(arguments.join(QLatin1Char(' '))));
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }

    void Stop()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(kPatientMs);
        }
    }

private:
    QProcess m_server;
};
