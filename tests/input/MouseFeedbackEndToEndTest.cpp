// End-to-end under a virtual X server: what the mouse shows and does in the
// drawing view of the real program, looked at in screenshots. A corner
// request draws the rectangle from the first corner, a point request with a
// base point the rubber band from it; a click in empty
// space at the command prompt draws the selection frame, a window to the
// right and a crossing to the left, each in its own look; a grip dragged
// shows its entity stretched to the cursor; a point acquired for tracking
// shows the dotted line the cursor is lined up on, and a pick takes it;
// running object
// snaps survive the typed requests before a click, show their marker near
// a line's end and take the end exactly, and F3 at a point prompt switches
// that prompt's snapping; a grip dropped or a click at a snap's prompt takes
// no snap point outside the aperture box, while a point typed at that prompt
// takes its own; a click amid a text's words selects it; the middle
// button drags the picture; a typed answer at a prompt a click started shows
// once, on its own line. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/FileContents.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPointF>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

// Model space's background, and colours that stand apart from it and from
// each other: the drawn red line, the window frame's blue outline, the
// crossing frame's green one and the snap marker's amber.
bool IsBackground(const QColor& c)
{
    return std::abs(c.red() - 33) < 12 && std::abs(c.green() - 40) < 12 && std::abs(c.blue() - 48) < 12;
}
bool IsWindowBlue(const QColor& c)
{
    return c.blue() > 200 && c.green() > 90 && c.green() < 150 && c.red() < 80;
}
bool IsCrossingGreen(const QColor& c)
{
    return c.green() > 170 && c.red() < 80 && c.blue() < 130;
}
bool IsMarkerAmber(const QColor& c)
{
    return c.red() > 200 && c.green() > 150 && c.green() < 230 && c.blue() < 80;
}

bool IsTrackingGreen(const QColor& c)
{
    return c.green() > 200 && c.red() > 60 && c.red() < 120 && c.blue() > 90 && c.blue() < 150;
}

class MouseFeedback : public ProgramOnScreen
{
protected:
    // A drawing of a red line from 0,0 to 100,0 under a white one from 0,60
    // to 100,60, opened on the screen with the command log on.
    void StartOnLines(const QStringList& settings = {})
    {
        ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("lines.dxf"), 7), settings).isEmpty());
        TypeLine("SETVAR FILEDIA 0");
    }
    // The screen as it is now.
    QImage Shot() { return Screenshot(QStringLiteral("mouse-feedback-shot.png")); }
    // Takes screenshots until `condition` holds of one: true when it did. The
    // last shot is kept beside the build folder as `name`.
    template <class Condition>
    bool ShowsEventually(const char* name, Condition condition)
    {
        return ScreenShows(QString::fromLatin1(name), condition);
    }
    template <class Test>
    static int Count(const QImage& image, const QRect& area, Test test)
    {
        int found = 0;
        const QRect inside = area.normalized().intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    ++found;
        return found;
    }
    // Clicks where the cursor is to answer the point SETVAR INSBASE asks for,
    // saves the drawing under `name` and checks the point taken is the red
    // line's right end, 100,0.
    void ClickAndExpectTheRedLinesEnd(const QString& name)
    {
        Tool("xdotool", {"click", "1"});
        const QString saved = Path(QStringLiteral("work/") + name);
        TypeLine(QStringLiteral("_SAVE %1").arg(saved));
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); })) << CommandLog().right(1500).toStdString();
        EXPECT_EQ(DxfHeaderPoint(QString::fromUtf8(ReadAll(saved)), "$INSBASE"), (QList<double>{100, 0, 0}))
            << CommandLog().right(1500).toStdString();
    }
    // The red line's left and right ends on the screen.
    std::pair<QPoint, QPoint> RedLine(const QImage& image)
    {
        QPoint left(-1, -1), right(-1, -1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsColourOneRed(image.pixelColor(x, y))) {
                    if (left.x() < 0 || x < left.x())
                        left = QPoint(x, y);
                    if (x > right.x())
                        right = QPoint(x, y);
                }
        return {left, right};
    }
};

