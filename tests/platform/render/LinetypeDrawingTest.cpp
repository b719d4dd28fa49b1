// How the view draws what a drawing says of its lines and points: linetype
// patterns laid along lines and curves (solid where too fine for the zoom),
// line weights at LWDISPLAY 1, POINT by PDMODE and PDSIZE, locked layers
// faded, and polylines with widths as the area they cover.
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/DrawingPainter.h"
#include "platform/render/LinetypeDashes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(LinetypeDashesTest, APatternIsLaidFromItsPhaseAlongEveryStretch)
{
    const LinetypeDashes pattern(std::vector<double>{10, -5, 0, -5});
    const QPointF line[2] = {QPointF(0, 0), QPointF(45, 0)};
    const struct
    {
        double phase;
        std::vector<std::pair<double, double>> dashes;
        std::vector<double> dots;
    } cases[] = {
        {0, {{0, 10}, {20, 30}, {40, 45}}, {15, 35}},
        {12, {{8, 18}, {28, 38}}, {3, 23, 43}},
        {2, {{0, 8}, {18, 28}, {38, 45}}, {13, 33}},
        {-2, {{2, 12}, {22, 32}, {42, 45}}, {17, 37}},
    };
    for (const auto& c : cases) {
        std::vector<QLineF> dashes;
        std::vector<QPointF> dots;
        pattern.Lay(line, 2, c.phase, dashes, dots);
        ASSERT_EQ(dashes.size(), c.dashes.size()) << c.phase;
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            EXPECT_NEAR(dashes[i].x1(), c.dashes[i].first, 1e-9) << c.phase;
            EXPECT_NEAR(dashes[i].x2(), c.dashes[i].second, 1e-9) << c.phase;
        }
        ASSERT_EQ(dots.size(), c.dots.size()) << c.phase;
        for (std::size_t i = 0; i < dots.size(); ++i)
            EXPECT_NEAR(dots[i].x(), c.dots[i], 1e-9) << c.phase;
    }
    // Round a corner the pattern runs on: a dash of 10 from 6 before it.
    std::vector<QLineF> dashes;
    std::vector<QPointF> dots;
    const QPointF corner[3] = {QPointF(0, 0), QPointF(6, 0), QPointF(6, 20)};
    LinetypeDashes(std::vector<double>{10, -10}).Lay(corner, 3, 0, dashes, dots);
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_EQ(dashes[1].p2(), QPointF(6, 4));
    EXPECT_EQ(dashes[2].p1(), QPointF(6, 14));
    // Too fine for the screen, or without a gap: solid.
    EXPECT_TRUE(LinetypeDashes(std::vector<double>{1, -1}).IsSolid());
    EXPECT_TRUE(LinetypeDashes(std::vector<double>{10, 0}).IsSolid());
    EXPECT_TRUE(LinetypeDashes(std::vector<double>{}).IsSolid());
    EXPECT_DOUBLE_EQ(DrawingPainter::WeightPixels(100), 4.0);
    EXPECT_DOUBLE_EQ(DrawingPainter::WeightPixels(25), 0.0);
}

TEST(LinetypeDashesTest, APatternsTextsFallAtTheEndsOfTheirDashesTurnedWithTheLine)
{
    // A dash of 10, a gap of 8 that ends in a text, a gap of 6: the text's
    // start 6 back along the line and 2 below it, from 18 and from 42.
    LinetypeDashes::Inscription text;
    text.dash = 1;
    text.along = -6;
    text.across = -2;
    text.height = 4;
    text.text = QStringLiteral("GAS");
    const struct
    {
        double rotation;
        bool absolute;
        QPointF from, to;
        std::vector<QPointF> starts;
        QPointF direction;
    } cases[] = {
        // Along the screen's X; "up" is the screen's -Y.
        {0, false, {0, 0}, {50, 0}, {{12, 2}, {36, 2}}, {1, 0}},
        // A quarter turn from the line: up the screen.
        {std::numbers::pi / 2, false, {0, 0}, {50, 0}, {{12, 2}, {36, 2}}, {0, -1}},
        // A line up the screen: its "up" is the screen's left.
        {0, false, {0, 0}, {0, -50}, {{2, -12}, {2, -36}}, {0, -1}},
        // Absolute: along the drawing's X whatever the line does.
        {0, true, {0, 0}, {0, -50}, {{2, -12}, {2, -36}}, {1, 0}},
    };
    for (const auto& c : cases) {
        text.rotation = c.rotation;
        text.absolute = c.absolute;
        const LinetypeDashes pattern(std::vector<double>{10, -8, -6}, {text});
        const QPointF line[2] = {c.from, c.to};
        std::vector<QLineF> dashes;
        std::vector<QPointF> dots;
        std::vector<LinetypeDashes::PlacedText> placed;
        pattern.Lay(line, 2, 0, dashes, dots, &placed);
        ASSERT_EQ(placed.size(), c.starts.size()) << c.to.x() << "," << c.to.y();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(placed[i].at.x(), c.starts[i].x(), 1e-9) << i;
            EXPECT_NEAR(placed[i].at.y(), c.starts[i].y(), 1e-9) << i;
            EXPECT_NEAR(placed[i].direction.x(), c.direction.x(), 1e-9) << i;
            EXPECT_NEAR(placed[i].direction.y(), c.direction.y(), 1e-9) << i;
            EXPECT_EQ(placed[i].inscription->text, QStringLiteral("GAS"));
        }
        // The dashes are the pattern's own: the text takes no room of them.
        EXPECT_EQ(dashes.size(), 3u);
    }
    // A text on a dash the pattern does not have is dropped.
    text.dash = 3;
    EXPECT_TRUE(LinetypeDashes(std::vector<double>{10, -8, -6}, {text}).Inscriptions().empty());
}

