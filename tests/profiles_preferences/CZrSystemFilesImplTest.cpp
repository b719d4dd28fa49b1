/*
 * Exercises the store of file locations end to end: texts go in through setters or a profile load,
 * CompleteDefaults fills what is empty, and getters return the folder forms. Most tests share a
 * fixture whose temporary directory plays the installation, the documents folder and the user's
 * configuration, so real files decide what is seeded or kept. Services are faked by plain fields
 * which a test sets before it calls CompleteDefaults. The later tests cover the helpers beneath:
 * copying and seeding user folders, the fallback between language folders, and the progress
 * manager, a process-wide singleton that each test must leave without a display.
 */
#include "profiles/CZrSystemFilesImpl.h"

#include "platform/resources/CZrResources.h"
#include "profiles/CZrAppDataManager.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/DefaultLocations.h"
#include "profiles/FileLocationServices.h"
#include "profiles/ProfileFolders.h"
#include "platform/win/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Missing parent folders are made first, and a file already there is cut to the single byte x. The
// assertion only leaves this helper, so a failed open is recorded while the calling test runs on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison is
// only telling when it expects some content.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each answer is a field, so a test can change it between two completions. Every folder reported
// as ready is appended in call order, which lets a test check both the number of reports and their
// text.
class FakeServices final : public FileLocationServices
{
public:
    QString ProgramFolder() const override { return programFolder; }
    QString DocumentsFolder() const override { return documents; }
    QString HelpFileName() const override { return helpName; }
    CZrSettings* FixedProfileStore() const override { return fixedStore; }
    int Language() const override { return language; }
    void TempFolderReady(const QString& folder) override { tempFolders.append(folder); }

    QString programFolder;
    QString documents;
    QString helpName;
    // Not owned: the test that sets it holds the store in a unique_ptr and has to keep that alive
    // for as long as the locations are completed.
    CZrSettings* fixedStore = nullptr;
    int language = 0;
    QStringList tempFolders;
};

// Keeps each percentage in order, so a test can check how many updates arrived and not just the
// last one.
class RecordingProgress final : public CZrAppDataManagerDisplay
{
public:
    void Show(const QString&) override { ++shown; }
    void SetProgress(int percent) override { values.push_back(percent); }
    void Close() override { ++closed; }
    int shown = 0;
    int closed = 0;
    std::vector<int> values;
};