TEST_F(MouseFeedback, ARunningSnapOutlivesTypedRequestsShowsItsMarkerAndTakesTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    // SETVAR asks for the name and the value: two typed requests, each turning
    // snapping off while it runs.
    TypeLine("SETVAR OSMODE 1");
    QImage image = Shot();
    const auto [left, right] = RedLine(image);
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    TypeLine("SETVAR");
    TypeLine("INSBASE");

    // Hovering near the end shows the marker there; further away it goes.
    const QRect aroundEnd(right.x() - 20, right.y() - 20, 41, 41);
    MoveTo(QPoint(right.x() + 3, right.y() + 3));
    EXPECT_TRUE(ShowsEventually("snap-marker-shot.png", [&](const QImage& shot) {
        return Count(shot, aroundEnd, IsMarkerAmber) > 10;
    })) << "no snap marker near the line's end";
    MoveTo(QPoint(right.x(), right.y() - 150));
    EXPECT_TRUE(ShowsEventually("snap-marker-gone-shot.png", [&](const QImage& shot) {
        return Count(shot, aroundEnd, IsMarkerAmber) == 0;
    })) << "the snap marker stayed after the cursor left";

    // A click 4 pixels beside the end answers with the end itself.
    MoveTo(QPoint(right.x() + 4, right.y()));
    ASSERT_NO_FATAL_FAILURE(ClickAndExpectTheRedLinesEnd(QStringLiteral("snapped.dxf")));
}

// F3 while a point is asked for switches that point's snapping, as the
// status bar then shows: off, the marker goes and a click beside the end
// takes the point clicked; on again at the next prompt, the marker shows
// and the end is taken.
TEST_F(MouseFeedback, F3AtAPointPromptSwitchesThatPromptsSnapping)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    TypeLine("SETVAR OSMODE 1");
    const auto [left, lineEnd] = RedLine(Shot());
    // A named copy: a structured binding cannot be captured by the waits.
    const QPoint right = lineEnd;
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    const QRect aroundEnd(right.x() - 20, right.y() - 20, 41, 41);
    // The marker follows the cursor's moves: the cursor goes to and fro
    // beside the end (each move to where it is not) until the marker is as
    // wanted.
    int step = 0;
    const auto marker = [&](bool shown) {
        return WaitUntil([&] {
            MoveTo(QPoint(right.x() + 4 + ++step % 2, right.y()));
            return (Count(Shot(), aroundEnd, IsMarkerAmber) > 10) == shown;
        });
    };
    for (const bool on : {false, true}) {
        TypeLine("SETVAR");
        TypeLine("INSBASE");
        ASSERT_TRUE(marker(!on)) << "the snap marker does not show what the snaps were before F3";
        Tool("xdotool", {"key", "F3"});
        ASSERT_TRUE(marker(on)) << "the snap marker does not follow F3, now " << (on ? "on" : "off");
        if (on) {
            ASSERT_NO_FATAL_FAILURE(ClickAndExpectTheRedLinesEnd(QStringLiteral("f3-on.dxf")));
            continue;
        }
        // A click beside the end takes the point clicked.
        Tool("xdotool", {"click", "1"});
        const QString unsnapped = Path(QStringLiteral("work/f3-off.dxf"));
        TypeLine(QStringLiteral("_SAVE %1").arg(unsnapped));
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(unsnapped); })) << CommandLog().right(1500).toStdString();
        const QList<double> point = DxfHeaderPoint(QString::fromUtf8(ReadAll(unsnapped)), "$INSBASE");
        ASSERT_EQ(point.size(), 3);
        EXPECT_GT(point[0], 100.0) << "the click took the line's end with the snaps off";
    }
}

// A click in empty space at the prompt reads the other corner of a selection
// window with snapping off; the running snaps of the next point request are
// on again, whichever way the window ended (a second click, or Esc).
TEST_F(MouseFeedback, ARunningSnapOutlivesClicksInEmptySpace)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    TypeLine("SETVAR OSMODE 1");
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    // Far above both lines: nothing is there to pick.
    const QPoint empty((left.x() + right.x()) / 2, left.y() - 300);
    Click(empty);
    Click(QPoint(empty.x() + 60, empty.y() + 40));
    Click(empty);
    Tool("xdotool", {"key", "Escape"});
    TypeLine("SETVAR");
    TypeLine("INSBASE");

    const QRect aroundEnd(right.x() - 20, right.y() - 20, 41, 41);
    MoveTo(QPoint(right.x() + 4, right.y()));
    EXPECT_TRUE(ShowsEventually("snap-after-window-shot.png", [&](const QImage& shot) {
        return Count(shot, aroundEnd, IsMarkerAmber) > 10;
    })) << "no snap marker near the line's end";
    ASSERT_NO_FATAL_FAILURE(ClickAndExpectTheRedLinesEnd(QStringLiteral("snapped-after-window.dxf")));
}

