/*
 * Tests how menu and tool bar items are read from a group's XML, found, moved in and out of their
 * collections and written back. A test typically loads a small group file, asks the group's
 * collections for items and, where saving matters, saves and looks at the text that results. Two
 * things live outside the items: definitions count their users, and the Tool Matrix state goes
 * through the profile settings. The last test therefore sets the profile callback and fills the
 * settings before it loads the group.
 */
#include "CustomisationTestSupport.h"

#include <memory>

namespace {

using MenuAndToolbarItemsTest = CustomisationTest;

TEST_F(MenuAndToolbarItemsTest, AliasesKindsAndContextMenusAreReadAndFound)
{
    WriteFile(Path("m.xml"),
              "<ui><group><context_menus>"
              "<menu UID=\"C1\" name=\"Default\" definition_ref=\"\" type=\"2\"/>"
              "<menu UID=\"C2\" name=\"Line\" definition_ref=\"\" type=\"5\"><aliases><alias Alias=\"OBJECT_LINE_X\"/>"
              "<alias Alias=\"POP1\"/></aliases></menu>"
              "<menu UID=\"C3\" name=\"Odd\" definition_ref=\"\" type=\"5\"><aliases><alias Alias=\"object_ARC\"/>"
              "</aliases></menu>"
              "<menu UID=\"C4\" name=\"Junk\" definition_ref=\"\" type=\"x\"/>"
              "</context_menus></group></ui>");
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("m.xml")));
    CZrUIMenuItemCollectionImpl& menus = group->ContextMenus();
    // "line_x" reaches C2 through its alias OBJECT_LINE_X: the part behind "OBJECT_" is compared
    // without regard to case, while the prefix must be in capitals.
    EXPECT_EQ(Q(menus.FindContextMenu(5, CZrString("line_x"), {})->GetUid()), "C2");
    // Kind 5 without an object name finds nothing, although two menus of that kind are there.
    EXPECT_EQ(menus.FindContextMenu(5, {}, {}), nullptr);
    EXPECT_EQ(menus.FindContextMenu(5, CZrString("ARC"), {}), nullptr); // "object" is not "OBJECT"
    // Kind 2 needs no alias: C1 has none and is found whatever names are passed.
    EXPECT_EQ(Q(menus.FindContextMenu(2, CZrString("any"), CZrString("any"))->GetUid()), "C1");
    // A type that is not a number reads as kind 0, and the menu is still kept.
    EXPECT_EQ(menus.FindItem(CZrString("C4"))->GetKind(), 0);
    // What stands before the last dot plays no part in the match, so these three spellings all
    // come down to POP1.
    for (const char* alias : {"POP1", "MYGROUP.POP1", "A.B.POP1"})
        EXPECT_EQ(group->FindMenuByAlias(CZrString(alias)), menus.FindItem(CZrString("C2"))) << alias;
    EXPECT_EQ(group->FindMenuByAlias(CZrString("POP2")), nullptr);
}

TEST_F(MenuAndToolbarItemsTest, CollectionsInsertRemoveAndReleaseAsTheirCallersExpect)
{
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    CZrUIItemDefinitionImpl* definition = root.NewDefinition(CZrString("ID_A"), nullptr);
    group->Definitions().Add(definition);
    // Gives a labelled item that is in no collection yet. The cast relies on the root making
    // CZrUIMenuItemImpl objects.
    auto make = [&] {
        auto* item = static_cast<CZrUIMenuItemImpl*>(root.CreateMenuItem(0, {}, {}, {}));
        item->SetLabel(CZrString("x"));
        return item;
    };
    CZrUIMenuItemImpl* a = make();
    CZrUIMenuItemImpl* b = make();
    EXPECT_FALSE(group->Menus().Add(nullptr));
    group->Menus().Add(a);
    EXPECT_FALSE(group->Menus().InsertAfter(b, a)); // an anchor that is not there
    // A null anchor means the front, so b lands before a.
    EXPECT_TRUE(group->Menus().InsertAfter(nullptr, b));
    EXPECT_EQ(group->Menus().ItemAt(0), b);
    // Two items fill places 0 and 1; a place past the end gives null, not an error.
    EXPECT_EQ(group->Menus().GetAt(2), nullptr);
    a->SetDefinition(definition);
    // Remove neither deletes the item, which is added again below, nor drops its use of the
    // definition. The second call returns false because the item is no longer there.
    EXPECT_TRUE(group->Menus().Remove(a));
    EXPECT_FALSE(group->Menus().Remove(a));
    EXPECT_EQ(definition->GetUseCount(), 1); // Remove leaves the definition
    group->Menus().Add(a);
    // Clear(true) also gives up the definitions, so the use count falls from 1 to 0.
    group->Menus().Clear(true);
    EXPECT_EQ(definition->GetUseCount(), 0);
    EXPECT_EQ(group->Menus().GetCount(), 0u);

    // Tool bars refuse an item twice; a flyout reference names another tool bar.
    auto* toolbar = static_cast<CZrUIToolbarItemImpl*>(root.CreateToolbarItem(0, {}));
    toolbar->SetName(CZrString("T"));
    EXPECT_TRUE(group->Toolbars().Add(toolbar));
    EXPECT_FALSE(group->Toolbars().Add(toolbar));
    WriteFile(Path("t.xml"),
              "<ui><group><toolbars><toolbar UID=\"T1\" name=\"T\" definition_ref=\"\">"
              "<toolbar UID=\"F\" name=\"fly\" definition_ref=\"T2\"/></toolbar></toolbars></group></ui>");
    std::unique_ptr<CZrUIGroupImpl> read(NewGroup());
    ASSERT_TRUE(read->Load(Path("t.xml")));
    CZrUIToolbarItemImpl* flyout = read->Toolbars().ItemAt(0)->GetSubItems()->ItemAt(0);
    // T2 is neither a definition nor a tool bar in this file. The unresolved reference makes the
    // item type 2, and the name is kept as text.
    EXPECT_EQ(flyout->GetType(), 2);
    EXPECT_EQ(Q(flyout->GetFlyout()), "T2");
    ASSERT_TRUE(read->Save(Path("t2.xml")));
    // The type is written out although the file read had none.
    EXPECT_TRUE(
        ReadFile(Path("t2.xml")).contains("<toolbar UID=\"F\" name=\"fly\" definition_ref=\"T2\" type=\"2\"/>"));
}

} // namespace

