/*
 * Exercises a settings store that keeps grouped keys and their values in an XML file, working
 * inside a temporary folder. The cases open a store, change it in memory, let Sync or the
 * destructor write the file, and then look at the result through ReadKeys, ReadBytes or a freshly
 * opened store. Where two stores share one file they act as two running instances, so the order of
 * the Open, SetValue and Sync calls decides what the file must hold. Messages from the stores
 * gather in one recorder, whose count shows whether a failure was reported and how often. Further
 * cases cover typed reads, result buffers and the choice of the file's path.
 */
#include "profiles/CZrSettingsImpl.h"

#include "profiles/ProfileFolders.h"
#include "platform/kernel/CZrUtils.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

#include <sys/file.h>

namespace {

// googletest builds a new fixture object for each test, so no file or message carries over from
// one to the next. The stores are locals of the test bodies and end before the fixture's members
// do, which matters because a store may still write its file when it is destroyed.
class SettingsStore : public ::testing::Test
{
protected:
    QString FilePath(const QString& name = QStringLiteral("settings.xml")) const { return m_dir.filePath(name); }
    // The file need not exist yet. Calling this twice with one name gives two independent stores
    // on the same file. The recorder is not cleared in between, so message counts add up over the
    // stores of one test.
    std::unique_ptr<CZrSettingsImpl> Open(const QString& name = QStringLiteral("settings.xml"))
    {
        return CZrSettingsImpl::OnFile(FilePath(name), &m_messages);
    }

