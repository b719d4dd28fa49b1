#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbRasterImage.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSequenceEnd.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdDbText.h"
#include "platform/drawing/db/OdDbVertex.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrView.h"
#include "platform/render/DrawingPainter.h"
#include "tests/support/DoubledBlockChain.h"
#include "tests/support/DrawingContents.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <new>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Whether a drawn pixel shows `wanted`: smoothed edges mix the colour with the
// background, never with another colour, so the pixel lies on the way from
// the background to the colour, at least `leastShare` of the way. No colour
// wanted is shown by no pixel.
bool OnTheWayToColour(const QColor& c, const QColor& wanted, const QColor& background, double leastShare)
{
    if (!wanted.isValid())
        return false;
    const double d[] = {double(c.red() - background.red()), double(c.green() - background.green()),
                        double(c.blue() - background.blue())};
    const double w[] = {double(wanted.red() - background.red()), double(wanted.green() - background.green()),
                        double(wanted.blue() - background.blue())};
    const double dot = d[0] * w[0] + d[1] * w[1] + d[2] * w[2];
    const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    return dl > leastShare * wl && dot > 0.97 * dl * wl;
}

// How many pixels within two of where `at` shows differ from the corner's
// background.
int DrawnNear(const QImage& image, const CZrOverallWindow& view, const OdGePoint3d& at)
{
    const QColor background = image.pixelColor(1, 1);
    const QPoint p = view.WorldToScreen(at).toPoint();
    int drawn = 0;
    for (int x = p.x() - 2; x <= p.x() + 2; ++x)
        for (int y = p.y() - 2; y <= p.y() + 2; ++y)
            drawn += image.pixelColor(x, y) != background;
    return drawn;
}

class DrawingViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        odInitialize(nullptr);
        db = services.createDatabase(true, OdDb::kMetric);
        AddLineToModelSpace(*db, OdGePoint3d(0, 0, 0), OdGePoint3d(100, 50, 0));
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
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

// A drawing with nothing in it shows its limits, the sheet a drafter draws on:
// a circle of radius 50 typed next is in view, not around a unit square.
TEST_F(DrawingViewTest, AnEmptyDrawingShowsItsLimits)
{
    OdDbDatabasePtr empty = services.createDatabase(true, OdDb::kMetric);
    CZrOverallWindow view(nullptr, [&empty] { return empty.get(); });
    view.resize(400, 300);
    view.ZoomExtents();
    const OdGePoint2d high = empty->getLIMMAX();
    ASSERT_GT(high.x, 1.0);
    const QPointF low = view.WorldToScreen(OdGePoint3d(0, 0, 0));
    const QPointF far = view.WorldToScreen(OdGePoint3d(high.x, high.y, 0));
    const QRectF window(0, 0, 400, 300);
    EXPECT_TRUE(window.contains(low) && window.contains(far))
        << low.x() << "," << low.y() << " " << far.x() << "," << far.y();
    // The sheet fills most of the window: its width takes at least half of it.
    EXPECT_GT(far.x() - low.x(), 200.0);
}

TEST_F(DrawingViewTest, AViewWithoutADrawingDrawsOnlyItsBackground)
{
    CZrOverallWindow view(nullptr, [] { return static_cast<OdDbDatabase*>(nullptr); });
    view.resize(100, 100);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    EXPECT_EQ(view.DrawnEntityCount(), 0);
}

// Every entity class of the drawing model is one the view can draw; only the
// parts of another entity (vertices, sequence ends, block markers) and abstract
// bases (no object is ever of that class itself) are not.
TEST_F(DrawingViewTest, EveryEntityClassOfTheDrawingModelCanBeDrawn)
{
    int entityClasses = 0;
    for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next()) {
        auto* cls = static_cast<OdRxClass*>(it->object().get());
        if (!cls || !cls->isDerivedFrom(OdDbEntity::desc()) || !cls->constructor())
            continue;
        ++entityClasses;
        const bool part = cls->isDerivedFrom(OdDbVertex::desc()) || cls->isDerivedFrom(OdDbSequenceEnd::desc()) ||
                          cls->isDerivedFrom(OdDbBlockBegin::desc()) || cls->isDerivedFrom(OdDbBlockEnd::desc());
        if (!part) {
            EXPECT_TRUE(DrawingPainter::CanDraw(cls)) << it->getKey().toQString().toStdString() << " cannot be drawn";
        }
    }
    EXPECT_GE(entityClasses, 15);
}

