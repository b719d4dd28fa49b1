// End to end under a virtual X server: what a user added to the earlier
// release's customisation file (a command of his own, a shortcut key for it,
// and the standard tool bar's Save button turned into it) is carried into the
// new release's file at the first start after the upgrade, and the key and
// the button run the command there. Skipped where Xvfb, xdotool or import is
// missing.
#include "tests/support/ProgramOnScreen.h"

#include "tests/support/FileContents.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

const QString kReleasedMenuFile = QStringLiteral(ORVEL_BUILD_BIN_DIR "/../Default Files/UI/english/menu.xml");

class ReleaseChangeOnScreen : public ProgramOnScreen
{
protected:
    // The earlier release's folder as that release left it: its profiles, the
    // copy of the shipped customisation file it kept, and the user's file.
    void EarlierRelease(const QByteArray& shipped, const QByteArray& users)
    {
        const QByteArray noSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings/>\n";
        QDir().mkpath(Path(QStringLiteral("config/Orvel/0.9.0/Profiles")));
        QDir().mkpath(Path(QStringLiteral("config/Orvel/0.9.0/UI/english")));
        WriteAll(Path(QStringLiteral("config/Orvel/0.9.0/Profiles/profile_fixed.xml")), noSettings);
        WriteAll(Path(QStringLiteral("config/Orvel/0.9.0/Profiles/profile_fixed_copy.xml")), noSettings);
        WriteAll(Path(QStringLiteral("config/Orvel/0.9.0/UI/english/menu.bak")), shipped);
        WriteAll(Path(QStringLiteral("config/Orvel/0.9.0/UI/english/menu.xml")), users);
    }
    bool LogShowsAfter(qsizetype from, const QString& text)
    {
        return WaitUntil([&] { return CommandLog().mid(from).contains(text); });
    }
};

TEST_F(ReleaseChangeOnScreen, TheUsersOwnKeyAndButtonFromTheEarlierReleaseRunInTheNewOne)
{
    const QByteArray shipped = ReadAll(kReleasedMenuFile);
    ASSERT_TRUE(shipped.contains("<shortcut_keys>"));
    QByteArray users = shipped;
    users
        .replace("<shortcut_keys>", "<shortcut_keys><shortcut uid=\"MA_1\" definition_ref=\"ID_MINE\" name=\"Mine\" "
                                    "accelerator=\"F3\"/>")
        .replace("name=\"Save\" definition_ref=\"ID_SAVE\"", "name=\"Mine\" definition_ref=\"ID_MINE\"")
        .replace("<definitions>",
                 "<definitions><definition id=\"ID_MINE\" name=\"Mine\" command=\"^C^C_SETVAR USERI3 5\" "
                 "iconRecource=\"\" iconName=\"\" smallIconName=\"\" description=\"Mine\"/>");
    EarlierRelease(shipped, users);

    const QString window = StartForTyping(
        Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")));
    ASSERT_FALSE(window.isEmpty());
    Tool("xdotool", {"key", "F3"});
    EXPECT_TRUE(LogShowsAfter(0, QStringLiteral("Enter new value for USERI3 <0>: 5"))) << CommandLog().toStdString();
    // The standard tool bar's third button shows the command's name, wider
    // than the Save icon it replaces, and runs it.
    const QPoint origin = Origin(window);
    EXPECT_TRUE(ScreenShows(QStringLiteral("release-change-shot.png"), [&](const QImage& image) {
        for (int y = 28; y < 42; ++y)
            for (int x = 96; x < 108; ++x)
                if (QColor(image.pixel(origin + QPoint(x, y))).lightness() < 80)
                    return true;
        return false;
    })) << "the tool bar does not show the user's button";
    const qsizetype before = CommandLog().size();
    Click(origin + QPoint(88, 35));
    EXPECT_TRUE(LogShowsAfter(before, QStringLiteral("Enter new value for USERI3 <5>: 5")))
        << CommandLog().toStdString();
}

} // namespace
