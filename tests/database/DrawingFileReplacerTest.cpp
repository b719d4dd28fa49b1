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

// A folder of its own, where the drawing is "plan.dxf".
class DrawingFileReplacerTest : public ::testing::Test
{
protected:
    // Saves `contents` over `target` as a save does: begun, the new bytes
    // written, committed; false where a step fails.
    static bool Replace(const QString& target, const QByteArray& contents, bool keepBackup)
    {
        DrawingFileReplacer replacer(target);
        if (!replacer.Begin())
            return false;
        WriteAll(replacer.TemporaryPath(), contents);
        return replacer.Commit(keepBackup);
    }

    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dxf");
};

TEST_F(DrawingFileReplacerTest, BackupNameDropsOnlyTheLastSuffix)
{
    const struct
    {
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

TEST_F(DrawingFileReplacerTest, ReplacingKeepsThePreviousBytesAsBackup)
{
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

TEST_F(DrawingFileReplacerTest, NoBackupLeavesOnlyTheNewFile)
{
    WriteAll(plan, "old");
    ASSERT_TRUE(Replace(plan, "new", false));
    EXPECT_EQ(ReadAll(plan), "new");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
}

// A drawing named as its own backup name gets the new bytes: the previous
// ones have nowhere to go but over them, so they are not kept.
TEST_F(DrawingFileReplacerTest, ADrawingNamedAsItsBackupIsReplacedWithoutOne)
{
    const QString named = dir.filePath("plan.bak");
    WriteAll(named, "old");
    EXPECT_TRUE(DrawingFileReplacer::IsItsOwnBackup(named));
    EXPECT_FALSE(DrawingFileReplacer::IsItsOwnBackup(plan));
    ASSERT_TRUE(Replace(named, "new", true));
    EXPECT_EQ(ReadAll(named), "new");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.bak"}));
}

TEST_F(DrawingFileReplacerTest, NewFileGetsThePreviousPermissions)
{
    WriteAll(plan, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(plan).constData(), 0640), 0);
    ASSERT_TRUE(Replace(plan, "new", true));
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(plan).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DrawingFileReplacerTest, AbortAndDestructionLeaveTheTargetAndNoTemporaryFile)
{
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

TEST_F(DrawingFileReplacerTest, ASaveRemovesWhatKilledSavesOfTheSameDrawingLeftAndNothingElse)
{
    WriteAll(plan, "old");
    // What saves killed half-way leave: the temporary file and the staged backup.
    WriteAll(dir.filePath("plan.dxf.a1B2c3.tmp"), "torn");
    WriteAll(dir.filePath("plan.dxf.Zz9Yy8.bak.tmp"), "old");
    // Files that only look alike, and files of other drawings, stay.
    const QStringList kept = {"other.dxf.a1B2c3.tmp", "plan.dxf.a1B2c.tmp", "plan.dxf.abcdef.bak", "plan.dxf.note.tmp",
                              "xplan.dxf.a1B2c3.tmp"};
    for (const QString& name : kept)
        WriteAll(dir.filePath(name), "keep");
    ASSERT_EQ(
        ::symlink(qPrintable(dir.filePath("other.dxf.a1B2c3.tmp")), qPrintable(dir.filePath("plan.dxf.link00.tmp"))),
        0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("plan.dxf.folder.tmp"));

    ASSERT_TRUE(Replace(plan, "new", true));

    QStringList expected = kept + QStringList{"plan.bak", "plan.dxf", "plan.dxf.link00.tmp"};
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath("plan.dxf.folder.tmp")).isDir());
    EXPECT_EQ(ReadAll(plan), "new");
}

TEST_F(DrawingFileReplacerTest, ReadOnlyFolderFailsAndTouchesNothing)
{
    WriteAll(plan, "old");
    // Marked read-only for everybody: refused whatever rights the test runs with.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    DrawingFileReplacer replacer(plan);
    EXPECT_FALSE(replacer.Begin());
    EXPECT_TRUE(replacer.ErrorString().contains("read-only")) << replacer.ErrorString().toStdString();
    EXPECT_FALSE(replacer.Commit(true));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(ReadAll(plan), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
}

TEST_F(DrawingFileReplacerTest, FolderThatCannotTakeFilesFails)
{
    DrawingFileReplacer replacer(dir.filePath("missing/plan.dxf"));
    EXPECT_FALSE(replacer.Begin());
    EXPECT_TRUE(replacer.ErrorString().contains("missing/plan.dxf"));
    EXPECT_FALSE(replacer.Commit(true));
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

TEST_F(DrawingFileReplacerTest, TargetThatIsAFolderIsRefused)
{
    ASSERT_TRUE(QDir().mkdir(plan));
    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    EXPECT_FALSE(replacer.Commit(true));
    EXPECT_TRUE(QFileInfo(plan).isDir());
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

TEST_F(DrawingFileReplacerTest, ReadOnlyTargetIsRefusedBeforeAnythingIsWritten)
{
    WriteAll(plan, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(plan).constData(), 0444), 0);
    DrawingFileReplacer replacer(plan);
    EXPECT_FALSE(replacer.Begin());
    EXPECT_TRUE(replacer.ErrorString().contains(plan + " is read-only")) << replacer.ErrorString().toStdString();
    EXPECT_EQ(ReadAll(plan), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
}

// A drawing reached through links: the file they name gets the new drawing
// and the backup beside it; the links stay links, one of them dangling.
TEST_F(DrawingFileReplacerTest, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("work") && QDir(dir.path()).mkpath("shared"));
    const QString shared = dir.filePath("shared/plan.dxf");
    const QString link = dir.filePath("work/plan.dxf");
    const QString chain = dir.filePath("work/chain.dxf");
    WriteAll(shared, "old");
    ASSERT_TRUE(QFile::link("../shared/plan.dxf", link));
    ASSERT_TRUE(QFile::link("plan.dxf", chain)); // a link to the link
    const QString dangling = dir.filePath("work/new.dxf");
    ASSERT_TRUE(QFile::link("../shared/new.dxf", dangling));

    struct Case
    {
        QString through;
        QString file;
        const char* contents;
    } cases[] = {{link, shared, "new"}, {chain, shared, "newer"}, {dangling, dir.filePath("shared/new.dxf"), "first"}};
    for (const Case& c : cases) {
        DrawingFileReplacer replacer(c.through);
        EXPECT_EQ(replacer.TargetPath(), c.file);
        ASSERT_TRUE(replacer.Begin());
        EXPECT_EQ(QFileInfo(replacer.TemporaryPath()).absolutePath(), dir.filePath("shared"));
        WriteAll(replacer.TemporaryPath(), c.contents);
        ASSERT_TRUE(replacer.Commit(true)) << replacer.ErrorString().toStdString();
        EXPECT_TRUE(QFileInfo(c.through).isSymLink()) << c.through.toStdString();
        EXPECT_EQ(ReadAll(c.through), c.contents);
    }
    EXPECT_EQ(ReadAll(dir.filePath("shared/plan.bak")), "new");
    EXPECT_FALSE(QFileInfo(dir.filePath("shared/plan.bak")).isSymLink());
    EXPECT_EQ(Entries(dir.filePath("work")), QStringList({"chain.dxf", "new.dxf", "plan.dxf"}));
    EXPECT_EQ(Entries(dir.filePath("shared")), QStringList({"new.dxf", "plan.bak", "plan.dxf"}));
}

// The backup is a file of its own from the moment it appears: were it a
// second name of the drawing's file, a kill in between would leave the two as
// one, and writing one would change the other. Between the two steps a kill
// could land on, the drawing already holds the new bytes, the previous ones
// wait whole under a temporary name and the older backup is untouched.
TEST_F(DrawingFileReplacerTest, BackupNeverSharesTheDrawingsFile)
{
    const QString backup = dir.filePath("plan.bak");
    WriteAll(plan, "old");
    WriteAll(backup, "older");
    struct stat before
    {};
    ASSERT_EQ(::stat(QFile::encodeName(plan).constData(), &before), 0);
    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    bool observed = false;
    replacer.SetBetweenStepsObserver([&] {
        observed = true;
        for (const QString& name : Entries(dir.path())) {
            struct stat st
            {};
            ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_nlink, 1u) << name.toStdString();
        }
        EXPECT_EQ(ReadAll(plan), "new");
        EXPECT_EQ(ReadAll(backup), "older");
        EXPECT_EQ(ReadAll(replacer.TemporaryPath()), "old");
    });
    ASSERT_TRUE(replacer.Commit(true));
    EXPECT_TRUE(observed);
    EXPECT_EQ(ReadAll(plan), "new");
    EXPECT_EQ(ReadAll(backup), "old");
    // The backup is the previous file itself, not a copy of it.
    struct stat kept
    {};
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.bak", "plan.dxf"}));
}

// A backup name that cannot be taken (a folder holds it) fails the save as a
// whole: the drawing keeps its previous bytes and nothing else is left.
TEST_F(DrawingFileReplacerTest, BackupThatCannotBeKeptLeavesThePreviousDrawing)
{
    WriteAll(plan, "old");
    ASSERT_TRUE(QDir(dir.path()).mkdir("plan.bak"));
    WriteAll(dir.filePath("plan.bak/inside"), "x");
    DrawingFileReplacer replacer(plan);
    ASSERT_TRUE(replacer.Begin());
    WriteAll(replacer.TemporaryPath(), "new");
    EXPECT_FALSE(replacer.Commit(true));
    EXPECT_TRUE(replacer.ErrorString().contains("plan.bak")) << replacer.ErrorString().toStdString();
    EXPECT_EQ(ReadAll(plan), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList({"plan.dxf"}));
    EXPECT_EQ(ReadAll(dir.filePath("plan.bak/inside")), "x");
}

} // namespace
