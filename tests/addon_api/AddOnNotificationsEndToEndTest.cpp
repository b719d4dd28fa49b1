// End-to-end: the real `orvel` tells the probe add-on of the drawing's
// events through its notification export and calls the database and mouse
// hooks the probe installs; a -b script drives it and reads back what the
// probe heard through its LISP functions, in the command window's log.
#include "tests/addon_api/ProbeOnScreen.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

class AddOnNotifications : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The numbers printed after "name=(" in the log, or empty.
    QList<int> Printed(const QString& log, const QString& name) const
    {
        const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral("=\\(([-0-9 ]*)\\)"));
        const QRegularExpressionMatch match = pattern.match(log);
        QList<int> values;
        if (match.hasMatch())
            for (const QString& value : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                values.append(value.toInt());
        return values;
    }
    static bool Contains(const QList<int>& events, const QList<int>& run)
    {
        for (qsizetype i = 0; i + run.size() <= events.size(); ++i)
            if (events.mid(i, run.size()) == run)
                return true;
        return false;
    }
};

TEST_F(AddOnNotifications, TheProbeHearsOfObjectsCommandsSavesAndItsOwnNoticesInOrder)
{
    const QString drawing = Path("work/notices.dxf");
    const QString script = Write(
        QStringLiteral("work/notices.scr"),
        QStringLiteral(
            "SETVAR LOGFILEMODE 1\n"
            "(princ (strcat \"load=\" (itoa (addon-load \"%1\"))))\n"
            "(setq e (probe-make 0 \"LINE\" 10 0 0 0 11 1 1 0))\n"
            "(progn (princ \"line=\") (princ (probe-notices)))\n"
            "(princ (strcat \"key=\" (itoa (probe-hooks)) \" made=\" (itoa e)))\n"
            "(princ (strcat \"kindafter=\" (itoa (probe-hookreg 373)) \" modoutside=\" (itoa (probe-hookreg 372))))\n"
            "(probe-regapp \"PROBEAPP\")\n"
            "(progn (princ \"layer=\") (princ (probe-notices)))\n"
            "(probe-entdel e)\n"
            "(probe-entdel e)\n"
            "(princ (strcat \"erased=\" (itoa (probe-hooks 2))))\n"
            // The same hook again without an application stays one registration;
            // with an application it replaces that one, and two with it stay, which
            // removing by the callback alone does not touch.
            "(princ (strcat \"again=\" (itoa (probe-hookreg 365))))\n"
            "(probe-make 0 \"LINE\" 10 0 0 0 11 2 2 0)\n"
            "(princ (strcat \"appended=\" (itoa (probe-hooks 1))))\n"
            "(probe-hookreg 365 \"APPX\")\n"
            "(probe-hookreg 365 \"APPX\")\n"
            "(princ (strcat \"remove=\" (itoa (probe-hookreg 366)) \" removeagain=\" (itoa (probe-hookreg 366))))\n"
            "(probe-make 0 \"LINE\" 10 0 0 0 11 3 3 0)\n"
            "(princ (strcat \"noxdata=\" (itoa (probe-hooks 1)) \" has=\" (itoa (probe-hookreg 374))))\n"
            "(princ (strcat \"clear=\" (itoa (probe-hookreg 367)) \" hasnone=\" (itoa (probe-hookreg 374))))\n"
            "(probe-notify 77)\n"
            "(probe-notify 78 \"\")\n"
            "(probe-notify 79 5)\n"
            "(princ (strcat \"clearcallback=\" (itoa (probe-hookreg 360))))\n"
            "(progn (princ \"n77=\") (princ (probe-notice-list 77)))\n"
            "(progn (princ \"n79=\") (princ (probe-notice-list 79)))\n"
            "(progn (princ \"n19=\") (princ (probe-notice-list 19)))\n"
            "(progn (princ \"n78=\") (princ (probe-notice-list 78)))\n"
            "_SETVAR\nUSERI2\n3\n"
            "(progn (princ \"n10=\") (princ (probe-notice-list 10)))\n"
            "(progn (princ \"n11=\") (princ (probe-notice-list 11)))\n"
            "_SAVE %2\n"
            "(progn (princ \"n5=\") (princ (probe-notice-list 5)))\n"
            "(progn (princ \"all=\") (princ (probe-notices)))\n"
            "_EXIT\n")
            .arg(QStringLiteral(ADDON_PROBE_PATH), drawing));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    const std::string shown = log.toStdString();
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("load={kNormal}")))) << shown;

    // An appended entity: its hook (kind 1) first, then notification 9; the
    // hook read the entity it was told about.
    const QList<int> line = Printed(log, QStringLiteral("line"));
    EXPECT_TRUE(Contains(line, {1001, 9})) << shown;
    const QRegularExpressionMatch key = QRegularExpression(QStringLiteral("key=(-?\\d+) made=(-?\\d+)")).match(log);
    ASSERT_TRUE(key.hasMatch()) << shown;
    EXPECT_EQ(key.captured(1), key.captured(2));
    EXPECT_GT(key.captured(2).toInt(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("kindafter=0 modoutside=0"))) << shown;

    // A registered application's table record: notification 9 alone, no
    // entity hook.
    const QList<int> layer = Printed(log, QStringLiteral("layer")).mid(line.size());
    EXPECT_TRUE(layer.contains(9)) << shown;
    EXPECT_FALSE(layer.contains(1001)) << shown;

    // Erasing fires kind 2, unerasing nothing.
    EXPECT_TRUE(log.contains(QStringLiteral("erased=1"))) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("again={kNormal}")))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("appended=2"))) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("remove={kNone} removeagain={kNone}")))) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("noxdata=2 has={kNormal}")))) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("clear={kNormal} hasnone={kError}")))) << shown;

    // Position 144 without text sends a null list, with "" one empty text;
    // 145 and 360 send a short.
    EXPECT_TRUE(log.contains(QStringLiteral("n77=nil"))) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("clearcallback={kNormal}")))) << shown;
    EXPECT_EQ(Printed(log, QStringLiteral("n79")), QList<int>({5003, 5}));
    EXPECT_EQ(Printed(log, QStringLiteral("n19")), QList<int>({5003, 0}));
    EXPECT_TRUE(log.contains(QStringLiteral("n78=(5005 )"))) << shown;
    // A command: its global name before, its result after.
    EXPECT_TRUE(log.contains(QStringLiteral("n10=(5005 SETVAR)"))) << shown;
    EXPECT_EQ(Printed(log, QStringLiteral("n11")), QList<int>({5003, 5000}));
    EXPECT_TRUE(log.contains(QStringLiteral("n5=(5005 ") + drawing)) << shown;

    // The probe exports both forms and only ever gets the narrow one.
    const QList<int> all = Printed(log, QStringLiteral("all"));
    ASSERT_FALSE(all.isEmpty()) << shown;
    for (int event : all)
        EXPECT_LT(event, 10000) << shown;
    EXPECT_TRUE(Contains(all, {4})) << shown;
}