// The same after a script's pause that a click answered: the click on the
// view must not leave snapping off for the script's later point prompt.
TEST_F(MouseFeedback, ARunningSnapOutlivesAPauseAnsweredByAClick)
{
    const QString saved = Path("work/snapped-after-pause.dxf");
    const QString script = Script(QStringLiteral("pause.scr"),
                                  QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LASTPOINT \\\nSETVAR OSMODE 1\n"
                                                 "_ZOOM _W 90,-10 110,10\nSETVAR INSBASE \\\n_SAVE %1\n_EXIT\n")
                                      .arg(saved));
    StartOnDisplay({RedLineDrawing(QStringLiteral("pause.dxf"), 7), QStringLiteral("-b"), script});
    ASSERT_TRUE(program.waitForStarted(kPatientMs));
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("LASTPOINT\n")); }))
        << CommandLog().toStdString();
    // The script's commands may run before the window's first picture, so the
    // pause can be waiting before the drawing shows: the line is waited for.
    // Named points rather than a structured binding: the wait below captures `right`.
    QPoint left(-1, -1);
    QPoint right(-1, -1);
    ASSERT_TRUE(ShowsEventually("pause-line-shot.png", [&](const QImage& shot) {
        std::tie(left, right) = RedLine(shot);
        return right.x() - left.x() > 100;
    })) << "the red line is not on the screen";
    Click(QPoint(right.x() - 40, right.y() - 200));
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("INSBASE\n")); }))
        << CommandLog().toStdString();

    // Zoomed in, the line ends in the middle of the view.
    QPoint end;
    ASSERT_TRUE(WaitUntil([&] {
        const auto [from, to] = RedLine(Shot());
        end = to;
        return to.x() > 0 && std::abs(to.x() - right.x()) > 40;
    })) << "the view did not zoom in";
    const QRect aroundEnd(end.x() - 20, end.y() - 20, 41, 41);
    MoveTo(QPoint(end.x() + 4, end.y()));
    EXPECT_TRUE(ShowsEventually("snap-after-pause-shot.png", [&](const QImage& shot) {
        return Count(shot, aroundEnd, IsMarkerAmber) > 10;
    })) << "no snap marker near the line's end";
    Tool("xdotool", {"click", "1"});
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << CommandLog().right(1500).toStdString();
    EXPECT_EQ(DxfHeaderPoint(QString::fromUtf8(ReadAll(saved)), "$INSBASE"), (QList<double>{100, 0, 0}))
        << CommandLog().right(1500).toStdString();
}

TEST_F(MouseFeedback, APointAcquiredForTrackingLinesUpTheCursorAndThePick)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    const double scale = (right.x() - left.x()) / 100.0; // pixels a drawing unit
    // A temporary point typed at a point prompt is acquired for tracking.
    TypeLine("SETVAR");
    TypeLine("INSBASE");
    TypeLine("TT");
    TypeLine("30,20");
    const QPoint acquired(left.x() + int(std::lround(30 * scale)), left.y() - int(std::lround(20 * scale)));
    // The cursor a little off its horizontal, well to the right: a dotted
    // line runs from the point to the cursor, and the point shows a cross.
    const QPoint cursor(acquired.x() + 200, acquired.y() + 3);
    MoveTo(cursor);
    EXPECT_TRUE(ShowsEventually(
        "tracking-shot.png",
        [&](const QImage& shot) {
            return Count(shot, QRect(acquired.x() + 20, acquired.y() - 1, 160, 3), IsTrackingGreen) > 40 &&
                   Count(shot, QRect(acquired.x() - 1, acquired.y() - 6, 3, 4), IsTrackingGreen) > 0;
        }))
        << "no tracking line from the acquired point\n"
        << CommandLog().right(800).toStdString();
    // Away from both lines through the point, the tracking line goes.
    MoveTo(QPoint(acquired.x() + 200, acquired.y() + 100));
    EXPECT_TRUE(ShowsEventually("tracking-gone-shot.png", [&](const QImage& shot) {
        return Count(shot, QRect(acquired.x() + 20, acquired.y() - 1, 160, 3), IsTrackingGreen) == 0;
    })) << "the tracking line stayed";
    // A click near the line lands on it: exactly the point's height.
    MoveTo(cursor);
    Tool("xdotool", {"click", "1"});
    const QString saved = Path("work/tracked.dxf");
    TypeLine(QStringLiteral("_SAVE %1").arg(saved));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); })) << CommandLog().right(1500).toStdString();
    const QList<double> base = DxfHeaderPoint(QString::fromUtf8(ReadAll(saved)), "$INSBASE");
    ASSERT_EQ(base.size(), 3) << CommandLog().right(1500).toStdString();
    EXPECT_EQ(base[1], 20.0);
    EXPECT_NEAR(base[0], 30 + 200 / scale, 2 / scale);
}