    // Removes the folder and its content when the fixture ends.
    QTemporaryDir m_dir;
    RecordingMessages m_messages;
};

// Lookup ignores case, but a key keeps the spelling of its first write. Setting "WORKSPACE NAME"
// replaces Draft with Plot in the existing key, and the list still shows one key, "Workspace
// Name".
TEST_F(SettingsStore, KeysAndGroupsIgnoreCaseAndTheFileKeepsTheWrittenCase)
{
    {
        // The store lives in this inner block so that its destructor writes the file before the
        // bytes are read below; there is no call to Sync.
        auto store = Open();
        store->SetValue(QStringLiteral("Current Workspace"), QStringLiteral("Workspace Name"), QStringLiteral("Draft"));
        EXPECT_EQ(store->GetValue<QString>(QStringLiteral("current workspace"), QStringLiteral("workspace name")),
                  QStringLiteral("Draft"));
        EXPECT_TRUE(store->HasGroup(QStringLiteral("CURRENT WORKSPACE")));
        EXPECT_TRUE(store->HasChildGroup(QString(), QStringLiteral("current WORKSPACE")));
        store->SetValue(QStringLiteral("current workspace"), QStringLiteral("WORKSPACE NAME"), QStringLiteral("Plot"));
        EXPECT_EQ(store->GetChildKeys(QStringLiteral("Current Workspace")),
                  QStringList{QStringLiteral("Workspace Name")});
    }
    // The raw bytes are searched because a lookup through a store would ignore case and hide a
    // changed spelling. The second search also fixes the order of the attributes: name, type,
    // value.
    const QByteArray bytes = ReadBytes(FilePath());
    EXPECT_TRUE(bytes.contains("name=\"Current Workspace\""));
    EXPECT_TRUE(bytes.contains("name=\"Workspace Name\" type=\"QString\" value=\"Plot\""));

    auto reopened = Open();
    EXPECT_EQ(reopened->GetValue<QString>(QStringLiteral("CURRENT workspace"), QStringLiteral("workspace NAME")),
              QStringLiteral("Plot"));
    // This is the store's sole group, so removing it under another spelling must leave the store
    // empty.
    reopened->RemoveGroup(QStringLiteral("current workspace"));
    EXPECT_FALSE(reopened->HasGroup(QStringLiteral("Current Workspace")));
    EXPECT_TRUE(reopened->IsEmpty());
}

// A file edited by hand may give a key twice: the later one holds, as for
// every other reader of the format.
TEST_F(SettingsStore, AKeyTheFileGivesTwiceHasItsLaterValue)
{
    // Plot comes three times, with Pens in between. Its parts are merged into one group: Pen from
    // the second part joins Scale, and the 1 given first for Scale gives way to the 3 given last.
    WriteBytes(FilePath(), "<settings>\n"
                           "  <group name=\"Plot\"><setting name=\"Scale\" type=\"int\" value=\"1\"/></group>\n"
                           "  <group name=\"Pens\"><setting name=\"Width\" type=\"int\" value=\"2\"/></group>\n"
                           "  <group name=\"Plot\"><setting name=\"Pen\" type=\"QString\" value=\"thin\"/></group>\n"
                           "  <group name=\"Plot\"><setting name=\"Scale\" type=\"int\" value=\"3\"/></group>\n"
                           "</settings>\n");
    auto store = Open();
    EXPECT_EQ(store->GetVariant(QStringLiteral("PLOT"), QStringLiteral("scale")), QVariant(3));
    EXPECT_EQ(store->GetVariant(QStringLiteral("plot"), QStringLiteral("pen")), QVariant(QStringLiteral("thin")));
    EXPECT_EQ(store->GetVariant(QStringLiteral("pens"), QStringLiteral("width")), QVariant(2));
    // Scale is listed once although the file gives it twice, and the names come out sorted, with
    // Pen ahead of Scale.
    EXPECT_EQ(store->GetChildKeys(QStringLiteral("plot")),
              (QStringList{QStringLiteral("Pen"), QStringLiteral("Scale")}));
}

// Changes wait in memory until a synchronisation. The first Sync creates the file with the value
// 1; the 2 set afterwards is visible in the store's memory alone until the store ends.
TEST_F(SettingsStore, NothingReachesTheFileBeforeTheStoreSynchronises)
{
    auto store = Open();
    store->SetValue(QStringLiteral("g"), QStringLiteral("k"), 1);
    EXPECT_FALSE(QFileInfo::exists(FilePath()));
    ASSERT_TRUE(store->Sync());
    EXPECT_EQ(ReadKeys(FilePath()).value(QStringLiteral("g/k")), QVariant(1));

    store->SetValue(QStringLiteral("g"), QStringLiteral("k"), 2);
    EXPECT_EQ(ReadKeys(FilePath()).value(QStringLiteral("g/k")), QVariant(1));
    // Destroying the store writes what is still pending, so the file goes from 1 to 2 here without
    // a call to Sync.
    store.reset();
    EXPECT_EQ(ReadKeys(FilePath()).value(QStringLiteral("g/k")), QVariant(2));
    // The file is replaced whole: no temporary file stays beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.xml")});
}

// Sync applies a store's own changes to the file as it stands and does not write back the store's
// whole memory. If it did, the second Sync would return a/x from 30 to 3 and lose first/only,
// since that store was loaded before either was written.
TEST_F(SettingsStore, TwoStoresOnOneFileMergeTheirChanges)
{
    // WriteKeys names a key by its path, group and key joined by a slash. The file must be there
    // before the stores open, so that both start from the same three keys.
    WriteKeys(FilePath(), {{QStringLiteral("keep/me"), 1}, {QStringLiteral("drop/me"), 2}, {QStringLiteral("a/x"), 3}});
    auto first = Open();
    auto second = Open();
    // The spelling differs from the file's a/x on purpose: the change has to land in that key and
    // not add a second one named A/X.
    first->SetValue(QStringLiteral("A"), QStringLiteral("X"), 30);
    first->SetValue(QStringLiteral("first"), QStringLiteral("only"), QStringLiteral("f"));
    second->RemoveGroup(QStringLiteral("drop"));
    second->SetValue(QStringLiteral("second"), QStringLiteral("only"), QStringLiteral("s"));
    // The second store synchronises last and knows nothing yet of the first one's write, which
    // makes this the call where a change could get lost.
    ASSERT_TRUE(first->Sync());
    ASSERT_TRUE(second->Sync());

    const SettingsKeyMap keys = ReadKeys(FilePath());
    EXPECT_EQ(keys.value(QStringLiteral("keep/me")), QVariant(1));
    EXPECT_FALSE(keys.contains(QStringLiteral("drop/me")));
    EXPECT_EQ(keys.value(QStringLiteral("a/x")), QVariant(30)); // one key, spelled as first written
    EXPECT_FALSE(keys.contains(QStringLiteral("A/X")));
    EXPECT_EQ(keys.value(QStringLiteral("first/only")), QVariant(QStringLiteral("f")));
    EXPECT_EQ(keys.value(QStringLiteral("second/only")), QVariant(QStringLiteral("s")));

    // The first store sees the second one's changes once it synchronises again.
    ASSERT_TRUE(first->Sync());
    EXPECT_EQ(first->GetValue<QString>(QStringLiteral("second"), QStringLiteral("only")), QStringLiteral("s"));
}

// Setting a key to the value the store already holds records no change. The first store still sees
// zoom as 60, so setting 60 is dropped and the 20 written by the second store stays, while pick
// really changes from 3 to 7.
TEST_F(SettingsStore, SettingAKeyToTheValueItHoldsIsNoChangeOverAnotherStores)
{
    // A profile is saved whole: every key is set again, changed or not.
    WriteKeys(FilePath(), {{QStringLiteral("v/zoom"), 60}, {QStringLiteral("v/pick"), 3}});
    auto first = Open();
    auto second = Open();
    // This has to reach the file after the first store was opened and before it synchronises, so
    // that the first store's 60 is out of date.
    second->SetValue(QStringLiteral("v"), QStringLiteral("zoom"), 20);
    ASSERT_TRUE(second->Sync());

    first->SetValue(QStringLiteral("v"), QStringLiteral("zoom"), 60);
    first->SetValue(QStringLiteral("v"), QStringLiteral("pick"), 7);
    ASSERT_TRUE(first->Sync());
    EXPECT_EQ(ReadKeys(FilePath()), (SettingsKeyMap{{QStringLiteral("v/zoom"), 20}, {QStringLiteral("v/pick"), 7}}));
}

// With the file gone, writing just the changes would lose the rest, so the store writes the keys
// it holds in memory. Setting a to 1 is no change and b is not touched at all, yet both return to
// the file together with the new c.
TEST_F(SettingsStore, AFileRemovedMeanwhileIsWrittenWholeAtTheNextChange)
{
    WriteKeys(FilePath(), {{QStringLiteral("g/a"), 1}, {QStringLiteral("g/b"), 2}});
    auto store = Open();
    ASSERT_TRUE(QFile::remove(FilePath()));
    store->SetValue(QStringLiteral("g"), QStringLiteral("a"), 1);
    store->SetValue(QStringLiteral("g"), QStringLiteral("c"), 3);
    ASSERT_TRUE(store->Sync());
    EXPECT_EQ(ReadKeys(FilePath()),
              (SettingsKeyMap{{QStringLiteral("g/a"), 1}, {QStringLiteral("g/b"), 2}, {QStringLiteral("g/c"), 3}}));
}

// Pending changes are replayed in the order they were made, over the file as it is when Sync runs.
// The result therefore depends both on the order of the calls below and on the key c that another
// store added meanwhile.
TEST_F(SettingsStore, ChangesApplyInTheirOrderOverTheFileAsItIsAtSynchronisation)
{
    WriteKeys(FilePath(), {{QStringLiteral("g/a"), 1}, {QStringLiteral("g/b"), 2}, {QStringLiteral("h/k"), 5}});
    auto mine = Open();
    auto other = Open();
    other->SetValue(QStringLiteral("g"), QStringLiteral("c"), 3);
    ASSERT_TRUE(other->Sync());

    mine->SetValue(QStringLiteral("g"), QStringLiteral("a"), 10);
    // Takes away the a set just before, the b from the file and, at Sync, also the c this store
    // has not seen. The d set after it survives, because the removal comes earlier in the order.
    mine->RemoveGroup(QStringLiteral("G"));
    mine->SetValue(QStringLiteral("g"), QStringLiteral("d"), 4);
    // A removal followed by a new value for the same key must end with the key present and holding
    // 6.
    mine->RemoveKey(QStringLiteral("h"), QStringLiteral("k"));
    mine->SetValue(QStringLiteral("h"), QStringLiteral("k"), 6);
    // Repeated changes to one key come down to the last of them: i ends at 999, and that is the
    // value in the file.
    for (int i = 0; i < 1000; ++i)
        mine->SetValue(QStringLiteral("h"), QStringLiteral("counter"), i);
    ASSERT_TRUE(mine->Sync());

    const SettingsKeyMap keys = ReadKeys(FilePath());
    // The whole map is compared, so a leftover g/a, g/b or g/c would fail here too.
    EXPECT_EQ(keys, (SettingsKeyMap{
                        {QStringLiteral("g/d"), 4}, {QStringLiteral("h/counter"), 999}, {QStringLiteral("h/k"), 6}}));
}

// The text breaks off inside an attribute and cannot be parsed. The store then starts empty, keeps
// the unreadable bytes unchanged under the path from GetSetAsidePath, and sends one message that
// names both files.
TEST_F(SettingsStore, AnUnreadableFileIsSetAsideReportedOnceAndReadsEmpty)
{
    const QByteArray broken = "<settings><group name=\"g\"><setting name=\"k\" type=\"int\" val";
    WriteBytes(FilePath(), broken);
    auto store = Open();
    EXPECT_TRUE(store->ReadFailed());
    EXPECT_TRUE(store->IsEmpty());
    // An ASSERT and not an EXPECT, since front() below needs a message to be there.
    ASSERT_EQ(m_messages.texts.size(), 1);
    EXPECT_TRUE(m_messages.texts.front().contains(FilePath()));
    EXPECT_EQ(ReadBytes(store->GetSetAsidePath()), broken);
    EXPECT_TRUE(m_messages.texts.front().contains(store->GetSetAsidePath()));

    // A second store on the same file finds nothing left to complain about.
    auto second = Open();
    EXPECT_FALSE(second->ReadFailed());
    EXPECT_EQ(m_messages.texts.size(), 1);

    // The store stays usable after the failed reading: a change makes a new settings file, and
    // that write must leave the copy set aside as it was.
    store->SetValue(QStringLiteral("g"), QStringLiteral("k"), 5);
    ASSERT_TRUE(store->Sync());
    EXPECT_EQ(ReadKeys(FilePath()).value(QStringLiteral("g/k")), QVariant(5));
    EXPECT_EQ(ReadBytes(store->GetSetAsidePath()), broken);
}

// A temporary copy a killed write left behind goes at the next opening once
// no write holds it, however recently the write was killed; one a write still
// holds, one made this very moment, and a name of the user's stay.
TEST_F(SettingsStore, ACopyAKilledWriteLeftIsRemovedOnceNoWriteHoldsIt)
{
    // One file placed beside the settings file, and whether opening a store takes it away.
    // ageSeconds moves its modification time back, with 0 leaving it as just written; held marks a
    // copy that is locked while the store opens.
    struct Case
    {
        const char* name;
        qint64 ageSeconds;
        bool held;
        bool removed;
    };
    // The first two rows go, one an hour old and one a minute old. The next two stay, one for its
    // lock and one for being new. The last two are old and not held but stay as well: one is a
    // name of the user's, the other belongs to other.xml and not to the file being opened.
    const Case cases[] = {
        {"settings.xml.aB3xQz", 3600, false, true},  {"settings.xml.Zk81mP", 60, false, true},
        {"settings.xml.Hd4Lk9", 3600, true, false},  {"settings.xml.Qw7RtY", 0, false, false},
        {"settings.xml.backup", 3600, false, false}, {"other.xml.aB3xQz", 3600, false, false},
    };
    // Keeps the locked files open to the end of the test. A flock lock goes when its last
    // descriptor is closed, so a file destroyed inside the loop would lose its lock before the
    // store opens.
    std::vector<std::unique_ptr<QFile>> holders;
    for (const Case& c : cases) {
        const QString path = FilePath(QString::fromLatin1(c.name));
        WriteBytes(path, "<settings>");
        auto file = std::make_unique<QFile>(path);
        ASSERT_TRUE(file->open(QIODevice::ReadWrite));
        // Comes after the content is written, because a later write would set the modification
        // time to now again.
        if (c.ageSeconds > 0) {
            ASSERT_TRUE(file->setFileTime(QDateTime::currentDateTimeUtc().addSecs(-c.ageSeconds),
                                          QFileDevice::FileModificationTime));
        }
        // Another instance's write in progress holds its copy so.
        if (c.held) {
            // A flock lock belongs to the open file and not to the process, so it also stands
            // against a second opening of the same path from within this test. LOCK_NB makes the
            // call fail at once where it would otherwise wait.
            ASSERT_EQ(::flock(file->handle(), LOCK_EX | LOCK_NB), 0);
            holders.push_back(std::move(file));
        }
    }
    // The store is dropped right away, as opening it is what matters. No settings.xml exists here,
    // so the cleaning does not depend on one.
    Open();
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(FilePath(QString::fromLatin1(c.name))), !c.removed) << c.name;
}

