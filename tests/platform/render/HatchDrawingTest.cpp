// The view's picture of hatches: a solid fill leaves its island open, and
// hatches with hostile loops (coordinates at the ends of the numbers, a
// loop that zigzags through thousands of pattern lines) neither stop the
// frame nor keep a sound hatch beside them from being drawn. The fills the
// drawing keeps as groups besides hatches (a SOLID, a LEADER's arrowhead)
// are drawn filled too.
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdHatchPatternManager.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrOverallWindow.h"

#include <algorithm>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray Loop(const std::vector<std::pair<double, double>>& points)
{
    QByteArray loop = "92\n3\n72\n0\n73\n1\n93\n" + QByteArray::number(qsizetype(points.size())) + "\n";
    for (const auto& [x, y] : points)
        loop += "10\n" + QByteArray::number(x, 'g', 17) + "\n20\n" + QByteArray::number(y, 'g', 17) + "\n";
    return loop + "97\n0\n";
}

QByteArray Square(double x, double y, double size)
{
    return Loop({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}

QByteArray Hatch(int colour, const QByteArray& pattern, double scale, const QList<QByteArray>& loops)
{
    const bool solid = pattern == "SOLID";
    QByteArray text = "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n" + QByteArray::number(colour) +
                      "\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\n" + pattern + "\n70\n" +
                      (solid ? "1" : "0") + "\n71\n0\n91\n" + QByteArray::number(loops.size()) + "\n";
    for (const QByteArray& loop : loops)
        text += loop;
    return text + "75\n0\n76\n1\n52\n0\n41\n" + QByteArray::number(scale, 'g', 17) + "\n77\n0\n78\n0\n98\n0\n";
}

class HatchDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override
    {
        db.release();
        services.manager.release();
        odUninitialize();
    }
    void Read(const QByteArray& entities, const QByteArray& header = QByteArray())
    {
        const QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header +
                                "0\nENDSEC\n"
                                "0\nSECTION\n2\nENTITIES\n" +
                                entities + "0\nENDSEC\n0\nEOF\n";
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        stream->putBytes(text.constData(), std::uint32_t(text.size()));
        stream->rewind();
        db = services.readFile(stream.get());
    }
    // The view of (0, 0) to (100, 100) in a 300 by 300 picture, and where a
    // drawing point lies in it.
    QImage Picture(CZrOverallWindow& view)
    {
        view.resize(300, 300);
        view.SetCenterAndScale(OdGePoint3d(50, 50, 0), 2.5);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        return image;
    }
    static bool IsRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

    // Host services with a hatch-pattern manager (ANSI31 is built in).
    class PatternServices : public OdDbHostAppServices
    {
    public:
        OdHatchPatternManager* hatchPatternManager() override
        {
            if (manager.isNull())
                manager = OdHatchPatternManager::cast(OdHatchPatternManager::desc()->create());
            return manager.get();
        }
        OdHatchPatternManagerPtr manager;
    };
    OdStaticRxObject<PatternServices> services;
    OdDbDatabasePtr db;
};

TEST_F(HatchDrawingTest, ASolidFillLeavesItsIslandOpen)
{
    Read(Hatch(1, "SOLID", 1, {Square(0, 0, 100), Square(40, 40, 20)}));
    ASSERT_FALSE(db.isNull());
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    const QImage image = Picture(view);
    const auto at = [&](double x, double y) {
        return image.pixelColor(view.WorldToScreen(OdGePoint3d(x, y, 0)).toPoint());
    };
    EXPECT_TRUE(IsRed(at(20, 20)));
    EXPECT_TRUE(IsRed(at(80, 50)));
    EXPECT_FALSE(IsRed(at(50, 50))) << "the island is filled";
    EXPECT_FALSE(IsRed(at(110, 50))) << "fill outside the boundary";
}

TEST_F(HatchDrawingTest, HostileLoopsNeitherStopTheFrameNorHideASoundHatch)
{
    std::vector<std::pair<double, double>> zigzag;
    for (int i = 0; i < 25000; ++i)
        zigzag.emplace_back(i * 0.004, i % 2 ? 100.0 : 0.0);
    // The red square lies where the vast triangle (below y = x) does not.
    Read(Hatch(1, "SOLID", 1, {Square(10, 60, 30)}) +
         Hatch(2, "SOLID", 1, {Loop({{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}})}) +
         Hatch(3, "SOLID", 1, {Loop({{-1.7e308, 0}, {1.7e308, 0}, {0, 1.7e308}})}) +
         Hatch(4, "ANSI31", 8, {Loop(zigzag)}) + Hatch(5, "ANSI31", 1e-300, {Square(60, 60, 30)}));
    ASSERT_FALSE(db.isNull());
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    const QImage image = Picture(view);
    EXPECT_TRUE(IsRed(image.pixelColor(view.WorldToScreen(OdGePoint3d(25, 75, 0)).toPoint())));
}

TEST_F(HatchDrawingTest, SolidsAndLeadersAreDrawnFilledWithTheirArrowheads)
{
    // A red SOLID square (corners filed crosswise), a green leader from
    // (20, 80) to (80, 80) whose arrowhead (DIMASZ 18 long, 6 wide) points
    // at its first point.
    Read("0\nSOLID\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbTrace\n10\n10\n20\n10\n30\n0\n11\n50\n21\n10\n31\n0\n"
         "12\n10\n22\n50\n32\n0\n13\n50\n23\n50\n33\n0\n"
         "0\nLEADER\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n76\n2\n"
         "10\n20\n20\n80\n30\n0\n10\n80\n20\n80\n30\n0\n",
         "9\n$DIMASZ\n40\n18\n9\n$DIMSCALE\n40\n1\n");
    ASSERT_FALSE(db.isNull());
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    const QImage image = Picture(view);
    const auto at = [&](double x, double y) {
        return image.pixelColor(view.WorldToScreen(OdGePoint3d(x, y, 0)).toPoint());
    };
    const auto isGreen = [](const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
    EXPECT_TRUE(IsRed(at(30, 30))) << "the solid is not filled";
    EXPECT_TRUE(IsRed(at(15, 45)));
    EXPECT_FALSE(IsRed(at(55, 30))) << "fill outside the solid";
    // A hair line may fall between two pixel rows and show in both, dimmer.
    const auto lineNear = [&](double x, double y) {
        const QPoint p = view.WorldToScreen(OdGePoint3d(x, y, 0)).toPoint();
        for (int dy : {-1, 0, 1}) {
            const QColor c = image.pixelColor(p + QPoint(0, dy));
            if (c.green() > 90 && c.green() > 2 * std::max(c.red(), c.blue()))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(lineNear(60, 80)) << "the leader's line";
    EXPECT_TRUE(isGreen(at(34, 81.2))) << "the arrowhead is not filled";
    EXPECT_FALSE(isGreen(at(34, 84))) << "the arrowhead is too wide";
    EXPECT_FALSE(isGreen(at(15, 80))) << "the arrowhead reaches past the leader";
}

} // namespace