TEST_F(MouseFeedback, ARubberBandFollowsTheCursorAndTheSelectionFrameShowsWindowOrCrossing)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    // Empty space between the lines, well above the red one.
    const QPoint first((left.x() + right.x()) / 2, left.y() - 400);

    // Whether most points along a segment of the screen, away from its ends,
    // are not background.
    const auto drawnAlong = [](const QImage& shot, const QPoint& from, const QPoint& to) {
        int drawn = 0;
        constexpr int kSteps = 40;
        for (int i = 5; i < kSteps - 5; ++i) {
            const double t = double(i) / kSteps;
            const QPoint at(int(std::lround(from.x() + t * (to.x() - from.x()))),
                            int(std::lround(from.y() + t * (to.y() - from.y()))));
            if (Count(shot, QRect(at.x() - 1, at.y() - 1, 3, 3), [](const QColor& c) { return !IsBackground(c); }) > 0)
                ++drawn;
        }
        return drawn >= (kSteps - 10) / 3;
    };
    const QPoint cursor(first.x() + 160, first.y() + 90);
    const QPoint acrossFirst(cursor.x(), first.y());
    const QPoint belowFirst(first.x(), cursor.y());

    // ZOOM's opposite corner: the rectangle from the first corner to the
    // cursor, its sides and no diagonal.
    TypeLine("ZOOM");
    MoveTo(first);
    Tool("xdotool", {"click", "1"});
    MoveTo(cursor);
    const auto rectangleShown = [&](const QImage& shot) {
        return drawnAlong(shot, first, acrossFirst) && drawnAlong(shot, acrossFirst, cursor) &&
               drawnAlong(shot, cursor, belowFirst) && drawnAlong(shot, belowFirst, first);
    };
    EXPECT_TRUE(ShowsEventually("zoom-window-shot.png", [&](const QImage& shot) {
        return rectangleShown(shot) && !drawnAlong(shot, first, cursor);
    })) << "no corner rectangle while ZOOM waits";
    Tool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(ShowsEventually("zoom-window-gone-shot.png", [&](const QImage& shot) { return !rectangleShown(shot); }))
        << "the rectangle stayed after the request ended";

    // PAN's second point: a band from the base point to the cursor.
    TypeLine("PAN");
    MoveTo(first);
    Tool("xdotool", {"click", "1"});
    MoveTo(cursor);
    EXPECT_TRUE(ShowsEventually("rubber-band-shot.png", [&](const QImage& shot) {
        return drawnAlong(shot, first, cursor);
    })) << "no rubber band while PAN waits";
    Tool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(ShowsEventually("rubber-band-gone-shot.png", [&](const QImage& shot) {
        return !drawnAlong(shot, first, cursor);
    })) << "the band stayed after the request ended";

    // A click in empty space at the prompt, then the cursor to the right: the
    // window's blue frame; to the left of the first point: the crossing's
    // green one, and no blue.
    MoveTo(first);
    Tool("xdotool", {"click", "1"});
    const QPoint toRight(first.x() + 160, first.y() + 90);
    MoveTo(toRight);
    EXPECT_TRUE(ShowsEventually("window-frame-shot.png", [&](const QImage& shot) {
        return Count(shot, QRect(first, toRight).adjusted(-2, -2, 2, 2), IsWindowBlue) > 200;
    })) << "no window frame";
    const QPoint toLeft(first.x() - 160, first.y() + 90);
    MoveTo(toLeft);
    EXPECT_TRUE(ShowsEventually("crossing-frame-shot.png", [&](const QImage& shot) {
        const QRect frame = QRect(first, toLeft).normalized().adjusted(-2, -2, 2, 2);
        return Count(shot, frame, IsCrossingGreen) > 100 && Count(shot, frame, IsWindowBlue) == 0;
    })) << "the crossing frame does not look unlike the window frame";
    Tool("xdotool", {"key", "Escape"});

    // The pick box at a selection prompt: a square of PICKBOX (3) pixels
    // each way around the cursor, hollow.
    TypeLine("DELETE");
    const QPoint pick(first.x() + 40, first.y() - 40);
    MoveTo(pick);
    EXPECT_TRUE(ShowsEventually("pick-box-shot.png", [&](const QImage& shot) {
        const auto light = [](const QColor& c) { return c.lightness() > 160; };
        return Count(shot, QRect(pick.x() - 4, pick.y() - 4, 9, 9), light) >= 16 &&
               Count(shot, QRect(pick.x() - 1, pick.y() - 1, 3, 3), light) == 0;
    })) << "no pick box at the selection prompt";
    // A window polygon: its sides so far and the two to the cursor.
    TypeLine("WP");
    MoveTo(first);
    Tool("xdotool", {"click", "1"});
    MoveTo(toRight);
    Tool("xdotool", {"click", "1"});
    const QPoint third(first.x() - 100, first.y() + 150);
    MoveTo(third);
    EXPECT_TRUE(ShowsEventually("polygon-shot.png",
                                [&](const QImage& shot) {
                                    // The side from the cursor back to the first point.
                                    const QPoint middle((first.x() + third.x()) / 2, (first.y() + third.y()) / 2);
                                    return Count(shot, QRect(middle.x() - 3, middle.y() - 3, 7, 7), IsWindowBlue) > 0 &&
                                           Count(shot, QRect(third, toRight).normalized(), IsWindowBlue) > 100;
                                }))
        << "no window polygon\n"
        << CommandLog().right(1500).toStdString();
    Tool("xdotool", {"key", "Escape"});
}