// A failed Sync returns false, names the path in a message and leaves the change pending. The
// store goes on answering 3 from memory, so nothing is lost while the file cannot be written.
TEST_F(SettingsStore, AWriteThatFailsIsReportedAndKeepsTheChangesForTheNextSynchronisation)
{
    // A plain file where the store's folder should be: no file can be made below it.
    WriteBytes(FilePath(QStringLiteral("blocked")), "not a folder");
    const QString path = QStringLiteral("blocked/settings.xml");
    auto store = Open(path);
    store->SetValue(QStringLiteral("g"), QStringLiteral("k"), 3);

    EXPECT_FALSE(store->Sync());
    // Counts the messages since the start of the test, so opening the store and the failed Sync
    // together give one.
    ASSERT_EQ(m_messages.texts.size(), 1);
    EXPECT_TRUE(m_messages.texts.front().contains(FilePath(path)));
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("g"), QStringLiteral("k")), 3);

    // Once a real folder stands in place of the plain file, the same store can write. There is no
    // SetValue in between, so the 3 found in the file comes from the change that was kept.
    ASSERT_TRUE(QFile::remove(FilePath(QStringLiteral("blocked"))));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("blocked")));
    ASSERT_TRUE(store->Sync());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(ReadKeys(FilePath(path)).value(QStringLiteral("g/k")), QVariant(3));
}

