/*
 * Checks how a user's edits to tool bars are recorded as a change set and applied to another copy
 * of the base file. One test saves the difference between two groups, inspects its moved, changed,
 * added and removed records, and loads it into a fresh group. The others load records written by
 * hand, to fix where added and moved bars land and what happens to unknown uids and unusable
 * values. Bars and buttons are matched by UID, and separators, which have none, by their index.
 */
#include "CustomisationTestSupport.h"

#include "customisation/UIXmlNode.h"

#include <memory>

namespace {

// Three tool bars, the first with two buttons; the definitions they use.
const char* kToolbars = "<ui><group name=\"G\" id=\"{g}\"><menus/><toolbars>"
                        "<toolbar UID=\"T1\" name=\"One\" definition_ref=\"\" on_by_default=\"true\" movable=\"true\" "
                        "orientation=\"16\" def_x_location=\"1\" def_y_location=\"2\" rows=\"1\" dock_row=\"0\" "
                        "dock_column=\"0\">"
                        "<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_A\"/>"
                        "<toolbar UID=\"B2\" name=\"Arc\" definition_ref=\"ID_B\"/></toolbar>"
                        "<toolbar UID=\"T2\" name=\"Two\" definition_ref=\"\" orientation=\"16\"/>"
                        "<toolbar UID=\"T3\" name=\"Three\" definition_ref=\"\" orientation=\"16\"/>"
                        "</toolbars><definitions><definition id=\"ID_A\" name=\"A\" command=\"_A\"/>"
                        "<definition id=\"ID_B\" name=\"B\" command=\"_B\"/></definitions></group></ui>";

// Reads groups from text, saves the difference of two groups, and applies hand-written records to
// the base.
class ToolbarChangeSetTest : public CustomisationTest
{
protected:
    std::unique_ptr<CZrUIGroupImpl> Read(const QByteArray& text)
    {
        // A new file name for each call keeps the base, the user's and the newer group in separate
        // files.
        const QString name = QStringLiteral("g%1.xml").arg(++files);
        WriteFile(Path(name), text);
        std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
        EXPECT_TRUE(group->Load(Path(name)));
        return group;
    }

    // The "toolbars" records of the change set that turns the base into the user's group.
    const UIXmlNode* Records(CZrUIGroupImpl& user, CZrUIGroupImpl& base)
    {
        EXPECT_TRUE(user.SaveChanges(base, Path("t.patch")));
        // The returned element lies inside this member, so the next call to Records makes earlier
        // pointers into the tree invalid.
        patch = UIXmlNode();
        UIXmlError error;
        EXPECT_TRUE(ParseUIXmlFile(Path("t.patch"), patch, error));
        return patch.FirstChild(QStringLiteral("toolbars"));
    }

    static QStringList Uids(CZrUIToolbarItemCollectionImpl& items)
    {
        QStringList uids;
        // A separator has no uid to show, so it appears as "--" and its place in the order can
        // still be checked.
        for (unsigned i = 0; i < items.GetCount(); ++i)
            uids << (items.ItemAt(i)->IsSeparator() ? QStringLiteral("--") : Q(items.ItemAt(i)->GetUid()));
        return uids;
    }

    // Applies a hand-written "toolbars" element to a fresh copy of the base.
    std::unique_ptr<CZrUIGroupImpl> Apply(const QByteArray& records)
    {
        auto group = Read(kToolbars);
        WriteFile(Path("h.patch"), "<ovverides><toolbars>" + records + "</toolbars></ovverides>");
        EXPECT_TRUE(group->LoadChanges(Path("h.patch")));
        return group;
    }