// One entity of each kind, each in its own colour, placed in its own cell of
// a 4 x 4 grid: every one is drawn in its colour; a hidden layer's is not.
TEST_F(DrawingViewTest, EachKindIsDrawnInItsColourAndHiddenLayersAreNot)
{
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        it->entity(OdDb::kForWrite)->erase();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    const auto layer = [&](const char16_t* name, int colour, bool off, bool frozen) {
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(OdString(name));
        record->setColorIndex(std::int16_t(colour));
        record->setIsOff(off);
        record->setIsFrozen(frozen);
        layers->add(record);
    };
    layer(u"Blue", 5, false, false);
    layer(u"Off", 1, true, false);
    layer(u"Frozen", 1, false, true);
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"Cross"));
    const OdDbObjectId blockId = blocks->add(block);
    {
        OdDbLinePtr a = OdDbLine::createObject();
        a->setStartPoint(OdGePoint3d(-4, -4, 0));
        a->setEndPoint(OdGePoint3d(4, 4, 0));
        a->setColorIndex(0); // by block
        block->appendOdDbEntity(a);
    }

    struct Made
    {
        const char* kind;
        OdDbEntityPtr entity;
        int colour; // index the pixels must show; 0: nothing may be drawn
    };
    std::vector<Made> made;
    const auto cell = [](int i) { return OdGePoint3d(20.0 * (i % 4) + 10, 20.0 * (i / 4) + 10, 0); };
    const auto add = [&](const char* kind, OdDbEntityPtr entity, int colour) {
        const int i = int(made.size());
        entity->setColorIndex(std::int16_t(colour == 0 ? 1 : colour));
        space->appendOdDbEntity(entity);
        made.push_back({kind, entity, colour});
        (void)i;
    };
    int i = 0;
    {
        OdDbLinePtr e = OdDbLine::createObject();
        e->setStartPoint(cell(i) - OdGeVector3d(6, 0, 0));
        e->setEndPoint(cell(i) + OdGeVector3d(6, 0, 0));
        add("line", e, 1);
        ++i;
    }
    {
        OdDbCirclePtr e = OdDbCircle::createObject();
        e->setCenter(cell(i));
        e->setRadius(6);
        add("circle", e, 2);
        ++i;
    }
    {
        OdDbArcPtr e = OdDbArc::createObject();
        e->setCenter(cell(i));
        e->setRadius(6);
        e->setStartAngle(0);
        e->setEndAngle(3);
        add("arc", e, 3);
        ++i;
    }
    {
        OdDbEllipsePtr e = OdDbEllipse::createObject();
        e->set(cell(i), OdGeVector3d(0, 0, 1), OdGeVector3d(7, 0, 0), 0.5, 0, 6.283185307);
        add("ellipse", e, 4);
        ++i;
    }
    {
        OdDbPolylinePtr e = OdDbPolyline::createObject();
        e->addVertexAt(0, OdGePoint2d(cell(i).x - 6, cell(i).y - 6), 0.5);
        e->addVertexAt(1, OdGePoint2d(cell(i).x + 6, cell(i).y + 6));
        add("polyline", e, 6);
        ++i;
    }
    {
        OdDbTextPtr e = OdDbText::createObject();
        e->setPosition(cell(i) - OdGeVector3d(6, 3, 0));
        e->setHeight(6);
        e->setTextString(OdString(u"HH"));
        add("text", e, 30);
        ++i;
    }
    {
        OdDbPointPtr e = OdDbPoint::createObject();
        e->setPosition(cell(i));
        add("point", e, 40);
        ++i;
    }
    {
        OdDbBlockReferencePtr e = OdDbBlockReference::createObject();
        e->setBlockTableRecord(blockId);
        e->setPosition(cell(i));
        add("block reference (by block)", e, 50);
        ++i;
    }
    {
        OdDbRayPtr e = OdDbRay::createObject();
        e->setBasePoint(cell(i));
        e->setUnitDir(OdGeVector3d(0, -1, 0));
        add("ray", e, 60);
        ++i;
    }
    {
        OdDbLinePtr e = OdDbLine::createObject();
        e->setStartPoint(cell(i) - OdGeVector3d(6, 0, 0));
        e->setEndPoint(cell(i) + OdGeVector3d(6, 0, 0));
        add("line by layer", e, 5);
        e->setLayer(OdString(u"Blue"));
        e->setColorIndex(256);
        ++i;
    }
    {
        OdDbLinePtr e = OdDbLine::createObject();
        e->setStartPoint(cell(i) - OdGeVector3d(6, 0, 0));
        e->setEndPoint(cell(i) + OdGeVector3d(6, 0, 0));
        add("line on a layer that is off", e, 0);
        EXPECT_EQ(e->setLayer(OdString(u"Off"), true, true), eOk);
        ++i;
    }
    {
        OdDbLinePtr e = OdDbLine::createObject();
        e->setStartPoint(cell(i) - OdGeVector3d(6, 0, 0));
        e->setEndPoint(cell(i) + OdGeVector3d(6, 0, 0));
        add("line on a frozen layer", e, 0);
        EXPECT_EQ(e->setLayer(OdString(u"Frozen"), true, true), eOk);
        ++i;
    }
    {
        // An image whose file is not read: its frame.
        OdDbRasterImagePtr e = OdDbRasterImage::createObject();
        e->setOrientation(cell(i) - OdGeVector3d(6, 6, 0), OdGeVector3d(0.12, 0, 0), OdGeVector3d(0, 0.12, 0));
        e->setImageSize(OdGePoint2d(100, 100));
        add("raster image", e, 140);
        ++i;
    }
    space.release();
    blocks.release();
    layers.release();

    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(640, 640);
    view.SetCenterAndScale(OdGePoint3d(40, 40, 0), 8.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    EXPECT_EQ(view.DrawnEntityCount(), int(made.size()) - 2);
    for (std::size_t k = 0; k < made.size(); ++k) {
        const OdGePoint3d centre = cell(int(k));
        const QPointF a = view.WorldToScreen(centre - OdGeVector3d(9, 9, 0));
        const QPointF b = view.WorldToScreen(centre + OdGeVector3d(9, 9, 0));
        const QRect box = QRectF(a, b).normalized().toRect();
        const QColor wanted = made[k].colour == 0 ? QColor() : DrawingPainter::IndexColor(made[k].colour);
        int matching = 0;
        int foreign = 0;
        const QColor background = image.pixelColor(1, 1);
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c == background)
                    continue;
                if (OnTheWayToColour(c, wanted, background, 0.3))
                    ++matching;
                else
                    ++foreign;
            }
        if (wanted.isValid()) {
            EXPECT_GT(matching, 2) << made[k].kind;
        } else {
            EXPECT_EQ(matching + foreign, 0) << made[k].kind << " must not be drawn";
        }
    }
}

