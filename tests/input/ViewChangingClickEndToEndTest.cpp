// End-to-end under a virtual X server: on a sheet worked through one floating
// viewport, a click in the other one while a command waits for a point makes
// that viewport current and leaves the prompt waiting; while a view change
// (PAN) waits, the same click answers it and the viewport stays. Skipped
// where Xvfb, xdotool or import is missing.
#include "tests/input/TwoViewportSheet.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <vector>

namespace {

class ViewChangingClicks : public TwoViewportSheet
{};

TEST_F(ViewChangingClicks, AClickInAnotherViewportSwitchesUnlessTheWaitingCommandChangesTheView)
{
    const QString input = WriteTwoViewportSheet();
    ASSERT_FALSE(input.isEmpty());
    Write(QStringLiteral("work/part.dxf"),
          "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
          "0\nENDSEC\n0\nEOF\n");

    const QRect first = WorkInFirstViewport(input, QStringLiteral("view-changing-shot.png"));
    ASSERT_TRUE(first.isValid()) << "no window, or no viewport worked in after MODELMODE";
    const double pixelsPerUnit = first.width() / 80.0;
    const QPoint second = first.center() + QPoint(int(100 * pixelsPerUnit), 0);

    struct Step
    {
        const char* what;
        const char* command;
        const char* cvport;
    };
    const Step steps[] = {
        {"while PAN waits for its base point", "_PAN", "2"},
        {"while an insertion waits for its point", "_-INSERTBLOCK part.dxf", "3"},
    };
    for (const Step& step : steps) {
        TypeLine(QString::fromLatin1(step.command));
        Click(second);
        // Whatever still waits is cancelled; then the variable's prompt shows its value.
        Tool("xdotool", {"key", "Escape"});
        Tool("xdotool", {"key", "Escape"});
        ShowCvport();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectShownCvports(steps));
}

} // namespace