    int files = 0;
    UIXmlNode patch;
};

TEST_F(ToolbarChangeSetTest, MovesChangesAndRemovalsCarryOverToTheBase)
{
    auto base = Read(kToolbars);
    // The user moved Two to the front, dropped Three, renamed Line and bound it
    // to ID_B, put a separator between the buttons and moved One down a row.
    auto user =
        Read(QByteArray(kToolbars)
                 .replace("<toolbar UID=\"T3\" name=\"Three\" definition_ref=\"\" orientation=\"16\"/>", "")
                 .replace("dock_row=\"0\"", "dock_row=\"3\"")
                 .replace("name=\"Line\" definition_ref=\"ID_A\"/>",
                          "name=\"Mine\" definition_ref=\"ID_B\"/><toolbar name=\"\" definition_ref=\"\"/>")
                 .replace("<toolbar UID=\"T2\" name=\"Two\" definition_ref=\"\" orientation=\"16\"/>", "")
                 .replace("<toolbars>",
                          "<toolbars><toolbar UID=\"T2\" name=\"Two\" definition_ref=\"\" orientation=\"16\"/>"));
    const UIXmlNode* records = Records(*user, *base);
    ASSERT_TRUE(records);
    const std::vector<const UIXmlNode*> moved = records->ChildElements("moved");
    ASSERT_EQ(moved.size(), 2u);
    // The uid and the new index are joined into one text: "T20" is T2 moved to index 0, and "T11"
    // is T1 moved to index 1.
    EXPECT_EQ(moved[0]->Attribute("UID") + moved[0]->Attribute("new_index"), "T20");
    EXPECT_EQ(moved[1]->Attribute("UID") + moved[1]->Attribute("new_index"), "T11");
    const std::vector<const UIXmlNode*> changed = records->ChildElements("changed");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]->Attribute("UID"), "T1");
    EXPECT_EQ(changed[0]->Attribute("dock_row"), "3");
    // Only what differs is recorded: dock_row went from 0 to 3, while the orientation is 16 in
    // both groups.
    EXPECT_FALSE(changed[0]->HasAttribute("orientation"));
    // Changes to a button are nested in the record of its bar, so the button's uid is looked up
    // among that bar's items.
    const UIXmlNode* button = changed[0]->FirstChild("changed");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Attribute("UID"), "B1");
    EXPECT_EQ(button->Attribute("name"), "Mine");
    EXPECT_EQ(button->Attribute("definition_ref"), "ID_B");
    const UIXmlNode* separator = changed[0]->FirstChild("added");
    ASSERT_TRUE(separator);
    // The separator stands between B1 at index 0 and B2, so the index alone says where it goes.
    EXPECT_EQ(separator->Attribute("index"), "1");
    EXPECT_FALSE(separator->HasAttribute("UID"));
    ASSERT_EQ(records->ChildElements("removed").size(), 1u);
    EXPECT_EQ(records->ChildElements("removed")[0]->Attribute("UID"), "T3");

    // A newer release of the file receives the user's edits.
    auto newer = Read(kToolbars);
    ASSERT_TRUE(newer->LoadChanges(Path("t.patch")));
    // T3 has been removed and T2 put in front of T1, which gives the user's order.
    EXPECT_EQ(Uids(newer->Toolbars()), (QStringList{"T2", "T1"}));
    CZrUIToolbarItemImpl* one = newer->Toolbars().ItemAt(1);
    EXPECT_EQ(one->GetDockRow(), 3);
    EXPECT_EQ(Uids(*one->GetSubItems()), (QStringList{"B1", "--", "B2"}));
    EXPECT_EQ(Q(one->GetSubItems()->ItemAt(0)->GetName()), "Mine");
    // The reference is resolved among the definitions of the group receiving the change, not those
    // of the user's group it was recorded from.
    EXPECT_EQ(one->GetSubItems()->ItemAt(0)->Definition(), newer->Definitions().Find(CZrString("ID_B")));
    // Nothing is left to record.
    const UIXmlNode* none = Records(*newer, *user);
    // The "toolbars" element is written even when the groups agree; it just has no children.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->ChildCount(), 0);
}

TEST_F(ToolbarChangeSetTest, AddedRecordsArePlacedByTheirIndex)
{
    // The orientation 8 differs from the 16 of the base bars, so it can be recognised on the new
    // bar later.
    const char* added = "<toolbar UID=\"N\" name=\"New\" definition_ref=\"\" orientation=\"8\"/>";
    // Index 10 is past the end of three bars, so N is appended, while index 1 puts it before T2.
    // An added record without uid and content makes a separator. The bar X comes without
    // definition_ref and orientation and is not added, so N alone takes index 1. Moving T3 to 0
    // shifts the others back, and records for the unknown uid NONE are ignored.
    const struct
    {
        QByteArray records;
        QStringList order;
    } table[] = {
        {QByteArray("<added UID=\"N\" index=\"10\">") + added + "</added>", {"T1", "T2", "T3", "N"}},
        {QByteArray("<added UID=\"N\" index=\"1\">") + added + "</added>", {"T1", "N", "T2", "T3"}},
        {QByteArray("<added index=\"0\"/>"), {"--", "T1", "T2", "T3"}},
        {QByteArray(
             "<added UID=\"X\" index=\"1\"><toolbar UID=\"X\" name=\"X\"/></added><added UID=\"N\" index=\"1\">") +
             added + "</added>",
         {"T1", "N", "T2", "T3"}},
        {QByteArray("<moved UID=\"T3\" new_index=\"0\"/><moved UID=\"NONE\" new_index=\"1\"/>"
                    "<removed UID=\"NONE\"/><changed UID=\"NONE\" name=\"x\"/>"),
         {"T3", "T1", "T2"}},
    };
    for (const auto& row : table) {
        auto group = Apply(row.records);
        EXPECT_EQ(Uids(group->Toolbars()), row.order) << row.records.constData();
    }
    auto group = Apply(QByteArray("<added UID=\"N\" index=\"0\">") + added + "</added>");
    // The attributes of the nested element reach the new bar, not just its uid and place.
    EXPECT_EQ(group->Toolbars().ItemAt(0)->GetOrientation(), 8);
}

TEST_F(ToolbarChangeSetTest, AChangedRecordKeepsTheOrientationWhenItIsNoNumber)
{
    // A zero and a text that is no number are treated alike: neither replaces the orientation.
    for (const char* orientation : {"0", "sideways"}) {
        auto group = Apply(QByteArray("<changed UID=\"T1\" orientation=\"") + orientation +
                           "\" rows=\"2\" movable=\"false\" definition_ref=\"ID_NONE\"/>");
        CZrUIToolbarItemImpl* one = group->Toolbars().ItemAt(0);
        // T1 keeps the 16 of the base, while the usable attributes of the same record are still
        // applied: rows becomes 2 and movable becomes false.
        EXPECT_EQ(one->GetOrientation(), 16) << orientation;
        EXPECT_EQ(one->GetRows(), 2);
        EXPECT_FALSE(one->IsMovable());
        // ID_NONE names no definition of the group, so the bar is left without one and the record
        // is not rejected for it.
        EXPECT_FALSE(one->Definition());
    }
}

} // namespace
