/*
 * Runs the takeover of profiles and aliases from an earlier release against real files in a
 * temporary directory. The fixture lays out what the new release ships under "Default Files" and,
 * on request, a 1.0.0 tree under config holding each user file with its baseline, named _copy.xml
 * or .bak. Start wires the manager, parts and migration together and initializes them; the tests
 * then read the result through the current profile or straight from the 2.0.0 folder. The rule
 * under test is a three-way merge: a difference between baseline and user file is the user's
 * change and wins, everything else follows the shipped file.
 */
#include "profiles/ProfileMigrationImpl.h"

#include "profiles/AliasFile.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/FileLocationServices.h"
#include "profiles/PreferencesPartsFactory.h"
#include "profiles/ProfileMessages.h"
#include "profiles/XmlSettingsFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ASSERT ends only this helper, not the calling test, which carries on with the failure
// recorded. Truncate makes a second call for the same path replace the earlier keys rather than
// mix with them. The file closes when the function returns, so the keys are on disk before
// anything reads them.
void WriteSettings(const QString& path, const SettingsKeyMap& keys)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    WriteXmlFile(file, keys);
}

// Alias and command go into the attributes unescaped, so callers must pass text without quotes,
// ampersands or angle brackets.
void WriteAliases(const QString& path, const QList<QPair<QString, QString>>& records)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = "<aliases>\n";
    for (const auto& [alias, command] : records)
        text += "  <record alias=\"" + alias.toUtf8() + "\" command=\"" + command.toUtf8() + "\"/>\n";
    file.write(text + "</aliases>\n");
}

// Keeps both folders below the test's own root, so the parts never look into the documents of the
// account that runs the tests.
class TestServices final : public FileLocationServices
{
public:
    explicit TestServices(QString root) : m_root(std::move(root)) {}
    QString ProgramFolder() const override { return QDir(m_root).filePath(QStringLiteral("bin")); }
    QString DocumentsFolder() const override { return QDir(m_root).filePath(QStringLiteral("documents")); }

private:
    QString m_root;
};

