// End-to-end: the real program answers a script's point prompts with object
// snaps and point modifiers on the lines of an opened drawing.
#include "tests/input/SavedInsbaseAnswers.h"
#include "tests/support/DxfText.h"
#include "tests/support/FileContents.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

class SnapEndToEnd : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // Runs the program on the script `text`; true when it ended by itself with 0.
    bool RunScript(const QString& text)
    {
        return RunProgram(OrvelProgramPath(), {"-nologo", "-b", Script(QStringLiteral("snaps.scr"), text)}, {},
                          &errors);
    }

    QString errors;
};

TEST_F(SnapEndToEnd, AScriptSnapsToEndsIntersectionsAndMidpoints)
{
    const QString drawing = Path("work/lines.dxf");
    WriteAll(drawing, DxfDrawingOf(DxfLine(0, 0, 10, 0) + DxfLine(40, 5, 40, 20)).toUtf8());
    const QString saved = Path("work/snapped.dxf");
    ASSERT_TRUE(RunScript(QStringLiteral("_OPEN %1\n"
                                         // the end of the first line nearest the pick
                                         "SETVAR INSBASE END 9,0.1\n"
                                         // nothing there: the message, and the prompt asks again
                                         "SETVAR LIMMIN END 200,200 3,4\n"
                                         // two lines that meet only when extended
                                         "SETVAR LIMMAX INT 5,0 40,10\n"
                                         "_SAVE %2\n_EXIT\n")
                              .arg(drawing, saved)))
        << errors.toStdString();
    const QString dxf = QString::fromUtf8(ReadAll(saved));
    EXPECT_EQ(DxfHeaderPoint(dxf, "$INSBASE"), (QList<double>{10, 0, 0}));
    EXPECT_EQ(DxfHeaderPoint(dxf, "$LIMMIN").mid(0, 2), (QList<double>{3, 4}));
    EXPECT_EQ(DxfHeaderPoint(dxf, "$LIMMAX").mid(0, 2), (QList<double>{40, 0}));
}

TEST_F(SnapEndToEnd, AScriptUsesFiltersFromAndTheMidpointOfTwoPoints)
{
    const QString saved = Path("work/modifiers.dxf");
    ASSERT_TRUE(RunScript(QStringLiteral("SETVAR INSBASE MTP 0,0,0 10,20,30\n"
                                         "SETVAR LIMMIN FRO 10,10 @5,0\n"
                                         "SETVAR LIMMAX .X 1,2 4,5\n"
                                         "_SAVE %1\n_EXIT\n")
                              .arg(saved)))
        << errors.toStdString();
    const QString dxf = QString::fromUtf8(ReadAll(saved));
    EXPECT_EQ(DxfHeaderPoint(dxf, "$INSBASE"), (QList<double>{5, 10, 15}));
    EXPECT_EQ(DxfHeaderPoint(dxf, "$LIMMIN").mid(0, 2), (QList<double>{15, 10}));
    EXPECT_EQ(DxfHeaderPoint(dxf, "$LIMMAX").mid(0, 2), (QList<double>{1, 5}));
}

// Apparent crossings and feet closer together than the curves are sampled:
// a line 7 units above an ellipse seems to cross it where the ellipse itself
// runs (x = 8 at y = 3 on 10 cos t, 5 sin t), at the line's height, the curve
// the eye sees there; skew lines answer at the height of the nearer line
// whichever comes first in the drawing; the perpendicular foot on a flat
// ellipse lying between two samples next to two others is found.
TEST_F(SnapEndToEnd, ApparentCrossingsAndCloseFeetLieOnTheCurves)
{
    const auto line3d = [](double x1, double y1, double z1, double x2, double y2, double z2) {
        return QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n30\n%3\n11\n%4\n21\n%5\n31\n%6\n")
            .arg(x1)
            .arg(y1)
            .arg(z1)
            .arg(x2)
            .arg(y2)
            .arg(z2)
            .toLatin1();
    };
    const auto ellipse = [](double cx, double major, double ratio) {
        return QStringLiteral("0\nELLIPSE\n8\n0\n10\n%1\n20\n0\n30\n0\n11\n%2\n21\n0\n31\n0\n210\n0\n220\n0\n230\n1\n"
                              "40\n%3\n41\n0\n42\n6.283185307179586\n")
            .arg(cx)
            .arg(major)
            .arg(ratio)
            .toLatin1();
    };
    const QString drawing = Path("work/apparent.dxf");
    WriteAll(drawing, "0\nSECTION\n2\nENTITIES\n" + ellipse(0, 10, 0.5) + line3d(-20, 3, 7, 20, 3, 7) +
                          line3d(90, 0, 5, 110, 0, 5) + line3d(100, -10, -2, 100, 10, 2) +
                          line3d(190, 0, -3, 210, 0, -3) + line3d(200, -10, 1, 200, 10, 1) + ellipse(300, 10, 0.1) +
                          "0\nENDSEC\n0\nEOF\n");
    // One saved drawing per answer: INSBASE keeps all three coordinates.
    const struct
    {
        const char* before; // a line of the script before the prompt
        const char* answer;
        QList<double> expected;
        const char* what;
    } cases[] = {
        {"", "APP 8.03,3.02", {8, 3, 7}, "line over the ellipse"},
        {"", "APP 100.02,0.01", {100, 0, 5}, "skew lines, the higher first"},
        {"", "APP 200.02,0.01", {200, 0, 1}, "skew lines, the lower first"},
        {"SETVAR LASTPOINT 309.89,0.0005\n",
         "PER 309.99,-0.045",
         {309.9910949344495, -0.04219265467079141, 0},
         "a foot between two samples"},
    };
    QString script = QStringLiteral("_OPEN %1\n").arg(drawing);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        script += QString::fromLatin1(cases[i].before) + SavedInsbaseAnswer(*this, cases[i].answer, i);
    ASSERT_TRUE(RunScript(script + QStringLiteral("_EXIT\n"))) << errors.toStdString();
    ExpectSavedInsbase(*this, cases);
}

} // namespace