TEST_F(MouseFeedback, AMiddleButtonDragMovesThePicture)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    const QPoint from((left.x() + right.x()) / 2, left.y() - 100);
    MoveTo(from);
    Tool("xdotool", {"mousedown", "2"});
    MoveTo(QPoint(from.x(), from.y() - 100));
    MoveTo(QPoint(from.x(), from.y() - 200));
    Tool("xdotool", {"mouseup", "2"});
    // The line went up with the cursor, by as many pixels.
    // Structured bindings are captured by copy: not every compiler captures them by reference yet.
    EXPECT_TRUE(ShowsEventually("middle-pan-shot.png", [&, left = left, right = right](const QImage& shot) {
        const auto [movedLeft, movedRight] = RedLine(shot);
        return movedLeft == left - QPoint(0, 200) && movedRight == right - QPoint(0, 200);
    })) << "the middle-button drag did not move the picture by 200 pixels";

    // While a command waits for a point, too; the command still waits.
    TypeLine("ZOOM");
    MoveTo(from);
    Tool("xdotool", {"mousedown", "2"});
    MoveTo(QPoint(from.x(), from.y() + 100));
    Tool("xdotool", {"mouseup", "2"});
    EXPECT_TRUE(ShowsEventually("middle-pan-in-command-shot.png", [&, left = left, right = right](const QImage& shot) {
        const auto [movedLeft, movedRight] = RedLine(shot);
        return movedLeft == left - QPoint(0, 100) && movedRight == right - QPoint(0, 100);
    })) << "the middle-button drag did not pan during a prompt";
    // ZOOM takes its answer after the pan: the line shows half as long.
    TypeLine("0.5X");
    const int length = right.x() - left.x();
    EXPECT_TRUE(ShowsEventually("zoom-after-pan-shot.png",
                                [&](const QImage& shot) {
                                    const auto [zoomedLeft, zoomedRight] = RedLine(shot);
                                    return std::abs((zoomedRight.x() - zoomedLeft.x()) - length / 2) <= 3;
                                }))
        << "ZOOM was not waiting any more: " << CommandLog().right(800).toStdString();
}

