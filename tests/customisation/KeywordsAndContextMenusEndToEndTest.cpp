// End-to-end under a virtual X server: the prompt's keywords and the
// customised context menus of the real program. A right click with nothing
// selected pops up the user's default menu; during "_ZOOM" it pops up the
// command menu with the prompt's options appended, and the option tool bar
// shows one button per option; choosing "Window" in either sends its
// abbreviation, which the command answers with its next prompt. At a prompt
// without options the right click is Enter. Skipped where Xvfb, xdotool or
// import is missing.
#include "profiles/XmlSettingsFormat.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

class KeywordsAndContextMenus : public ProgramOnScreen
{
protected:
    // The dark text the second picture adds to the first within the rows
    // [top, bottom), grouped into words by gaps wider than `gap` pixels; each
    // word as its left and right column.
    static std::vector<std::pair<int, int>> NewWords(const QImage& before, const QImage& after, int top, int bottom,
                                                     int gap)
    {
        std::vector<int> columns;
        for (int x = 0; x < after.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (const QColor c = after.pixelColor(x, y); c.lightness() < 100 && before.pixelColor(x, y) != c) {
                    columns.push_back(x);
                    break;
                }
        std::vector<std::pair<int, int>> words;
        for (int x : columns) {
            if (words.empty() || x - words.back().second > gap)
                words.emplace_back(x, x);
            else
                words.back().second = x;
        }
        return words;
    }
};

TEST_F(KeywordsAndContextMenus, MenusAndTheOptionBarOfferAndSendThePromptsKeywords)
{
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/first.scr"), QStringLiteral("_EXIT\n"))));
    ASSERT_TRUE(EditMainCustomisation(
        {{"<context_menus/>", "<context_menus>"
                              "<menu UID=\"CM_DEFAULT\" name=\"Default\" definition_ref=\"\" type=\"2\">"
                              "<menu UID=\"CMI_MARK\" name=\"Mark\" definition_ref=\"ID_MARKDEFAULT\"/></menu>"
                              "<menu UID=\"CM_COMMAND\" name=\"Command\" definition_ref=\"\" type=\"4\">"
                              "<menu UID=\"CMI_HELP\" name=\"Help\" definition_ref=\"ID_HELP\"/></menu>"
                              "</context_menus>"},
         {"<definitions>", "<definitions><definition id=\"ID_MARKDEFAULT\" name=\"Mark\" command=\"_SETVAR USERI1 71\" "
                           "iconRecource=\"\" iconName=\"\" smallIconName=\"\" description=\"\"/>"}}));

    const QString input = RedLineDrawing(QStringLiteral("keywords.dxf"));
    const QString output = Path("work/keywords-out.dxf");
    const QString window = StartForTyping(input);
    ASSERT_FALSE(window.isEmpty());
    TypeLine("SETVAR FILEDIA 0");
    // Menus with nothing selected and during commands, the latter with options.
    TypeLine("SETVAR SHORTCUTMENU 9");

    // The option bar starts hidden: its dock, fourth in the frame's menu (a
    // right click on the menu bar: Properties, Layers, the command window,
    // the option bar), shows it.
    MoveTo(QPoint(1100, 10));
    const qsizetype windows = ShownWindows().size();
    ASSERT_TRUE(ClickForMenu("3")) << "no frame menu";
    for (int i = 0; i < 4; ++i)
        Key("Down");
    Key("Return");
    ASSERT_TRUE(WaitForShownWindows(windows)) << "the frame menu stays";

    // A point of the drawing view away from the red line.
    const std::vector<QPoint> line = PixelsWhen(QStringLiteral("keywords-idle-shot.png"), &IsColourOneRed,
                                                [](const std::vector<QPoint>& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    const QPoint empty((line.front().x() + line.back().x()) / 2, line.front().y() - 150);
    Tool("xdotool", {"mousemove", QString::number(empty.x()), QString::number(empty.y())});

    // The default menu pops up; its first entry runs the user's command.
    qsizetype before = CommandLog().size();
    ASSERT_TRUE(ClickForMenu("3")) << "no default menu";
    Key("Down");
    Key("Return");
    EXPECT_TRUE(WaitForLog(before, "71")) << CommandLog().right(2000).toStdString();

    // During "_ZOOM" the command menu ends with the prompt's options; the
    // last is "Window", which asks for the window's first corner.
    const QImage beforeZoom = Screenshot(QStringLiteral("keywords-before-zoom-shot.png"));
    // The option bar's words: those a shot adds to the one before "_ZOOM".
    const auto optionsShown = [&](QImage& shot) {
        return WaitUntil([&] {
            shot = Screenshot(QStringLiteral("keywords-option-bar-shot.png"));
            return NewWords(beforeZoom, shot, 0, empty.y(), 5).size() == 4;
        });
    };
    TypeLine("_ZOOM");
    QImage zooming;
    optionsShown(zooming);
    ASSERT_TRUE(ClickForMenu("3")) << "no command menu";
    Screenshot(QStringLiteral("keywords-command-menu-shot.png"));
    Key("Up");
    Key("Return");
    Key("Escape");
    Key("Escape");

    // The option bar (at the top, above the drawing) showed Center, Fit,
    // Extents and Window while "_ZOOM" asked; clicking Window sends it as well.
    const std::vector<std::pair<int, int>> words = NewWords(beforeZoom, zooming, 0, empty.y(), 5);
    ASSERT_EQ(words.size(), 4u) << "the option bar does not show four options";
    int top = empty.y(), bottom = 0;
    for (int y = 0; y < empty.y(); ++y)
        for (int x = words[3].first; x <= words[3].second; ++x)
            if (const QColor c = zooming.pixelColor(x, y); c.lightness() < 100 && beforeZoom.pixelColor(x, y) != c) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    TypeLine("_ZOOM");
    QImage again;
    ASSERT_TRUE(optionsShown(again)) << "the option bar does not show the options again";
    Tool("xdotool",
         {"mousemove", QString::number((words[3].first + words[3].second) / 2), QString::number((top + bottom) / 2)});
    Tool("xdotool", {"click", "1"});
    Key("Escape");
    Key("Escape");

    // A prompt without options: the right click is Enter for what was typed.
    Tool("xdotool", {"mousemove", QString::number(empty.x()), QString::number(empty.y())});
    TypeLine("_SETVAR");
    before = CommandLog().size();
    Tool("xdotool", {"type", "--delay", "30", "USERI2"});
    Tool("xdotool", {"click", "3"});
    // The prompt's line is finished (without the typed name in it).
    EXPECT_TRUE(WaitForLog(before, "")) << CommandLog().right(2000).toStdString();
    TypeLine("72");

    TypeLine(QStringLiteral("_SAVE %1").arg(output));
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();
    const QString log = CommandLog();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI1")), QStringLiteral("71")) << log.right(2000).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Specify first corner")), 2) << log.right(2000).toStdString();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI2")), QStringLiteral("72")) << log.right(2000).toStdString();
}

