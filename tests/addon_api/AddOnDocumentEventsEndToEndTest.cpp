// End-to-end: the probe add-on, loaded by the real `orvel` from a -b script,
// hears a drawing being inserted into another and drawings ending, and its
// selection callback is told of the sets its selection requests fill. The
// probe writes each notification it gets into a file, so what it heard while
// the program ends is still read.
#include "tests/support/FileContents.h"
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace addon_document_events_e2e {

class AddOnDocumentEvents : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QString Drawing(const QString& name) const
    {
        return Write(QStringLiteral("work/") + name,
                     QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n"
                                    "0\nENDSEC\n0\nEOF\n"));
    }
    // Runs the script on `drawing`; true when the program ended with 0. Its
    // error output is kept in `errors`.
    bool Run(const QString& drawing, const QString& body)
    {
        const QString script = Write(QStringLiteral("work/events.scr"),
                                     QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n(addon-load \"%1\")\n")
                                             .arg(QStringLiteral(ADDON_PROBE_PATH)) +
                                         body + QStringLiteral("_EXIT\n"));
        return RunScriptOn(drawing, script, {QStringLiteral("ADDON_PROBE_NOTICE_FILE=") + Path("work/notices.txt")},
                           &errors);
    }
    // The notifications the probe wrote, one "code text" line each.
    QStringList Notices() const
    {
        return QString::fromUtf8(ReadAll(Path("work/notices.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString errors;
};

TEST_F(AddOnDocumentEvents, TheProbeHearsADrawingInsertedAndItsDrawingsEnding)
{
    const QString first = Drawing(QStringLiteral("first.dxf"));
    const QString second = Drawing(QStringLiteral("second.dxf"));
    const QString third = Drawing(QStringLiteral("third.dxf"));
    const QString part = Drawing(QStringLiteral("part.dxf"));
    // The probe is one library in the process, loaded by the first and the
    // second drawing; the second inserts a drawing. The program ends in the
    // third: the registry unloads what it loaded there and stops, and the other
    // two drawings, still holding the probe, tell it that they end (6) and
    // then that they have ended (7).
    ASSERT_TRUE(Run(first, QStringLiteral("_OPEN\n%1\n"
                                          "(addon-load \"%2\")\n"
                                          "_-INSERTBLOCK\n%3\n0,0\n"
                                          "_OPEN\n%4\n")
                               .arg(second, QStringLiteral(ADDON_PROBE_PATH), part, third)))
        << errors.toStdString();
    const QStringList notices = Notices();
    const std::string shown = notices.join(QLatin1Char('\n')).toStdString();

    // Inserting: the file before, an empty text after.
    const qsizetype attaching = notices.indexOf(QStringLiteral("15 ") + part);
    ASSERT_GE(attaching, 0) << shown;
    EXPECT_GT(notices.indexOf(QStringLiteral("16 "), attaching), attaching) << shown;

    for (const QString& drawing : {second, first}) {
        const qsizetype ending = notices.indexOf(QStringLiteral("6 ") + drawing);
        ASSERT_GE(ending, 0) << drawing.toStdString() << "\n" << shown;
        EXPECT_GT(notices.indexOf(QStringLiteral("7 ") + drawing), ending) << drawing.toStdString() << "\n" << shown;
    }
    // The third never loaded the probe.
    EXPECT_FALSE(notices.contains(QStringLiteral("6 ") + third)) << shown;
}

TEST_F(AddOnDocumentEvents, TheSelectionCallbackHearsOfEachSetARequestFills)
{
    ASSERT_TRUE(Run(Drawing(QStringLiteral("lines.dxf")),
                    QStringLiteral("(probe-make 0 \"LINE\" 10 0 5 0 11 4 5 0)\n"
                                   "(defun n (s) (if s (probe-ss 182 s) \"none\"))\n"
                                   "(progn (princ \"install=\") (princ (probe-selcallback 1)))\n"
                                   "(progn (princ \"all=\") (princ (n (probe-ssget \"_X\"))))\n"
                                   "(progn (princ \"told=\") (princ (probe-selcallback)))\n"
                                   // A request that finds nothing fills no set.
                                   "(progn (princ \"circles=\") (princ (n (probe-ssget \"_X\" 0 \"CIRCLE\"))))\n"
                                   "(progn (princ \"stilltold=\") (princ (probe-selcallback)))\n"
                                   // A callback that selects itself: its request stands but
                                   // tells nobody, so the callback runs once.
                                   "(probe-selcallback 3)\n"
                                   "(setq s (probe-ssget \"_X\"))\n"
                                   "(progn (princ \"selecting=\") (princ (n s)))\n"
                                   "(progn (princ \"nested=\") (princ (probe-selcallback)))\n"
                                   // Cleared: nobody is told.
                                   "(progn (princ \"clear=\") (princ (probe-selcallback 0)))\n"
                                   "(probe-ssget \"_X\")\n"
                                   "(progn (princ \"cleared=\") (princ (probe-selcallback)))\n")))
        << errors.toStdString();
    const QString log = CommandLog();
    const std::string shown = log.toStdString() + "\n" + errors.toStdString();
    for (const char* expected :
         {"install=({kNormal})", "all=2", "told=(1 2 0)", "circles=none", "stilltold=(1 2 0)", "selecting=2",
          "nested=(2 2 {kNormal})", "clear=({kNormal})", "cleared=(2 2 {kNormal})"})
        EXPECT_TRUE(log.contains(WithResults(QString::fromLatin1(expected)))) << expected << "\n" << shown;
    // Clearing the callback tells the add-ons (19, short 0).
    EXPECT_TRUE(Notices().contains(QStringLiteral("19 0"))) << shown;
}

TEST_F(AddOnDocumentEvents, AModelessDialogStaysBesideItsDrawingAndClosesWithIt)
{
    const QString first = Drawing(QStringLiteral("first.dxf"));
    const QString second = Drawing(QStringLiteral("second.dxf"));
    // The probe opens its dialog in the second drawing; the script goes on
    // beside it. Registering its window again keeps it once. The program ends
    // in a third drawing; when the second ends with it, the probe closes the
    // dialog and takes it out of the program's keeping.
    ASSERT_TRUE(Run(first, QStringLiteral("_OPEN\n%1\n"
                                          "(addon-load \"%2\")\n"
                                          "(setq d (probe-dialog-open))\n"
                                          "(progn (princ \"opened=\") (princ (car d)))\n"
                                          "(progn (princ \"again=\") (princ (probe-modeless 575 (car (cdr d)))))\n"
                                          "(progn (princ \"open=\") (princ (car (probe-dialog))))\n"
                                          "_OPEN\n%3\n")
                               .arg(second, QStringLiteral(ADDON_PROBE_PATH), Drawing(QStringLiteral("third.dxf")))))
        << errors.toStdString();
    const QString log = CommandLog();
    ExpectLogShows(log, {"opened={kNormal}", "again={kNormal}", "open=1"});
    const QStringList notices = Notices();
    const qsizetype ending = notices.indexOf(QStringLiteral("6 ") + second);
    ASSERT_GE(ending, 0) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(notices.value(ending + 1), WithResults(QStringLiteral("dialog closed {kNormal}")))
        << notices.join(QLatin1Char('\n')).toStdString();
}

} // namespace addon_document_events_e2e