// Zero bytes are not well-formed XML, yet they count as a store without keys and not as a broken
// file, so there is no message and ReadFailed stays false.
TEST_F(SettingsStore, AnEmptyFileIsAnEmptyStoreWithoutComplaint)
{
    WriteBytes(FilePath(), QByteArray());
    auto store = Open();
    EXPECT_TRUE(store->IsEmpty());
    EXPECT_FALSE(store->ReadFailed());
    EXPECT_TRUE(m_messages.texts.isEmpty());
}

// Numbers inside names compare by their value, so Item2 comes ahead of Item10, which plain text
// order would turn round. Keys and groups follow the same rule, whatever the order in which they
// were written.
TEST_F(SettingsStore, NumberedKeysAndGroupsListInNumericOrder)
{
    auto store = Open();
    for (int i : {10, 2, 1, 12, 9, 11, 3}) {
        store->SetValue(QStringLiteral("list"), QStringLiteral("Item%1").arg(i), i);
        store->SetValue(QStringLiteral("groups/Item%1").arg(i), QStringLiteral("k"), i);
    }
    const QStringList expected{"Item1", "Item2", "Item3", "Item9", "Item10", "Item11", "Item12"};
    EXPECT_EQ(store->GetChildKeys(QStringLiteral("list")), expected);
    EXPECT_EQ(store->GetChildGroups(QStringLiteral("groups")), expected);
}

