#include "CustomisationTestSupport.h"

#include <QSettings>

namespace {

using RootTest = CustomisationTest;

TEST_F(RootTest, LanguageFoldersFollowTheCodes)
{
    EXPECT_EQ(root.GetLanguageFolderName(9), "/chinese/simplified/");
    EXPECT_EQ(root.GetLanguageFolderName(1), "/german/");
    for (int code : {2, 21, -1})
        EXPECT_EQ(root.GetLanguageFolderName(code), "/english/") << code;
}

TEST_F(RootTest, InitializeLoadsTheStartupMenuTheMainFileAndItsPartialFiles)
{
    QDir(dir.path()).mkpath("bin");
    QDir(dir.path()).mkpath("Default Files/StartupMenu/english");
    WriteFile(Path("Default Files/StartupMenu/english/menu.xml"),
              "<ui><group name=\"Startup\" id=\"{s}\"><menus><menu name=\"File\" definition_ref=\"\"/></menus>"
              "</group></ui>");
    QDir(dir.path()).mkpath("UI");
    mainFile = Path("UI/menu.xml");
    WriteFile(mainFile, "<ui><partial_file_list><partial_file file_name=\"extra.xml\"/>"
                        "<partial_file file_name=\"menu.xml\"/></partial_file_list>"
                        "<group name=\"Main\" id=\"{m}\"/></ui>");
    WriteFile(Path("UI/extra.xml"), "<ui><group name=\"Extra\" id=\"{e}\"/></ui>");
    language = 1; // no German start-up menu: the English one is taken
    root.Initialize();

    ASSERT_NE(root.GetStartupGroup(), nullptr);
    EXPECT_EQ(root.GetActiveMenus()->GetCount(), 1u);
    ASSERT_NE(root.GetMainGroup(), nullptr);
    EXPECT_TRUE(root.GetMainGroup()->IsMainGroup());
    EXPECT_NE(root.FindGroup(CZrString("Extra")), nullptr);
    EXPECT_EQ(root.GetGroupCount(), 2);
    // The main file named again as a partial file is refused.
    EXPECT_EQ(information, (QStringList{"Loading customization file / Partial customization file cannot be the same "
                                        "as the main customization file"}));
    root.SetCleanScreen(true);
    EXPECT_EQ(root.GetActiveToolbars(), nullptr);

    // Saved where they were read from, the partial file beside the main one.
    const QString working = QDir::currentPath();
    QDir(dir.path()).mkpath("cwd");
    QDir::setCurrent(Path("cwd"));
    EXPECT_TRUE(root.SaveGroups());
    QDir::setCurrent(working);
    EXPECT_TRUE(QDir(Path("cwd")).isEmpty());
    EXPECT_TRUE(ReadFile(Path("UI/extra.xml")).contains("<group name=\"Extra\" id=\"{e}\">"));
    EXPECT_TRUE(ReadFile(mainFile).contains("<partial_file file_name=\"extra.xml\"/>"));
}

TEST_F(RootTest, StateKeepsGeometryDocksAndFloatingToolbars)
{
    QSettings settings(Path("s.ini"), QSettings::IniFormat);
    root.SetGeometry("geo");
    root.SetFloatingToolbars({"A", "B"});
    root.SaveState(settings);
    EXPECT_EQ(settings.value("window/geometry").toByteArray(), "geo");
    EXPECT_EQ(settings.value("window/toolbars").toString(), "A|B");
    EXPECT_FALSE(settings.contains("window/dockwidgets"));

    settings.setValue("window/dockwidgets", "A||B|");
    settings.setValue("window/A", QByteArray("a"));
    settings.setValue("window/B", QByteArray("b"));
    CZrUIImpl other;
    other.LoadState(settings);
    QSettings out(Path("o.ini"), QSettings::IniFormat);
    other.SaveState(out);
    EXPECT_EQ(out.value("window/dockwidgets").toString(), "A|B|");
    EXPECT_EQ(out.value("window/B").toByteArray(), "b");
}

} // namespace

namespace {

TEST_F(RootTest, AMainFileThatCannotBeReadIsReportedAndNeverSavedOver)
{
    QDir(dir.path()).mkpath("UI");
    mainFile = Path("UI/menu.xml");
    WriteFile(mainFile, "<ui><group name=\"Main\"");
    root.Initialize();
    ASSERT_NE(root.GetMainGroup(), nullptr);
    EXPECT_EQ(xmlErrors.size(), 1);
    EXPECT_TRUE(root.SaveGroups());
    EXPECT_EQ(ReadFile(mainFile), "<ui><group name=\"Main\"");
}

} // namespace
