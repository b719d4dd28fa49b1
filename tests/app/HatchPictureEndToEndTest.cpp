// End-to-end: hatches in the real program. Under Xvfb, a solid-filled square
// far from the origin is found by ZOOM E and fills the middle of the view; a
// pattern hatch draws its lines inside its boundary and outside its island
// only; with FILLMODE 0 the hatch shows its outline alone (skipped where
// Xvfb, xdotool or import is missing). And a script's save writes the
// drawing's extents with its hatches in them.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>
#include <vector>

namespace {

// A square loop of a hatch as a closed polyline from (x, y), `size` wide.
QStringList SquareLoop(double x, double y, double size)
{
    QStringList groups{"92", "3", "72", "0", "73", "1", "93", "4"};
    for (const auto& [px, py] : {std::pair{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}})
        groups << "10" << QString::number(px, 'f', 3) << "20" << QString::number(py, 'f', 3);
    return groups << "97"
                  << "0";
}

// A HATCH of `colour` with the given loops: solid, or of the named
// predefined pattern at scale 1 and angle 0.
QString Hatch(int colour, const QString& pattern, const QList<QStringList>& loops)
{
    const bool solid = pattern == QStringLiteral("SOLID");
    QStringList groups{"100", "AcDbEntity",
                       "8",   "0",
                       "62",  QString::number(colour),
                       "100", "AcDbHatch",
                       "10",  "0",
                       "20",  "0",
                       "30",  "0",
                       "210", "0",
                       "220", "0",
                       "230", "1",
                       "2",   pattern,
                       "70",  solid ? "1" : "0",
                       "71",  "0",
                       "91",  QString::number(loops.size())};
    for (const QStringList& loop : loops)
        groups << loop;
    groups << "75"
           << "0"
           << "76"
           << "1";
    if (!solid)
        groups << "52"
               << "0"
               << "41"
               << "1"
               << "77"
               << "0"
               << "78"
               << "0";
    groups << "98"
           << "0";
    return DxfEntry(QStringLiteral("HATCH"), groups);
}

// The outline of a square as four lines of `colour`.
QString SquareLines(double x, double y, double size, int colour)
{
    return DxfLine(x, y, x + size, y, colour) + DxfLine(x + size, y, x + size, y + size, colour) +
           DxfLine(x + size, y + size, x, y + size, colour) + DxfLine(x, y + size, x, y, colour);
}

QString DrawingWith(const QString& entities)
{
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n") +
           DxfDrawingOf(entities);
}

class HatchPicture : public ProgramOnScreen
{
protected:
    // The view: the box of its background's pixels in a shot.
    static QRect ViewIn(const QImage& shot) { return ModelSpaceViewIn(shot); }
    // The pixels of `shot` in the view that pass `test`.
    template <class Test>
    static std::vector<QPoint> InView(const QImage& shot, Test test)
    {
        return InTheView(shot, PixelsOf(shot, test));
    }
    // Shots until `shown` holds, kept under the test's name.
    QImage ShotWhen(const std::function<bool(const QImage&)>& shown)
    {
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return ScreenshotWhen(QStringLiteral("hatch-%1.png").arg(test), shown);
    }
};

TEST_F(HatchPicture, ASolidSquareFarFromTheOriginIsFoundByZoomExtentsAndFillsTheMiddle)
{
    const QString drawing = Write("work/solid.dxf", DrawingWith(Hatch(1, "SOLID", {SquareLoop(100000, 100000, 100)})));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    // Looking elsewhere, no red shows; ZOOM E brings the hatch into view.
    ASSERT_TRUE(TypeLine("_ZOOM _W 0,0 10,10"));
    QImage shot = ShotWhen([](const QImage& image) { return PixelsOf(image, &IsColourOneRed).empty(); });
    ASSERT_TRUE(PixelsOf(shot, &IsColourOneRed).empty()) << "the hatch shows where the view is not";
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    shot = ShotWhen([](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() > 10000; });
    const std::vector<QPoint> red = PixelsOf(shot, &IsColourOneRed);
    const QRect view = ViewIn(shot) | BoxOf(red);
    const QRect square = BoxOf(red);
    ASSERT_GT(red.size(), 10000u) << "no filled square after ZOOM E";
    // Filled (not an outline), square, in the middle, as large as the view allows.
    EXPECT_GT(double(red.size()), 0.95 * square.width() * square.height());
    EXPECT_NEAR(square.width(), square.height(), 3);
    EXPECT_NEAR(square.center().x(), view.center().x(), 0.02 * view.width());
    EXPECT_NEAR(square.center().y(), view.center().y(), 0.02 * view.height());
    EXPECT_GT(square.height(), 0.85 * std::min(view.width(), view.height()))
        << "view " << view.width() << "x" << view.height();
    ASSERT_TRUE(TypeExitAndWait());
}

TEST_F(HatchPicture, PatternLinesLieInsideTheBoundaryAndOutsideTheIsland)
{
    // A yellow ANSI31 hatch of a square with a square island; green lines
    // trace the boundary and cyan ones the island.
    const QString drawing =
        Write("work/pattern.dxf", DrawingWith(Hatch(2, "ANSI31", {SquareLoop(0, 0, 100), SquareLoop(35, 35, 30)}) +
                                              SquareLines(0, 0, 100, 3) + SquareLines(35, 35, 30, 4)));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    const QImage shot = ShotWhen([](const QImage& image) {
        return InView(image, &IsIndexYellow).size() > 2000 && !InView(image, &IsIndexCyan).empty();
    });
    const std::vector<QPoint> yellow = InView(shot, &IsIndexYellow);
    const QRect boundary = BoxOf(InView(shot, &IsIndexGreen));
    const QRect island = BoxOf(InView(shot, &IsIndexCyan));
    ASSERT_GT(yellow.size(), 2000u) << "no pattern lines";
    ASSERT_GT(boundary.width(), 200);
    ASSERT_GT(island.width(), 50);
    int outside = 0, inIsland = 0, nearBoundaryCorners = 0;
    for (const QPoint& p : yellow) {
        outside += !boundary.adjusted(-2, -2, 2, 2).contains(p);
        inIsland += island.adjusted(3, 3, -3, -3).contains(p);
        nearBoundaryCorners += !boundary.adjusted(20, 20, -20, -20).contains(p);
    }
    EXPECT_EQ(outside, 0) << "pattern lines outside the boundary";
    EXPECT_EQ(inIsland, 0) << "pattern lines inside the island";
    EXPECT_GT(nearBoundaryCorners, 100) << "the lines do not reach the boundary";
    // Lines, not a fill: most of the area between the loops is open.
    const int ring = boundary.width() * boundary.height() - island.width() * island.height();
    EXPECT_LT(double(yellow.size()), 0.5 * ring);
    ASSERT_TRUE(TypeExitAndWait());
}

TEST_F(HatchPicture, FillModeZeroShowsTheOutlineOnly)
{
    const QString drawing = Write("work/outline.dxf", DrawingWith(Hatch(1, "SOLID", {SquareLoop(0, 0, 100)})));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    QImage shot = ShotWhen([](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() > 10000; });
    const QRect square = BoxOf(PixelsOf(shot, &IsColourOneRed));
    ASSERT_GT(square.width(), 100) << "no filled square";
    ASSERT_TRUE(TypeLine("SETVAR FILLMODE 0"));
    // Only the outline is left: red at the edges and none within.
    shot = ShotWhen([&](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() < 10000; });
    const std::vector<QPoint> red = PixelsOf(shot, &IsColourOneRed);
    ASSERT_LT(red.size(), 10000u) << "still filled with FILLMODE 0";
    EXPECT_GT(red.size(), std::size_t(3 * square.width())) << "no outline";
    int inside = 0;
    for (const QPoint& p : red)
        inside += square.adjusted(4, 4, -4, -4).contains(p);
    EXPECT_EQ(inside, 0);
    EXPECT_LE(std::abs(BoxOf(red).width() - square.width()), 3);
    ASSERT_TRUE(TypeExitAndWait());
}

// The pattern lines take the hatch's own colour like any other entity: a
// blue (5) ANSI31 hatch draws blue lines, none of them grey or white.
TEST_F(HatchPicture, PatternLinesTakeTheHatchsColour)
{
    const QString drawing = Write("work/blue.dxf", DrawingWith(Hatch(5, "ANSI31", {SquareLoop(0, 0, 100)})));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    const auto blue = [](const QColor& c) {
        return c.blue() > 110 && c.red() < c.blue() / 2 && c.green() < c.blue() / 2;
    };
    const auto light = [](const QColor& c) {
        return c.red() > 100 && c.green() > 100 && c.blue() > 100 && std::abs(c.red() - c.blue()) < 40;
    };
    const QImage shot = ShotWhen([&](const QImage& image) { return PixelsOf(image, blue).size() > 2000; });
    const QRect view = ViewIn(shot);
    std::vector<QPoint> lines = PixelsOf(shot, blue);
    std::erase_if(lines, [&](const QPoint& p) { return !view.contains(p); });
    ASSERT_GT(lines.size(), 2000u) << "no blue pattern lines";
    const QRect square = BoxOf(lines);
    EXPECT_GT(square.width(), 200);
    std::vector<QPoint> grey = PixelsOf(shot, light);
    std::erase_if(grey, [&](const QPoint& p) { return !square.contains(p); });
    EXPECT_EQ(grey.size(), 0u) << "light lines within the hatch";
    ASSERT_TRUE(TypeExitAndWait());
}

// A solid hatch moved by a grip move is drawn where it went: its red fills
// the green outline it was moved into, and no red is left where it was.
TEST_F(HatchPicture, AMovedHatchIsDrawnWhereItWent)
{
    const QString drawing =
        Write("work/moved.dxf", DrawingWith(Hatch(1, "SOLID", {SquareLoop(0, 0, 100)}) + SquareLines(200, 0, 100, 3)));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    QImage shot = ShotWhen([](const QImage& image) {
        return PixelsOf(image, &IsColourOneRed).size() > 5000 && PixelsOf(image, &IsIndexGreen).size() > 200;
    });
    const QRect before = BoxOf(PixelsOf(shot, &IsColourOneRed));
    const QRect outline = BoxOf(PixelsOf(shot, &IsIndexGreen));
    ASSERT_GT(outline.width(), 100) << "no green outline";
    ASSERT_LT(before.right(), outline.left()) << "the hatch is not left of the outline before the move";
    ASSERT_TRUE(TypeLine("_PSELECT _W -1,-1 101,101"));
    ASSERT_TRUE(TypeLine(""));
    ASSERT_TRUE(TypeLine("._GRIP_MOVE 0,0 200,0"));
    const auto moved = [&](const QImage& image) {
        const std::vector<QPoint> red = PixelsOf(image, &IsColourOneRed);
        return red.size() > 5000 && BoxOf(red).left() > outline.left() - 3;
    };
    shot = ShotWhen(moved);
    const std::vector<QPoint> red = PixelsOf(shot, &IsColourOneRed);
    ASSERT_TRUE(moved(shot)) << "the hatch did not move";
    const QRect after = BoxOf(red);
    EXPECT_NEAR(after.left(), outline.left(), 3);
    EXPECT_NEAR(after.right(), outline.right(), 3);
    EXPECT_NEAR(after.top(), outline.top(), 3);
    EXPECT_NEAR(after.bottom(), outline.bottom(), 3);
    EXPECT_NEAR(after.width(), before.width(), 3);
}

// A yellow hatch of the 100 wide square at the origin whose user-defined
// pattern it keeps as one family of level lines 10 apart through (0, 5), as
// other programs write it: the lines lie halfway between the tens.
QString HatchWithKeptLines()
{
    QStringList groups{"100", "AcDbEntity", "8",  "0", "62",  "2", "100", "AcDbHatch", "10",  "0",
                       "20",  "0",          "30", "0", "210", "0", "220", "0",         "230", "1",
                       "2",   "_U",         "70", "0", "71",  "0", "91",  "1"};
    groups << SquareLoop(0, 0, 100);
    groups << QStringList{"75", "0",  "76", "0",  "52", "0",  "41", "10", "77", "0",  "78", "1",  "53",
                          "0",  "43", "0",  "44", "5",  "45", "0",  "46", "10", "79", "0",  "98", "0"};
    return DxfEntry(QStringLiteral("HATCH"), groups);
}

// A hatch's pattern is drawn from the lines it keeps, which move with it: after
// a move its lines still lie halfway between the tens of its boundary, where
// lines drawn from the plane's origin would not.
TEST_F(HatchPicture, AMovedHatchsPatternKeepsItsPlaceInTheBoundary)
{
    const QString drawing = Write("work/kept.dxf", DrawingWith(HatchWithKeptLines() + SquareLines(0, 0, 100, 3)));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    ASSERT_TRUE(TypeLine("_PSELECT _ALL"));
    ASSERT_TRUE(TypeLine(""));
    ASSERT_TRUE(TypeLine("._GRIP_MOVE 0,0 0,3"));
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    // Level rows of yellow within the green outline, one per pattern line.
    const auto rows = [](const QImage& image, QRect& outline) {
        outline = BoxOf(PixelsOf(image, &IsIndexGreen));
        std::vector<int> found;
        for (int y = outline.top() + 2; y < outline.bottom() - 1; ++y) {
            int yellow = 0;
            for (int x = outline.left() + 2; x < outline.right() - 1; ++x)
                yellow += IsIndexYellow(QColor(image.pixel(x, y)));
            if (yellow > outline.width() / 2)
                found.push_back(y);
        }
        return found;
    };
    QRect outline;
    const QImage shot = ShotWhen([&](const QImage& image) {
        QRect box;
        return rows(image, box).size() >= 8 && box.width() > 200;
    });
    const std::vector<int> found = rows(shot, outline);
    ASSERT_GE(found.size(), 8u) << "no pattern lines";
    const double perUnit = outline.height() / 100.0;
    for (const int y : found) {
        const double fromTop = (y - outline.top()) / perUnit;
        const double offTheTens = std::fmod(fromTop, 10.0);
        EXPECT_NEAR(offTheTens, 5.0, 1.5) << "a pattern line " << fromTop << " below the boundary's top";
    }
}

class HatchExtents : public ::testing::Test, protected PrivateProgramHome
{
protected:
    // The X and Y of a point header variable of a written drawing.
    static QList<double> HeaderPoint(const QString& file, const QString& name)
    {
        const QList<DxfTextGroup> groups = DxfFileGroups(file);
        QList<double> point;
        for (qsizetype i = 0; i + 2 < groups.size(); ++i)
            if (groups[i].first == 9 && groups[i].second == name)
                return {groups[i + 1].second.toDouble(), groups[i + 2].second.toDouble()};
        return point;
    }
};

TEST_F(HatchExtents, TheSavedExtentsHoldTheHatches)
{
    // A solid hatch far from the origin and a pattern hatch beside it, in a
    // drawing whose header gives no extents.
    const QString drawing =
        Write("work/extents.dxf",
              DrawingWith(Hatch(1, "SOLID", {SquareLoop(100000, 100000, 100)}) +
                          Hatch(2, "ANSI31", {SquareLoop(100200, 100050, 50), SquareLoop(100210, 100060, 5)})));
    const QString saved = Path("work/saved.dxf");
    QString output;
    ASSERT_TRUE(RunProgramForOutput(
        {"-nologo", drawing, "-b",
         Script(QStringLiteral("save.scr"), QStringLiteral("SETVAR FILEDIA 0\n_SAVE %1\n_EXIT\n").arg(saved))},
        output))
        << output.toStdString();
    EXPECT_EQ(HeaderPoint(saved, "$EXTMIN"), (QList<double>{100000, 100000})) << output.toStdString();
    EXPECT_EQ(HeaderPoint(saved, "$EXTMAX"), (QList<double>{100250, 100100}));
}

} // namespace
