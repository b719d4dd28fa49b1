#include "platform/render/CZrDriverBlacklist.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DriverBlacklist, NoDriverIsListedAndTheInformationFileIsWrittenWhole)
{
    QTemporaryDir folder;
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
