/*
 * Runs profiles against real files in a temporary folder, to check how a name picks the folder,
 * how the main file and its copy back each other up, and how values move between profiles. The
 * fixture builds one fixed profile and hands it to the others through the shared context. A test
 * then names a profile, which selects its store, changes it, and saves and commits it before
 * reading the files directly. Patches and aliases are tested on files the tests write themselves.
 */
#include "profiles/CZrProfileImpl.h"

#include "profiles/EmptyProfileParts.h"
#include "profiles/ProfileContext.h"
#include "ProfileTestSupport.h"
#include "shared/CZrPreferences.h"
#include "shared/CZrSystemFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// File locations that hold nothing but an alias folder.
class AliasFolderFiles final : public EmptySystemFiles
{
public:
    explicit AliasFolderFiles(QString folder) : m_folder(std::move(folder)) {}
    QString GetAliasFolder() const override { return m_folder; }

private:
    QString m_folder;
};

// Supplies only the file locations. Tests that need alias files put it in the context before they
// make their profile.
class AliasParts final : public ProfilePartsFactory
{
public:
    explicit AliasParts(QString folder) : m_folder(std::move(folder)) {}
    std::unique_ptr<CZrPreferences> MakePreferences(CZrProfile&) override { return nullptr; }
    std::unique_ptr<CZrSystemFiles> MakeSystemFiles(CZrProfile&) override
    {
        return std::make_unique<AliasFolderFiles>(m_folder);
    }

private:
    QString m_folder;
};

class Profile : public ::testing::Test
{
protected:
    // The folders and the message sink are filled in before the fixed profile is built from the
    // context; the context can point to that profile only afterwards.
    Profile()
    {
        m_context.folders = ProfileFolders(m_dir.path(), QStringLiteral("App"));
        m_context.folders.SetVersionFolderName(QStringLiteral("1.0"));
        m_context.messages = &m_messages;
        m_fixed = std::make_unique<CZrProfileImpl>(m_context, QString(), true);
        m_fixed->SetName(QStringLiteral("fixed"));
        m_context.fixedProfile = m_fixed.get();
    }
    QString ProfilesFolder() const { return m_dir.filePath(QStringLiteral("App/1.0/Profiles")); }
    // For "Work" this gives App/1.0/Profiles/Work/profile.xml below the temporary folder, or
    // profile_copy.xml beside it.
    QString FileOf(const QString& folder, bool copy = false) const
    {
        return QDir(ProfilesFolder()).filePath(folder + (copy ? "/profile_copy.xml" : "/profile.xml"));
    }
    // The profile starts without a file path, and SetName chooses its folder. A refused name fails
    // the test but still returns the profile.
    std::unique_ptr<CZrProfileImpl> MakeProfile(const QString& name)
    {
        auto profile = std::make_unique<CZrProfileImpl>(m_context, QString(), false);
        EXPECT_TRUE(profile->SetName(name));
        return profile;
    }

    QTemporaryDir m_dir;
    RecordingMessages m_messages;
    ProfileContext m_context;
    // Declared last so that it is destroyed first, while the context, the messages and the folder
    // still exist.
    std::unique_ptr<CZrProfileImpl> m_fixed;
};

TEST_F(Profile, NameSelectsAFolderAndKeepsTheDisplayName)
{
    auto profile = MakeProfile(QStringLiteral("A/B: plan?"));
    EXPECT_EQ(profile->GetName(), QStringLiteral("A/B: plan?"));
    // The slash, the colon and the question mark each become an underscore; the space stays.
    EXPECT_EQ(profile->GetMainStore()->GetFilePath(), FileOf(QStringLiteral("A_B_ plan_")));
    // The fixed profile finds the display name from the folder name, whatever its case, and before
    // the test has saved anything.
    EXPECT_EQ(m_fixed->GetProfileDisplayName(QStringLiteral("a_b_ plan_")), QStringLiteral("A/B: plan?"));

    profile->SaveToSettings();
    profile->CommitStores();
    EXPECT_EQ(ReadKeys(FileOf(QStringLiteral("A_B_ plan_"))).value(QStringLiteral("profile/name")),
              QVariant(QStringLiteral("A/B: plan?")));
}

