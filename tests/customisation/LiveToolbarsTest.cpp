/*
 * Tests tool bars on a real main window: how they are made from group data, named, deleted, hidden
 * for clean screen and given their icons. The fixture puts its frame behind the root's mainWindow
 * callback and loads two groups, the second of which becomes the main group. The root then works
 * on the frame through that callback, and the frame answers with plain bars docked at the top. The
 * tests call RestoreToolbars before they look a bar up with FindLiveToolbar, whose key is the
 * group's id, an underscore and the tool bar's UID, as in "{z}_TB_Z".
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrUIToolbarItemImpl.h"
#include "shared/CZrToolBarFrame.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

namespace {

// A main window that makes plain tool bars and docks them at the top; it
// counts how often the docks were cleared away for clean screen.
class FrameStandIn : public QMainWindow, public CZrToolBarFrame
{
public:
    void SetToolBarModel(CZrToolBarModel* model) override { m_model = model; }
    CZrToolBarModel* GetToolBarModel() const override { return m_model; }
    // The window is the bar's parent, which is how Bars finds it among the frame's direct children
    // and why it goes when the frame goes.
    QToolBar* CreateToolBar(CZrUIToolbarItem*) override { return new QToolBar(this); }
    QToolButton* CreateFlyoutButton(CZrUIToolbarItem*, bool, QWidget* parent) override
    {
        return new QToolButton(parent);
    }
    void PlaceToolBar(CZrUIToolbarItem*, QToolBar* bar) override { addToolBar(Qt::TopToolBarArea, bar); }
    void UpdateToolBarPositions(Qt::ToolBarArea) override {}
    bool IsSeparateWindowsMode() const override { return false; }
    bool IsStartupComplete() const override { return true; }
    // With no Tool Matrix reported here, the matrix members that follow can be empty bodies or
    // give false and null answers.
    bool HasMatrix() const override { return false; }
    bool HasMatrixEntry(const CZrString&) const override { return false; }
    void AddToolbarToMatrix(CZrUIToolbarItem*, int) override {}
    void RemoveToolbarFromMatrix(const CZrString&) override {}
    void SetMatrixToolbarVisible(const CZrString&, bool) override {}
    void SetMatrixLayoutSuspended(bool, bool) override {}
    QWidget* GetMatrixPanel() const override { return nullptr; }
    bool IsMatrixSmallView() const override { return false; }
    bool ExpandMatrixToolbar(const CZrString&, bool) override { return false; }
    std::vector<std::pair<QString, QByteArray>> SaveDockStates() const override { return {}; }
    bool RestoreDockState(const QString&, const QByteArray&) override { return false; }
    void HideDocksButCommandWindow() override { ++docksHidden; }
    void ApplyToolbarLocks() override {}

    int docksHidden = 0;

private:
    CZrToolBarModel* m_model = nullptr;
};

class LiveToolbarsTest : public CustomisationTest
{
protected:
    LiveToolbarsTest()
    {
        // Starting from the root's present environment keeps the callbacks already set there; a
        // fresh Environment would drop them.
        CZrUIImpl::Environment environment = root.GetEnvironment();
        environment.mainWindow = [this]() -> QWidget* { return &frame; };
        root.SetEnvironment(environment);
        // The main group sorts after another group.
        GroupFromText("<ui><group name=\"AAA\" id=\"{a}\"/></ui>");
        main = GroupFromText("<ui><group name=\"ZZZ\" id=\"{z}\"><toolbars><toolbar UID=\"TB_Z\" name=\"Zed\" "
                             "definition_ref=\"\" on_by_default=\"true\" orientation=\"4\"/></toolbars></group></ui>");
        // AAA comes first both by name and by loading order, so code that took the first group for
        // the main one would give new bars an "{a}" prefix and fail the object name check.
        main->SetMainGroup(true);
    }
    // The root outlives this fixture's frame (and the tool bars on it): once the
    // frame goes, the root finds no main window to take tool bars from.
    ~LiveToolbarsTest() override
    {
        CZrUIImpl::Environment environment = root.GetEnvironment();
        // This callback captures nothing, unlike the constructor's, which holds this. The
        // destructor body runs before the members are destroyed, so the swap is done by the time
        // frame goes.
        environment.mainWindow = []() -> QWidget* { return nullptr; };
        root.SetEnvironment(environment);
    }

    std::vector<QToolBar*> Bars() const
    {
        const QList<QToolBar*> bars = frame.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
        return {bars.begin(), bars.end()};
    }

    FrameStandIn frame;
    CZrUIGroupImpl* main = nullptr;
};

TEST_F(LiveToolbarsTest, ToolbarsOfTheMainGroupAreMadeAndDeletedByObjectName)
{
    EXPECT_TRUE(root.RestoreToolbars());
    ASSERT_NE(root.FindLiveToolbar(CZrString("{z}_TB_Z")), nullptr) << "no layout yet: placed by default";

    QToolBar* made = root.CreateToolbar(CZrString("Mine"));
    ASSERT_NE(made, nullptr);
    // The braces are escaped because they mark repetition in a pattern. The number is left open,
    // so a name such as "{z}_TTB_12" passes whatever was counted before.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{z\\}_TTB_\\d+$")).match(made->objectName()).hasMatch())
        << made->objectName().toStdString();
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Mine"));
    // One tool bar read from the group's text plus the one just made.
    EXPECT_EQ(main->Toolbars().GetCount(), 2u);
    // A tool bar made at run time is not saved with its group.
    ASSERT_TRUE(main->Save(Path("saved.xml")));
    QFile saved(Path("saved.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray savedText = saved.readAll();
    // Finding Zed proves that the file was really written; otherwise the missing "Mine" would
    // prove nothing.
    EXPECT_TRUE(savedText.contains("Zed"));
    EXPECT_FALSE(savedText.contains("Mine"));

    // Counted after "Mine" was made, so an unknown name must leave this number as it is and the
    // real deletion must lower it by one.
    const std::size_t before = Bars().size();
    root.DeleteToolbar(CZrString("{z}_nosuch"));
    EXPECT_EQ(Bars().size(), before);
    EXPECT_EQ(main->Toolbars().GetCount(), 2u);
    // The key is the object name, not the title "Mine". The bar is destroyed by this call, so made
    // must not be used after it.
    root.DeleteToolbar(CZrString(made->objectName()));
    // No events are processed in between, so the bar has to be gone from the frame when
    // DeleteToolbar returns.
    EXPECT_EQ(Bars().size(), before - 1);
    EXPECT_EQ(main->Toolbars().GetCount(), 1u);
}

TEST_F(LiveToolbarsTest, CleanScreenHidesTheToolbarsOnceAndBringsTheLayoutBack)
{
    root.RestoreToolbars();
    QToolBar* bar = root.FindLiveToolbar(CZrString("{z}_TB_Z"));
    ASSERT_NE(bar, nullptr);
    // isHidden is asked because the fixture never shows the frame: isVisible would be false even
    // for a bar that is meant to show.
    ASSERT_FALSE(bar->isHidden());

    root.SetCleanScreen(true);
    EXPECT_TRUE(root.IsCleanScreen());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(frame.docksHidden, 1);
    EXPECT_TRUE(frame.windowState().testFlag(Qt::WindowFullScreen));
    // The list is null here, not empty, so callers have to test the pointer first.
    EXPECT_EQ(root.GetActiveToolbars(), nullptr);
    // The same state again changes nothing.
    root.SetCleanScreen(true);
    // The counter is what tells the two calls apart, since a bar hidden twice looks the same as
    // one hidden once.
    EXPECT_EQ(frame.docksHidden, 1);

    root.SetCleanScreen(false);
    EXPECT_FALSE(root.IsCleanScreen());
    EXPECT_FALSE(frame.windowState().testFlag(Qt::WindowFullScreen));
}

// A folder an icon was looked for in while the tool bars were made, missing
// then, is looked in again the next time they are made: the icon put there
// since shows.
TEST_F(LiveToolbarsTest, AnIconPutInAFolderMadeSinceShowsWhenTheToolbarsAreMadeAgain)
{
    const QString icon = Path("later/eye.svg");
    // A single arg call fills both %1 markers, so the large and the small icon name the same file.
    GroupFromText(QStringLiteral("<ui><group name=\"III\" id=\"{i}\"><toolbars><toolbar UID=\"TB_I\" name=\"Eye\" "
                                 "definition_ref=\"\" on_by_default=\"true\" orientation=\"4\"><toolbar "
                                 "UID=\"TTB_I\" name=\"Eye\" definition_ref=\"ID_I\"/></toolbar></toolbars>"
                                 "<definitions><definition id=\"ID_I\" name=\"Eye\" command=\"^C^C_LINE\" "
                                 "iconName=\"%1\" smallIconName=\"%1\"/></definitions></group></ui>")
                      .arg(icon));
    root.RestoreToolbars();
    QToolBar* bar = root.FindLiveToolbar(CZrString("{i}_TB_I"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    // This first pass has to meet the missing folder. Without it the last check would pass even if
    // a failed search were remembered for good.
    EXPECT_TRUE(bar->actions().front()->icon().isNull());

    ASSERT_TRUE(QDir(dir.path()).mkpath("later"));
    WriteFile(icon, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                    "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");
    // The bar pointer is used again without a new lookup, so the update must keep the QToolBar
    // itself. The action is fetched anew, as the earlier one need not have survived.
    root.UpdateToolbarIconSizes();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_FALSE(bar->actions().front()->icon().isNull());
}

} // namespace