class Migration : public ::testing::Test
{
protected:
    // The version written here names the settings folder of the new release: with 2.0.0 the tests
    // find their results under config/Orvel/2.0.0. It has to exist before Start.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(Path(QStringLiteral("bin")));
        WriteSettings(Path(QStringLiteral("Default Files/version.xml")), {{"Product/version", "2.0.0"}});
        // What this release ships: the default profile Work and the aliases.
        WriteSettings(Path(QStringLiteral("Default Files/Profiles/profile_fixed.xml")),
                      {{"variables/CPROFILE", "Work"}});
        WriteSettings(Path(QStringLiteral("Default Files/Profiles/Work/profile.xml")),
                      {{"profile/name", "Work"},
                       {"preferences_display/HistoryLines", 400},
                       {"preferences_output/RecentPrinterName", "shipped"}});
        WriteAliases(Path(QStringLiteral("Default Files/Alias/aliases.xml")),
                     {{"L", "LINE"}, {"C", "CIRCLE"}, {"E", "ERASE"}, {"M", "MOVE"}});
    }
    void TearDown() override { Stop(); }

    // The earlier release 1.0.0 as the user left it, each file with its baseline.
    void WriteEarlierRelease()
    {
        const QString profiles = Path(QStringLiteral("config/Orvel/1.0.0/Profiles/"));
        WriteSettings(profiles + "profile_fixed.xml", {{"variables/CPROFILE", "Work"}});
        WriteSettings(profiles + "profile_fixed_copy.xml", {{"variables/CPROFILE", "Work"}});
        WriteSettings(profiles + "Work/profile_copy.xml", {{"profile/name", "Work"},
                                                           {"preferences_display/HistoryLines", 400},
                                                           {"preferences_output/RecentPrinterName", "old"}});
        // Against the baseline above, this file holds one change of each kind: HistoryLines went
        // from 400 to 100, CmdLinePrompt is new, and RecentPrinterName is gone.
        WriteSettings(profiles + "Work/profile.xml", {{"profile/name", "Work"},
                                                      {"preferences_display/HistoryLines", 100},
                                                      {"preferences_user/CmdLinePrompt", "go"}});
        // The dot in the folder name is deliberate: code that took the name for a file name and
        // cut its suffix would look for "a" instead of "a.b".
        WriteSettings(profiles + "a.b/profile.xml",
                      {{"profile/name", "a.b"}, {"preferences_display/TextFontSize", 14}});
        WriteSettings(profiles + "a.b/profile_copy.xml", {{"profile/name", "a.b"}});
        const QString aliases = Path(QStringLiteral("config/Orvel/1.0.0/Alias/"));
        // The .bak file is the baseline. Compared with it, the user redefined C, added ZZ and
        // deleted E, while L is untouched.
        WriteAliases(aliases + "aliases.bak", {{"L", "LINE"}, {"C", "CIRCLE"}, {"E", "ERASE"}});
        WriteAliases(aliases + "aliases.xml", {{"L", "LINE"}, {"C", "COPY"}, {"ZZ", "ZOOM"}});
    }

    // Can be called repeatedly in one test; each call shuts down the previous manager first, so
    // the new one begins from what is on disk.
    CZrProfileManagerImpl& Start()
    {
        Stop();
        ProfileManagerSetup setup;
        setup.configFolder = Path(QStringLiteral("config"));
        setup.applicationName = QStringLiteral("Orvel");
        setup.programFolder = Path(QStringLiteral("bin"));
        setup.parts = &parts;
        // Only the address is handed over here. The object gets its real content further down,
        // because that needs the folders the manager owns.
        setup.migration = &migration;
        manager = std::make_unique<CZrProfileManagerImpl>(setup);
        parts.SetFolders(&manager->GetFolders());
        parts.SetServices(&services);
        // Assigned in place, so the pointer in the setup stays valid, and before Initialize, which
        // does the work. The values of changeSets and messages are copied at this point; a test
        // that wants its own must set them before calling Start.
        migration = ProfileMigrationImpl({&manager->GetFolders(), &parts, &services, changeSets, messages});
        // EXPECT rather than ASSERT, since a fatal assertion compiles only in a function that
        // returns void.
        EXPECT_TRUE(manager->Initialize());
        return *manager;
    }
    // Does nothing without a manager, so TearDown may follow a test that has already stopped it.
    void Stop()
    {
        if (manager)
            manager->Terminate();
        manager.reset();
    }
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    // Needs a successful Start. Casting to a reference throws std::bad_cast on a wrong type
    // instead of giving a null pointer to check.
    CZrPreferencesGroups& CurrentPreferences() const
    {
        return dynamic_cast<CZrPreferencesGroups&>(*manager->GetCurrentProfile()->GetPreferences());
    }
    // Searches the whole config tree, earlier release included, and returns paths rather than a
    // count so that a failure can print them.
    QStringList Leftovers() const
    {
        QStringList found;
        QDirIterator it(Path(QStringLiteral("config")), {"patch.xml", "*.patch"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    // Declaration order matters: services takes its root from dir, and destruction runs backwards,
    // so the manager goes before the migration and parts it points to, and the directory is
    // removed last.
    QTemporaryDir dir;
    TestServices services{dir.path()};
    PreferencesPartsFactory parts;
    ProfileMigrationImpl migration;
    ProfileMigrationChangeSets* changeSets = nullptr;
    ProfileMessages* messages = nullptr;
    std::unique_ptr<CZrProfileManagerImpl> manager;
};

TEST_F(Migration, TheUsersChangesComeOverOnceAndNoPatchFileRemains)
{
    WriteEarlierRelease();
    Start();
    ASSERT_EQ(manager->GetCurrentProfile()->GetName(), QStringLiteral("Work"));
    // Baseline 400, user 100, shipped 400: the user's value differs from the baseline and is kept.
    EXPECT_EQ(CurrentPreferences().GetDisplay()->GetHistoryLines(), 100) << "changed";
    EXPECT_EQ(CurrentPreferences().GetUser()->GetCmdLinePrompt().toQString(), QStringLiteral("go")) << "added";
    // The baseline had "old" and the user's file has no such key, so the removal counts as a
    // change and the shipped value must not come back.
    EXPECT_EQ(CurrentPreferences().GetOutput()->GetRecentPrinterName().toQString(), QString()) << "removed";
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u' ').toStdString();

    // A profile that was not current comes over whole, under its whole folder name.
    ASSERT_NE(manager->FindProfile(QStringLiteral("a.b")), nullptr);
    // Read from the file because the preferences accessors reach only the current profile, which
    // is Work.
    EXPECT_EQ(ReadXmlFileAt(Path(QStringLiteral("config/Orvel/2.0.0/Profiles/a.b/profile.xml")))
                  .value(QStringLiteral("preferences_display/TextFontSize"))
                  .toInt(),
              14);

    AliasTable aliases;
    ReadAliasFile(Path(QStringLiteral("config/Orvel/2.0.0/Alias/aliases.xml")), aliases);
    // C keeps the user's COPY, ZZ is added, M arrives from the shipped file, and E stays deleted
    // although it is still shipped.
    EXPECT_EQ(aliases, (AliasTable{{"C", "COPY"}, {"L", "LINE"}, {"M", "MOVE"}, {"ZZ", "ZOOM"}}));

    // A second start of the same release takes nothing over again.
    Stop();
    // Alters the earlier release after the takeover, so that a repeated merge would show:
    // HistoryLines would become 50 and Q would appear among the aliases.
    WriteSettings(Path(QStringLiteral("config/Orvel/1.0.0/Profiles/Work/profile.xml")),
                  {{"profile/name", "Work"}, {"preferences_display/HistoryLines", 50}});
    WriteAliases(Path(QStringLiteral("config/Orvel/1.0.0/Alias/aliases.xml")), {{"Q", "QUIT"}});
    Start();
    EXPECT_EQ(CurrentPreferences().GetDisplay()->GetHistoryLines(), 100);
    AliasTable again;
    ReadAliasFile(Path(QStringLiteral("config/Orvel/2.0.0/Alias/aliases.xml")), again);
    EXPECT_EQ(again, aliases);
}

// A customisation model whose merge writes its change set and then fails.
class FailingChangeSets final : public ProfileMigrationChangeSets
{
public:
    // The change set only has to exist, as the test looks for the file and not at its content;
    // returning false then reports the merge as unfinished.
    bool MergeGroup(const QString&, const QString&, const QString& changeSetFile, const QString&) override
    {
        QFile file(changeSetFile);
        file.open(QIODevice::WriteOnly);
        file.write("<ovverides/>");
        return false;
    }
    void MergeWorkspace(const QString&, const QString&, const QString&, const QString&) override {}
};

class CollectedMessages final : public ProfileMessages
{
public:
    void Report(const QString& text) override { reports << text; }
    QStringList reports;
};

// The user's menu.xml differs from menu.bak (1 against 0) and a shipped menu exists, so there is a
// change to merge and something to merge it into.
TEST_F(Migration, AMergeThatCannotFinishKeepsTheUsersFilesAndChangeSetAndSaysSo)
{
    WriteEarlierRelease();
    const QString earlierUi = Path(QStringLiteral("config/Orvel/1.0.0/UI/"));
    WriteSettings(earlierUi + "menu.xml", {{"mine/a", 1}});
    WriteSettings(earlierUi + "menu.bak", {{"mine/a", 0}});
    WriteSettings(Path(QStringLiteral("Default Files/UI/menu.xml")), {{"shipped/a", 2}});
    FailingChangeSets failing;
    CollectedMessages collected;
    changeSets = &failing;
    messages = &collected;
    Start();
    EXPECT_TRUE(QFile::exists(earlierUi + "menu.xml"));
    EXPECT_TRUE(QFile::exists(earlierUi + "menu.bak"));
    EXPECT_TRUE(QFile::exists(earlierUi + "menu.patch")) << "the change set is kept for the user";
    // One failed group gives exactly one report. The check is fatal because the next lines index
    // the first entry.
    ASSERT_EQ(collected.reports.size(), 1);
    EXPECT_TRUE(collected.reports[0].contains(QStringLiteral("could not be carried over")));
    EXPECT_TRUE(collected.reports[0].contains(QStringLiteral("menu.patch")));
}

TEST_F(Migration, AFirstStartWithoutAnEarlierReleasePreparesTheDefaultsWithTheirBaselines)
{
    Start();
    const QString profiles = Path(QStringLiteral("config/Orvel/2.0.0/Profiles/"));
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), QStringLiteral("Work"));
    const SettingsKeyMap prepared = ReadXmlFileAt(profiles + "Work/profile.xml");
    // The shipped Work profile has no support paths, so a value here shows that the start filled
    // in what was missing.
    EXPECT_FALSE(prepared.value(QStringLiteral("files/support_paths")).toString().isEmpty()) << "completed";
    // The baseline must equal the completed file, not the shipped one; otherwise the next release
    // would take the filled-in values for changes made by the user.
    EXPECT_EQ(ReadXmlFileAt(profiles + "Work/profile_copy.xml"), prepared);
    EXPECT_EQ(ReadXmlFileAt(profiles + "profile_fixed_copy.xml"), ReadXmlFileAt(profiles + "profile_fixed.xml"));
}

