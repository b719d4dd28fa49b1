// A drawing's thumbnail: a picture of its current layout painted through the
// render library's gate, handed over as a raster image.
#include "database/CZrDbExtensionImpl.h"
#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/raster/RxRasterServices.h"
#include "platform/render/CZrPainterRendererImpl.h"
#include "tests/services/RasterServicesFixture.h"

#include <gtest/gtest.h>

namespace {

// Adds to the raster fixture what painting needs: the render gate, the platform extensions and an
// empty database. Set-up begins with the base class because the database can be created only on a
// started platform, and tear-down runs the other way round.
class Thumbnail : public RasterServicesFixture
{
protected:
    void SetUp() override
    {
        RasterServicesFixture::SetUp();
        SetZrRenderBaseGate(&gate);
        InstallPlatformExtensions();
        db = host.createDatabase(true);
    }
    void TearDown() override
    {
        // Released by hand, because the member's own destructor would run only after TearDown,
        // when the platform has already been shut down.
        db.release();
        UninstallPlatformExtensions();
        SetZrRenderBaseGate(nullptr);
        RasterServicesFixture::TearDown();
    }

    OdStaticRxObject<OdDbHostAppServices> host;
    CZrRenderBaseGateImpl gate;
    OdDbDatabasePtr db;
};

// Compares the low 24 bits only, so the background must be given with a clear top byte. Each
// comparison adds 0 or 1 to the count.
int differingPixels(const OdGiRasterImage& image, std::uint32_t background)
{
    int count = 0;
    for (std::uint32_t y = 0; y < image.pixelHeight(); ++y)
        for (std::uint32_t x = 0; x < image.pixelWidth(); ++x)
            count += (image.pixelAt(x, y) & 0xFFFFFF) != background;
    return count;
}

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
    OdDbViewportTableRecordPtr viewport =
        OdDbViewportTableRecord::cast(db->activeViewportId().openObject(OdDb::kForWrite));
    ASSERT_FALSE(viewport.isNull());
    OdDbViewParameters view = viewport->view();
    // At height 10 over 48 rows, a row covers about 0.21 units and the picture is about 13.3 units
    // wide. The line from -1000 to 1000 at y = 50 therefore crosses the full width through the
    // centre.
    view.centerPoint = OdGePoint2d(100, 50);
    view.height = 10;
    viewport->setView(view);
    // Lets go of the viewport opened for writing, so the new view is in place before the thumbnail
    // is made.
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
    // With 48 rows the centre falls on the border between rows 23 and 24, so a column counts if
    // either row is drawn. Needing 60 of 64 columns leaves a little room at the ends.
    int drawnInMiddleRows = 0;
    for (std::uint32_t x = 0; x < 64; ++x)
        drawnInMiddleRows +=
            (image->pixelAt(x, 23) & 0xFFFFFF) != 0xCDCDCD || (image->pixelAt(x, 24) & 0xFFFFFF) != 0xCDCDCD;
    EXPECT_GE(drawnInMiddleRows, 60);
    // At most three full rows, 192 pixels, may differ, which rules out a thick line or other
    // things drawn.
    EXPECT_LE(differingPixels(*image, 0xCDCDCD), 64 * 3);
}

// The drawing as a DXF file, with or without its preview picture.
QByteArray Written(OdDbDatabase* db, bool thumbnail)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT, thumbnail, 16);
    // Copies the bytes, since the stream and its buffer go when the function returns.
    return QByteArray(reinterpret_cast<const char*>(stream->bytes().data()), qsizetype(stream->bytes().size()));
}

// Asked for a thumbnail, a DXF file carries the drawing's picture in its
// THUMBNAILIMAGE section as a bitmap, and still reads back.
TEST_F(Thumbnail, ADxfFileWrittenWithAThumbnailCarriesThePictureAsABitmap)
{
    EXPECT_FALSE(Written(db.get(), false).contains("THUMBNAILIMAGE"));
    const QByteArray file = Written(db.get(), true);
    // DXF text comes in pairs of lines, a group code and then its value. Splitting at the line
    // feed leaves the carriage return on each line, hence the "\r" in the search and the trimming
    // further down.
    const QList<QByteArray> lines = file.split('\n');
    qsizetype at = lines.indexOf(QByteArray("THUMBNAILIMAGE\r"));
    ASSERT_GT(at, 0);
    ASSERT_EQ(lines[at + 1].trimmed(), "90");
    // Group 90 holds the byte count of the bitmap, which the decoded data must match exactly.
    const int size = lines[at + 2].trimmed().toInt();
    QByteArray bitmap;
    // From the section name, three lines on is the first 310 code. Each step takes one code and
    // its hex value, and the loop ends at the first other code.
    for (at += 3; at + 1 < lines.size() && lines[at].trimmed() == "310"; at += 2)
        bitmap += QByteArray::fromHex(lines[at + 1].trimmed());
    ASSERT_EQ(bitmap.size(), size);
    // Reads a little-endian number by starting at its highest byte: the bytes 00 01 00 00 give
    // 256.
    const auto word = [&](int offset, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | std::uint8_t(bitmap[offset + i]);
        return value;
    };
    EXPECT_EQ(word(0, 4), 40u);  // the information header
    EXPECT_EQ(word(4, 4), 256u); // width
    EXPECT_EQ(word(8, 4), 192u); // height
    EXPECT_EQ(word(14, 2), 24u); // bits per pixel
    // A row of 256 pixels takes 768 bytes, already a multiple of four, so no padding is added: 40
    // + 768 * 192 = 147496.
    EXPECT_EQ(size, 40 + 256 * 3 * 192);
    // The pixels follow the 40-byte header directly. All three bytes of this grey are equal, so
    // their order does not matter.
    EXPECT_EQ(word(40, 3), 0xCDCDCDu); // the empty drawing's light grey

    // Created with false, unlike the fixture's database, and then filled from the file alone.
    OdDbDatabasePtr again = host.createDatabase(false);
    EXPECT_NO_THROW(again->readDxf(file));
}

} // namespace
