/*
 * Runs a profile manager over a temporary folder tree and checks its result codes, the files and
 * settings keys it leaves on disk, and the calls it sends out. The fixture's Start builds a
 * manager from a setup holding pointers to recorders the fixture owns, and Stop terminates and
 * destroys it. Stop followed by Start on the same folders imitates a program restart. Many tests
 * begin with StartWithTwoProfiles, clear a recorder just before the step of interest and then
 * compare the whole recorded list, so an extra call fails as surely as a lacking one.
 */
#include "profiles/CZrProfileManagerImpl.h"

#include "profiles/CZrProfileImpl.h"
#include "profiles/EmptyProfileParts.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Turns each notification into one line of text in order of arrival, so a whole sequence can be
// compared with one list. Events for the current profile and for another one get different texts,
// which lets a test tell the two kinds of save apart.
class EventLog final : public CZrProfileManagerReactor
{
public:
    void ProfileDeactivated(const QString& name) override { events << "deactivated " + name; }
    void ProfileActivated(const QString& name) override { events << "activated " + name; }
    void CurrentProfileSaving(const QString& name, CZrSettings&) override { events << "current saving " + name; }
    void CurrentProfileLoading(const QString& name, CZrSettings&) override { events << "current loading " + name; }
    void ProfileSaving(const QString& name, CZrSettings&) override { events << "saving " + name; }
    void ProfileLoading(const QString& name, CZrSettings&) override { events << "loading " + name; }
    void CurrentProfileWillReset(const QString& name) override { events << "current will reset " + name; }
    void CurrentProfileReset(const QString& name) override { events << "current reset " + name; }
    QStringList events;
};

// The profile "Plan" works with its own menu file, every other with the main one.
class MenuFileOfProfile final : public CZrSystemFiles
{
public:
    explicit MenuFileOfProfile(CZrProfile& profile) : m_profile(profile) {}
    void Load(CZrSettings&) override {}
    void Save(CZrSettings&) override {}
    void SetAdditionalSupportPaths(const QString&) override {}
    void CompleteDefaults() override {}
    void FillSmartNewTemplate() override {}
    QString GetMenuFile() const override
    {
        // The name is asked for at every call rather than kept from construction, so a profile
        // renamed to or from "Plan" changes its menu file at once.
        return m_profile.GetName() == QLatin1String("Plan") ? QStringLiteral("plan.xml") : QStringLiteral("main.xml");
    }
    QString GetAliasFolder() const override { return {}; }

private:
    // Held by reference, so the profile must outlive this object.
    CZrProfile& m_profile;
};

class MenuFileParts final : public ProfilePartsFactory
{
public:
    // No preferences are supplied; the tests here need just the menu file that the system files
    // report.
    std::unique_ptr<CZrPreferences> MakePreferences(CZrProfile&) override { return nullptr; }
    std::unique_ptr<CZrSystemFiles> MakeSystemFiles(CZrProfile& profile) override
    {
        return std::make_unique<MenuFileOfProfile>(profile);
    }
};

// Records the menu file along with each layout call, which shows whose layout was saved or loaded.
// The two window geometry calls are not recorded, so the expected lists leave them out.
class RecordingUserInterface final : public ProfileUserInterface
{
public:
    void SaveDocumentWindowGeometry() override {}
    void RestoreDocumentWindowGeometry() override {}
    void SaveState(CZrSettings&) override { calls << "save state"; }
    void LoadState(CZrSettings&) override { calls << "load state"; }
    void SaveLayout(CZrSettings&, const QString& menuFile) override { calls << "save layout " + menuFile; }
    void LoadLayout(CZrSettings&, const QString& menuFile) override { calls << "load layout " + menuFile; }
    // The bool is formatted as a number: "clean screen 1" or "clean screen 0".
    void SetCleanScreen(bool on) override { calls << QStringLiteral("clean screen %1").arg(on); }
    void ReloadUserInterface(bool) override { calls << "reload"; }
    QStringList calls;
};