// Keys and groups directly below a path are listed apart, and deeper ones are left out. sub and
// Sub are one group, listed in the spelling written first. gg begins with the same letter as g but
// is not below it, so a match has to respect the separator.
TEST_F(SettingsStore, ChildListsSeparateKeysFromGroups)
{
    auto store = Open();
    store->SetValue(QStringLiteral("g"), QStringLiteral("key"), 1);
    store->SetValue(QStringLiteral("g/sub"), QStringLiteral("deep"), 2);
    store->SetValue(QStringLiteral("g/Sub"), QStringLiteral("other"), 3);
    store->SetValue(QStringLiteral("gg"), QStringLiteral("k"), 4);
    EXPECT_EQ(store->GetChildKeys(QStringLiteral("g")), QStringList{QStringLiteral("key")});
    EXPECT_EQ(store->GetChildGroups(QStringLiteral("g")), QStringList{QStringLiteral("sub")});
    // An empty path stands for the top level.
    EXPECT_EQ(store->GetChildGroups(QString()), (QStringList{QStringLiteral("g"), QStringLiteral("gg")}));
    // sub holds a key but has no value of its own, so it is a group and not a key. For g/key it is
    // the other way round.
    EXPECT_FALSE(store->HasKey(QStringLiteral("g"), QStringLiteral("sub")));
    EXPECT_TRUE(store->HasGroup(QStringLiteral("g/SUB")));
    EXPECT_FALSE(store->HasGroup(QStringLiteral("g/key")));
}

// One path may be a key and a group at once: a/b has the value 1 and also holds c. RemoveKey takes
// both away, ignoring case, but leaves a/bc, which merely begins with the same text.
TEST_F(SettingsStore, RemovingAPathRemovesEverythingBelowIt)
{
    auto store = Open();
    store->SetValue(QStringLiteral("a"), QStringLiteral("b"), 1);
    store->SetValue(QStringLiteral("a/b"), QStringLiteral("c"), 2);
    store->SetValue(QStringLiteral("a"), QStringLiteral("bc"), 3);
    store->RemoveKey(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_FALSE(store->HasKey(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(store->HasKey(QStringLiteral("a/b"), QStringLiteral("c")));
    EXPECT_TRUE(store->HasKey(QStringLiteral("a"), QStringLiteral("bc")));

    // An empty group with an empty name addresses the root, so the whole content goes. The Sync
    // below shows that the removal reaches the file too.
    store->RemoveKey(QString(), QString());
    EXPECT_TRUE(store->IsEmpty());
    ASSERT_TRUE(store->Sync());
    EXPECT_TRUE(ReadKeys(FilePath()).isEmpty());
}

// A read converts the stored value to the type asked for: the text 17 gives the number 17, while
// abc and a missing key both give 0. A caller who must tell these apart has to ask for the key
// itself.
TEST_F(SettingsStore, TypedReadsConvertOrGiveZero)
{
    auto store = Open();
    store->SetValue(QStringLiteral("g"), QStringLiteral("flag"), true);
    store->SetValue(QStringLiteral("g"), QStringLiteral("number"), QStringLiteral("17"));
    store->SetValue(QStringLiteral("g"), QStringLiteral("word"), QStringLiteral("abc"));
    // Needs more than 32 bits, so a value cut to an int on its way through the file would show.
    store->SetValue(QStringLiteral("g"), QStringLiteral("wide"), int64_t(1) << 40);
    store->SetValue(QStringLiteral("g"), QStringLiteral("real"), 2.5);
    store->SetValue(QStringLiteral("g"), QStringLiteral("bytes"), QByteArray("xy"));
    store->SetValue(QStringLiteral("g"), QStringLiteral("short"), short(-3));
    ASSERT_TRUE(store->Sync());
    store->Reopen(); // everything below is read back from the file

    EXPECT_TRUE(store->GetValue<bool>(QStringLiteral("g"), QStringLiteral("flag")));
    // A boolean reads well by its type but is classified as kNone, the same as a missing key, so
    // the kind does not tell whether a key exists.
    EXPECT_EQ(store->GetValueKind(QStringLiteral("g"), QStringLiteral("flag")), CZrSettings::kNone);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("g"), QStringLiteral("number")), 17);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("g"), QStringLiteral("word")), 0);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("g"), QStringLiteral("missing")), 0);
    EXPECT_EQ(store->GetValue<QString>(QStringLiteral("g"), QStringLiteral("missing")), QString());
    EXPECT_EQ(store->GetValue<qlonglong>(QStringLiteral("g"), QStringLiteral("wide")), qlonglong(1) << 40);
    EXPECT_EQ(store->GetValue<short>(QStringLiteral("g"), QStringLiteral("short")), -3);

    // The kind follows the type that was stored and not what the value could convert to: number
    // was set as text and stays kText, though it reads as 17 above.
    const struct
    {
        const char* key;
        int kind;
    } kinds[] = {{"number", CZrSettings::kText},
                 {"wide", CZrSettings::kInt64},
                 {"real", CZrSettings::kDouble},
                 {"bytes", CZrSettings::kBytes},
                 {"missing", CZrSettings::kNone}};
    for (const auto& k : kinds)
        EXPECT_EQ(store->GetValueKind(QStringLiteral("g"), QString::fromLatin1(k.key)), k.kind) << k.key;
}

