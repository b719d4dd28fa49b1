/*
 * Checks how profiles, versions and languages lead to folders on disk, and how a user's folder is
 * filled from the installation's files. The tests build small folder trees in a temporary folder
 * and set the version name first where a path depends on it, since such paths are empty without
 * one. They then compare the returned paths and the folders and files that were made. Where files
 * are copied, folder times are set by hand, because those times decide whether a folder is filled
 * again.
 */
#include "profiles/ProfileFolders.h"

#include "profiles/DefaultLocations.h"
#include "profiles/FileLocationServices.h"

#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Each unsuitable character becomes one underscore, so the length stays the same: "A/B: plan?"
// gives "A_B_ plan_". Spaces are kept.
TEST(ProfileFolders, FolderNamesReplaceCharactersThatCannotNameAFolder)
{
    const struct
    {
        const char* name;
        const char* folder;
    } cases[] = {
        {"A/B: plan?", "A_B_ plan_"}, {"back\\slash*star", "back_slash_star"},
        {"\"q\"<a>|b", "_q__a__b"},   {"<<unnamed profile>>", "__unnamed profile__"},
        {"Plain", "Plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFolders::MakeProfileFolderName(QString::fromUtf8(c.name)), QString::fromUtf8(c.folder))
            << c.name;
}

// Refused are the empty name, the two dot folders, names ending in a dot or white space, and names
// with control characters or invalid code points. A dot or space at the start is accepted, and so
// are letters of other scripts.
TEST(ProfileFolders, NamesThatGiveNoFolderOfTheirOwnAreRefused)
{
    // One literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // and b is one of them.
    for (const char* refused : {"", ".", "..", "name.", "name ", "trailing\t",
                                "a\x01"
                                "b",
                                "tab\tin", "del\x7f", "\xef\xbf\xbe"})
        EXPECT_FALSE(ProfileFolders::IsAcceptableProfileName(QString::fromUtf8(refused))) << '"' << refused << '"';
    // Half of a surrogate pair has no valid UTF-8 form, so it is added as a QChar and not through
    // the list above.
    EXPECT_FALSE(ProfileFolders::IsAcceptableProfileName(QStringLiteral("lone ") + QChar(0xD800)));
    for (const char* accepted : {"a", ".hidden", "a.b", " lead", "..x", "Планы 名前 \xf0\x9f\x98\x80"})
        EXPECT_TRUE(ProfileFolders::IsAcceptableProfileName(QString::fromUtf8(accepted))) << '"' << accepted << '"';
}

class ProfileFolderRules : public ::testing::Test
{
protected:
    QString Under(const QString& relative) const { return QDir::cleanPath(m_dir.filePath(relative)); }
    QTemporaryDir m_dir;
    // Initialised from m_dir, which therefore has to be declared before it.
    ProfileFolders m_folders{m_dir.path(), QStringLiteral("App")};
};

// No version is set here, so paths that contain one come back empty. Kind 1 needs the version even
// with its second argument false, while kind 0 then gives the App folder and makes it.
TEST_F(ProfileFolderRules, VersionBoundPathsNeedAVersion)
{
    EXPECT_EQ(m_folders.GetUserAppDataPath(1, false, true, false), QString());
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, false), QString());
    EXPECT_EQ(m_folders.GetProfileFilePath(0, QStringLiteral("Work"), false), QString());
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, false, true, false), Under(QStringLiteral("App")));
    EXPECT_TRUE(QFileInfo(Under(QStringLiteral("App"))).isDir());
}

TEST_F(ProfileFolderRules, VersionFoldersAreMadeOnlyWhenAskedFor)
{
    m_folders.SetVersionFolderName(QStringLiteral("2.1.0"));
    // Without the request to make it, a missing folder gives an empty path. This check has to
    // precede the next one, which makes the folder.
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, false, false), QString());
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, false), Under(QStringLiteral("App/2.1.0")));
    // With no previous user version the installed one answers.
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, true), Under(QStringLiteral("App/2.1.0")));
    m_folders.SetPrevUserVersion(QStringLiteral("2.0.0"));
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, true), Under(QStringLiteral("App/2.0.0")));
    // For kind 1 the version folder itself serves as the profiles folder.
    EXPECT_EQ(m_folders.GetProfilesFolder(1, false), Under(QStringLiteral("App/2.1.0")));
    EXPECT_EQ(m_folders.GetVersionSubfolder(QStringLiteral("2.0.0"), QStringLiteral("UI")),
              Under(QStringLiteral("App/2.0.0/UI")));
}

