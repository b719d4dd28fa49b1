// Lines of a few pixels are written straight into the view's picture without
// smoothing: each must still show where it lies in its own colour, the
// picture must keep what the painter's smoothed picture shows, and nothing
// may land outside a clip or off the device's pixel grid.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/DrawingPainter.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Segment
{
    OdGePoint3d a, b;
    int colour;
};

class ShortLinePixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
    }
    void TearDown() override
    {
        db.release();
        odUninitialize();
    }
    void Add(const std::vector<Segment>& segments)
    {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (const Segment& s : segments) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(s.a);
            line->setEndPoint(s.b);
            space->appendOdDbEntity(line);
            line->setColorIndex(std::int16_t(s.colour));
        }
    }
    static QPoint PixelOf(const QPointF& p) { return QPoint(int(std::floor(p.x())), int(std::floor(p.y()))); }
    // The pixel under a point shows the colour; where the point lies on a
    // pixel's edge, so may its neighbour (the lines are drawn from the
    // drawing's index, which keeps coordinates to single precision).
    static bool Shows(const QImage& image, const QPointF& p, QRgb colour)
    {
        constexpr double kSingle = 2e-3;
        for (const double dx : {-kSingle, kSingle})
            for (const double dy : {-kSingle, kSingle})
                if (image.pixel(PixelOf(p + QPointF(dx, dy))) == colour)
                    return true;
        return false;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};

// Through the real view at 4 pixels a unit: a line under a pixel is one pixel
// where its box starts, a short line lights both its end pixels in exactly its
// colour, and a long one is still drawn smoothed by the painter.
TEST_F(ShortLinePixels, EachLineShowsWhereItLiesInItsOwnColour)
{
    struct Case
    {
        const char* what;
        Segment segment;
        bool exact; // written straight into the pixels
    };
    const Case cases[] = {
        {"under a pixel", {{10.05, 10.05, 0}, {10.1, 10.12, 0}, 1}, true},
        {"three pixels across", {{20.1, 10.1, 0}, {20.85, 10.1, 0}, 3}, true},
        {"two pixels up and across", {{30.1, 10.1, 0}, {30.6, 10.6, 0}, 5}, true},
        {"falling, nearly four pixels", {{40.1, 10.9, 0}, {40.3, 10.02, 0}, 6}, true},
        {"long", {{10.1, 20.1, 0}, {40.1, 24.1, 0}, 2}, false},
    };
    std::vector<Segment> segments;
    for (const Case& c : cases)
        segments.push_back(c.segment);
    Add(segments);
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(300, 200);
    view.SetCenterAndScale(OdGePoint3d(25, 17, 0), 4.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    const QColor background = image.pixelColor(0, 0);
    for (const Case& c : cases) {
        const QColor colour = DrawingPainter::IndexColor(c.segment.colour);
        const QPoint a = PixelOf(view.WorldToScreen(c.segment.a));
        const QPoint b = PixelOf(view.WorldToScreen(c.segment.b));
        if (c.exact) {
            const OdGePoint3d corner(std::min(c.segment.a.x, c.segment.b.x), std::min(c.segment.a.y, c.segment.b.y), 0);
            if (a == b || std::string(c.what) == "under a pixel") {
                EXPECT_EQ(image.pixelColor(PixelOf(view.WorldToScreen(corner))), colour) << c.what;
            } else {
                EXPECT_EQ(image.pixelColor(a), colour) << c.what;
                EXPECT_EQ(image.pixelColor(b), colour) << c.what;
            }
        } else {
            // Smoothing: at the middle some pixel is of its colour, others between it and the background.
            const QPoint middle = PixelOf(view.WorldToScreen(c.segment.a + (c.segment.b - c.segment.a) / 2));
            int partial = 0, lit = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    const QColor p = image.pixelColor(middle + QPoint(dx, dy));
                    lit += p != background;
                    partial += p != background && p != colour;
                }
            EXPECT_GT(lit, 0) << c.what;
            EXPECT_GT(partial, 0) << c.what << " is smoothed";
        }
    }
    // Nothing lies further than a pixel from a line's box.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == background)
                continue;
            bool near = false;
            for (const Segment& s : segments) {
                const QPointF p = view.WorldToScreen(s.a), q = view.WorldToScreen(s.b);
                near = near || (x >= std::min(p.x(), q.x()) - 2 && x <= std::max(p.x(), q.x()) + 1 &&
                                y >= std::min(p.y(), q.y()) - 2 && y <= std::max(p.y(), q.y()) + 1);
            }
            EXPECT_TRUE(near) << "stray pixel at " << x << ", " << y;
        }
}

