#include "tests/support/FileContents.h"
#include "database/DrawingFileReplacer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(DrawingFileReplacerTest, BackupNameDropsOnlyTheLastSuffix)
{
    QTemporaryDir dir;
    const struct {
        const char* target;
        const char* backup;
    } cases[] = {
        {"plan.rev.dwg", "plan.rev.bak"},
        {"plan", "plan.bak"},
        {"plan.dxf", "plan.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingFileReplacer::BackupPathFor(dir.filePath(c.target)), dir.filePath(c.backup)) << c.target;
    }
    // A folder that does not exist cannot be made canonical: its absolute form serves.
    EXPECT_EQ(DrawingFileReplacer::BackupPathFor("/no/such/folder/a.dwg"), "/no/such/folder/a.bak");
}

TEST(DrawingFileReplacerTest, ReplacingKeepsThePreviousBytesAsBackup)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    WriteAll(plan, "old drawing");
    WriteAll(dir.filePath("plan.bak"), "older backup");

    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    EXPECT_EQ(QFileInfo(replacer.TemporaryPath()).absolutePath(), dir.path());
    WriteAll(replacer.TemporaryPath(), "new drawing");
    ASSERT_TRUE(replacer.Commit(true)) << replacer.ErrorString().toStdString();

    EXPECT_EQ(ReadAll(plan), "new drawing");
    EXPECT_EQ(ReadAll(dir.filePath("plan.bak")), "old drawing");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.bak", "plan.dxf"}));
}

TEST(DrawingFileReplacerTest, NoBackupLeavesOnlyTheNewFile)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    WriteAll(plan, "old");
    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    ASSERT_TRUE(replacer.Commit(false));
    EXPECT_EQ(ReadAll(plan), "new");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
}

TEST(DrawingFileReplacerTest, NewFileGetsThePreviousPermissions)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    WriteAll(plan, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(plan).constData(), 0640), 0);
    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    ASSERT_TRUE(replacer.Commit(true));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(plan).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(DrawingFileReplacerTest, AbortAndDestructionLeaveTheTargetAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    WriteAll(plan, "old");
    {
        DrawingFileReplacer replacer(plan);
        ASSERT_TRUE(replacer.Begin());
        WriteAll(replacer.TemporaryPath(), "half a dra");
        // no commit: the writer failed midway
    }
    EXPECT_EQ(ReadAll(plan), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
}

TEST(DrawingFileReplacerTest, ASaveRemovesWhatKilledSavesOfTheSameDrawingLeftAndNothingElse)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    WriteAll(plan, "old");
    // What saves killed half-way leave: the temporary file and the staged backup.
    WriteAll(dir.filePath("plan.dxf.a1B2c3.tmp"), "torn");
    WriteAll(dir.filePath("plan.dxf.Zz9Yy8.bak.tmp"), "old");
    // Files that only look alike, and files of other drawings, stay.
    const QStringList kept = {"other.dxf.a1B2c3.tmp", "plan.dxf.a1B2c.tmp", "plan.dxf.abcdef.bak",
                              "plan.dxf.note.tmp", "xplan.dxf.a1B2c3.tmp"};
    for (const QString& name : kept)
        WriteAll(dir.filePath(name), "keep");
    ASSERT_EQ(::symlink(qPrintable(dir.filePath("other.dxf.a1B2c3.tmp")), qPrintable(dir.filePath("plan.dxf.link00.tmp"))), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("plan.dxf.folder.tmp"));

    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    ASSERT_TRUE(replacer.Commit(true));

    QStringList expected = kept + QStringList{"plan.bak", "plan.dxf", "plan.dxf.link00.tmp"};
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath("plan.dxf.folder.tmp")).isDir());
    EXPECT_EQ(ReadAll(plan), "new");
}

TEST(DrawingFileReplacerTest, ReadOnlyFolderFailsAndTouchesNothing)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    WriteAll(plan, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    if (::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0) {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    DrawingFileReplacer replacer(plan);
    EXPECT_FALSE(replacer.Begin());
    EXPECT_FALSE(replacer.ErrorString().isEmpty());
    EXPECT_FALSE(replacer.Commit(true));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(ReadAll(plan), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
}

TEST(DrawingFileReplacerTest, FolderThatCannotTakeFilesFails)
{
    QTemporaryDir dir;
    DrawingFileReplacer replacer(dir.filePath("missing/plan.dxf"));
    EXPECT_FALSE(replacer.Begin());
    EXPECT_TRUE(replacer.ErrorString().contains("missing/plan.dxf"));
    EXPECT_FALSE(replacer.Commit(true));
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

TEST(DrawingFileReplacerTest, TargetThatIsAFolderIsRefused)
{
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
    ASSERT_TRUE(QDir().mkdir(plan));
    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    EXPECT_FALSE(replacer.Commit(true));
    EXPECT_TRUE(QFileInfo(plan).isDir());
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

} // namespace
