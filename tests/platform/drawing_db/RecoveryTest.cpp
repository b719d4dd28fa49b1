/*
 * Feeds damaged or incomplete DXF bytes to plain reading, which throws OdError on input it
 * refuses, and to recovery, which keeps what it can and notes the damage in an OdDbAuditInfo.
 * Tests build their bytes by writing a small drawing out and spoiling it, or spell out a bare
 * ENTITIES section, then wrap them in a memory stream for the host services. Checks count the
 * surviving entities and the audit's errors or fixes, and some write the result out again to show
 * it is usable.
 */
#include "DrawingTestSupport.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbAuditInfo.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbComplexPolyline.h"

namespace {
OdMemoryStreamPtr streamOf(const QByteArray& bytes)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    stream->putBytes(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position at the end of the bytes; without the rewind a reader would find
    // nothing left to read.
    stream->rewind();
    return stream;
}

std::size_t circlesIn(OdDbDatabase* db)
{
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    std::size_t n = 0;
    // The cast yields null for an entity of another class, so lines or polylines add 0 to the
    // count.
    for (OdDbObjectId id : ms->entityIds())
        n += OdDbCircle::cast(id.openObject()).isNull() ? 0 : 1;
    return n;
}
} // namespace

class RecoveryTest : public DrawingTest
{
protected:
    // Circle i sits at (i, 0, 0) with radius 1 + i, so each radius in the written DXF is different
    // and can be searched for: with count 5 the radii run from 1 to 5, and the third circle has 3.
    QByteArray drawingWithCircles(int count)
    {
        OdDbDatabasePtr db = newDrawing();
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < count; ++i) {
            OdDbCirclePtr c = OdDbCircle::createObject();
            c->setCenter(OdGePoint3d(i, 0, 0));
            c->setRadius(1.0 + i);
            ms->appendOdDbEntity(c);
        }
        return dxfOf(db);
    }
};

// A value that does not read costs the value, not its object: recovery reads
// it as far as it reads (here nothing, so 0) and reports it.
TEST_F(RecoveryTest, DamagedValueIsRepairedAndItsObjectKept)
{
    QByteArray dxf = drawingWithCircles(5);
    // Spoil the radius of the third circle.
    const qsizetype third = dxf.indexOf(" 40\r\n3.0\r\n");
    // indexOf gives -1 when the text is missing, so a change in how numbers are written stops the
    // test here instead of spoiling the wrong place.
    ASSERT_GT(third, 0);
    // Both texts are 10 bytes long (3 + 2 + 3 + 2), so just the value changes and the pairing of
    // codes and values stays intact.
    dxf.replace(third, 10, " 40\r\nxyz\r\n");

    EXPECT_THROW(readDxf(dxf), OdError);

    OdDbAuditInfo audit;
    OdDbDatabasePtr db = services.recoverFile(streamOf(dxf).get(), &audit);
    EXPECT_EQ(circlesIn(db), 5u);
    EXPECT_GE(audit.numErrors(), 1);
    ASSERT_FALSE(audit.lines().empty());
    EXPECT_TRUE(audit.lines().front().toQString().contains(u"xyz in CIRCLE"))
        << audit.lines().front().toQString().toStdString();
    // What was recovered writes and reads back normally.
    EXPECT_EQ(circlesIn(readDxf(dxfOf(db))), 5u);
}

TEST_F(RecoveryTest, DuplicateHandleGetsANewOneInRecovery)
{
    const QByteArray dxf("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n5\n2A\n8\n0\n10\n1\n20\n1\n40\n2\n"
                         "0\nCIRCLE\n5\n2A\n8\n0\n10\n5\n20\n5\n40\n3\n0\nENDSEC\n0\nEOF\n");
    OdDbAuditInfo audit;
    OdDbDatabasePtr db = services.recoverFile(streamOf(dxf).get(), &audit);
    EXPECT_EQ(circlesIn(db), 2u);
    // Exactly one fix: the first circle keeps 2A, and the absent header and tables are not counted
    // as fixes.
    EXPECT_EQ(audit.numFixes(), 1);
}

