// End-to-end under a virtual X server: a script pauses at a point prompt and a
// click in the drawing view answers it. Skipped where no Xvfb or xdotool exists.
#include "tests/support/FileContents.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include <cmath>

namespace {

class PickEndToEnd : public ProgramOnScreen
{};

TEST_F(PickEndToEnd, AClickInTheViewAnswersAPausedPointPrompt)
{
    const QString drawing = Path("work/picked.dxf");
    const QString script =
        Script(QStringLiteral("pick.scr"),
               QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR INSBASE \\\n_SAVE %1\n_EXIT\n").arg(drawing));

    StartOnDisplay({QStringLiteral("-b"), script});
    ASSERT_TRUE(program.waitForStarted(kPatientMs));
    ASSERT_FALSE(WindowNamed(QStringLiteral("Orvel")).isEmpty()) << "no window appeared";
    // The script reaches its pause once the variable's name is taken.
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("INSBASE\n")); }))
        << CommandLog().toStdString();
    // The drawing view fills the window above the command window.
    Click(QPoint(300, 200));
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "the click did not answer the prompt";
    EXPECT_EQ(program.exitCode(), 0);

    const QList<double> picked = DxfHeaderPoint(QString::fromUtf8(ReadAll(drawing)), QStringLiteral("$INSBASE"));
    ASSERT_GE(picked.size(), 2);
    EXPECT_TRUE(std::isfinite(picked[0]) && std::isfinite(picked[1]));
    EXPECT_FALSE(picked[0] == 0.0 && picked[1] == 0.0)
        << "the picked point is the view's point under the click, not the origin";
}

} // namespace