TEST_F(MouseFeedback, TheWheelShowsThePictureScaledAndAtRestTheExactPicture)
{
    // The view logs its frames: a scaled preview and an exact picture are told apart.
    ASSERT_NO_FATAL_FAILURE(StartOnLines({QStringLiteral("QT_LOGGING_RULES=orvel.render.frames=true")}));
    const QImage before = Shot();
    const auto [left, right] = RedLine(before);
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    // Just above the red line, low in the view: the line stays in view, and
    // the pan below has room above.
    const QPoint at((left.x() + right.x()) / 2 + 37, left.y() - 10);
    MoveTo(at);
    const qsizetype logged = Errors().size();
    // Three steps in, in a run: the picture shows scaled at once (its lines
    // twice as thick), and exact once the wheel rests.
    Tool("xdotool", {"click", "--repeat", "3", "--delay", "10", "4"});
    const auto rested = [&] {
        const QString frames = Errors().mid(logged);
        const qsizetype preview = frames.lastIndexOf(QStringLiteral("preview: "));
        return preview >= 0 && frames.indexOf(QStringLiteral("frame: "), preview) > preview;
    };
    ASSERT_TRUE(WaitUntil(rested, 30000)) << "no exact picture after the wheel's previews:\n"
                                          << Errors().mid(logged).toStdString();
    const QImage resting = Shot();
    const auto [restLeft, restRight] = RedLine(resting);
    ASSERT_GT(restRight.x() - restLeft.x(), right.x() - left.x() + 100) << "the wheel did not zoom in";

    // The same view drawn whole: a middle-button pan too far to move the kept
    // picture over, and back, draws it twice from the drawing.
    Tool("xdotool", {"mousedown", "2"});
    MoveTo(QPoint(at.x(), at.y() - 400));
    Tool("xdotool", {"mouseup", "2"});
    EXPECT_TRUE(ShowsEventually("wheel-panned-away-shot.png", [&, restLeft = restLeft](const QImage& shot) {
        return RedLine(shot).first != restLeft;
    })) << "the pan did not move the picture";
    Tool("xdotool", {"mousedown", "2"});
    MoveTo(at);
    Tool("xdotool", {"mouseup", "2"});
    // Where the drawing shows, the resting picture and the one drawn whole are
    // the same to the pixel.
    const QRect drawing = QRect(0, restLeft.y() - 340, resting.width(), 380).intersected(resting.rect());
    const bool same = ShowsEventually("wheel-redrawn-shot.png",
                                      [&](const QImage& shot) { return shot.copy(drawing) == resting.copy(drawing); });
    if (!same)
        resting.save(QStringLiteral(ORVEL_BUILD_BIN_DIR "/../wheel-resting-shot.png"));
    EXPECT_TRUE(same) << "the picture at rest after the wheel differs from the one drawn whole\n"
                      << Errors().mid(logged).right(1500).toStdString();
}

TEST_F(MouseFeedback, DraggingAGripShowsTheEntityAsTheStretchWouldLeaveIt)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    // A click on the line selects it and shows its grips.
    MoveTo(QPoint((left.x() + right.x()) / 2, left.y()));
    Tool("xdotool", {"click", "1"});
    const auto gripBlue = [](const QColor& c) {
        return c.red() < 30 && c.green() > 70 && c.green() < 110 && c.blue() > 230;
    };
    const QRect aroundEnd(right.x() - 10, right.y() - 10, 21, 21);
    ASSERT_TRUE(ShowsEventually("grip-shot.png", [&](const QImage& shot) {
        return Count(shot, aroundEnd, gripBlue) > 20;
    })) << "no grip at the line's end";
    // The end grip taken and the cursor moved up: the line from its start to
    // the cursor shows, in its own red, where the drawing has nothing.
    MoveTo(right);
    Tool("xdotool", {"click", "1"});
    MoveTo(QPoint(right.x(), right.y() - 200));
    const QRect above(left.x(), right.y() - 190, right.x() - left.x(), 170);
    EXPECT_TRUE(ShowsEventually("grip-preview-shot.png", [&](const QImage& shot) {
        return Count(shot, above, IsColourOneRed) > 30;
    })) << "no preview of the stretched line";
    Tool("xdotool", {"key", "Escape"});
}

