#include "profiles/ProfileFolders.h"

#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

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

TEST(ProfileFolders, NamesThatGiveNoFolderOfTheirOwnAreRefused)
{
    for (const char* refused : {"", ".", "..", "name.", "name ", "trailing\t",
                                "a\x01"
                                "b",
                                "tab\tin", "del\x7f", "\xef\xbf\xbe"})
        EXPECT_FALSE(ProfileFolders::IsAcceptableProfileName(QString::fromUtf8(refused))) << '"' << refused << '"';
    EXPECT_FALSE(ProfileFolders::IsAcceptableProfileName(QStringLiteral("lone ") + QChar(0xD800)));
    for (const char* accepted : {"a", ".hidden", "a.b", " lead", "..x", "Планы 名前 \xf0\x9f\x98\x80"})
        EXPECT_TRUE(ProfileFolders::IsAcceptableProfileName(QString::fromUtf8(accepted))) << '"' << accepted << '"';
}

class ProfileFolderRules : public ::testing::Test
{
protected:
    QString Under(const QString& relative) const { return QDir::cleanPath(m_dir.filePath(relative)); }
    QTemporaryDir m_dir;
    ProfileFolders m_folders{m_dir.path(), QStringLiteral("App")};
};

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
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, false, false), QString());
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, false), Under(QStringLiteral("App/2.1.0")));
    // With no previous user version the installed one answers.
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, true), Under(QStringLiteral("App/2.1.0")));
    m_folders.SetPrevUserVersion(QStringLiteral("2.0.0"));
    EXPECT_EQ(m_folders.GetUserAppDataPath(0, true, true, true), Under(QStringLiteral("App/2.0.0")));
    EXPECT_EQ(m_folders.GetProfilesFolder(1, false), Under(QStringLiteral("App/2.1.0")));
    EXPECT_EQ(m_folders.GetVersionSubfolder(QStringLiteral("2.0.0"), QStringLiteral("UI")),
              Under(QStringLiteral("App/2.0.0/UI")));
}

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

TEST_F(ProfileFolderRules, FolderNamesThatLeaveTheProfilesFolderGiveNoPath)
{
    m_folders.SetVersionFolderName(QStringLiteral("2.1.0"));
    for (const char* folder : {"..", ".", "../../escape", "a/b", "name."})
        EXPECT_EQ(m_folders.GetProfileFilePath(0, QString::fromUtf8(folder), false), QString()) << folder;
    EXPECT_FALSE(QFileInfo::exists(Under(QStringLiteral("App/escape"))));
    EXPECT_FALSE(QFileInfo::exists(Under(QStringLiteral("escape"))));
}

} // namespace
