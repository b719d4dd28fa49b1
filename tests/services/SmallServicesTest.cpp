// Temporary files, the program's version text and drawing-type recognition.
#include "services/DrawingTypeRecognition.h"
#include "services/HeldTemporaryFile.h"
#include "services/ProgramVersion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(HeldTemporaryFile, ASecondFileReplacesTheFirstAndTheLastGoesWithTheHolder)
{
    QTemporaryDir folder;
    // Declared outside the inner block so that the names outlive the holder and the files can be
    // looked for after its destruction.
    QString first, second;
    {
        HeldTemporaryFile held;
        held.CreateTempFile(folder.path());
        first = held.HeldFileName();
        ASSERT_TRUE(held.IsOpen());
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_TRUE(first.endsWith(QStringLiteral(".tmp")));
        EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(folder.path()).absolutePath());

        held.CreateTempFile(folder.path());
        second = held.HeldFileName();
        EXPECT_FALSE(QFile::exists(first));
        EXPECT_TRUE(QFile::exists(second));
    }
    EXPECT_FALSE(QFile::exists(second));
}

TEST(HeldTemporaryFile, ThePrivateFolderIsTheOwnersAlone)
{
    HeldTemporaryFile held;
    const QString folder = held.PrivateFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
    // All the group and other bits are masked out together and must be zero; what the owner may do
    // is not compared.
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther |
                   QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // An empty folder name makes the holder use its private folder.
    held.CreateTempFile(QString());
    EXPECT_TRUE(held.HeldFileName().startsWith(folder));

    HeldTemporaryFile unopenable;
    // A folder that does not exist raises nothing; the failure shows only in IsOpen, so callers
    // have to ask.
    unopenable.CreateTempFile(QStringLiteral("/nonexistent-folder-for-test"));
    EXPECT_FALSE(unopenable.IsOpen());
}

TEST(ProgramVersion, ProductVersionTexts)
{
    int major = -1, minor = -1, build = -1;
    // The year is shortened to its last two digits, 2026 to 26. Each output pointer may be null,
    // as the last call of this group shows.
    EXPECT_TRUE(ParseProductVersion(QStringLiteral("2026.3.7"), &major, &minor, &build));
    EXPECT_EQ(major, 26);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(build, 7);
    EXPECT_TRUE(ParseProductVersion(QStringLiteral("2026.3.7"), nullptr, nullptr, nullptr));

    // Four parts or an empty text are refused, and the caller's variable keeps its -1.
    major = -1;
    EXPECT_FALSE(ParseProductVersion(QStringLiteral("2026.3.7.1"), &major, nullptr, nullptr));
    EXPECT_FALSE(ParseProductVersion(QString(), &major, nullptr, nullptr));
    EXPECT_EQ(major, -1);

    // The build number is padded to three digits, 7 to 007. A first text with four parts is
    // refused and the second is used instead, giving 20.1.100. In the last case the unreadable
    // middle part becomes 0 and no fallback is needed.
    EXPECT_EQ(VersionStringFrom(QStringLiteral("2026.3.7"), QStringLiteral("2020.1.100")), QStringLiteral("26.3.007"));
    EXPECT_EQ(VersionStringFrom(QStringLiteral("1.2.3.4"), QStringLiteral("2020.1.100")), QStringLiteral("20.1.100"));
    EXPECT_EQ(VersionStringFrom(QStringLiteral("2026.x.12"), QString()), QStringLiteral("26.0.012"));
}

TEST(DrawingTypeRecognition, FromTheLettersAndDigitsOfTheFirstHundredBytes)
{
    // The explicit length 9 keeps the three zero bytes after AC1032 in the first case. In the last
    // one the mark starts at offset 120, past the part that is looked at.
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray("AC1032\0\0\0", 9), "dwg"},
        {QByteArray("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  1\r\nAC1032\r\n"), "dxf"},
        {QByteArray("(DWF V06.00)"), "dwf"},
        {QByteArray("xx ZEMB 01"), "vkr"},
        {QByteArray("hello world"), ""},
        {QByteArray(120, ' ') + "AC1015", ""}, // beyond the first hundred bytes
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(RecogniseDrawingTypeFromBytes(bytes), QString::fromUtf8(expected)) << bytes.constData();

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("x.bin"));
    EXPECT_EQ(RecogniseDrawingType(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lower case on purpose: the mark is recognised whatever its case.
    file.write("ac1018");
    // Closing flushes the buffered bytes, so that the recogniser finds them when it opens the file
    // by its path.
    file.close();
    EXPECT_EQ(RecogniseDrawingType(path), QStringLiteral("dwg"));
}

} // namespace
