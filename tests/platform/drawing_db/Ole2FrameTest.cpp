/*
 * Builds a drawing with one OLE frame, writes it as DXF, reads that back and compares the frame's
 * document bytes, user type and corners with what was set. A second write of the drawing just read
 * must equal the first byte for byte, which also covers values not compared one by one.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbOle2Frame.h"

namespace {

class Ole2FrameTest : public DrawingTest
{};

TEST_F(Ole2FrameTest, AFrameKeepsItsCompoundDocumentAndCornersThroughDxf)
{
    OdDbDatabasePtr db = newDrawing();
    std::vector<std::uint8_t> document(300);
    // The values wrap at 256, for example index 37 gives 259 and is stored as 3. As 7 is odd, the
    // first 256 bytes all differ, so lost or swapped bytes show up.
    for (std::size_t i = 0; i < document.size(); ++i)
        document[i] = std::uint8_t(i * 7);
    {
        OdDbOle2FramePtr frame = OdDbOle2Frame::createObject();
        frame->setUserType(OdString(u"Picture"));
        frame->setCorners(OdGePoint3d(1, 5, 0), OdGePoint3d(4, 2, 0));
        frame->setCompoundDocument(document);
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(frame.get());
    }
    const QByteArray dxf = dxfOf(db.get());
    EXPECT_TRUE(dxf.contains("OLE2FRAME"));

    OdDbDatabasePtr read = readDxf(dxf);
    ASSERT_FALSE(read.isNull());
    OdDbOle2FramePtr found;
    for (OdDbObjectId id : read->allObjectIds())
        if (OdDbOle2FramePtr frame = OdDbOle2Frame::cast(id.openObject().get()); !frame.isNull())
            found = frame;
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found->compoundDocument(), document);
    EXPECT_EQ(found->getCompoundDocumentDataSize(), 300u);
    EXPECT_EQ(found->getUserType().toQString(), QStringLiteral("Picture"));
    // The two corners differ in both x and y, so exchanged corners or coordinates would be
    // noticed.
    EXPECT_EQ(found->upperLeft(), OdGePoint3d(1, 5, 0));
    EXPECT_EQ(found->lowerRight(), OdGePoint3d(4, 2, 0));
    EXPECT_EQ(found->getType(), OdDbOle2Frame::kEmbedded);

    OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
    found->getCompoundDocument(*stream);
    EXPECT_EQ(stream->bytes(), document);
    // Written again, the frame is the same.
    EXPECT_EQ(dxfOf(read.get()), dxf);
}

} // namespace