TEST_F(AddOnNotifications, AHookChangesItsEntityAndTheMouseHookCommandCallsTheHookWithShortcutMenuAt32)
{
    const QString script =
        Write(QStringLiteral("work/mouse.scr"),
              AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH),
                              WithResults(QStringLiteral( // A database hook changes the entity it is told about;
                                  // after the change's own notification it reads its kind again.
                                  "(probe-hookmod 3)\n"
                                  "(setq f (probe-make 0 \"LINE\" 10 0 0 0 11 1 1 0))\n"
                                  "(progn (princ \"modified=\") (princ (probe-hookmod 0)))\n"
                                  "(progn (princ \"entity=\") (princ (probe-entget f)))\n"
                                  // Selection hooks hear of an entity an add-on puts in a set.
                                  "(probe-hookreg 357)\n"
                                  "(princ (strcat \"added=\" (itoa (probe-ss 183 0 f))))\n"
                                  "(probe-hookreg 357 {kError})\n"
                                  "(princ (strcat \"refused=\" (itoa (probe-ss 183 0 f))"
                                  " \" selectioncalls=\" (itoa (probe-selhooks))))\n"
                                  "(princ (strcat \"mask8=\" (itoa (probe-mousehook 8))))\n"
                                  "(princ (strcat \"masknegative=\" (itoa (probe-mousehook -1))))\n"
                                  "._MOUSEHOOK\n1\n1,2,3\n4,5,6\n"
                                  "(progn (princ \"never=\") (princ (probe-mouse)))\n"
                                  "SETVAR SHORTCUTMENU 11\n"
                                  "(probe-mousehook 3)\n"
                                  "._MOUSEHOOK\n1\n1,2,3\n4,5,6\n"
                                  "(progn (princ \"called=\") (princ (probe-mouse)))\n"
                                  "(princ (strcat \"after=\" (itoa (getvar \"SHORTCUTMENU\"))))\n"
                                  "(probe-mousehook 3 {kError})\n"
                                  "._MOUSEHOOK\n2\n0,0,0\n0,0,0\n"
                                  "(princ (strcat \"afterfailure=\" (itoa (getvar \"SHORTCUTMENU\"))))\n"
                                  "._MOUSEHOOK\n4\n0,0,0\n0,0,0\n"
                                  "(progn (princ \"unwanted=\") (princ (probe-mouse)))\n"
                                  // A number that names no window is no dialog to register.
                                  "(princ (strcat \"nowindow=\" (itoa (probe-modeless 575 12345))"
                                  " \" notregistered=\" (itoa (probe-modeless 576 12345))))\n"))));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    const std::string shown = log.toStdString();
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("modified=({kNormal} 1)")))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral(" 62 3 "))) << shown;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("added=[1-9]")).match(log).hasMatch()) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("refused={kError} selectioncalls=2")))) << shown;
    // The mask is limited to the three kinds.
    EXPECT_TRUE(log.contains(QStringLiteral("mask8=7"))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("masknegative=0"))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("never=(0 0 -1 "))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("called=(1 1 32 1.0 2.0 3.0 4.0 5.0 6.0)"))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("after=11"))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("afterfailure=11"))) << shown;
    // Kind 4 is outside the mask 3: the hook is not called.
    EXPECT_TRUE(log.contains(QStringLiteral("unwanted=(2 2 32 "))) << shown;
    EXPECT_TRUE(log.contains(WithResults(QStringLiteral("nowindow={kError} notregistered={kError}")))) << shown;
}