// A named profile has its own folder with profile.xml in it, an empty name leads to
// profile_fixed.xml, and the copy flag adds _copy to either. Asking for the path is enough to make
// the profile's folder.
TEST_F(ProfileFolderRules, ProfileFilesLieInTheirFoldersWhichAreMadeWhenMissing)
{
    m_folders.SetVersionFolderName(QStringLiteral("2.1.0"));
    EXPECT_EQ(m_folders.GetProfileFilePath(0, QStringLiteral("Work"), true),
              Under(QStringLiteral("App/2.1.0/Profiles/Work/profile_copy.xml")));
    EXPECT_TRUE(QFileInfo(Under(QStringLiteral("App/2.1.0/Profiles/Work"))).isDir());
    EXPECT_EQ(m_folders.GetProfileFilePath(0, QStringLiteral("Work"), false),
              Under(QStringLiteral("App/2.1.0/Profiles/Work/profile.xml")));
    EXPECT_EQ(m_folders.GetProfileFilePath(0, QString(), true),
              Under(QStringLiteral("App/2.1.0/Profiles/profile_fixed_copy.xml")));
    EXPECT_EQ(m_folders.GetProfileFilePath(1, QString(), false), Under(QStringLiteral("App/2.1.0/profile_fixed.xml")));
}

// The folder name becomes part of a path, so dots or a slash could lead out of the Profiles
// folder. Such names give an empty path, and the checks at the end show that no folder was made
// outside either.
TEST_F(ProfileFolderRules, FolderNamesThatLeaveTheProfilesFolderGiveNoPath)
{
    m_folders.SetVersionFolderName(QStringLiteral("2.1.0"));
    for (const char* folder : {"..", ".", "../../escape", "a/b", "name."})
        EXPECT_EQ(m_folders.GetProfileFilePath(0, QString::fromUtf8(folder), false), QString()) << folder;
    EXPECT_FALSE(QFileInfo::exists(Under(QStringLiteral("App/escape"))));
    EXPECT_FALSE(QFileInfo::exists(Under(QStringLiteral("escape"))));
}

// A user's folder of folders is filled from the installation's seed when it
// holds no file of its own, and filled again only when one of the
// installation's folders changed, however deep: a file the user removed stays
// removed until then, and a file the user made in the folder keeps it the user's.
class SeededUserFolder : public ::testing::Test
{
protected:
    // Supplies the program folder. The seed folder is given relative to it, so "../seed/" seen
    // from program leads to the seed folder beside it.
    class Installation final : public FileLocationServices
    {
    public:
        explicit Installation(QString program) : m_program(std::move(program)) {}
        QString ProgramFolder() const override { return m_program; }

    private:
        QString m_program;
    };

    void SetUp() override
    {
        m_folders.SetVersionFolderName(QStringLiteral("1.0.0"));
        WriteBytes(Seed("english/menu.xml"), "menu");
        WriteBytes(Seed("english/icons/a.svg"), "a");
        WriteBytes(Seed(".hidden/h.txt"), "h");
        // Adding a file changes its folder's modification time, so the times are set after all
        // files are written. The low value 1000 lets the later 2000, 3000 and 4000 stand for
        // changes.
        for (const char* folder : {"", "english", "english/icons", ".hidden"})
            SetFolderTime(Seed(folder), 1000);
    }
    QString Seed(const char* relative) const
    {
        return m_dir.filePath(QStringLiteral("seed/") + QLatin1String(relative));
    }
    QString User(const char* relative) const { return m_user + QLatin1String(relative); }
    // Sets access and modification time alike. A failed ASSERT leaves this function but does not
    // end the test that called it.
    static void SetFolderTime(const QString& folder, time_t seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0) << folder.toStdString();
    }
    // Stores the returned folder in m_user, on which User builds its paths, so this must run
    // before User is called.
    void Complete()
    {
        m_user = GetDefaultUserFolder(m_folders, m_installation, QStringLiteral("UI/"), QStringLiteral("../seed/"),
                                      true, false);
    }

    QTemporaryDir m_dir;
    ProfileFolders m_folders{m_dir.filePath(QStringLiteral("home")), QStringLiteral("App")};
    Installation m_installation{m_dir.filePath(QStringLiteral("program"))};
    QString m_user;
};

