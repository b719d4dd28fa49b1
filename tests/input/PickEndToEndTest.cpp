// End-to-end under a virtual X server: a script pauses at a point prompt and a
// click in the drawing view answers it with the drawing's point under the
// pointer. Skipped where no Xvfb or xdotool exists.
#include "tests/support/FileContents.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include <vector>

namespace {

class PickEndToEnd : public ProgramOnScreen
{};

TEST_F(PickEndToEnd, AClickInTheViewAnswersAPausedPointPromptWithThePointUnderIt)
{
    const QString input = RedLineDrawing(QStringLiteral("pick-on.dxf"));
    const QString drawing = Path("work/picked.dxf");
    // No running object snap: the answer is the point under the pointer itself.
    const QString script = Script(
        QStringLiteral("pick.scr"),
        QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR OSMODE 0\nSETVAR INSBASE \\\n_SAVE %1\n_EXIT\n").arg(drawing));

    StartOnDisplay({input, QStringLiteral("-b"), script});
    ASSERT_TRUE(program.waitForStarted(kPatientMs));
    ASSERT_FALSE(WindowNamed(QStringLiteral("Orvel")).isEmpty()) << "no window appeared";
    // The script reaches its pause once the variable's name is taken.
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("INSBASE\n")); }))
        << CommandLog().toStdString();
    // The red line from (0,0) to (100,0) shows where the drawing's origin
    // lies on the screen and how many drawing units a pixel spans.
    const std::vector<QPoint> line = PixelsWhen(QStringLiteral("pick-shot.png"), &IsColourOneRed,
                                                [](const std::vector<QPoint>& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    const auto [left, right] = Ends(line);
    const double unitsPerPixel = 100.0 / (right.x() - left.x());
    // Three quarters along the line and 60 pixels above it.
    const QPoint at(left.x() + 3 * (right.x() - left.x()) / 4, left.y() - 60);
    Click(at);
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "the click did not answer the prompt";
    EXPECT_EQ(program.exitCode(), 0);

    const QList<double> picked = DxfHeaderPoint(QString::fromUtf8(ReadAll(drawing)), QStringLiteral("$INSBASE"));
    ASSERT_EQ(picked.size(), 3);
    // To a pixel and a half: the line's ends are found to the pixel, and a
    // pixel stands for a span of the drawing.
    const double within = 1.5 * unitsPerPixel;
    EXPECT_NEAR(picked[0], (at.x() - left.x()) * unitsPerPixel, within);
    EXPECT_NEAR(picked[1], (left.y() - at.y()) * unitsPerPixel, within);
    EXPECT_EQ(picked[2], 0.0);
}

} // namespace
