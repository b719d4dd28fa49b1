/*
 * Checks how one group's changes against a baseline are written to a patch file and applied to
 * another group. The tests start from one base text, mostly with parts replaced, and load the
 * results as groups. The changed group then writes its difference from the base, and the group of
 * a newer file takes it on. Patches pass between the steps as files, so each must be written
 * before it is loaded. The last test runs the whole sequence through one merge call.
 */
#include "CustomisationTestSupport.h"

#include <memory>

namespace {

using ChangeSetTest = CustomisationTest;

// Only M3 uses ID_A, and no menu uses ID_B. The tests edit this text by replacing exact
// substrings, and a replace that finds nothing does nothing, so a changed space or attribute order
// here silently turns an edit into none.
const char* kBase = "<ui><partial_file_list><partial_file file_name=\"B\"/><partial_file file_name=\"D\"/>"
                    "</partial_file_list><group name=\"G\" id=\"{g}\"><menus>"
                    "<menu UID=\"M1\" name=\"One\" definition_ref=\"\"/>"
                    "<menu UID=\"M2\" name=\"Two\" definition_ref=\"\"/>"
                    "<menu UID=\"M3\" name=\"Three\" definition_ref=\"ID_A\"/></menus>"
                    "<definitions><definition id=\"ID_A\" name=\"A\" command=\"_A\"/>"
                    "<definition id=\"ID_B\" name=\"B\" command=\"_B\"/></definitions></group></ui>";

class ChangeSetFixture : public ChangeSetTest
{
protected:
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value, which does not
    // compile in a function returning a group. The caller owns the group; held as a local, it is
    // destroyed before the fixture's root.
    std::unique_ptr<CZrUIGroupImpl> Read(const QByteArray& text, const QString& name)
    {
        WriteFile(Path(name), text);
        std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
        EXPECT_TRUE(group->Load(Path(name)));
        return group;
    }
};

TEST_F(ChangeSetFixture, IdenticalGroupsGiveTheTwelveEmptySectionsInOrder)
{
    auto a = Read(kBase, "a.xml");
    auto b = Read(kBase, "b.xml");
    // The receiver is the changed group and the argument is the baseline.
    ASSERT_TRUE(a->SaveChanges(*b, Path("c.patch")));
    EXPECT_EQ(ReadFile(Path("c.patch")), "<ovverides>\n    <partial_file_list/>\n    <definitions/>\n    <menus/>\n"
                                         "    <toolbars/>\n    <accelerators/>\n    <double_click_actions/>\n"
                                         "    <context_menus/>\n    <mouse_clicks/>\n    <mouse_shift_clicks/>\n"
                                         "    <mouse_ctrl_clicks/>\n    <mouse_ctrl_shift_clicks/>\n"
                                         "    <temp_override_keys/>\n</ovverides>\n");
}

TEST_F(ChangeSetFixture, PartialFilesMenusAndDefinitionsCarryOverToANewerFile)
{
    auto base = Read(kBase, "base.xml");
    // The user added A and C, dropped D, moved Two to the front, renamed Three,
    // gave ID_B another command and dropped ID_A with its menu.
    auto user = Read(QByteArray(kBase)
                         .replace("<partial_file file_name=\"B\"/><partial_file file_name=\"D\"/>",
                                  "<partial_file file_name=\"A\"/><partial_file file_name=\"B\"/>"
                                  "<partial_file file_name=\"C\"/>")
                         .replace("<menu UID=\"M1\" name=\"One\" definition_ref=\"\"/>"
                                  "<menu UID=\"M2\" name=\"Two\" definition_ref=\"\"/>"
                                  "<menu UID=\"M3\" name=\"Three\" definition_ref=\"ID_A\"/>",
                                  "<menu UID=\"M2\" name=\"Two\" definition_ref=\"\"/>"
                                  "<menu UID=\"M1\" name=\"One\" definition_ref=\"ID_B\"/>")
                         .replace("<definition id=\"ID_A\" name=\"A\" command=\"_A\"/>", "")
                         .replace("command=\"_B\"", "command=\"_BB\""),
                     "user.xml");
    ASSERT_TRUE(user->SaveChanges(*base, Path("u.patch")));
    const QByteArray patch = ReadFile(Path("u.patch"));
    // B stands in both lists and is not recorded. The additions come before the removal.
    EXPECT_TRUE(patch.contains("<partial_file_list>\n        <added value=\"A\"/>\n        <added value=\"C\"/>\n"
                               "        <removed value=\"D\"/>\n    </partial_file_list>"));
    // The new index is the position in the user's list: Two goes from 1 to 0 and One from 0 to 1.
    EXPECT_TRUE(patch.contains("<moved UID=\"M2\" new_index=\"0\"/>"));
    EXPECT_TRUE(patch.contains("<moved UID=\"M1\" new_index=\"1\"/>"));
    EXPECT_TRUE(patch.contains("<removed UID=\"M3\"/>"));

    // The newer file has partial files D, B, E, a fourth menu and a new definition.
    auto newer = Read(QByteArray(kBase)
                          .replace("<partial_file file_name=\"B\"/><partial_file file_name=\"D\"/>",
                                   "<partial_file file_name=\"D\"/><partial_file file_name=\"B\"/>"
                                   "<partial_file file_name=\"E\"/>")
                          .replace("</menus>", "<menu UID=\"M4\" name=\"Four\" definition_ref=\"\"/></menus>")
                          .replace("</definitions>", "<definition id=\"ID_C\" name=\"C\"/></definitions>"),
                      "new.xml");
    ASSERT_TRUE(newer->LoadChanges(Path("u.patch")));
    std::vector<QString> partials;
    for (const CZrString& file : newer->GetPartialFiles())
        partials.push_back(Q(file));
    // The newer list D, B, E loses D, then A and C go behind E, which the patch knows nothing of.
    EXPECT_EQ(partials, (std::vector<QString>{"B", "E", "A", "C"}));
    QStringList labels;
    for (unsigned i = 0; i < newer->Menus().GetCount(); ++i)
        labels << Q(newer->Menus().ItemAt(i)->GetLabel());
    // One, Two, Three, Four loses Three, Two and One take indexes 0 and 1, and Four, unknown to
    // the patch, stays behind them.
    EXPECT_EQ(labels, (QStringList{"Two", "One", "Four"}));
    // In the newer file M1 had no definition and ID_B still ran _B, so both the reference and the
    // command came from the patch.
    EXPECT_EQ(Q(newer->Menus().ItemAt(1)->Definition()->GetCommand()), "_BB");
    EXPECT_EQ(newer->Definitions().Find(CZrString("ID_A")), nullptr); // removed once nothing used it
    EXPECT_NE(newer->Definitions().Find(CZrString("ID_C")), nullptr);
}

TEST_F(ChangeSetFixture, AnAddedMenuBeyondTheEndIsAppendedAndAReAddedDefinitionReplacesTheOld)
{
    auto group = Read(kBase, "g.xml");
    // A patch may hold just the sections it needs: this one has two and still loads.
    WriteFile(Path("p.patch"),
              "<ovverides><definitions><added><definition id=\"ID_A\" name=\"new A\" command=\"_NEWA\"/></added>"
              "</definitions><menus><added UID=\"M9\" index=\"10\"><menu UID=\"M9\" name=\"Nine\" definition_ref=\"\"/>"
              "</added></menus></ovverides>");
    ASSERT_TRUE(group->LoadChanges(Path("p.patch")));
    // Index 10 lies beyond the three menus, so M9 becomes the fourth, at index 3.
    ASSERT_EQ(group->Menus().GetCount(), 4u);
    EXPECT_EQ(Q(group->Menus().ItemAt(3)->GetUid()), "M9");
    // The menu that used the old definition now runs the new one.
    EXPECT_EQ(Q(group->Menus().ItemAt(2)->Definition()->GetCommand()), "_NEWA");
    // Compares pointers: M3 must refer to the very object the collection holds, not to the
    // replaced one.
    EXPECT_EQ(group->Menus().ItemAt(2)->Definition(), group->Definitions().Find(CZrString("ID_A")));

    WriteFile(Path("bad.patch"), "<ovverides><menus>");
    EXPECT_FALSE(group->LoadChanges(Path("bad.patch")));
    // Counted before the next load, so the test leaves open whether a missing patch is reported as
    // well.
    EXPECT_EQ(xmlErrors.size(), 1);
    EXPECT_FALSE(group->LoadChanges(Path("missing.patch")));
}

} // namespace

namespace {

TEST_F(ChangeSetFixture, TheUpgradeMergeCarriesTheUsersChangesOrLeavesTheNewFileAlone)
{
    WriteFile(Path("old.bak"), kBase);
    WriteFile(Path("old.xml"), QByteArray(kBase).replace("name=\"Two\"", "name=\"Mine\""));
    // The user renamed Two while the new file gained M4, so the merge has one change from each
    // side to keep.
    const QByteArray shipped =
        QByteArray(kBase).replace("</menus>", "<menu UID=\"M4\" name=\"Four\" definition_ref=\"\"/></menus>");
    WriteFile(Path("new.xml"), shipped);
    ASSERT_TRUE(MergeGroupChanges(root, Path("old.xml"), Path("old.bak"), Path("old.patch"), Path("new.xml")));
    auto merged = Read(ReadFile(Path("new.xml")), "check.xml");
    EXPECT_EQ(Q(merged->Menus().FindItem(CZrString("M2"))->GetLabel()), "Mine");
    EXPECT_NE(merged->Menus().FindItem(CZrString("M4")), nullptr);

    // A baseline that cannot be read: nothing is applied and the new file stays.
    WriteFile(Path("new.xml"), shipped);
    WriteFile(Path("old.bak"), "<ui><group");
    // Another patch name keeps this run apart from the patch of the successful merge.
    EXPECT_FALSE(MergeGroupChanges(root, Path("old.xml"), Path("old.bak"), Path("old2.patch"), Path("new.xml")));
    EXPECT_EQ(ReadFile(Path("new.xml")), shipped);
}

} // namespace
