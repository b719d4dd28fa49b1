/*
 * Converts small hand-written menu files, in several older text layouts, into a customisation
 * group and checks both results: the group in memory and the XML file of the same base name beside
 * the source. A test passes its text to the fixture's conversion helper first, since that creates
 * the group the checks then read. Shortcuts and mouse clicks are checked through the written XML,
 * while menus, tool bars and definitions are read from the group. The check expressions are also
 * tested directly, without a file.
 */
#include "CustomisationTestSupport.h"

#include "customisation/CZrMenuFileConverter.h"
#include "customisation/UIXmlNode.h"

#include <QFileInfo>

#include <memory>

namespace {

// Converts a hand-written older menu file and keeps the group and the group
// file written beside it.
class LegacyMenuConverterTest : public CustomisationTest
{
protected:
    // The suffix of the name matters as well as the text: the same kind of content is refused
    // under ".mnx". A second call in one test replaces the group, so pointers taken from the
    // earlier one must not be used after it. The group exists even when false is returned, which
    // lets a test look at what a failed load left in it.
    bool Convert(const QString& name, const QByteArray& text)
    {
        WriteFile(Path(name), text);
        group.reset(NewGroup());
        return group->LoadFile(Path(name));
    }

    // A section of the group file written beside the converted one.
    std::vector<const UIXmlNode*> Entries(const QString& xmlName, const QString& section, const QString& entry)
    {
        // The returned pointers lead into this tree, so it is a member that outlives the call. The
        // next call replaces it, and entries from an earlier call are then no longer valid.
        saved = UIXmlNode();
        UIXmlError error;
        if (!ParseUIXmlFile(Path(xmlName), saved, error))
            return {};
        // An unreadable file, an absent section and a section without such entries all give an
        // empty list. An expected empty result therefore proves little unless another section of
        // the same file is found.
        const UIXmlNode* element = saved.FirstDescendant(section);
        return element ? element->ChildElements(entry) : std::vector<const UIXmlNode*>{};
    }

    static QStringList Labels(CZrUIMenuItemCollectionImpl& items)
    {
        // Separators show as "--", so one list comparison checks their places along with the order
        // of the entries.
        QStringList labels;
        for (unsigned i = 0; i < items.GetCount(); ++i)
            labels << (items.ItemAt(i)->IsSeparator() ? QStringLiteral("--") : Q(items.ItemAt(i)->GetLabel()));
        return labels;
    }