class ProfileManager : public ::testing::Test
{
protected:
    ProfileManager()
    {
        // The folder "Default Files" lies beside the program folder "bin", not inside it. The
        // version written here returns as a part of the path in ProfilesFolder, so the two must
        // change together.
        WriteKeys(m_dir.filePath(QStringLiteral("Default Files/version.xml")),
                  {{QStringLiteral("Product/version"), QStringLiteral("1.0.0")}});
    }
    // A test that ends with a running manager still gets an orderly shutdown, while the recorders
    // it points to exist.
    ~ProfileManager() override { Stop(); }

    // Starts a manager on the fixture's folders; the reference returned is good until the next
    // Start or Stop. A failed start is reported with EXPECT because the ASSERT macros need a
    // function that returns void.
    CZrProfileManagerImpl& Start(const QString& startupProfile = {})
    {
        // A second Start without a Stop first shuts the running manager down, so two managers
        // never work on the same folders.
        Stop();
        ProfileManagerSetup setup;
        setup.configFolder = m_dir.filePath(QStringLiteral("config"));
        setup.applicationName = QStringLiteral("Orvel");
        setup.programFolder = m_dir.filePath(QStringLiteral("bin"));
        setup.startupProfileName = startupProfile;
        setup.messages = &m_messages;
        setup.variables = &m_variables;
        setup.parts = &m_parts;
        setup.userInterface = &m_userInterface;
        m_manager = std::make_unique<CZrProfileManagerImpl>(setup);
        // Added before Initialize, so events of the start-up are logged too. Tests that compare
        // events therefore clear the log first.
        m_manager->AddReactor(&m_log);
        EXPECT_TRUE(m_manager->Initialize());
        return *m_manager;
    }
    void Stop()
    {
        if (!m_manager)
            return;
        // Terminate comes before the reactor is removed, so that what is sent during shutdown
        // still reaches the log.
        m_manager->Terminate();
        m_manager->RemoveReactor(&m_log);
        m_manager.reset();
    }
    // Built from the setup in Start: config folder, application name, installed version, then
    // "Profiles".
    QString ProfilesFolder() const { return m_dir.filePath(QStringLiteral("config/Orvel/1.0.0/Profiles")); }
    QString InProfiles(const QString& relative) const { return QDir(ProfilesFolder()).filePath(relative); }
    // Keeps the manager's own order, which several tests check. Needs a running manager.
    QStringList Names() const
    {
        QStringList names;
        m_manager->GetProfileNames(names);
        return names;
    }
    // Two profiles, "Work" current and "Plan" not.
    CZrProfileManagerImpl& StartWithTwoProfiles()
    {
        auto& manager = Start();
        // The new name comes first and the source second. A fresh start has just the unnamed
        // profile, so that is the source.
        EXPECT_EQ(manager.CopyProfile(QStringLiteral("Work"), CZrProfileManagerImpl::UnnamedProfileName(), {}), 0);
        EXPECT_EQ(manager.CopyProfile(QStringLiteral("Plan"), QStringLiteral("Work"), {}), 0);
        EXPECT_EQ(manager.SetActiveProfile(QStringLiteral("Work")), 0);
        // The unnamed profile can go only after the switch to "Work", because deleting the current
        // profile is refused.
        EXPECT_EQ(manager.DeleteProfile(CZrProfileManagerImpl::UnnamedProfileName()), 0);
        return manager;
    }

    QTemporaryDir m_dir;
    RecordingMessages m_messages;
    // Plays the part of the program's live variables and outlives each manager. A value set here
    // stays over a restart by itself, so a test has to change it before it can prove a load.
    RecordingVariables m_variables;
    EventLog m_log;
    MenuFileParts m_parts;
    RecordingUserInterface m_userInterface;
    // Declared last, hence destroyed first, before the recorders it holds pointers to.
    std::unique_ptr<CZrProfileManagerImpl> m_manager;
};