class LinetypeDrawing : public ::testing::Test
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override
    {
        db.release();
        odUninitialize();
    }
    // A drawing with the DASHED linetype (0.5, -0.25), the header `header`
    // (groups of $ variables) and `entities`.
    void Read(const QByteArray& header, const QByteArray& entities)
    {
        const QByteArray text =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header +
            "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n"
            "0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n"
            "0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n3\n"
            "0\nLAYER\n2\nDASHES\n70\n0\n62\n1\n6\nDASHED\n"
            "0\nLAYER\n2\nLOCKED\n70\n4\n62\n1\n6\nCONTINUOUS\n"
            "0\nLAYER\n2\nFROZEN\n70\n1\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n" +
            entities + "0\nENDSEC\n0\nEOF\n";
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        stream->putBytes(text.constData(), std::uint32_t(text.size()));
        stream->rewind();
        db = services.readFile(stream.get());
    }
    // (0, 0) to (100, 100) in 400 by 400 pixels: four pixels a unit, the
    // drawing's origin at (0, 400).
    QImage Picture(double scale = 4.0)
    {
        CZrOverallWindow view(nullptr, [this] { return db.get(); });
        view.resize(400, 400);
        view.SetCenterAndScale(OdGePoint3d(50, 50, 0), scale);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        return image;
    }
    static bool IsRed(const QColor& c) { return c.red() > 100 && c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }
    // The runs of red pixels along row `y` between columns `from` and `to`.
    static int RedRuns(const QImage& image, int y, int from, int to)
    {
        int runs = 0;
        bool in = false;
        for (int x = from; x <= to; ++x) {
            const bool red = IsRed(image.pixelColor(x, y));
            runs += red && !in;
            in = red;
        }
        return runs;
    }
    static QByteArray Line(const char* layer, double x0, double y0, double x1, double y1, const QByteArray& extra = {})
    {
        return "0\nLINE\n8\n" + QByteArray(layer) + "\n" + extra + "10\n" + QByteArray::number(x0) + "\n20\n" +
               QByteArray::number(y0) + "\n30\n0\n11\n" + QByteArray::number(x1) + "\n21\n" + QByteArray::number(y1) +
               "\n31\n0\n";
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};

TEST_F(LinetypeDrawing, DashesShowByLayerAndOwnLinetypeAndScaleAndGoSolidWhenTooFine)
{
    // By its layer (y 90), by its own linetype with its own scale of 2
    // (y 70), a circle by its layer (centre 50,30, radius 15), and LTSCALE 4:
    // a dash of 2 and a gap of 1 (8 and 4 pixels), twice that at y 70.
    Read("9\n$LTSCALE\n40\n4\n", Line("DASHES", 10, 90, 90, 90) +
                                     Line("0", 10, 70, 90, 70, "6\nDASHED\n62\n1\n48\n2\n") +
                                     "0\nCIRCLE\n8\nDASHES\n10\n50\n20\n30\n30\n0\n40\n15\n");
    const QImage image = Picture();
    const int byLayer = RedRuns(image, 400 - 90 * 4, 40, 360);
    EXPECT_GE(byLayer, 26);
    EXPECT_LE(byLayer, 28); // 80 units, a pattern every 3
    const int own = RedRuns(image, 400 - 70 * 4, 40, 360);
    EXPECT_GE(own, 13);
    EXPECT_LE(own, 14);
    // Round the circle (sixty pixels across its radius) about two thirds
    // of it is dashes.
    int red = 0;
    constexpr int kSteps = 720;
    for (int i = 0; i < kSteps; ++i) {
        const double a = 2 * 3.14159265358979 * i / kSteps;
        bool near = false;
        for (const double r : {59.0, 60.0, 61.0})
            near = near || IsRed(image.pixelColor(QPoint(int(std::lround(200 + r * std::cos(a))),
                                                         int(std::lround(280 - r * std::sin(a))))));
        red += near;
    }
    EXPECT_GT(red, kSteps / 2);
    EXPECT_LT(red, kSteps * 9 / 10);
    // Zoomed out a hundred times, the pattern is under a pixel: solid.
    const QImage far = Picture(0.04);
    int runs = 0;
    for (int y = 0; y < 400; ++y)
        runs = std::max(runs, RedRuns(far, y, 0, 399));
    EXPECT_EQ(runs, 1);
}