TEST_F(RecoveryTest, BrokenSequencesAreClosedOrDroppedAndReported)
{
    // A polyline cut off by a line, and an attribute that follows nothing.
    const QByteArray dxf("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\n0\n70\n1\n0\nVERTEX\n8\n0\n10\n1\n20\n1\n"
                         "0\nVERTEX\n8\n0\n10\n2\n20\n1\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                         "0\nATTRIB\n8\n0\n2\nNO\n1\nA\n0\nENDSEC\n0\nEOF\n");
    OdDbAuditInfo audit;
    OdDbDatabasePtr db = services.recoverFile(streamOf(dxf).get(), &audit);
    // One fix closes the polyline, which has no SEQEND before the LINE, and one drops the ATTRIB,
    // leaving the polyline and the line as the two entities.
    EXPECT_EQ(audit.numFixes(), 2);
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    ASSERT_EQ(ms->entityIds().size(), 2u);
    OdDbComplexPolylinePtr polyline = OdDbComplexPolyline::cast(ms->entityIds().front().openObject());
    ASSERT_FALSE(polyline.isNull());
    EXPECT_EQ(polyline->vertexIds().size(), 2u);
    // The repaired polyline writes out whole and reads back the same.
    const QByteArray written = dxfOf(db);
    EXPECT_EQ(dxfOf(readDxf(written)), written);
}

TEST_F(RecoveryTest, NothingUsableIs77AndDwgIsStillRefused)
{
    try {
        services.recoverFile(streamOf(QByteArray("no drawing here\n")).get());
        // Reached when nothing was thrown; FAIL returns from the test at once, and an exception
        // other than OdError passes the handler and fails the test too.
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eDwgNotRecoverable);
    }
    try {
        services.recoverFile(streamOf(QByteArray("AC1018 and then binary")).get());
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidDwgVersion);
    }
}

TEST_F(RecoveryTest, ReadingReportsProgressThroughTheHostsMeter)
{
    struct CountingMeter : OdDbHostAppProgressMeter
    {
        void start(const OdString& text) override
        {
            ++starts;
            startText = text;
        }
        void stop() override { ++stops; }
        void meterProgress() override { ++steps; }
        void setLimit(int max) override { limit = max; }
        int starts = 0, stops = 0, steps = 0, limit = 0;
        OdString startText;
    };
    class MeteredServices : public OdDbHostAppServices
    {
    public:
        OdDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
        // The meter is a member of the services, so giving it back is counted and nothing is
        // deleted. The counts run on over both reads below, which is why the second expects 2.
        void releaseProgressMeter(OdDbHostAppProgressMeter*) override { ++released; }
        CountingMeter meter;
        int released = 0;
    };
    OdStaticRxObject<MeteredServices> metered;
    metered.readFile(streamOf(drawingWithCircles(50)).get());
    EXPECT_EQ(metered.meter.starts, 1);
    EXPECT_EQ(metered.meter.stops, 1);
    EXPECT_EQ(metered.released, 1);
    EXPECT_GT(metered.meter.steps, 0);
    EXPECT_LE(metered.meter.steps, metered.meter.limit);

    // A failed read still stops and gives back the meter.
    EXPECT_THROW(metered.readFile(streamOf(QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n")).get()), OdError);
    EXPECT_EQ(metered.meter.stops, 2);
    EXPECT_EQ(metered.released, 2);
}

TEST_F(RecoveryTest, DamagedCopiesNeverCrashReadingOrRecovery)
{
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < 20; ++i) {
        OdDbCirclePtr c = OdDbCircle::createObject();
        c->setCenter(OdGePoint3d(i, i, 0));
        ms->appendOdDbEntity(c);
    }
    const QByteArray original = dxfOf(db);
    // A fixed sequence of damages: bytes changed, lines dropped, lines
    // duplicated, so every run tries the same copies.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The shift drops the low bits, which repeat soonest in such a generator. The
        // first call leaves seed at 87628868 and returns 342300.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int read = 0, recovered = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = original;
        const int kind = round % 3;
        for (int k = 0; k < 3; ++k) {
            const qsizetype at = static_cast<qsizetype>(next() % static_cast<std::uint32_t>(damaged.size()));
            if (kind == 0) {
                // The mask keeps the byte within 0 to 127, so it may become a line break or a
                // zero, or stay as it was.
                damaged[at] = static_cast<char>(next() & 0x7F);
            } else {
                const qsizetype lineEnd = damaged.indexOf('\n', at);
                if (lineEnd < 0)
                    continue;
                const qsizetype nextEnd = damaged.indexOf('\n', lineEnd + 1);
                if (nextEnd < 0)
                    continue;
                // Takes the line after the one hit, with its line feed. In "a\nb\nc\n" with at =
                // 0, lineEnd is 1 and nextEnd is 3, so line is "b\n". DXF alternates code and
                // value lines, so dropping or doubling one shifts the pairing of those that
                // follow.
                const QByteArray line = damaged.mid(lineEnd + 1, nextEnd - lineEnd);
                if (kind == 1)
                    damaged.remove(lineEnd + 1, line.size());
                else
                    damaged.insert(lineEnd + 1, line);
            }
        }
        try {
            readDxf(damaged);
            ++read;
        } catch (const OdError&) {
        }
        // A separate try, so recovery also runs on copies that plain reading refused. Exceptions
        // other than OdError are not caught and fail the test.
        try {
            OdDbAuditInfo audit;
            OdDbDatabasePtr copy = services.recoverFile(streamOf(damaged).get(), &audit);
            dxfOf(copy); // what recovery keeps can be written
            ++recovered;
        } catch (const OdError&) {
        }
    }
    EXPECT_GE(recovered, read); // recovery reads at least what plain reading does
}