// The group is found whatever its case and is copied with the groups nested in it, while its
// neighbour other stays behind. The target is read without a Sync, so the copy is in its memory at
// once.
TEST_F(SettingsStore, CopyingAGroupTakesOnlyThatGroup)
{
    auto source = Open(QStringLiteral("a.xml"));
    source->SetValue(QStringLiteral("variables"), QStringLiteral("GRIDMODE"), 1);
    source->SetValue(QStringLiteral("variables/nested"), QStringLiteral("k"), 2);
    source->SetValue(QStringLiteral("other"), QStringLiteral("k"), 3);
    auto target = Open(QStringLiteral("b.xml"));
    target->CopyGroupFrom(*source, QStringLiteral("VARIABLES"));
    EXPECT_EQ(target->GetValue<int>(QStringLiteral("variables"), QStringLiteral("gridmode")), 1);
    EXPECT_EQ(target->GetValue<int>(QStringLiteral("variables/nested"), QStringLiteral("k")), 2);
    EXPECT_FALSE(target->HasGroup(QStringLiteral("other")));
}

// Without an existing file the path is put together from the kind, the profile name and the copy
// flag. Here kind 0, no name and a set flag lead to profile_fixed_copy.xml in the version's
// Profiles folder, so the version has to be set before a store is made.
TEST_F(SettingsStore, ProfileStoresResolveTheirFilesAndNeverAFileOfTheWorkingFolder)
{
    ProfileFolders folders(m_dir.path(), QStringLiteral("App"));
    folders.SetVersionFolderName(QStringLiteral("1.0"));
    const CZrSettingsImpl fixed(0, QString(), true, &folders, &m_messages);
    EXPECT_EQ(fixed.GetFilePath(), m_dir.filePath(QStringLiteral("App/1.0/Profiles/profile_fixed_copy.xml")));

    // A relative name is a profile folder even when the working folder holds a file of that name.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    WriteBytes(m_dir.filePath(QStringLiteral("Work")), "<settings/>");
    const CZrSettingsImpl work(0, QStringLiteral("Work"), false, &folders, &m_messages);
    // The working folder belongs to the whole process. It is put back before the expectation, so
    // that later tests do not run in a folder that is about to be removed.
    QDir::setCurrent(previous);
    EXPECT_EQ(work.GetFilePath(), m_dir.filePath(QStringLiteral("App/1.0/Profiles/Work/profile.xml")));

    // The path of an existing file is used as it is, whatever the kind and copy flag.
    WriteKeys(FilePath(), {{QStringLiteral("g/k"), 1}});
    const CZrSettingsImpl onFile(1, FilePath(), true, &folders, &m_messages);
    EXPECT_EQ(onFile.GetFilePath(), FilePath());
    EXPECT_EQ(onFile.GetValue<int>(QStringLiteral("g"), QStringLiteral("k")), 1);
}

} // namespace