    std::unique_ptr<CZrUIGroupImpl> group;
    UIXmlNode saved;
};

// A line is a tag, a label in brackets and a macro. "[->More]" opens a submenu and "[<-Last]" is
// the last entry inside one. A blank line closes one open level: the first ends "Open", so "Up one
// level" lands in the menu itself, and the second ends the menu, so "ID_Gone" is never read. A
// line without brackets adds no entry.
TEST_F(LegacyMenuConverterTest, MenuLinesMakeDefinitionsEntriesAndShortcuts)
{
    // The doubled backslash puts a backslash and a "t" into the file, not a tab character. The
    // text after that mark becomes the accelerator and is left out of the label.
    ASSERT_TRUE(Convert("m.mnu", "// a comment\n"
                                 "***MENUGROUP=Mine\n"
                                 "***POP1\n"
                                 "**FILE\n"
                                 "ID_File [/FFile]\n"
                                 "ID_New [/NNew\\tCtrl+N]^C^C_new\n"
                                 "ID_Again [Again]^C^C_other\n"
                                 "ID_New [Reused]^C^C_changed\n"
                                 "ID_Long [Long]^C^C_line;+\n"
                                 "0,0;1,1;;\n"
                                 "[--]\n"
                                 "[~--]\n"
                                 "[->More]\n"
                                 "  ID_In [Inside]in\n"
                                 "  ID_Last [<-Last]last\n"
                                 "ID_After [After]after\n"
                                 "[->Open]\n"
                                 "ID_Deep [Deep]deep\n"
                                 "\n"
                                 "ID_Up [Up one level]up\n"
                                 "no brackets at all\n"
                                 "\n"
                                 "ID_Gone [Not read]gone\n"));
    EXPECT_EQ(Q(group->GetName()), "Mine");
    ASSERT_EQ(group->Menus().GetCount(), 1u);
    CZrUIMenuItemImpl* menu = group->Menus().ItemAt(0);
    EXPECT_EQ(Q(menu->GetUid()), "ID_File");
    EXPECT_EQ(Q(menu->GetLabel()), "/FFile"); // a title keeps its text
    // The section name and the "**" line below it both become aliases, in file order, and the menu
    // is then found by group name and alias together.
    EXPECT_EQ(menu->GetAliases(), (std::vector<CZrString>{CZrString("POP1"), CZrString("FILE")}));
    EXPECT_EQ(group->FindMenuByAlias(CZrString("Mine.FILE")), menu);

    CZrUIMenuItemCollectionImpl& items = *menu->GetSubItems();
    // In an entry the slash marks the next letter as the mnemonic and is dropped with it: "/NNew"
    // becomes "&New". Both "[--]" and "[~--]" give a separator. The positions used below count
    // them, so "More" is item 6 and "Open" is item 8.
    EXPECT_EQ(Labels(items),
              (QStringList{"&New", "Again", "Reused", "Long", "--", "--", "More", "After", "Open", "Up one level"}));
    CZrUIItemDefinitionImpl* fresh = group->Definitions().Find(CZrString("ID_New"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Q(fresh->GetName()), "New");
    EXPECT_EQ(Q(fresh->GetCommand()), "^C^C_new");
    // The entry of a known tag shares the definition as it was.
    EXPECT_EQ(items.ItemAt(0)->Definition(), fresh);
    // "Reused" has its own label but the tag of "New", so its macro "^C^C_changed" is ignored and
    // the definition keeps "^C^C_new".
    EXPECT_EQ(items.ItemAt(2)->Definition(), fresh);
    // A plus sign at the end of a line joins the next line to the macro: "^C^C_line;+" and
    // "0,0;1,1;;" make one command, without the plus sign.
    EXPECT_EQ(Q(group->Definitions().Find(CZrString("ID_Long"))->GetCommand()), "^C^C_line;0,0;1,1;;");
    EXPECT_EQ(Labels(*items.ItemAt(6)->GetSubItems()), (QStringList{"Inside", "Last"}));
    EXPECT_EQ(Labels(*items.ItemAt(8)->GetSubItems()), (QStringList{"Deep"}));
    EXPECT_FALSE(group->Definitions().Find(CZrString("ID_Gone")));

    const auto shortcuts = Entries("m.xml", "shortcut_keys", "shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    // The shortcut refers to the definition by its tag, and its name keeps the slash form of the
    // label, unlike the menu entry and the definition.
    EXPECT_EQ(shortcuts[0]->Attribute("definition_ref"), "ID_New");
    EXPECT_EQ(shortcuts[0]->Attribute("name"), "/NNew");
    EXPECT_EQ(shortcuts[0]->Attribute("accelerator"), "Ctrl+N");
    // The group file beside the menu file reads back as the same group.
    CZrUIGroupImpl reread(root);
    ASSERT_TRUE(reread.LoadFile(Path("m.xml")));
    // Only the labels of the menu's top level are compared here; those of the submenus are checked
    // on the converted group above.
    EXPECT_EQ(Labels(*reread.Menus().ItemAt(0)->GetSubItems()), Labels(items));
}

// The number after "POP" decides the kind of menu: 2 and 3 make ordinary menus, while 0, 500 and a
// missing number make context menus. The header may be in lower case. AUX1, AUX2 and BUTTONS1 fill
// the plain, shift and tablet click sections, whereas AUX5 and AUX without a number add no
// buttons.
TEST_F(LegacyMenuConverterTest, SectionHeadersChooseMenusContextMenusAndButtons)
{
    ASSERT_TRUE(Convert("b.mns", "***POP0\n[Object]\nID_A [A]a\n"
                                 "***POP500\n[Other]\nID_B [B]b\n"
                                 "***pop\n[No number]\nID_C [C]c\n"
                                 "***POP2\n[Second]\nID_D [D]d\n"
                                 "***POP3\nThird\nID_E [E]e\n"
                                 "***AUX1\n;\n^C^C\n"
                                 "***AUX2\n^P'_pan\n"
                                 "***AUX1\nfirst\n// skipped\nsecond\n"
                                 "***AUX5\nnothing\n"
                                 "***AUX\nnothing\n"
                                 "***BUTTONS1\n_tablet\n"
                                 "***TABLET1\n[A-1]\n"
                                 "***HELPSTRINGS\nID_A [Help]\n"));
    // The title "Third" stands without brackets in the file and still names its menu.
    EXPECT_EQ(Labels(group->Menus()), (QStringList{"Second", "Third"}));
    EXPECT_EQ(Labels(*group->Menus().ItemAt(1)->GetSubItems()), (QStringList{"E"}));
    EXPECT_EQ(Labels(group->ContextMenus()), (QStringList{"Object", "Other", "No number"}));
    EXPECT_EQ(group->ContextMenus().ItemAt(1)->GetAliases().front(), CZrString("POP500"));

    struct Expected
    {
        const char* section;
        std::vector<std::pair<QString, QString>> buttons; // number, name
    };
    // Two counts run side by side. The button number starts at 1 again with each section header,
    // even for the repeated AUX1, while the macro number runs on through the whole file: AUX1
    // takes 1 and 2, AUX2 takes 3, the second AUX1 takes 4 and 5, and BUTTONS1 takes 6. The
    // skipped comment line between "first" and "second" uses up neither count.
    const Expected table[] = {
        {"mouse_clicks",
         {{"1", "Button Macro 1"}, {"2", "Button Macro 2"}, {"1", "Button Macro 4"}, {"2", "Button Macro 5"}}},
        {"mouse_shift_clicks", {{"1", "Button Macro 3"}}},
        {"mouse_ctrl_clicks", {}},
        {"mouse_ctrl_shift_clicks", {}},
        {"tablet_clicks", {{"1", "Button Macro 6"}}},
        {"tablet_shift_clicks", {}},
    };
    for (const Expected& expected : table) {
        const auto clicks = Entries("b.xml", QString::fromLatin1(expected.section), "click");
        // The sizes must agree before the loop, which indexes the expected buttons by the position
        // of the click.
        ASSERT_EQ(clicks.size(), expected.buttons.size()) << expected.section;
        for (size_t i = 0; i < clicks.size(); ++i) {
            EXPECT_EQ(clicks[i]->Attribute("button_num"), expected.buttons[i].first) << expected.section;
            EXPECT_EQ(clicks[i]->Attribute("name"), expected.buttons[i].second) << expected.section;
            CZrUIItemDefinitionImpl* definition =
                group->Definitions().Find(CZrString(clicks[i]->Attribute("definition_ref")));
            ASSERT_TRUE(definition) << expected.section;
            EXPECT_EQ(Q(definition->GetName()), expected.buttons[i].second);
        }
    }
    EXPECT_EQ(Q(group->Definitions()
                    .Find(CZrString(Entries("b.xml", "mouse_shift_clicks", "click")[0]->Attribute("definition_ref")))
                    ->GetCommand()),
              "^P'_pan");
}

// A "_Toolbar" line names the bar and the "_Button" lines after it fill it. A line with another
// word, or "_Button" without arguments, adds no button, so "Draw" holds just Line, a separator and
// Arc.
TEST_F(LegacyMenuConverterTest, ToolbarSectionsMakeToolbarsWithButtons)
{
    ASSERT_TRUE(Convert("t.mnu", "***TOOLBARS\n"
                                 "ID_Early [_Button(\"Early\", e.png)]^C^C_early\n"
                                 "**DRAW\n"
                                 "ID_Draw [_Toolbar(\"Draw\", _Floating, _Show, 100, 100, 1)]\n"
                                 "ID_Line [_Button(\"Line\", \" l.png \")]^C^C_line\n"
                                 "[--]\n"
                                 "ID_Arc [_Button(\"Arc\", s.png, b.png)]^C^C_arc\n"
                                 "ID_Odd [_Other(\"x\")]x\n"
                                 "ID_None [_Button]none\n"
                                 "**MODIFY\n"
                                 "ID_Modify [_Toolbar(\"Modify\")]\n"
                                 "ID_Early [_Button(\"Again\")]^C^C_changed\n"));
    ASSERT_EQ(group->Toolbars().GetCount(), 2u);
    CZrUIToolbarItemImpl* draw = group->Toolbars().ItemAt(0);
    EXPECT_EQ(Q(draw->GetUid()), "ID_Draw");
    EXPECT_EQ(Q(draw->GetName()), "Draw");
    EXPECT_EQ(Q(draw->GetObjectName()), Q(group->GetId()) + "_ID_Draw");
    ASSERT_EQ(draw->GetSubItems()->GetCount(), 3u);
    EXPECT_EQ(Q(draw->GetSubItems()->ItemAt(0)->GetName()), "Line");
    EXPECT_TRUE(draw->GetSubItems()->ItemAt(1)->IsSeparator());
    CZrString resource;
    auto* line = group->Definitions().Find(CZrString("ID_Line"));
    // A single image serves as both the small and the large icon. Spaces inside the quotes are
    // trimmed here, while the unquoted names of "Arc" below keep the space after the comma.
    EXPECT_EQ(Q(line->GetSmallIconName(resource)), "l.png");
    EXPECT_EQ(Q(line->GetLargeIconName(resource)), "l.png");
    auto* arc = group->Definitions().Find(CZrString("ID_Arc"));
    EXPECT_EQ(Q(arc->GetSmallIconName(resource)), " s.png");
    EXPECT_EQ(Q(arc->GetLargeIconName(resource)), " b.png");
    // A button before any tool bar leaves its definition, which a later button reuses unchanged.
    auto* early = group->Definitions().Find(CZrString("ID_Early"));
    ASSERT_TRUE(early);
    CZrUIToolbarItemImpl* modify = group->Toolbars().ItemAt(1);
    ASSERT_EQ(modify->GetSubItems()->GetCount(), 1u);
    EXPECT_EQ(modify->GetSubItems()->ItemAt(0)->Definition(), early);
    EXPECT_EQ(Q(early->GetCommand()), "^C^C_early");
    // The button's name comes from its own line even though the definition is shared, so "Again"
    // stands on a button that runs "^C^C_early".
    EXPECT_EQ(Q(modify->GetSubItems()->ItemAt(0)->GetName()), "Again");
}

// In this layout the flags in parentheses shape the entry: "(S)" is a separator, "(#)" puts "~"
// before the label, "(?)" puts "!." there, and the longer forms put a conditional expression
// there. The description in braces ends at the bar, and "^^" at the start of a macro is written
// out as "^C^C".
TEST_F(LegacyMenuConverterTest, BlockFormatMakesPopupsWithCheckExpressions)
{
    ASSERT_TRUE(Convert("blocks.mnu", "// block menu\n"
                                      "MENU\n"
                                      "BEGIN\n"
                                      "  POPUP (F) \"&File\"\n"
                                      "  BEGIN\n"
                                      "    MENUITEM (F) \"&New\\tCtrl+N\" {Makes a drawing|more} [New]^^_new\n"
                                      "    MENUITEM (S)\n"
                                      "    MENUITEM (!.|SNAPMODE|1) \"Snap\" [Snap]^C^C_snap\n"
                                      "    MENUITEM (#) \"Grey\" []^C^C_new\n"
                                      "    POPUP (?) \"Sub\"\n"
                                      "    BEGIN\n"
                                      "      MENUITEM (!.|ORTHOMODE|!0) \"Ortho\" [Ortho]^P_ortho\n"
                                      "      MENUITEM (F) \"Text only\"\n"
                                      "    END\n"
                                      "  END\n"
                                      "END\n"));
    ASSERT_EQ(group->Menus().GetCount(), 1u);
    CZrUIMenuItemImpl* file = group->Menus().ItemAt(0);
    EXPECT_EQ(Q(file->GetLabel()), "&File");
    CZrUIMenuItemCollectionImpl& items = *file->GetSubItems();
    EXPECT_EQ(Labels(items),
              (QStringList{"&New", "--", "$(if, $(eq,$(getvar,SNAPMODE),1),!.,)Snap", "~Grey", "!.Sub"}));
    // These entries have no tag, so the id is built from the file's base name, the popup's name
    // without "&" and the macro without its control characters: "blocks", "File" and "_new" joined
    // by underscores, which explains the double underscore.
    auto* fresh = group->Definitions().Find(CZrString("ID_MNU_blocks_File__new"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Q(fresh->GetCommand()), "^C^C_new");
    EXPECT_EQ(Q(fresh->GetName()), "&New");
    EXPECT_EQ(Q(fresh->GetDescription()), "Makes a drawing");
    EXPECT_EQ(items.ItemAt(3)->Definition(), fresh); // one macro, one definition
    // Below a popup the prefix is the top-level popup's name.
    CZrUIMenuItemCollectionImpl& sub = *items.ItemAt(4)->GetSubItems();
    EXPECT_EQ(Labels(sub), (QStringList{"$(if, $(!=,$(getvar,ORTHOMODE),0),!.,)Ortho", "Text only"}));
    EXPECT_EQ(Q(sub.ItemAt(0)->Definition()->GetId()), "ID_MNU_blocks_File__ortho");
    // An entry without a macro is kept as a label but gets no definition, so callers must expect
    // null here.
    EXPECT_FALSE(sub.ItemAt(1)->Definition());
    const auto shortcuts = Entries("blocks.xml", "shortcut_keys", "shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]->Attribute("name"), "&New");
    EXPECT_EQ(shortcuts[0]->Attribute("accelerator"), "Ctrl+N");
}

// The parts between the bars are the mark, the variable and the condition. A bare value or "="
// compares with eq, "!" with != and ">" with >. The mark "#" becomes "~" in the result. Without a
// condition, as in "!.|A", only the mark is left.
TEST_F(LegacyMenuConverterTest, CheckExpressions)
{
    const std::pair<const char*, const char*> table[] = {
        {"#", "~"},
        {"?x", "!."},
        {"!.|SNAPMODE|1", "$(if, $(eq,$(getvar,SNAPMODE),1),!.,)"},
        {"!.|ORTHOMODE|!0", "$(if, $(!=,$(getvar,ORTHOMODE),0),!.,)"},
        {"#|CMDACTIVE|>0", "$(if, $(>,$(getvar,CMDACTIVE),0),~,)"},
        {"~|A|=2", "$(if, $(eq,$(getvar,A),2),~,)"},
        {"!.|A", "!."},
    };
    for (const auto& [flags, expected] : table)
        EXPECT_EQ(CZrMenuFileConverter::BuildCheckExpression(QString::fromLatin1(flags)), QString::fromLatin1(expected))
            << flags;
}

// The caption in the settings block creates the tool bar, and the buttons that follow go into it.
// "TEXTBUTTON" with nothing after it is a separator. The buttons before the settings have no bar
// to go into.
TEST_F(LegacyMenuConverterTest, PalettesMakeToolbarsOfTextAndBitmapButtons)
{
    ASSERT_TRUE(Convert("p.mnp", "PALETTE\n"
                                 "BUTTONS\n"
                                 "BEGIN\n"
                                 "TEXTBUTTON = \"Lost\", {No bar} [Lost]^C^C_lost\n"
                                 "END\n"
                                 "SETTINGS\n"
                                 "BEGIN\n"
                                 "  CAPTION \"Draw tools\"\n"
                                 "  COLUMNS 2\n"
                                 "END\n"
                                 "BUTTONS\n"
                                 "BEGIN\n"
                                 "  TEXTBUTTON = \"Line\", {Draws lines|x} [L]^^_line\n"
                                 "  TEXTBUTTON\n"
                                 "  BITMAPBUTTON = arc.bmp, {Arc} [A]^C^C_arc\n"
                                 "  BITMAPBUTTON = plain.bmp\n"
                                 "  TEXTBUTTON = \"Again\", []^C^C_line\n"
                                 "END\n"));
    ASSERT_EQ(group->Toolbars().GetCount(), 1u);
    CZrUIToolbarItemImpl* toolbar = group->Toolbars().ItemAt(0);
    EXPECT_EQ(Q(toolbar->GetName()), "Draw tools");
    EXPECT_TRUE(toolbar->IsVisible());
    EXPECT_EQ(Q(toolbar->GetObjectName()), Q(group->GetId()) + "_" + Q(toolbar->GetUid()));
    CZrUIToolbarItemCollectionImpl& buttons = *toolbar->GetSubItems();
    ASSERT_EQ(buttons.GetCount(), 5u);
    EXPECT_TRUE(buttons.ItemAt(1)->IsSeparator());
    auto* line = group->Definitions().Find(CZrString("ID_MNP_Draw tools__line"));
    ASSERT_TRUE(line);
    EXPECT_EQ(Q(line->GetCommand()), "^C^C_line");
    EXPECT_EQ(Q(line->GetDescription()), "Draws lines");
    // "^^_line" and "^C^C_line" come out as the same command, so the last button shares the first
    // one's definition.
    EXPECT_EQ(buttons.ItemAt(4)->Definition(), line);
    EXPECT_EQ(Q(buttons.ItemAt(0)->GetName()), "Line");
    CZrString resource;
    auto* arc = buttons.ItemAt(2)->Definition();
    ASSERT_TRUE(arc);
    EXPECT_EQ(Q(arc->GetLargeIconName(resource)), "arc.bmp");
    // A bitmap button has no text of its own, so its name comes from the braces.
    EXPECT_EQ(Q(buttons.ItemAt(2)->GetName()), "Arc");
    // A bitmap without a macro still takes its place in the bar, but has no definition.
    EXPECT_FALSE(buttons.ItemAt(3)->Definition());
    // The buttons before any tool bar keep their commands.
    EXPECT_TRUE(group->Definitions().Find(CZrString("ID_MNP___lost")));
}

// The sources here all have the base name "x", so a successful conversion would write to "x.xml".
// The text placed there beforehand shows whether anything was written.
TEST_F(LegacyMenuConverterTest, AFailedConversionLeavesTheGroupFileAlone)
{
    WriteFile(Path("x.xml"), "the user's own");
    const std::pair<const char*, QByteArray> table[] = {
        {"x.mnu", "plain text\nwith no sections\n"},
        {"x.mns", ""},
    };
    for (const auto& [name, text] : table) {
        EXPECT_FALSE(Convert(name, text)) << name;
        EXPECT_EQ(ReadFile(Path("x.xml")), "the user's own") << name;
    }
    // A group of that name is there already: what came before the header stays, no file is written.
    CZrUIGroupImpl* taken = NewGroup();
    taken->SetName(CZrString("Taken"));
    ASSERT_TRUE(root.AddGroup(taken));
    // The sections are taken in file order, so "Before" is already in the group when the name is
    // refused, and "After" is never reached.
    EXPECT_FALSE(Convert("x.mnu", "***POP1\n[Before]\nID_B [B]b\n***MENUGROUP=Taken\n***POP2\n[After]\n"));
    EXPECT_EQ(Labels(group->Menus()), (QStringList{"Before"}));
    EXPECT_EQ(ReadFile(Path("x.xml")), "the user's own");
    // A file of another suffix is no menu file at all.
    EXPECT_FALSE(Convert("x.mnx", "***POP1\n[A]\n"));
    EXPECT_EQ(ReadFile(Path("x.xml")), "the user's own");
}

} // namespace
