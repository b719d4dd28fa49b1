// Multiline text in the view: its lines in the text's colour, over a box
// filled with the fill colour, or with the view's own background (which
// covers what lies beneath), or no box at all.
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbMText.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/DrawingPainter.h"
#include "platform/render/ViewBackground.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class MTextDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { odInitialize(nullptr); }
    void TearDown() override { odUninitialize(); }

    OdStaticRxObject<OdDbHostAppServices> services;
};

TEST_F(MTextDrawingTest, TheFilledBoxLiesBehindTheLines)
{
    enum class Fill
    {
        None,
        Red,
        Window
    };
    for (const Fill fill : {Fill::None, Fill::Red, Fill::Window}) {
        OdDbDatabasePtr db = services.createDatabase(true, OdDb::kMetric);
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        // A yellow line runs through the text's box from left to right.
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(-20, 15, 0));
        line->setEndPoint(OdGePoint3d(80, 15, 0));
        line->setColorIndex(2);
        space->appendOdDbEntity(line);
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setLocation(OdGePoint3d(10, 30, 0));
        text->setTextHeight(6);
        text->setWidth(40);
        text->setContents(OdString(u"HHHH\\PHHHH"));
        text->setColorIndex(3);
        if (fill == Fill::Red) {
            text->setBackgroundFill(true);
            text->setBackgroundFillColor(OdCmColor(OdCmEntityColor(255, 0, 0)));
        } else if (fill == Fill::Window) {
            text->setUseBackgroundColor(true);
        }
        space->appendOdDbEntity(text);
        space.release();
        text.release();
        line.release();

        CZrOverallWindow view(nullptr, [&db] { return db.get(); });
        view.resize(400, 400);
        view.SetCenterAndScale(OdGePoint3d(30, 20, 0), 5.0);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        EXPECT_EQ(view.DrawnEntityCount(), 2);

        // Inside the box (the text's 40 x 16 grown by 3 on every side), away
        // from the letters: the pixels between the two lines of text.
        int red = 0, green = 0;
        const QPointF a = view.WorldToScreen(OdGePoint3d(8, 12, 0));
        const QPointF b = view.WorldToScreen(OdGePoint3d(52, 32, 0));
        const QRect box = QRectF(a, b).normalized().toRect();
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                green += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            }
        const char* name = fill == Fill::None ? "no fill" : fill == Fill::Red ? "red fill" : "window fill";
        EXPECT_GT(green, 30) << name << ": the lines of text are not drawn";
        if (fill == Fill::Red)
            EXPECT_GT(red, box.width() * box.height() / 3) << name;
        else
            EXPECT_EQ(red, 0) << name;
        // The line is covered inside the box by either fill: left of the
        // letters, where the hair line is smoothed into its neighbours, no
        // yellowish pixel is left.
        int yellow = 0;
        const QPoint from = view.WorldToScreen(OdGePoint3d(7.6, 15, 0)).toPoint();
        const QPoint to = view.WorldToScreen(OdGePoint3d(9.4, 15, 0)).toPoint();
        for (int x = from.x(); x <= to.x(); ++x)
            for (int y = from.y() - 2; y <= from.y() + 2; ++y) {
                const QColor c = image.pixelColor(x, y);
                yellow += c.red() > 100 && c.green() > 100 && c.blue() < 80;
            }

        if (fill == Fill::None)
            EXPECT_GT(yellow, 4) << name;
        else
            EXPECT_EQ(yellow, 0) << name;
        if (fill == Fill::Window) {
            const QColor inside = image.pixelColor(view.WorldToScreen(OdGePoint3d(9, 15, 0)).toPoint());
            EXPECT_EQ(inside, ViewBackground(db.get())) << name;
        }
    }
}

} // namespace
