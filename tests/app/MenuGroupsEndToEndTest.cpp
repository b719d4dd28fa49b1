// End-to-end: a client of the real program reaches the loaded customisation
// groups through Application.MenuGroups and loads a partial file.
#include "tests/support/AutomationClient.h"

namespace {

constexpr qint64 kGroupsFail = 0x80004005;
constexpr qint64 kGroupsNotImplemented = 0x80004001;

using MenuGroupsEndToEnd = AutomationSessionTest;

TEST_F(MenuGroupsEndToEnd, TheMainGroupAndAPartialFileAreGroupsByPosition)
{
    const QJsonObject got = client.Get(app, "MenuGroups");
    ASSERT_EQ(ChannelClient::Hr(got), 0);
    const qint64 groups = ChannelClient::ObjectOf(got);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(app, "MenuGroups")), groups);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 1) << "only the main file";

    const qint64 main = ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)}));
    ASSERT_NE(main, 0);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(groups, "Item", {Text("0")})), main) << "digits are a position";
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(main, "Type")).toInt(-1), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(main, "Name")).toString(), "ORVEL");
    EXPECT_TRUE(ChannelClient::ValueOf(client.Get(main, "MenuFileName")).toString().endsWith("menu.xml"));
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(main, "Parent")), groups);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Get(main, "Application")), app);

    const struct { QJsonObject index; qint64 hr; } refused[] = {
        {Int(1), kGroupsFail}, {Int(-1), 0x8002000A}, {Text("ORVEL"), 0x80020005},
    };
    for (const auto& c : refused)
        EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Item", {c.index})), c.hr) << QJsonDocument(c.index).toJson().constData();
    EXPECT_EQ(ChannelClient::Hr(client.Call(main, "Unload")), kGroupsNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(main, "Save", {Int(1)})), kGroupsNotImplemented);
    EXPECT_EQ(ChannelClient::Hr(client.Call(main, "SaveAs", {Text(Path("work/copy.xml")), Int(1)})), kGroupsNotImplemented);

    // A partial file becomes a further group, handed out at once.
    EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(Path("work/missing.xml"))})), kGroupsFail);
    const QString partial = Write("work/extra.xml", "<ui>\n    <group name=\"EXTRA\" id=\"{2b1e9c4d-8f3a-4e61-b0d2-5c7a9e1f3b40}\">\n"
                                                    "        <menus/>\n        <toolbars/>\n    </group>\n</ui>\n");
    const QJsonObject loaded = client.Call(groups, "Load", {Text(partial)});
    ASSERT_EQ(ChannelClient::Hr(loaded), 0);
    const qint64 extra = ChannelClient::ObjectOf(loaded);
    ASSERT_NE(extra, 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(extra, "Type")).toInt(-1), 1);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(extra, "Name")).toString(), "EXTRA");
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(groups, "Count")).toInt(), 2);
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(0)})), extra) << "groups come by name";
    EXPECT_EQ(ChannelClient::ObjectOf(client.Call(groups, "Item", {Int(1)})), main);
    EXPECT_EQ(ChannelClient::Hr(client.Call(groups, "Load", {Text(partial)})), kGroupsFail) << "a group of that name is loaded";
    program.terminate();
}

} // namespace
