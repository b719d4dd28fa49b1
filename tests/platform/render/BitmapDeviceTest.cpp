// The render library's bitmap device: what an update draws into its picture,
// and when it draws nothing at all.
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrRenderBaseGate.h"
#include "platform/render/CZrBitmapDeviceImpl.h"
#include "platform/render/CZrPainterRendererImpl.h"
#include "tests/support/OneLineDrawingTest.h"

#include <QImage>

#include <tuple>

#include <gtest/gtest.h>

namespace {

class BitmapDevice : public OneLineDrawingTest<>
{
protected:
    BitmapDevice() : OneLineDrawingTest(OdGePoint3d(100, 100, 0)) {}

    // Pixels darker and lighter than middle grey.
    static std::pair<int, int> DarkAndLight(const QImage& picture)
    {
        int dark = 0, light = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                (qGray(picture.pixel(x, y)) < 128 ? dark : light) += 1;
        return {dark, light};
    }
};

TEST_F(BitmapDevice, AnUpdateDrawsTheLayoutsVectorsOnItsBackground)
{
    // The gate makes the devices the services hand out.
    CZrRenderBaseGateImpl gate;
    CZrBitmapDevicePtr device = CZrBitmapDevice::cast(gate.CreateBitmapDevice().get());
    ASSERT_FALSE(device.isNull());
    ASSERT_FALSE(OdGsDevice::cast(device.get()).isNull());
    device->setupLayoutViews(model);
    device->onSize(200, 100);
    device->update();
    QImage picture;
    ASSERT_TRUE(device->picture(picture));
    EXPECT_EQ(picture.size(), QSize(200, 100));
    // The diagonal line, fitted: about one dark pixel per row, in black on white.
    auto [dark, light] = DarkAndLight(picture);
    EXPECT_GE(dark, 80);
    EXPECT_GT(light, 15000);
    // It rises from the lower left to the upper right: nothing in the other corners.
    EXPECT_GT(DarkAndLight(picture.copy(0, 50, 100, 50)).first, 20);
    EXPECT_GT(DarkAndLight(picture.copy(100, 0, 100, 50)).first, 20);
    EXPECT_EQ(DarkAndLight(picture.copy(0, 0, 90, 45)).first, 0);
    EXPECT_EQ(DarkAndLight(picture.copy(110, 55, 90, 45)).first, 0);

    // On dark paper the line is drawn light.
    device->setBackgroundColor(0x202020);
    device->update();
    ASSERT_TRUE(device->picture(picture));
    std::tie(dark, light) = DarkAndLight(picture);
    EXPECT_GE(light, 80);
    EXPECT_GT(dark, 15000);
}

TEST_F(BitmapDevice, WithoutALayoutOrASizeThereIsNoPicture)
{
    const struct
    {
        const char* name;
        bool layout;
        int width, height;
    } cases[] = {{"no layout", false, 50, 50},
                 {"no width", true, 0, 50},
                 {"negative height", true, 50, -1},
                 {"too large", true, 100000, 100000}};
    for (const auto& c : cases) {
        CZrBitmapDevicePtr device = CZrBitmapDeviceImpl::createObject();
        if (c.layout)
            device->setupLayoutViews(model);
        device->onSize(c.width, c.height);
        device->update();
        QImage picture;
        EXPECT_FALSE(device->picture(picture)) << c.name;
    }
}

} // namespace
