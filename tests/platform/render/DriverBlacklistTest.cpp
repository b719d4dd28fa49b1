/*
 * Checks that a run on the offscreen platform reports no listed driver, and that the information
 * file is rewritten only if its bytes would differ. Each test has its own temporary folder, so
 * nothing left by an earlier run can decide the result. The file is read only after a
 * WriteGLInfoFile(true) that succeeded.
 */
#include "platform/render/CZrDriverBlacklist.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(DriverBlacklist, NoDriverIsListedAndTheInformationFileIsWrittenWhole)
{
    QTemporaryDir folder;
    // Nothing has created "data" yet, while the next test passes a folder that exists.
    CZrDriverBlacklist blacklist(folder.filePath(QStringLiteral("data")));
    EXPECT_FALSE(blacklist.IsDriverBlackListed());
    EXPECT_TRUE(blacklist.GetBlackListedDriverInfo().isEmpty());
    EXPECT_FALSE(blacklist.IsBackBufferProblem());
    EXPECT_FALSE(blacklist.IsIntelProblem());

    ASSERT_TRUE(blacklist.WriteGLInfoFile(true));
    QFile info(blacklist.InfoFilePath());
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    EXPECT_TRUE(text.startsWith("System: ")) << text.constData();
    EXPECT_TRUE(text.contains("Display platform: offscreen")) << text.constData();
    EXPECT_TRUE(blacklist.WaitForGLInfoFileReady());
}

TEST(DriverBlacklist, TheInformationFileIsReplacedOnlyWhenWhatItSaysChanges)
{
    QTemporaryDir folder;
    CZrDriverBlacklist blacklist(folder.path());
    ASSERT_TRUE(blacklist.WriteGLInfoFile(true));
    const QString path = blacklist.InfoFilePath();
    const QByteArray written = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // A failed stat gives 0, which the ASSERT_NE below rejects; otherwise two failures would
    // compare as equal.
    const auto inodeOf = [](const QString& file) {
        struct stat info
        {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t inode = inodeOf(path);
    ASSERT_NE(inode, ino_t(0));

    // The same information again: the very file stays (a replacement is a new file).
    ASSERT_TRUE(blacklist.WriteGLInfoFile(true));
    EXPECT_EQ(inodeOf(path), inode);

    // A file from another system (or cut short) is replaced whole.
    for (const QByteArray& stale : {QByteArray("System: elsewhere\n"), written.left(written.size() - 1)}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stale);
        // Closing flushes QFile's buffer, so the next write finds the stale bytes on disk.
        file.close();
        ASSERT_TRUE(blacklist.WriteGLInfoFile(true));
        QFile now(path);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        // Equality with the first write means the text must not vary between calls, as a time
        // would.
        EXPECT_EQ(now.readAll(), written);
    }
}