#include "profiles/CZrSettingsImpl.h"

namespace {

// The Tool Matrix state of top-level tool bars lives in the profile, not in
// the group file: written with the group, read back with it.
TEST_F(MenuAndToolbarItemsTest, ToolMatrixStateGoesToAndComesFromTheProfile)
{
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(Path("profile.xml"), nullptr);
    CZrUIImpl::Environment environment;
    environment.profileSettings = [&settings]() -> CZrSettings* { return settings.get(); };
    root.SetEnvironment(environment);
    WriteFile(Path("t.xml"), "<ui><group><toolbars>"
                             "<toolbar UID=\"T1\" name=\"Draw\" definition_ref=\"\"/>"
                             "<toolbar UID=\"T2\" name=\"Modify\" definition_ref=\"\"/>"
                             "</toolbars></group></ui>");
    // The profile path ends in the tool bar's UID. T1 gets no entry, so it shows the defaults.
    settings->SetValue<int>("preferences_matrixtoolbar/toolbars/T2", "visible", 1);
    settings->SetValue<int>("preferences_matrixtoolbar/toolbars/T2", "expanded", 0);
    settings->SetValue<int>("preferences_matrixtoolbar/toolbars/T2", "index", 3);
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->Load(Path("t.xml")));
    CZrUIToolbarItem* draw = group->Toolbars().FindItem(CZrString("T1"));
    CZrUIToolbarItem* modify = group->Toolbars().FindItem(CZrString("T2"));
    ASSERT_TRUE(draw && modify);
    EXPECT_FALSE(draw->IsInMatrix());
    EXPECT_TRUE(draw->IsExpanded());
    // None of the three stored values says this outright: T2 counts as in the Tool Matrix because
    // the profile holds an entry for it.
    EXPECT_TRUE(modify->IsInMatrix());
    EXPECT_FALSE(modify->IsExpanded());
    EXPECT_TRUE(modify->IsVisibleInMatrix());
    EXPECT_EQ(modify->GetMatrixIndex(), 3);

    // Saving moves Draw into the Tool Matrix and Modify out of it; without a
    // Tool Matrix the index written is -1.
    draw->SetInMatrix(true);
    draw->SetVisibleInMatrix(true);
    modify->SetInMatrix(false);
    ASSERT_TRUE(group->Save(Path("t.xml")));
    // The whole entry has to go, not just its values, or T2 could count as in the Tool Matrix at
    // the next load.
    EXPECT_FALSE(settings->HasGroup("preferences_matrixtoolbar/toolbars/T2"));
    // The test never set this value; it is the default that draw had after loading.
    EXPECT_EQ(settings->GetValue<int>("preferences_matrixtoolbar/toolbars/T1", "expanded"), 1);
    EXPECT_EQ(settings->GetValue<int>("preferences_matrixtoolbar/toolbars/T1", "visible"), 1);
    EXPECT_EQ(settings->GetValue<int>("preferences_matrixtoolbar/toolbars/T1", "index"), -1);
    EXPECT_FALSE(ReadFile(Path("t.xml")).contains("matrix"));
}

} // namespace
