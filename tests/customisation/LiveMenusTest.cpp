#include "platform/drawing/OdResult.h"
#include "CustomisationTestSupport.h"

#include "customisation/CZrMenuActions.h"
#include "customisation/CZrMenuImpl.h"
#include "customisation/CZrUIWorkspaceImpl.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>

#include <memory>

namespace {

const char* const kLiveMenusGroup =
    "<ui><group name=\"MAIN\" id=\"main\"><menus>"
    "<menu UID=\"PMI_FILE\" name=\"&amp;File\" definition_ref=\"\">"
    "<menu UID=\"E1\" name=\"~Open\" definition_ref=\"ID_OPEN\"/>"
    "<menu UID=\"E2\" name=\"!.Grid\" definition_ref=\"ID_GRID\"/>"
    "<menu UID=\"E3\" name=\"!\" definition_ref=\"ID_OPEN\"/>"
    "<menu UID=\"E4\" name=\"~!.Snap\" definition_ref=\"ID_GRID\"/>"
    "<menu name=\"\" definition_ref=\"\"/>"
    "<menu UID=\"E5\" name=\"Windows\" definition_ref=\"menu_MOD\"/>"
    "<menu UID=\"E6\" name=\"Recent\" definition_ref=\"menu_MRU\"/>"
    "<menu UID=\"E7\" name=\"Repeat\" definition_ref=\"ID_REPEAT\"/>"
    "<menu UID=\"E8\" name=\"Plain\" definition_ref=\"ID_OPEN\"/>"
    "</menu>"
    "<menu UID=\"ID_Mn3dMouse\" name=\"3D Mouse\" definition_ref=\"\"><menu UID=\"M1\" name=\"x\" "
    "definition_ref=\"ID_OPEN\"/></menu>"
    "</menus><shortcut_keys><shortcut uid=\"MA_1\" definition_ref=\"ID_OPEN\" name=\"o\" accelerator=\"Ctrl+O\"/>"
    "</shortcut_keys><definitions>"
    "<definition id=\"ID_OPEN\" name=\"Open\" command=\"^C^C_OPEN\"/>"
    "<definition id=\"ID_GRID\" name=\"Grid\" command=\"'_GRID\" smallIconName=\"\"/>"
    "<definition id=\"menu_MOD\" name=\"Windows\" command=\"\"/>"
    "<definition id=\"menu_MRU\" name=\"Recent\" command=\"\"/>"
    "<definition id=\"ID_REPEAT\" name=\"Repeat\" command=\"\"/>"
    "</definitions></group></ui>";

// A root with a main window, a workspace showing the group's menus and
// drawings, recent files and a last command the test sets.
class LiveMenusTest : public CustomisationTest
{
protected:
    LiveMenusTest()
    {
        CZrUIImpl::Environment environment;
        environment.mainWindow = [this]() -> QWidget* { return &window; };
        environment.threeDMousePlugged = [this] { return mousePlugged; };
        environment.openDrawings = [this] { return drawings; };
        environment.recentFiles = [this] { return recentFiles; };
        environment.lastCommand = [this] { return lastCommand; };
        environment.dockWindows = [this] { return std::vector<CZrDockWindowEntry>{{QStringLiteral("Props"), dock}}; };
        root.SetEnvironment(environment);
        group = GroupFromText(QString::fromUtf8(kLiveMenusGroup));
        workspace = static_cast<CZrUIWorkspaceImpl*>(root.CreateWorkspace(CZrString("W"), CZrString()));
        for (CZrUIMenuItemImpl* menu : group->Menus().Items())
            workspace->Menus().Add(menu);
        root.AddWorkspace(workspace);
        root.SetCurrentWorkspace(workspace);
        dock = new QDockWidget(QStringLiteral("Properties"), &window);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        // The bar is made before the window shows, as the program's frame makes it.
        window.menuBar();
        window.show();
    }
    ~LiveMenusTest() override { root.SetEnvironment({}); }

    // The texts of a menu's entries as it shows them when opened: "-" for a
    // separator, "[x]" for checked, "(off)" for disabled.
    static QStringList Shown(QMenu& menu)
    {
        emit menu.aboutToShow();
        QStringList entries;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                entries << QStringLiteral("-");
                continue;
            }
            QString text = action->text();
            if (action->isChecked())
                text += QStringLiteral(" [x]");
            if (!action->isEnabled())
                text += QStringLiteral(" (off)");
            entries << text;
        }
        return entries;
    }

    QMenu* FileMenu()
    {
        root.SetDocumentMode(1);
        root.BuildMenuBar(window.menuBar());
        return window.menuBar()->findChild<QMenu*>(QStringLiteral("&File"));
    }

    QMainWindow window;
    QDockWidget* dock = nullptr;
    CZrUIGroupImpl* group = nullptr;
    CZrUIWorkspaceImpl* workspace = nullptr;
    bool mousePlugged = false;
    std::vector<CZrUIImpl::OpenDrawing> drawings;
    QStringList recentFiles;
    QString lastCommand;
};