// The shipped customisation has no menu for any command: a right click during
// "_ZOOM" pops up a menu of the prompt's options all the same, and choosing
// "Window" there sends it.
TEST_F(KeywordsAndContextMenus, WithoutACustomisedMenuTheRightClickOffersThePromptsOptions)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("options.dxf"))).isEmpty());
    const std::vector<QPoint> line = PixelsWhen(QStringLiteral("options-idle-shot.png"), &IsColourOneRed,
                                                [](const std::vector<QPoint>& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    MoveTo(QPoint((line.front().x() + line.back().x()) / 2, line.front().y() - 150));

    ASSERT_TRUE(TypeLine("_ZOOM"));
    const qsizetype before = CommandLog().size();
    ASSERT_TRUE(ClickForMenu("3")) << "no menu of the prompt's options";
    Screenshot(QStringLiteral("options-menu-shot.png"));
    Key("Up");
    Key("Return");
    Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return CommandLog().mid(before).contains(QStringLiteral("Specify first corner")); }))
        << CommandLog().mid(before).toStdString();
}

// In separate-windows mode every docked tool bar goes into the Tool Matrix,
// which then keeps it in the profile; with drawings in the frame it does not.
class SeparateWindows : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QString ProfilePath() const
    {
        QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    SettingsKeyMap Profile() const { return ReadXmlFileAt(ProfilePath()); }
    // Opens the drawing, runs the script and ends; true when it ended by itself.
    bool RunWithDrawing(const QString& drawing)
    {
        return RunScriptOn(drawing, Write(QStringLiteral("work/end.scr"), QStringLiteral("_EXIT\n")));
    }
    static bool KeepsStandardInMatrix(const SettingsKeyMap& keys)
    {
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (it.key().startsWith(QStringLiteral("preferences_matrixtoolbar/toolbars/TB_STANDARD/"),
                                    Qt::CaseInsensitive))
                return true;
        return false;
    }
};

TEST_F(SeparateWindows, DockedToolBarsGoIntoTheToolMatrix)
{
    const QString drawing =
        Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    ASSERT_TRUE(RunWithDrawing(drawing));
    ASSERT_FALSE(ProfilePath().isEmpty());
    SettingsKeyMap keys = Profile();
    EXPECT_FALSE(KeepsStandardInMatrix(keys)) << "drawings in the frame: the bar docks";

    keys[QStringLiteral("preferences_system/TopLevelMode")] = 1;
    {
        QFile file(ProfilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(WriteXmlFile(file, keys));
    }
    ASSERT_TRUE(RunWithDrawing(drawing));
    keys = Profile();
    EXPECT_EQ(keys.value(QStringLiteral("preferences_system/TopLevelMode")).toInt(), 1);
    EXPECT_TRUE(KeepsStandardInMatrix(keys)) << QStringList(keys.keys()).join(QLatin1Char('\n')).toStdString();
}

} // namespace
