// End to end under a virtual X server: an automation client loads an older
// menu file through Application.MenuGroups, and its tool bar shows at once in
// the running program, as it does when an add-on loads the file.
// Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/AutomationClient.h"
#include "tests/support/DarkPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QRect>

namespace {

class MenuGroupsOnScreen : public ProgramOnScreen
{};

// The dark blue of the Save button's disk.
bool IsDiskBlue(QRgb pixel)
{
    const QColor colour(pixel);
    return colour.blue() > 80 && colour.blue() - colour.red() >= 40;
}

bool HasDiskBlue(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && IsDiskBlue(image.pixel(x, y)))
                return true;
    return false;
}

TEST_F(MenuGroupsOnScreen, AGroupAClientLoadsShowsItsToolbar)
{
    const QString menuFile =
        Write(QStringLiteral("work/client.mnu"),
              QStringLiteral("***MENUGROUP=Client\n"
                             "***TOOLBARS\n"
                             "**CLIENT\n"
                             "ID_ClientBar [_Toolbar(\"Client\", _Top, _Show, 0, 0, 1)]\n"
                             "ID_ClientButton [_Button(\"Units\", units.png)]^C^C_SETVAR USERI2 42\n"));
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-RegServerPerUser"}));
    const QString window = StartForTyping(
        Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")));
    ASSERT_FALSE(window.isEmpty());
    const QPoint origin = Origin(window);
    // The tool bar floats where the file leaves it: its light face and its
    // button's text over the dark drawing.
    const auto toolbarShown = [&](const QImage& image) {
        return QColor(image.pixel(origin + QPoint(215, 214))).lightness() > 200 &&
               HasDarkPixel(image, QRect(225, 207, 30, 14).translated(origin));
    };
    ASSERT_TRUE(ScreenShows(QStringLiteral("client-group-before-shot.png"),
                            [&](const QImage& image) { return !toolbarShown(image); }));

    ChannelClient client;
    qint64 app = 0;
    ASSERT_NO_FATAL_FAILURE(ConnectToRunningApplication(client, Path("runtime"), app));
    const qint64 groups = ChannelClient::ObjectOf(client.Get(app, "MenuGroups"));
    const QJsonObject loaded = client.Call(groups, "Load", {Text(menuFile)});
    ASSERT_EQ(ChannelClient::Hr(loaded), 0);
    EXPECT_EQ(ChannelClient::ValueOf(client.Get(ChannelClient::ObjectOf(loaded), "Name")).toString(), "Client");

    EXPECT_TRUE(ScreenShows(QStringLiteral("client-group-shot.png"), toolbarShown))
        << "the group's tool bar does not show";
}

// A profile of another customisation file reads the groups again while a
// drawing is open: the tool bars are the workspace's alone, the start-up
// group's staying hidden, and the menu bar shows the file's own menus and
// runs their entries.
TEST_F(MenuGroupsOnScreen, AProfileOfAnotherCustomisationFileRebuildsTheMenuBarAndToolbars)
{
    // The shipped group's id, so that the workspace names its File menu.
    const QString otherFile =
        Write(QStringLiteral("work/other.xml"),
              QStringLiteral("<ui><group name=\"OTHER\" id=\"{6c1f0d2a-3b9e-4c55-9a51-0b7de2f1a002}\"><menus>"
                             "<menu UID=\"PMI_FILE\" name=\"&amp;Other\" definition_ref=\"\">"
                             "<menu UID=\"PMI_QUIT\" name=\"Exit\" definition_ref=\"ID_QUIT\"/></menu></menus>"
                             "<toolbars/><definitions><definition id=\"ID_QUIT\" name=\"Exit\" command=\"^C^C_EXIT\"/>"
                             "</definitions></group></ui>\n"));
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-RegServerPerUser"}));
    const QString window = StartForTyping(
        Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")));
    ASSERT_FALSE(window.isEmpty());
    // The Standard tool bar first and alone in its row: the disk of its Save
    // button third, then the gap before Undo, not the buttons of a tool bar
    // before it. Reading the groups again may place the window anew.
    const auto standardAlone = [&](const QImage& image) {
        const QPoint origin = Origin(window);
        return HasDiskBlue(image, QRect(78, 22, 13, 26).translated(origin)) &&
               !HasDiskBlue(image, QRect(92, 22, 22, 26).translated(origin));
    };
    ASSERT_TRUE(ScreenShows(QStringLiteral("profile-toolbars-before-shot.png"), standardAlone));

    ChannelClient client;
    qint64 app = 0;
    ASSERT_NO_FATAL_FAILURE(ConnectToRunningApplication(client, Path("runtime"), app));
    const qint64 preferences = ChannelClient::ObjectOf(client.Get(app, "Preferences"));
    const qint64 profiles = ChannelClient::ObjectOf(client.Get(preferences, "Profiles"));
    const qint64 files = ChannelClient::ObjectOf(client.Get(preferences, "Files"));
    const QString first = ChannelClient::ValueOf(client.Get(profiles, "ActiveProfile")).toString();
    ASSERT_EQ(ChannelClient::Hr(client.Call(profiles, "CopyProfile", {Text(first), Text("Other")})), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text("Other"))), 0);
    ASSERT_EQ(ChannelClient::Hr(client.Put(files, "MenuFile", Text(otherFile))), 0);
    // Back to the shipped file, read again.
    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text(first))), 0);
    EXPECT_TRUE(ScreenShows(QStringLiteral("profile-toolbars-after-shot.png"), standardAlone))
        << "another tool bar shows beside the workspace's";

    ASSERT_EQ(ChannelClient::Hr(client.Put(profiles, "ActiveProfile", Text("Other"))), 0);
    Tool("xdotool", {"windowfocus", "--sync", window});
    const qsizetype windows = ShownWindows().size();
    Tool("xdotool", {"key", "alt+o"});
    ASSERT_TRUE(WaitForShownWindows(windows + 1)) << "the other file's menu did not open";
    Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(program.waitForFinished(kPatientMs)) << "its entry did not run";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
