// End-to-end: geometry dragged between drawings and between programs under a
// virtual X server. With each drawing in a top-level window of its own, a
// long press drags the selected line of one drawing into the other: the
// second gets a copy at the drop point, the first keeps its line, and holding
// the button far longer than the press-and-hold time starts one drag only.
// Another program dragging a drawing file into the view: the file's entities
// come in at the drop point, drawn at the cursor while the drag moves, and the
// program's own drag formats, meaningless here, move nothing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/SeparateWindowsProfile.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A red line under a green one.
const QString kRedAndGreen = RedLineText(3);
// Two green lines where kRedAndGreen has its two.
const QString kGreenOnly = DxfDrawingOf(DxfLine(0, 0, 100, 0, 3) + DxfLine(0, 60, 100, 60, 3));

bool IsBlue(const QColor& c)
{
    return c.blue() > 110 && c.blue() > 2 * c.green() && c.blue() > 2 * c.red();
}

class DragBetween : public ProgramOnScreen
{
protected:
    // Moves the pressed pointer from `from` to `to` in steps.
    void Glide(const QPoint& from, const QPoint& to)
    {
        for (int step = 1; step <= 8; ++step)
            MoveTo(from + (to - from) * step / 8);
    }
    void Place(const QString& window, const QRect& where)
    {
        Tool("xdotool",
             {"windowsize", "--sync", window, QString::number(where.width()), QString::number(where.height())});
        Tool("xdotool", {"windowmove", "--sync", window, QString::number(where.x()), QString::number(where.y())});
        Tool("xdotool", {"windowraise", window});
    }
    // The middle of the longest run of pixels passing `test` inside `area`.
    // Screenshots are taken until the run shows on the screen.
    template <class Test>
    QPoint MiddleOf(const QRect& area, Test test)
    {
        const auto inside = [&](const std::vector<QPoint>& all) {
            std::vector<QPoint> in;
            std::copy_if(all.begin(), all.end(), std::back_inserter(in),
                         [&](const QPoint& p) { return area.contains(p); });
            return in;
        };
        const std::vector<QPoint> found = inside(PixelsWhen(QStringLiteral("drag-between-shot.png"), test,
                                                            [&](const auto& all) { return inside(all).size() >= 20; }));
        if (found.size() < 20)
            return QPoint();
        const auto [left, right] = Ends(found);
        return QPoint((left.x() + right.x()) / 2, left.y());
    }
    // Drawings in top-level windows of their own ("TopLevelMode"), set in the
    // profile a first run leaves.
    bool SeparateWindows() { return FirstRunThenSeparateWindows(*this); }
    void StartProgram(const QString& drawing)
    {
        StartOnDisplay({drawing}, {QStringLiteral("QT_LOGGING_RULES=orvel.render.overlay.info=true")});
    }

    static int Occurrences(const QString& text, const QString& what) { return int(text.count(what)); }
};