namespace {

// For a key that exists, the stored value picks the buffer's type and the requested kind does not
// matter: int asked for as text still gives kRtInt32. The requested kind counts when the key is
// missing, where kText gives kRtString.
TEST_F(SettingsStore, ValuesTravelAsResultBuffers)
{
    auto store = Open();
    store->SetValue(QStringLiteral("g"), QStringLiteral("int"), 7);
    store->SetValue(QStringLiteral("g"), QStringLiteral("wide"), qlonglong(1) << 35);
    store->SetValue(QStringLiteral("g"), QStringLiteral("real"), 1.5);
    store->SetValue(QStringLiteral("g"), QStringLiteral("text"), QStringLiteral("abc"));
    store->SetValue(QStringLiteral("g"), QStringLiteral("bytes"), QByteArray::fromHex("00ff"));
    store->SetValue(QStringLiteral("g"), QStringLiteral("flag"), true);

    // requestedKind is what the caller asks for, and type is the restype expected in return. A
    // boolean travels as kRtInt32. For a missing key, kind 6 gives kRtNone just as kNone does.
    const struct
    {
        const char* key;
        int requestedKind;
        int type;
    } cases[] = {
        {"int", CZrSettings::kText, OdResBuf::kRtInt32},
        {"wide", CZrSettings::kNone, 160},
        {"real", CZrSettings::kNone, OdResBuf::kRtDouble},
        {"text", CZrSettings::kInt32, OdResBuf::kRtString},
        {"bytes", CZrSettings::kNone, 310},
        {"flag", CZrSettings::kInt32, OdResBuf::kRtInt32},
        {"missing", CZrSettings::kText, OdResBuf::kRtString},
        {"missing", CZrSettings::kDouble, OdResBuf::kRtDouble},
        {"missing", CZrSettings::kNone, OdResBuf::kRtNone},
        {"missing", 6, OdResBuf::kRtNone},
    };
    for (const auto& c : cases) {
        const OdResBufPtr buffer = store->GetResBuf(QStringLiteral("g"), QString::fromLatin1(c.key), c.requestedKind);
        // A missing key also yields a buffer and not a null pointer; this is asserted first
        // because the next line dereferences it.
        ASSERT_FALSE(buffer.isNull()) << c.key;
        EXPECT_EQ(buffer->restype(), c.type) << c.key << " kind " << c.requestedKind;
    }
    EXPECT_EQ(store->GetResBuf(QStringLiteral("g"), QStringLiteral("int"), 0)->getInt32(), 7);
    EXPECT_EQ(store->GetResBuf(QStringLiteral("g"), QStringLiteral("wide"), 0)->getInt64(), std::int64_t(1) << 35);
    EXPECT_EQ(store->GetResBuf(QStringLiteral("g"), QStringLiteral("text"), 0)->getString().toQString(),
              QStringLiteral("abc"));
    EXPECT_EQ(
        store->GetResBuf(QStringLiteral("g"), QStringLiteral("missing"), CZrSettings::kText)->getString().toQString(),
        QString());
    // The two bytes are 00 and ff, so the size also shows that a zero byte does not end the data.
    EXPECT_EQ(store->GetResBuf(QStringLiteral("g"), QStringLiteral("bytes"), 0)->getBinaryChunk().size(), 2u);
}

// The way back from GetResBuf: the buffer's type decides which variant is stored, so the 16-bit -4
// is held as a plain int. A point buffer or a null one leaves the store as it was.
TEST_F(SettingsStore, ResultBuffersAreStoredByTheirClassifiedType)
{
    auto store = Open();
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("short"),
                     OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(-4)));
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("real"), OdResBuf::newRb(OdResBuf::kRtDouble, 2.25));
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("text"), OdResBuf::newRb(OdResBuf::kRtString, OdString("x")));
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("wide"), OdResBuf::newRb(160, std::int64_t(1) << 40));
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("bytes"),
                     OdResBuf::newRb(310, CZrUtils::ConvertToBinaryData(QByteArray("ab"))));
    store->SetValue(QStringLiteral("g"), QStringLiteral("kept"), 3);
    // The key holds 3 beforehand, so a point buffer that erased or replaced the value would be
    // noticed below.
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("kept"),
                     OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(1, 2)));
    store->SetResBuf(QStringLiteral("g"), QStringLiteral("null"), OdResBufPtr());

    EXPECT_EQ(store->GetVariant(QStringLiteral("g"), QStringLiteral("short")), QVariant(-4));
    EXPECT_EQ(store->GetVariant(QStringLiteral("g"), QStringLiteral("real")), QVariant(2.25));
    EXPECT_EQ(store->GetVariant(QStringLiteral("g"), QStringLiteral("text")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(store->GetVariant(QStringLiteral("g"), QStringLiteral("wide")), QVariant(qlonglong(1) << 40));
    EXPECT_EQ(store->GetVariant(QStringLiteral("g"), QStringLiteral("bytes")), QVariant(QByteArray("ab")));
    EXPECT_EQ(store->GetVariant(QStringLiteral("g"), QStringLiteral("kept")), QVariant(3));
    EXPECT_FALSE(store->HasKey(QStringLiteral("g"), QStringLiteral("null")));
}

TEST_F(SettingsStore, PlatformStringsAndPointsReadFromText)
{
    auto store = Open();
    store->SetValue(QStringLiteral("g"), QStringLiteral("s"), OdString("od text"));
    store->SetValue(QStringLiteral("g"), QStringLiteral("p"), QStringLiteral("1.5,-2"));
    store->SetValue(QStringLiteral("g"), QStringLiteral("bad"), QStringLiteral("1.5;x"));
    ASSERT_TRUE(store->Sync());
    store->Reopen();
    EXPECT_EQ(store->GetValue<OdString>(QStringLiteral("g"), QStringLiteral("s")).toQString(),
              QStringLiteral("od text"));
    EXPECT_EQ(store->GetValueKind(QStringLiteral("g"), QStringLiteral("s")), CZrSettings::kText);
    const OdGePoint2d point = store->GetValue<OdGePoint2d>(QStringLiteral("g"), QStringLiteral("p"));
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, -2.0);
    const OdGePoint2d bad = store->GetValue<OdGePoint2d>(QStringLiteral("g"), QStringLiteral("bad"));
    EXPECT_EQ(bad.x, 0.0);
    EXPECT_EQ(bad.y, 0.0);
}

