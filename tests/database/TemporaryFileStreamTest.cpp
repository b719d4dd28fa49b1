#include "tests/support/FileContents.h"
#include "database/TemporaryFileStream.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

OdSmartPtr<TemporaryFileStream> NewStream()
{
    return OdRxObjectImpl<TemporaryFileStream>::createObject();
}

// The file holds exactly what was written, whatever it held before: a left
// over tail would be read back as part of the drawing.
TEST(TemporaryFileStreamTest, TheFileHoldsExactlyTheWrittenBytes)
{
    QTemporaryDir dir;
    for (const QByteArray& before : {QByteArray(), QByteArray("a much longer previous content of the file")}) {
        const QString path = dir.filePath("plan.dxf.abc123.tmp");
        WriteAll(path, before);
        auto stream = NewStream();
        stream->open(path);
        stream->putBytes("0\nSECTION\n", 10);
        stream->putBytes("0\nEOF\n", 6);
        EXPECT_EQ(stream->tell(), 16u);
        stream->close();
        EXPECT_EQ(ReadAll(path), QByteArray("0\nSECTION\n0\nEOF\n")) << before.size();
    }
}

// A large drawing's bytes are handed to the disk every few megabytes while
// the rest is still written: the file holds every piece in its place.
TEST(TemporaryFileStreamTest, ALargeFileHandedToTheDiskAsItIsWrittenHoldsEveryPiece)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.dxf.def456.tmp");
    WriteAll(path, QByteArray());
    QByteArray expected;
    auto stream = NewStream();
    stream->open(path);
    for (int i = 0; expected.size() < 9 * 1024 * 1024 + 5; ++i) {
        const QByteArray piece(64 * 1024 + i % 7, char('a' + i % 26));
        stream->putBytes(piece.constData(), static_cast<std::uint32_t>(piece.size()));
        expected += piece;
    }
    stream->close();
    EXPECT_TRUE(ReadAll(path) == expected);
}

// The stream never makes a file of its own: its caller created the one it
// may write, under a name nobody else uses.
TEST(TemporaryFileStreamTest, AMissingFileIsRefusedAndNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.tmp");
    auto stream = NewStream();
    EXPECT_THROW(stream->open(path), OdError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(stream->putBytes("x", 1), OdError);
}

// A device that takes no more bytes fails the write, never a save reported
// as done (/dev/full answers every write with "no space left").
TEST(TemporaryFileStreamTest, AWriteTheDeviceRefusesThrows)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    auto stream = NewStream();
    stream->open("/dev/full");
    EXPECT_THROW(stream->putBytes("0\nEOF\n", 6), OdError);
}

} // namespace
