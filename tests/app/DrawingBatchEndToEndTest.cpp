// End-to-end: a "-b" batch that opens and closes drawings keeps nothing of the
// windows of the drawings it closed. The script returns to the event loop only
// at its end, and what waits for the loop to delete it (a closed drawing's
// command-window history and sub-window, the main window's layout animations
// its coming and going started) goes between the script's lines instead, and
// nothing else keeps the closed drawing. The probe add-on counts the program's
// live objects of each kind.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

class DrawingBatch : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(DrawingBatch, ClosedDrawingsLeaveNoWindowsBehind)
{
    const QString drawing = Path(QStringLiteral("work/cycled.dxf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEL_SOURCE_DIR "/tests/data/dxf/builtin_arrows_r12.dxf"), drawing));
    const QString cycle = QStringLiteral("_OPEN %1\n_CLOSE\n").arg(drawing);
    // "QObject" stands for every object (a closed drawing's own among them).
    const QStringList kinds = {QStringLiteral("QTextDocument"), QStringLiteral("QMdiSubWindow"),
                               QStringLiteral("QPropertyAnimation"), QStringLiteral("QObject")};
    const auto counts = [&kinds](const QString& when) {
        QString lines;
        for (const QString& kind : kinds)
            lines += QStringLiteral("(princ (strcat \"%1 %2=\" (itoa (probe-live-objects \"%2\"))))\n").arg(when, kind);
        return lines;
    };
    // The first drawings opened make what every later one shares (its fonts,
    // the cascade of windows, what the first deliveries of the events posted
    // meanwhile start and end): counting starts after four cycles.
    const QString script = Write(QStringLiteral("work/batch.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n(addon-load \"%1\")\n(probe-live-objects)\n")
                                         .arg(QStringLiteral(ADDON_PROBE_PATH)) +
                                     cycle.repeated(4) + counts(QStringLiteral("before")) + cycle.repeated(4) +
                                     counts(QStringLiteral("after")) + QStringLiteral("_EXIT\n"));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    for (const QString& kind : kinds) {
        const auto count = [&log, &kind](const QString& when) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("%1 %2=(\\d+)").arg(when, kind)).match(log);
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        ASSERT_GE(count(QStringLiteral("before")), 0) << kind.toStdString() << "\n" << log.toStdString();
        EXPECT_EQ(count(QStringLiteral("after")), count(QStringLiteral("before"))) << kind.toStdString();
    }
}

} // namespace