TEST(MigrationVersions, NewerAndEarlierReleases)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"2012.4.98", "2012.3.120", true}, {"2012.3.120", "2012.4.98", false}, {"1.0.0", "1.0.0", false},
        {"1.0.0.5", "1.0.0", false},       {"1.x.1", "1.0.0", true},           {"10.0.0", "9.9.9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileMigrationImpl::IsNewerVersion(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.newer)
            << c.a << " vs " << c.b;

    QTemporaryDir dir;
    // Around 2012.4.98 this gives one earlier release, one later release and a folder that is no
    // version; only the first may be chosen.
    for (const char* release : {"2012.3.120", "2013.1.5", "notes"})
        QDir().mkpath(dir.filePath(QStringLiteral("Orvel/") + QString::fromLatin1(release)));
    ProfileFolders folders(dir.path(), QStringLiteral("Orvel"));
    // Detection works from the folders alone, so the other collaborators can be null here.
    ProfileMigrationImpl migration({&folders, nullptr, nullptr, nullptr, nullptr});
    const auto earlier = migration.DetectPreviousVersion(QStringLiteral("2012.4.98"));
    EXPECT_TRUE(earlier.migrate);
    EXPECT_EQ(earlier.version, QStringLiteral("2012.3.120"));
    // An earlier release is present here too, but the existing folder of the asked version is
    // enough to rule out a migration.
    EXPECT_FALSE(migration.DetectPreviousVersion(QStringLiteral("2013.1.5")).migrate) << "its folder exists already";
}

} // namespace