TEST_F(LinetypeDrawing, WeightsShowAtLwdisplayAndPointsByPdmodeAndLockedLayersFade)
{
    const QByteArray entities = Line("0", 10, 90, 90, 90, "62\n1\n370\n100\n") + Line("LOCKED", 10, 50, 90, 50) +
                                Line("FROZEN", 10, 30, 90, 30) + "0\nPOINT\n8\n0\n62\n1\n10\n50\n20\n10\n30\n0\n";
    const auto thickness = [](const QImage& image, int x, int y) {
        int rows = 0;
        for (int dy = -10; dy <= 10; ++dy)
            rows += IsRed(image.pixelColor(x, y + dy));
        return rows;
    };
    Read("9\n$LWDISPLAY\n290\n0\n9\n$PDMODE\n70\n3\n9\n$PDSIZE\n40\n5\n", entities);
    QImage image = Picture();
    EXPECT_LE(thickness(image, 200, 40), 2);
    // A locked layer's red is paler than the unlocked one's; a frozen one shows nothing.
    const auto reddest = [&image](int x, int y) {
        int red = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            const QColor c = image.pixelColor(x, y + dy);
            if (c.red() > 2 * c.green() && c.red() > 2 * c.blue())
                red = std::max(red, c.red());
        }
        return red;
    };
    EXPECT_GT(reddest(200, 200), 60);
    EXPECT_LT(reddest(200, 200), reddest(200, 40) * 3 / 4);
    EXPECT_EQ(thickness(image, 200, 280), 0);
    // PDMODE 3: an X whose arms are five units (twenty pixels) long, centred on the point.
    for (const QPoint& corner : {QPoint(-8, -8), QPoint(8, 8), QPoint(-8, 8), QPoint(8, -8)}) {
        bool near = false;
        for (int d = -1; d <= 1 && !near; ++d)
            near = IsRed(image.pixelColor(QPoint(200, 360) + corner + QPoint(d, 0)));
        EXPECT_TRUE(near) << corner.x() << "," << corner.y();
    }
    EXPECT_FALSE(IsRed(image.pixelColor(200, 350)));
    // With LWDISPLAY 1, a millimetre is four pixels.
    Read("9\n$LWDISPLAY\n290\n1\n", entities);
    image = Picture();
    EXPECT_GE(thickness(image, 200, 40), 4);
    EXPECT_LE(thickness(image, 200, 40), 5);
}

// Red polylines 4 pixels a unit: a constant width of 4 along y 80, a width
// growing from 0 to 8 along y 50, and an arc of width 2 bulging up to
// (40, 30) from (20, 10) to (60, 10). Filled by FILLMODE 1, outlined at 0.
TEST_F(LinetypeDrawing, WidePolylinesCoverTheirWidthsFilledOrOutlined)
{
    const QByteArray entities = "0\nLWPOLYLINE\n8\n0\n62\n1\n90\n2\n70\n0\n43\n4\n10\n10\n20\n80\n10\n90\n20\n80\n"
                                "0\nLWPOLYLINE\n8\n0\n62\n1\n90\n2\n70\n0\n10\n10\n20\n50\n40\n0\n41\n8\n"
                                "10\n90\n20\n50\n"
                                "0\nLWPOLYLINE\n8\n0\n62\n1\n90\n2\n70\n0\n43\n2\n10\n20\n20\n10\n42\n-1\n"
                                "10\n60\n20\n10\n";
    // The red rows of column `x` within ten units of row `y`.
    const auto redRows = [](const QImage& image, int x, int y) {
        int rows = 0;
        for (int dy = -40; dy <= 40; ++dy)
            rows += IsRed(image.pixelColor(x, y + dy));
        return rows;
    };
    Read({}, entities);
    QImage image = Picture();
    const struct
    {
        double x, y, width;
    } cases[] = {{50, 80, 4}, {30, 50, 2}, {50, 50, 4}, {70, 50, 6}, {40, 30, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.x).arg(c.y).toStdString());
        const int x = int(c.x * 4), y = int(400 - c.y * 4);
        EXPECT_NEAR(redRows(image, x, y), c.width * 4, 1.5);
        EXPECT_TRUE(IsRed(image.pixelColor(x, y)));
    }
    // Widths no screen can hold, and a vertex far off: drawn, no hang.
    Read({}, "0\nLWPOLYLINE\n8\n0\n62\n1\n90\n3\n70\n1\n43\n1e300\n10\n10\n20\n10\n10\n90\n20\n10\n42\n1\n"
             "10\n1e305\n20\n-1e305\n"
             "0\nLWPOLYLINE\n8\n0\n62\n1\n90\n2\n70\n0\n10\n10\n20\n20\n40\n1e-300\n41\n1e250\n"
             "10\n90\n20\n20\n");
    Picture();
    Read("9\n$FILLMODE\n70\n0\n", entities);
    image = Picture();
    EXPECT_FALSE(IsRed(image.pixelColor(200, 80)));
    EXPECT_LE(redRows(image, 200, 80), 4);
    EXPECT_GE(redRows(image, 200, 80), 2);
}

} // namespace