TEST_F(ProfileManager, FirstStartMakesOneUnnamedProfileThatIsKeptAtShutDown)
{
    auto& manager = Start();
    EXPECT_EQ(Names(), QStringList{CZrProfileManagerImpl::UnnamedProfileName()});
    ASSERT_NE(manager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(manager.GetCurrentProfile()->GetName(), QStringLiteral("<<unnamed profile>>"));
    EXPECT_EQ(manager.GetPrevUserVersion(), QStringLiteral("1.0.0"));
    Stop();

    // Read after Stop, when the shutdown has written the settings shared by the profiles: the name
    // of the current one and the version of this run.
    const SettingsKeyMap fixed = ReadKeys(InProfiles(QStringLiteral("profile_fixed.xml")));
    EXPECT_EQ(fixed.value(QStringLiteral("variables/CPROFILE")), QVariant(QStringLiteral("<<unnamed profile>>")));
    EXPECT_EQ(fixed.value(QStringLiteral("prev_user_version/version")), QVariant(QStringLiteral("1.0.0")));
    // Characters that cannot stand in a folder name become underscores: "<<" and ">>" each give
    // "__" around "unnamed profile".
    EXPECT_TRUE(QFileInfo::exists(InProfiles(QStringLiteral("__unnamed profile__/profile.xml"))));
    EXPECT_TRUE(QFileInfo::exists(InProfiles(QStringLiteral("__unnamed profile__/profile_copy.xml"))));

    // The second start must find the profile kept on disk and not add another.
    Start();
    EXPECT_EQ(Names(), QStringList{CZrProfileManagerImpl::UnnamedProfileName()});
}

TEST_F(ProfileManager, TheCurrentProfileAndItsVariablesSurviveARestart)
{
    auto& manager = StartWithTwoProfiles();
    // The switch below stores 1 with "Work", and the shutdown stores 2 with "Plan".
    m_variables.gridMode = 1;
    ASSERT_EQ(manager.SetActiveProfile(QStringLiteral("plan")), 0);
    m_variables.gridMode = 2;
    Stop();
    // Neither stored value, so the 2 expected after the restart can only come from Plan's file.
    m_variables.gridMode = 0;

    auto& restarted = Start();
    EXPECT_EQ(restarted.GetCurrentProfile()->GetName(), QStringLiteral("Plan"));
    EXPECT_EQ(m_variables.gridMode, 2);
    // Switching back brings the 1 saved when "Work" was left, which shows that each profile keeps
    // its own value.
    ASSERT_EQ(restarted.SetActiveProfile(QStringLiteral("Work")), 0);
    EXPECT_EQ(m_variables.gridMode, 1);
}

TEST_F(ProfileManager, TheStartUpSwitchWinsWhenItNamesAProfile)
{
    StartWithTwoProfiles();
    Stop();
    // The switch is matched without regard to letter case and beats the stored current profile,
    // "Work".
    EXPECT_EQ(Start(QStringLiteral("plan")).GetCurrentProfile()->GetName(), QStringLiteral("Plan"));
    Stop();
    // An unknown name falls back to the profile that was current at the last shutdown. That is
    // "Plan", since the run before made it current.
    EXPECT_EQ(Start(QStringLiteral("nobody")).GetCurrentProfile()->GetName(), QStringLiteral("Plan"));
}

TEST_F(ProfileManager, SwitchingSavesLeavesAndLoadsInOrder)
{
    auto& manager = StartWithTwoProfiles();
    m_log.events.clear();
    ASSERT_EQ(manager.SetActiveProfile(QStringLiteral("Plan")), 0);
    // The old profile has to be saved before the new one loads. Both use the same live variables,
    // so the other order would write Plan's values into Work's file.
    EXPECT_EQ(m_log.events,
              (QStringList{"current saving Work", "deactivated Work", "current loading Plan", "activated Plan"}));
}

TEST_F(ProfileManager, TheUserInterfaceFollowsTheCurrentProfile)
{
    auto& manager = StartWithTwoProfiles();
    m_userInterface.calls.clear();
    // Activating the profile that is already current still saves and loads its interface, but
    // without a reload.
    ASSERT_EQ(manager.SetActiveProfile(QStringLiteral("Work")), 0);
    EXPECT_EQ(m_userInterface.calls,
              (QStringList{"save state", "save layout main.xml", "load state", "load layout main.xml"}));

    m_userInterface.calls.clear();
    ASSERT_EQ(manager.SetActiveProfile(QStringLiteral("Plan")), 0);
    // The layout is saved under the menu file of the profile being left and loaded under that of
    // the one being entered: main.xml, then plan.xml. This switch ends with a reload.
    EXPECT_EQ(m_userInterface.calls,
              (QStringList{"save state", "save layout main.xml", "load state", "load layout plan.xml", "reload"}));

    // Saving a profile that is not current leaves the live interface alone.
    m_userInterface.calls.clear();
    ASSERT_EQ(manager.SaveProfile(QStringLiteral("Work")), 0);
    EXPECT_TRUE(m_userInterface.calls.isEmpty());
}

TEST_F(ProfileManager, ResultCodes)
{
    auto& manager = StartWithTwoProfiles();
    // "WORK" finds "Work", so the answer is that the profile is current, not that it is unknown.
    EXPECT_EQ(manager.DeleteProfile(QStringLiteral("WORK")), kProfileIsCurrent);
    EXPECT_EQ(manager.DeleteProfile(QStringLiteral("Nobody")), kProfileNotFound);
    // An unknown name gives a different code here than in the delete, save, reset and copy calls
    // around it.
    EXPECT_EQ(manager.SetActiveProfile(QStringLiteral("Nobody")), kProfileNotApplicable);
    EXPECT_EQ(manager.SaveProfile(QStringLiteral("Nobody")), kProfileNotFound);
    EXPECT_EQ(manager.ResetProfile(QStringLiteral("Nobody")), kProfileNotFound);
    EXPECT_EQ(manager.CopyProfile(QStringLiteral("New"), QStringLiteral("Nobody"), {}), kProfileNotFound);
    // An existing current profile cannot be the target of a copy, even though the source is valid.
    EXPECT_EQ(manager.CopyProfile(QStringLiteral("Work"), QStringLiteral("Plan"), {}), kProfileIsCurrent);
    EXPECT_EQ(manager.ExportProfile(QStringLiteral("Nobody"), m_dir.filePath(QStringLiteral("x.xml"))),
              kProfileInvalidInput);
    EXPECT_EQ(manager.ExportProfile(QStringLiteral("Plan"), QString()), kProfileNoFileName);
    // Nothing was exported to x.xml, yet the answer concerns the target: the check for the current
    // profile comes before the file is opened.
    EXPECT_EQ(manager.ImportProfile(QStringLiteral("Work"), m_dir.filePath(QStringLiteral("x.xml")), {}, true),
              kProfileIsCurrent);
    // The fixed profile holds the settings shared by the profiles and cannot be made the current
    // one.
    EXPECT_EQ(manager.SetCurrentProfile(manager.GetFixedProfile()), kProfileNotApplicable);
    // After all the refusals the current profile and the list are as they were at the start.
    EXPECT_EQ(manager.GetCurrentProfile()->GetName(), QStringLiteral("Work"));
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan"}));
}

TEST_F(ProfileManager, NamesThatWouldLeaveTheProfilesFolderAreRefused)
{
    auto& manager = StartWithTwoProfiles();
    const QString exported = m_dir.filePath(QStringLiteral("plan.xml"));
    // A good file to import, so that the refusals below can come from the name alone.
    ASSERT_EQ(manager.ExportProfile(QStringLiteral("Plan"), exported), 0);
    // The first three would lead to the profiles folder itself or its parent. The last ends in a
    // dot, which Windows drops from a folder name, so "Evil." would land in "Evil".
    for (const char* name : {"", ".", "..", "Evil."}) {
        EXPECT_EQ(manager.CopyProfile(QString::fromUtf8(name), QStringLiteral("Plan"), {}), kProfileInvalidInput)
            << name;
        EXPECT_EQ(manager.ImportProfile(QString::fromUtf8(name), exported, {}, true), kProfileInvalidInput) << name;
    }
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan"}));
    // "../x" is a legal name: its folder is ".._x", inside the profiles folder.
    EXPECT_EQ(manager.CopyProfile(QStringLiteral("../x"), QStringLiteral("Plan"), {}), 0);
    EXPECT_TRUE(QFileInfo::exists(InProfiles(QStringLiteral(".._x/profile.xml"))));
}

TEST_F(ProfileManager, ImportingAnUnreadableFileLeavesNothingBehind)
{
    auto& manager = StartWithTwoProfiles();
    const QString notXml = m_dir.filePath(QStringLiteral("garbage.xml"));
    WriteBytes(notXml, "this is not a profile");
    // Listed before the failing imports, so that a folder or file left by either of them shows up
    // as a difference.
    const QStringList before = QDir(ProfilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    EXPECT_EQ(manager.ImportProfile(QStringLiteral("Fresh"), m_dir.filePath(QStringLiteral("missing.xml")), {}, true),
              kProfileCannotOpenFile);
    // A file that opens but does not parse gives the same code as one that is missing.
    EXPECT_EQ(manager.ImportProfile(QStringLiteral("Fresh"), notXml, {}, true), kProfileCannotOpenFile);
    EXPECT_EQ(manager.FindProfile(QStringLiteral("Fresh")), nullptr);
    EXPECT_EQ(QDir(ProfilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan"}));
}

TEST_F(ProfileManager, ExportedProfilesImportUnderANewName)
{
    auto& manager = StartWithTwoProfiles();
    // Set but not saved. Finding 3 in the exported file shows that exporting the current profile
    // takes the live value.
    m_variables.gridMode = 3;
    const QString exported = m_dir.filePath(QStringLiteral("work.xml"));
    ASSERT_EQ(manager.ExportProfile(QStringLiteral("Work"), exported), 0);
    EXPECT_EQ(ReadKeys(exported).value(QStringLiteral("variables/GRIDMODE")), QVariant(3));

    ASSERT_EQ(manager.ImportProfile(QStringLiteral("Imported"), exported, QStringLiteral("brought in"), true), 0);
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan", "Imported"}));
    auto* imported = manager.FindProfileImpl(QStringLiteral("imported"));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetDescription(), QStringLiteral("brought in"));
    // The import must also create the baseline copy, and with the new name. If "Work" stayed in
    // it, a later reset would bring back the wrong name.
    const SettingsKeyMap copy = ReadKeys(InProfiles(QStringLiteral("Imported/profile_copy.xml")));
    EXPECT_EQ(copy.value(QStringLiteral("profile/name")), QVariant(QStringLiteral("Imported")));
    EXPECT_EQ(ReadKeys(InProfiles(QStringLiteral("Imported/profile.xml"))).value(QStringLiteral("variables/GRIDMODE")),
              QVariant(3));
}

TEST_F(ProfileManager, OnlyTheCurrentProfileSavesTheLiveVariablesAndReactorsHearWhichKindOfSave)
{
    auto& manager = StartWithTwoProfiles();
    // Live value that must reach Work's file, as "Work" is current, and must stay out of Plan's.
    m_variables.gridMode = 7;
    const int savesBefore = m_variables.saves;
    const QVariant planBefore =
        ReadKeys(InProfiles(QStringLiteral("Plan/profile.xml"))).value(QStringLiteral("variables/GRIDMODE"));
    m_log.events.clear();

    ASSERT_EQ(manager.SaveProfile(QStringLiteral("plan")), 0);
    EXPECT_EQ(m_log.events, QStringList{"saving Plan"});
    // The counter catches a save of the live variables even if Plan's file came out unchanged.
    EXPECT_EQ(m_variables.saves, savesBefore);
    EXPECT_EQ(ReadKeys(InProfiles(QStringLiteral("Plan/profile.xml"))).value(QStringLiteral("variables/GRIDMODE")),
              planBefore);

    m_log.events.clear();
    ASSERT_EQ(manager.SaveProfile(QStringLiteral("Work")), 0);
    // The same call on the current profile sends the other event and writes the live 7.
    EXPECT_EQ(m_log.events, QStringList{"current saving Work"});
    EXPECT_EQ(ReadKeys(InProfiles(QStringLiteral("Work/profile.xml"))).value(QStringLiteral("variables/GRIDMODE")),
              QVariant(7));
}

TEST_F(ProfileManager, CopyingAProfileThatIsNotCurrentLeavesTheLiveVariablesAlone)
{
    auto& manager = StartWithTwoProfiles();
    m_variables.gridMode = 7;
    ASSERT_EQ(manager.SaveProfile(QStringLiteral("Work")), 0);
    const int loadsBefore = m_variables.loads;
    // Three values are now apart: 7 in Work's file, 9 live, and whatever "Plan" has saved. A load
    // or save at the wrong moment would show.
    m_variables.gridMode = 9;

    ASSERT_EQ(manager.CopyProfile(QStringLiteral("Copy"), QStringLiteral("Plan"), QStringLiteral("d")), 0);
    EXPECT_EQ(m_variables.gridMode, 9);
    // The value alone could be put back after a load, so the number of loads is compared as well.
    EXPECT_EQ(m_variables.loads, loadsBefore);
    // The copy carries the source's saved variables, not the live ones.
    EXPECT_EQ(ReadKeys(InProfiles(QStringLiteral("Copy/profile.xml"))).value(QStringLiteral("variables/GRIDMODE")),
              ReadKeys(InProfiles(QStringLiteral("Plan/profile.xml"))).value(QStringLiteral("variables/GRIDMODE")));
}

TEST_F(ProfileManager, ANameWhoseFolderIsTakenByAnotherProfileIsRefused)
{
    auto& manager = StartWithTwoProfiles();
    // The slash becomes an underscore, so this profile lives in "A_B". The names tried below with
    // a colon, a question mark and an asterisk lead to that same folder.
    ASSERT_EQ(manager.CopyProfile(QStringLiteral("A/B"), QStringLiteral("Plan"), QStringLiteral("first")), 0);
    const QString folder = InProfiles(QStringLiteral("A_B/profile.xml"));
    const QByteArray before = ReadBytes(folder);

    // "A:B" would live in the folder "A_B" as well, over the other profile's files.
    EXPECT_EQ(manager.CopyProfile(QStringLiteral("A:B"), QStringLiteral("Work"), QStringLiteral("second")),
              kProfileInvalidInput);
    EXPECT_EQ(manager.ImportProfile(QStringLiteral("A?B"), folder, {}, true), kProfileInvalidInput);
    EXPECT_EQ(manager.RenameProfile(QStringLiteral("A*B"), QStringLiteral("Plan"), {}), kProfileInvalidInput);
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan", "A/B"}));
    // Comparing the bytes shows that a refused call did not touch the file, not even to write the
    // same settings again.
    EXPECT_EQ(ReadBytes(folder), before);
    EXPECT_EQ(manager.FindProfileImpl(QStringLiteral("A/B"))->GetDescription(), QStringLiteral("first"));

    // The profile itself may take such a name: it stays in its folder.
    ASSERT_EQ(manager.RenameProfile(QStringLiteral("A:B"), QStringLiteral("A/B"), QStringLiteral("renamed")), 0);
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan", "A:B"}));
    EXPECT_EQ(ReadKeys(folder).value(QStringLiteral("profile/name")), QVariant(QStringLiteral("A:B")));
}

TEST_F(ProfileManager, DeletingRemovesTheProfileThatWasFound)
{
    auto& manager = StartWithTwoProfiles();
    // The name is given in another letter case, but the folder and table entry to go are those of
    // the "Plan" that was found.
    ASSERT_EQ(manager.DeleteProfile(QStringLiteral("PLAN")), 0);
    EXPECT_EQ(Names(), QStringList{"Work"});
    EXPECT_FALSE(QFileInfo::exists(InProfiles(QStringLiteral("Plan"))));
    // The table of display names is keyed by the name in lower case. The entry must be gone from
    // memory and, after Stop, from the file too.
    EXPECT_EQ(manager.GetFixedProfileImpl()->GetProfileDisplayName(QStringLiteral("plan")), QString());
    Stop();
    EXPECT_FALSE(
        ReadKeys(InProfiles(QStringLiteral("profile_fixed.xml"))).contains(QStringLiteral("profile_names/plan")));
    Start();
    EXPECT_EQ(Names(), QStringList{"Work"});
}

TEST_F(ProfileManager, ADeleteThatCannotRemoveTheFilesKeepsTheProfile)
{
    auto& manager = StartWithTwoProfiles();
    // A file that does not belong to the profile keeps its folder from being removed.
    WriteBytes(InProfiles(QStringLiteral("Plan/drawing.dxf")), "user data");
    EXPECT_EQ(manager.DeleteProfile(QStringLiteral("Plan")), kProfileFileStepFailed);
    EXPECT_EQ(Names(), (QStringList{"Work", "Plan"}));
    // Both profile files and the table entry must remain after the failure, so that the profile
    // can still be used and is found at the next start.
    EXPECT_TRUE(QFileInfo::exists(InProfiles(QStringLiteral("Plan/profile.xml"))));
    EXPECT_TRUE(QFileInfo::exists(InProfiles(QStringLiteral("Plan/profile_copy.xml"))));
    EXPECT_EQ(manager.GetFixedProfileImpl()->GetProfileDisplayName(QStringLiteral("plan")), QStringLiteral("Plan"));
}

TEST_F(ProfileManager, RenamingMovesTheProfileAndKeepsItCurrent)
{
    auto& manager = StartWithTwoProfiles();
    ASSERT_EQ(manager.RenameProfile(QStringLiteral("Office"), QStringLiteral("Work"), QStringLiteral("d")), 0);
    // The renamed profile moves to the end of the list; "Work" stood first before.
    EXPECT_EQ(Names(), (QStringList{"Plan", "Office"}));
    EXPECT_EQ(manager.GetCurrentProfile()->GetName(), QStringLiteral("Office"));
    EXPECT_FALSE(QFileInfo::exists(InProfiles(QStringLiteral("Work"))));

    // A change of letter case alone is a rename too. The target matches the existing "Office",
    // which is the profile being renamed, so it must not be refused as taken, and the folder takes
    // the new case as well.
    ASSERT_EQ(manager.RenameProfile(QStringLiteral("OFFICE"), QStringLiteral("office"), {}), 0);
    EXPECT_EQ(Names(), (QStringList{"Plan", "OFFICE"}));
    EXPECT_EQ(QDir(ProfilesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"OFFICE", "Plan"}));
    Stop();
    Start();
    // After a restart the list is built from disk, so the order differs from the one above.
    EXPECT_EQ(Names(), (QStringList{"OFFICE", "Plan"}));
    EXPECT_EQ(m_manager->GetCurrentProfile()->GetName(), QStringLiteral("OFFICE"));
}

TEST_F(ProfileManager, ResettingReturnsToTheBaseline)
{
    auto& manager = StartWithTwoProfiles();
    auto* work = manager.FindProfileImpl(QStringLiteral("Work"));
    const QString baseline = work->GetDescription();
    work->SetDescription(QStringLiteral("changed"));
    // The save changes profile.xml but not profile_copy.xml, where the reset finds the former
    // description.
    ASSERT_EQ(manager.SaveProfile(QStringLiteral("Work")), 0);
    m_log.events.clear();
    ASSERT_EQ(manager.ResetProfile(QStringLiteral("Work")), 0);
    // The same pointer is used after the reset: the profile object is refilled, not replaced.
    EXPECT_EQ(work->GetDescription(), baseline);
    EXPECT_EQ(m_log.events, (QStringList{"current will reset Work", "current reset Work"}));

    // Without the copy there is no baseline to return to, so the reset reports a failed file step.
    QFile::remove(InProfiles(QStringLiteral("Plan/profile_copy.xml")));
    EXPECT_EQ(manager.ResetProfile(QStringLiteral("Plan")), kProfileFileStepFailed);
}

TEST_F(ProfileManager, ATruncatedProfileAtStartUpComesFromItsCopy)
{
    auto& manager = StartWithTwoProfiles();
    manager.FindProfileImpl(QStringLiteral("Plan"))->SetDescription(QStringLiteral("plan baseline"));
    // Puts the description into the baseline copy, the one source left once profile.xml is damaged
    // below.
    manager.FindProfileImpl(QStringLiteral("Plan"))->SaveToCopy();
    Stop();
    const QString planFile = InProfiles(QStringLiteral("Plan/profile.xml"));
    const QByteArray truncated = ReadBytes(TestDataPath(QStringLiteral("profiles/truncated_profile.xml")));
    // Guards against an absent test file: with empty bytes the test would no longer cover a
    // truncated profile.
    ASSERT_FALSE(truncated.isEmpty());
    WriteBytes(planFile, truncated);
    m_messages.texts.clear();

    auto& restarted = Start();
    ASSERT_GE(m_messages.texts.size(), 1);
    EXPECT_TRUE(m_messages.texts.front().contains(planFile));
    // The damaged file is set aside byte for byte under a longer name before its place is used
    // again.
    EXPECT_EQ(ReadBytes(planFile + ".unreadable"), truncated);
    auto* plan = restarted.FindProfileImpl(QStringLiteral("Plan"));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetDescription(), QStringLiteral("plan baseline"));
    Stop();
    // After the next shutdown profile.xml can be read again and carries the description from the
    // copy.
    EXPECT_EQ(ReadKeys(planFile).value(QStringLiteral("profile/description")),
              QVariant(QStringLiteral("plan baseline")));
}

TEST_F(ProfileManager, WithoutTheInstalledVersionStartUpStopsWithAMessage)
{
    QFile::remove(m_dir.filePath(QStringLiteral("Default Files/version.xml")));
    ProfileManagerSetup setup;
    setup.configFolder = m_dir.filePath(QStringLiteral("config"));
    setup.applicationName = QStringLiteral("Orvel");
    setup.programFolder = m_dir.filePath(QStringLiteral("bin"));
    setup.messages = &m_messages;
    // Built by hand because Start expects Initialize to succeed.
    CZrProfileManagerImpl manager(setup);
    EXPECT_FALSE(manager.Initialize());
    ASSERT_EQ(m_messages.texts.size(), 1);
    EXPECT_TRUE(m_messages.texts.front().contains(QStringLiteral("version.xml")));
    // The version is a part of the folder path, so start-up must give up before it creates
    // anything in the config folder.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("config/Orvel"))));
}

TEST_F(ProfileManager, ProfilesFoundOnDiskStayInTheirFolders)
{
    // A folder whose name is not the one its profile's name would make, and
    // one the table names in another letter case.
    WriteKeys(InProfiles(QStringLiteral("copied by hand/profile.xml")),
              {{QStringLiteral("profile/name"), QStringLiteral("Site")},
               {QStringLiteral("profile/description"), QStringLiteral("site work")}});
    // Has no name of its own; the table below supplies "Work" under the key "work", which has to
    // match the folder "WORK" without regard to case.
    WriteKeys(InProfiles(QStringLiteral("WORK/profile.xml")),
              {{QStringLiteral("profile/description"), QStringLiteral("w")}});
    WriteKeys(InProfiles(QStringLiteral("profile_fixed.xml")),
              {{QStringLiteral("profile_names/work"), QStringLiteral("Work")},
               {QStringLiteral("variables/CPROFILE"), QStringLiteral("Site")}});

    auto& manager = Start();
    QStringList names = Names();
    // The order found on disk is not the point here, so both sides are compared sorted.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Site", "Work"}));
    EXPECT_EQ(manager.GetCurrentProfile()->GetDescription(), QStringLiteral("site work"));
    EXPECT_EQ(manager.FindProfileImpl(QStringLiteral("Work"))->GetDescription(), QStringLiteral("w"));
    Stop();
    QStringList folders = QDir(ProfilesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    // No folder "Site" appears and "WORK" keeps its case: saving goes back to where each profile
    // was found. Upper case sorts before lower case, so "WORK" comes first.
    EXPECT_EQ(folders, (QStringList{"WORK", "copied by hand"}));
}

TEST_F(ProfileManager, DefaultProfilesBesideTheProgramSeedAFirstStart)
{
    // Must be in place before the first Start. With a shipped profile to begin with, no unnamed
    // one is made, and the shipped one becomes current.
    WriteKeys(m_dir.filePath(QStringLiteral("Default Files/Profiles/Standard/profile.xml")),
              {{QStringLiteral("profile/name"), QStringLiteral("Standard")},
               {QStringLiteral("profile/description"), QStringLiteral("shipped")}});
    auto& manager = Start();
    EXPECT_EQ(Names(), QStringList{"Standard"});
    EXPECT_EQ(manager.GetCurrentProfile()->GetDescription(), QStringLiteral("shipped"));
}

} // namespace
