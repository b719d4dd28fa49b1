#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrView.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DrawingViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, 0, 0));
        line->setEndPoint(OdGePoint3d(100, 50, 0));
        space->appendOdDbEntity(line);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(50, 25, 0));
        circle->setRadius(10);
        space->appendOdDbEntity(circle);
    }
    void TearDown() override
    {
        db.release();
        odUninitialize();
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};

TEST_F(DrawingViewTest, ShowsTheModelSpaceFittedToTheWindow)
{
    CZrOverallWindow* view = CZrOverallWindow::CreateOverallWindow(nullptr, [this] { return db.get(); });
    view->resize(400, 300);
    QImage image(view->size(), QImage::Format_ARGB32);
    view->render(&image);
    EXPECT_EQ(view->DrawnEntityCount(), 2);
    // The drawing's middle lies at the window's middle, so the circle's centre
    // maps there and something is drawn near it (the circle's outline).
    const QPointF middle = view->WorldToScreen(OdGePoint3d(50, 25, 0));
    EXPECT_NEAR(middle.x(), 200, 1);
    EXPECT_NEAR(middle.y(), 150, 1);
    const QColor background = image.pixelColor(2, 2);
    int drawn = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            drawn += image.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 100);
    delete view;
}

TEST_F(DrawingViewTest, ALeftClickGivesTheDrawingPointUnderTheCursor)
{
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(400, 300);
    view.ZoomExtents();
    QSignalSpy picked(&view, &CZrOverallWindow::pointPicked);
    const QPointF at = view.WorldToScreen(OdGePoint3d(100, 50, 0));
    QTest::mouseRelease(&view, Qt::RightButton, {}, at.toPoint());
    EXPECT_EQ(picked.count(), 0);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at.toPoint());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_NEAR(picked[0][0].toDouble(), 100, 0.5);
    EXPECT_NEAR(picked[0][1].toDouble(), 50, 0.5);
}

TEST_F(DrawingViewTest, AViewWithoutADrawingDrawsOnlyItsBackground)
{
    CZrOverallWindow view(nullptr, [] { return static_cast<OdDbDatabase*>(nullptr); });
    view.resize(100, 100);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    EXPECT_EQ(view.DrawnEntityCount(), 0);
}

} // namespace

TEST_F(DrawingViewTest, TheGripsOfItsViewAreDrawnAtTheirPoints)
{
    CZrOverallWindow window(nullptr, [this] { return db.get(); });
    window.resize(400, 300);
    CZrView view(nullptr);
    view.SetGrips({OdGePoint3d(0, 0, 0), OdGePoint3d(50, 25, 0)});
    view.SetWindow(&window); // a window joining later shows the view's grips
    QImage image(window.size(), QImage::Format_ARGB32);
    window.render(&image);
    EXPECT_EQ(window.DrawnGripCount(), 2);
    const QPointF middle = window.WorldToScreen(OdGePoint3d(50, 25, 0));
    EXPECT_EQ(image.pixelColor(middle.toPoint()), QColor(0, 90, 255));
    view.SetGrips({});
    window.render(&image);
    EXPECT_EQ(window.DrawnGripCount(), 0);
}