// An old-style polyline draws its arcs as a light one does: a half circle
// from (200,0) to (210,0) shows at its lowest point (205,-5), and nothing
// along the chord between its vertices.
TEST_F(DrawingViewTest, AnOldStylePolylineShowsItsArcsNotTheirChords)
{
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbPolylinePtr light = OdDbPolyline::createObject();
    light->addVertexAt(0, OdGePoint2d(200, 0), 1.0);
    light->addVertexAt(1, OdGePoint2d(210, 0));
    space->appendOdDbEntity(light);
    OdSmartPtr<OdDb2dPolyline> old;
    ASSERT_EQ(light->convertTo(old, true), eOk);
    light.release();
    old.release();
    space.release();

    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(200, 200);
    view.SetCenterAndScale(OdGePoint3d(205, -2, 0), 10.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    const auto drawnNear = [&](const OdGePoint3d& at) { return DrawnNear(image, view, at); };
    EXPECT_GT(drawnNear(OdGePoint3d(205, -5, 0)), 0);
    EXPECT_GT(drawnNear(OdGePoint3d(205 + 5 * std::cos(5.5), 5 * std::sin(5.5), 0)), 0);
    EXPECT_EQ(drawnNear(OdGePoint3d(205, 0, 0)), 0);
}

// A light polyline's arc is turned in its own plane: seen from the other
// side (normal -Z, where plane X runs along world -X) the same half circle
// from world (200,0) to (210,0) bows up, not down.
TEST_F(DrawingViewTest, ALightPolylineBowsItsArcInItsOwnPlane)
{
    struct Case
    {
        OdGeVector3d normal;
        double planeX0, planeX1;
        double bowY; // where the half circle's middle shows; nothing at -bowY
    };
    for (const Case& c : {Case{OdGeVector3d(0, 0, 1), 200, 210, -5}, Case{OdGeVector3d(0, 0, -1), -200, -210, 5}}) {
        SCOPED_TRACE(c.bowY);
        OdDbObjectId id;
        {
            OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
            OdDbPolylinePtr polyline = OdDbPolyline::createObject();
            polyline->setNormal(c.normal);
            polyline->addVertexAt(0, OdGePoint2d(c.planeX0, 0), 1.0);
            polyline->addVertexAt(1, OdGePoint2d(c.planeX1, 0));
            id = space->appendOdDbEntity(polyline);
        }
        CZrOverallWindow view(nullptr, [this] { return db.get(); });
        view.resize(200, 200);
        view.SetCenterAndScale(OdGePoint3d(205, 0, 0), 10.0);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        const auto drawnNear = [&](const OdGePoint3d& at) { return DrawnNear(image, view, at); };
        EXPECT_GT(drawnNear(OdGePoint3d(205, c.bowY, 0)), 0);
        EXPECT_GT(drawnNear(OdGePoint3d(205 + 5 * std::cos(0.7), c.bowY * std::sin(0.7), 0)), 0);
        EXPECT_EQ(drawnNear(OdGePoint3d(205, -c.bowY, 0)), 0);
        id.safeOpenObject(OdDb::kForWrite)->erase();
    }
}

TEST_F(DrawingViewTest, TheKeptPictureFollowsEveryChangeToTheDrawing)
{
    // The view keeps its last picture and lines are drawn from the index:
    // a moved line, a layer turned off and an erased line must all show at
    // the next paint of the same view.
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(400, 300);
    view.SetCenterAndScale(OdGePoint3d(50, 25, 0), 3.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    const auto drawnAt = [&](const OdGePoint3d& p) {
        const QPointF at = view.WorldToScreen(p);
        int drawn = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                drawn += image.pixelColor(int(at.x()) + dx, int(at.y()) + dy) != image.pixelColor(1, 1);
        return drawn > 0;
    };
    OdDbObjectId lineId;
    {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            if (OdDbLine::cast(it->entity()).get())
                lineId = it->objectId();
    }
    view.render(&image);
    ASSERT_TRUE(drawnAt(OdGePoint3d(20, 10, 0)));
    ASSERT_FALSE(drawnAt(OdGePoint3d(20, 40, 0)));

    {
        OdDbLinePtr line = OdDbLine::cast(lineId.openObject(OdDb::kForWrite));
        line->setStartPoint(OdGePoint3d(0, 50, 0));
        line->setEndPoint(OdGePoint3d(100, 0, 0));
    }
    view.render(&image);
    EXPECT_FALSE(drawnAt(OdGePoint3d(20, 10, 0))) << "moved away";
    EXPECT_TRUE(drawnAt(OdGePoint3d(20, 40, 0))) << "moved here";

    {
        OdDbLayerTableRecordPtr zero = OdDbLayerTableRecord::cast(db->getLayerZeroId().openObject(OdDb::kForWrite));
        zero->setIsOff(true);
    }
    view.render(&image);
    EXPECT_FALSE(drawnAt(OdGePoint3d(20, 40, 0))) << "its layer is off";
    {
        OdDbLayerTableRecordPtr zero = OdDbLayerTableRecord::cast(db->getLayerZeroId().openObject(OdDb::kForWrite));
        zero->setIsOff(false);
    }
    view.render(&image);
    EXPECT_TRUE(drawnAt(OdGePoint3d(20, 40, 0))) << "its layer is on again";

    lineId.openObject(OdDb::kForWrite)->erase();
    view.render(&image);
    EXPECT_FALSE(drawnAt(OdGePoint3d(20, 40, 0))) << "erased";
}

TEST_F(DrawingViewTest, AnEmptyModelSpaceDrawsItsFirstEntitiesOnceTheyCome)
{
    // A model space without entities keeps no picture; what is then added,
    // drawn afresh, erased or unerased shows so at the next paint.
    OdDbDatabasePtr empty = services.createDatabase(true, OdDb::kMetric);
    CZrOverallWindow view(nullptr, [&empty] { return empty.get(); });
    view.resize(400, 300);
    view.SetCenterAndScale(OdGePoint3d(50, 25, 0), 3.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    const auto drawnAt = [&](const OdGePoint3d& p) {
        const QPointF at = view.WorldToScreen(p);
        return image.pixelColor(int(at.x()), int(at.y())) != image.pixelColor(1, 1);
    };
    view.render(&image);
    EXPECT_FALSE(view.HasKeptPicture());
    const QImage blank = image;
    view.render(&image);
    EXPECT_EQ(image, blank) << "painted twice alike";

    const OdDbObjectId lineId = AddLineToModelSpace(*empty, OdGePoint3d(0, 25, 0), OdGePoint3d(100, 25, 0));
    view.render(&image);
    EXPECT_TRUE(drawnAt(OdGePoint3d(50, 25, 0))) << "the first line";
    EXPECT_TRUE(view.HasKeptPicture());
    view.Regenerate();
    view.render(&image);
    EXPECT_TRUE(drawnAt(OdGePoint3d(50, 25, 0))) << "drawn again";
    lineId.openObject(OdDb::kForWrite)->erase();
    view.render(&image);
    EXPECT_FALSE(drawnAt(OdGePoint3d(50, 25, 0))) << "erased";
    lineId.openObject(OdDb::kForWrite, true)->erase(false);
    view.render(&image);
    EXPECT_TRUE(drawnAt(OdGePoint3d(50, 25, 0))) << "back again";
}

TEST_F(DrawingViewTest, ManyLinesOfChangingColoursEachKeepTheirOwn)
{
    // Lines are drawn many at a time; a colour change between two of them
    // must never let one take the other's pen. Rows of short lines, their
    // colours changing from line to line, by index and by layer.
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        it->entity(OdDb::kForWrite)->erase();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr cyan = OdDbLayerTableRecord::createObject();
    cyan->setName(OdString(u"Cyan"));
    cyan->setColorIndex(4);
    layers->add(cyan);
    layers.release();
    const int colours[] = {1, 3, 256, 5, 1, 256, 3};
    const int expectedIndex[] = {1, 3, 4, 5, 1, 4, 3};
    constexpr int kRows = 7, kPerRow = 40;
    for (int row = 0; row < kRows; ++row)
        for (int k = 0; k < kPerRow; ++k) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(k * 2.0, row * 10.0, 0));
            line->setEndPoint(OdGePoint3d(k * 2.0 + 1.5, row * 10.0, 0));
            space->appendOdDbEntity(line);
            if (colours[row] == 256) {
                ASSERT_EQ(line->setLayer(OdString(u"Cyan")), eOk);
            }
            line->setColorIndex(std::int16_t(colours[row]));
        }
    space.release();

    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(400, 400);
    view.SetCenterAndScale(OdGePoint3d(40, 30, 0), 4.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    EXPECT_EQ(view.DrawnEntityCount(), kRows * kPerRow);
    const QColor background = image.pixelColor(1, 1);
    for (int row = 0; row < kRows; ++row) {
        const QColor wanted = DrawingPainter::IndexColor(expectedIndex[row]);
        const int y = int(std::lround(view.WorldToScreen(OdGePoint3d(0, row * 10.0, 0)).y()));
        int matching = 0, foreign = 0;
        for (int k = 0; k < kPerRow; ++k) {
            const QPointF at = view.WorldToScreen(OdGePoint3d(k * 2.0 + 0.75, row * 10.0, 0));
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = image.pixelColor(int(at.x()), y + dy);
                if (c == background)
                    continue;
                ++(OnTheWayToColour(c, wanted, background, 0.0) ? matching : foreign);
            }
        }
        EXPECT_GE(matching, kPerRow) << "row " << row;
        EXPECT_EQ(foreign, 0) << "row " << row;
    }
}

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

// A pan by whole pixels moves the kept picture and draws only the strips it
// uncovers: the result matches a view drawn afresh at the new place, in each
// direction, and a resize keeps the view's centre and the height it shows.
TEST_F(DrawingViewTest, APanMovesTheKeptPictureAndAResizeKeepsTheView)
{
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 60; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i * 1.7, 0, 0));
        line->setEndPoint(OdGePoint3d(100 - i * 1.3, 50 + (i % 7), 0));
        space->appendOdDbEntity(line);
    }
    space.release();
    const auto frame = [this](const OdGePoint3d& centre) {
        CZrOverallWindow fresh(nullptr, [this] { return db.get(); });
        fresh.resize(300, 200);
        fresh.SetCenterAndScale(centre, 3.0);
        QImage image(fresh.size(), QImage::Format_ARGB32);
        fresh.render(&image);
        return image;
    };
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(300, 200);
    OdGePoint3d centre(50, 25, 0);
    view.SetCenterAndScale(centre, 3.0);
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    for (const OdGeVector3d& pixels : {OdGeVector3d(10, 0, 0), OdGeVector3d(0, -7, 0), OdGeVector3d(-12, 5, 0)}) {
        centre += pixels / 3.0;
        view.SetCenterAndScale(centre, 3.0);
        view.render(&image);
        const QImage wanted = frame(centre);
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor a = image.pixelColor(x, y), b = wanted.pixelColor(x, y);
                differing +=
                    std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
            }
        // Lines cut at a strip's edge may smooth a pixel differently.
        EXPECT_LT(differing, 40) << "after a pan of " << pixels.x << ", " << pixels.y;
    }

    view.resize(300, 400);
    QImage higher(view.size(), QImage::Format_ARGB32);
    view.render(&higher);
    EXPECT_TRUE(view.Center().isEqualTo(centre));
    EXPECT_NEAR(view.Scale(), 6.0, 1e-9) << "the same height of drawing shows in a window twice as high";
}

