// End-to-end: the probe add-on draws temporary vectors, sets the drag band and
// asks for redraws and regenerations in the real `orvel` while a -b script
// drives it. The results come back through the command window's log; what
// the views were given comes from the program's own overlay log.
#include "tests/support/AddOnScripts.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

class AddOnTemporaryGraphics : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the program on a drawing whose UCS origin is (100,0,0), with a line
    // (0,0)-(10,0) of handle 30; false when it did not end by itself.
    bool Run(const QString& lines)
    {
        const QString drawing =
            Write(QStringLiteral("work/in.dxf"),
                  QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$UCSORG\n10\n100\n20\n0\n30\n0\n0\nENDSEC\n"
                                 "0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                                 "0\nENDSEC\n0\nEOF\n"));
        const QString script =
            Write(QStringLiteral("work/graphics.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), lines));
        return RunScriptOn(drawing, script, {QStringLiteral("QT_LOGGING_RULES=orvel.render.overlay.info=true")},
                           &overlay);
    }

    // What the script printed after "key=" (the script's own echo is quoted).
    QString Answer(const QString& key) const
    {
        const QRegularExpression printed(QRegularExpression::escape(key) + QStringLiteral("=(\\([^)]*\\))"));
        const QRegularExpressionMatch match = printed.match(CommandLog());
        return match.hasMatch() ? match.captured(1) : QString();
    }

    // The overlay log's messages that match `pattern`, in order, one a line.
    std::string OverlayLines(const QString& pattern) const
    {
        const QRegularExpression wanted(QStringLiteral("orvel.render.overlay: ((?:%1).*)").arg(pattern));
        QStringList found;
        for (const QString& line : overlay.split(u'\n'))
            if (const QRegularExpressionMatch match = wanted.match(line); match.hasMatch())
                found << match.captured(1).trimmed();
        return found.join(u'\n').toStdString();
    }

    QString overlay;
};

TEST_F(AddOnTemporaryGraphics, VectorsArePairedColouredMovedToTheWorldAndClearedByARedraw)
{
    ASSERT_TRUE(Run(
        QStringLiteral("SETVAR DEVOPTIONS 0\n"
                       "(progn (princ \"grdraw=\") (prin1 (probe-grdraw 0 0 10 10 3 1)))\n"
                       // A colour, two points and a third without its pair.
                       "(progn (princ \"pairs=\") (prin1 (probe-grvecs \"c\" 1 \"p\" 0 0 \"p\" 10 0 \"p\" 5 5)))\n"
                       // Through the add-on's matrix: moved by (0,50) before it reaches the world.
                       "(progn (princ \"matrix=\") (prin1 (probe-grvecs \"m\" 0 50 \"p\" 0 0 \"p\" 0 10)))\n"
                       // A text item stops the list; the vector before it stays.
                       "(progn (princ \"bad=\") (prin1 (probe-grvecs \"p\" 1 1 \"p\" 2 2 \"x\" \"p\" 3 3 \"p\" 4 4)))\n"
                       "(progn (princ \"redraw=\") (prin1 (probe-redraw 0 0)))\n"
                       "(progn (princ \"again=\") (prin1 (probe-grdraw 0 0 1 1 2 0)))\n"
                       // DEVOPTIONS 1 keeps the display: the vector stays for the regeneration.
                       "SETVAR DEVOPTIONS 1\n"
                       "(progn (princ \"kept=\") (prin1 (probe-redraw 0 0)))\n"
                       "(progn (princ \"regen=\") (prin1 (probe-regen)))\n"
                       // One entity redrawn by its mode leaves the vectors alone.
                       "(progn (princ \"entity=\") (prin1 (probe-redraw (probe-handent \"30\") 2)))\n")))
        << CommandLog().right(1500).toStdString();

    EXPECT_EQ(Answer("grdraw"), WithResults("({kNormal})"));
    EXPECT_EQ(Answer("pairs"), WithResults("({kNormal})"));
    EXPECT_EQ(Answer("matrix"), WithResults("({kNormal})"));
    EXPECT_EQ(Answer("bad"), WithResults("({kError})"));
    EXPECT_EQ(Answer("redraw"), WithResults("({kNormal})"));
    EXPECT_EQ(Answer("kept"), WithResults("({kNormal})"));
    EXPECT_EQ(Answer("regen"), WithResults("({kNormal})"));
    EXPECT_EQ(Answer("entity"), WithResults("({kNormal})"));
    // Points are in the UCS, whose origin is at (100,0,0) of the world.
    EXPECT_EQ(OverlayLines("temporary vector \\d|redraw|regen"), "temporary vector 1: colour 3 (100,0,0)-(110,10,0)\n"
                                                                 "temporary vector 2: colour 1 (100,0,0)-(110,0,0)\n"
                                                                 "temporary vector 3: colour 7 (100,50,0)-(100,60,0)\n"
                                                                 "temporary vector 4: colour 7 (101,1,0)-(102,2,0)\n"
                                                                 "redraw: 4 temporary vectors cleared\n"
                                                                 "temporary vector 1: colour 2 (100,0,0)-(101,1,0)\n"
                                                                 "regen: 1 temporary vectors cleared");
}

TEST_F(AddOnTemporaryGraphics, TheDragBandTakesAtMostTwoPointsAndEnds)
{
    ASSERT_TRUE(Run(QStringLiteral("(progn (princ \"line=\") (prin1 (probe-dragmode 1 0 0)))\n"
                                   "(progn (princ \"frame=\") (prin1 (probe-dragmode 2 0 0 5 5)))\n"
                                   "(progn (princ \"between=\") (prin1 (probe-dragmode 3 0 0 5 5)))\n"
                                   "(progn (princ \"onepoint=\") (prin1 (probe-dragmode 3 0 0)))\n"
                                   "(progn (princ \"nopoint=\") (prin1 (probe-dragmode 1)))\n"
                                   "(progn (princ \"three=\") (prin1 (probe-dragmode 1 0 0 1 1 2 2)))\n"
                                   "(progn (princ \"unknown=\") (prin1 (probe-dragmode 9 0 0)))\n"
                                   "(progn (princ \"end=\") (prin1 (probe-dragmode)))\n")))
        << CommandLog().right(1500).toStdString();

    for (const auto& [key, answer] : {std::pair{"line", "({kNormal})"},
                                      {"frame", "({kNormal})"},
                                      {"between", "({kNormal})"},
                                      {"onepoint", "({kError})"},
                                      {"nopoint", "({kError})"},
                                      {"three", "({kError})"},
                                      {"unknown", "({kError})"},
                                      {"end", "({kNormal})"}})
        EXPECT_EQ(Answer(key), WithResults(QString::fromLatin1(answer))) << key;
    EXPECT_EQ(OverlayLines("drag mode"), "drag mode 1\ndrag mode 2\ndrag mode 3\ndrag mode -1");
}

} // namespace
