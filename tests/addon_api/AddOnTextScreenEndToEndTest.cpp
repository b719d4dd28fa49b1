// End-to-end: the probe add-on switches the text screen, clears the command
// history, drives the progress meter and sets the command context's value
// in a -b run of the real program.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Runs a single script of probe-screen calls in the program on a drawing with an empty entity
// section, then looks in the command log for the integer that each call returned, printed behind a
// label of its own.
class AddOnTextScreen : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(AddOnTextScreen, TheProbeSwitchesScreensAndDrivesTheProgressMeter)
{
    const QString drawing =
        Write(QStringLiteral("work/screen.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    // The meter calls go in the order begin, step, end, all in one session. The last line makes no
    // probe call: its text shows that the script still runs, and the log still takes output, after
    // the history call.
    const QString script =
        Write(QStringLiteral("work/screen.scr"),
              AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                              QStringLiteral("(princ (strcat \"value=\" (itoa (probe-screen 110 7))))\n"
                                             "(princ (strcat \" graphics=\" (itoa (probe-screen 170))))\n"
                                             "(princ (strcat \" text=\" (itoa (probe-screen 171))))\n"
                                             "(princ (strcat \" page=\" (itoa (probe-screen 172))))\n"
                                             "(princ (strcat \" begin=\" (itoa (probe-screen 175 \"Counting\"))))\n"
                                             "(princ (strcat \" step=\" (itoa (probe-screen 177 40))))\n"
                                             "(princ (strcat \" end=\" (itoa (probe-screen 176))))\n"
                                             "(princ (strcat \" history=\" (itoa (probe-screen 173))))\n"
                                             "(princ \" after=done\")\n")));
    ASSERT_TRUE(RunScriptOn(drawing, script));
    const QString log = CommandLog();
    // The graphics request is the one call expected to answer kError. Labels after the first start
    // with a space because princ adds no separator between answers.
    ExpectLogShows(log, {"value={kNormal}", " graphics={kError}", " text={kNormal}", " page={kNormal}",
                         " begin={kNormal}", " step={kNormal}", " end={kNormal}", " history={kNormal}", " after=done"});
}

} // namespace
