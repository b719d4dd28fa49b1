// The export library's engines: what a publish engine writes, the order its
// steps must come in, and the one-engine-at-a-time rule.
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/export/CZrPlPlotConfigManager.h"
#include "platform/export/CZrPlPlotEngine.h"
#include "platform/export/CZrPlPlotFactory.h"
#include "platform/export/CZrPlPlotInfo.h"
#include "platform/render/CZrBitmapDeviceImpl.h"
#include "tests/support/OneLineDrawingTest.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A host whose bitmap device is the render library's, as the program's is;
// rasters are drawn by the host's device or not at all.
class BitmapDeviceHost : public OdDbHostAppServices
{
public:
    OdRxObjectPtr gsBitmapDevice() override
    {
        return withDevice ? OdRxObjectPtr(CZrBitmapDeviceImpl::createObject().get()) : OdRxObjectPtr();
    }
    bool withDevice = true;
};

class PlotEngineTest : public OneLineDrawingTest<BitmapDeviceHost>
{
protected:
    PlotEngineTest() : OneLineDrawingTest(OdGePoint3d(100, 50, 0)) {}

    void SetUp() override
    {
        OneLineDrawingTest::SetUp();
        OdDbLayoutPtr layout = OdDbLayout::cast(model.openObject(OdDb::kForWrite));
        layout->setPlotCfgName(OdString(u"PNG"));
        GetPlotConfigManager()->Prepare(0);
        info.setLayout(model);
    }
    void TearDown() override
    {
        CZrPlPlotFactory::SetRefuseEngines(false);
        OneLineDrawingTest::TearDown();
    }

    // Every step of one page in order; the first non-zero answer.
    static int PlotPage(CZrPlPlotEngine& engine, const CZrPlPlotInfo& info, const QString& file)
    {
        const CZrPlPlotPageInfo page;
        for (int result :
             {engine.BeginPlot(nullptr, nullptr),
              engine.BeginDocument(info, CZrString(), nullptr, 1, true, CZrString(file), 1),
              engine.BeginPage(page, info, true, nullptr), engine.BeginGraphics(nullptr), engine.EndGraphics(nullptr),
              engine.EndPage(nullptr), engine.EndDocument(nullptr), engine.EndPlot(nullptr)})
            if (result != 0)
                return result;
        return 0;
    }

    CZrPlPlotInfo info;
    QTemporaryDir dir;
};

TEST_F(PlotEngineTest, PublishEngineDrawsTheLayoutIntoItsDevicesFile)
{
    CZrPlPlotInfoValidator validator;
    EXPECT_EQ(validator.validate(info), 0);
    CZrPlPlotEngine* engine = nullptr;
    ASSERT_EQ(CZrPlPlotFactory::createPublishEngine(&engine), 0);
    const QString file = dir.filePath("model.png");
    EXPECT_EQ(PlotPage(*engine, info, file), 0);
    engine->Destroy();

    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100); // the line, in black on the white sheet

    // Without a bitmap device there is no picture, and no file is written.
    services.withDevice = false;
    ASSERT_EQ(CZrPlPlotFactory::createPublishEngine(&engine), 0);
    const QString none = dir.filePath("none.png");
    EXPECT_NE(PlotPage(*engine, info, none), 0);
    engine->Destroy();
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(PlotEngineTest, StepsOutOfOrderAndUnknownDevicesAreRefusedAndWriteNothing)
{
    CZrPlPlotEngine* engine = nullptr;
    ASSERT_EQ(CZrPlPlotFactory::createPublishEngine(&engine), 0);
    EXPECT_NE(engine->EndPage(nullptr), 0);
    EXPECT_NE(engine->BeginDocument(info, CZrString(), nullptr, 1, true, CZrString(dir.filePath("x.png")), 1), 0);
    // A document that ends without a page writes no file.
    EXPECT_EQ(engine->BeginPlot(nullptr, nullptr), 0);
    EXPECT_EQ(engine->BeginDocument(info, CZrString(), nullptr, 1, true, CZrString(dir.filePath("x.png")), 1), 0);
    EXPECT_NE(engine->EndDocument(nullptr), 0);
    engine->Destroy();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));

    OdDbLayoutPtr layout = OdDbLayout::cast(model.openObject(OdDb::kForWrite));
    layout->setPlotCfgName(OdString(u"none_device"));
    layout.release();
    CZrPlPlotInfoValidator validator;
    EXPECT_NE(validator.validate(info), 0);
}

TEST_F(PlotEngineTest, OneEngineWorksAtATime)
{
    CZrPlPlotEngine* first = nullptr;
    CZrPlPlotEngine* second = nullptr;
    ASSERT_EQ(CZrPlPlotFactory::createPublishEngine(&first), 0);
    EXPECT_NE(CZrPlPlotFactory::createPreviewEngine(&second, 1, false, CZrString()), 0);
    EXPECT_EQ(second, nullptr);
    first->Destroy();
    ASSERT_EQ(CZrPlPlotFactory::createPreviewEngine(&second, 1, false, CZrString()), 0);
    second->Destroy();

    CZrPlPlotFactory::SetRefuseEngines(true);
    EXPECT_NE(CZrPlPlotFactory::createPublishEngine(&first), 0);
    EXPECT_EQ(first, nullptr);
}

} // namespace

// Painting needs one application object; never a real display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
