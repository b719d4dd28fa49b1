// End-to-end under Xvfb: a drawing named on the command line that cannot be
// read leaves the program on a new drawing, and the command window of that
// drawing says why, rather than standing empty as if nothing had been asked.
#include "tests/support/DarkPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <QDir>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// The command window's history on a 1200 by 900 main window, from its
// corner: the rows above the command line, clear of the panel's title.
const QRect kHistoryRows(8, 776, 700, 44);

using UnreadableStartupDrawing = ProgramOnScreenOf<ProgramHomeTest>;

TEST_F(UnreadableStartupDrawing, TheNewDrawingShownInsteadSaysWhyTheNamedOneWasNotRead)
{
    // A folder named like a drawing: the open fails before anything is read,
    // with no question to answer.
    ASSERT_TRUE(QDir(Path(QStringLiteral("work"))).mkpath(QStringLiteral("plan.dxf")));
    const QString window = StartOnScreen(Path(QStringLiteral("work/plan.dxf")));
    ASSERT_FALSE(window.isEmpty());
    const QPoint origin = Origin(window);

    EXPECT_TRUE(ScreenShows(QStringLiteral("unreadable-startup-drawing-shot.png"), [&](const QImage& image) {
        return HasDarkPixel(image, kHistoryRows.translated(origin));
    })) << "the command window does not say why the drawing was not opened";
}

} // namespace