// A point is taken from a snap only where the aperture box shows it. The
// red line's end grip dropped on the middle of the white line, with the end
// snap running, stays where it was dropped: the box holds the white line,
// but its ends lie half the view away, where the user never pointed. An
// old-style polyline's vertex grip moves that vertex and leaves the others.
TEST_F(MouseFeedback, AGripDroppedStaysInTheApertureAndMovesOnlyItsVertex)
{
    struct Case
    {
        const char* what;
        QString drawing;
    };
    // Red: a polyline from 0,0 to 100,0 and up to 100,60; the white line of
    // StartOnLines stands 60 above the red one.
    const QString polyline =
        DxfDrawingOf(DxfEntry(QStringLiteral("POLYLINE"),
                              {"8", "0", "62", "1", "66", "1", "10", "0", "20", "0", "30", "0", "70", "0"}) +
                     DxfEntry(QStringLiteral("VERTEX"), {"8", "0", "10", "0", "20", "0", "30", "0"}) +
                     DxfEntry(QStringLiteral("VERTEX"), {"8", "0", "10", "100", "20", "0", "30", "0"}) +
                     DxfEntry(QStringLiteral("VERTEX"), {"8", "0", "10", "100", "20", "60", "30", "0"}) +
                     DxfEntry(QStringLiteral("SEQEND"), {"8", "0"}));
    for (const bool oldStyle : {false, true}) {
        SCOPED_TRACE(oldStyle ? "polyline vertex" : "line end over a long line");
        if (oldStyle) {
            ASSERT_TRUE(TypeExitAndWait());
            ASSERT_FALSE(StartForTyping(Write(QStringLiteral("work/polyline.dxf"), polyline)).isEmpty());
        } else {
            ASSERT_NO_FATAL_FAILURE(StartOnLines());
        }
        TypeLine("SETVAR OSMODE 1");
        // Named points rather than a structured binding: the lambdas below capture them.
        const auto red = RedLine(Shot());
        const QPoint left = red.first;
        const QPoint right = red.second;
        ASSERT_GT(right.x() - left.x(), 100) << "the red drawing is not on the screen";
        const double scale = (right.x() - left.x()) / 100.0; // pixels a drawing unit
        const auto at = [&](double x, double y) {
            return QPoint(left.x() + int(std::lround(x * scale)), left.y() - int(std::lround(y * scale)));
        };
        // A click on the red drawing's first stretch selects it; its grip at 100,0 is taken.
        MoveTo(at(50, 0));
        Tool("xdotool", {"click", "1"});
        const QRect aroundGrip(at(100, 0) - QPoint(10, 10), QSize(21, 21));
        ASSERT_TRUE(ShowsEventually("vertex-grip-shot.png", [&](const QImage& shot) {
            return Count(shot, aroundGrip, [](const QColor& c) {
                       return c.red() < 30 && c.green() > 70 && c.green() < 110 && c.blue() > 230;
                   }) > 20;
        })) << "no grip at 100,0";
        MoveTo(at(100, 0));
        Tool("xdotool", {"click", "1"});
        // Dropped on the white line's middle, or for the polyline inside its bend.
        const QPointF target = oldStyle ? QPointF(50, 30) : QPointF(50, 60);
        MoveTo(at(target.x(), target.y()));
        Tool("xdotool", {"click", "1"});
        const QString saved = Path(QStringLiteral("work/dropped-%1.dxf").arg(oldStyle ? 2 : 1));
        TypeLine(QStringLiteral("_SAVE %1").arg(saved));
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); })) << CommandLog().right(1500).toStdString();
        // Within two pixels of the drop.
        const double near = 2.0 / scale;
        if (oldStyle) {
            const QStringList xs = DxfGroupsOf(saved, QStringLiteral("VERTEX"), 10);
            const QStringList ys = DxfGroupsOf(saved, QStringLiteral("VERTEX"), 20);
            ASSERT_EQ(xs.size(), 3) << ReadAll(saved).toStdString();
            ASSERT_EQ(ys.size(), 3);
            EXPECT_EQ(xs[0].toDouble(), 0.0);
            EXPECT_EQ(ys[0].toDouble(), 0.0);
            EXPECT_NEAR(xs[1].toDouble(), target.x(), near);
            EXPECT_NEAR(ys[1].toDouble(), target.y(), near);
            EXPECT_EQ(xs[2].toDouble(), 100.0);
            EXPECT_EQ(ys[2].toDouble(), 60.0);
        } else {
            const std::vector<DxfFileLine> lines = DxfFileLines(saved);
            const auto stretched =
                std::find_if(lines.begin(), lines.end(), [](const DxfFileLine& l) { return l.colour == 1; });
            ASSERT_NE(stretched, lines.end()) << ReadAll(saved).toStdString();
            EXPECT_EQ(stretched->ends[0], 0.0);
            EXPECT_NEAR(stretched->ends[2], target.x(), near) << "the end went to a snap outside the aperture";
            EXPECT_NEAR(stretched->ends[3], target.y(), near);
        }
    }
    EXPECT_TRUE(TypeExitAndWait());
}