// Gives each test its own directory tree, so what one test seeds or removes cannot change what the
// next one finds.
class SystemFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders.SetVersionFolderName(QStringLiteral("2.0.0"));
        services.programFolder = dir.filePath(QStringLiteral("install/bin"));
        services.documents = dir.filePath(QStringLiteral("documents"));
        QDir().mkpath(services.programFolder);
        // The private folders go below this test's own runtime and cache folders.
        QDir().mkpath(Path(QStringLiteral("runtime")));
        // The mode is set explicitly to 0700 because mkpath leaves it to the umask, while a
        // runtime folder is expected to belong to its owner alone.
        QFile::setPermissions(Path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // These variables hold for the whole process, so they are set again before each test to
        // point into that test's own directory.
        qputenv("XDG_RUNTIME_DIR", Path(QStringLiteral("runtime")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", Path(QStringLiteral("cache")).toLocal8Bit());
    }
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    // The slash is added here so that callers can append a file or folder name directly.
    QString VersionFolder() const { return folders.GetUserAppDataPath(0, true, false, false) + QLatin1Char('/'); }

    // The order of these members matters. The directory must exist before the folders take their
    // path from it, and the locations refer to both members above them; destruction runs
    // backwards, so the directory is removed last.
    QTemporaryDir dir;
    ProfileFolders folders{dir.filePath(QStringLiteral("config")), QStringLiteral("Orvel")};
    FakeServices services;
    CZrSystemFilesImpl files{folders, &services};
};

// Two normal forms are compared. The folder form swaps the whole trailing run of slashes and
// backslashes for one slash and leaves ".." alone. The setter form resolves the path first, so
// "/a/../b/" becomes "/b/", and it keeps a trailing backslash as part of the name.
TEST(SystemFilesForms, FolderAndListForms)
{
    struct Case
    {
        const char* text;
        const char* folderForm;
        const char* setterForm;
    } cases[] = {
        {"/x/\\", "/x/", "/x/\\/"},
        {"/\\//", "", "/\\/"}, // a backslash is a name character here
        {"", "", ""},          // an empty folder setting stays empty
        {"/a/../b/", "/a/../b/", "/b/"},
        {"/srv/data.v2", "/srv/data.v2/", "/srv/data.v2/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CZrSystemFilesImpl::FolderForm(QString::fromUtf8(c.text)), QString::fromUtf8(c.folderForm)) << c.text;
        EXPECT_EQ(CZrSystemFilesImpl::FolderSetterForm(QString::fromUtf8(c.text)), QString::fromUtf8(c.setterForm))
            << c.text;
    }
    // Empty elements are dropped, and "/A" counts as a repeat of "/a" because case is ignored; the
    // first spelling and the order stay.
    EXPECT_EQ(CZrSystemFilesImpl::SplitList(QStringLiteral("/a;;/b;/A")), (QStringList{"/a", "/b"}));
}

TEST_F(SystemFilesTest, SaveAndLoadKeepEveryLocationAndALoadWithoutTheGroupEmptiesThem)
{
    // Letters inside and outside Latin-1 show that the text survives the file without passing
    // through a narrow encoding.
    const QString wide = QStringLiteral("/home/\u00fcser/\u0447\u0435\u0440\u0442\u0435\u0436\u0438");
    files.SetSupportPaths({wide, QStringLiteral("/b;c")});
    files.SetHelpFile(QStringLiteral("/help/h.chm"));
    // Left empty on purpose: adding a slash to an empty text would turn it into the root folder.
    files.SetAliasPath(QString());
    files.SetTempPath(QStringLiteral("/tmp/orvel"));
    files.SetTransientFolder(QStringLiteral("/transient"));
    files.SetAdditionalSupportPaths(QStringLiteral("extra"));
    {
        // The block ends the life of the first store before a second one opens the same file, so
        // the values read later come from disk.
        auto store = CZrSettingsImpl::OnFile(Path(QStringLiteral("p.xml")), nullptr);
        files.Save(*store);
        // The count covers empty locations too, so adding or removing a stored location means
        // changing this number.
        EXPECT_EQ(store->GetChildKeys(QStringLiteral("files")).size(), 43);
        ASSERT_TRUE(store->Sync());
    }
    CZrSystemFilesImpl loaded(folders, &services);
    auto store = CZrSettingsImpl::OnFile(Path(QStringLiteral("p.xml")), nullptr);
    loaded.Load(*store);
    // An element holding ";" comes back split in two.
    EXPECT_EQ(loaded.StoredSupportPaths(), (QStringList{wide, "/b", "c"}));
    // The getter adds the closing slash, while StoredSupportPaths above returns the text as it was
    // saved.
    EXPECT_EQ(loaded.GetSupportPaths().front(), wide + QLatin1Char('/'));
    EXPECT_EQ(loaded.GetHelpFile(), QStringLiteral("/help/h.chm"));
    EXPECT_EQ(loaded.GetAliasPath(), QString()) << "an empty folder is not stored as \"/\"";
    EXPECT_EQ(loaded.GetTempPath(), QStringLiteral("/tmp/orvel/"));

    auto empty = CZrSettingsImpl::OnFile(Path(QStringLiteral("empty.xml")), nullptr);
    // These locations still hold the values set at the top, so an empty answer now shows that the
    // load cleared them rather than leaving them alone.
    files.Load(*empty);
    EXPECT_TRUE(files.GetSupportPaths().isEmpty());
    EXPECT_TRUE(files.GetConfigFile().isEmpty());
    EXPECT_TRUE(files.GetHelpFile().isEmpty());
    // The transient folder and the additional support paths survive the same load, so their values
    // must not be expected to follow the profile.
    EXPECT_EQ(files.GetTransientFolder(), QStringLiteral("/transient/"));
    EXPECT_EQ(files.GetAdditionalSupportPaths(), QStringLiteral("extra"));
}

TEST_F(SystemFilesTest, CompletionFillsEmptyLocationsFromTheInstallationAndTheUserFolders)
{
    // The program folder is install/bin, so the shipped files lie beside it and are reached by
    // going up one level.
    Touch(Path(QStringLiteral("install/Default Files/Support/acad.pat")));
    Touch(Path(QStringLiteral("install/Default Files/Alias/aliases.xml")));
    Touch(Path(QStringLiteral("install/Default Files/UI/en/menu.xml")));
    Touch(Path(QStringLiteral("install/Help/en/orvel.chm")));
    auto fixed = CZrSettingsImpl::OnFile(Path(QStringLiteral("fixed.xml")), nullptr);
    services.fixedStore = fixed.get();
    // One relative and one absolute entry: the first is resolved against the program folder,
    // giving install/bin/plugins/, and the second is taken as it stands.
    files.SetAdditionalSupportPaths(QStringLiteral("plugins;/abs/x"));

    RecordingProgress progress;
    // The manager outlives this test and is handed a pointer to a local object, so the display has
    // to be taken away again before the test ends.
    CZrAppDataManager::instance().SetDisplay(&progress);
    CZrAppDataManager::instance().SetEnabled(true);
    files.CompleteDefaults();
    CZrAppDataManager::instance().SetDisplay(nullptr);

    const QString version = VersionFolder();
    const QStringList support = files.GetSupportPaths();
    // An assertion rather than an expectation, because the next check reads element 0.
    ASSERT_GE(support.size(), 4);
    EXPECT_EQ(support[0], version + QStringLiteral("Support/"));
    EXPECT_TRUE(QFile::exists(version + QStringLiteral("Support/acad.pat"))) << "seeded from the installation";
    EXPECT_TRUE(support.contains(QDir::cleanPath(services.programFolder + QStringLiteral("/plugins")) + '/'));
    EXPECT_TRUE(support.contains(QStringLiteral("/abs/x/")));
    EXPECT_EQ(files.GetDrawingsPaths(), QStringList{services.documents + QStringLiteral("/My Drawings/")});
    // The plot file is the drawings folder followed by a single dot, not a real file name.
    EXPECT_EQ(files.GetPlotFile(), services.documents + QStringLiteral("/My Drawings/."));
    EXPECT_EQ(files.GetWblockPath(), services.documents + QStringLiteral("/My Drawings/"));
    EXPECT_TRUE(files.GetTempPath().endsWith(QStringLiteral("_temp/")));
    // The services hear of the temporary folder exactly once, with the same text the getter
    // returns, closing slash included.
    EXPECT_EQ(services.tempFolders, QStringList{files.GetTempPath()});
    EXPECT_TRUE(files.GetAutoSavePath().endsWith(QStringLiteral("_autosave/")));
    EXPECT_EQ(files.GetAliasPath(), version + QStringLiteral("Alias/"));
    EXPECT_TRUE(QFile::exists(version + QStringLiteral("Alias/aliases.xml")));
    EXPECT_EQ(files.GetMenuFile(), version + QStringLiteral("UI/en/") + CZrResources().getMainUIFileName());
    // Help is used where it was installed, in contrast to the support, alias and menu files, which
    // are expected in the user's version folder.
    EXPECT_EQ(files.GetHelpFile(), QDir::cleanPath(Path(QStringLiteral("install/Help/en/orvel.chm"))));
    EXPECT_EQ(files.GetTextEditor(), QStringLiteral("Internal"));
    EXPECT_EQ(files.GetMainDictionary(), QStringLiteral("enu"));
    EXPECT_EQ(files.GetCustomDictionary(), QStringLiteral("sample.cus"));
    EXPECT_EQ(files.GetAltFontFile(), QStringLiteral("arsimp.shx"));
    EXPECT_EQ(files.GetEnterpriseMenuFile(), QStringLiteral("."));
    EXPECT_EQ(files.GetDriversPaths(), QStringList{version});
    EXPECT_EQ(files.GetTempXrefPath(), version);
    EXPECT_FALSE(files.GetVstaHostId().isEmpty());
    EXPECT_TRUE(files.GetSmartNewTemplateFile().isEmpty());

    // The progress display: 27 steps of 3 percent, then closed; the manager is off again.
    EXPECT_EQ(progress.shown, 1);
    // With 28 steps planned, each is worth 100 / 28 = 3 percent in whole numbers, so 27 steps end
    // at 81; closing the display does not push the value to 100.
    ASSERT_EQ(progress.values.size(), 28u); // the start's 0 and 27 steps
    EXPECT_EQ(progress.values.back(), 81);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_FALSE(CZrAppDataManager::instance().IsEnabled());

    // Nothing about the defaults is written to the profile: only stored texts.
    auto store = CZrSettingsImpl::OnFile(Path(QStringLiteral("p.xml")), nullptr);
    files.Save(*store);
    // GetAliasPath returned the completed folder above, yet the saved key is empty. Completed
    // values must stay apart from stored ones, or one run's defaults would be frozen into the
    // profile.
    EXPECT_EQ(store->GetValue<QString>(QStringLiteral("files"), QStringLiteral("alias_path")), QString());
}

// A folder that does not exist may be on a drive that is absent for now, so completion adds to the
// list and does not prune it.
TEST_F(SystemFilesTest, AMissingListElementKeepsItsPlaceAndTheDefaultsFollowIt)
{
    files.SetWorkspacePaths({QStringLiteral("/gone")});
    files.CompleteDefaults();
    EXPECT_EQ(files.GetWorkspacePaths(), (QStringList{"/gone/", VersionFolder() + QStringLiteral("Workspace/")}));
}

TEST_F(SystemFilesTest, TheTemporaryFolderFollowsAMovedSystemFolderAndTheHelpNameIsHonoured)
{
    auto fixed = CZrSettingsImpl::OnFile(Path(QStringLiteral("fixed.xml")), nullptr);
    // A remembered system folder that differs from the current one marks the stored temporary
    // folder as outdated, even though that folder exists.
    fixed->SetValue<QString>(QStringLiteral("system"), QStringLiteral("previous_temppath"), QStringLiteral("/old/tmp"));
    services.fixedStore = fixed.get();
    services.helpName = QStringLiteral("guide.chm");
    const QString kept = Path(QStringLiteral("mytemp"));
    // The folder has to exist, otherwise its loss in the first half could be put down to it being
    // missing, and the second half could not keep it.
    QDir().mkpath(kept);
    files.SetTempPath(kept);

    files.CompleteDefaults();
    EXPECT_NE(files.GetTempPath(), kept + QLatin1Char('/'));
    // Completion records the current system folder, which is what lets the second run below see
    // that nothing has moved.
    EXPECT_EQ(fixed->GetValue<QString>(QStringLiteral("system"), QStringLiteral("previous_temppath")),
              UserRuntimeOrCacheFolder());
    // A name from the services is joined to the Help folder directly, without a language folder,
    // and is accepted although no such file was made here.
    EXPECT_EQ(files.GetHelpFile(),
              QDir::cleanPath(Path(QStringLiteral("install/Help"))) + QStringLiteral("/guide.chm"));

    // The same system folder next time: a temporary folder that exists stays.
    files.SetTempPath(kept);
    files.CompleteDefaults();
    EXPECT_EQ(files.GetTempPath(), kept + QLatin1Char('/'));
}

TEST_F(SystemFilesTest, TheLanguageFormTakesTheStoredTextOverTheTables)
{
    services.language = 7;
    Touch(Path(QStringLiteral("install/Default Files/Template/a.dwt")));
    files.CompleteDefaults();
    EXPECT_EQ(files.GetTemplateDwgPath(), VersionFolder() + QStringLiteral("Template/")) << "entry 0 for language 7";
    // The stored text wins over the completed table as soon as it is set, with no new completion.
    // It passes through the setter form, so "mine/../tpl" comes back as "tpl/".
    files.SetTemplateDwgPath(Path(QStringLiteral("mine/../tpl")));
    EXPECT_EQ(files.GetTemplateDwgPath(), Path(QStringLiteral("tpl/")));
}

TEST_F(SystemFilesTest, QuickNewTemplateIsTheTemplateFolderAndTemplateWhenThatFileExists)
{
    // Only the template name is overridden; everything else is answered by the base class.
    struct Services final : FileLocationServices
    {
        QString DrawingTemplateName() const override { return QStringLiteral("standard.dwt"); }
    } named;
    CZrSystemFilesImpl withTemplate(folders, &named);
    withTemplate.SetTemplateDwgPath(Path(QStringLiteral("tpl")));
    // The folder is known but the file is not there yet, so the result must stay empty instead of
    // naming a template that cannot be opened.
    withTemplate.FillSmartNewTemplate();
    EXPECT_TRUE(withTemplate.GetSmartNewTemplateFile().isEmpty());
    Touch(Path(QStringLiteral("tpl/standard.dwt")));
    withTemplate.FillSmartNewTemplate();
    EXPECT_EQ(withTemplate.GetSmartNewTemplateFile(), Path(QStringLiteral("tpl/standard.dwt")));
}

// A user's folder of folders (the customisation's, a folder per language) is
// seeded when it holds nothing, and again only once the installation changed:
// a file the user removed stays removed until then, when what is missing comes.
TEST_F(SystemFilesTest, AFolderOfFoldersIsSeededWhenEmptyAndAgainWhenTheInstallationChanged)
{
    const QString shipped = Path(QStringLiteral("install/Default Files/UI/en"));
    Touch(shipped + QStringLiteral("/menu.xml"));
    // Returns the user's folder with its closing slash, and is called repeatedly so that each call
    // meets the state the previous one left.
    const auto seed = [&] {
        return GetDefaultUserFolder(folders, services, QStringLiteral("UI/"), QStringLiteral("../Default Files/UI/"),
                                    true, false);
    };
    const QString ui = seed();
    ASSERT_TRUE(QFile::exists(ui + QStringLiteral("en/menu.xml")));
    // The en folder itself stays behind, so the UI folder is not empty and the next call has no
    // reason to copy again.
    QFile::remove(ui + QStringLiteral("en/menu.xml"));
    seed();
    EXPECT_FALSE(QFile::exists(ui + QStringLiteral("en/menu.xml")));

    Touch(shipped + QStringLiteral("/icons/new.png"));
    // Both times, access and modification, are put a minute ahead. Files made within the same
    // clock tick could otherwise leave the installation looking unchanged.
    const timespec later[2] = {{::time(nullptr) + 60, 0}, {::time(nullptr) + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(shipped + QStringLiteral("/icons")).constData(), later, 0), 0);
    seed();
    EXPECT_TRUE(QFile::exists(ui + QStringLiteral("en/icons/new.png")));
    EXPECT_TRUE(QFile::exists(ui + QStringLiteral("en/menu.xml")));
}

TEST(DefaultLocations, CopyKeepsExistingFilesAndWholeFolderNames)
{
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("from/a.b/inner.txt")));
    Touch(dir.filePath(QStringLiteral("from/top.txt")));
    Touch(dir.filePath(QStringLiteral("to/top.txt")));
    {
        // Touch writes the same byte to source and target, so the target gets its own text here;
        // an overwrite would go unnoticed without it. The block closes the file before the copy
        // starts.
        QFile mine(dir.filePath(QStringLiteral("to/top.txt")));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    CopyFolderContents(dir.filePath(QStringLiteral("from")), dir.filePath(QStringLiteral("to")));
    EXPECT_EQ(Contents(dir.filePath(QStringLiteral("to/top.txt"))), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("to/a.b/inner.txt"))));
    // A folder name with a dot must be copied whole; taking only the part before the dot would
    // create "a" instead of "a.b".
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("to/a"))).exists());
}

