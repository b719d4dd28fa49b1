// End-to-end under a virtual X server: the viewports of a sheet answer the
// mouse in the real program. Working in model space through one floating
// viewport, a click in the other makes that one current; a double click on
// the sheet's paper goes back to the paper, and one in a viewport seen from
// the paper works in model space through it. Skipped where Xvfb, xdotool or
// import is missing.
#include "tests/input/TwoViewportSheet.h"
#include "tests/support/UnhurriedGestures.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <vector>

namespace {

class ViewportClicks : public TwoViewportSheet
{
protected:
    void Click(const QPoint& at, bool twice)
    {
        if (twice)
            DoubleClick(at);
        else
            TwoViewportSheet::Click(at);
    }
};

TEST_F(ViewportClicks, AClickSwitchesViewportsAndDoubleClicksEnterAndLeaveModelSpace)
{
    const QString input = WriteTwoViewportSheet();
    ASSERT_FALSE(input.isEmpty());
    ASSERT_TRUE(UseUnhurriedGestures(*this));

    // The first viewport is worked in: its frame gives where the other is.
    const QRect first = WorkInFirstViewport(input, QStringLiteral("viewport-clicks-shot.png"));
    ASSERT_TRUE(first.isValid()) << "no window, or no viewport worked in after MODELMODE";
    const double pixelsPerUnit = first.width() / 80.0;
    const QPoint second = first.center() + QPoint(int(100 * pixelsPerUnit), 0);
    const QPoint paper = first.center() + QPoint(int(50 * pixelsPerUnit), int(45 * pixelsPerUnit));

    struct Step
    {
        const char* what;
        QPoint at;
        bool twice;
        const char* cvport;
    };
    const Step steps[] = {
        {"a click in the other viewport", second, false, "3"},
        {"a double click on the paper", paper, true, "1"},
        {"a double click in the first viewport", first.center(), true, "2"},
    };
    for (const Step& step : steps) {
        Click(step.at, step.twice);
        // The variable's prompt shows its value; Esc leaves it as it is.
        ShowCvport();
    }
    const QRect last = CurrentFrame(QStringLiteral("viewport-clicks-shot.png"), [&](const QRect& frame) {
        return (frame.center() - first.center()).manhattanLength() < 6;
    });
    ASSERT_NO_FATAL_FAILURE(ExpectShownCvports(steps));
    EXPECT_LT((last.center() - first.center()).manhattanLength(), 6) << "the first viewport's frame is not shown again";
}

} // namespace