TEST_F(Profile, RefusedNamesChangeNothing)
{
    auto profile = MakeProfile(QStringLiteral("Work"));
    // "." and ".." would name the profiles folder itself or its parent; the last one ends in dots.
    for (const char* refused : {"", ".", "..", "dots.."}) {
        EXPECT_FALSE(profile->SetName(QString::fromUtf8(refused))) << refused;
        EXPECT_EQ(profile->GetName(), QStringLiteral("Work"));
        EXPECT_EQ(profile->GetMainStore()->GetFilePath(), FileOf(QStringLiteral("Work")));
    }
    // Naming alone has made the Work folder. The refused names left none behind, and neither did
    // the fixed profile's name.
    EXPECT_EQ(QDir(ProfilesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Work"});
}

TEST_F(Profile, TheCopyFileIsWrittenOnlyWhileItIsMissing)
{
    auto profile = MakeProfile(QStringLiteral("Work"));
    profile->SetDescription(QStringLiteral("first"));
    profile->SaveToSettings();
    profile->SetDescription(QStringLiteral("second"));
    profile->SaveToSettings();
    profile->CommitStores();
    // The first save made the copy, and the second found it there and left it alone, so the two
    // files now differ.
    EXPECT_EQ(ReadKeys(FileOf(QStringLiteral("Work"), true)).value(QStringLiteral("profile/description")),
              QVariant(QStringLiteral("first")));
    EXPECT_EQ(ReadKeys(FileOf(QStringLiteral("Work"))).value(QStringLiteral("profile/description")),
              QVariant(QStringLiteral("second")));

    // Restoring also refreshes the profile object; no separate load is needed to see "first"
    // again.
    ASSERT_TRUE(profile->RestoreFromCopy());
    EXPECT_EQ(profile->GetDescription(), QStringLiteral("first"));
}

TEST_F(Profile, AnUnreadableMainFileGivesWayToTheCopy)
{
    // Both files must be in place before MakeProfile, because naming the profile is what selects
    // them.
    WriteKeys(FileOf(QStringLiteral("Work"), true),
              {{QStringLiteral("profile/name"), QStringLiteral("Work")},
               {QStringLiteral("profile/description"), QStringLiteral("baseline")},
               {QStringLiteral("variables/GRIDMODE"), 1}});
    // Cut off inside an attribute, so the XML cannot be parsed.
    WriteBytes(FileOf(QStringLiteral("Work")), "<settings><group name=\"profile\"><setting name=\"descr");

    auto profile = MakeProfile(QStringLiteral("Work"));
    CZrSettingsImpl* settings = profile->LoadFromSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(profile->GetDescription(), QStringLiteral("baseline"));
    EXPECT_EQ(settings->GetValue<int>(QStringLiteral("variables"), QStringLiteral("GRIDMODE")), 1);
    ASSERT_EQ(m_messages.texts.size(), 2);
    EXPECT_TRUE(m_messages.texts[0].contains(FileOf(QStringLiteral("Work"))));
    // The broken file is kept under a new name rather than lost when the copy takes over.
    EXPECT_TRUE(QFileInfo::exists(FileOf(QStringLiteral("Work")) + ".unreadable"));
}

TEST_F(Profile, ReadingWithoutPathInformationDropsFilesAndWorkspace)
{
    WriteKeys(FileOf(QStringLiteral("Work")),
              {{QStringLiteral("Current Workspace/Workspace Name"), QStringLiteral("Ws")},
               {QStringLiteral("files/support_paths"), QStringLiteral("/x")},
               {QStringLiteral("other/k"), 1}});
    auto profile = MakeProfile(QStringLiteral("Work"));
    profile->SetCurrentWorkspaceName(QStringLiteral("Before"));
    profile->SetIncludePathInfo(false);
    profile->LoadFromSettings();
    EXPECT_EQ(profile->GetCurrentWorkspaceName(), QStringLiteral("Before"));
    // The group is gone from the store itself, not just skipped, while unrelated groups stay.
    EXPECT_FALSE(profile->GetMainStore()->HasGroup(QStringLiteral("files")));
    EXPECT_TRUE(profile->GetMainStore()->HasKey(QStringLiteral("other"), QStringLiteral("k")));

    profile->LoadFromSettings(); // the flag applies to one read only
    // Had the first read left the workspace name in the store, this full read would have brought
    // in "Ws".
    EXPECT_EQ(profile->GetCurrentWorkspaceName(), QStringLiteral("Before"));
}

TEST_F(Profile, CopyingTakesTheVariablesStoreToStore)
{
    auto source = MakeProfile(QStringLiteral("Source"));
    source->SetDescription(QStringLiteral("from source"));
    source->SaveToSettings();
    // Set in the store after the save and not committed by the test, so the copy has to come from
    // the store rather than from the source's file.
    source->GetMainStore()->SetValue(QStringLiteral("variables"), QStringLiteral("GRIDMODE"), 1);
    auto target = MakeProfile(QStringLiteral("Target"));
    // A variable only the target has: it must vanish, as the variables are replaced and not
    // merged.
    target->GetMainStore()->SetValue(QStringLiteral("variables"), QStringLiteral("OLDONLY"), 5);

    ASSERT_TRUE(target->CopyFrom(*source));
    EXPECT_EQ(target->GetName(), QStringLiteral("Target"));
    EXPECT_EQ(target->GetDescription(), QStringLiteral("from source"));
    EXPECT_EQ(target->GetMainStore()->GetValue<int>(QStringLiteral("variables"), QStringLiteral("GRIDMODE")), 1);
    EXPECT_FALSE(target->GetMainStore()->HasKey(QStringLiteral("variables"), QStringLiteral("OLDONLY")));
    // The test commits nothing here; CopyFrom writes the target's file by itself.
    EXPECT_EQ(ReadKeys(FileOf(QStringLiteral("Target"))).value(QStringLiteral("variables/GRIDMODE")), QVariant(1));
}

TEST_F(Profile, RemovingFilesChecksFirstAndLeavesEverythingOnFailure)
{
    auto profile = MakeProfile(QStringLiteral("Work"));
    profile->SaveToSettings();
    profile->CommitStores();
    // A file the profile does not own blocks the removal, and neither profile file may be deleted
    // before that is noticed.
    WriteBytes(QDir(ProfilesFolder()).filePath(QStringLiteral("Work/notes.txt")), "mine");

    EXPECT_FALSE(profile->RemoveFiles());
    EXPECT_TRUE(QFileInfo::exists(FileOf(QStringLiteral("Work"))));
    EXPECT_TRUE(QFileInfo::exists(FileOf(QStringLiteral("Work"), true)));

    QFile::remove(QDir(ProfilesFolder()).filePath(QStringLiteral("Work/notes.txt")));
    EXPECT_TRUE(profile->RemoveFiles());
    profile.reset(); // a removed profile's stores must not bring its files back
    // The folder goes too, not just the files in it.
    EXPECT_FALSE(QFileInfo::exists(QDir(ProfilesFolder()).filePath(QStringLiteral("Work"))));
}

TEST_F(Profile, PatchesCarryTheChangesAgainstTheBaseline)
{
    const QString profileFile = m_dir.filePath(QStringLiteral("user.xml"));
    const QString baseline = m_dir.filePath(QStringLiteral("baseline.xml"));
    const QString patch = m_dir.filePath(QStringLiteral("patch.xml"));
    const QString newRelease = m_dir.filePath(QStringLiteral("new.xml"));
    // Against the baseline, the name differs (changed), only/mine is new (added) and x/y is absent
    // (removed).
    WriteKeys(profileFile, {{QStringLiteral("profile/name"), QStringLiteral("X")}, {QStringLiteral("only/mine"), 7}});
    WriteKeys(baseline, {{QStringLiteral("profile/name"), QStringLiteral("Y")}, {QStringLiteral("x/y"), 1}});
    // The baseline plus one new key, which the patch does not mention and so must leave alone.
    WriteKeys(newRelease, {{QStringLiteral("profile/name"), QStringLiteral("Y")},
                           {QStringLiteral("x/y"), 1},
                           {QStringLiteral("shipped/new"), 2}});

    // Given a file path, the profile works on that file and needs no name.
    CZrProfileImpl user(m_context, profileFile, false);
    user.MakePatch(baseline, patch);
    const SettingsKeyMap patchKeys = ReadKeys(patch);
    EXPECT_EQ(patchKeys.value(QStringLiteral("changed/profile/name")), QVariant(QStringLiteral("X")));
    EXPECT_EQ(patchKeys.value(QStringLiteral("added/only/mine")), QVariant(7));
    EXPECT_TRUE(patchKeys.contains(QStringLiteral("removed/x/y")));

    CZrProfileImpl target(m_context, newRelease, false);
    target.ApplyPatch(patch);
    const SettingsKeyMap result = ReadKeys(newRelease);
    EXPECT_EQ(result.value(QStringLiteral("profile/name")), QVariant(QStringLiteral("X")));
    EXPECT_EQ(result.value(QStringLiteral("only/mine")), QVariant(7));
    EXPECT_EQ(result.value(QStringLiteral("shipped/new")), QVariant(2));
    EXPECT_FALSE(result.contains(QStringLiteral("x/y")));
    // The patch must show in the open store as well as in the file.
    EXPECT_EQ(target.GetMainStore()->GetValue<QString>(QStringLiteral("profile"), QStringLiteral("name")),
              QStringLiteral("X"));
}

TEST_F(Profile, AliasesResolveFromTheAliasFilesAndKeepABaseline)
{
    const QString aliasFolder = m_dir.filePath(QStringLiteral("Alias"));
    WriteBytes(QDir(aliasFolder).filePath(QStringLiteral("a.xml")),
               "<aliases><record alias=\"l\" command=\"line\"/><record alias=\"_c\" command=\"_circle\"/>"
               "<record alias=\"x\" command=\"first\"/></aliases>");
    // Both files define x, and this one must win, so it has to be read after a.xml. Ordering by
    // character code would put the capital B first.
    WriteBytes(QDir(aliasFolder).filePath(QStringLiteral("B.xml")),
               "<aliases><record alias=\"X\" command=\"second\"/></aliases>");
    // A baseline that already exists, to show that reloading does not overwrite it.
    WriteBytes(QDir(aliasFolder).filePath(QStringLiteral("B.bak")), "kept");
    AliasParts parts(aliasFolder);
    m_context.parts = &parts;
    auto profile = MakeProfile(QStringLiteral("Work"));
    profile->ReloadAliases();

    // Blanks around a known alias are ignored and case does not matter. "C" finds the alias
    // written "_c", whose command keeps its underscore. Unknown text comes back untouched, blanks
    // included.
    const struct
    {
        const char* typed;
        const char* resolved;
    } cases[] = {{" l\n", "LINE"}, {"C", "_CIRCLE"}, {"x", "SECOND"}, {" zz\n", " zz\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(profile->ResolveAlias(QString::fromUtf8(c.typed)), QString::fromUtf8(c.resolved)) << c.typed;

    EXPECT_EQ(ReadBytes(QDir(aliasFolder).filePath(QStringLiteral("B.bak"))), QByteArray("kept"));
    EXPECT_TRUE(ReadBytes(QDir(aliasFolder).filePath(QStringLiteral("a.bak"))).contains("alias=\"l\""));
}

TEST_F(Profile, OnlyTheFixedProfileHandsOutTheRecentFiles)
{
    auto profile = MakeProfile(QStringLiteral("Work"));
    // An ordinary profile answers null, so callers must go to the fixed one, the profile built
    // with true as its last argument.
    EXPECT_EQ(profile->GetRecentFiles(), nullptr);
    EXPECT_NE(m_fixed->GetRecentFiles(), nullptr);
}

} // namespace