TEST_F(DrawingViewTest, AViewStartedOverFitsItsNewDrawingAndAReleasedPictureIsDrawnAgain)
{
    OdDbDatabasePtr other = services.createDatabase(true, OdDb::kMetric);
    {
        OdDbBlockTableRecordPtr space = other->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(5000, 5000, 0));
        line->setEndPoint(OdGePoint3d(5100, 5000, 0));
        space->appendOdDbEntity(line);
    }
    OdDbDatabase* shown = db.get();
    CZrOverallWindow view(nullptr, [&shown] { return shown; });
    view.resize(300, 200);
    QImage before(view.size(), QImage::Format_ARGB32);
    view.render(&before);
    EXPECT_TRUE(view.HasKeptPicture());

    // Background memory given back: nothing kept, and the next paint draws the same picture.
    view.ReleasePicture();
    EXPECT_FALSE(view.HasKeptPicture());
    QImage again(view.size(), QImage::Format_ARGB32);
    view.render(&again);
    EXPECT_TRUE(view.HasKeptPicture());
    EXPECT_EQ(again, before);

    // Another drawing: the view stays where it stood until it starts over.
    shown = other.get();
    EXPECT_NEAR(view.Center().x, 50, 1e-9);
    view.StartOver();
    EXPECT_NEAR(view.Center().x, 5050, 1e-9);
    EXPECT_NEAR(view.Center().y, 5000, 1e-9);
}