// Many short lines, one to a cell so none covers another, drawn by the view
// and, the way the view drew them before, by the painter smoothing each: every
// line shows at its ends in its colour, every pixel the view lit lies within a
// pixel of one the painter lit, and every line is counted once. The larger
// drawing is enough for the view to share the work among bands of rows.
TEST_F(ShortLinePixels, AManyLinePictureKeepsWhatTheSmoothedPictureShows)
{
    for (const auto& [columns, rows] : {std::pair{60, 45}, std::pair{300, 240}}) {
        SCOPED_TRACE(columns * rows);
        db = services.createDatabase(true, OdDb::kMetric);
        constexpr double kCell = 1.5; // six pixels at 4 pixels a unit
        QRandomGenerator random(11);
        std::vector<Segment> segments;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const OdGePoint3d middle((column + 0.5) * kCell, (row + 0.5) * kCell, 0);
                const OdGeVector3d half(random.bounded(0.6) - 0.3, random.bounded(0.6) - 0.3, 0);
                segments.push_back({middle - half, middle + half, 1 + (row * columns + column) % 9});
            }
        Add(segments);
        CZrOverallWindow view(nullptr, [this] { return db.get(); });
        view.resize(columns * 6 + 20, rows * 6 + 20);
        view.SetCenterAndScale(OdGePoint3d(columns * kCell / 2, rows * kCell / 2, 0), 4.0);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        EXPECT_EQ(view.DrawnEntityCount(), columns * rows);

        QImage smoothed(view.size(), QImage::Format_ARGB32);
        const QRgb background = image.pixel(0, 0);
        smoothed.fill(background);
        {
            QPainter painter(&smoothed);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const Segment& s : segments) {
                painter.setPen(QPen(DrawingPainter::IndexColor(s.colour), 0));
                painter.drawLine(view.WorldToScreen(s.a), view.WorldToScreen(s.b));
            }
        }
        int missing = 0;
        for (const Segment& s : segments) {
            const QRgb colour = DrawingPainter::IndexColor(s.colour).rgb();
            const QPointF a = view.WorldToScreen(s.a), b = view.WorldToScreen(s.b);
            if (std::fabs(a.x() - b.x()) < 1 && std::fabs(a.y() - b.y()) < 1) {
                // Under a pixel: the pixel where its box starts.
                const OdGePoint3d corner(std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), 0);
                // (Or, just about a pixel long, a line from end to end.)
                missing += !Shows(image, view.WorldToScreen(corner), colour) &&
                           !(Shows(image, a, colour) && Shows(image, b, colour));
            } else {
                missing += !Shows(image, a, colour) + !Shows(image, b, colour);
            }
        }
        EXPECT_EQ(missing, 0);
        int strays = 0, lit = 0;
        for (int y = 1; y + 1 < image.height(); ++y)
            for (int x = 1; x + 1 < image.width(); ++x) {
                if (image.pixel(x, y) == background)
                    continue;
                ++lit;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = smoothed.pixel(x + dx, y + dy) != background;
                strays += !near;
            }
        EXPECT_GT(lit, columns * rows);
        EXPECT_EQ(strays, 0);
    }
}

// Straight into a device of twice the pixels, and inside a clip: the pixels
// written are the device's own under the line, and none outside the clip.
TEST_F(ShortLinePixels, DevicePixelsAndTheClipAreKept)
{
    // At 10 logical pixels a unit, three device pixels long each.
    Add({{{1.0, 1.0, 0}, {1.125, 1.0, 0}, 1}, {{3.0, 1.0, 0}, {3.125, 1.0, 0}, 3}});
    std::vector<OdDbEntityPtr> lines;
    {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            lines.push_back(it->entity());
    }
    ASSERT_EQ(lines.size(), 2u);
    for (const bool clipped : {false, true}) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2.0);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            if (clipped)
                painter.setClipRect(QRectF(0, 0, 25, 50)); // the first line only
            DrawingPainter drawing(
                painter, db.get(), [](const OdGePoint3d& p) { return QPointF(p.x * 10, (2 - p.y) * 10); }, 10.0,
                QRectF(0, 0, 100, 50));
            for (const OdDbEntityPtr& line : lines)
                drawing.DrawEntity(line.get(), OdGeMatrix3d::kIdentity, QColor());
        }
        // Device pixels 20..22 and 60..62 of row 20.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                QColor wanted = Qt::black;
                if (y == 20 && x >= 20 && x <= 22)
                    wanted = DrawingPainter::IndexColor(1);
                if (y == 20 && x >= 60 && x <= 62 && !clipped)
                    wanted = DrawingPainter::IndexColor(3);
                ASSERT_EQ(image.pixelColor(x, y), wanted) << x << ", " << y << (clipped ? " clipped" : "");
            }
    }
}

} // namespace
