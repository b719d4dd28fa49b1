// End-to-end under a virtual X server: a picture of a large drawing that the
// cursor interrupts is stopped and never kept. While the mouse moves, views
// of a drawing of many circles are asked for; some pictures stop part way
// ("orvel.render.frames" says so), and once the mouse rests the view shows
// every circle again. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace {

constexpr int kCircles = 40000;

class RegenAbort : public ProgramOnScreen
{
protected:
    // The program's last few lines about the pictures it drew anew (a
    // picture kept from before takes no time), to tell a machine that drew
    // too fast to stop from one that never checked.
    QString LastFrames()
    {
        QStringList drawn = Errors().split(QLatin1Char('\n')).filter(QStringLiteral("frame"));
        drawn.removeIf([](const QString& line) { return line.endsWith(QStringLiteral(" in 0 ms")); });
        return drawn.mid(std::max<qsizetype>(0, drawn.size() - 12)).join(QLatin1Char('\n'));
    }
};

TEST_F(RegenAbort, AMovingCursorStopsAPictureWhichIsDrawnWholeOnceItRests)
{
    QByteArray dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kCircles; ++i)
        dxf += QStringLiteral("0\nCIRCLE\n8\n0\n10\n%1\n20\n%2\n30\n0\n40\n0.4\n").arg(i % 200).arg(i / 200).toLatin1();
    dxf += "0\nENDSEC\n0\nEOF\n";
    const QString input = Write(QStringLiteral("work/circles.dxf"), QString::fromLatin1(dxf));

    ASSERT_FALSE(StartOnScreen(input, {"QT_LOGGING_RULES=orvel.render.frames.info=true"}).isEmpty())
        << "no main window";

    // The cursor wanders without a pause while new views are asked for, until
    // a picture was stopped for it: a picture drawn while it rests has nothing
    // to stop for, and how many views it takes depends on how fast they are
    // drawn next to the moves. The moves come in short runs, one after the
    // other, so what runs on after the wandering is stopped ends soon.
    QString moves;
    for (int i = 0; i < 30; ++i)
        moves += QStringLiteral(" mousemove %1 %2 sleep 0.01").arg(300 + (i * 37) % 500).arg(300 + (i * 53) % 300);
    QProcess mover;
    mover.setProcessEnvironment(EnvironmentOnTheDisplay());
    mover.start("/bin/sh", {"-c", QStringLiteral("while :; do xdotool%1 || exit 1; done").arg(moves)});
    ASSERT_TRUE(mover.waitForStarted()) << "the cursor cannot be moved";
    const char* const zooms[] = {"'_ZOOM 0.8x", "'_ZOOM _E", "'_ZOOM 0.9x", "'_ZOOM _E"};
    const auto stopped = [&] { return Errors().contains(QStringLiteral("frame stopped for input")); };
    const QDeadlineTimer deadline(3 * kPatientMs);
    int views = 0;
    for (; !stopped() && !deadline.hasExpired() && mover.state() == QProcess::Running; ++views)
        TypeLine(QString::fromLatin1(zooms[views % 4]));
    const bool moving = mover.state() == QProcess::Running;
    mover.kill();
    mover.waitForFinished(kPatientMs);
    EXPECT_TRUE(stopped()) << "no picture was stopped in " << views << " views asked for"
                           << (moving ? "" : " (the cursor stopped wandering)") << "; the last pictures drawn:\n"
                           << LastFrames().toStdString();
    // At rest: one more view, drawn whole.
    const qsizetype atRest = Errors().size();
    TypeLine("'_ZOOM 0.95x");
    const QRegularExpression frame(QStringLiteral("frame: (\\d+) entities"));
    const auto lastFrame = [&] {
        int last = -1;
        for (auto it = frame.globalMatch(Errors().mid(atRest)); it.hasNext();)
            last = it.next().captured(1).toInt();
        return last;
    };
    WaitUntil([&] { return lastFrame() == kCircles; });
    EXPECT_EQ(lastFrame(), kCircles) << "the picture at rest is not whole";
    // Ending frees every circle, which the address checker's leak scan makes slow on a small machine.
    ASSERT_TRUE(TypeExitAndWait(3 * kPatientMs));
}

} // namespace
