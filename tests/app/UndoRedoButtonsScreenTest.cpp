// End-to-end under Xvfb: the Undo and Redo buttons of the Standard tool bar
// offer what the commands would do. A change made after an undo gives up the
// undone steps, so from then on Redo is shown unavailable.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using UndoRedoButtons = ProgramOnScreenOf<ProgramHomeTest>;

// The dark blue that the enabled New, Open, Save, Undo and Redo icons are
// drawn in (app/resources/default_files/icons); disabled icons are grey.
bool IsEnabledIconBlue(const QColor& c)
{
    return c.red() == 40 && c.green() == 60 && c.blue() == 90;
}

// How many enabled icons the tool bar row below the menu bar shows: runs of
// columns holding their blue, apart from each other by a gap. Undo and Redo
// are the last two icons of the row, so the count goes down by one when Redo
// becomes unavailable while Undo stays available.
int EnabledIcons(const QImage& shot, const QPoint& origin)
{
    const QRect row(origin + QPoint(0, 22), QSize(400, 30));
    int icons = 0;
    int lastColumn = -100;
    for (int x = row.left(); x <= row.right() && x < shot.width(); ++x) {
        bool blue = false;
        for (int y = row.top(); y <= row.bottom() && y < shot.height() && !blue; ++y)
            blue = IsEnabledIconBlue(shot.pixelColor(x, y));
        if (!blue)
            continue;
        if (x - lastColumn > 4)
            ++icons;
        lastColumn = x;
    }
    return icons;
}

TEST_F(UndoRedoButtons, RedoIsShownUnavailableOnceAChangeFollowsTheUndo)
{
    const QString window = StartForTyping(RedLineDrawing(QStringLiteral("line.dxf")));
    ASSERT_FALSE(window.isEmpty());
    const QPoint origin = Origin(window);
    // Keep the pointer off the tool bar: a button under it is drawn raised.
    MoveTo(origin + QPoint(600, 400));

    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR LTSCALE 2")));
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR LTSCALE 3")));
    ASSERT_TRUE(TypeLine(QStringLiteral("UNDO 1")));
    // New, Open, Save, Undo (LTSCALE 2 is still undoable) and Redo.
    QImage shot = ScreenshotWhen(QStringLiteral("undo_redo_after_undo.png"),
                                 [&](const QImage& image) { return EnabledIcons(image, origin) == 5; });
    ASSERT_EQ(EnabledIcons(shot, origin), 5) << "Undo and Redo both available after the undo "
                                                "(screenshot undo_redo_after_undo.png)";

    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR LTSCALE 4")));
    shot = ScreenshotWhen(QStringLiteral("undo_redo_after_change.png"),
                          [&](const QImage& image) { return EnabledIcons(image, origin) == 4; });
    EXPECT_EQ(EnabledIcons(shot, origin), 4) << "Redo still shown available after a change followed the undo "
                                                "(screenshot undo_redo_after_change.png)";

    // What the button says is what REDO does: nothing, the change stays.
    ASSERT_TRUE(TypeLine(QStringLiteral("_REDO")));
    ASSERT_TRUE(TypeLine(QStringLiteral(R"((princ (strcat "[LTSCALE=" (rtos (getvar "LTSCALE")) "]")))")));
    EXPECT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("[LTSCALE=4")); }))
        << CommandLog().toStdString();
}

} // namespace
