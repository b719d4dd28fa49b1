// A drawing's thumbnail: a picture of its current layout painted through the
// render library's gate, handed over as a raster image.
#include "database/CZrDbExtensionImpl.h"
#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/raster/RxRasterServices.h"
#include "platform/render/CZrPainterRendererImpl.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

namespace {

class Thumbnail : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureCoreApplication(); }
  void SetUp() override
  {
    odInitialize(nullptr);
    RegisterRasterServicesModule();
    SetZrSystemServices(&services);
    SetZrRenderBaseGate(&gate);
    InstallPlatformExtensions();
    db = host.createDatabase(true);
  }
  void TearDown() override
  {
    db.release();
    UninstallPlatformExtensions();
    SetZrRenderBaseGate(nullptr);
    SetZrSystemServices(nullptr);
    UnregisterRasterServicesModule();
    odUninitialize();
  }

  OdStaticRxObject<OdDbHostAppServices> host;
  CZrSystemServicesImpl services;
  CZrRenderBaseGateImpl gate;
  OdDbDatabasePtr db;
};

int differingPixels(const OdGiRasterImage& image, std::uint32_t background)
{
  int count = 0;
  for (std::uint32_t y = 0; y < image.pixelHeight(); ++y)
    for (std::uint32_t x = 0; x < image.pixelWidth(); ++x)
      count += (image.pixelAt(x, y) & 0xFFFFFF) != background;
  return count;
}

} // namespace

TEST_F(Thumbnail, AnEmptyDrawingGivesALightGreyPictureOfTheAskedSize)
{
  const OdGiRasterImagePtr image = GetZrDbExtension()->CreateThumbnail(db.get(), 64, 48);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->pixelWidth(), 64u);
  EXPECT_EQ(image->pixelHeight(), 48u);
  EXPECT_EQ(image->pixelAt(0, 0) & 0xFFFFFF, 0xCDCDCDu);
  EXPECT_EQ(image->pixelAt(63, 47) & 0xFFFFFF, 0xCDCDCDu);
  EXPECT_EQ(differingPixels(*image, 0xCDCDCD), 0);

  // Sizes that cannot be a picture give none.
  EXPECT_TRUE(GetZrDbExtension()->CreateThumbnail(db.get(), 0, 48).isNull());
  EXPECT_TRUE(GetZrDbExtension()->CreateThumbnail(db.get(), 64, -1).isNull());
}

TEST_F(Thumbnail, TheLayoutIsDrawnThroughTheActiveViewport)
{
  // A line across the viewport's centre, along x: the middle row is drawn,
  // the corners stay untouched.
  OdDbViewportTableRecordPtr viewport = OdDbViewportTableRecord::cast(db->activeViewportId().openObject(OdDb::kForWrite));
  ASSERT_FALSE(viewport.isNull());
  OdDbViewParameters view = viewport->view();
  view.centerPoint = OdGePoint2d(100, 50);
  view.height = 10;
  viewport->setView(view);
  viewport.release();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(-1000, 50, 0));
  line->setEndPoint(OdGePoint3d(1000, 50, 0));
  OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line);
  line.release();

  const OdGiRasterImagePtr image = GetZrDbExtension()->CreateThumbnail(db.get(), 64, 48);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->pixelAt(0, 0) & 0xFFFFFF, 0xCDCDCDu);
  EXPECT_EQ(image->pixelAt(63, 0) & 0xFFFFFF, 0xCDCDCDu);
  int drawnInMiddleRows = 0;
  for (std::uint32_t x = 0; x < 64; ++x)
    drawnInMiddleRows += (image->pixelAt(x, 23) & 0xFFFFFF) != 0xCDCDCD || (image->pixelAt(x, 24) & 0xFFFFFF) != 0xCDCDCD;
  EXPECT_GE(drawnInMiddleRows, 60);
  EXPECT_LE(differingPixels(*image, 0xCDCDCD), 64 * 3);
}