TEST_F(LiveMenusTest, EntriesShowTheirMarksKeysListsAndRepeatAsTheMenuOpens)
{
    // The entries keep the documents only to activate them.
    drawings = {{nullptr, QStringLiteral("/d/a.dxf"), false, true, false},
                {nullptr, QStringLiteral("/d/b.dxf"), true, true, true}};
    QMenu* file = FileMenu();
    ASSERT_NE(file, nullptr);
    const QStringList shown = Shown(*file);
    // Without a drawing only the start-up group's keys are shown (there is none
    // here), and an entry that needs a drawing is off.
    EXPECT_EQ(shown, QStringList({"Open (off)", "Grid [x] (off)", "!", "!.Snap (off)", "-", "-", "&1 /d/a.dxf",
                                  "&2 /d/b.dxf - Read Only [x]", "-", "-", "-", "_HELP", "Plain"}))
        << shown.join('|').toStdString();
    // The checked entry shows no icon; the repeat entry runs the help command.
    EXPECT_TRUE(file->actions()[1]->icon().isNull());
    EXPECT_EQ(Q(group->Definitions().Find(CZrString("ID_REPEAT"))->GetCommand()), QStringLiteral("_HELP"));

    // Opening again makes everything afresh from the model as it is now.
    lastCommand = QStringLiteral("line");
    drawings.clear();
    recentFiles = {QStringLiteral("/d/c.dxf")};
    const QStringList again = Shown(*file);
    EXPECT_EQ(again.mid(5, 7), QStringList({"-", "-", "-", "&1 /d/c.dxf", "-", "Repeat LINE", "Plain"}))
        << again.join('|').toStdString();
    EXPECT_EQ(file->findChildren<QAction*>().size(), file->actions().size() + 1); // the menu's own action
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LiveMenusTest, TheMouseMenuNeedsTheDeviceAndTheMenuBarFollowsTheDrawings)
{
    QMenu* file = FileMenu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(window.menuBar()->actions().size(), 1);
    mousePlugged = true;
    root.RebuildMenuBar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.menuBar()->actions().size(), 2);
    // The shown bar is hidden while its menus change: it shows again.
    EXPECT_TRUE(window.menuBar()->isVisible());

    // Without a start-up group closing the last drawing leaves the docks as
    // they are; a second drawing does not run the entering steps again.
    dock->show();
    root.DocumentDestroyed(1);
    EXPECT_EQ(root.GetDocumentMode(), 1);
    root.DocumentDestroyed(0);
    EXPECT_EQ(root.GetDocumentMode(), 0);
    EXPECT_FALSE(dock->isHidden());
    root.DocumentCreated(true);
    EXPECT_EQ(root.GetDocumentMode(), 1);
    dock->hide();
    root.DocumentCreated(true);
    EXPECT_TRUE(dock->isHidden());
}

TEST_F(LiveMenusTest, MenuCommandsQueryAndChangeLabels)
{
    struct Case
    {
        const char* command;
        int result;
        const char* out;
        const char* label;
    };
    // Entry 1.2 is "!.Grid" at the start.
    const Case cases[] = {
        {"", OdRoadResult::kNormal, "", "!.Grid"},
        {"P1.2=?", OdRoadResult::kNormal, "!.", "!.Grid"},
        {"P1.2=", 5000, "", "Grid"},
        {"P1.2=~", 5000, "", "~Grid"},
        {"P1.2=?", OdRoadResult::kNormal, "~", "~Grid"},
        {"P 1 . 2 = #?", OdRoadResult::kNormal, "P 1 . 2 = ~", "~Grid"},
        {"P1.2=+", 5000, "", "~Grid"},
        {"P9.2=~", 5000, "", "~Grid"},
        {"GMAIN.id_grid=!.", 5000, "", "~Grid"},
        {"M no dollar", 5000, "", "~Grid"},
        {"X1.2=~", 5000, "", "~Grid"},
    };
    CZrUIMenuItemImpl* entry = group->Menus().ItemAt(0)->GetSubItems()->ItemAt(1);
    for (const Case& test : cases) {
        CZrString out;
        EXPECT_EQ(root.MenuCommand(CZrString(test.command), out), test.result) << test.command;
        EXPECT_EQ(Q(out), QLatin1String(test.out)) << test.command;
        EXPECT_EQ(Q(entry->GetLabel()), QLatin1String(test.label)) << test.command;
    }
    // Only area 0 keeps a menu.
    root.SetAreaMenu(1, entry);
    EXPECT_EQ(root.GetAreaMenu(1), nullptr);
    EXPECT_EQ(root.GetAreaMenu(0), nullptr);
    root.SetAreaMenu(0, entry);
    EXPECT_EQ(root.GetAreaMenu(0), entry);
}

} // namespace
