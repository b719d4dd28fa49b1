// End to end under a virtual X server: a sheet's tab clicked in a new
// drawing shows the sheet's paper whole, in the middle of the view and in the
// paper's proportions, not at the place and scale model space was shown at;
// back in model space and on the sheet again, the paper stands where it stood.
// Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>

namespace {

class SheetPaperOnScreen : public ProgramOnScreen
{
protected:
    // Where the view of model space shows on the screen, from shots taken
    // until it does: the box of its background's pixels. The tabs (Model,
    // then the sheet) lie under it from its left edge.
    QRect ModelView()
    {
        QRect view;
        ScreenShows(QStringLiteral("sheet-paper-model-first-shot.png"), [&](const QImage& shot) {
            QRect box;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (IsModelBackground(shot.pixel(x, y)))
                        box |= QRect(x, y, 1, 1);
            view = box;
            return view.width() > 400 && view.height() > 300;
        });
        return view;
    }
    static QPoint ModelTab(const QRect& view) { return QPoint(view.left() + 25, view.bottom() + 12); }
    static QPoint SheetTab(const QRect& view) { return QPoint(view.left() + 85, view.bottom() + 12); }
    // A point of the view near its left edge, left of the middle, which the
    // paper's frame never crosses.
    static QPoint NearLeftEdge(const QRect& view) { return QPoint(view.left() + 8, view.center().y()); }

private:
    static bool IsModelBackground(QRgb pixel) { return qRed(pixel) == 33 && qGreen(pixel) == 40 && qBlue(pixel) == 48; }
};

// A new metric drawing's sheet is A3 across: 420 by 297 drawing units.
constexpr double kPaperAspect = 420.0 / 297.0;

// The colour the view paints a sheet's background in.
bool IsSheetBackground(QRgb pixel)
{
    return qRed(pixel) == 246 && qGreen(pixel) == 246 && qBlue(pixel) == 242;
}

// The view's rectangle in `shot`: the run of sheet background down the
// column of `inside` (left of anything drawn), and across the row just below
// the view's top, which the paper stays clear of.
QRect ViewArea(const QImage& shot, const QPoint& inside)
{
    if (!shot.rect().contains(inside) || !IsSheetBackground(shot.pixel(inside)))
        return {};
    const int x = inside.x();
    int top = inside.y(), bottom = inside.y();
    while (top > 0 && IsSheetBackground(shot.pixel(x, top - 1)))
        --top;
    while (bottom + 1 < shot.height() && IsSheetBackground(shot.pixel(x, bottom + 1)))
        ++bottom;
    const int row = top + 1;
    int left = x, right = x;
    while (left > 0 && IsSheetBackground(shot.pixel(left - 1, row)))
        --left;
    while (right + 1 < shot.width() && IsSheetBackground(shot.pixel(right + 1, row)))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box around the dark pixels inside `area`: the paper's frame.
QRect DarkBox(const QImage& shot, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(shot.pixel(x, y)).lightness() < 80)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The whole of the paper's frame shows, clear of the view's edges, in the
// middle of the view, in the paper's proportions `aspect` (width by height),
// filling most of the view one way.
void ExpectWholeAndCentred(const QRect& paper, const QRect& view, double aspect)
{
    EXPECT_GT(paper.left(), view.left() + 5);
    EXPECT_GT(paper.top(), view.top() + 5);
    EXPECT_LT(paper.right(), view.right() - 5);
    EXPECT_LT(paper.bottom(), view.bottom() - 5);
    EXPECT_LE(std::abs(paper.center().x() - view.center().x()), 3) << "paper " << paper.x() << "," << paper.y();
    EXPECT_LE(std::abs(paper.center().y() - view.center().y()), 3) << "paper " << paper.x() << "," << paper.y();
    EXPECT_NEAR(double(paper.width()) / paper.height(), aspect, 0.03);
    EXPECT_GT(std::max(double(paper.width()) / view.width(), double(paper.height()) / view.height()), 0.8);
}

TEST_F(SheetPaperOnScreen, ASheetShowsItsPaperWholeAndCentredAndKeepsItsView)
{
    const QString window = StartForTypingWith({});
    ASSERT_FALSE(window.isEmpty());
    const QRect modelView = ModelView();
    ASSERT_TRUE(modelView.isValid()) << "no view of model space";
    const QPoint modelTab = ModelTab(modelView), sheetTab = SheetTab(modelView);
    const QPoint inView = NearLeftEdge(modelView);

    QRect view, paper;
    const auto paperShown = [&](const QImage& shot) {
        view = ViewArea(shot, inView);
        if (view.width() < 400 || view.height() < 300)
            return false;
        paper = DarkBox(shot, view);
        return paper.width() > 100 && paper.height() > 100;
    };
    Click(sheetTab);
    ASSERT_TRUE(ScreenShows(QStringLiteral("sheet-paper-shot.png"), paperShown))
        << "no paper in a view of the sheet's colour";

    ExpectWholeAndCentred(paper, view, kPaperAspect);

    // Model space and back: the sheet shows its paper where it was.
    const QRect first = paper;
    Click(modelTab);
    ASSERT_TRUE(ScreenShows(QStringLiteral("sheet-paper-model-shot.png"), [&](const QImage& shot) {
        return !IsSheetBackground(shot.pixel(inView));
    })) << "model space never showed";
    Click(sheetTab);
    ASSERT_TRUE(ScreenShows(QStringLiteral("sheet-paper-again-shot.png"), paperShown));
    EXPECT_EQ(paper, first);
}

// A sheet another program filed without any viewport shows the paper its
// layout gives (300 by 100 here) when it becomes current, as a new drawing's
// sheet shows its own: it showed no paper at all, and made current by
// TILEMODE it kept model space's place and scale.
TEST_F(SheetPaperOnScreen, ABareOutsideSheetShowsItsPaperWhenItBecomesCurrent)
{
    const QString drawing = Path("work/bare-sheet.dxf");
    if (PythonCodePrinted(QStringLiteral("import sys, ezdxf\n"
                                         "d = ezdxf.new()\n"
                                         "d.modelspace().add_line((0, 0), (10, 5))\n"
                                         "l = d.layouts.get('Layout1').dxf_layout.dxf\n"
                                         "l.limmin = (-10, -20)\n"
                                         "l.limmax = (290, 80)\n"
                                         "d.saveas(sys.argv[1])\n"),
                          {drawing})
            .isNull())
        GTEST_SKIP() << "the outside DXF library (python3-ezdxf) makes the drawing";
    const struct
    {
        const char* road;
        bool typed; // else its tab is clicked
    } roads[] = {{"its tab clicked", false}, {"TILEMODE set to 0", true}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        const QString window = StartForTyping(drawing);
        ASSERT_FALSE(window.isEmpty());
        const QRect modelView = ModelView();
        ASSERT_TRUE(modelView.isValid()) << "no view of model space";
        const QPoint inView = NearLeftEdge(modelView);
        if (road.typed)
            ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR TILEMODE 0")));
        else
            Click(SheetTab(modelView));
        QRect view, paper;
        ASSERT_TRUE(ScreenShows(QStringLiteral("bare-sheet-paper-shot.png"), [&](const QImage& shot) {
            view = ViewArea(shot, inView);
            if (view.width() < 400 || view.height() < 300)
                return false;
            paper = DarkBox(shot, view);
            return paper.width() > 100 && paper.height() > 30;
        })) << "no paper in a view of the sheet's colour";
        ExpectWholeAndCentred(paper, view, 3.0);
        program.kill();
        program.waitForFinished();
    }
}

} // namespace