// The same bound holds for a click at an end snap's own prompt: a click on
// the middle of the red line finds no end there. A point typed at that prompt
// is a pick at that point in drawing units: 99,0.2 takes the end at 100,0,
// whatever end the cursor rests on meanwhile.
TEST_F(MouseFeedback, AnEndSnapClickedStaysInTheApertureATypedOneTakesItsOwnPoint)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    const auto red = RedLine(Shot());
    const QPoint left = red.first;
    const QPoint right = red.second;
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    TypeLine("SETVAR");
    TypeLine("INSBASE");
    TypeLine("_end");
    const qsizetype logged = CommandLog().size();
    MoveTo(QPoint((left.x() + right.x()) / 2, left.y()));
    Tool("xdotool", {"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().mid(logged).contains("No End point found"); }))
        << "the click took an end outside the aperture\n"
        << CommandLog().mid(logged).toStdString();
    TypeLine("_end");
    MoveTo(left + QPoint(3, 3));
    const QRect aroundLeft(left.x() - 20, left.y() - 20, 41, 41);
    ASSERT_TRUE(ShowsEventually("left-end-marker-shot.png", [&](const QImage& shot) {
        return Count(shot, aroundLeft, IsMarkerAmber) > 10;
    })) << "no snap marker at the left end under the cursor";
    TypeLine("99,0.2");
    const QString saved = Path(QStringLiteral("work/typed-end.dxf"));
    TypeLine(QStringLiteral("_SAVE %1").arg(saved));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); })) << CommandLog().right(1500).toStdString();
    EXPECT_EQ(DxfHeaderPoint(QString::fromUtf8(ReadAll(saved)), "$INSBASE"), (QList<double>{100, 0, 0}))
        << CommandLog().right(1500).toStdString();
    EXPECT_TRUE(TypeExitAndWait());
}

TEST_F(MouseFeedback, AClickAmidATextsWordsSelectsTheText)
{
    // The red line to measure the screen by, and a text 30 high above it.
    const QString words = Write(
        QStringLiteral("work/words.dxf"),
        DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) + DxfEntry(QStringLiteral("TEXT"), {"8", "0", "10", "0", "20", "20", "30",
                                                                                  "0", "40", "30", "1", "WORDS"})));
    ASSERT_FALSE(StartForTyping(words).isEmpty());
    TypeLine("SETVAR FILEDIA 0");
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    const double pixelsPerUnit = (right.x() - left.x()) / 100.0;
    const auto onScreen = [&, left = left](double x, double y) {
        return QPoint(left.x() + int(std::lround(x * pixelsPerUnit)), left.y() - int(std::lround(y * pixelsPerUnit)));
    };
    // Amid the first letters, far from the box around the text.
    Click(onScreen(25, 35));
    const auto gripBlue = [](const QColor& c) {
        return c.red() < 30 && c.green() > 70 && c.green() < 110 && c.blue() > 230;
    };
    const QPoint insertion = onScreen(0, 20);
    ASSERT_TRUE(ShowsEventually("text-picked-shot.png", [&](const QImage& shot) {
        return Count(shot, QRect(insertion.x() - 10, insertion.y() - 10, 21, 21), gripBlue) > 20;
    })) << "the text shows no grip: the click did not select it";
    // What the click selected is what the drawing loses.
    TypeLine("_DELETE");
    const QString saved = Path(QStringLiteral("work/words-deleted.dxf"));
    TypeLine(QStringLiteral("_SAVE %1").arg(saved));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); })) << CommandLog().right(1500).toStdString();
    EXPECT_TRUE(DxfGroupsOf(saved, QStringLiteral("TEXT"), 1).isEmpty());
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("LINE"), 62), QStringList{QStringLiteral("1")});
}

TEST_F(MouseFeedback, AnAnswerTypedAtAPromptAClickStartedShowsOnceOnItsOwnLine)
{
    ASSERT_NO_FATAL_FAILURE(StartOnLines());
    const auto [left, right] = RedLine(Shot());
    ASSERT_GT(right.x() - left.x(), 100) << "the red line is not on the screen";
    // The click starts a selection whose corner is asked without a prompt;
    // a word is no point there.
    MoveTo(QPoint((left.x() + right.x()) / 2, left.y() - 300));
    Tool("xdotool", {"click", "1"});
    TypeLine("QQ");
    TypeLine("QQ");
    Tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().count(QStringLiteral("Invalid point.")) >= 2; }))
        << CommandLog().right(1500).toStdString();
    const QStringList lines = CommandLog().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("QQQQ"))) << "echoed twice: " << line.toStdString();
        if (line.contains(QStringLiteral("Invalid point."))) {
            EXPECT_EQ(line.trimmed(), QStringLiteral("Invalid point."))
                << "glued to the message: " << line.toStdString();
        }
    }
}

} // namespace
