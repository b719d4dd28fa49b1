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

} // namespace