TEST_F(AddOnNotifications, TheLibrariesOfTheCurrentDrawingHearOfNewAndOpenedDrawings)
{
    const QString other =
        Write(QStringLiteral("work/other.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    // The probe is one library in the process: each drawing loads it for its
    // own LISP functions, and what it heard is read in the last one.
    const QString script = Write(QStringLiteral("work/documents.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                "SETVAR FILEDIA 0\n"
                                                "(addon-load \"%1\")\n"
                                                "(probe-make 0 \"LINE\" 10 0 0 0 11 1 1 0)\n"
                                                "_NEW\n"
                                                "(addon-load \"%1\")\n"
                                                "_OPEN\n%2\n"
                                                "(addon-load \"%1\")\n"
                                                "(progn (princ \"n1=\") (princ (probe-notice-list 1)))\n"
                                                "(progn (princ \"n2=\") (princ (probe-notice-list 2)))\n"
                                                "(progn (princ \"n3=\") (princ (probe-notice-list 3)))\n"
                                                // The line of the first drawing, whose name the
                                                // probe's hook kept, read from the third.
                                                "(progn (princ \"any=\") (princ (probe-anydoc (probe-hooks))))\n"
                                                "_EXIT\n")
                                     .arg(QStringLiteral(ADDON_PROBE_PATH), other));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    const std::string shown = log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("n1=(5005 "))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("n2=(5005 ") + other + QStringLiteral(")"))) << shown;
    EXPECT_TRUE(log.contains(QStringLiteral("n3=(5005 ") + other + QStringLiteral(")"))) << shown;
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("any=\\(-1 \\d+ 0 LINE ")))) << shown;
}

// Under a virtual X server: clicks in the drawing view reach the mouse hook
// through the main tracker. Skipped where Xvfb or xdotool is missing.
class AddOnMouseHookOnScreen : public ProbeOnScreen
{
protected:
    // A pixel of the red line the drawing holds, once it shows; else (-1, -1).
    QPoint RedPixel()
    {
        const std::vector<QPoint> red = PixelsWhen(QStringLiteral("hook-shot.png"), &IsColourOneRed,
                                                   [](const std::vector<QPoint>& found) { return !found.empty(); });
        return red.empty() ? QPoint(-1, -1) : red.front();
    }
};

TEST_F(AddOnMouseHookOnScreen, LeftMiddleAndRightClicksInTheViewCallTheHookWithTheirKinds)
{
    const QString window = StartOnRedLineWithTheProbe(QStringLiteral("hook.dxf"), QStringLiteral("SETVAR PICKFIRST 0"));
    ASSERT_FALSE(window.isEmpty());
    TypeLine("(probe-mousehook 7)");
    const QPoint onLine = RedPixel();
    ASSERT_GE(onLine.x(), 0) << "the line is not on the screen";
    const QPoint beside(onLine.x(), onLine.y() - 60);
    Click(beside, "1");
    Click(beside, "2");
    Click(beside, "3");
    Tool("xdotool", {"windowfocus", "--sync", window});
    TypeLine("(progn (princ \"mouse=\") (princ (probe-mouse)))");
    TypeLine("_EXIT");
    TypeLine("_N");
    ASSERT_TRUE(program.waitForFinished(kPatientMs));
    const QString log = CommandLog();
    // Three calls, the last one the right button's; SHORTCUTMENU read 32.
    EXPECT_TRUE(log.contains(QStringLiteral("mouse=(3 2 32 "))) << log.toStdString();
}

} // namespace
