// End-to-end under Xvfb: the command line as a drafter uses it. Lines pasted
// into it run as the lines they are.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class CommandLine : public ProgramOnScreen
{
protected:
    void TearDown() override
    {
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished();
        }
        ProgramOnScreen::TearDown();
    }

    // Holds the clipboard for a paste, as another program would.
    QProcess owner;
};

TEST_F(CommandLine, PastedLinesRunOneAfterAnother)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("line.dxf"))).isEmpty());
    // Another program's copy of two lines of commands, as a text editor leaves it.
    const QString lines =
        Write(QStringLiteral("work/lines.txt"), QStringLiteral("SETVAR LTSCALE 3\nSETVAR PDMODE 34\n"));
    owner.setProcessEnvironment(EnvironmentOnTheDisplay());
    owner.start(QStringLiteral(ORVEL_CLIPBOARD_OWNER), {QStringLiteral("text/plain"), lines});
    ASSERT_TRUE(owner.waitForReadyRead(kPatientMs));

    Key(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(WaitForLog(0, QStringLiteral("34"))) << CommandLog().toStdString();
    ASSERT_TRUE(
        TypeLine(QStringLiteral(R"((princ (strcat "[" (rtos (getvar "LTSCALE")) "|" (itoa (getvar "PDMODE")) "]")))")));
    const QRegularExpression both(QStringLiteral("\\[3(\\.0*)?\\|34\\]"));
    EXPECT_TRUE(WaitUntil([&] { return both.match(CommandLog()).hasMatch(); })) << CommandLog().toStdString();
    EXPECT_FALSE(CommandLog().contains(QStringLiteral("Invalid value"))) << CommandLog().toStdString();
}

} // namespace