// Without a program folder there is no installation to seed from, so the results depend only on
// the folders the test makes.
class LanguageServices final : public FileLocationServices
{
public:
    QString ProgramFolder() const override { return {}; }
    QString DocumentsFolder() const override { return {}; }
    QString HelpFileName() const override { return {}; }
    CZrSettings* FixedProfileStore() const override { return nullptr; }
    int Language() const override { return 1; }
    void TempFolderReady(const QString&) override {}
    // German 1, English 2, French 3; language 4 has no folder name.
    QString LanguageFolderName(int language) const override
    {
        switch (language) {
        case 1:
            return QStringLiteral("/de/");
        case 2:
            return QStringLiteral("/en/");
        case 3:
            return QStringLiteral("/fr/");
        default:
            return {};
        }
    }
};

TEST(DefaultLocations, LocalisedFoldersFallBackOnEnglishThenOnTheSubfolder)
{
    QTemporaryDir dir;
    ProfileFolders folders(dir.path(), QStringLiteral("Orvel"));
    folders.SetVersionFolderName(QStringLiteral("2.0.0"));
    const QString version = dir.filePath(QStringLiteral("Orvel/2.0.0/"));
    QDir().mkpath(version + QStringLiteral("Styles/de"));
    QDir().mkpath(version + QStringLiteral("Styles/en"));
    QDir().mkpath(version + QStringLiteral("Plain/de"));
    const LanguageServices services;

    // For Styles, language 3 looks for fr, finds none and takes en; language 4 has no name and
    // takes en as well. Plain has no en, so languages 2 to 4 get the subfolder itself. A subfolder
    // that does not exist still yields one empty entry per language, which keeps positions matched
    // to languages.
    const struct
    {
        const char* subfolder;
        std::vector<QString> expected; // languages 1 to 4
    } cases[] = {
        {"Styles/", {version + "Styles/de/", version + "Styles/en/", version + "Styles/en/", version + "Styles/en/"}},
        {"Plain/", {version + "Plain/de/", version + "Plain/", version + "Plain/", version + "Plain/"}},
        {"Missing/", {QString(), QString(), QString(), QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLocalisedUserFolders(folders, services, QString::fromLatin1(c.subfolder), 1, 4, false), c.expected)
            << c.subfolder;
}

TEST(AppDataManager, StepsOnlyWhileEnabledAndFinishAlwaysResets)
{
    CZrAppDataManager& manager = CZrAppDataManager::instance();
    RecordingProgress progress;
    manager.SetDisplay(&progress);

    // This first round never enables the manager, so a full start, step and finish must leave the
    // display untouched.
    manager.SetStepCount(28);
    manager.Start();
    manager.Step();
    EXPECT_EQ(progress.shown, 0) << "off: nothing shows";
    manager.Finish();

    // The final value is the steps taken times 100 / steps in whole numbers, capped at 100. So 150
    // steps are worth 0 each and stay at 0, while 5 steps of 33 would be 165 and stop at 100. A
    // count of zero must not divide and also ends at 100.
    struct Case
    {
        int steps;
        int stepsTaken;
        int last;
    } cases[] = {{28, 27, 81}, {150, 3, 0}, {0, 2, 100}, {3, 5, 100}};
    for (const Case& c : cases) {
        progress.values.clear();
        // Needed in every round, because Finish switches the manager off.
        manager.SetEnabled(true);
        manager.SetStepCount(c.steps);
        manager.Start();
        for (int i = 0; i < c.stepsTaken; ++i)
            manager.Step();
        EXPECT_EQ(manager.GetProgress(), c.last) << c.steps;
        manager.Finish();
        EXPECT_FALSE(manager.IsEnabled());
    }
    manager.SetDisplay(nullptr);
}

// Uses lstat so that a symbolic link is seen as a link and not as the folder it points to. A
// failed call gives 0, which the folder test below refuses as well.
mode_t ModeOf(const QString& path)
{
    struct stat info
    {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// Each case stores a folder that must not be used for temporary files or autosaves, then checks
// that completion replaced it with one of mode 0700. The last part checks the opposite: ordinary
// folders of the user's own are left alone.
TEST_F(SystemFilesTest, TemporaryAndAutoSaveFoldersArePrivateToTheUser)
{
    const QString programName = CZrResources().getProgramName();
    const QString ownTemp = Path(QStringLiteral("runtime/")) + programName + QStringLiteral("_temp/");
    struct Case
    {
        const char* what;
        std::function<QString()> prepare; // the stored folder, made as the case needs
    };
    const Case cases[] = {
        {"no folder stored", [] { return QString(); }},
        {"the shared folder of earlier releases",
         [&] {
             // This name is the same for every user of the machine, so the folder must be given up
             // even when it exists and can be written to.
             const QString shared = QDir::tempPath() + QLatin1Char('/') + programName + QStringLiteral("_temp");
             QDir().mkpath(shared);
             return shared;
         }},
        {"a symbolic link",
         [&] {
             QDir().mkpath(Path(QStringLiteral("elsewhere")));
             // The target is a normal folder owned by the user, so a check that followed the link
             // would find nothing to object to.
             QFile::link(Path(QStringLiteral("elsewhere")), Path(QStringLiteral("link")));
             return Path(QStringLiteral("link"));
         }},
        {"a folder of another user",
         [&] {
             const QString foreign = Path(QStringLiteral("foreign"));
             QDir().mkpath(foreign);
             // An empty result means the owner could not be changed, and the loop then skips the
             // case.
             return chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0 ? foreign : QString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString stored = c.prepare();
        if (QString(c.what).contains("another user") && stored.isEmpty())
            continue; // only root can hand a folder to another user
        files.SetTempPath(stored);
        files.SetAutoSavePath(stored);
        files.CompleteDefaults();
        EXPECT_EQ(files.GetTempPath(), ownTemp);
        EXPECT_TRUE(files.GetAutoSavePath().startsWith(UserCacheFolder())) << files.GetAutoSavePath().toStdString();
        for (const QString& folder : {files.GetTempPath(), files.GetAutoSavePath()}) {
            // The mode carries the file type as well, so the type is tested first and the mask
            // 0777 then leaves only the permission bits.
            const mode_t mode = ModeOf(folder);
            EXPECT_TRUE(S_ISDIR(mode)) << folder.toStdString();
            EXPECT_EQ(mode & 0777, 0700u) << folder.toStdString();
        }
    }

    // Folders the user chose stay, with the permissions the user gave them.
    const QString chosen = Path(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    // Modes are set explicitly since mkpath depends on the umask. Both 0755 and 0750 differ from
    // 0700, so any tightening by the completion would show.
    chmod(QFile::encodeName(chosen).constData(), 0755);
    const QString saves = Path(QStringLiteral("saves"));
    QDir().mkpath(saves);
    chmod(QFile::encodeName(saves).constData(), 0750);
    files.SetTempPath(chosen);
    files.SetAutoSavePath(saves);
    files.CompleteDefaults();
    EXPECT_EQ(files.GetTempPath(), chosen + QLatin1Char('/'));
    EXPECT_EQ(files.GetAutoSavePath(), saves + QLatin1Char('/'));
    EXPECT_EQ(ModeOf(chosen) & 0777, 0755u);
    EXPECT_EQ(ModeOf(saves) & 0777, 0750u);
}

} // namespace
