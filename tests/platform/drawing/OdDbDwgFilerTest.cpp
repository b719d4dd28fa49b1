/*
 * Writes values through three filers, reads them back and compares: one in memory, one that groups
 * its writes into records for undo, and one that keeps the kind of each item. Reads come in the
 * order of the writes, after a seek to the start or a rewindRecords. Two of the record tests share
 * one three-record filer and step through it with nextRecord. Another carries the bytes of an undo
 * filer through a controller's push and pop into a fresh stream, where a second filer reads them.
 */
#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdDbRecordingDwgFiler.h"
#include "platform/drawing/OdDbUndoController.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdTimeStamp.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryFilerTest, EveryKindRoundTripsInOrder)
{
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    const OdDbObjectId id = OdDbObjectId::fromInteger(0x1234);
    filer->wrBool(true);
    // The numbers show up a wrong width or sign: 250 read as a signed byte would be -6, and
    // -9000000000 does not fit in 32 bits.
    filer->wrInt8(-5);
    filer->wrUInt8(250);
    filer->wrInt16(-30000);
    filer->wrInt32(-2000000000);
    filer->wrInt64(-9000000000LL);
    filer->wrDouble(3.25);
    filer->wrString(OdString(u"Gr\u00fc\u00dfe"));
    // An empty string, and the null id below, must still take their place in the stream, or the
    // reads after them would be out of step.
    filer->wrString(OdString());
    filer->wrPoint2d(OdGePoint2d(1, 2));
    filer->wrPoint3d(OdGePoint3d(1, 2, 3));
    filer->wrVector3d(OdGeVector3d(0, 0, 1));
    filer->wrSoftPointerId(id);
    filer->wrHardOwnershipId(OdDbObjectId());
    filer->wrDbHandle(OdDbHandle(0xABCDEFull));
    const OdTimeStamp stamp(3, 4, 2025, 10, 11, 12, 13);
    stamp.dwgOut(filer.get());

    // The writes leave the position at the end, so reading has to go back to the start first.
    filer->seek(0, OdDb::kSeekFromStart);
    EXPECT_TRUE(filer->rdBool());
    EXPECT_EQ(filer->rdInt8(), -5);
    EXPECT_EQ(filer->rdUInt8(), 250);
    EXPECT_EQ(filer->rdInt16(), -30000);
    EXPECT_EQ(filer->rdInt32(), -2000000000);
    EXPECT_EQ(filer->rdInt64(), -9000000000LL);
    EXPECT_EQ(filer->rdDouble(), 3.25);
    EXPECT_EQ(filer->rdString(), OdString(u"Gr\u00fc\u00dfe"));
    EXPECT_TRUE(filer->rdString().isEmpty());
    EXPECT_EQ(filer->rdPoint2d(), OdGePoint2d(1, 2));
    EXPECT_EQ(filer->rdPoint3d(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(filer->rdVector3d(), OdGeVector3d(0, 0, 1));
    EXPECT_EQ(filer->rdSoftPointerId(), id);
    EXPECT_TRUE(filer->rdHardOwnershipId().isNull());
    EXPECT_EQ(filer->rdDbHandle(), OdDbHandle(0xABCDEFull));
    OdTimeStamp back;
    back.dwgIn(filer.get());
    EXPECT_EQ(back, stamp);
    EXPECT_THROW(filer->rdInt8(), OdError); // past the end
}

// Writes the records "A" (int32 7, string "seven"), "B" (int16 8), "C"
// (string "nine", double 9.5).
OdDbUndoFilerPtr threeRecords()
{
    OdDbUndoFilerPtr filer = OdDbUndoFiler::createObject();
    filer->beginRecord();
    filer->wrInt32(7);
    filer->wrString(OdString(u"seven"));
    filer->endRecord();
    filer->beginRecord();
    filer->wrInt16(8);
    filer->endRecord();
    filer->beginRecord();
    filer->wrString(OdString(u"nine"));
    filer->wrDouble(9.5);
    filer->endRecord();
    return filer;
}

TEST(UndoFilerTest, ReaderThatSkipsOrHalfReadsStillFindsTheNextRecord)
{
    OdDbUndoFilerPtr filer = threeRecords();
    EXPECT_EQ(filer->numRecords(), 3u);
    filer->rewindRecords();

    ASSERT_TRUE(filer->nextRecord());
    EXPECT_EQ(filer->rdInt32(), 7); // the string is left unread
    // Moves from the half-read "A" to "B", past the bytes of "seven" that nobody read.
    ASSERT_TRUE(filer->nextRecord());
    // a reader that ignores this record altogether
    ASSERT_TRUE(filer->nextRecord());
    EXPECT_EQ(filer->rdString(), OdString(u"nine"));
    EXPECT_EQ(filer->rdDouble(), 9.5);
    EXPECT_FALSE(filer->nextRecord());
}

TEST(UndoFilerTest, ReadingPastARecordNeverReachesIntoTheNext)
{
    OdDbUndoFilerPtr filer = threeRecords();
    filer->rewindRecords();
    ASSERT_TRUE(filer->nextRecord());
    ASSERT_TRUE(filer->nextRecord());
    // "B" holds a single int16, hence 2 bytes.
    EXPECT_EQ(filer->remainingInRecord(), 2u);
    EXPECT_THROW(filer->rdInt32(), OdError); // 4 bytes asked, 2 in the record
    // The refused read does not block the way: the next step still lands on the start of "C".
    ASSERT_TRUE(filer->nextRecord());
    EXPECT_EQ(filer->rdString(), OdString(u"nine"));
}

TEST(UndoFilerTest, UnbalancedRecordsAreRefusedAndAStepRoundTripsThroughTheController)
{
    OdDbUndoFilerPtr filer = OdDbUndoFiler::createObject();
    EXPECT_THROW(filer->endRecord(), OdError);
    EXPECT_THROW(filer->wrInt32(1), OdError); // writes belong in a record
    filer->beginRecord();
    EXPECT_THROW(filer->beginRecord(), OdError);
    filer->wrInt32(42);
    // A record counts from its endRecord on, not from its beginRecord.
    EXPECT_EQ(filer->numRecords(), 0u); // still open
    filer->endRecord();

    OdDbUndoControllerPtr controller = odCreateMemoryUndoController();
    // The controller gets a stream and a byte count, so the stream is rewound for the push to
    // cover the whole record. The 3 is the step's option, which the record and the later pop both
    // give back.
    OdStreamBuf* bytes = filer->stream();
    bytes->rewind();
    controller->push(bytes, static_cast<std::uint32_t>(bytes->length()), 3);
    EXPECT_TRUE(controller->hasData());
    OdRxIteratorPtr it = controller->newIterator();
    ASSERT_FALSE(it->done());
    EXPECT_EQ(OdDbUndoControllerRecord::cast(it->object().get())->option(), 3);

    OdMemoryStreamPtr back = OdMemoryStream::createNew();
    EXPECT_EQ(controller->pop(back.get()), 3);
    EXPECT_FALSE(controller->hasData());
    OdDbUndoFilerPtr reader = OdDbUndoFiler::createObject(back.get());
    reader->rewindRecords();
    ASSERT_TRUE(reader->nextRecord());
    EXPECT_EQ(reader->rdInt32(), 42);
    // Caught by hand because EXPECT_THROW compares the type alone, and here the code matters:
    // popping an empty controller reports eEndOfFile.
    try {
        controller->pop(back.get());
        FAIL();
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eEndOfFile);
    }
}

} // namespace

