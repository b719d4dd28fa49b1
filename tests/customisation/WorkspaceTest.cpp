/*
 * Checks how workspaces are read from XML, compared, patched and listed. Loading a file also
 * writes a tidy base copy beside it. The difference between a user's workspace and its base
 * becomes a small change set, which can be applied to another workspace, and a release upgrade
 * joins these steps to carry a user's edits into a new file. Further tests cover the records that
 * follow dock windows and the root's reading of a whole workspace folder, with what happens to
 * duplicate, nameless, broken and too deeply nested files.
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrUIWorkspaceImpl.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>

#include <functional>
#include <memory>

namespace {

class WorkspaceTest : public CustomisationTest
{
protected:
    // Starts the root on a main file of its own with the workspaces of the
    // folder "ws" (`more` adds to its environment); the workspaces' names.
    template <class MoreEnvironment>
    QStringList StartWithWorkspaceFolder(MoreEnvironment more)
    {
        // The root needs a main file before it can be initialised, so a minimal one with a single
        // empty group is written first. The workspace files themselves must also be in place
        // before this helper is called.
        WriteFile(Path("main.xml"), "<ui><group name=\"MAIN\" id=\"m\"/></ui>");
        mainFile = Path("main.xml");
        CZrUIImpl::Environment environment;
        environment.mainCustomizationFile = [this] { return mainFile; };
        environment.workspaceFolders = [this] { return QStringList{Path("ws")}; };
        // Called after the defaults are set and before the root receives the environment, so a
        // test can add callbacks or replace the ones above.
        more(environment);
        root.SetEnvironment(environment);
        root.Initialize();
        std::unique_ptr<CZrUIIterator<CZrUIWorkspace>> it(root.CreateWorkspaceIterator());
        QStringList names;
        for (; !it->IsDone(); it->Next())
            names << Q(it->Current()->GetName());
        return names;
    }
};
using References = CZrUIWorkspaceImpl::References;

// Puts every reference in the one group "G", so the lists in these tests differ only in their uids
// and the order of them.
References Refs(const QStringList& uids)
{
    References references;
    for (const QString& uid : uids)
        references.emplace_back(QStringLiteral("G"), uid);
    return references;
}

TEST_F(WorkspaceTest, TheFileHasItsDeclarationAndSectionsAndItsBaseCopyIsWrittenOnce)
{
    const QString file = Path("Mine.xml");
    // Written on purpose without line breaks and without a status bar or groups element, so that
    // the expected text shows what saving adds.
    WriteFile(file,
              "<workspace><workspace><name workspace_name=\"Mine\"/><description description=\"d\"/>"
              "<root_menu_items><menu group_id=\"G\" uid=\"M1\"/><menu group_id=\"G\" uid=\"M2\"/></root_menu_items>"
              "<root_toolbar_items><toolbar group_id=\"G\" uid=\"T1\"/></root_toolbar_items>"
              "<dockable_windows><window object_name=\"Props\" name=\"Properties\" available_orientations=\"3\" "
              "orientation=\"2\" dockable=\"1\" visible=\"0\"/></dockable_windows></workspace></workspace>");
    CZrUIWorkspaceImpl workspace(&root);
    ASSERT_TRUE(workspace.Load(file));
    // Without the element the status bar shows.
    EXPECT_TRUE(workspace.IsStatusBarVisible());
    // The full form of the file: sections in a fixed order, indented by four spaces, with the
    // status bar's default written out as 1 and an empty groups element. The comparison is byte
    // for byte, so a change to the writer's layout shows here.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<workspace>\n"
        "    <workspace>\n"
        "        <name workspace_name=\"Mine\"/>\n"
        "        <description description=\"d\"/>\n"
        "        <status_bar_visible status_bar_visible=\"1\"/>\n"
        "        <groups/>\n"
        "        <root_menu_items>\n"
        "            <menu group_id=\"G\" uid=\"M1\"/>\n"
        "            <menu group_id=\"G\" uid=\"M2\"/>\n"
        "        </root_menu_items>\n"
        "        <root_toolbar_items>\n"
        "            <toolbar group_id=\"G\" uid=\"T1\"/>\n"
        "        </root_toolbar_items>\n"
        "        <dockable_windows>\n"
        "            <window object_name=\"Props\" name=\"Properties\" available_orientations=\"3\" orientation=\"2\" "
        "dockable=\"1\" visible=\"0\"/>\n"
        "        </dockable_windows>\n"
        "    </workspace>\n"
        "</workspace>\n";
    // The base copy takes the workspace file's name with .bak in place of .xml. It records the
    // workspace as first loaded, which is what a later upgrade compares the user's file with.
    EXPECT_EQ(ReadFile(Path("Mine.bak")), expected);
    // A second load leaves the base copy as it is.
    WriteFile(Path("Mine.bak"), "kept");
    CZrUIWorkspaceImpl again(&root);
    ASSERT_TRUE(again.Load(file));
    EXPECT_EQ(ReadFile(Path("Mine.bak")), QByteArray("kept"));
    // Unreadable and missing files load nothing and say nothing.
    WriteFile(Path("Broken.xml"), "<workspace>");
    CZrUIWorkspaceImpl broken(&root);
    // The file is well formed up to its end but its element is not closed. Load answers false for
    // it just as for a file that does not exist.
    EXPECT_FALSE(broken.Load(Path("Broken.xml")));
    EXPECT_FALSE(broken.Load(Path("Missing.xml")));
    EXPECT_TRUE(xmlErrors.isEmpty());
}

TEST_F(WorkspaceTest, ListChangesAreWrittenAsMovesAdditionsAndRemovalsAndApplyBack)
{
    struct Case
    {
        QStringList current;
        QStringList base;
        QString records;
    };
    // In the first case the current list is a, b, c and the base is b, a, d. So a moved to 0, b
    // moved to 1, c is new at 2 and d is gone. Records for the current list come first, in its
    // order, and the removals follow.
    const Case cases[] = {
        {{"a", "b", "c"}, {"b", "a", "d"}, "moved a 0,moved b 1,added c 2,removed d"},
        {{"a", "b"}, {"a", "b"}, ""},
        {{"a", "a", "b"}, {"b", "a"}, "moved a 0,moved b 2"},
        {{}, {"x", "y"}, "removed x,removed y"},
    };
    for (const Case& test : cases) {
        UIXmlNode element(QStringLiteral("menus"));
        const References current = Refs(test.current);
        // The return value says whether anything was written, so equal lists must give false and
        // leave the element without children.
        EXPECT_EQ(CZrUIWorkspaceImpl::WriteListChanges(element, current, Refs(test.base)), !test.records.isEmpty());
        QStringList records;
        for (const auto& child : element.Children()) {
            QString record = child->Name() + QLatin1Char(' ') + child->Attribute("item_id");
            // Moves carry their position as new_index, additions as index, and removals carry
            // none. Reading whichever is present lets one line of text stand for all three kinds.
            if (child->HasAttribute("new_index"))
                record += QLatin1Char(' ') + child->Attribute("new_index");
            if (child->HasAttribute("index"))
                record += QLatin1Char(' ') + child->Attribute("index");
            records << record;
        }
        EXPECT_EQ(records.join(QLatin1Char(',')), test.records);
        References applied = Refs(test.base);
        CZrUIWorkspaceImpl::ReadListChanges(&element, applied);
        // The list with two a's is left out: the base has one a and no record adds another, so
        // applying the records cannot restore it.
        if (test.current.count("a") < 2) {
            EXPECT_EQ(applied, current) << test.records.toStdString();
        }
    }
    // An index past the end is dropped, one at the end appends, and the later of two records for an index wins.
    UIXmlNode element(QStringLiteral("toolbars"));
    // Traced on the list a, b: "far" at 9 is past the end and is dropped, and "end" at 2 goes on
    // the end. "first" asks for 0, but the later move of b to 0 wins, which leaves b, a, end.
    for (const auto& [uid, index] : {std::pair<const char*, const char*>{"far", "9"}, {"end", "2"}, {"first", "0"}}) {
        UIXmlNode& added = element.AppendChild(QStringLiteral("added"));
        added.SetAttribute("group_id", "G");
        added.SetAttribute("item_id", uid);
        added.SetAttribute("index", index);
    }
    UIXmlNode& moved = element.AppendChild(QStringLiteral("moved"));
    moved.SetAttribute("group_id", "G");
    moved.SetAttribute("item_id", "b");
    moved.SetAttribute("new_index", "0");
    References list = Refs({"a", "b"});
    CZrUIWorkspaceImpl::ReadListChanges(&element, list);
    EXPECT_EQ(list, Refs({"b", "a", "end"}));
}

TEST_F(WorkspaceTest, ChangeSetsCarryOnlyDifferencesAndAnUnreadableOneChangesNothing)
{
    const QString file = Path("W.xml");
    WriteFile(file,
              "<workspace><workspace><name workspace_name=\"W\"/><root_menu_items><menu group_id=\"G\" uid=\"a\"/>"
              "</root_menu_items><dockable_windows><window object_name=\"Cmd\" dockable=\"1\" visible=\"1\"/>"
              "</dockable_windows></workspace></workspace>");
    CZrUIWorkspaceImpl user(&root);
    CZrUIWorkspaceImpl base(&root);
    ASSERT_TRUE(user.Load(file));
    // Both workspaces come from the same file, so at first they have no differences and the change
    // set is a bare root element. The element's name is spelt "ovverides" in what is written, and
    // readers have to match it.
    ASSERT_TRUE(base.Load(file));
    ASSERT_TRUE(user.SaveChanges(base, Path("same.xml")));
    EXPECT_EQ(ReadFile(Path("same.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ovverides/>\n"));

    user.SetStatusBarVisible(false);
    user.DockableWindows().FindByObjectName("Cmd")->SetVisible(false);
    ASSERT_TRUE(user.SaveChanges(base, Path("changes.xml")));
    const QString changes = QString::fromUtf8(ReadFile(Path("changes.xml")));
    EXPECT_TRUE(changes.contains("<ovverides status_bar=\"0\">")) << changes.toStdString();
    // Only the attribute that differs is written: dockable is the same on both sides and does not
    // appear. In the same way the unchanged menus get no element at all.
    EXPECT_TRUE(changes.contains("<changed objectname=\"Cmd\" visible=\"0\"/>")) << changes.toStdString();
    EXPECT_FALSE(changes.contains("<menus"));

    WriteFile(Path("broken.xml"), "<ovverides status_bar=\"0\"");
    // Unlike Load, which fails silently on a broken file, LoadChanges reports it, and the base
    // must come through as it was. Its status bar still shows although the broken text asks for 0.
    EXPECT_FALSE(base.LoadChanges(Path("broken.xml")));
    ASSERT_EQ(xmlErrors.size(), 1);
    EXPECT_TRUE(xmlErrors.front().startsWith("Xml error: "));
    EXPECT_TRUE(base.IsStatusBarVisible());
    ASSERT_TRUE(base.LoadChanges(Path("changes.xml")));
    EXPECT_FALSE(base.IsStatusBarVisible());
    EXPECT_FALSE(base.DockableWindows().FindByObjectName("Cmd")->IsVisible());
}

TEST_F(WorkspaceTest, TheReleaseUpgradeCarriesTheUsersChangesIntoTheNewFile)
{
    // Wraps a list of menus in a whole workspace file, so the three versions below differ in
    // nothing but their menus.
    const auto write = [this](const QString& name, const QString& menus) {
        WriteFile(Path(name), ("<workspace><workspace><name workspace_name=\"W\"/><root_menu_items>" + menus +
                               "</root_menu_items></workspace></workspace>")
                                  .toUtf8());
    };
    write("old.bak", "<menu group_id=\"G\" uid=\"a\"/><menu group_id=\"G\" uid=\"b\"/>");
    write("old.xml", "<menu group_id=\"G\" uid=\"b\"/><menu group_id=\"G\" uid=\"mine\"/>");
    write("new.xml",
          "<menu group_id=\"G\" uid=\"a\"/><menu group_id=\"G\" uid=\"b\"/><menu group_id=\"G\" uid=\"c\"/>");
    // From old.bak to old.xml the user moved b to 0, added "mine" at 1 and removed a. Applied to
    // the new a, b, c this gives b, mine, c: the release's own addition c is kept. The result
    // replaces new.xml, and the patch file between is deleted.
    ASSERT_TRUE(MergeWorkspaceChanges(&root, Path("old.xml"), Path("old.bak"), Path("patch.xml"), Path("new.xml")));
    CZrUIWorkspaceImpl merged(&root);
    ASSERT_TRUE(merged.Load(Path("new.xml")));
    EXPECT_EQ(merged.MenuReferences(), Refs({"b", "mine", "c"}));
    EXPECT_FALSE(QFile::exists(Path("patch.xml")));
}

TEST_F(WorkspaceTest, DockRecordsTakeTheirDefaultsAndFollowTheirDockWhileItLives)
{
    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("Properties"), &window);
    // Left and right are 1 and 2 in Qt, so the dock's allowed areas come to 3, the number expected
    // of the synced record below.
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.show();
    const CZrDockWindowList docks = [&dock] {
        std::vector<CZrDockWindowEntry> list;
        if (dock)
            list.push_back({QStringLiteral("Props"), dock});
        return list;
    };
    // No dock has this object name, so the record has nothing to copy from and shows the defaults:
    // available orientations 31, orientation 16, both flags on and an empty name.
    CZrUIDockableWindowImpl unbound(QStringLiteral("Nowhere"), docks());
    EXPECT_EQ(unbound.GetAvailableOrientations(), 31);
    EXPECT_EQ(unbound.GetOrientation(), 16);
    EXPECT_TRUE(unbound.IsDockable() && unbound.IsVisible());
    EXPECT_TRUE(Q(unbound.GetName()).isEmpty());

    CZrUIDockableWindowCollectionImpl records;
    records.SetDockSource(docks);
    records.SyncWithMainWindow();
    ASSERT_EQ(records.GetCount(), 1u);
    CZrUIDockableWindowImpl* props = records.FindByObjectName("Props");
    EXPECT_EQ(props->GetAvailableOrientations(), 3);
    // The dock stands in the left area, yet the record keeps the default 16: syncing takes the
    // allowed areas and the title from the dock, but not its place.
    EXPECT_EQ(props->GetOrientation(), 16);
    EXPECT_EQ(Q(props->GetName()), QStringLiteral("Properties"));
    // An index past the last record gives null and is not an error.
    EXPECT_EQ(records.GetItem(1), nullptr);

    // Missing flags read as off; an orientation outside the available set is ignored.
    UIXmlNode element(QStringLiteral("window"));
    // 15 is 1, 2, 4 and 8 together and does not include 16, so the orientation below is refused.
    // The 16 read back is then the record's default.
    element.SetAttribute("available_orientations", "15");
    element.SetAttribute("orientation", "16");
    CZrUIDockableWindowImpl read(QStringLiteral("Props"), docks());
    read.ReadXml(element, QStringLiteral("Props"), docks());
    EXPECT_EQ(read.GetOrientation(), 16);
    EXPECT_FALSE(read.IsDockable());
    EXPECT_FALSE(read.IsVisible());
    read.ApplyChanges(element); // a change is stored as it stands
    EXPECT_EQ(read.GetOrientation(), 16);
    // 1 is within 15, so this time the orientation is taken.
    element.SetAttribute("orientation", "1");
    read.ReadXml(element, QStringLiteral("Props"), docks());
    EXPECT_EQ(read.GetOrientation(), 1);

    // Applying pushes visibility and areas to the dock; a dock that goes leaves the record whole.
    read.ApplyToWidget();
    EXPECT_TRUE(dock->isHidden());
    // 15 covers all four of Qt's dock areas, where the dock began with left and right alone. Being
    // hidden comes from the missing visible flag, which was read as off.
    EXPECT_EQ(int(dock->allowedAreas()), 15);
    // The record must notice that the dock is gone: Widget turns null, and the two calls after it
    // then leave the stored values alone. The 15 from the file is still there at the end.
    delete dock;
    EXPECT_EQ(read.Widget(), nullptr);
    read.RefreshVisibleFromWidget();
    read.ApplyToWidget();
    EXPECT_EQ(read.GetAvailableOrientations(), 15);
}

TEST_F(WorkspaceTest, TheRootLoadsEveryWorkspaceFileAndMakesTheProfilesOneCurrent)
{
    QDir().mkpath(Path("ws"));
    WriteFile(Path("ws/a.xml"), "<workspace><workspace><name workspace_name=\"Drafting\"/></workspace></workspace>");
    WriteFile(Path("ws/b.xml"), "<workspace><workspace><name workspace_name=\"Drafting\"/></workspace></workspace>");
    WriteFile(Path("ws/c.xml"), "<workspace><workspace/></workspace>");
    // Names no workspace in the folder, so the root has to choose one itself and write its name
    // back through setCurrentWorkspaceName.
    QString current = QStringLiteral("Nothing");
    const QStringList names = StartWithWorkspaceFolder([&current](CZrUIImpl::Environment& environment) {
        environment.currentWorkspaceName = [&current] { return current; };
        environment.setCurrentWorkspaceName = [&current](const QString& name) { current = name; };
    });
    // The second "Drafting" is not added; a nameless one is the default.
    EXPECT_EQ(names, QStringList({"Classic Default", "Drafting"}));
    EXPECT_EQ(current, QStringLiteral("Classic Default"));
    EXPECT_EQ(Q(root.GetCurrentWorkspace()->GetName()), QStringLiteral("Classic Default"));
}

// A workspace or change-set file nested deeper than any customisation file
// is unreadable: set aside as "<file>.unreadable" and reported once, as the
// main file is; a workspace so set aside is not listed.
TEST_F(WorkspaceTest, WorkspaceAndChangeSetFilesNestedTooDeepAreSetAsideAndReportedOnce)
{
    // The elements are not closed, which does not matter here: the depth of 30000 is reached long
    // before the end of the text.
    QByteArray deep = "<workspace><workspace>";
    for (int i = 0; i < 30000; ++i)
        deep += "<menu>";
    QDir().mkpath(Path("ws"));
    WriteFile(Path("ws/deep.xml"), deep);
    WriteFile(Path("ws/fine.xml"), "<workspace><workspace><name workspace_name=\"Fine\"/></workspace></workspace>");
    EXPECT_EQ(StartWithWorkspaceFolder([this](CZrUIImpl::Environment& environment) {
                  environment.xmlError = [this](const QString& text) { xmlErrors << text; };
              }),
              QStringList({"Fine"}));

    // Both loaders are wrapped in the same std::function type because a braced list can be deduced
    // only when its elements have one type. The same rule is thereby checked for workspaces and
    // for groups.
    const auto loadChanges = {
        std::function<bool(const QString&)>(
            [this](const QString& path) { return CZrUIWorkspaceImpl(&root).LoadChanges(path); }),
        std::function<bool(const QString&)>([this](const QString& path) {
            std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
            return group->LoadChanges(path);
        }),
    };
    // Begins with the workspace file, which the root has already reported while starting. The two
    // change sets are added after it, as change1.patch and change2.patch, so the paths stand in
    // the order of their reports.
    QStringList paths{Path("ws/deep.xml")};
    for (const auto& load : loadChanges) {
        paths << Path(QStringLiteral("change%1.patch").arg(paths.size()));
        WriteFile(paths.back(), deep);
        EXPECT_FALSE(load(paths.back()));
    }
    // One report for each file, three in all. The count is asserted because the loop below uses
    // the same index for both lists.
    ASSERT_EQ(xmlErrors.size(), paths.size()) << xmlErrors.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        EXPECT_FALSE(QFileInfo::exists(paths[i]));
        // The file is moved, not rewritten: its old name is gone and the kept copy has the same
        // bytes.
        EXPECT_EQ(ReadFile(paths[i] + ".unreadable"), deep);
        EXPECT_TRUE(xmlErrors[i].endsWith("The file has been kept as " + paths[i] + ".unreadable."))
            << xmlErrors[i].toStdString();
    }
}

} // namespace
