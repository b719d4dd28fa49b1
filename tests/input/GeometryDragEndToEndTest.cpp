// End-to-end: geometry dragged out of a drawing view and dropped. Under a
// virtual X server a long press on the selected line drags it: the dragged
// copy follows the cursor over the view, the drop moves the line there, and
// the drag's drawing file lies in the temporary folder; with no folder to
// write it in, the press says so and nothing moves. Scripts run the drop's
// command as a drop from another program would: the dragged file's entities
// come in at the drop point, and forged drop data counts for nothing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

int CountOf(const QString& path, const QString& word)
{
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QString& line : QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n')))
        count += line.trimmed() == word ? 1 : 0;
    return count;
}

// A red line under a green one.
const QString kTwoLines = RedLineText(3);

class GeometryDrag : public ProgramOnScreen
{
protected:
    // Selects the horizontal line under `at` with a click beside it, then
    // presses at `at` and holds the button past the press-and-hold time,
    // moves by `by` in steps and lets go. The red pixels near the cursor
    // while it is held are counted into `redNearCursor`.
    void SelectAndDrag(const QPoint& at, const QPoint& by, std::size_t* redNearCursor)
    {
        // The press that drags lies farther from the click than a double
        // click may: it is a press of its own, however soon it comes.
        Click(at - QPoint(20, 0));
        MoveTo(at);
        const qsizetype said = CommandLog().size();
        Tool("xdotool", {"mousedown", "1"});
        // Held, the press starts the drag, or says why it cannot.
        WaitUntil([&] { return Errors().contains("drag out: ") || Errors().contains("drag out refused: "); });
        const bool dragging = Errors().contains("drag out: ");
        for (int step = 1; step <= 6; ++step)
            MoveTo(at + by * step / 6);
        const QPoint cursor = at + by;
        const auto nearCursor = [&](const std::vector<QPoint>& red) {
            return std::size_t(std::count_if(red.begin(), red.end(), [&](const QPoint& p) {
                return std::abs(p.y() - cursor.y()) < 6 && std::abs(p.x() - cursor.x()) < 200;
            }));
        };
        // A drag draws its copy at the cursor in its own time.
        *redNearCursor =
            nearCursor(PixelsWhen(QStringLiteral("geometry-drag-shot.png"), &IsColourOneRed,
                                  [&](const std::vector<QPoint>& red) { return !dragging || nearCursor(red) > 20; }));
        Tool("xdotool", {"mouseup", "1"});
        if (dragging)
            WaitUntil([&] { return CommandLog().mid(said).contains("entities moved."); });
    }
    QPoint RedLineMiddle()
    {
        const std::vector<QPoint> line =
            PixelsWhen(QStringLiteral("geometry-drag-shot.png"), &IsColourOneRed,
                       [](const std::vector<QPoint>& found) { return found.size() >= 20; });
        if (line.size() < 20)
            return QPoint();
        const auto [left, right] = Ends(line);
        return QPoint((left.x() + right.x()) / 2, left.y());
    }
};