// Thirty levels of blocks that each hold two references of the next (as
// deep as drawing follows), in red: a billion lines. Seen whole, each copy
// under a pixel is a dot in the line's colour, so the row they lie in shows
// red across; seen about the gap between the halves, the lines beside it are
// drawn and the copies off the view are not walked into (one reference walks
// at most a million entities inside it, far fewer than lie left of the gap).
TEST_F(DrawingViewTest, DoubledNestedBlocksDrawWhatTheViewShows)
{
    constexpr int kDepth = 30;
    const std::vector<OdDbObjectId> blocks = AddDoubledBlockChain(*db, kDepth, 1);
    AddReferenceToModelSpace(*db, blocks.back(), OdGePoint3d(0, 10, 0));
    constexpr int kWidth = 200, kHeight = 100;
    const QColor red = DrawingPainter::IndexColor(1);
    // The picture with (left, bottom) at the lower left corner, `scale` pixels a unit.
    const auto draw = [&](double left, double bottom, double scale) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        DrawingPainter drawing(
            painter, db.get(),
            [=](const OdGePoint3d& p) { return QPointF((p.x - left) * scale, kHeight - (p.y - bottom) * scale); },
            scale, QRectF(0, 0, kWidth, kHeight));
        drawing.DrawBlock(db->getModelSpaceId(),
                          OdGeExtents3d(OdGePoint3d(left, bottom, 0),
                                        OdGePoint3d(left + kWidth / scale, bottom + kHeight / scale, 0)));
        return image;
    };
    const auto redNear = [&](const QImage& image, double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(int(x) + dx, int(y) + dy) == red)
                    return true;
        return false;
    };

    const double span = std::ldexp(1.0, kDepth + 1);
    const QImage whole = draw(-span / 18, 10 - span / 3.6, 180 / span); // the lines on the middle row
    int reds = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            reds += whole.pixelColor(x, y) == red;
    EXPECT_GE(reds, 170);

    // Twenty pixels a unit about the gap: lines from (m + 2i, 10) to
    // (m + 2i + 1, 11), none in between.
    const double middle = std::ldexp(1.0, kDepth);
    const QImage gap = draw(middle - 5, 8, 20);
    for (int i = -2; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(redNear(gap, (5 + 2 * i + 0.5) * 20, kHeight - 2.5 * 20));
        EXPECT_FALSE(redNear(gap, (5 + 2 * i - 0.5) * 20, kHeight - 2.5 * 20));
    }
}

} // namespace