TEST_F(DragBetween, TheSelectionDraggedIntoAnotherDrawingIsCopiedThereOnce)
{
    ASSERT_TRUE(SeparateWindows());
    const QString first = Write(QStringLiteral("work/drag-a.dxf"), kRedAndGreen);
    const QString second = Write(QStringLiteral("work/drag-b.dxf"), kGreenOnly);
    QDir().mkpath(Path(QStringLiteral("runtime/Orvel_temp")));
    StartProgram(first);
    const QString firstWindow = WindowNamed(QStringLiteral("drag-a\\.dxf"));
    ASSERT_FALSE(firstWindow.isEmpty()) << "the first drawing has its own window";
    // Typing goes to the command window, which has a window of its own too.
    const QString commands = WindowNamed(QStringLiteral("Command window$"));
    ASSERT_FALSE(commands.isEmpty()) << "the command window has its own window";
    Tool("xdotool", {"windowfocus", "--sync", commands});
    ASSERT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
    TypeLine("SETVAR FILEDIA 0");
    ASSERT_TRUE(TypeOpenLine(second));
    const QString secondWindow = WindowNamed(QStringLiteral("drag-b\\.dxf"));
    ASSERT_FALSE(secondWindow.isEmpty()) << "the second drawing has its own window\n"
                                         << CommandLog().right(1500).toStdString();
    const QRect firstArea(0, 0, 620, 480);
    const QRect secondArea(650, 0, 620, 480);
    Place(firstWindow, firstArea);
    Place(secondWindow, secondArea);
    Place(commands, QRect(0, 560, 1200, 300));

    // The first drawing is made current by its window, its red line selected
    // and dragged into the middle of the second drawing's window.
    Tool("xdotool", {"windowfocus", "--sync", firstWindow});
    const QPoint red = MiddleOf(firstArea, IsColourOneRed);
    ASSERT_FALSE(red.isNull()) << "the red line is not on the screen";
    const QPoint press = red + QPoint(40, 0);
    // The press that drags lies farther from the selecting click than a
    // double click may: it is a press of its own, however soon it comes.
    Click(red + QPoint(20, 0));
    MoveTo(press);
    Tool("xdotool", {"mousedown", "1"});
    // Held, the press starts the drag.
    ASSERT_TRUE(WaitUntil([&] { return Errors().contains("drag out: "); })) << Errors().right(2000).toStdString();
    const QPoint drop = secondArea.center() + QPoint(0, 60);
    Glide(press, drop);
    // The case itself: held on well past several press-and-hold times while
    // the drag runs, and still one drag.
    QThread::msleep(3000);
    Tool("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains("1 entities dropped."); }))
        << CommandLog().right(1500).toStdString();

    const QString firstOut = Path(QStringLiteral("work/out-a.dxf"));
    const QString secondOut = Path(QStringLiteral("work/out-b.dxf"));
    // Each drawing is made current by its window (asked until the program
    // names it the current one) and saved from the command window.
    for (const auto& [window, out, name] : {std::tuple{secondWindow, secondOut, QStringLiteral("drag-b.dxf")},
                                            std::tuple{firstWindow, firstOut, QStringLiteral("drag-a.dxf")}}) {
        // Structured bindings are captured by copy: not every compiler captures them by reference yet.
        EXPECT_TRUE(WaitUntil([&, window = window, name = name] {
            Tool("xdotool", {"windowfocus", "--sync", window});
            Tool("xdotool", {"windowfocus", "--sync", commands});
            const qsizetype before = CommandLog().size();
            TypeLine("SETVAR DWGNAME");
            WaitUntil([&] { return CommandLog().mid(before).contains("DWGNAME = "); });
            return CommandLog().mid(before).contains("DWGNAME = " + name);
        })) << CommandLog().right(1500).toStdString();
        TypeLine(QStringLiteral("_SAVE %1").arg(out));
    }
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString() << Errors().right(2000).toStdString();
    const QString log = Errors();
    const QString said = CommandLog();

    EXPECT_TRUE(said.contains("1 entities dropped.")) << said.right(1500).toStdString();
    EXPECT_EQ(Occurrences(log, "drag out: "), 1) << "one drag for one long press\n" << log.right(2000).toStdString();
    // The first drawing keeps its red line where it was.
    const std::vector<DxfFileLine> kept = DxfFileLines(firstOut);
    ASSERT_EQ(kept.size(), 2u) << said.right(1500).toStdString();
    EXPECT_EQ(kept[0].colour, 1);
    EXPECT_EQ(kept[0].ends, (std::vector<double>{0, 0, 100, 0}));
    // The second got a copy of it: a red line as long as the original,
    // moved with it to the drop point.
    const std::vector<DxfFileLine> got = DxfFileLines(secondOut);
    ASSERT_EQ(got.size(), 3u) << said.right(1500).toStdString();
    const auto copy = std::find_if(got.begin(), got.end(), [](const DxfFileLine& line) { return line.colour == 1; });
    ASSERT_NE(copy, got.end());
    EXPECT_NEAR(copy->ends[2] - copy->ends[0], 100.0, 1e-9);
    EXPECT_NEAR(copy->ends[3], copy->ends[1], 1e-9);
    EXPECT_FALSE(copy->ends[0] == 0 && copy->ends[1] == 0) << "the copy came in at the drop point";
}

TEST_F(DragBetween, AFileDraggedInFromAnotherProgramComesInAtTheDropPoint)
{
    // The file another program drags: a blue line from (5,5) to (15,5) whose
    // insertion base is (5,5).
    const QString dragged =
        Write("work/from-elsewhere.dxf", "0\nSECTION\n2\nHEADER\n9\n$INSBASE\n10\n5\n20\n5\n30\n0\n0\nENDSEC\n"
                                         "0\nSECTION\n2\nENTITIES\n"
                                         "0\nLINE\n8\n0\n62\n5\n10\n5\n20\n5\n30\n0\n11\n15\n21\n5\n31\n0\n"
                                         "0\nENDSEC\n0\nEOF\n");
    const QString target = Write(QStringLiteral("work/target.dxf"), kRedAndGreen);
    StartProgram(target);
    const QString window = WindowNamed(QStringLiteral("Orvel"));
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    Place(window, QRect(0, 0, 1000, 800));
    Tool("xdotool", {"windowfocus", "--sync", window});
    ASSERT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
    TypeLine("SETVAR FILEDIA 0");

    QProcess source;
    source.setProcessEnvironment(EnvironmentOnTheDisplay());
    source.start(QStringLiteral(GEOMETRY_DRAG_SOURCE), {dragged});
    const QString sourceWindow = WindowNamed(QStringLiteral("Geometry drag source$"));
    ASSERT_FALSE(sourceWindow.isEmpty()) << "the other program shows no window";
    Place(sourceWindow, QRect(1080, 850, 160, 90));

    const QPoint start(1160, 895);
    const QPoint drop(450, 250);
    MoveTo(start);
    Tool("xdotool", {"mousedown", "1"});
    Glide(start, drop);
    const auto nearCursor = [&](const std::vector<QPoint>& blue) {
        return std::count_if(blue.begin(), blue.end(), [&](const QPoint& p) {
            return std::abs(p.y() - drop.y()) < 6 && std::abs(p.x() - drop.x()) < 300;
        });
    };
    // The drag protocol lets the other program hold a new position back
    // until the view answered the last one, so a pointer that came to rest
    // while an answer was on its way may never be reported where it rests:
    // it is nudged by a pixel between the shots, as a hand would.
    int nudges = 0;
    const auto atCursor =
        nearCursor(PixelsWhen(QStringLiteral("drag-between-shot.png"), IsBlue, [&](const std::vector<QPoint>& blue) {
            if (nearCursor(blue) > 5)
                return true;
            MoveTo(drop + QPoint(0, ++nudges % 2));
            return false;
        }));
    Tool("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(source.waitForFinished(kPatientMs)) << "the other program's drag never ended";
    const QString sourceSaid = QString::fromUtf8(source.readAllStandardOutput());
    WaitUntil([&] { return CommandLog().contains("1 entities dropped."); });

    const QString output = Path(QStringLiteral("work/target-out.dxf"));
    Tool("xdotool", {"windowfocus", "--sync", window});
    TypeLine(QStringLiteral("_SAVE %1").arg(output));
    ASSERT_TRUE(TypeExitAndWait()) << sourceSaid.toStdString() << CommandLog().right(2000).toStdString()
                                   << Errors().right(3000).toStdString();
    const QString log = Errors();
    const QString said = CommandLog();

    EXPECT_TRUE(said.contains("1 entities dropped.")) << sourceSaid.toStdString() << said.right(1500).toStdString();
    EXPECT_FALSE(sourceSaid.contains("drop action 0")) << "the drop was refused";
    // While it moved over the view the file's line was drawn at the cursor.
    EXPECT_TRUE(log.contains("dragged geometry: 1 entities")) << log.right(2000).toStdString();
    EXPECT_GT(atCursor, 5) << "no dragged copy at the cursor";
    const std::vector<DxfFileLine> lines = DxfFileLines(output);
    ASSERT_EQ(lines.size(), 3u) << said.right(1500).toStdString();
    // The drawing's own lines stay: the drag's forged handles touch nothing.
    EXPECT_EQ(lines[0].ends, (std::vector<double>{0, 0, 100, 0}));
    EXPECT_EQ(lines[1].ends, (std::vector<double>{0, 60, 100, 60}));
    // The blue line came in with its insertion base at the drop point, not by
    // the drag's own base point.
    const DxfFileLine& dropped = lines[2];
    EXPECT_EQ(dropped.colour, 5);
    EXPECT_NEAR(dropped.ends[2] - dropped.ends[0], 10.0, 1e-9);
    EXPECT_NEAR(dropped.ends[3], dropped.ends[1], 1e-9);
    // The view shows the drawing's 100 by 60 units across most of the window:
    // the drop point lies near them, nowhere near (5000, 5000) beyond it.
    EXPECT_GT(dropped.ends[0], -300.0);
    EXPECT_LT(dropped.ends[0], 400.0) << "placed by the forged base point";
    EXPECT_LT(dropped.ends[1], 400.0) << "placed by the forged base point";
    EXPECT_TRUE(QFile::exists(dragged)) << "the other program's file is left alone";
}

} // namespace