// A single character may have a code such as 0 or 7, which XML 1.0 text cannot carry. The store
// has to read, keep and write such values all the same, as one setting it could not write would
// hold back the other changes to the file as well.
TEST_F(SettingsStore, AOneCharacterSettingOfAnyValueNeverStopsLaterWrites)
{
    // The test works on a copy, so the data file itself is not changed. QFile::copy takes over the
    // permissions of its source, hence the next line makes the copy writable even where the source
    // is read-only.
    QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/profiles/write-fails-after-read-type-char.xml"), FilePath());
    QFile::setPermissions(FilePath(), QFile::ReadOwner | QFile::WriteOwner);
    {
        auto store = Open();
        store->SetValue(QStringLiteral("later"), QStringLiteral("change"), 7);
        EXPECT_TRUE(store->Sync());
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetValue<int>(QStringLiteral("later"), QStringLiteral("change")), 7);
        EXPECT_EQ(store->GetVariant(QString(), QStringLiteral("g")), QVariant::fromValue(char(0)));
        // Written by the destructor at the end of this block and read by the store opened after
        // it.
        store->SetVariant(QString(), QStringLiteral("bell"), QVariant::fromValue(char(7)));
    }
    EXPECT_EQ(Open()->GetVariant(QString(), QStringLiteral("bell")), QVariant::fromValue(char(7)));
    // Covers the three stores opened above. The recorded texts are printed when the check fails.
    EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join(QLatin1Char('\n')).toStdString();
}

// Every round fails and returns false, but one message stands for all three, so repeated saving
// does not repeat the report. The value from the last round, 2, stays readable.
TEST_F(SettingsStore, AFailedWriteIsReportedOnceHoweverOftenItIsTried)
{
    WriteBytes(FilePath(QStringLiteral("blocked")), "not a folder");
    auto store = Open(QStringLiteral("blocked/settings.xml"));
    for (int i = 0; i < 3; ++i) {
        store->SetValue(QStringLiteral("g"), QStringLiteral("k"), i);
        EXPECT_FALSE(store->Sync());
    }
    EXPECT_EQ(m_messages.texts.size(), 1);
    EXPECT_EQ(store->GetValue<int>(QStringLiteral("g"), QStringLiteral("k")), 2);
}

// The nesting is well formed, yet the store treats it like a broken file: it starts empty, reports
// once and sets the bytes aside unchanged. A reader that calls itself for each level could run out
// of stack at 30000 levels.
TEST_F(SettingsStore, AFileNestedTooDeeplyIsSetAsideAndReported)
{
    QByteArray bytes = "<settings>";
    for (int i = 0; i < 30000; ++i)
        bytes += "<group name=\"g\">";
    // The closing tags match the opening ones, which leaves the depth as the one reason to refuse
    // the file.
    for (int i = 0; i < 30000; ++i)
        bytes += "</group>";
    bytes += "</settings>";
    WriteBytes(FilePath(), bytes);
    auto store = Open();
    EXPECT_TRUE(store->ReadFailed());
    EXPECT_TRUE(store->IsEmpty());
    EXPECT_EQ(m_messages.texts.size(), 1);
    EXPECT_EQ(ReadBytes(store->GetSetAsidePath()), bytes);
}

} // namespace