// A paint that runs out of memory (here in the overlay drawn last, as it could
// in fitting the view or laying out a text) stays inside the paint: the frame
// is dropped, the view shows its background, the failure is told once however
// often the view is painted after it, and another drawing shown is drawn again.
TEST_F(DrawingViewTest, APaintThatRunsOutOfMemoryDropsTheFrameAndSaysSoOnce)
{
    CZrOverallWindow view(nullptr, [this] { return db.get(); });
    view.resize(200, 150);
    bool short_ = true;
    view.SetOverlay([&short_](QPainter&) {
        if (short_)
            throw std::bad_alloc();
    });
    int failures = 0;
    view.SetPaintFailed([&failures] { ++failures; });
    QImage image(view.size(), QImage::Format_ARGB32);
    for (int paint = 0; paint < 3; ++paint) {
        SCOPED_TRACE(paint);
        image.fill(Qt::white);
        EXPECT_NO_THROW(view.render(&image));
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(view.PaintFailed());
        EXPECT_FALSE(view.HasKeptPicture());
        EXPECT_EQ(view.DrawnEntityCount(), 0);
        const QColor background = image.pixelColor(0, 0);
        int drawn = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                drawn += image.pixelColor(x, y) != background;
        EXPECT_EQ(drawn, 0) << "nothing of the failed frame is shown";
    }
    short_ = false;
    view.StartOver();
    view.render(&image);
    EXPECT_FALSE(view.PaintFailed());
    EXPECT_EQ(view.DrawnEntityCount(), 2);
    EXPECT_EQ(failures, 1);
}
