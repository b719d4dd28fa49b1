/*
 * Covers what a file data object knows about its drawing: the type taken from its name, what a
 * copy carries over, the automatic name, and the lock. Locks are tested with two objects on one
 * real temporary file, handing the lock from one to the other, so the order of the calls matters.
 */
#include "platform/kernel/CZrFileData.h"
#include "tests/support/FileContents.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(CZrFileData, TypeFollowsTheExtension)
{
    // Case is ignored, two extensions may share a type, and only the last path part counts:
    // "/d.dwg/a" has its dot in the folder name and so has no type.
    const std::pair<const char16_t*, CZrFileData::FileType> cases[] = {
        {u"/d/a.dwg", CZrFileData::kDWG}, {u"/d/a.DXF", CZrFileData::kDXF},  {u"a.dxb", CZrFileData::kDXB},
        {u"a.vkr", CZrFileData::kVKR},    {u"a.qcd", CZrFileData::kVKR},     {u"a.dwf", CZrFileData::kDWF},
        {u"a.dwt", CZrFileData::kDWT},    {u"a.shp", CZrFileData::kSHP},     {u"", CZrFileData::kNone},
        {u"a.txt", CZrFileData::kNone},   {u"/d.dwg/a", CZrFileData::kNone},
    };
    for (auto [name, type] : cases)
        EXPECT_EQ(CZrFileData::Create(name)->GetFileType(), type) << CZrString(name).ansi_str();
}

TEST(CZrFileData, CopyAndAutomaticNames)
{
    auto source = CZrFileData::Create(u"/d/plan.dxf");
    source->SetVersion(29);
    source->SetVkrVersion(CZrFileData::VkrVersion(17));
    source->SetReadOnly(true);

    auto copy = CZrFileData::Create(u"");
    // The default is checked before copying, so the 17 seen later can only have come from
    // CopyFrom.
    EXPECT_EQ(copy->GetVkrVersion(), CZrFileData::kVkrVersionDefault);
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetFileName(), CZrString(u"/d/plan.dxf"));
    EXPECT_EQ(copy->GetFileType(), CZrFileData::kDXF);
    EXPECT_EQ(copy->GetVersion(), 29);
    EXPECT_EQ(copy->GetVkrVersion(), 17);
    EXPECT_FALSE(copy->IsReadOnly()) << "the read-only mark is not copied";

    auto first = CZrFileData::Create(u"");
    auto second = CZrFileData::Create(u"");
    // Asking for the name also stores it: afterwards the object has this file name, the DXF type
    // and the automatic mark, until SetFileName replaces the name.
    const CZrString a = first->GetAutoName();
    const CZrString b = second->GetAutoName();
    EXPECT_NE(a, b) << "automatic names are numbered per run";
    EXPECT_EQ(a.left(7), CZrString(u"Drawing"));
    EXPECT_EQ(a.right(4), CZrString(u".dxf")) << "a format this program writes";
    EXPECT_EQ(first->GetFileType(), CZrFileData::kDXF);
    EXPECT_TRUE(first->IsAutoNamed());
    EXPECT_EQ(first->GetFileName(), a);
    first->SetFileName(u"/d/named.dwg");
    EXPECT_FALSE(first->IsAutoNamed());
}

TEST(CZrFileData, LockIsSeenByAnotherSession)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plan.dxf");
    // A fatal assertion inside a helper leaves only the helper; this wrapper stops the test too,
    // since the locks below need the file to exist.
    ASSERT_NO_FATAL_FAILURE(WriteAll(path, "0\nEOF\n"));

    auto mine = CZrFileData::Create(CZrString(path));
    // A second object on the same path plays the other session, so a lock has to be told apart by
    // object and not merely by process.
    auto other = CZrFileData::Create(CZrString(path));
    EXPECT_FALSE(other->IsLockedElsewhere());
    EXPECT_TRUE(mine->Lock(true));
    EXPECT_TRUE(mine->IsLocked());
    EXPECT_FALSE(mine->IsLockedElsewhere()) << "our own lock is not someone else's";
    EXPECT_TRUE(other->IsLockedElsewhere());
    EXPECT_FALSE(other->Lock(true));

    EXPECT_TRUE(mine->Lock(false));
    EXPECT_FALSE(mine->IsLocked());
    EXPECT_FALSE(other->IsLockedElsewhere());
    // This lock is kept on purpose: the link check below needs the file to be held by someone.
    EXPECT_TRUE(other->Lock(true));

    // A drawing reached through a link is the same file.
    const QString link = dir.filePath("link.dxf");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(CZrFileData::Create(CZrString(link))->IsLockedElsewhere());

    // Locking needs an existing file; a missing one is refused, and it does not count as locked by
    // others either.
    auto missing = CZrFileData::Create(CZrString(dir.filePath("missing.dxf")));
    EXPECT_FALSE(missing->Lock(true));
    EXPECT_FALSE(missing->IsLockedElsewhere());
    EXPECT_FALSE(CZrFileData::Create(CZrString(dir.path()))->Lock(true)) << "a folder is no drawing";
}

} // namespace