// The steps build on each other: the files and folder times one step leaves are the start of the
// next.
TEST_F(SeededUserFolder, IsFilledAgainOnlyWhenTheInstallationChanged)
{
    Complete();
    ASSERT_FALSE(m_user.isEmpty());
    EXPECT_EQ(ReadBytes(User("english/menu.xml")), "menu");
    EXPECT_EQ(ReadBytes(User("english/icons/a.svg")), "a");

    ASSERT_TRUE(QFile::remove(User("english/icons/a.svg")));
    Complete();
    EXPECT_FALSE(QFileInfo::exists(User("english/icons/a.svg"))) << "the installation did not change";

    // A hidden folder of the installation is not looked at.
    WriteBytes(Seed(".hidden/later.txt"), "later");
    // The newest time so far, yet a.svg stays missing, since the hidden folder does not count.
    SetFolderTime(Seed(".hidden"), 3000);
    Complete();
    EXPECT_FALSE(QFileInfo::exists(User("english/icons/a.svg")));

    // A file added two folders down changes only the innermost folder's time.
    WriteBytes(Seed("english/icons/b.svg"), "b");
    // Set after the file is written, which would otherwise leave the current time. 2000 is below
    // the 3000 of the hidden folder, so the refill also shows that the hidden time was not
    // remembered.
    SetFolderTime(Seed("english/icons"), 2000);
    Complete();
    EXPECT_EQ(ReadBytes(User("english/icons/b.svg")), "b");
    EXPECT_EQ(ReadBytes(User("english/icons/a.svg")), "a") << "missing files are copied again with the new one";

    // A file of the user's own in the folder makes it the user's alone.
    WriteBytes(User("mine.txt"), "mine");
    ASSERT_TRUE(QFile::remove(User("english/icons/b.svg")));
    WriteBytes(Seed("english/icons/c.svg"), "c");
    // The new time would bring b.svg and c.svg into the folder, were it not for mine.txt.
    SetFolderTime(Seed("english/icons"), 4000);
    Complete();
    EXPECT_FALSE(QFileInfo::exists(User("english/icons/c.svg")));
    EXPECT_FALSE(QFileInfo::exists(User("english/icons/b.svg")));
}

// Each language's folder of a per-user folder, else English's, else the
// folder itself; a folder that holds no folder answers itself for all.
TEST(LocalisedUserFolders, LanguageFolderElseEnglishElseTheFolder)
{
    // Languages 1 to 5 have a folder name; any other number, such as 6 below, gets an empty one.
    class Languages final : public FileLocationServices
    {
    public:
        QString LanguageFolderName(int language) const override
        {
            switch (language) {
            case 1:
                return QStringLiteral("/german/");
            case 2:
                return QStringLiteral("/english/");
            case 3:
                return QStringLiteral("/chinese/traditional/");
            case 4:
                return QStringLiteral("/linked/");
            case 5:
                return QStringLiteral("/file/");
            default:
                return {};
            }
        }
    } languages;
    QTemporaryDir dir;
    ProfileFolders folders{dir.filePath(QStringLiteral("home")), QStringLiteral("App")};
    folders.SetVersionFolderName(QStringLiteral("1.0.0"));
    const QString version = folders.GetUserAppDataPath(0, true, true, false) + QLatin1Char('/');
    for (const char* made : {"UI/german", "UI/english", "UI/chinese/traditional", "Empty", "Elsewhere"})
        ASSERT_TRUE(QDir().mkpath(version + QLatin1String(made)));
    // A link to a folder counts as a language's folder, while the plain file named "file" does
    // not.
    ASSERT_TRUE(QFile::link(version + QStringLiteral("Elsewhere"), version + QStringLiteral("UI/linked")));
    WriteBytes(version + QStringLiteral("UI/file"), "not a folder");
    WriteBytes(version + QStringLiteral("Empty/file"), "not a folder");

    // Languages 1 to 6 give six entries in order. 1 to 4 find their folders; 5 meets a plain file
    // and 6 has no name, so both fall back to English.
    const std::vector<QString> ui = GetLocalisedUserFolders(folders, languages, QStringLiteral("UI/"), 1, 6, false);
    const QString base = version + QStringLiteral("UI/");
    const std::vector<QString> expected = {base + "german/", base + "english/", base + "chinese/traditional/",
                                           base + "linked/", base + "english/", base + "english/"};
    EXPECT_EQ(ui, expected);

    // With the English folder gone, languages 5 and 6 get the UI folder itself.
    ASSERT_TRUE(QDir(base + QStringLiteral("english")).removeRecursively());
    EXPECT_EQ(GetLocalisedUserFolders(folders, languages, QStringLiteral("UI/"), 5, 6, false),
              std::vector<QString>(2, base));
    EXPECT_EQ(GetLocalisedUserFolders(folders, languages, QStringLiteral("Empty/"), 1, 3, false),
              std::vector<QString>(3, version + QStringLiteral("Empty/")));
    // A folder that does not exist still gives one entry for each language, and each is an empty
    // string.
    EXPECT_EQ(GetLocalisedUserFolders(folders, languages, QStringLiteral("Missing/"), 1, 2, false),
              std::vector<QString>(2));
}

} // namespace