namespace {

TEST(RecordingFilerTest, KeepsKindsAndCatchesAReaderThatDisagrees)
{
    OdDbRecordingDwgFilerPtr filer = OdDbRecordingDwgFiler::createObject(OdDbDwgFiler::kIdFiler);
    filer->wrInt16(5);
    filer->wrHardPointerId(OdDbObjectId::fromInteger(9));
    filer->wrString(OdString(u"name"));
    // References are kept apart from the items: three writes and this call give three items and
    // one reference.
    filer->addReference(OdDbObjectId::fromInteger(9), 1);
    ASSERT_EQ(filer->items().size(), 3u);
    EXPECT_EQ(filer->items()[1].kind, OdDbRecordingDwgFiler::Kind::HardPointerId);
    EXPECT_EQ(filer->references().size(), 1u);

    filer->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(filer->rdInt16(), 5);
    EXPECT_THROW(filer->rdSoftPointerId(), OdError); // written as a hard pointer
    // The mismatched read above threw without using up its item, so the right kind of read still
    // gets id 9.
    EXPECT_EQ(filer->rdHardPointerId(), OdDbObjectId::fromInteger(9));
    EXPECT_EQ(filer->rdString(), OdString(u"name"));
    EXPECT_THROW(filer->rdInt16(), OdError);
}

} // namespace