TEST_F(GeometryDrag, ALongPressOnTheSelectionDragsItAndTheDropMovesIt)
{
    struct Case
    {
        const char* name;
        bool folderExists;
    };
    for (const Case& c : {Case{"a temporary folder", true}, Case{"no temporary folder", false}}) {
        SCOPED_TRACE(c.name);
        // The profile's temporary folder ("temp_path"); a plain file in its
        // place leaves nowhere to write the drag's drawing.
        const QString folder = Path(QStringLiteral("runtime/Orvel_temp"));
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        if (c.folderExists)
            QDir().mkpath(folder);
        else
            Write(QStringLiteral("runtime/Orvel_temp"), "not a folder");
        const QString input = Write(QStringLiteral("work/drag-%1.dxf").arg(c.folderExists), kTwoLines);
        const QString output = Path(QStringLiteral("work/dropped-%1.dxf").arg(c.folderExists));
        const qsizetype logBefore = CommandLog().size();
        ASSERT_FALSE(StartForTyping(input, {"QT_LOGGING_RULES=orvel.render.overlay.info=true"}).isEmpty());
        TypeLine("SETVAR FILEDIA 0");
        const QPoint middle = RedLineMiddle();
        ASSERT_FALSE(middle.isNull()) << "the red line is not on the screen";
        std::size_t dragged = 0;
        SelectAndDrag(middle + QPoint(40, 0), QPoint(0, -150), &dragged);
        TypeLine(QStringLiteral("_SAVE %1").arg(output));
        ASSERT_TRUE(TypeExitAndWait());
        const QString log = Errors();
        const QString said = CommandLog().mid(logBefore);
        const std::vector<double> red = DxfLineEnds(output, 1);
        ASSERT_EQ(red.size(), 4u) << said.right(1500).toStdString();
        // The green line never moves.
        EXPECT_EQ(DxfLineEnds(output, 3), (std::vector<double>{0, 60, 100, 60}));
        if (!c.folderExists) {
            EXPECT_TRUE(said.contains("Unable to create temporary file.")) << said.toStdString();
            EXPECT_EQ(red, (std::vector<double>{0, 0, 100, 0})) << "a drag that never started moved the line";
            continue;
        }
        // Dropped 150 pixels higher: the line went up as a whole (the view
        // shows the drawing at more than a pixel a unit).
        EXPECT_GT(red[1], 10.0) << log.right(2000).toStdString();
        EXPECT_DOUBLE_EQ(red[1], red[3]);
        EXPECT_NEAR(red[0], 0.0, 1e-9);
        EXPECT_NEAR(red[2], 100.0, 1e-9);
        EXPECT_TRUE(said.contains("1 entities moved.")) << said.right(1500).toStdString();
        // While held over the view the dragged copy was drawn at the cursor.
        EXPECT_TRUE(log.contains("dragged geometry: 1 entities")) << log.right(2000).toStdString();
        EXPECT_GT(dragged, 20u) << "no dragged copy at the cursor";
        // The drag's drawing: one DXF in the temporary folder holding the line
        // alone, its base point where the press was.
        QStringList files = QDir(folder).entryList({"*.dxf"}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << log.right(3000).toStdString();
        const QString file = QDir(folder).filePath(files.first());
        EXPECT_EQ(CountOf(file, "LINE"), 1);
        EXPECT_NE(PrivateProgramHome::DxfHeaderValue(file, "$INSBASE"), QStringLiteral("0.0"));
    }
}

class DropGeometryScript : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(DropGeometryScript, TheDraggedFileComesInAtTheDropPointAndForgedDataCountsForNothing)
{
    // The dragged drawing: one line from (5,5) to (15,5), dragged by (5,5).
    const QString dragged =
        Write("work/dragged.dxf", "0\nSECTION\n2\nHEADER\n9\n$INSBASE\n10\n5\n20\n5\n30\n0\n0\nENDSEC\n"
                                  "0\nSECTION\n2\nENTITIES\n"
                                  "0\nLINE\n8\n0\n62\n5\n10\n5\n20\n5\n30\n0\n11\n15\n21\n5\n31\n0\n"
                                  "0\nENDSEC\n0\nEOF\n");
    Write("work/notes.txt", "not a drawing");
    struct Case
    {
        const char* name;
        QString arguments;
        std::vector<double> blueLine; // empty: nothing dropped
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a copy with a token no drop has",
         "dragged.dxf 100,100 COPY DROP0123456789abcdef",
         {100, 100, 110, 100},
         "1 entities dropped."},
        {"a move from another program lands as a copy",
         "dragged.dxf 0,0 MOVE DROPffffffffffffffff",
         {0, 0, 10, 0},
         "1 entities dropped."},
        {"no action word", "dragged.dxf 20,0 DROPx", {20, 0, 30, 0}, "1 entities dropped."},
        {"a file that is no drawing", "notes.txt 20,0 COPY DROPx", {}, "nothing was dropped"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = Write(QStringLiteral("work/target%1.dxf").arg(run), kTwoLines);
        const QString output = Path(QStringLiteral("work/out%1.dxf").arg(run));
        const qsizetype logBefore = CommandLog().size();
        const QString script = Script(QStringLiteral("drop%1.scr").arg(run++),
                                      QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR FILEDIA 0\n._DROPGEOMETRY %1\n"
                                                     "_SAVE %2\n_EXIT\n")
                                          .arg(c.arguments, output));
        ASSERT_TRUE(RunScriptOn(target, script)) << CommandLog().mid(logBefore).toStdString();
        const QString said = CommandLog().mid(logBefore);
        EXPECT_EQ(DxfLineEnds(output, 5), c.blueLine) << said.toStdString();
        EXPECT_EQ(DxfLineEnds(output, 1), (std::vector<double>{0, 0, 100, 0}));
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    }
}

} // namespace
