// End-to-end under Xvfb: grid inserts (a block repeated in rows and
// columns) in the real program. A small grid shows each of its copies where
// it lies; a grid of a billion copies, far denser than the screen, is drawn
// at its extents as the area it covers, and the program goes on answering
// (skipped where Xvfb, xdotool or import is missing).
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

namespace {

// A drawing whose block SQ is a red solid square of side 10 at its origin,
// and whose model space holds a grid insert of it: `columns` by `rows`,
// `spacing` apart.
QString GridDrawing(int columns, int rows, double spacing)
{
    const QString square = QStringLiteral(
        "0\nHATCH\n8\n0\n62\n1\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n"
        "91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n"
        "75\n0\n76\n1\n98\n0\n");
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                          "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSQ\n70\n0\n10\n0\n20\n0\n30\n0\n3\nSQ\n") +
           square + QStringLiteral("0\nENDBLK\n8\n0\n0\nENDSEC\n") +
           DxfDrawingOf(QStringLiteral("0\nINSERT\n8\n0\n2\nSQ\n10\n0\n20\n0\n30\n0\n70\n%1\n71\n%2\n44\n%3\n45\n%3\n")
                            .arg(columns)
                            .arg(rows)
                            .arg(spacing));
}

class GridInsertOnScreen : public ProgramOnScreen
{
protected:
    QImage ShotWhen(const std::function<bool(const QImage&)>& shown)
    {
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return ScreenshotWhen(QStringLiteral("grid-%1.png").arg(test), shown);
    }
};

// Three columns and two rows, 20 apart: six squares with gaps between them.
TEST_F(GridInsertOnScreen, EachCopyOfASmallGridShowsWhereItLies)
{
    ASSERT_FALSE(StartForTyping(Write("work/small.dxf", GridDrawing(3, 2, 20))).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    const QImage shot = ShotWhen([](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() > 5000; });
    const QRect all = BoxOf(PixelsOf(shot, &IsColourOneRed));
    ASSERT_GT(all.width(), 100);
    // The grid spans 50 by 30 units; a point (x, y) of it on the shot.
    const auto at = [&](double x, double y) {
        return QPoint(all.left() + int(x / 50 * all.width()), all.bottom() - int(y / 30 * all.height()));
    };
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(column * 10 + row);
            EXPECT_TRUE(IsColourOneRed(shot.pixelColor(at(column * 20 + 5, row * 20 + 5))));
            EXPECT_FALSE(IsColourOneRed(shot.pixelColor(at(column * 20 + 15, row * 20 + 5))));
        }
    EXPECT_FALSE(IsColourOneRed(shot.pixelColor(at(25, 15))));
    ASSERT_TRUE(TypeExitAndWait());
}

// 32767 columns and rows, 2 apart: dozens of copies to a pixel. The view
// shows the square they cover, filled, and takes the next line.
TEST_F(GridInsertOnScreen, AGridOfABillionCopiesIsDrawnAsTheAreaItCovers)
{
    ASSERT_FALSE(StartForTyping(Write("work/dense.dxf", GridDrawing(32767, 32767, 2))).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    const QImage shot = ShotWhen([](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() > 50000; });
    const std::vector<QPoint> red = PixelsOf(shot, &IsColourOneRed);
    const QRect square = BoxOf(red);
    ASSERT_GT(red.size(), 50000u);
    EXPECT_NEAR(square.width(), square.height(), 3);
    EXPECT_GT(double(red.size()), 0.95 * square.width() * square.height());
    // Zoomed into a corner, a few of the copies fill the whole view, and the
    // rest are not visited one by one.
    ASSERT_TRUE(TypeLine("_ZOOM _W 1,1 9,9"));
    const QImage corner =
        ShotWhen([](const QImage& image) { return PixelsOf(image, &IsColourOneRed).size() > 400000; });
    EXPECT_GT(PixelsOf(corner, &IsColourOneRed).size(), 400000u);
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace
