/*
 * Covers the two group sections for tablet menus, which are grids of definitions, and temporary
 * override keys, which run one macro on press and another on release. Most tests write a small
 * group file, load it, and then check the model, the saved file or a change set made from two
 * groups. Others import the foreign .cui form of both sections. The last two leave the files aside
 * and drive the shortcut object and the key watcher with callbacks that stand in for the drawing,
 * the macro runner and the keyboard state.
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrTempOverrideKey.h"
#include "customisation/CZrTempOverrideKeyWatcher.h"
#include "customisation/UIXmlNode.h"
#include "platform/drawing/OdError.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Read places these after the sections, so the references in a menu or key come before the
// definitions they name and must still be resolved.
const char* kDefinitions = "<definitions><definition id=\"ID_A\" name=\"A\" command=\"_A\"/>"
                           "<definition id=\"ID_B\" name=\"B\" command=\"_B\"/></definitions>";

// Adds helpers that turn a piece of section XML into a loaded group and a saved group back into
// elements that can be compared.
class TabletAndKeysTest : public CustomisationTest
{
protected:
    std::unique_ptr<CZrUIGroupImpl> Read(const QByteArray& sections)
    {
        // Each call uses a new file name, g1.xml, g2.xml and so on, so groups read in one test
        // never share a file.
        const QString name = QStringLiteral("g%1.xml").arg(++files);
        WriteFile(Path(name), "<ui><group name=\"G\" id=\"{g}\">" + sections + kDefinitions + "</group></ui>");
        std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
        EXPECT_TRUE(group->Load(Path(name)));
        return group;
    }

    // The group written out, and the `entry` elements of its one section of
    // that name; none when there is no such section.
    std::vector<const UIXmlNode*> SavedEntries(CZrUIGroupImpl& group, const QString& section, const QString& entry)
    {
        EXPECT_TRUE(group.Save(Path("saved.xml")));
        // The returned pointers lead into this member, so they hold only until the next call
        // replaces the tree.
        saved = UIXmlNode();
        UIXmlError error;
        EXPECT_TRUE(ParseUIXmlFile(Path("saved.xml"), saved, error));
        const UIXmlNode* element = saved.FirstDescendant(section);
        EXPECT_TRUE(element) << section.toStdString();
        return element ? element->ChildElements(entry) : std::vector<const UIXmlNode*>{};
    }

    // An element's attributes in their order, as "name=value".
    static QStringList AttributeList(const UIXmlNode& element)
    {
        QStringList attributes;
        for (const auto& [name, value] : element.Attributes())
            attributes << name + "=" + value;
        return attributes;
    }

    // Lists the grid row by row, with an empty text for an empty cell. Cell (r, c) is found at r *
    // columns + c, so in a grid of 4 columns cell (2, 3) is entry 11.
    static QStringList Cells(CZrUITabletMenuImpl& menu)
    {
        QStringList cells;
        for (int r = 0; r < menu.GetRowCount(); ++r)
            for (int c = 0; c < menu.GetColumnCount(); ++c) {
                auto* definition = static_cast<CZrUIItemDefinitionImpl*>(menu.GetCell(r, c));
                cells << (definition ? Q(definition->GetId()) : QString());
            }
        return cells;
    }

    int files = 0;
    // Kept as a member so that the elements handed out by SavedEntries outlive the call.
    UIXmlNode saved;
};

TEST_F(TabletAndKeysTest, TabletMenuGridsKeepTheirShapeAndUseCounts)
{
    auto group = Read("");
    auto* menu = static_cast<CZrUITabletMenuImpl*>(root.CreateTabletMenu());
    ASSERT_TRUE(group->TabletMenus().Add(menu));
    // A new menu has no rows and no columns, so cells can be set only after both counts are given.
    EXPECT_EQ(Cells(*menu), QStringList());
    ASSERT_TRUE(menu->SetRowCount(3));
    ASSERT_TRUE(menu->SetColumnCount(4));
    EXPECT_EQ(Cells(*menu).size(), 12);
    CZrUIItemDefinitionImpl* a = group->Definitions().Find(CZrString("ID_A"));
    ASSERT_TRUE(menu->SetCell(0, 1, a));
    ASSERT_TRUE(menu->SetCell(2, 3, a));
    // With 3 rows the last valid index is 2. A cell outside the grid is refused on writing and
    // reads as null, and the refused write adds no use, so the count below is 2.
    EXPECT_FALSE(menu->SetCell(3, 0, a));
    EXPECT_FALSE(menu->GetCell(-1, 0));
    EXPECT_EQ(a->GetUseCount(), 2);
    ASSERT_TRUE(menu->SetColumnCount(2)); // the cell of column 3 goes, column 1 stays
    // The grid is now 3 × 2, so ID_A at row 0, column 1 is entry 1 of 6. The cell that was cut off
    // gave its use back.
    EXPECT_EQ(Cells(*menu), (QStringList{"", "ID_A", "", "", "", ""}));
    EXPECT_EQ(a->GetUseCount(), 1);

    // Negative counts are refused and leave the grid as it was.
    EXPECT_FALSE(menu->SetRowCount(-1));
    EXPECT_FALSE(menu->SetColumnCount(-2));
    ASSERT_TRUE(menu->SetRowCount(1));
    // The limit applies to the number of cells and not to either side: 1 × 20000 is accepted,
    // while a second row would double it. The refused call leaves the row count at 1.
    EXPECT_TRUE(menu->SetColumnCount(20000));
    EXPECT_FALSE(menu->SetRowCount(2)); // 40000 cells
    EXPECT_EQ(menu->GetRowCount(), 1);
    EXPECT_EQ(Q(menu->GetUid()), "TMI_1");

    // Removing the menu from its group releases the use held by its last filled cell. The menu
    // object itself lives on, which is why it can be passed in again below.
    ASSERT_TRUE(group->TabletMenus().Remove(menu));
    EXPECT_EQ(a->GetUseCount(), 0);
    EXPECT_FALSE(group->TabletMenus().Remove(menu));
    EXPECT_THROW(group->TabletMenus().GetAt(0), OdError_InvalidIndex);
    // The collection has given the menu up, so it is freed here through the root that created it.
    root.DeleteTabletMenu(menu);
}

TEST_F(TabletAndKeysTest, TabletMenusTravelThroughTheGroupFileWithoutUids)
{
    // The second menu's rows do not match its counts: it is padded and cut to 2 × 2.
    auto group = Read("<tablet_menus>"
                      "<menu rows_num=\"1\" columns_num=\"2\"><row><item definition_ref=\"ID_B\"/>"
                      "<item definition_ref=\"ID_GONE\"/></row></menu>"
                      "<menu rows_num=\"2\" columns_num=\"2\"><row><item definition_ref=\"ID_A\"/>"
                      "<item definition_ref=\"ID_A\"/><item definition_ref=\"ID_B\"/></row></menu>"
                      "<menu rows_num=\"1\" columns_num=\"1\" obsolete=\"TRUE\"><row><item definition_ref=\"ID_A\"/>"
                      "</row></menu>"
                      "<menu rows_num=\"-1\" columns_num=\"4\"/>"
                      "<menu rows_num=\"200\" columns_num=\"200\"/>"
                      "</tablet_menus>");
    CZrUITabletMenusCollectionImpl& menus = group->TabletMenus();
    // Five elements give four menus: the obsolete one is skipped, while the two with impossible
    // counts are kept as empty grids.
    ASSERT_EQ(menus.GetCount(), 4u);
    // ID_GONE names no definition, so its cell is left empty and the cells beside it keep their
    // places.
    EXPECT_EQ(Cells(*menus.ItemAt(0)), (QStringList{"ID_B", ""}));
    // The only row has three items, so the third is cut, and the missing second row is filled with
    // empty cells.
    EXPECT_EQ(Cells(*menus.ItemAt(1)), (QStringList{"ID_A", "ID_A", "", ""}));
    EXPECT_EQ(menus.ItemAt(2)->GetRowCount() + menus.ItemAt(2)->GetColumnCount(), 0);
    // 200 × 200 is 40000 cells, which is over the limit, so neither count is taken.
    EXPECT_EQ(menus.ItemAt(3)->GetRowCount() + menus.ItemAt(3)->GetColumnCount(), 0);
    // Both uses come from the second menu. The obsolete menu also names ID_A but was never built,
    // so it adds none.
    EXPECT_EQ(group->Definitions().Find(CZrString("ID_A"))->GetUseCount(), 2);
    EXPECT_EQ(Q(menus.ItemAt(1)->GetUid()), "TMI_2");

    const auto written = SavedEntries(*group, "tablet_menus", "menu");
    ASSERT_EQ(written.size(), 4u);
    EXPECT_FALSE(written[0]->HasAttribute("uid"));
    EXPECT_FALSE(written[0]->HasAttribute("UID"));
    // An empty cell is written as an item with an empty reference, so the position of each column
    // survives. The unknown id is not carried along.
    EXPECT_EQ(written[0]->FirstChild("row")->ChildElements("item")[1]->Attribute("definition_ref"), "");
    // The padded row is written as well, so the saved rows now agree with the saved counts.
    EXPECT_EQ(written[1]->ChildElements("row").size(), 2u);

    // Every load hands out new uids.
    CZrUIGroupImpl again(root);
    ASSERT_TRUE(again.Load(Path("saved.xml")));
    again.TabletMenus().Add(root.CreateTabletMenu());
    // The four loaded menus took TMI_1 to TMI_4, so the one added by hand gets the next number.
    EXPECT_EQ(Q(again.TabletMenus().ItemAt(4)->GetUid()), "TMI_5");
}

TEST_F(TabletAndKeysTest, OverrideKeysTravelThroughTheGroupFile)
{
    auto group = Read("<temp_override_keys>"
                      "<key uid=\"MINE\" name=\"Snap\" description=\"d\" accelerator=\"Ctrl+Shift+A\" "
                      "macrodown=\"^P'_osnap\" macroup=\"^P'_up\"/>"
                      "<key uid=\"OLD\" accelerator=\"F3\" obsolete=\"true\"/>"
                      "</temp_override_keys>");
    CZrUITempOverrideKeysCollectionImpl& keys = group->TempOverrideKeys();
    // The obsolete key F3 is skipped on loading.
    ASSERT_EQ(keys.GetCount(), 1u);
    EXPECT_EQ(Q(keys.ItemAt(0)->GetUID()), "MINE");
    EXPECT_EQ(keys.ItemAt(0)->GetKeySequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // Two further keys get the same sequence as the loaded one; the collection takes duplicates
    // and tells them apart by uid.
    for (int i = 0; i < 2; ++i) {
        auto* key = root.CreateTempOverrideKey();
        key->SetKeySequence(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
        keys.Add(key);
    }
    // Numbering starts at 1 because MINE, unlike a tablet menu's uid, is kept from the file and is
    // not a numbered one.
    EXPECT_EQ(Q(keys.ItemAt(1)->GetUID()), "TOK_1");
    EXPECT_EQ(Q(keys.ItemAt(2)->GetUID()), "TOK_2");
    // Three keys share this sequence and the first in order is returned.
    EXPECT_EQ(keys.FindByKeySequence(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)), keys.ItemAt(0));
    EXPECT_THROW(keys.GetAt(3), OdError_InvalidIndex);

    const auto written = SavedEntries(*group, "temp_override_keys", "key");
    ASSERT_EQ(written.size(), 3u);
    // The list fixes the order of the attributes too, and shows that a key's uid is saved.
    EXPECT_EQ(AttributeList(*written[0]),
              (QStringList{"uid=MINE", "name=Snap", "description=d", "accelerator=Ctrl+Shift+A", "macrodown=^P'_osnap",
                           "macroup=^P'_up"}));
}

TEST_F(TabletAndKeysTest, OverrideKeyChangesCarryOverToTheBase)
{
    const QByteArray keys = "<temp_override_keys>"
                            "<key uid=\"K1\" name=\"One\" description=\"d\" accelerator=\"F3\" macrodown=\"a\"/>"
                            "<key uid=\"K2\" name=\"Two\" accelerator=\"F4\"/>"
                            "</temp_override_keys>";
    auto base = Read(keys);
    // The user's version edits the description and key-down macro of K1, drops K2 and adds K3. The
    // accelerator of K1 is left the same on purpose.
    auto user = Read(QByteArray(keys)
                         .replace("description=\"d\" accelerator=\"F3\" macrodown=\"a\"",
                                  "description=\"mine\" accelerator=\"F3\" macrodown=\"b\"")
                         .replace("<key uid=\"K2\" name=\"Two\" accelerator=\"F4\"/>",
                                  "<key uid=\"K3\" name=\"Three\" accelerator=\"Shift+F5\"/>"));
    ASSERT_TRUE(user->SaveChanges(*base, Path("k.patch")));
    UIXmlNode patch;
    UIXmlError error;
    ASSERT_TRUE(ParseUIXmlFile(Path("k.patch"), patch, error));
    const UIXmlNode* records = patch.FirstChild("temp_override_keys");
    ASSERT_TRUE(records);
    const auto changed = records->ChildElements("changed");
    ASSERT_EQ(changed.size(), 1u);
    // Only attributes that differ are recorded, with the key's uid under "id". Name and
    // accelerator are equal in both groups and so are absent.
    EXPECT_EQ(AttributeList(*changed[0]), (QStringList{"id=K1", "description=mine", "macrodown=b"}));
    ASSERT_EQ(records->ChildElements("removed").size(), 1u);
    EXPECT_EQ(records->ChildElements("removed")[0]->Attribute("id"), "K2");
    ASSERT_EQ(records->ChildElements("added").size(), 1u);

    auto newer = Read(keys);
    ASSERT_TRUE(newer->LoadChanges(Path("k.patch")));
    CZrUITempOverrideKeysCollectionImpl& applied = newer->TempOverrideKeys();
    // K1 is changed in place, K2 goes and K3 is appended, so two keys remain.
    ASSERT_EQ(applied.GetCount(), 2u);
    EXPECT_EQ(Q(applied.ItemAt(0)->GetDescription()), "mine");
    EXPECT_EQ(Q(applied.ItemAt(0)->GetMacroDown()), "b");
    EXPECT_EQ(Q(applied.ItemAt(1)->GetUID()), "K3");
    EXPECT_EQ(applied.ItemAt(1)->GetKeySequence(), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    // Records for keys that are not there change nothing.
    WriteFile(Path("none.patch"), "<ovverides><temp_override_keys><changed id=\"NONE\" name=\"x\"/>"
                                  "<removed id=\"NONE\"/></temp_override_keys></ovverides>");
    // Loading succeeds although none of the records finds its key, so a patch may name keys a
    // newer file has dropped.
    ASSERT_TRUE(newer->LoadChanges(Path("none.patch")));
    EXPECT_EQ(applied.GetCount(), 2u);
}

TEST_F(TabletAndKeysTest, ForeignTabletMenusAndOverrideKeysAreImported)
{
    // In this form the cells form one flat list without row elements, and a key holds its macros
    // as references to definitions.
    WriteFile(Path("f.cui"),
              "<CustSection><MenuGroup><MacroGroup>"
              "<MenuMacro UID=\"ID_A\"><Macro><Name>A</Name><Command>_A</Command></Macro></MenuMacro>"
              "<MenuMacro UID=\"ID_B\"><Macro><Name>B</Name><Command>_B</Command></Macro></MenuMacro>"
              "</MacroGroup>"
              "<TabletMenuRoot>"
              "<TabletMenu Rows=\"2\" Columns=\"2\">"
              "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"ID_A\"/></MenuItem></TabletMenuItem>"
              "<TabletMenuItem/>"
              "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"ID_B\"/></MenuItem></TabletMenuItem>"
              "</TabletMenu>"
              "<TabletMenu Rows=\"300\" Columns=\"300\"/>"
              "</TabletMenuRoot>"
              "<OverrideRoot><Override><Name>Snap</Name><Key Code=\"41\"/><Description>d</Description>"
              "<OverrideItem KeyState=\"up\"><MenuItem><MacroRef MenuMacroID=\"ID_B\"/></MenuItem></OverrideItem>"
              "<OverrideItem KeyState=\"down\"><MenuItem><MacroRef MenuMacroID=\"ID_NONE\"/></MenuItem>"
              "</OverrideItem></Override></OverrideRoot>"
              "</MenuGroup></CustSection>");
    std::unique_ptr<CZrUIGroupImpl> group(NewGroup());
    ASSERT_TRUE(group->LoadFile(Path("f.cui")));
    ASSERT_EQ(group->TabletMenus().GetCount(), 2u);
    // Three items fill a 2 × 2 grid row by row: ID_A and an empty cell in the first row, ID_B in
    // the second, and the missing fourth cell stays empty.
    EXPECT_EQ(Cells(*group->TabletMenus().ItemAt(0)), (QStringList{"ID_A", "", "ID_B", ""}));
    // 300 × 300 is 90000 cells, so the menu is kept as an empty grid, as in the group's own
    // format.
    EXPECT_EQ(group->TabletMenus().ItemAt(1)->GetRowCount(), 0);
    ASSERT_EQ(group->TempOverrideKeys().GetCount(), 1u);
    CZrUITempOverrideKeyImpl* key = group->TempOverrideKeys().ItemAt(0);
    // The code is read as hexadecimal: "41" is 0x41, the letter A.
    EXPECT_EQ(key->GetKeySequence(), QKeySequence(0x41));
    EXPECT_EQ(Q(key->GetName()), "Snap");
    // The key stores the command text of the definition referred to, not its id. The reference in
    // the "down" item leads nowhere, so that macro stays empty.
    EXPECT_EQ(Q(key->GetMacroUp()), "_B");
    EXPECT_EQ(Q(key->GetMacroDown()), "");
    EXPECT_EQ(Q(key->GetUID()), "TOK_1");

    // Digits and letters have the same value in Qt, while function keys and the others need
    // translating: 0x7B lies 11 after 0x70 and gives F12. A code without a counterpart gives an
    // empty sequence.
    const std::pair<int, QKeySequence> codes[] = {
        {0x30, QKeySequence(Qt::Key_0)},
        {0x5A, QKeySequence(Qt::Key_Z)},
        {0x70, QKeySequence(Qt::Key_F1)},
        {0x7B, QKeySequence(Qt::Key_F12)},
        {0x10, QKeySequence(Qt::Key_Shift)},
        {0x25, QKeySequence(Qt::Key_Left)},
        {0x2E, QKeySequence(Qt::Key_Delete)},
        {0xC0, QKeySequence(Qt::Key_QuoteLeft)},
        {0x07, QKeySequence()},
    };
    for (const auto& [code, keys] : codes)
        EXPECT_EQ(CZrUITempOverrideKeyImpl::KeyOfVirtualKeyCode(code), keys) << code;
}

TEST_F(TabletAndKeysTest, AnOverrideKeyShortcutRunsNothingWithoutADrawingOrMacro)
{
    QObject parent;
    const CZrString macro("_LINE");
    // Counts how often the document callback is asked; once shows that a macro was there to run
    // and only the drawing was lacking.
    int asked = 0;
    CZrTempOverrideKey withoutDrawing(QKeySequence(Qt::Key_F3), &parent, &macro, [&]() -> CZrDocument* {
        ++asked;
        return nullptr;
    });
    withoutDrawing.OnShortcut();
    EXPECT_EQ(asked, 1);
    // There is no callback to ask for a document here, so the missing macro has to be noticed
    // first.
    CZrTempOverrideKey withoutMacro(QKeySequence(Qt::Key_F4), &parent, nullptr, nullptr);
    withoutMacro.OnShortcut(); // nothing to run, nothing to ask
}

// A key the display repeats while it is held comes as a release and a press;
// the press may come only after the program handled the release. The watcher
// asks the display whether the key is still down, and so runs each macro
// once: the release a repeat made runs nothing, the user's runs the key-up.
TEST_F(TabletAndKeysTest, AHeldOverrideKeyRunsItsMacrosOnceHoweverItsRepeatsArrive)
{
    CZrUITempOverrideKeyImpl key(&root, CZrString("TOK_1"));
    key.SetKeySequence(QKeySequence(Qt::Key_F12));
    key.SetMacroDown(CZrString("down"));
    key.SetMacroUp(CZrString("up"));
    QStringList ran;
    // Stands for the state of the physical key and is read by the watcher's third callback at the
    // time of each question.
    bool held = true;
    CZrTempOverrideKeyWatcher watcher(
        [&](const QKeySequence& pressed) { return pressed == key.GetKeySequence() ? &key : nullptr; },
        [&](const CZrString& macro) { ran << Q(macro); }, [&](const QKeyEvent&) { return std::optional<bool>(held); });
    QWindow window;
    window.installEventFilter(&watcher);
    const auto send = [&](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_F12, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        // Whatever was posted runs before the next key arrives.
        QCoreApplication::processEvents();
    };
    send(QEvent::KeyPress);
    // Each of these releases arrives while the key is reported as still down, so it is taken for a
    // repeat, and the press after it does not start the key-down macro again.
    for (int repeat = 0; repeat < 3; ++repeat) {
        send(QEvent::KeyRelease);
        send(QEvent::KeyPress);
    }
    // This has to change before the last release is sent, since the watcher tells a real release
    // from a repeat only by asking.
    held = false;
    send(QEvent::KeyRelease);
    // Eight events were sent in all, four presses and four releases, and each macro ran once.
    EXPECT_EQ(ran, (QStringList{"down", "up"}));
}

} // namespace
