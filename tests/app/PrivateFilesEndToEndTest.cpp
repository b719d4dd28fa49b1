// End to end: what the program writes for itself is the user's alone. Under
// an open umask a session that a client drives (customisation, workspace,
// command log, graphics information, profiles, registration) leaves every
// file it wrote 0600 and every folder it made 0700; a menu file of the
// user's that nests too deep is refused where it lies; and the copy a killed
// profile write left behind is gone after the next start.
#include "tests/support/AutomationClient.h"
#include "tests/support/FileContents.h"
#include "tests/support/PrivateModes.h"

#include <QDirIterator>
#include <QFileInfo>

#include <ctime>

#include <utime.h>

namespace {

class PrivateFiles : public AutomationProgramTest
{
protected:
    // The folders the test made for the program's configuration, data and
    // cache stand for the user's own, closed as a desktop session makes them.
    PrivateFiles()
    {
        for (const char* folder : {"config", "data", "cache"})
            QFile::setPermissions(Path(QLatin1String(folder)),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The user's umask lets others read; the program's own files must not.
    UmaskForRuns openUmask{022};

    // A menu file whose pop-up menus nest far deeper than any menu does.
    static QByteArray DeepMenu()
    {
        QByteArray text = "***MENUGROUP=Deep\n***POP1\nT[Top]\n";
        for (int i = 0; i < 30000; ++i)
            text += "[->Sub]\n";
        return text + "[Leaf]^C^C_LINE\n";
    }

    // Everything below the home the program wrote, but for the working
    // folder the user's drawings and menus lie in.
    QStringList NotPrivate() const { return NotPrivateBelow(home.path(), {Path("work")}); }
};

TEST_F(PrivateFiles, ASessionLeavesOnlyFilesAndFoldersOfTheUsersAlone)
{
    ASSERT_EQ(RunSwitches({"-RegServerPerUser"}), 0);
    Start({"-nologo"});
    ChannelClient client;
    ASSERT_TRUE(client.Connect(PublicChannel()));
    const qint64 app = client.ActiveApplication();
    ASSERT_NE(app, 0);
    const qint64 doc = WaitForActiveDocument(client, app);
    ASSERT_NE(doc, 0);

    // The user's own menu file, too deep to read: refused, and left as it is.
    const QString menu = Path("work/deep.mnu");
    WriteAll(menu, DeepMenu());
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    EXPECT_NE(ChannelClient::Hr(client.Call(groups, "Load", {Text(menu)})), 0);
    EXPECT_EQ(ReadAll(menu), DeepMenu());
    EXPECT_EQ(QDir(Path("work")).entryList({QStringLiteral("deep*")}, QDir::Files), QStringList{"deep.mnu"});
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 1);

    // The command log, a variable kept in the profile, and a drawing saved.
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SetVariable", {Text("LOGFILEMODE"), Int(1)})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SendCommand", {Text("_LINE 0,0 5,5 \n")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Call(doc, "SaveAs", {Text(Path("work/drawn.dxf"))})), 0);
    EXPECT_EQ(ChannelClient::Hr(client.Call(app, "Quit")), 0);
    ASSERT_EQ(Finish(), 0);

    ASSERT_FALSE(CommandLog().isEmpty()) << "the log was written";
    EXPECT_EQ(NotPrivate(), QStringList());
}

TEST_F(PrivateFiles, TheNextStartRemovesTheCopyAKilledProfileWriteLeft)
{
    const QString script = Write(QStringLiteral("work/quit.scr"), QStringLiteral("_EXIT\n"));
    ASSERT_TRUE(RunScript(script));
    QString profile;
    for (QDirIterator it(Path("config"), {QStringLiteral("profile_fixed.xml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        profile = it.next();
    ASSERT_FALSE(profile.isEmpty());
    // A write killed a minute before the start, one killed long ago, and a
    // file of the user's that only looks like a copy.
    const QString recent = profile + QStringLiteral(".Ab12Cd");
    const QString old = profile + QStringLiteral(".x9Y8z7");
    const QString users = profile + QStringLiteral(".backup");
    for (const QString& path : {recent, old, users})
        WriteAll(path, "<partial");
    const time_t now = ::time(nullptr);
    const struct utimbuf aMinuteAgo = {now - 60, now - 60}, longAgo = {0, 86400};
    ASSERT_EQ(::utime(QFile::encodeName(recent).constData(), &aMinuteAgo), 0);
    ASSERT_EQ(::utime(QFile::encodeName(old).constData(), &longAgo), 0);

    ASSERT_TRUE(RunScript(script));
    EXPECT_FALSE(QFileInfo::exists(recent));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(ReadAll(users), "<partial");
    EXPECT_TRUE(QFileInfo::exists(profile));
}

} // namespace
