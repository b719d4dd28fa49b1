// End-to-end: the intersection snap of the real program finds the two curves
// it extends where a pick reaches them: inside a block reference, on a
// sheet's paper, and in model space seen through a floating viewport of the
// sheet (the answer then lies on the paper, where the viewport shows the
// crossing). Once from a script's typed picks, once under a virtual X server
// with the cursor moving between the picks, as a user works.
//
// The drawing: model space holds a block reference whose one line runs from
// (0,0) to (0,9) and a line from (25,-5) to (35,-5), which meet at (0,-5) only
// when both are extended (far enough apart that a pick box of a window
// without a screen holds one of them). The sheet "Layout1" holds a floating
// viewport centred at (60,100), 80 by 60, showing model space around (10,0)
// at its own size, and a paper line from (0,60) to (10,60). Through the
// viewport the model point (x,y) lies at (x + 50, y + 100) on the paper.
#include "tests/input/SavedInsbaseAnswers.h"
#include "tests/input/TwoViewportSheet.h"
#include "tests/support/FileContents.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QThread>

namespace {

QString SheetWithNestedCurves()
{
    QFile fixture(QStringLiteral(INPUT_TEST_DATA "/dxf/outside_library_r2010.dxf"));
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = fixture.readAll();
    // The fixture's own model entities give way to the curves of this test.
    const qsizetype entities = text.indexOf("ENTITIES");
    const qsizetype first = text.indexOf("\n  0\n", entities);
    const qsizetype end = text.lastIndexOf("\n  0\nENDSEC", text.indexOf("ENDSEC", entities));
    if (entities < 0 || first < 0 || end < first)
        return {};
    const QByteArray curves = "\n0\nINSERT\n8\n0\n2\nDOOR\n10\n0\n20\n0\n30\n0\n41\n10\n42\n10\n"
                              "0\nLINE\n8\n0\n10\n25\n20\n-5\n30\n0\n11\n35\n21\n-5\n31\n0\n"
                              "0\nLINE\n8\n0\n67\n1\n10\n0\n20\n60\n30\n0\n11\n10\n21\n60\n31\n0\n"
                              "0\nVIEWPORT\n8\n0\n67\n1\n10\n60\n20\n100\n30\n0\n40\n80\n41\n60\n68\n2\n69\n2\n"
                              "12\n10\n22\n0\n45\n60\n90\n32864";
    text.replace(first, end - first, curves);
    return QString::fromUtf8(text);
}

class NestedIntersectionSnap : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(NestedIntersectionSnap, AScriptsPicksReachCurvesInReferencesOnPaperAndThroughViewports)
{
    const QString drawing = SheetWithNestedCurves();
    ASSERT_FALSE(drawing.isEmpty());
    const QString input = Write(QStringLiteral("work/nested.dxf"), drawing);
    const struct
    {
        bool onSheet;
        const char* answer;
        QList<double> expected;
        const char* what;
    } cases[] = {
        {false, "INT 0,4 30,-5", {0, -5, 0}, "a line in a block reference and a model line"},
        {true, "INT 50,104 80,95", {50, 95, 0}, "both seen through the viewport, one inside a reference"},
        {true, "INT 5,60 50,104", {50, 60, 0}, "a paper line and a line seen through the viewport"},
        {true, "END 9.5,60", {10, 60, 0}, "the snap on the paper looks at the sheet's own entities"},
    };
    QString script;
    bool onSheet = false;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].onSheet && !onSheet)
            script += QStringLiteral("_.SHEET_CONTROL _ACTIVATE Layout1\n");
        onSheet = cases[i].onSheet;
        script += SavedInsbaseAnswer(*this, cases[i].answer, i);
    }
    const QString run = Write(QStringLiteral("work/nested.scr"), script + QStringLiteral("_EXIT\n"));
    ASSERT_TRUE(RunScriptOn(input, run));
    ExpectSavedInsbase(*this, cases);
}

using NestedIntersectionSnapOnScreen = ViewportsOnScreen;

TEST_F(NestedIntersectionSnapOnScreen, TheCursorMovingOverTheSheetFindsACurveSeenThroughTheViewport)
{
    const QString drawing = SheetWithNestedCurves();
    ASSERT_FALSE(drawing.isEmpty());
    // Working through the viewport shows its frame, which gives where the
    // paper lies on the screen; then back to the paper.
    const QRect frame =
        WorkInFirstViewport(Write(QStringLiteral("work/nested.dxf"), drawing), QStringLiteral("nested-snap-shot.png"));
    ASSERT_TRUE(frame.isValid()) << "no viewport frame after MODELMODE";
    TypeLine("._SHEETMODE");
    const double pixelsPerUnit = frame.width() / 80.0;
    const auto screen = [&](double x, double y) {
        return frame.center() +
               QPoint(int(std::lround((x - 60) * pixelsPerUnit)), -int(std::lround((y - 100) * pixelsPerUnit)));
    };

    TypeLine("SETVAR INSBASE INT");
    // The first pick: the line of the block reference as the viewport shows it,
    // approached from the side.
    for (double x = 40; x <= 50; x += 2.5)
        MoveTo(screen(x, 104));
    Tool("xdotool", {"click", "1"});
    // The second: the model line, the cursor sweeping along it before the click.
    for (double x = 90; x >= 80; x -= 2.5)
        MoveTo(screen(x, 95));
    Tool("xdotool", {"click", "1"});
    TypeLine(QStringLiteral("_SAVE %1").arg(Path("work/snapped.dxf")));
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();
    const QList<double> got = DxfHeaderPoint(QString::fromUtf8(ReadAll(Path("work/snapped.dxf"))), "$INSBASE");
    ASSERT_EQ(got.size(), 3) << CommandLog().right(2000).toStdString();
    EXPECT_NEAR(got[0], 50, 1e-9) << CommandLog().right(2000).toStdString();
    EXPECT_NEAR(got[1], 95, 1e-9);
}

} // namespace
